/*
 * Converts presets between three forms: JSON bytes, a Preset value and the live WorkingState. On
 * loading, parsePreset checks the bytes and builds a Preset without touching the state,
 * roundToShown and settleRoles can adjust that value and report what they changed, and applyPreset
 * writes it into the state. In the other direction presetJson and presetOf read the state, and
 * copySettings chains presetOf and applyPreset to carry settings from one state to another. A
 * remembered JSON snapshot lets presetRecord tell whether the settings still match the named
 * preset.
 */
#include "formats_json.h"

#include "ShownDecimals.h"

#include <algorithm>

namespace tvfile {

using namespace detail;

// The lists are tried in this order, so a name in several of them gets the first. The pointer
// refers to a vector inside w and is valid only while w lives; nullptr means that no group lists
// the printer.
const std::vector<Kanal*>* printerGroup(WorkingState& w, const QString& printerName)
{
    if (w.printerGroup6.contains(printerName))
        return &w.channelsGroup6;
    if (w.printerGroup8.contains(printerName))
        return &w.channelsGroup8;
    if (w.printerGroup10.contains(printerName))
        return &w.channelsGroup10;
    if (w.printerGroup10b.contains(printerName))
        return &w.channelsGroup10b;
    return nullptr;
}

namespace {

const QString kPresetKind = QStringLiteral("Preset file");

// The values accepted for "method", also quoted in the refusal. parsePreset and roundToShown
// compare against the same spellings, so a renamed entry has to change there too.
const QStringList kAllMethods{QStringLiteral("auto"), QStringLiteral("per channel map"),
                              QStringLiteral("global pigment map"), QStringLiteral("free design")};

// Pairs a JSON key with a pointer to the member it fills, so one loop in parsePreset can read all
// the numbers of a channel.
struct ChannelField {
    const char* key;
    double PresetChannel::*field;
};
// Each key here is required in every channel. presetJson writes the same keys by hand, and
// presetOf and applyPreset copy the members one by one, so a new field has to be added in all four
// places.
const ChannelField kChannelNumbers[] = {
    {"corr", &PresetChannel::corr},     {"left", &PresetChannel::left},
    {"center", &PresetChannel::center}, {"right", &PresetChannel::right},
    {"amplitude", &PresetChannel::amplitude}, {"power", &PresetChannel::power},
    {"s", &PresetChannel::s},           {"n", &PresetChannel::n},
    {"Linf", &PresetChannel::Linf},     {"A_N", &PresetChannel::A_N},
    {"n_N", &PresetChannel::n_N},       {"gam_N", &PresetChannel::gam_N},
    {"Lmin_N", &PresetChannel::Lmin_N}, {"Lmax_N", &PresetChannel::Lmax_N},
};
// The same pairing for the true/false members; it is a separate type because a member pointer is
// bound to the member's type.
struct ChannelFlag {
    const char* key;
    bool PresetChannel::*field;
};
const ChannelFlag kChannelFlags[] = {
    {"gray", &PresetChannel::gray}, {"black", &PresetChannel::black},
    {"toner", &PresetChannel::toner}, {"gloss", &PresetChannel::gloss},
};

}  // namespace

// Throws at the first value that does not fit, so the caller gets either a complete Preset or
// none. The state is const and only supplies the permitted names of printers, targets, correction
// types, ink types and channels.
Preset parsePreset(const QByteArray& bytes, const QString& fileName, const WorkingState& w)
{
    const JsonReader r(kPresetKind, fileName);
    const QJsonObject o = r.parseObject(bytes);
    r.header(o, kPresetFormat, kPresetVersion);

    Preset p;
    p.printerName = r.text(o, QStringLiteral("printerName"), w.printerModels);
    p.mode = r.text(o, QStringLiteral("mode"), {QStringLiteral("positive"), QStringLiteral("negative")});
    p.method = r.text(o, QStringLiteral("method"), kAllMethods);
    // It maps the inks by the global pigment model of print on paper: in a negative it would
    // leave the gray inks without curves.
    if (p.method == QLatin1String("global pigment map") && p.mode == QLatin1String("negative"))
        r.fail(QStringLiteral("the method \"global pigment map\" makes curves for prints on paper only, and the "
                              "preset's mode is \"negative\""));
    p.target = r.text(o, QStringLiteral("target"), w.targets);
    p.correction = r.text(o, QStringLiteral("correction"), {QStringLiteral("none"), QStringLiteral("linearize")});
    p.CorrectionType = r.text(o, QStringLiteral("CorrectionType"), w.correctiontypes);
    p.LogFile = r.zeroOne(o, QStringLiteral("LogFile"));
    p.linearization_filename = r.text(o, QStringLiteral("linearization_filename"));
    // The absence of a file has an explicit spelling, so the next check has to compare with "n.a."
    // only.
    if (p.linearization_filename.isEmpty())
        r.fail(QStringLiteral("the value \"linearization_filename\" is empty; use \"n.a.\" for none"));
    if (p.correction == QStringLiteral("linearize") && p.linearization_filename == QStringLiteral("n.a."))
        r.fail(QStringLiteral("the correction \"linearize\" needs a \"linearization_filename\""));
    p.calibration_filename = r.text(o, QStringLiteral("calibration_filename"));
    p.inkName = r.text(o, QStringLiteral("inkName"));
    p.paperName = r.text(o, QStringLiteral("paperName"));
    p.inkType = r.text(o, QStringLiteral("inkType"), w.inkTypes);

    p.L_pap = r.number(o, QStringLiteral("L_pap"), {}, 0, 100);
    p.L_min = r.number(o, QStringLiteral("L_min"), {}, 0, 100);
    p.Gamma = r.number(o, QStringLiteral("Gamma"), {}, 1, 2.4);
    p.overlap = r.number(o, QStringLiteral("overlap"), {}, 0, 100);
    p.inkload = r.number(o, QStringLiteral("inkload"), {}, 1, 200);
    // The moving averages take whole spans only; the box goes to 100.
    p.SmoothingSpan = r.number(o, QStringLiteral("SmoothingSpan"), {}, 0, 100);
    // The range check lets fractions through, so they are caught here: 4 passes, 4.5 is refused.
    if (p.SmoothingSpan != std::floor(p.SmoothingSpan))
        r.fail(QStringLiteral("the value \"SmoothingSpan\" = %1 must be a whole number: the moving averages span "
                              "whole tone steps")
                   .arg(num(p.SmoothingSpan)));
    p.BW = r.zeroOne(o, QStringLiteral("BW"));
    p.Toner = r.zeroOne(o, QStringLiteral("Toner"));
    p.Autotoner = r.zeroOne(o, QStringLiteral("Autotoner"));
    p.Gloss = r.zeroOne(o, QStringLiteral("Gloss"));
    p.slope = r.number(o, QStringLiteral("slope"), {}, 0, 100);
    p.cutoff = r.number(o, QStringLiteral("cutoff"), {}, 0, 100);
    // The lengths come from the Preset's own arrays; a list that is one entry short or long is
    // refused.
    r.numbers(o, QStringLiteral("YS"), p.YS, 0, 50);
    r.numbers(o, QStringLiteral("CT"), p.CT, 0, 100);
    r.numbers(o, QStringLiteral("gloss"), p.gloss, 0, 100);
    // The list above was checked against the common range 0 to 100; the second and third entries
    // have narrower limits. For example 50, 25, 5 passes the first check and is refused here
    // because 25 is above 20.
    if (p.gloss[1] > 20 || p.gloss[2] < 1 || p.gloss[2] > 15)
        r.fail(QStringLiteral("the value \"gloss\" needs GO(K=0) 0 to 100, GO(K=100) 0 to 20 and Shape 1 to 15"));
    // A custom target's spline may overshoot 0..100; the preset keeps what was computed.
    r.numbers(o, QStringLiteral("L_tar"), p.L_tar, -HUGE_VAL, HUGE_VAL);
    readGlobalModel(r, o, p.s_G, p.n_G, p.L_inf_G);
    // Patches of the linearization chart; older presets have none and keep the current value.
    if (const std::optional<double> patches = r.optionalNumber(o, QStringLiteral("NoPatches"))) {
        // Compared as a double before the cast, so 21.5 is refused instead of being cut to 21.
        if (*patches != 0 && *patches != 21 && *patches != 51)
            r.fail(QStringLiteral("the value \"NoPatches\" = %1 must be 0, 21 or 51").arg(num(*patches)));
        p.NoPatches = static_cast<int>(*patches);
    }

    // With true, every known channel must be in the file, so none silently keeps default values.
    for (const auto& [idx, ch] : r.channels(o, w, true)) {
        // The index is a position in w.allChannelNames, so p.channels must have at least as many
        // entries as that list and follow the same order.
        PresetChannel& pc = p.channels[static_cast<size_t>(idx)];
        const QString path = QStringLiteral("channels.%1.").arg(w.allChannelNames[idx]);
        for (const ChannelFlag& f : kChannelFlags)
            pc.*f.field = r.boolean(ch, QLatin1String(f.key), path);
        // No limits are passed, so any finite number is accepted for these fields.
        for (const ChannelField& f : kChannelNumbers)
            pc.*f.field = r.number(ch, QLatin1String(f.key), path);
    }
    return p;
}

// Changes p in place and returns one text for each change that matters to the curves, in the form
// name, old value, new value. Of the channel numbers only the five slider values are rounded;
// corr, s, n and the others keep their full precision.
QStringList roundToShown(Preset& p, const WorkingState& w)
{
    QStringList named;
    // Every value goes to what its box shows. Those the preset's curves are computed with are
    // named, unless they differ by the noise of a number written in binary (87.30000000000001).
    const auto round = [&named](double& v, int decimals, bool inForce, const QString& name) {
        // A value that already equals its shown form leaves at once and is never reported.
        const double shown = shownValue(v, decimals);
        if (shown == v)
            return;
        // inForce decides only about the report; the rounding below happens either way, so a value
        // that is not in use changes without a message.
        if (inForce && !sameButForNoise(v, shown))
            named << QStringLiteral("%1 %2 \u2192 %3").arg(name, num(v), num(shown));
        v = shown;
    };
    // Slope and Cutoff count with either toner switch on, while the toner curve YS further down
    // counts only with the manual one.
    const bool toner = p.Toner == 1 || p.Autotoner == 1;
    round(p.L_pap, shown_decimals::L_pap, true, QStringLiteral("L_pap"));
    round(p.L_min, shown_decimals::L_min, true, QStringLiteral("L_min"));
    // Gamma is reported only when the target is "gamma"; with another target it is rounded
    // silently.
    round(p.Gamma, shown_decimals::Gamma, p.target == QLatin1String("gamma"), QStringLiteral("Gamma"));
    const bool automatic = p.method == QLatin1String("auto");
    round(p.inkload, shown_decimals::inkload, automatic, QStringLiteral("Ink Load"));
    round(p.overlap, shown_decimals::overlap, automatic, QStringLiteral("Ink Overlap"));
    round(p.slope, shown_decimals::slope, toner, QStringLiteral("Slope"));
    round(p.cutoff, shown_decimals::cutoff, toner, QStringLiteral("Cutoff"));
    // "auto" places the nodes itself; every other method computes with them, and "free
    // design" with the amplitudes and exponents too.
    const bool free = p.method == QLatin1String("free design");
    // Presets and names are matched by position, so p.channels must not be longer than
    // w.allChannelNames.
    for (size_t i = 0; i < p.channels.size(); ++i) {
        PresetChannel& c = p.channels[i];
        const QString& ch = w.allChannelNames[static_cast<qsizetype>(i)];
        round(c.left, shown_decimals::slider, !automatic, QStringLiteral("Left of %1").arg(ch));
        round(c.center, shown_decimals::slider, !automatic, QStringLiteral("Center of %1").arg(ch));
        round(c.right, shown_decimals::slider, !automatic, QStringLiteral("Right of %1").arg(ch));
        round(c.amplitude, shown_decimals::slider, free, QStringLiteral("Amplitude of %1").arg(ch));
        round(c.power, shown_decimals::slider, free, QStringLiteral("exponent of %1").arg(ch));
    }
    // The entries stand at steps of 10 in K, so a change in YS[3] is reported as "Toner K=30".
    for (Eigen::Index k = 0; k < p.YS.size(); ++k)
        round(p.YS[k], shown_decimals::slider, p.Toner == 1, QStringLiteral("Toner K=%1").arg(k * 10));
    for (Eigen::Index k = 0; k < p.CT.size(); ++k)
        round(p.CT[k], shown_decimals::slider, p.target == QLatin1String("custom"),
              QStringLiteral("Target K=%1").arg(k * 10));
    // One label for each gloss entry, in the order parsePreset checks them. The loop runs over
    // p.gloss, so a longer array would need more labels here.
    const char* const glossNames[] = {"GO(K=0)", "GO(K=100)", "Shape"};
    for (size_t k = 0; k < p.gloss.size(); ++k)
        round(p.gloss[k], shown_decimals::slider, p.Gloss == 1,
              QStringLiteral("Gloss %1").arg(QLatin1String(glossNames[k])));
    return named;
}

// Resolves conflicting roles in p itself and returns a sentence for each conflict settled; an
// empty list means p was left as it was.
QStringList settleRoles(Preset& p, const WorkingState& w)
{
    QStringList settled;
    // One toner and one gloss-optimizer channel, as the role boxes allow: of several, the
    // last in channel order, the one the curves take.
    const auto one = [&](bool PresetChannel::*role, const QString& what) {
        // Collected in channel order, which makes marked.last() the channel with the highest
        // index.
        QStringList marked;
        for (size_t i = 0; i < p.channels.size(); ++i)
            if (p.channels[i].*role)
                marked << w.allChannelNames[static_cast<qsizetype>(i)];
        // No marked channel is as acceptable as one; only a conflict changes anything.
        if (marked.size() < 2)
            return;
        // Clears the role on all channels except the last marked one: with channels 2 and 5
        // marked, 5 keeps it. The comparison is by name, so it relies on channel names being
        // distinct.
        for (size_t i = 0; i < p.channels.size(); ++i)
            if (w.allChannelNames[static_cast<qsizetype>(i)] != marked.last())
                p.channels[i].*role = false;
        settled << QStringLiteral("it marks %1 as %2 channels, where one channel takes that role: %3, the last of "
                                  "them")
                       .arg(marked.join(QStringLiteral(" and ")), what, marked.last());
    };
    one(&PresetChannel::toner, QStringLiteral("toner"));
    one(&PresetChannel::gloss, QStringLiteral("gloss optimizer"));
    // The two toner switches exclude each other; the manual one, whose curve the preset
    // holds, stays on.
    if (p.Toner == 1 && p.Autotoner == 1) {
        // Only the switch is cleared; the channel roles settled above stay as they are.
        p.Autotoner = 0;
        settled << QStringLiteral("it switches on both the manual and the automatic toner; the manual toner stays on");
    }
    return settled;
}

// Writes every key that parsePreset requires, under the same names. It also serves as the snapshot
// that presetRecord compares, so a setting left out here would neither be saved nor be noticed as
// changed.
QByteArray presetJson(const WorkingState& w)
{
    QJsonObject o;
    o[QStringLiteral("format")] = kPresetFormat;
    o[QStringLiteral("version")] = kPresetVersion;
    o[QStringLiteral("printerName")] = w.printerName;
    o[QStringLiteral("mode")] = w.mode;
    o[QStringLiteral("method")] = w.method;
    o[QStringLiteral("target")] = w.target;
    o[QStringLiteral("correction")] = w.correction;
    o[QStringLiteral("CorrectionType")] = w.CorrectionType;
    o[QStringLiteral("LogFile")] = w.LogFile;
    // File paths are stored in the form toStoredPath gives for this user_root; applyPreset turns
    // them back with fromStoredPath.
    o[QStringLiteral("linearization_filename")] = toStoredPath(w.linearization_filename, w.user_root);
    o[QStringLiteral("calibration_filename")] = toStoredPath(w.calibration_filename, w.user_root);
    o[QStringLiteral("inkName")] = w.inkName;
    o[QStringLiteral("paperName")] = w.paperName;
    o[QStringLiteral("inkType")] = w.inkType;
    o[QStringLiteral("L_pap")] = w.L_pap;
    o[QStringLiteral("L_min")] = w.L_min;
    o[QStringLiteral("Gamma")] = w.Gamma;
    o[QStringLiteral("overlap")] = w.overlap;
    o[QStringLiteral("inkload")] = w.inkload;
    o[QStringLiteral("SmoothingSpan")] = w.SmoothingSpan;
    o[QStringLiteral("BW")] = w.BW;
    o[QStringLiteral("Toner")] = w.Toner;
    o[QStringLiteral("Autotoner")] = w.Autotoner;
    o[QStringLiteral("Gloss")] = w.Gloss;
    o[QStringLiteral("slope")] = w.slope;
    o[QStringLiteral("cutoff")] = w.cutoff;
    o[QStringLiteral("YS")] = toJsonArray(w.YS);
    o[QStringLiteral("CT")] = toJsonArray(w.CT);
    o[QStringLiteral("gloss")] = toJsonArray(w.gloss);
    o[QStringLiteral("L_tar")] = toJsonArray(w.L_tar);
    // Adds nothing unless all three values are set, which parsePreset accepts as a preset without
    // the global model.
    writeGlobalModel(o, w.s_G, w.n_G, w.L_inf_G);
    o[QStringLiteral("NoPatches")] = w.NoPatches;

    QJsonObject chs;
    // The records are keyed by name, and parsePreset looks these keys up in w.allChannelNames, so
    // both must use the same spelling.
    for (const Kanal* k : w.ac) {
        QJsonObject c;
        c[QStringLiteral("gray")] = k->gray;
        c[QStringLiteral("black")] = k->black;
        c[QStringLiteral("toner")] = k->toner;
        c[QStringLiteral("gloss")] = k->gloss;
        c[QStringLiteral("corr")] = k->corr;
        c[QStringLiteral("left")] = k->left;
        c[QStringLiteral("center")] = k->center;
        c[QStringLiteral("right")] = k->right;
        c[QStringLiteral("amplitude")] = k->amplitude;
        c[QStringLiteral("power")] = k->power;
        c[QStringLiteral("s")] = k->s;
        c[QStringLiteral("n")] = k->n;
        c[QStringLiteral("Linf")] = k->Linf;
        c[QStringLiteral("A_N")] = k->A_N;
        c[QStringLiteral("n_N")] = k->n_N;
        c[QStringLiteral("gam_N")] = k->gam_N;
        c[QStringLiteral("Lmin_N")] = k->Lmin_N;
        c[QStringLiteral("Lmax_N")] = k->Lmax_N;
        chs[k->name] = c;
    }
    o[QStringLiteral("channels")] = chs;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Gathers the same settings as presetJson but directly as a Preset, without the text step and
// without the checks of parsePreset.
Preset presetOf(const WorkingState& w)
{
    Preset p;
    p.printerName = w.printerName;
    p.mode = w.mode;
    p.method = w.method;
    p.target = w.target;
    p.correction = w.correction;
    p.CorrectionType = w.CorrectionType;
    p.LogFile = w.LogFile;
    // Kept in stored form even though nothing is written to disk, because applyPreset expects
    // stored paths and converts them back.
    p.linearization_filename = toStoredPath(w.linearization_filename, w.user_root);
    p.calibration_filename = toStoredPath(w.calibration_filename, w.user_root);
    p.inkName = w.inkName;
    p.paperName = w.paperName;
    p.inkType = w.inkType;
    p.L_pap = w.L_pap;
    p.L_min = w.L_min;
    p.Gamma = w.Gamma;
    p.overlap = w.overlap;
    p.inkload = w.inkload;
    p.SmoothingSpan = w.SmoothingSpan;
    p.BW = w.BW;
    p.Toner = w.Toner;
    p.Autotoner = w.Autotoner;
    p.Gloss = w.Gloss;
    p.slope = w.slope;
    p.cutoff = w.cutoff;
    p.YS = w.YS;
    p.CT = w.CT;
    p.gloss = w.gloss;
    p.L_tar = w.L_tar;
    p.s_G = w.s_G;
    p.n_G = w.n_G;
    p.L_inf_G = w.L_inf_G;
    p.NoPatches = w.NoPatches;
    // Stops at the shorter of the two lists; channels of the Preset beyond w.ac keep their initial
    // values.
    for (size_t i = 0; i < w.ac.size() && i < p.channels.size(); ++i) {
        const Kanal& k = *w.ac[i];
        PresetChannel& c = p.channels[i];
        c.gray = k.gray;
        c.black = k.black;
        c.toner = k.toner;
        c.gloss = k.gloss;
        c.corr = k.corr;
        c.left = k.left;
        c.center = k.center;
        c.right = k.right;
        c.amplitude = k.amplitude;
        c.power = k.power;
        c.s = k.s;
        c.n = k.n;
        c.Linf = k.Linf;
        c.A_N = k.A_N;
        c.n_N = k.n_N;
        c.gam_N = k.gam_N;
        c.Lmin_N = k.Lmin_N;
        c.Lmax_N = k.Lmax_N;
    }
    return p;
}

// Makes one state compute like another while each keeps its own channel records: values are
// copied, and pointers are set to the matching records of the target.
void copySettings(const WorkingState& from, WorkingState& to)
{
    // Has to come first, since applyPreset resolves the stored file paths against the user_root of
    // the target.
    to.user_root = from.user_root;
    // This fills the target's window arrays from the channel records. The source's arrays may
    // differ from its records, so they are copied once more at the end, after this call.
    applyPreset(presetOf(from), to);
    // applyPreset may have put in the printer's whole group; the list is rebuilt to hold exactly
    // the channels the source uses.
    to.printerChannels.clear();
    // Copying the pointers themselves would tie the target to the source's records, so each is
    // looked up by index in the target's own list. at throws if the target has no such record.
    for (const Kanal* k : from.printerChannels)
        to.printerChannels.push_back(to.ac.at(static_cast<size_t>(k->index)));
    // The measured patches of the linearization in force: the corrected curves are part of
    // what the settings give.
    to.No_samples = from.No_samples;
    to.NoPatches = from.NoPatches;
    to.K_sample = from.K_sample;
    to.Lab_L = from.Lab_L;
    to.Lab_b = from.Lab_b;
    // The records' fields, not the window arrays, are what the computations read.
    to.left = from.left;
    to.center = from.center;
    to.right = from.right;
    to.amplitude = from.amplitude;
    to.power = from.power;
}

// Sets the baseline for presetRecord. With empty bytes the current settings are taken, so w must
// already hold the named preset at the time of the call. The saved flag only selects the wording
// of a later change note.
void rememberNamedPreset(WorkingState& w, bool saved, const QByteArray& bytes)
{
    w.preset_as_named = bytes.isEmpty() ? presetJson(w) : bytes;
    w.preset_as_saved = saved;
}

// Gives the preset's name, with a note added when the current settings differ from the remembered
// baseline.
QString presetRecord(const WorkingState& w)
{
    const QString name =
        w.presets_filename.isEmpty() ? builtInPresetName() : toStoredPath(w.presets_filename, w.user_root);
    // Without a baseline there is nothing to compare, so no change is claimed.
    if (w.preset_as_named.isEmpty())
        return name;
    // Comparing parsed objects instead of bytes makes spacing and key order irrelevant. LogFile is
    // dropped so that switching the log on or off does not count as a changed preset. Bytes that
    // do not parse give an empty object and therefore count as different.
    auto settings = [](const QByteArray& json) {
        QJsonObject o = QJsonDocument::fromJson(json).object();
        o.remove(QStringLiteral("LogFile"));
        return o;
    };
    if (settings(presetJson(w)) == settings(w.preset_as_named))
        return name;
    return name + (w.preset_as_saved ? QStringLiteral(" (changed since it was saved)")
                                     : QStringLiteral(" (changed since it was loaded)"));
}

// Rebuilds six parallel lists from the channel records; entry i of each belongs to w.ac[i].
void tempsFromRecords(WorkingState& w)
{
    // Cleared first because the loop below appends; without this a second call would double the
    // lists.
    for (auto* v : {&w.le_temp, &w.ce_temp, &w.ri_temp, &w.am_temp, &w.po_temp, &w.co_temp})
        v->clear();
    for (const Kanal* k : w.ac) {
        w.le_temp.push_back(k->left);
        w.ce_temp.push_back(k->center);
        w.ri_temp.push_back(k->right);
        w.am_temp.push_back(k->amplitude);
        w.po_temp.push_back(k->power);
        w.co_temp.push_back(k->corr);
    }
}

// Overwrites the state without checking values, so p should come from parsePreset or presetOf. w
// needs its user_root, printer groups and channel records in place beforehand, and p.channels must
// have an entry for each record in w.ac.
void applyPreset(const Preset& p, WorkingState& w)
{
    w.printerName = p.printerName;
    // A printer that is in no group leaves printerChannels and GOInks as they were, although
    // printerName has already changed.
    if (const auto* group = printerGroup(w, p.printerName)) {
        w.printerChannels = *group;
        // The names are rebuilt together with the channel list, so both describe the same group in
        // the same order.
        w.GOInks.clear();
        for (const Kanal* k : *group)
            w.GOInks.append(k->name);
    }
    w.mode = p.mode;
    w.method = p.method;
    w.target = p.target;
    w.correction = p.correction;
    w.CorrectionType = p.CorrectionType;
    w.LogFile = p.LogFile;
    w.linearization_filename = fromStoredPath(p.linearization_filename, w.user_root);
    w.calibration_filename = fromStoredPath(p.calibration_filename, w.user_root);
    // A preset without an ink name shows the program's placeholder, at start and on every load.
    w.inkName = p.inkName.isEmpty() ? QStringLiteral("NXPR") : p.inkName;
    w.paperName = p.paperName;
    w.inkType = p.inkType;
    w.L_pap = p.L_pap;
    w.L_min = p.L_min;
    w.Gamma = p.Gamma;
    w.overlap = p.overlap;
    w.inkload = p.inkload;
    w.SmoothingSpan = p.SmoothingSpan;
    w.BW = p.BW;
    w.Toner = p.Toner;
    w.Autotoner = p.Autotoner;
    w.Gloss = p.Gloss;
    w.slope = p.slope;
    w.cutoff = p.cutoff;
    w.YS = p.YS;
    w.CT = p.CT;
    w.gloss = p.gloss;
    w.L_tar = p.L_tar;
    // Copied even when unset, so a preset without the global model removes the one from the preset
    // before it.
    w.s_G = p.s_G;
    w.n_G = p.n_G;
    w.L_inf_G = p.L_inf_G;
    // Unlike the global model, a missing patch count leaves the current one standing.
    if (p.NoPatches)
        w.NoPatches = *p.NoPatches;
    for (size_t i = 0; i < w.ac.size(); ++i) {
        Kanal& k = *w.ac[i];
        const PresetChannel& c = p.channels[i];
        k.gray = c.gray;
        k.black = c.black;
        k.toner = c.toner;
        k.gloss = c.gloss;
        k.corr = c.corr;
        k.left = c.left;
        k.center = c.center;
        k.right = c.right;
        k.amplitude = c.amplitude;
        k.power = c.power;
        k.s = c.s;
        k.n = c.n;
        k.Linf = c.Linf;
        k.A_N = c.A_N;
        k.n_N = c.n_N;
        k.gam_N = c.gam_N;
        k.Lmin_N = c.Lmin_N;
        k.Lmax_N = c.Lmax_N;
        // The window arrays are addressed by the record's own index and not by the loop position:
        // a record with index 3 writes w.left[3]. Record and array get the same value here, so
        // they agree after a load.
        const auto j = static_cast<Eigen::Index>(k.index);
        w.left[j] = c.left;
        w.center[j] = c.center;
        w.right[j] = c.right;
        w.amplitude[j] = c.amplitude;
        w.power[j] = c.power;
    }
    // Must stay after the loop, because it reads the records that the loop has just filled.
    tempsFromRecords(w);
}

}  // namespace tvfile
