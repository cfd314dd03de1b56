/*
 * Reads text with math between dollar signs into a plain and an HTML form, and lays the HTML out
 * for painting. shownText splits the markup at the dollar signs and hands each formula to
 * MathReader, a recursive reader that builds both forms in the same pass so that they cannot drift
 * apart. RichText then takes a laid-out document from the cache shared by all texts, or makes one
 * of its own, and paints it in a colour chosen at drawing time.
 */
#include "plotlayer/RichText.h"

#include "plotlayer/PlotStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <vector>

namespace plotlayer {

namespace {

// Decides the blanks around a symbol in joined(): Ordinary gets none, Binary gets them only after
// an Ordinary symbol, Relation gets them after any symbol. The first and last symbol of a formula
// or group get none.
enum class Kind { Ordinary, Binary, Relation };

struct Symbol {
    const char* text;
    Kind kind;
};

// A new symbol command needs only a row here. The names text, mathrm and mathit are handled before
// the lookup, so a row for them would have no effect.
const QHash<QString, Symbol>& symbols()
{
    static const QHash<QString, Symbol> table = {
        {QStringLiteral("Delta"), {"\u0394", Kind::Ordinary}},
        {QStringLiteral("delta"), {"\u03B4", Kind::Ordinary}},
        {QStringLiteral("alpha"), {"\u03B1", Kind::Ordinary}},
        {QStringLiteral("beta"), {"\u03B2", Kind::Ordinary}},
        {QStringLiteral("gamma"), {"\u03B3", Kind::Ordinary}},
        {QStringLiteral("Gamma"), {"\u0393", Kind::Ordinary}},
        {QStringLiteral("epsilon"), {"\u03B5", Kind::Ordinary}},
        {QStringLiteral("kappa"), {"\u03BA", Kind::Ordinary}},
        {QStringLiteral("lambda"), {"\u03BB", Kind::Ordinary}},
        {QStringLiteral("mu"), {"\u03BC", Kind::Ordinary}},
        {QStringLiteral("pi"), {"\u03C0", Kind::Ordinary}},
        {QStringLiteral("sigma"), {"\u03C3", Kind::Ordinary}},
        {QStringLiteral("Sigma"), {"\u03A3", Kind::Ordinary}},
        {QStringLiteral("infty"), {"\u221E", Kind::Ordinary}},
        {QStringLiteral("times"), {"\u00D7", Kind::Binary}},
        {QStringLiteral("cdot"), {"\u00B7", Kind::Binary}},
        {QStringLiteral("pm"), {"\u00B1", Kind::Binary}},
        {QStringLiteral("leftarrow"), {"\u2190", Kind::Relation}},
        {QStringLiteral("rightarrow"), {"\u2192", Kind::Relation}},
    };
    return table;
}

// Text as rich text: escaped, every blank kept (rich text would fold runs of blanks).
QString escaped(const QString& text)
{
    // Escaping comes first; done last, it would turn the "&" of "&nbsp;" into visible text.
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return out;
}

// One unit of a formula: a symbol with its scripts, in both forms.
struct Token {
    QString plain, html;
    Kind kind = Kind::Ordinary;
};

// Reads a math formula (the text between two dollar signs). Like TeX, blanks typed in a
// formula do not count; binary operators and relations get a blank on each side, except
// a sign at the start ("-ΔL") and an operator standing alone.
class MathReader {
public:
    explicit MathReader(const QString& s) : s_(s) {}

    Token formula()
    {
        // Each read moves i_ forward by at least one character, which is what ends this loop.
        std::vector<Token> tokens;
        while (i_ < s_.size())
            read(tokens);
        return joined(tokens);
    }

private:
    static Token joined(const std::vector<Token>& tokens)
    {
        Token out;
        const std::size_t n = tokens.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Token& t = tokens[k];
            // A sign after another operator belongs to what follows it: "a=-b" gives "a = −b",
            // with blanks around "=" but none around the minus, while "a-b" gives "a − b".
            const bool spaced = t.kind != Kind::Ordinary && k > 0 && k + 1 < n
                                && (t.kind == Kind::Relation || tokens[k - 1].kind == Kind::Ordinary);
            if (spaced) {
                out.plain += QLatin1Char(' ') + t.plain + QLatin1Char(' ');
                out.html += QStringLiteral("&nbsp;") + t.html + QStringLiteral("&nbsp;");
            } else {
                out.plain += t.plain;
                out.html += t.html;
            }
        }
        return out;
    }

    // Reads one unit and appends it to `tokens`; a script joins the unit before it.
    void read(std::vector<Token>& tokens)
    {
        const QChar c = s_[i_];
        if (c == QLatin1Char('_') || c == QLatin1Char('^')) {
            ++i_;
            const bool sub = c == QLatin1Char('_');
            // A script with nothing before it, as in "^2", hangs on an empty base.
            if (tokens.empty())
                tokens.push_back({});
            // The reference stays valid across argument() because a group collects its symbols in
            // a vector of its own, not in this one.
            Token& base = tokens.back();
            const Token arg = argument();
            base.plain += (sub ? QLatin1Char('_') : QLatin1Char('^')) + arg.plain;
            // With no argument, as in a trailing "x_", the sign itself is shown instead of an
            // empty script.
            if (!arg.html.isEmpty())
                base.html += (sub ? QStringLiteral("<sub>") : QStringLiteral("<sup>")) + arg.html
                             + (sub ? QStringLiteral("</sub>") : QStringLiteral("</sup>"));
            else
                base.html += sub ? QLatin1Char('_') : QLatin1Char('^');
            return;
        }
        // A group takes its own closing brace, so a "}" met here has no partner and is dropped
        // like a blank.
        if (c == QLatin1Char(' ') || c == QLatin1Char('}')) {
            ++i_;
            return;
        }
        tokens.push_back(atom());
    }

    // The argument of a script: a group, a command, or one character.
    Token argument()
    {
        while (i_ < s_.size() && s_[i_] == QLatin1Char(' '))
            ++i_;
        if (i_ >= s_.size())
            return {};
        // One atom only: "x_10" lowers just the 1, "x_{10}" lowers both digits. The caller uses
        // the text and not the kind, so a lone sign as a script gets no blanks.
        return atom();
    }

    // Needs i_ to be inside the string; both callers check that first.
    Token atom()
    {
        const QChar c = s_[i_];
        if (c == QLatin1Char('\\'))
            return command();
        if (c == QLatin1Char('{'))
            return group();
        ++i_;
        if (c == QLatin1Char('-'))
            return {QStringLiteral("\u2212"), QStringLiteral("\u2212"), Kind::Binary};
        if (c == QLatin1Char('+'))
            return {QStringLiteral("+"), QStringLiteral("+"), Kind::Binary};
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return {QString(c), escaped(QString(c)), Kind::Relation};
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return {QString(c), QStringLiteral("<i>") + c + QStringLiteral("</i>"), Kind::Ordinary};
        return {QString(c), escaped(QString(c)), Kind::Ordinary};
    }

    Token group()
    {
        ++i_; // '{'
        std::vector<Token> tokens;
        while (i_ < s_.size() && s_[i_] != QLatin1Char('}'))
            read(tokens);
        if (i_ < s_.size())
            ++i_;
        Token t = joined(tokens);
        // To its neighbours a group is an ordinary symbol whatever it holds, so "a{=}b" stays
        // "a=b" without blanks. A group left open runs to the end of the formula.
        t.kind = Kind::Ordinary;
        return t;
    }

    // The text of a "{…}" argument taken literally.
    QString literalArgument()
    {
        // The brace must follow the command name directly. Otherwise nothing is consumed, and what
        // comes next is read as ordinary formula text.
        if (i_ >= s_.size() || s_[i_] != QLatin1Char('{'))
            return {};
        const int open = ++i_;
        // Blanks are kept here, unlike elsewhere in a formula. The first "}" ends the text; inner
        // braces are not paired.
        while (i_ < s_.size() && s_[i_] != QLatin1Char('}'))
            ++i_;
        const QString text = s_.mid(open, i_ - open);
        if (i_ < s_.size())
            ++i_;
        return text;
    }

    Token command()
    {
        ++i_; // backslash
        const int start = i_;
        // The name takes in every letter that follows: "\Delta L" is Delta and then L, but
        // "\DeltaL" is one unknown name and is shown as "DeltaL".
        while (i_ < s_.size() && s_[i_].isLetter())
            ++i_;
        const QString name = s_.mid(start, i_ - start);
        if (name.isEmpty()) { // an escaped character such as "\%" or "\$"
            if (i_ < s_.size()) {
                const QString ch(s_[i_++]);
                return {ch, escaped(ch), Kind::Ordinary};
            }
            return {};
        }
        if (name == QLatin1String("text") || name == QLatin1String("mathrm")) {
            const QString text = literalArgument();
            return {text, escaped(text), Kind::Ordinary};
        }
        if (name == QLatin1String("mathit")) {
            const QString text = literalArgument();
            return {text, QStringLiteral("<i>") + escaped(text) + QStringLiteral("</i>"), Kind::Ordinary};
        }
        const auto it = symbols().constFind(name);
        if (it == symbols().constEnd())
            return {name, escaped(name), Kind::Ordinary};
        const QString text = QString::fromUtf8(it->text);
        // Goes into the HTML unescaped, which holds as long as no symbol in the table contains
        // "<", ">" or "&".
        return {text, text, it->kind};
    }

    // Held by reference, so the string must outlive the reader.
    const QString& s_;
    int i_ = 0;
};

// Laid-out documents by font, alignment and rich text. Never destroyed as a whole: the
// documents go while Qt still runs (a routine of the application's end), the empty table
// is left to the process's end.
class DocumentCache {
public:
    static DocumentCache& instance()
    {
        static DocumentCache* cache = [] {
            auto* c = new DocumentCache;
            qAddPostRoutine([] { DocumentCache::instance().docs_.clear(); });
            return c;
        }();
        return *cache;
    }

    std::shared_ptr<QTextDocument> get(const QString& html, const QFont& font, Qt::Alignment align)
    {
        // The separators keep the parts from running together. Colour is left out because draw()
        // supplies it, so one layout serves every colour.
        const QString key = font.key() + QLatin1Char('\x1f') + QString::number(int(align)) + QLatin1Char('\x1f') + html;
        const auto it = docs_.constFind(key);
        if (it != docs_.constEnd())
            return *it;
        // Texts change with the data shown (a file name, a value): keep the table bounded.
        if (docs_.size() >= kLimit)
            docs_.clear();
        auto doc = make(html, font, align);
        docs_.insert(key, doc);
        return doc;
    }

    static std::shared_ptr<QTextDocument> make(const QString& html, const QFont& font, Qt::Alignment align)
    {
        auto doc = std::make_shared<QTextDocument>();
        doc->setUndoRedoEnabled(false);
        doc->setDocumentMargin(0);
        doc->setDefaultFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        doc->setDefaultTextOption(option);
        // The alignment has to come after this call, which replaces the content and its block
        // formats.
        doc->setHtml(html);
        QTextCursor all(doc.get());
        all.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(align & Qt::AlignHorizontal_Mask);
        all.mergeBlockFormat(format);
        // Centre and right alignment need a set width to act on. The widest line gives it, rounded
        // up so that the line still fits.
        doc->setTextWidth(std::ceil(doc->idealWidth()));
        doc->documentLayout()->documentSize(); // lays the text out now, once
        return doc;
    }

    int size() const { return int(docs_.size()); }

private:
    // On reaching the limit the whole table is emptied, without regard to which entries were used
    // last. A RichText that still holds a document keeps it alive through its shared pointer.
    static constexpr qsizetype kLimit = 500;
    QHash<QString, std::shared_ptr<QTextDocument>> docs_;
};

} // namespace

ShownText shownText(const QString& markup)
{
    ShownText out;
    int i = 0;
    while (i < markup.size()) {
        const int open = markup.indexOf(QLatin1Char('$'), i);
        const int close = open < 0 ? -1 : markup.indexOf(QLatin1Char('$'), open + 1);
        // Covers both no dollar sign and a single one left over; the rest, including that sign, is
        // literal. Pairs form from left to right, so in "5$ and $x" the formula is " and ".
        if (close < 0) {
            out.plain += markup.mid(i);
            out.html += escaped(markup.mid(i));
            break;
        }
        out.plain += markup.mid(i, open - i);
        out.html += escaped(markup.mid(i, open - i));
        const QString formula = markup.mid(open + 1, close - open - 1);
        const Token t = MathReader(formula).formula();
        out.plain += t.plain;
        out.html += t.html;
        i = close + 1;
    }
    return out;
}

QString displayText(const QString& markup)
{
    return shownText(markup).plain;
}

RichText::RichText(const QString& markup, const QFont& font, Qt::Alignment align, Layout layout)
{
    ShownText t = shownText(markup);
    plain_ = std::move(t.plain);
    html_ = std::move(t.html);
    // Tests the shown text, not the markup: "$$" is empty too. doc_ then stays null, which size()
    // and both draw methods allow for.
    if (plain_.isEmpty())
        return;
    doc_ = layout == Layout::Shared ? DocumentCache::instance().get(html_, font, align)
                                    : DocumentCache::make(html_, font, align);
}

QSizeF RichText::size() const
{
    return doc_ ? doc_->size() : QSizeF(0, 0);
}

void RichText::draw(QPainter* painter, const QPointF& topLeft, const QColor& color) const
{
    if (!doc_)
        return;
    painter->save();
    painter->translate(topLeft);
    QAbstractTextDocumentLayout::PaintContext context;
    // The colour is set for this painting only, since the document may be shared with other texts.
    context.palette.setColor(QPalette::Text, color);
    doc_->documentLayout()->draw(painter, context);
    painter->restore();
}

void RichText::drawUpwards(QPainter* painter, const QPointF& topLeft, const QColor& color) const
{
    if (!doc_)
        return;
    painter->save();
    // The text's top left corner comes to the bottom left of the turned box.
    painter->translate(topLeft.x(), topLeft.y() + size().width());
    // The move has to come before the turn, or it would run along the turned axes. A text of 80 by
    // 12 placed at (10, 20) starts at (10, 100), reads up to y = 20 and covers x from 10 to 22.
    painter->rotate(-90);
    draw(painter, QPointF(0, 0), color);
    painter->restore();
}

// Counts shared layouts only; those made with Layout::Own never enter the table.
int richTextCacheSize()
{
    return DocumentCache::instance().size();
}

} // namespace plotlayer
