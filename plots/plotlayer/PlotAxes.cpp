/*
 * Holds the contents of one plot area on a QCustomPlot canvas: lines, fills, rectangles, texts,
 * labels, legend and axis ranges. Lines and items are kept in two lists that tolerate entries
 * already deleted elsewhere, and clear() empties both and returns the axes to automatic ranges.
 * Ranges stay automatic until a limit is set by hand; prepareDraw() then fits the automatic ones
 * to the visible data and lays the legend out again if lines were shown or hidden. placeLegend()
 * depends on those final ranges and on the legend's laid-out size, so it has to come after both.
 */
#include "plotlayer/PlotAxes.h"

#include "plotlayer/PlotCanvas.h"

#include "plotlayer/QCustomPlotInclude.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace plotlayer {

namespace {

QFont sized(QFont f, double points)
{
    f.setPointSizeF(points);
    return f;
}

// One legend entry: the line's sample (drawn with its current pen and marker) and the
// label of the moment the legend was built, as rich text.
class LegendEntry : public QCPAbstractLegendItem {
public:
    // The label is turned into rich text here, so a later change of the line's label does not
    // reach an existing entry.
    LegendEntry(QCPLegend* legend, Line* line, const QString& markup, const QFont& font)
        : QCPAbstractLegendItem(legend), line_(line), text_(markup, font)
    {
        setFont(font);
    }

    // Room for a sample two text heights wide, a gap of 4/5 of a height and the label. With a
    // height of 10 and a label 30 wide that is 20 + 8 + 30 = 58, plus margins. draw() uses the
    // same proportions, so the two must change together.
    QSize minimumOuterSizeHint() const override
    {
        const QFontMetrics fm(mFont);
        const QSizeF t = text_.size();
        const int h = fm.height();
        return QSize(2 * h + h * 4 / 5 + int(std::ceil(t.width())) + mMargins.left() + mMargins.right(),
                     std::max(h, int(std::ceil(t.height()))) + mMargins.top() + mMargins.bottom());
    }

protected:
    // Subscripts reach below the text line: clip to the whole legend, not the entry.
    QRect clipRect() const override { return mParentLegend->outerRect(); }

    void draw(QCPPainter* painter) override
    {
        const QFontMetrics fm(mFont);
        const int h = fm.height();
        const QRectF sample(mRect.left(), mRect.top(), 2 * h, mRect.height());
        // The pointer turns null when the line is deleted before the legend is rebuilt; the entry
        // then draws its text alone.
        if (line_)
            line_->drawSample(painter, sample);
        const QSizeF t = text_.size();
        text_.draw(painter, QPointF(sample.right() + h * 4 / 5, mRect.top() + (mRect.height() - t.height()) / 2),
                   mTextColor);
    }

private:
    QPointer<Line> line_;
    RichText text_;
};

Qt::Alignment alignmentOf(Placement p)
{
    switch (p) {
    case Placement::UpperLeft: return Qt::AlignTop | Qt::AlignLeft;
    case Placement::UpperCenter: return Qt::AlignTop | Qt::AlignHCenter;
    case Placement::UpperRight: return Qt::AlignTop | Qt::AlignRight;
    case Placement::CenterLeft: return Qt::AlignVCenter | Qt::AlignLeft;
    case Placement::Center: return Qt::AlignCenter;
    case Placement::CenterRight: return Qt::AlignVCenter | Qt::AlignRight;
    case Placement::LowerLeft: return Qt::AlignBottom | Qt::AlignLeft;
    case Placement::LowerCenter: return Qt::AlignBottom | Qt::AlignHCenter;
    case Placement::LowerRight: return Qt::AlignBottom | Qt::AlignRight;
    // Best has no fixed corner: the legend starts at the upper right and placeLegend() moves it
    // once the positions of the data are known.
    case Placement::Best: break;
    }
    return Qt::AlignTop | Qt::AlignRight;
}

// The rectangle of the given size inside the area, centred in each direction that names no edge.
QRect aligned(const QRect& area, const QSize& size, Qt::Alignment a)
{
    int x = area.left() + (area.width() - size.width()) / 2;
    if (a & Qt::AlignLeft)
        x = area.left();
    else if (a & Qt::AlignRight)
        x = area.right() + 1 - size.width();
    int y = area.top() + (area.height() - size.height()) / 2;
    if (a & Qt::AlignTop)
        y = area.top();
    else if (a & Qt::AlignBottom)
        y = area.bottom() + 1 - size.height();
    return QRect(QPoint(x, y), size);
}

// Searches by pointer, as the inset layout addresses its elements by index only. Returns -1 when
// the legend is not in it, which callers must check before setting an alignment.
int insetIndex(QCPAxisRect* rect, QCPLegend* legend)
{
    QCPLayoutInset* inset = rect->insetLayout();
    for (int i = 0; i < inset->elementCount(); ++i)
        if (inset->elementAt(i) == legend)
            return i;
    return -1;
}

void checkLimits(double lo, double hi)
{
    if (!std::isfinite(lo) || !std::isfinite(hi))
        throw std::runtime_error("Axis limits cannot be NaN or infinite");
}

void styleAxis(QCPAxis* axis, const QFont& base)
{
    axis->setLabelFont(sized(base, kFontMedium));
    axis->setTickLabelFont(sized(base, kFontSmall + 0.5));
    axis->setNumberFormat(QStringLiteral("g"));
    QPen gridPen(QColor(176, 176, 176), 1.0);
    axis->grid()->setPen(gridPen);
    // Without a pen of its own the zero line is drawn like the other grid lines.
    axis->grid()->setZeroLinePen(Qt::NoPen);
    axis->grid()->setSubGridVisible(false);
    // A grid line of one crisp pixel (0.8 pt on screen): smoothed, it smears over two.
    axis->grid()->setAntialiased(false);
    axis->setSubTicks(false);
}

} // namespace

// Bounding box of the data. It starts inside out, with infinite limits, so the first finite point
// sets all four sides and any() stays false until then.
struct Axes::Limits {
    double x0 = std::numeric_limits<double>::infinity();
    double x1 = -std::numeric_limits<double>::infinity();
    double y0 = std::numeric_limits<double>::infinity();
    double y1 = -std::numeric_limits<double>::infinity();
    bool any() const { return x0 <= x1; }
    void add(double x, double y)
    {
        // A point counts only as a pair: one with a NaN y must not widen the x range either.
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
};

// Builds the fixed layout around the canvas's own axis rectangle. The layers "fills" and "texts"
// are looked up here once, so the canvas must have created them before.
Axes::Axes(Canvas* canvas)
    : QObject(canvas), canvas_(canvas), plot_(canvas), rect_(canvas->axisRect()),
      fillLayer_(canvas->layer(QStringLiteral("fills"))), textLayer_(canvas->layer(QStringLiteral("texts")))
{
    const QFont base = plot_->font();
    // Layout: the title above [y label, plot area, secondary label] over [-, x label, -].
    // The labels are rich texts of their own; the axes' own labels stay empty.
    QCPLayoutGrid* top = plot_->plotLayout();
    // take() releases the rectangle from the default layout without deleting it, so it can be put
    // into the inner grid below; simplify() then drops the empty cell it leaves.
    top->take(rect_);
    top->simplify();
    title_ = new SideText(plot_, SideText::Side::Top, kFontLarge, rect_);
    auto* body = new QCPLayoutGrid;
    top->addElement(0, 0, title_);
    top->addElement(1, 0, body);
    top->setRowSpacing(0);
    yLabel_ = new SideText(plot_, SideText::Side::Left, kFontMedium, rect_);
    xLabel_ = new SideText(plot_, SideText::Side::Bottom, kFontMedium, rect_);
    y2Label_ = new SideText(plot_, SideText::Side::Right, kFontMedium, rect_);
    y2Label_->setUpwards(true);
    body->addElement(0, 0, yLabel_);
    body->addElement(0, 1, rect_);
    body->addElement(0, 2, y2Label_);
    body->addElement(1, 1, xLabel_);
    body->setColumnSpacing(0);
    body->setRowSpacing(0);

    for (QCPAxis* a : {xAxis(), yAxis(), rect_->axis(QCPAxis::atTop), rect_->axis(QCPAxis::atRight)})
        styleAxis(a, base);
    // The top and right axes only close the frame until a secondary axis uses the right one.
    for (QCPAxis* a : {rect_->axis(QCPAxis::atTop), rect_->axis(QCPAxis::atRight)}) {
        a->setVisible(true);
        a->setTicks(false);
        a->setTickLabels(false);
        a->grid()->setVisible(false);
    }
    // The range shown as long as there is no finite data: fitAutoRanges() leaves the axes alone in
    // that case.
    xAxis()->setRange(0, 1);
    yAxis()->setRange(0, 1);
    setGrid(false);
    plot_->legend->setVisible(false);
    plot_->legend->setRowSpacing(0);
    plot_->legend->setMargins(QMargins(6, 4, 6, 5));
    plot_->legend->setFillOrder(QCPLayoutGrid::foRowsFirst, false);
}

Axes::~Axes()
{
    clear();
}

QCPAxis* Axes::xAxis() const
{
    return rect_->axis(QCPAxis::atBottom);
}

QCPAxis* Axes::yAxis() const
{
    return rect_->axis(QCPAxis::atLeft);
}

// Adds a line and returns it; clear() deletes it. The lengths are compared before anything is
// created, so a mismatch throws without leaving a half-built line. Overlay lines go on the
// canvas's overlay layer and take no part in autoscaling or legend placement.
Line* Axes::plot(std::span<const double> x, std::span<const double> y, const LineOptions& opts)
{
    if (x.size() != y.size())
        throw std::runtime_error("Plot line: x has " + std::to_string(x.size()) + " values but y has "
                                 + std::to_string(y.size()));
    QCPLayer* layer = opts.overlay ? canvas_->overlayLayer() : plot_->layer(QStringLiteral("main"));
    auto* line = new Line(xAxis(), yAxis(), layer, opts, this);
    line->setData(x, y);
    lines_.emplace_back(line);
    return line;
}

FillBetween* Axes::fillBetween(std::span<const double> x, std::span<const double> y1, std::span<const double> y2,
                               const QColor& color, double alpha)
{
    auto* fill = new FillBetween(xAxis(), yAxis(), x, y1, y2, withAlpha(color, alpha));
    fill->setLayer(fillLayer_);
    items_.emplace_back(fill);
    return fill;
}

QCPItemRect* Axes::rectangle(double x, double y, double width, double height, const QColor& face, double alpha)
{
    auto* r = new QCPItemRect(plot_);
    for (QCPItemPosition* p : {r->topLeft, r->bottomRight}) {
        p->setAxes(xAxis(), yAxis());
        p->setType(QCPItemPosition::ptPlotCoords);
    }
    // Data y grows upwards, so the top left corner takes y + height. A band with y = -1 and height
    // 2 runs from a top at 1 to a bottom at -1.
    r->topLeft->setCoords(x, y + height);
    r->bottomRight->setCoords(x + width, y);
    r->setPen(Qt::NoPen);
    r->setBrush(withAlpha(face, alpha));
    r->setClipAxisRect(rect_);
    r->setLayer(fillLayer_);
    items_.emplace_back(r);
    return r;
}

TextItem* Axes::text(double x, double y, const QString& markup, const TextOptions& opts)
{
    auto* t = new TextItem(xAxis(), yAxis(), x, y, markup, opts);
    t->setLayer(opts.overlay ? canvas_->overlayLayer() : textLayer_);
    items_.emplace_back(t);
    return t;
}

// Ignores null and items that are not in this object's list, so a second call for an item already
// removed does nothing.
void Axes::remove(QCPAbstractItem* item)
{
    if (!item)
        return;
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end())
        return;
    // Leaves the list first, because removeItem() deletes the item.
    items_.erase(it);
    plot_->removeItem(item);
}

std::vector<Line*> Axes::lines() const
{
    std::vector<Line*> out;
    for (const auto& l : lines_)
        if (l)
            out.push_back(l);
    return out;
}

int Axes::itemCount() const
{
    return int(std::count_if(items_.begin(), items_.end(), [](const auto& p) { return !p.isNull(); }));
}

// Empties the plot for the next one. The face color stays, and so do the numeric ranges, until new
// data or limits replace them.
void Axes::clear()
{
    removeLegend();
    secondary_.reset();
    for (auto& l : lines_)
        delete l.data();
    lines_.clear();
    // Items belong to the plot and are removed through it; the lines above are deleted directly.
    for (auto& item : items_)
        if (item)
            plot_->removeItem(item);
    items_.clear();
    setTitle(QString());
    setXLabel(QString());
    setYLabel(QString(), 90);
    setGrid(false);
    setXAuto();
    setYAuto();
}

void Axes::setTitle(const QString& markup)
{
    title_->setText(markup);
}

QString Axes::title() const
{
    return title_->text();
}

QString Axes::titleHtml() const
{
    return title_->html();
}

void Axes::setXLabel(const QString& markup)
{
    xLabel_->setText(markup);
}

QString Axes::xLabel() const
{
    return xLabel_->text();
}

QString Axes::xLabelHtml() const
{
    return xLabel_->html();
}

void Axes::setYLabel(const QString& markup, double rotationDegrees)
{
    yLabel_->setText(markup);
    // Only the nearer of horizontal and vertical matters. The remainder lies between -90 and 90:
    // 90 and 270 give a size of 90 and an upright label, 0 and 180 give 0 and a horizontal one.
    yLabel_->setUpwards(std::abs(std::remainder(rotationDegrees, 180.0)) >= 45.0);
}

QString Axes::yLabel() const
{
    return yLabel_->text();
}

QString Axes::yLabelHtml() const
{
    return yLabel_->html();
}

bool Axes::yLabelHorizontal() const
{
    return !yLabel_->upwards();
}

void Axes::setGrid(bool on)
{
    grid_ = on;
    xAxis()->grid()->setVisible(on);
    yAxis()->grid()->setVisible(on);
}

bool Axes::grid() const
{
    return grid_;
}

void Axes::setFaceColor(const QColor& color)
{
    rect_->setBackground(QBrush(color));
}

QColor Axes::faceColor() const
{
    return rect_->backgroundBrush().color();
}

// Sets a range whose ends may come in either order: lo > hi reverses the axis, and the ends are
// swapped because QCustomPlot keeps the direction apart from the range.
void Axes::applyLimits(QCPAxis* axis, double lo, double hi)
{
    axis->setRangeReversed(lo > hi);
    if (lo > hi)
        std::swap(lo, hi);
    // A range with no usable width is opened up: 40 to 40 becomes 38 to 42, and 0 to 0, where 5
    // percent would still be nothing, becomes -1 to 1.
    if (!(hi - lo > 1e-12 * std::max(std::abs(lo), std::abs(hi)))) {
        const double d = lo == 0 ? 1.0 : std::abs(lo) * 0.05;
        lo -= d;
        hi += d;
    }
    axis->setRange(lo, hi);
}

void Axes::setXLim(double lo, double hi)
{
    // Checked before any state changes, so a rejected limit leaves the axis automatic if it was.
    checkLimits(lo, hi);
    xAuto_ = false;
    applyLimits(xAxis(), lo, hi);
}

void Axes::setYLim(double lo, double hi)
{
    checkLimits(lo, hi);
    yAuto_ = false;
    applyLimits(yAxis(), lo, hi);
    // The secondary axis is derived from the y range and has to be updated with it; x limits do
    // not concern it.
    if (secondary_)
        secondary_->follow();
}

// Takes back a reversal but leaves the range as it is; the next relimAutoscale() fits it.
void Axes::setXAuto()
{
    xAuto_ = true;
    xAxis()->setRangeReversed(false);
}

void Axes::setYAuto()
{
    yAuto_ = true;
    yAxis()->setRangeReversed(false);
}

QCPRange Axes::xRange() const
{
    return xAxis()->range();
}

QCPRange Axes::yRange() const
{
    return yAxis()->range();
}

// The box around all that counts for autoscaling: visible lines that are not overlays, fills and
// rectangles. Other items add nothing.
Axes::Limits Axes::dataLimits() const
{
    Limits lim;
    for (const auto& l : lines_) {
        if (!l || !l->isVisible() || l->isOverlay())
            continue;
        const auto& x = l->xData();
        const auto& y = l->yData();
        for (std::size_t i = 0; i < x.size(); ++i)
            lim.add(x[i], y[i]);
    }
    for (const auto& item : items_) {
        if (auto* f = qobject_cast<FillBetween*>(item.data())) {
            const auto& x = f->xData();
            for (std::size_t i = 0; i < x.size(); ++i) {
                // Where one edge of a fill is not finite, the other is left out too.
                if (std::isfinite(f->y1Data()[i]) && std::isfinite(f->y2Data()[i])) {
                    lim.add(x[i], f->y1Data()[i]);
                    lim.add(x[i], f->y2Data()[i]);
                }
            }
        } else if (auto* r = qobject_cast<QCPItemRect*>(item.data())) {
            lim.add(r->topLeft->coords().x(), r->topLeft->coords().y());
            lim.add(r->bottomRight->coords().x(), r->bottomRight->coords().y());
        }
    }
    return lim;
}

// Fits the automatic axes with a margin of 5 percent on each side: data from -1 to 1 gives -1.1 to
// 1.1. The box covers the data as a whole, so an automatic y range also counts points outside a
// fixed x range.
void Axes::fitAutoRanges()
{
    if (!xAuto_ && !yAuto_)
        return;
    const Limits lim = dataLimits();
    if (!lim.any())
        return;
    const auto fit = [](QCPAxis* axis, double lo, double hi) {
        const double m = 0.05 * (hi - lo);
        applyLimits(axis, lo - m, hi + m);
    };
    if (xAuto_)
        fit(xAxis(), lim.x0, lim.x1);
    if (yAuto_)
        fit(yAxis(), lim.y0, lim.y1);
}

void Axes::relimAutoscale()
{
    fitAutoRanges();
    // Runs even when both ranges are fixed, after the y range is final.
    if (secondary_)
        secondary_->follow();
}

// Ranges first, then the legend. The comparison covers pointers and their order only; the
// remembered lines are not dereferenced, as some may have been deleted.
void Axes::prepareDraw()
{
    relimAutoscale();
    // A line hidden or shown since the legend was laid out.
    if (legendOn_ && visibleLegendLines() != legendShown_)
        layoutLegend();
}

// Takes the lines and labels of this moment as candidates, hidden lines included, so that they can
// appear later. Lines added afterwards stay out until the next call.
void Axes::setLegend(const LegendStyle& style)
{
    QCPLegend* legend = plot_->legend;
    legendStyle_ = style;
    legendOn_ = true;

    const QFont font = sized(plot_->font(), style.fontSize);
    legend->setFont(font);
    legend->setTextColor(style.textColor);
    legend->setBrush(withAlpha(style.face, style.frameAlpha));
    legend->setBorderPen(QPen(withAlpha(QColor(204, 204, 204), style.frameAlpha), 1.0));
    legend->setColumnSpacing(int(std::lround(style.fontSize * kPixelsPerPoint * 1.5)));

    legendCandidates_.clear();
    for (Line* l : lines())
        if (l->inLegend())
            legendCandidates_.push_back({l, l->label()});
    layoutLegend();
}

std::vector<Line*> Axes::visibleLegendLines() const
{
    std::vector<Line*> out;
    for (const LegendCandidate& c : legendCandidates_)
        if (c.line && c.line->isVisible())
            out.push_back(c.line);
    return out;
}

// Rebuilds the entries from the candidates whose lines exist and are visible, and records them for
// the comparison in prepareDraw().
void Axes::layoutLegend()
{
    QCPLegend* legend = plot_->legend;
    legend->clearItems();
    const QFont font = sized(plot_->font(), legendStyle_.fontSize);
    std::vector<const LegendCandidate*> listed;
    legendShown_.clear();
    for (const LegendCandidate& c : legendCandidates_) {
        if (c.line && c.line->isVisible()) {
            listed.push_back(&c);
            legendShown_.push_back(c.line);
        }
    }
    const int n = int(listed.size());
    // No more columns than entries, but at least one, which keeps the division below valid for an
    // empty legend.
    const int columns = std::clamp(legendStyle_.columns, 1, std::max(n, 1));
    const int rows = n / columns;
    // Entries run down each column in turn. Seven entries in three columns give 2 rows and 1 left
    // over, so the columns hold 3, 2 and 2.
    const int larger = n % columns; // the first columns take one more entry
    int k = 0;
    for (int c = 0; c < columns; ++c) {
        const int count = rows + (c < larger ? 1 : 0);
        for (int r = 0; r < count; ++r, ++k) {
            const LegendCandidate& entryOf = *listed[std::size_t(k)];
            auto* entry = new LegendEntry(legend, entryOf.line, entryOf.markup, font);
            entry->setTextColor(legendStyle_.textColor);
            entry->setMargins(QMargins(2, 1, 2, 2));
            legend->addElement(r, c, entry);
        }
    }
    // An empty legend is hidden while legendOn_ stays true, so it comes back when one of its lines
    // is shown again.
    legend->setVisible(n > 0);
    const int index = insetIndex(rect_, legend);
    if (index >= 0)
        rect_->insetLayout()->setInsetAlignment(index, alignmentOf(legendStyle_.placement));
}

void Axes::removeLegend()
{
    plot_->legend->clearItems();
    plot_->legend->setVisible(false);
    legendOn_ = false;
    legendCandidates_.clear();
    legendShown_.clear();
}

bool Axes::hasLegend() const
{
    return legendOn_;
}

QStringList Axes::legendLabels() const
{
    QStringList out;
    for (const LegendCandidate& c : legendCandidates_)
        if (c.line && c.line->isVisible())
            out << shownText(c.markup).plain;
    return out;
}

QStringList Axes::legendHtml() const
{
    QStringList out;
    for (const LegendCandidate& c : legendCandidates_)
        if (c.line && c.line->isVisible())
            out << shownText(c.markup).html;
    return out;
}

QRect Axes::legendRect() const
{
    return plot_->legend->outerRect();
}

// Moves a legend with placement Best to where it covers the fewest data points. Points are
// compared in pixels, so the axis ranges and the legend's size must be settled first.
void Axes::placeLegend()
{
    QCPLegend* legend = plot_->legend;
    if (!legendOn_ || legendStyle_.placement != Placement::Best || !legend->visible())
        return;
    const QRect area = rect_->insetLayout()->rect();
    const QSize size = legend->outerRect().size();
    static constexpr Placement order[] = {Placement::UpperRight, Placement::UpperLeft, Placement::LowerLeft,
                                          Placement::LowerRight, Placement::CenterRight, Placement::CenterLeft,
                                          Placement::LowerCenter, Placement::UpperCenter, Placement::Center};
    std::vector<QPointF> points;
    for (Line* l : lines()) {
        if (!l->isVisible() || l->isOverlay())
            continue;
        const auto& x = l->xData();
        const auto& y = l->yData();
        for (std::size_t i = 0; i < x.size(); ++i)
            if (std::isfinite(x[i]) && std::isfinite(y[i]))
                points.push_back(toPixel(x[i], y[i]));
    }
    Placement best = order[0];
    long bestCount = std::numeric_limits<long>::max();
    for (const Placement p : order) {
        const QRectF box = aligned(area, size, alignmentOf(p));
        const long count = long(std::count_if(points.begin(), points.end(), [&](const QPointF& q) { return box.contains(q); }));
        // Strictly fewer, so on a tie the earlier place in the order wins; without data that is
        // the upper right. Counts of 5, 0, 0 choose the upper left.
        if (count < bestCount) {
            bestCount = count;
            best = p;
        }
    }
    const int index = insetIndex(rect_, legend);
    if (index >= 0)
        rect_->insetLayout()->setInsetAlignment(index, alignmentOf(best));
    // The alignment alone would take effect only at the next layout pass; setting the rectangle
    // and updating the entries moves the legend now.
    legend->setOuterRect(aligned(area, size, alignmentOf(best)));
    legend->update(QCPLayoutElement::upLayout);
}

// The returned axis stays owned here and is valid until the next call or clear().
SecondaryAxis* Axes::secondaryYAxis(Conversion forward, Conversion inverse)
{
    // The old axis must go first, as both use the same right axis and label; the assignment alone
    // would destroy it only after the new one was set up.
    secondary_.reset();
    secondary_ = std::make_unique<SecondaryAxis>(rect_->axis(QCPAxis::atRight), yAxis(), std::move(forward),
                                                 std::move(inverse), y2Label_);
    return secondary_.get();
}

void Axes::requestRedraw()
{
    canvas_->requestRedraw();
}

// Holds for the current ranges and layout only; a pixel position is out of date once either
// changes.
QPointF Axes::toPixel(double x, double y) const
{
    return {xAxis()->coordToPixel(x), yAxis()->coordToPixel(y)};
}

QPointF Axes::toData(const QPointF& pixel) const
{
    return {xAxis()->pixelToCoord(pixel.x()), yAxis()->pixelToCoord(pixel.y())};
}

} // namespace plotlayer
