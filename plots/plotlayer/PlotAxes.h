#pragma once
// The axes of a canvas: the plot area with its title, axis labels, ranges, grid, face
// colour, legend and the objects drawn into it (lines, filled areas, rectangles, texts,
// a secondary y axis). Everything is in data coordinates; widths and sizes in points.
//
// Ranges: each axis is either fixed (setXLim/setYLim) or automatic. Automatic axes follow
// the finite data of the visible lines, filled areas and rectangles, with a 5 % margin,
// at every drawing and on relimAutoscale(). clear() makes both automatic again.
//
// Legend: setLegend() takes, in drawing order, every line whose label is neither empty
// nor begins with "_", with the labels of that moment; later line changes of colour or
// style show in the samples. Of these it lists the lines that are visible: a line hidden
// later leaves the legend at the next drawing, and comes back when shown again. Columns fill top to bottom first, the
// first columns taking one more entry when the entries do not divide evenly. The
// placement Best takes, at each drawing, the corner or edge position that covers the
// fewest data points of the visible lines.

#include "plotlayer/PlotItems.h"
#include "plotlayer/PlotLine.h"
#include "plotlayer/PlotTicks.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <span>
#include <vector>

class QCPAxisRect;
class QCPItemRect;
class QCPLayer;
class QCPLegend;
class QCustomPlot;

namespace plotlayer {

class Canvas;

enum class Placement {
    Best, UpperLeft, UpperCenter, UpperRight, CenterLeft, Center, CenterRight, LowerLeft, LowerCenter, LowerRight
};

struct LegendStyle {
    int columns = 1;
    Placement placement = Placement::Best;
    double fontSize = kFontMedium; // points; kFontSmall for "small"
    QColor face = Qt::white;
    double frameAlpha = 0.8;       // opacity of face and frame
    QColor textColor = Qt::black;
};

class Axes : public QObject {
    Q_OBJECT
public:
    explicit Axes(Canvas* canvas);
    ~Axes() override;

    Canvas* canvas() const { return canvas_; }

    // --- objects -------------------------------------------------------------------
    // A line through (x, y); throws std::runtime_error when the lengths differ.
    Line* plot(std::span<const double> x, std::span<const double> y, const LineOptions& opts = {});
    // The area between y1 and y2 over x in colour at opacity alpha.
    FillBetween* fillBetween(std::span<const double> x, std::span<const double> y1, std::span<const double> y2,
                             const QColor& color, double alpha);
    // A filled rectangle with its lower left corner at (x, y), without an edge.
    QCPItemRect* rectangle(double x, double y, double width, double height, const QColor& face, double alpha);
    TextItem* text(double x, double y, const QString& markup, const TextOptions& opts = {});
    // Takes a filled area, rectangle or text off the axes and deletes it; null is fine.
    void remove(QCPAbstractItem* item);

    // Lines in drawing order (those deleted by clear() are gone).
    std::vector<Line*> lines() const;
    int itemCount() const; // filled areas, rectangles and texts on the axes

    // Everything goes: lines, areas, rectangles, texts, legend, title, labels, grid and
    // the secondary axis; both ranges become automatic. The face colour stays.
    void clear();

    // --- frame ---------------------------------------------------------------------
    // Titles and labels are drawn as rich text (real sub- and superscripts); title(),
    // xLabel() and yLabel() give them as plain text (see displayText), the …Html()
    // accessors as the rich text drawn.
    void setTitle(const QString& markup); // "\n" breaks lines
    QString title() const;                // as shown
    QString titleHtml() const;
    void setXLabel(const QString& markup);
    QString xLabel() const;
    QString xLabelHtml() const;
    // rotation 0: written horizontally left of the axis; 90: along the axis, reading upwards.
    void setYLabel(const QString& markup, double rotationDegrees = 90);
    QString yLabel() const;
    QString yLabelHtml() const;
    bool yLabelHorizontal() const;
    void setGrid(bool on);
    bool grid() const;
    void setFaceColor(const QColor& color);
    QColor faceColor() const;

    // --- ranges --------------------------------------------------------------------
    // Fixed range; lo > hi runs the axis backwards, lo == hi is widened. Throws
    // std::runtime_error on NaN or infinite limits.
    void setXLim(double lo, double hi);
    void setYLim(double lo, double hi);
    void setXAuto();
    void setYAuto();
    bool xAuto() const { return xAuto_; }
    bool yAuto() const { return yAuto_; }
    QCPRange xRange() const;
    QCPRange yRange() const;
    // Recomputes the data limits and rescales the axes that are still automatic.
    void relimAutoscale();

    // --- legend --------------------------------------------------------------------
    void setLegend(const LegendStyle& style);
    void removeLegend();
    bool hasLegend() const;
    // Entries as the next drawing shows them, in drawing order (column by column, row by
    // row within each column).
    QStringList legendLabels() const;
    QStringList legendHtml() const;   // the same as the rich text drawn
    const LegendStyle& legendStyle() const { return legendStyle_; }
    QRect legendRect() const;         // where the last drawing put the legend

    // --- secondary y axis ------------------------------------------------------------
    // A right-hand y axis showing forward(y) at height y; inverse maps back. Replaces a
    // secondary axis that exists already.
    SecondaryAxis* secondaryYAxis(Conversion forward, Conversion inverse);
    SecondaryAxis* secondaryAxis() const { return secondary_.get(); }

    // --- drawing -------------------------------------------------------------------
    void requestRedraw();
    QCPAxisRect* axisRect() const { return rect_; }
    QCPAxis* xAxis() const;
    QCPAxis* yAxis() const;
    // Data coordinates to widget pixels and back.
    QPointF toPixel(double x, double y) const;
    QPointF toData(const QPointF& pixel) const;

    // Called by the canvas before each full drawing and after its layout.
    void prepareDraw();
    void placeLegend();

private:
    struct Limits;
    Limits dataLimits() const;
    // The legend's entries from the listed lines that are visible now.
    void layoutLegend();
    std::vector<Line*> visibleLegendLines() const;
    void fitAutoRanges();
    static void applyLimits(QCPAxis* axis, double lo, double hi);

    Canvas* canvas_;
    QCustomPlot* plot_;
    QCPAxisRect* rect_;
    SideText* title_;
    SideText* xLabel_;
    SideText* yLabel_;
    SideText* y2Label_;
    QCPLayer* fillLayer_;
    QCPLayer* textLayer_;
    std::vector<QPointer<Line>> lines_;
    std::vector<QPointer<QCPAbstractItem>> items_;
    std::unique_ptr<SecondaryAxis> secondary_;
    bool xAuto_ = true;
    bool yAuto_ = true;
    bool grid_ = false;
    LegendStyle legendStyle_;
    bool legendOn_ = false;
    // The lines setLegend() took, with their labels of that moment, and those laid out.
    struct LegendCandidate {
        QPointer<Line> line;
        QString markup;
    };
    std::vector<LegendCandidate> legendCandidates_;
    std::vector<Line*> legendShown_;
};

} // namespace plotlayer
