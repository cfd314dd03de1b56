#pragma once
// Titles, axis labels, legend entries and texts are drawn as rich text: the math markup
// between dollar signs becomes real sub- and superscripts, italic variables, Greek
// letters and operator symbols. A laid-out text is kept in a cache shared by every place
// that shows the same text in the same font, so a redraw on every slider step lays out
// nothing new.

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QTextDocument;

namespace plotlayer {

// The markup read once. `plain` is the text as shown, with sub- and superscripts written
// "_x" and "^x" after their base ("K_ink", "x^2"); `html` is the same text as Qt rich
// text with <sub>, <sup> and <i>.
struct ShownText {
    QString plain;
    QString html;
};
ShownText shownText(const QString& markup);

// A text laid out in one font, ready to draw; lines are aligned as given (left, centre
// or right). An empty text has size 0 and draws nothing.
class RichText {
public:
    // Shared: the layout comes from the cache (titles, labels, legend entries, whose texts
    // repeat from drawing to drawing). Own: laid out for this object alone (a read-out
    // that changes with every motion of the pointer would only fill the cache).
    enum class Layout { Shared, Own };
    RichText() = default;
    RichText(const QString& markup, const QFont& font, Qt::Alignment align = Qt::AlignLeft,
             Layout layout = Layout::Shared);

    const QString& plain() const { return plain_; }
    const QString& html() const { return html_; }
    bool isEmpty() const { return plain_.isEmpty(); }
    QSizeF size() const;
    // Draws the text with its top left corner at `topLeft`.
    void draw(QPainter* painter, const QPointF& topLeft, const QColor& color) const;
    // Draws it turned a quarter to the left (reading upwards), the turned box's top left
    // corner at `topLeft`; the box is size() transposed.
    void drawUpwards(QPainter* painter, const QPointF& topLeft, const QColor& color) const;

private:
    QString plain_, html_;
    std::shared_ptr<QTextDocument> doc_;
};

// How many laid-out texts the cache holds (tests look at it).
int richTextCacheSize();

} // namespace plotlayer
