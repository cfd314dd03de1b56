/*
 * Reads a quad file into per-channel curves of 256 ink values, and writes one, with a matching
 * text log, from the working state. Reading checks the header, collects the values line by line
 * and refuses a channel that does not end up with exactly 256. Writing first tests the state as a
 * whole, then takes each printer channel's curve from quadCurve(), range-checks it in percent and
 * scales it to 0 to 65535. The log draws its peak amounts from the same quadCurve(), so its table
 * agrees with the file. The record helpers between them turn settings into text and mark those
 * that had no effect on the curves.
 */
#include "formats_json.h"

#include "ShownDecimals.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace tvfile {

using namespace detail;

namespace {

// Passed to each refuse() call in parseQuad() as the kind of file. The parser relies on refuse()
// not returning: after a failed test the next lines index and convert without testing again.
const QString kQuadKind = QStringLiteral("Quad file");

}  // namespace

// Works in three steps: the channel names from the header, then the values, then a count per
// channel. The curves come out in header order, so q.curves[c] belongs to q.names[c] even if the
// marked curves stand in another order in the file.
QuadFile parseQuad(const QByteArray& bytes, const QString& fileName, const WorkingState& w)
{
    const QStringList lines = splitLines(bytes);
    // Index of the header line once leading blank lines are skipped. Both passes over the values
    // start at ln + 1.
    qsizetype ln = 0;
    while (ln < lines.size() && lines[ln].trimmed().isEmpty())
        ++ln;
    if (ln == lines.size())
        refuse(kQuadKind, fileName, QStringLiteral("the file is empty"));
    const QString head = lines[ln].trimmed();
    // The trailing space is part of the test. As the header is trimmed first, a header without any
    // channel names has lost that space and is refused here.
    const QString magic = QStringLiteral("## QuadToneRIP ");
    if (!head.startsWith(magic))
        refuse(kQuadKind, fileName, QStringLiteral("the first line must begin with \"## QuadToneRIP\""));
    QuadFile q;
    for (const QString& raw : head.mid(magic.size()).split(QLatin1Char(','))) {
        const QString name = raw.trimmed();
        // An empty name, as left by a doubled or trailing comma, goes through the same lookup as a
        // misspelt one.
        if (!w.allChannelNames.contains(name))
            refuse(kQuadKind, fileName, QStringLiteral("unknown channel \"%1\"").arg(name));
        // Names must be unique because a marker finds its curve through indexOf(), which returns
        // the first match; a second entry of the same name could never be filled.
        if (q.names.contains(name))
            refuse(kQuadKind, fileName, QStringLiteral("channel \"%1\" is named twice").arg(name));
        q.names.append(name);
    }
    // The count is checked before the per-channel vectors are sized from it and before the
    // expected total is worked out.
    const auto nch = q.names.size();
    if (nch < 6 || nch > 12)
        refuse(kQuadKind, fileName, QStringLiteral("%1 channels; a quad file has 6 to 12").arg(nch));

    // Curves are marked by "# <name> curve" lines; a file without markers holds them in
    // header order, 256 values each.
    static const QRegularExpression marker(QStringLiteral("^#\\s*(\\S+)\\s+curve\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    std::vector<std::vector<int>> values(static_cast<size_t>(nch));
    std::vector<bool> seen(static_cast<size_t>(nch), false);
    // A separate first pass settles the layout before any value is stored. Only a marker that
    // names a header channel counts, so a remark such as "# test curve" does not switch the layout
    // unless "test" is a channel. The word "curve" matches in any case, the channel name only as
    // the header spells it.
    bool markers = false;
    for (qsizetype i = ln + 1; i < lines.size(); ++i) {
        const auto m = marker.match(lines[i].trimmed());
        if (m.hasMatch() && q.names.contains(m.captured(1)))
            markers = true;
    }
    // -1 means that no marker has been met yet, which lets a value ahead of the first marker be
    // refused. Without markers the index is not used, as the values gather in `flat`.
    qsizetype current = markers ? -1 : 0;
    std::vector<int> flat;
    for (qsizetype i = ln + 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            const auto m = marker.match(line);
            if (markers && m.hasMatch() && q.names.contains(m.captured(1))) {
                current = q.names.indexOf(m.captured(1));
                // A second marker for the same channel would append to the curve already begun, so
                // it is refused at the marker, where the line can be named. Adding 1 to i gives a
                // line number counted from one.
                if (seen[static_cast<size_t>(current)])
                    refuse(kQuadKind, fileName, QStringLiteral("line %1: the curve of \"%2\" appears twice")
                                                    .arg(i + 1).arg(m.captured(1)));
                seen[static_cast<size_t>(current)] = true;
            }
            // Other lines starting with # are remarks and end here, which is how the program,
            // paper and date lines that quadText() writes are passed over.
            continue;
        }
        bool ok = false;
        const int v = line.toInt(&ok);
        // toInt() clears ok for text, for decimals such as "12.5" and for numbers too large for an
        // int. The range test then leaves just what 16 bits can hold.
        if (!ok || v < 0 || v > 65535)
            refuse(kQuadKind, fileName,
                   QStringLiteral("line %1: \"%2\" is not a quad value (a whole number 0 to 65535)").arg(i + 1).arg(line));
        if (markers) {
            if (current < 0)
                refuse(kQuadKind, fileName, QStringLiteral("line %1: a value before the first channel curve").arg(i + 1));
            values[static_cast<size_t>(current)].push_back(v);
        } else {
            flat.push_back(v);
        }
    }
    if (!markers) {
        // The total must match exactly, since nothing else shows where one channel ends: 6
        // channels need 6 * 256 = 1536 values, and one value missing would shift each channel
        // after the gap.
        if (flat.size() != static_cast<size_t>(nch) * 256)
            refuse(kQuadKind, fileName, QStringLiteral("%1 values; %2 channels need %3")
                                            .arg(flat.size()).arg(nch).arg(nch * 256));
        // Channel c takes the values from c * 256 up to, but not including, (c + 1) * 256; channel
        // 1 gets 256 to 511.
        for (size_t c = 0; c < values.size(); ++c)
            values[c].assign(flat.begin() + static_cast<long>(c * 256),
                             flat.begin() + static_cast<long>((c + 1) * 256));
    }
    for (qsizetype c = 0; c < nch; ++c) {
        const auto& v = values[static_cast<size_t>(c)];
        // This is the count check for the marked layout. A header channel without a marker has 0
        // values and is refused here, and so is a curve that is cut short or too long. It must
        // come before the copy into the fixed array of 256.
        if (v.size() != 256)
            refuse(kQuadKind, fileName, QStringLiteral("the curve of \"%1\" has %2 values; it needs 256")
                                            .arg(q.names[c]).arg(v.size()));
        std::array<int, 256> a{};
        std::copy(v.begin(), v.end(), a.begin());
        q.curves.push_back(a);
    }
    return q;
}

// Converts percent of full ink to the file's 16-bit scale, where 100 % is 65535. For example 25 %
// gives 16383.75, written as 16384, and 1 % gives 655.35, written as 655.
int quadValue(double percent)
{
    const double v = std::round(percent * 655.35);
    // Written as a negated comparison so that a NaN also ends here as 0. Together with the upper
    // limit below it keeps the cast to int within range.
    if (!(v > 0))
        return 0;
    if (v >= 65535)
        return 65535;
    return static_cast<int>(v);
}

namespace {

// Either toner switch is enough, but only while an ink has the toner role.
bool tonerCondition(const WorkingState& w)
{
    return (w.Toner == 1 || w.Autotoner == 1) && w.tonerdefined;
}

// Tells whether a channel's curve comes from amount_corr instead of amount. That holds for the
// gray channels and, with a toner switched on, for the toner channel. quadCurve() and
// checkQuadState() both ask here, so they agree on which curves depend on the linearization.
bool carriesLinearized(const WorkingState& w, const Kanal* k)
{
    return w.correction == QStringLiteral("linearize") &&
           (std::find(w.gcs.begin(), w.gcs.end(), k) != w.gcs.end() || (tonerCondition(w) && k == w.tonerChannel));
}

// The curve written for one printer channel.
Curve quadCurve(const WorkingState& w, const Kanal* k)
{
    // The gloss optimizer replaces all ink curves: its one channel gets a constant amount and the
    // others zeros. A channel name that matches none would give zeros throughout, which quadText()
    // rules out beforehand.
    if (w.GO_flag == 1) {
        if (k->name != w.GOChannel)
            return Curve::Zero();
        Curve c = Curve::Constant(w.GOAmount);
        if (w.GOCover == QStringLiteral("image"))
            c[0] = 0;  // paper white stays bare
        return c;
    }
    if (carriesLinearized(w, k)) {
        if (w.No_samples == 0)
            throw std::runtime_error("Cannot write the quad file: the correction is \"linearize\" but no "
                                     "linearization file is loaded.");
        // Corrected amounts that are all zero beside a plain curve that is not mean that the
        // correction has not been computed. A channel whose plain curve is zero as well passes,
        // since zeros are then its proper result.
        if ((k->amount_corr == 0).all() && (k->amount != 0).any())
            throw std::runtime_error(("Cannot write the quad file: the linearized curve of channel " +
                                      k->name + " has not been computed yet.").toStdString());
        return k->amount_corr;
    }
    // A channel without amounts still needs its 256 values in the file, so it gets zeros. For gray
    // channels checkQuadState() refuses that case earlier.
    return k->hasAmount ? k->amount : Curve::Zero();
}

// A value that is not a number or lies outside 0 to 100 % would be written as something
// else than the curve holds. Half a quad step is the file's own resolution: a rounding
// residue that clamps to the same value is no fault.
void checkCurve(const QString& what, const Kanal* k, const Curve& c)
{
    // Half a step is about 0.00076 %. An amount of -0.0005 % passes and is written as 0, and
    // 100.0005 % passes and is written as 65535, while -0.001 % is refused.
    constexpr double halfStep = 0.5 / 655.35;
    for (int i = 0; i < 256; ++i) {
        // NaN has its own test ahead of the range test, which would refuse it too but report it as
        // an amount outside 0 to 100 %.
        if (std::isnan(c[i]))
            throw std::runtime_error(QStringLiteral("Cannot write the %1: the curve of channel %2 is not a number at tone "
                                                    "index %3. Change the setting back or reload the preset.")
                                         .arg(what, k->name)
                                         .arg(i)
                                         .toStdString());
        // Because the comparison is negated, infinities fail it as well.
        if (!(c[i] >= -halfStep && c[i] <= 100 + halfStep))
            throw std::runtime_error(QStringLiteral("Cannot write the %1: the curve of channel %2 is %3 % at tone index "
                                                    "%4, outside 0 to 100 %. Change the setting back or reload the preset.")
                                         .arg(what, k->name, QString::number(c[i], 'g', 6))
                                         .arg(i)
                                         .toStdString());
    }
}

// The linearization file in force, as the Files area shows it: a file left loaded with
// the correction off is not in force.
QString linearizationRecord(const WorkingState& w)
{
    return w.correction == QLatin1String("linearize") ? toStoredPath(w.linearization_filename, w.user_root)
                                                      : QStringLiteral("n.a.");
}

// A value a box edits, as the box shows it: at the box's decimals where that is the same
// number but for the noise arrow steps leave (5.400000000000004 reads 5.4); a value with more
// decimals than the box shows was not set in it (a node "auto" places, a target point of the
// linear target) and is written whole, as the curves are made with it.
QString shown(double v, int decimals)
{
    const double inBox = shownValue(v, decimals);
    return sameButForNoise(v, inBox) ? num(inBox) : num(v);
}

// Control points with the tones they sit at, as their sliders name them: "K=0 100, K=10 87.4, ...".
QString pointsRecord(const ControlPoints& tones, const ControlPoints& values)
{
    // The loop runs over the values, so `tones` must hold at least as many entries as `values`.
    QStringList parts;
    for (Eigen::Index i = 0; i < values.size(); ++i)
        parts << QStringLiteral("K=%1 %2").arg(num(tones[i]), shown(values[i], shown_decimals::slider));
    return parts.join(QStringLiteral(", "));
}

// A setting kept but not used by the curves, said to be so: "60 (unused: the correction is "none")".
QString unused(const QString& value, const QString& why) { return value + QStringLiteral(" (unused: %1)").arg(why); }
// With "2.2", "target" and "linear" this gives: 2.2 (unused by the target "linear").
QString unusedBy(const QString& value, const QString& what, const QString& name)
{
    return value + QStringLiteral(" (unused by the %1 \"%2\")").arg(what, name);
}

// The smoothing span, which only the moving averages of a linearization use: where the
// correction in force uses none, the value is kept and said to be unused.
QString smoothingRecord(const WorkingState& w)
{
    // The correction is tested before its type, because the type has no effect unless the
    // correction is "linearize"; the log then gives the reason that applies first.
    const QString span = shown(w.SmoothingSpan, shown_decimals::SmoothingSpan);
    if (w.correction != QLatin1String("linearize"))
        return unused(span, QStringLiteral("the correction is \"%1\"").arg(w.correction));
    if (w.CorrectionType != QLatin1String("moving averages"))
        return unusedBy(span, QStringLiteral("correction type"), w.CorrectionType);
    return span;
}

// An unset value keeps its place as "n.a.", so the three global model values in the log stay in
// their order.
QString optionalRecord(const std::optional<double>& v)
{
    return v ? num(*v) : QStringLiteral("n.a.");
}

// Which toner curve the file holds, as the ink distribution makes it: the Autotoner's (in every
// method but "global pigment map", which makes none), else the manual toner's from its points.
bool autotonerInForce(const WorkingState& w)
{
    // The channel pointer is part of the test, so a caller may dereference w.tonerChannel once
    // this is true, as logText() does.
    return w.Autotoner == 1 && w.tonerdefined && w.tonerChannel && w.method != QLatin1String("global pigment map");
}
bool manualTonerInForce(const WorkingState& w)
{
    // The Autotoner takes precedence when both switches are on. With the method "global pigment
    // map" it is not in force, so the manual toner then counts even if the Autotoner is ticked.
    return w.Toner == 1 && w.tonerdefined && w.tonerChannel && !autotonerInForce(w);
}

// The slope and cutoff of the recommended toner amount, which only the Autotoner's curve takes.
QString tonerShapeRecord(const WorkingState& w, double v, int decimals)
{
    // The order of the tests picks the reason shown. The last return is reached only with a toner
    // channel present and the Autotoner on, which leaves the method as the cause.
    const QString value = shown(v, decimals);
    if (autotonerInForce(w))
        return value;
    if (!w.tonerdefined || !w.tonerChannel)
        return unused(value, QStringLiteral("no ink has the toner role"));
    if (w.Autotoner != 1)
        return unused(value, QStringLiteral("the Autotoner is off"));
    return unusedBy(value, QStringLiteral("method"), w.method);
}

QString tonerPointsRecord(const WorkingState& w)
{
    // The points are recorded even when unused. Once the role and the Autotoner have been ruled
    // out as reasons, the manual switch being off is what remains.
    const QString points = pointsRecord(w.KS, w.YS);
    if (manualTonerInForce(w))
        return points;
    if (!w.tonerdefined || !w.tonerChannel)
        return unused(points, QStringLiteral("no ink has the toner role"));
    if (autotonerInForce(w))
        return unused(points, QStringLiteral("the Autotoner makes the toner curve"));
    return unused(points, QStringLiteral("the manual toner is off"));
}

QString glossRecord(const WorkingState& w)
{
    const QString values = QStringLiteral("%1 / %2 / %3")
                               .arg(shown(w.gloss[0], shown_decimals::slider), shown(w.gloss[1], shown_decimals::slider),
                                    shown(w.gloss[2], shown_decimals::slider));
    // The missing role is reported ahead of the switch, since turning the optimizer on would
    // change nothing without a gloss ink.
    if (!w.glossdefined || !w.glossChannel)
        return unused(values, QStringLiteral("no ink has the gloss role"));
    if (w.Gloss != 1)
        return unused(values, QStringLiteral("the gloss optimizer is off"));
    return values;
}

// "Y, 25 %, image": the gloss-optimizer quad's channel, amount as its dialog shows it, and coverage.
QString glossOptimizerRecord(const WorkingState& w)
{
    // Anything but "image" reads as "page", in line with quadCurve(), which leaves index 0 bare
    // for "image" alone.
    const QString cover = w.GOCover == QStringLiteral("image") ? QStringLiteral("image") : QStringLiteral("page");
    return QStringLiteral("%1, %2 %, %3").arg(w.GOChannel, shown(w.GOAmount, shown_decimals::GOAmount), cover);
}

// The largest amount of the curve the file holds for `k`, in percent of full ink; the gloss
// optimizer's coat as its dialog shows it.
QString peakRecord(const WorkingState& w, const Kanal* k)
{
    // Taking the peak from quadCurve() makes the log follow the same choice of linearized, plain
    // or gloss curve as the file. It also means that this can throw when a linearized curve is
    // missing.
    return shown(quadCurve(w, k).maxCoeff(), shown_decimals::GOAmount);
}

}  // namespace

// Throws std::runtime_error if the state cannot give a true quad file, and returns normally
// otherwise. The first two checks, failed curves and gray channels without an ink curve, apply to
// the gloss-optimizer quad as well; the later ones concern only a quad made from the ink curves.
void checkQuadState(const WorkingState& w)
{
    const QString what = w.GO_flag == 1 ? QStringLiteral("gloss-optimizer quad") : QStringLiteral("quad file");
    if (w.curves_failed)
        throw std::runtime_error(QStringLiteral("Cannot write the %1: the last recomputation of the curves failed, so "
                                                "the curves on hand match no setting. Change the setting back or "
                                                "reload the preset, then write the file again.")
                                     .arg(what)
                                     .toStdString());
    // A gray channel without its weight curve prints nothing where its tones lie.
    QStringList gaps, faults;
    // gaps and faults grow together, one entry per channel, so the message can name all channels
    // first and then give their reasons in the same order.
    for (const Kanal* k : w.gcs)
        if (!k->ansatz_fault.isEmpty()) {
            gaps << k->name;
            faults << k->ansatz_fault;
        }
    if (gaps.size() == 1)
        throw std::runtime_error(QStringLiteral("Cannot write the %1: the ink curve of the gray channel %2 could not "
                                                "be made, so its tones would print without it. %3 Then write the "
                                                "file again.")
                                     .arg(what, gaps.front(), faults.front())
                                     .toStdString());
    if (!gaps.isEmpty()) {
        // Taking the last name off the list lets the message read "K, LK and LLK". A single gap
        // has been dealt with above, so at least one name is left to join.
        const QString last = gaps.takeLast();
        throw std::runtime_error(QStringLiteral("Cannot write the %1: the ink curves of the gray channels %2 and %3 "
                                                "could not be made, so their tones would print without them. %4 Then "
                                                "write the file again.")
                                     .arg(what, gaps.join(QStringLiteral(", ")), last, faults.join(QLatin1Char(' ')))
                                     .toStdString());
    }
    if (w.GO_flag == 1)
        return;
    // Without this check quadCurve() would write zeros for such a channel and the loss would not
    // show in the file.
    for (const Kanal* k : w.gcs)
        if (!k->hasAmount)
            throw std::runtime_error(QStringLiteral("Cannot write the quad file: the gray channel %1 has no curve. "
                                                    "Change the setting back or reload the preset.")
                                         .arg(k->name)
                                         .toStdString());
    // A failed linearization run matters only if some printer channel takes its corrected curve;
    // otherwise the plain amounts are written and the failure does not touch them.
    const bool linearized = std::any_of(w.printerChannels.begin(), w.printerChannels.end(),
                                        [&](const Kanal* k) { return carriesLinearized(w, k); });
    if (linearized && w.linearization_failed)
        throw std::runtime_error("Cannot write the quad file: the last linearization run failed, so the linearized "
                                 "curves match no setting. Change the setting back or choose the linearization "
                                 "file again.");
}

// Builds the whole file in memory and throws instead of returning part of one. The header line and
// the curve markers have the form that parseQuad() looks for; the lines between them are remarks
// that it skips. Text put into those remarks has to stay on one line, because only a leading #
// makes the parser pass over it.
QByteArray quadText(const WorkingState& w, const QDateTime& when, const QStringList& warnings)
{
    checkQuadState(w);
    if (w.printerChannels.empty())
        throw std::runtime_error("Cannot write the quad file: no printer channels are set.");
    if (w.GO_flag == 1) {
        // quadCurve() compares each channel name with GOChannel, so a name foreign to this printer
        // would give a quad without any ink.
        const bool known = std::any_of(w.printerChannels.begin(), w.printerChannels.end(),
                                       [&](const Kanal* k) { return k->name == w.GOChannel; });
        if (!known)
            throw std::runtime_error(("Cannot write the gloss-optimizer quad: channel " + w.GOChannel +
                                      " is not a channel of the printer " + w.printerName).toStdString());
        // isfinite() is needed besides the limits, since a NaN amount is neither below 0 nor above
        // 100 and would slip past both comparisons.
        if (!std::isfinite(w.GOAmount) || w.GOAmount < 0 || w.GOAmount > 100)
            throw std::runtime_error("Cannot write the gloss-optimizer quad: the amount must be 0 to 100 %.");
    }
    // The header names and the curves below are both taken from w.printerChannels, which keeps
    // them in the same order.
    QStringList names;
    for (const Kanal* k : w.printerChannels)
        names.append(k->name);
    QString out;
    out += QStringLiteral("## QuadToneRIP ") + names.join(QLatin1Char(',')) + QLatin1Char('\n');
    out += QStringLiteral("# Program: Tonvera\n");
    out += QStringLiteral("# Version: ") + w.version + QLatin1Char('\n');
    out += QStringLiteral("# Preset: ") + presetRecord(w) + QLatin1Char('\n');
    out += QStringLiteral("# Paper: ") + w.paperName + QLatin1Char('\n');
    out += QStringLiteral("# Ink: ") + w.inkName + QStringLiteral(" (") + w.inkType + QStringLiteral(")\n");
    out += QStringLiteral("# Date: ") + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\n');
    for (const QString& warning : warnings)
        out += QStringLiteral("# Warning: ") + warning + QLatin1Char('\n');
    if (w.GO_flag == 1) {
        out += QStringLiteral("# Gloss optimizer: ") + glossOptimizerRecord(w) + QLatin1Char('\n');
    } else {
        out += QStringLiteral("# Mode: ") + w.mode + QLatin1Char('\n');
        out += QStringLiteral("# Curves: ") +
               (w.correction == QStringLiteral("linearize") ? QStringLiteral("linearized (") + w.CorrectionType + QLatin1Char(')')
                                                             : QStringLiteral("as computed")) +
               QLatin1Char('\n');
        out += QStringLiteral("# Calibration: ") + calibrationRecord(w) + QLatin1Char('\n');
        out += QStringLiteral("# Linearization: ") + linearizationRecord(w) + QLatin1Char('\n');
    }
    const QString what = w.GO_flag == 1 ? QStringLiteral("gloss-optimizer quad") : QStringLiteral("quad file");
    for (const Kanal* k : w.printerChannels) {
        const Curve c = quadCurve(w, k);
        // The check has to come before quadValue(), which clamps: an amount of 130 % would
        // otherwise end up as a plain 65535.
        checkCurve(what, k, c);
        out += QStringLiteral("# ") + k->name + QStringLiteral(" curve\n");
        // One value per line, from tone index 0 to 255, which is the count that parseQuad()
        // demands for each channel.
        for (int i = 0; i < 256; ++i)
            out += QString::number(quadValue(c[i])) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

// Writes "name: value" lines followed by a tab-separated table with one row per printer channel.
// Settings without effect are kept and marked as unused, so the log records the full state. A
// gloss-optimizer quad gets a shorter log and returns early.
QByteArray logText(const WorkingState& w, const QString& quadPath, const QDateTime& when, const QStringList& warnings)
{
    QString out;
    auto line = [&](const QString& k, const QString& v) { out += k + QStringLiteral(": ") + v + QLatin1Char('\n'); };
    line(QStringLiteral("Quad file"), quadPath);
    line(QStringLiteral("Date"), when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    for (const QString& warning : warnings)
        line(QStringLiteral("Warning"), warning);
    line(QStringLiteral("Program"), QStringLiteral("Tonvera ") + w.version);
    line(QStringLiteral("Preset"), presetRecord(w));
    // The gloss-optimizer quad is one coat of one channel: nothing of the curves' settings makes it.
    if (w.GO_flag == 1) {
        line(QStringLiteral("Printer"), w.printerName);
        line(QStringLiteral("Paper"), w.paperName);
        line(QStringLiteral("Ink"), w.inkName + QStringLiteral(" (") + w.inkType + QLatin1Char(')'));
        line(QStringLiteral("Gloss optimizer"), glossOptimizerRecord(w));
        // The leading line break leaves a blank line between the settings and the table. In the
        // rows below, only the gloss channel can have a peak above zero.
        out += QStringLiteral("\nchannel\tmax amount\n");
        for (const Kanal* k : w.printerChannels)
            out += k->name + QLatin1Char('\t') + peakRecord(w, k) + QLatin1Char('\n');
        return out.toUtf8();
    }
    const bool linearize = w.correction == QLatin1String("linearize");
    const bool negative = w.mode == QLatin1String("negative");
    line(QStringLiteral("Calibration"), calibrationRecord(w));
    line(QStringLiteral("Linearization"), linearizationRecord(w));
    line(QStringLiteral("Printer"), w.printerName);
    line(QStringLiteral("Paper"), w.paperName);
    line(QStringLiteral("Ink"), w.inkName + QStringLiteral(" (") + w.inkType + QLatin1Char(')'));
    line(QStringLiteral("Mode"), w.mode);
    line(QStringLiteral("Method"), w.method);
    line(QStringLiteral("Target"), w.target);
    // The correction type is named in both cases, but marked as unused unless the correction is
    // "linearize".
    line(QStringLiteral("Correction"),
         linearize ? QStringLiteral("%1 (%2)").arg(w.correction, w.CorrectionType)
                   : QStringLiteral("%1 (type \"%2\" unused)").arg(w.correction, w.CorrectionType));
    line(QStringLiteral("Smoothing span"), smoothingRecord(w));
    const QString bw = QString::number(w.BW);
    line(QStringLiteral("Update b/w points"),
         linearize ? bw : unused(bw, QStringLiteral("the correction is \"%1\"").arg(w.correction)));
    line(QStringLiteral("L_pap"), shown(w.L_pap, shown_decimals::L_pap));
    line(QStringLiteral("L_min"), shown(w.L_min, shown_decimals::L_min));
    const QString gamma = shown(w.Gamma, shown_decimals::Gamma);
    line(QStringLiteral("Gamma"), w.target == QLatin1String("gamma") ? gamma : unusedBy(gamma, QStringLiteral("target"), w.target));
    line(QStringLiteral("Target points"), pointsRecord(w.CS, w.CT));
    // Only "auto" places the inks from the ink load and overlap.
    const bool automatic = w.method == QLatin1String("auto");
    const QString inkload = shown(w.inkload, shown_decimals::inkload), overlap = shown(w.overlap, shown_decimals::overlap);
    line(QStringLiteral("Ink load"), automatic ? inkload : unusedBy(inkload, QStringLiteral("method"), w.method));
    line(QStringLiteral("Overlap"), automatic ? overlap : unusedBy(overlap, QStringLiteral("method"), w.method));
    const QString global =
        QStringLiteral("%1 / %2 / %3").arg(optionalRecord(w.s_G), optionalRecord(w.n_G), optionalRecord(w.L_inf_G));
    line(QStringLiteral("Global pigment model s_G / n_G / L_inf_G"),
         w.method == QLatin1String("global pigment map") ? global : unusedBy(global, QStringLiteral("method"), w.method));
    line(QStringLiteral("Toner / Autotoner / Gloss"),
         QStringLiteral("%1 / %2 / %3").arg(w.Toner).arg(w.Autotoner).arg(w.Gloss));
    line(QStringLiteral("Toner slope"), tonerShapeRecord(w, w.slope, shown_decimals::slope));
    line(QStringLiteral("Toner cutoff"), tonerShapeRecord(w, w.cutoff, shown_decimals::cutoff));
    line(QStringLiteral("Toner points"), tonerPointsRecord(w));
    // A negative's Autotoner makes its curve with the toner's model of print on paper, which the
    // table of a negative does not list.
    if (negative && autotonerInForce(w)) {
        // The dereference relies on autotonerInForce(), which has tested the pointer.
        const Kanal& t = *w.tonerChannel;
        line(QStringLiteral("Autotoner model of print on paper s / n / Linf"),
             QStringLiteral("%1, %2 / %3 / %4").arg(t.name, num(t.s), num(t.n), num(t.Linf)));
    }
    line(QStringLiteral("Gloss GO(K=0) / GO(K=100) / Shape"), glossRecord(w));
    // The lightness models the curves were made with: the negative ones in negative mode.
    const QStringList models = negative ? QStringList{"A_N", "n_N", "gam_N", "Lmin_N", "Lmax_N"}
                                        : QStringList{"s", "n", "Linf"};
    // The heading has eleven fixed columns, then five model columns for a negative or three for a
    // print, then the peak. The rows below must be filled in the same order.
    out += QStringLiteral("\nchannel\tgray\tblack\ttoner\tgloss\tcorr\tleft\tcenter\tright\tamplitude\tpower\t") +
           models.join(QLatin1Char('\t')) + QStringLiteral("\tmax amount\n");
    for (const Kanal* k : w.printerChannels) {
        // The roles the curves were computed with: a box ticked since changes its record at once.
        const WorkingState::Roles roles = k->index >= 0 && k->index < 12
                                              ? w.computed_roles[static_cast<size_t>(k->index)]
                                              : WorkingState::Roles{k->gray, k->black, k->toner, k->gloss};
        // Node positions go through shown(), so a slider's rounding noise is dropped but a
        // computed position keeps its full digits. The model parameters use num() directly.
        const auto node = [](double v) { return shown(v, shown_decimals::slider); };
        QStringList row{k->name, QString::number(roles.gray), QString::number(roles.black),
                        QString::number(roles.toner), QString::number(roles.gloss), num(k->corr),
                        node(k->left), node(k->center), node(k->right), node(k->amplitude), node(k->power)};
        // Has to follow the same condition as `models` above, or the numbers would stand under the
        // wrong headings.
        if (negative)
            row << num(k->A_N) << num(k->n_N) << num(k->gam_N) << num(k->Lmin_N) << num(k->Lmax_N);
        else
            row << num(k->s) << num(k->n) << num(k->Linf);
        row << peakRecord(w, k);
        out += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

}  // namespace tvfile
