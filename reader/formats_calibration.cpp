/*
 * Reads and writes calibrations, puts their ink models onto the working state's records, and
 * judges whether a calibration really supplies the models the curves take. parseCalibration yields
 * a checked record; applyInkModels writes it onto the inks, and calibrationModels keeps it in a
 * form that can be compared later. That comparison is coverage(), which sets the held models
 * against the records for each ink in use. checkCalibrationCovers turns its result into a refusal,
 * modelMismatch into lists of names, and judgeNamedCalibration into a change of the calibration
 * named. Trial applications run on a scratch state, so the caller's state keeps its models.
 */
#include "formats_json.h"

#include "EndPoints.h"
#include "Pipeline.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tvfile {

using namespace detail;

namespace {

const QString kCalKind = QStringLiteral("Calibration file");

}  // namespace

Calibration parseCalibration(const QByteArray& bytes, const QString& fileName, const WorkingState& w)
{
    const JsonReader r(kCalKind, fileName);
    const QJsonObject o = r.parseObject(bytes);
    r.header(o, kCalibrationFormat, kCalibrationVersion);
    Calibration c;
    // The names, L_pap and rms may be absent: the names then stay empty, L_pap stays unset and rms
    // stays 0.
    if (o.contains(QStringLiteral("paperName")))
        c.paperName = r.text(o, QStringLiteral("paperName"));
    if (o.contains(QStringLiteral("inkName")))
        c.inkName = r.text(o, QStringLiteral("inkName"));
    if (o.contains(QStringLiteral("L_pap")))
        c.L_pap = r.number(o, QStringLiteral("L_pap"), {}, 0, 100);
    readGlobalModel(r, o, c.s_G, c.n_G, c.L_inf_G);

    static const char* const posKeys[3] = {"s", "n", "Linf"};
    static const char* const negKeys[5] = {"A_N", "n_N", "gam_N", "Lmin_N", "Lmax_N"};
    for (const auto& entry : r.channels(o, w, false)) {
        const int idx = entry.first;
        const QJsonObject& ch = entry.second;  // a named reference: the lambda below takes it
        const QString path = QStringLiteral("channels.%1.").arg(w.allChannelNames[idx]);
        CalibrationChannel cc;
        // Reads one model as a unit. With none of its keys present the model stays unset; a single
        // key is enough to have all of them read, so a channel with s and n but no Linf is still
        // asked for Linf instead of passing as one without a model.
        auto group = [&](const char* const* keys, int n, auto& out) {
            int present = 0;
            for (int i = 0; i < n; ++i)
                present += ch.contains(QLatin1String(keys[i])) ? 1 : 0;
            if (present == 0)
                return;
            out.emplace();
            for (int i = 0; i < n; ++i)
                (*out)[static_cast<size_t>(i)] = r.number(ch, QLatin1String(keys[i]), path);
        };
        group(posKeys, 3, cc.positive);
        group(negKeys, 5, cc.negative);
        // A channel may hold both models at once, one for each mode, but must hold at least one.
        if (!cc.positive && !cc.negative)
            r.fail(QStringLiteral("channel \"%1\" holds neither s, n, Linf nor A_N, n_N, gam_N, Lmin_N, Lmax_N")
                       .arg(w.allChannelNames[idx]));
        // Linf is not tested here, only s and n.
        if (cc.positive && ((*cc.positive)[0] <= 0 || (*cc.positive)[1] <= 0))
            r.fail(QStringLiteral("the values \"%1s\" and \"%1n\" must be above 0").arg(path));
        // Through a negative's film more ink prints lighter, from Lmin_N up to Lmax_N.
        if (cc.negative && !((*cc.negative)[3] < (*cc.negative)[4]))
            r.fail(QStringLiteral("the model of a digital negative of %1 is inverted: Lmin_N %2 does not lie below "
                                  "Lmax_N %3, so more ink would print darker, as on paper, where a negative's ink "
                                  "prints lighter. Such a model is fitted from measurements of print on paper: fit "
                                  "the calibration again from measurements through the film, with MODE at \"Digital "
                                  "Negative\".")
                       .arg(w.allChannelNames[idx], num((*cc.negative)[3]), num((*cc.negative)[4])));
        if (ch.contains(QStringLiteral("rms")))
            cc.rms = r.number(ch, QStringLiteral("rms"), path, 0, 100);
        c.channels[idx] = cc;
    }
    return c;
}

// Writes the record as it is, without checks. The keys and the positions in the arrays must stay
// in step with posKeys and negKeys in parseCalibration, or a saved file would come back with its
// values exchanged. Each channel needs at least one model, since parseCalibration refuses an entry
// with rms alone.
QByteArray calibrationJson(const Calibration& c, const WorkingState& w)
{
    QJsonObject o;
    o[QStringLiteral("format")] = kCalibrationFormat;
    o[QStringLiteral("version")] = kCalibrationVersion;
    o[QStringLiteral("paperName")] = c.paperName;
    o[QStringLiteral("inkName")] = c.inkName;
    if (c.L_pap)
        o[QStringLiteral("L_pap")] = *c.L_pap;
    writeGlobalModel(o, c.s_G, c.n_G, c.L_inf_G);
    QJsonObject chs;
    for (const auto& [idx, cc] : c.channels) {
        QJsonObject ch;
        if (cc.positive) {
            ch[QStringLiteral("s")] = (*cc.positive)[0];
            ch[QStringLiteral("n")] = (*cc.positive)[1];
            ch[QStringLiteral("Linf")] = (*cc.positive)[2];
        }
        if (cc.negative) {
            ch[QStringLiteral("A_N")] = (*cc.negative)[0];
            ch[QStringLiteral("n_N")] = (*cc.negative)[1];
            ch[QStringLiteral("gam_N")] = (*cc.negative)[2];
            ch[QStringLiteral("Lmin_N")] = (*cc.negative)[3];
            ch[QStringLiteral("Lmax_N")] = (*cc.negative)[4];
        }
        ch[QStringLiteral("rms")] = cc.rms;
        // Channels are filed under their names, not their indexes; the reader finds the index
        // again through the working state's channel list.
        chs[w.allChannelNames[idx]] = ch;
    }
    o[QStringLiteral("channels")] = chs;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Overwrites just what the calibration holds. An ink it does not list keeps its earlier model, and
// one listed with a positive model alone keeps its negative values. Models of two origins can
// therefore stand side by side afterwards, which is what checkCalibrationCovers looks for
// beforehand.
void applyInkModels(const Calibration& c, WorkingState& w)
{
    for (const auto& [idx, cc] : c.channels) {
        Kanal& k = *w.ac[static_cast<size_t>(idx)];
        if (cc.positive) {
            k.s = (*cc.positive)[0];
            k.n = (*cc.positive)[1];
            k.Linf = (*cc.positive)[2];
        }
        if (cc.negative) {
            k.A_N = (*cc.negative)[0];
            k.n_N = (*cc.negative)[1];
            k.gam_N = (*cc.negative)[2];
            k.Lmin_N = (*cc.negative)[3];
            k.Lmax_N = (*cc.negative)[4];
        }
    }
    // s_G stands for all three values of the global model: they are replaced together, or the
    // earlier ones stay.
    if (c.s_G) {
        w.s_G = c.s_G;
        w.n_G = c.n_G;
        w.L_inf_G = c.L_inf_G;
    }
}

// Keeps the ink models without names, residuals or the global model. A channel the calibration
// lacks stays unset, which coverage() later reads as missing. An index outside the arrays throws
// through at().
WorkingState::CalibrationModels calibrationModels(const Calibration& c, const QString& file)
{
    WorkingState::CalibrationModels held;
    held.file = file;
    for (const auto& [idx, cc] : c.channels) {
        held.positive.at(static_cast<size_t>(idx)) = cc.positive;
        held.negative.at(static_cast<size_t>(idx)) = cc.negative;
    }
    return held;
}

namespace {

// Any mode text other than "negative" counts as print on paper; modelsOfMode draws the same line,
// so messages and checks agree.
bool negativeMode(const WorkingState& w) { return w.mode == QLatin1String("negative"); }

// The models of one kind the calibration holds of the channel `idx`, in the order of modelsOf.
std::optional<std::vector<double>> heldModels(const WorkingState::CalibrationModels& held, int idx, bool negative)
{
    const auto i = static_cast<size_t>(idx);
    if (negative && held.negative.at(i))
        return std::vector<double>(held.negative[i]->begin(), held.negative[i]->end());
    if (!negative && held.positive.at(i))
        return std::vector<double>(held.positive[i]->begin(), held.positive[i]->end());
    return std::nullopt;
}

// The order must be that of the arrays in CalibrationChannel, because coverage() compares the two
// position by position; with two fields exchanged, nearly every ink would count as differing.
std::vector<double> modelsOf(const Kanal& k, bool negative)
{
    if (negative)
        return {k.A_N, k.n_N, k.gam_N, k.Lmin_N, k.Lmax_N};
    return {k.s, k.n, k.Linf};
}

// The same number, but for the noise of one written and read back.
bool sameModel(double a, double b) { return a == b || std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b)); }

// The inks whose models the curves of w take (inkModelsInUse) for which the calibration does
// not give the model the record holds: none held, or another one. [0]: of the mode's kind of
// model, [1]: of the other kind (a digital negative's automatic toner's model of print on paper).
struct Coverage {
    std::vector<InkModelUse> missing[2], differing[2];
    bool any() const
    {
        return !missing[0].empty() || !missing[1].empty() || !differing[0].empty() || !differing[1].empty();
    }
};

Coverage coverage(const WorkingState::CalibrationModels& held, const WorkingState& w)
{
    const bool negative = negativeMode(w);
    Coverage c;
    for (const InkModelUse& use : inkModelsInUse(w)) {
        // Kind is relative to the mode, not fixed to one model. In negative mode a use that takes
        // the model of print on paper gets 1; in positive mode the same use gets 0.
        const int kind = use.negativeModels == negative ? 0 : 1;
        const std::optional<std::vector<double>> models = heldModels(held, use.ink->index, use.negativeModels);
        // A missing model is not also listed as differing, so each use lands in at most one of the
        // two lists.
        if (!models) {
            c.missing[kind].push_back(use);
            continue;
        }
        const std::vector<double> own = modelsOf(*use.ink, use.negativeModels);
        // Given both ends of both lists, std::equal compares their lengths too and cannot read
        // past the shorter one.
        if (!std::equal(models->begin(), models->end(), own.begin(), own.end(), sameModel))
            c.differing[kind].push_back(use);
    }
    return c;
}

// The models of print on paper or of a digital negative, of the kind `kind` of Coverage.
QString modelsOfKind(const WorkingState& w, int kind)
{
    // Turns the relative kind back into a real one. In negative mode, kind 0 gives the negative's
    // models and kind 1 those of print on paper; in positive mode it is the other way round.
    return modelsOfMode((kind == 0) == negativeMode(w) ? QStringLiteral("negative") : QStringLiteral("positive"));
}

// The inks by the role whose model the curves take, gray inks first: "for the gray inks in
// use LC and LM, for the toner ink LLK, whose model makes the Autotoner's curve and for K, the
// black reference by whose model "auto" places the gray inks".
QString forInks(const std::vector<InkModelUse>& uses)
{
    QStringList grays, inks;
    for (const InkModelUse& use : uses) {
        switch (use.role) {
        case InkModelUse::Role::gray: grays << use.ink->name; break;
        case InkModelUse::Role::toner:
            inks << QStringLiteral("the toner ink %1, whose model makes the Autotoner's curve").arg(use.ink->name);
            break;
        case InkModelUse::Role::reference:
            inks << QStringLiteral("%1, the black reference by whose model \"auto\" places the gray inks")
                        .arg(use.ink->name);
            break;
        }
    }
    // Gray inks are gathered into one phrase and put in front, wherever they stood in `uses`; the
    // other roles each get a phrase of their own.
    if (!grays.isEmpty())
        inks.prepend(QStringLiteral("the gray %1 in use %2")
                         .arg(grays.size() == 1 ? QStringLiteral("ink") : QStringLiteral("inks"), inkNamesText(grays)));
    QString forWhom = QStringLiteral("for ") + inks.front();
    // Three phrases A, B and C become "for A, for B and for C": the last one is joined with "and",
    // those between with a comma.
    for (qsizetype i = 1; i < inks.size(); ++i)
        forWhom += (i + 1 == inks.size() ? QStringLiteral(" and for ") : QStringLiteral(", for ")) + inks[i];
    return forWhom;
}

}  // namespace

QString inkNamesText(const QStringList& names)
{
    // One name comes back alone and an empty list gives empty text; the return below needs at
    // least one name for last().
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

QString modelsOfMode(const QString& mode)
{
    return mode == QLatin1String("negative") ? QStringLiteral("a digital negative (A_N, n_N, gam_N, Lmin_N, Lmax_N)")
                                             : QStringLiteral("print on paper (s, n, Linf)");
}

void checkCalibrationCovers(const Calibration& c, const WorkingState& w)
{
    const bool negative = negativeMode(w);
    // Tested apart from the single inks, because here the remedy is to switch the mode, while a
    // calibration of the right kind that lacks some inks calls for other advice.
    const bool ofTheMode = std::any_of(c.channels.begin(), c.channels.end(), [&](const auto& entry) {
        return negative ? entry.second.negative.has_value() : entry.second.positive.has_value();
    });
    if (!ofTheMode)
        throw std::runtime_error(
            (negative ? QStringLiteral("it holds only the models of print on paper (s, n, Linf), and a digital "
                                       "negative makes its curves with A_N, n_N, gam_N, Lmin_N, Lmax_N. Switch MODE "
                                       "to \"Positive\" first, or load a calibration of a digital negative.")
                      : QStringLiteral("it holds only the models of a digital negative (A_N, n_N, gam_N, Lmin_N, "
                                       "Lmax_N), and print on paper makes its curves with s, n, Linf. Switch MODE to "
                                       "\"Digital Negative\" first, or load a calibration of print on paper."))
                .toStdString());
    // Which inks the curves take models from depends on the models (the black reference of
    // "auto"): judged with the calibration's in force, and the roles as the load takes them.
    WorkingState scratch(w.developer);
    // The order matters. copySettings also carries the models of w, so it would overwrite those of
    // the calibration if it came second, and the roles can be settled only once they have been
    // copied.
    copySettings(w, scratch);
    applyInkModels(c, scratch);
    take_toner_and_gloss_roles(scratch);
    // The inks lacking, by the kind of model they lack: those of the mode in force first, then
    // the toner's model of print on paper, which a digital negative's toner curve takes too.
    const Coverage lack = coverage(calibrationModels(c, {}), scratch);
    if (lack.missing[0].empty() && lack.missing[1].empty())
        return;
    QStringList noModel;
    // Reading a role that was never counted gives 0, so the sums and tests below need no lookup
    // first. The counts choose both the remedies offered and their singular or plural wording.
    std::map<InkModelUse::Role, int> lacking;  // inks by role
    for (int kind = 0; kind < 2; ++kind) {
        if (lack.missing[kind].empty())
            continue;
        noModel << QStringLiteral("no model of %1 %2").arg(modelsOfKind(scratch, kind), forInks(lack.missing[kind]));
        for (const InkModelUse& use : lack.missing[kind])
            ++lacking[use.role];
    }
    const int inks = lacking[InkModelUse::Role::gray] + lacking[InkModelUse::Role::toner] +
                     lacking[InkModelUse::Role::reference];
    QStringList remedies{QStringLiteral("load a calibration that covers %1")
                             .arg(inks == 1 ? QStringLiteral("it") : QStringLiteral("them"))};
    if (lacking[InkModelUse::Role::gray] > 0)
        remedies << QStringLiteral("untick %1 in the Ink tab first")
                        .arg(lacking[InkModelUse::Role::gray] == 1 ? QStringLiteral("that gray ink")
                                                                   : QStringLiteral("those gray inks"));
    if (lacking[InkModelUse::Role::toner] > 0)
        remedies << QStringLiteral("switch the Autotoner off first");
    if (lacking[InkModelUse::Role::reference] > 0)
        remedies << QStringLiteral("choose a method other than \"auto\" first");
    // With one gray ink and the toner lacking, this gives "load a calibration that covers them,
    // untick that gray ink in the Ink tab first, or switch the Autotoner off first".
    QString remedy = remedies.size() == 1
                         ? remedies.front()
                         : remedies.mid(0, remedies.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", or ") +
                               remedies.last();
    // The remedy stands as a sentence of its own in the message, hence the capital letter.
    remedy[0] = remedy[0].toUpper();
    throw std::runtime_error(QStringLiteral("it holds %1: the curves would mix its models with those loaded before. %2.")
                                 .arg(noModel.join(QStringLiteral(" and ")), remedy)
                                 .toStdString());
}

// Compares with the records of w as they stand; unlike checkCalibrationCovers, it applies nothing
// first, so differing models do show up.
ModelMismatch modelMismatch(const WorkingState::CalibrationModels& held, const WorkingState& w)
{
    const Coverage lack = coverage(held, w);
    const auto names = [](const std::vector<InkModelUse>& uses) {
        QStringList n;
        for (const InkModelUse& use : uses)
            n << use.ink->name;
        return n;
    };
    // The values fill ModelMismatch by position, so this order must follow the order of its
    // fields.
    return {names(lack.missing[0]), names(lack.differing[0]), names(lack.missing[1]), names(lack.differing[1])};
}

QString judgeNamedCalibration(WorkingState& w)
{
    // Without models kept from a calibration there is nothing to compare, and the name is left
    // alone.
    if (!w.calibration_models)
        return {};
    const WorkingState::CalibrationModels& held = *w.calibration_models;
    const bool named = w.calibration_filename == held.file;
    const Coverage lack = coverage(held, w);
    // Two cases need no change: the file is named and nothing is lacking, or it is not named and
    // something is. What remains is a name to restore, handled first, or a name to withdraw.
    if (lack.any() != named)
        return {};
    if (!named) {
        w.calibration_filename = held.file;
        return QStringLiteral("<b>Calibration:</b> The curves take the models of the calibration file \"%1\" alone "
                              "again: the Calibration field and the files written name it again.<br>")
            .arg(held.file.toHtmlEscaped());
    }
    // Only the name goes. The models stay in calibration_models, so a later call can restore the
    // name once the curves take them alone again.
    w.calibration_filename.clear();
    QStringList holds;
    for (int kind = 0; kind < 2; ++kind) {
        if (!lack.missing[kind].empty())
            holds << QStringLiteral("no model of %1 %2").arg(modelsOfKind(w, kind), forInks(lack.missing[kind]));
        if (!lack.differing[kind].empty())
            holds << QStringLiteral("other models of %1 than the preset's %2")
                         .arg(modelsOfKind(w, kind), forInks(lack.differing[kind]));
    }
    // The line is shown as HTML, so the file name and the ink names are escaped before they enter
    // it.
    return QStringLiteral("<b>Calibration:</b> The curves now take ink models that the calibration file \"%1\" does "
                          "not give: it holds %2. The Calibration field and the files written now name the preset's "
                          "own ink models instead of that file, until the curves take its models alone again.<br>")
        .arg(held.file.toHtmlEscaped(), holds.join(QStringLiteral(" and ")).toHtmlEscaped());
}

// An empty name is what judgeNamedCalibration leaves after withdrawing a file, so files written
// from then on credit the preset's own models.
QString calibrationRecord(const WorkingState& w)
{
    return w.calibration_filename.isEmpty() ? presetModelsName() : toStoredPath(w.calibration_filename, w.user_root);
}

// The estimate sees the settings of w with the calibration's models on top; inks the calibration
// does not hold enter with the models they have in w. Since all this happens on the copy, w keeps
// its models and end points whatever the caller does with the result.
endpoints::EndEstimate estimateCalibrationEnds(const Calibration& c, const WorkingState& w)
{
    WorkingState scratch(w.developer);
    copySettings(w, scratch);
    applyInkModels(c, scratch);
    return endpoints::estimateEndPoints(scratch);
}

}  // namespace tvfile
