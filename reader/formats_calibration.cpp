#include "formats_json.h"

#include "Pipeline.h"
#include "ShownDecimals.h"

#include <algorithm>
#include <array>
#include <cmath>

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
        if (!cc.positive && !cc.negative)
            r.fail(QStringLiteral("channel \"%1\" holds neither s, n, Linf nor A_N, n_N, gam_N, Lmin_N, Lmax_N")
                       .arg(w.allChannelNames[idx]));
        if (cc.positive && ((*cc.positive)[0] <= 0 || (*cc.positive)[1] <= 0))
            r.fail(QStringLiteral("the values \"%1s\" and \"%1n\" must be above 0").arg(path));
        if (ch.contains(QStringLiteral("rms")))
            cc.rms = r.number(ch, QStringLiteral("rms"), path, 0, 100);
        c.channels[idx] = cc;
    }
    return c;
}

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
        chs[w.allChannelNames[idx]] = ch;
    }
    o[QStringLiteral("channels")] = chs;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

double blackReach(const Calibration& c, const WorkingState& w)
{
    // The darkest printer channel of the calibration at full ink; all calibrated channels
    // when none of them belongs to the printer.
    auto darkest = [&](bool printerOnly) {
        double best = HUGE_VAL;
        for (const auto& [idx, cc] : c.channels) {
            const Kanal* k = w.ac[static_cast<size_t>(idx)];
            if (printerOnly && std::find(w.printerChannels.begin(), w.printerChannels.end(), k) ==
                                   w.printerChannels.end())
                continue;
            double L;
            if (w.mode == QStringLiteral("negative")) {
                L = cc.negative ? (*cc.negative)[3] : k->Lmin_N;
            } else {
                const auto [s, n, Linf] = cc.positive ? *cc.positive : std::array{k->s, k->n, k->Linf};
                L = Linf + (w.L_pap - Linf) * std::exp(-s * std::pow(100.0, n));
            }
            if (L < best)
                best = L;
        }
        return best;
    };
    double L = darkest(true);
    if (L == HUGE_VAL)
        L = darkest(false);
    return L;
}

double grayInkRise(const WorkingState& w)
{
    for (const Kanal* k : w.gcs)
        if (!k->hasAmount || !k->ansatz_fault.isEmpty())
            return HUGE_VAL;  // no curve to print with
    double rise = 0;
    for (int i = 0; i < 255; ++i) {
        double step = 0;
        for (const Kanal* k : w.gcs)
            step += k->amount[i + 1] - k->amount[i];
        rise = std::max(rise, step);
    }
    return rise;
}

namespace {

// smoothBlackPoint on `scratch` itself, whose L_min and curves it leaves as the last black
// point tried.
std::optional<double> searchBlackPoint(WorkingState& scratch, double reach)
{
    // The ink model reaches the darkest black only at full ink and approaches it ever more
    // slowly, so a target ending at the reach makes the black climb to full ink over the
    // last few levels, where it prints alone: the gray inks together climb as steeply. Where
    // one ink hands over to the next further up, one rises as the other falls, a matter of
    // the ink load that no black point mends, and together they hardly rise. The black
    // points are tried upwards in the steps the box shows.
    if (!std::isfinite(reach) || !std::isfinite(scratch.L_pap))
        return std::nullopt;
    constexpr double scale = 10;  // one decimal, as the box of L_min
    static_assert(shown_decimals::L_min == 1);
    // Up to the paper white: black points the curves cannot follow are refused by the
    // computation itself.
    const long first = std::lround(std::ceil(reach * scale - 1e-9));
    const long last = std::lround(std::floor(scratch.L_pap * scale));
    for (long tenths = std::max(first, 0L); tenths <= last; ++tenths) {
        scratch.L_min = static_cast<double>(tenths) / scale;
        try {
            compute_preset_curves(scratch);
        } catch (const std::runtime_error&) {
            continue;  // no curves at this black point: not one to suggest
        }
        if (grayInkRise(scratch) <= kSmoothRise)
            return scratch.L_min;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> smoothBlackPoint(const WorkingState& w, double reach)
{
    WorkingState scratch(w.developer);
    copySettings(w, scratch);
    return searchBlackPoint(scratch, reach);
}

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
    if (c.s_G) {
        w.s_G = c.s_G;
        w.n_G = c.n_G;
        w.L_inf_G = c.L_inf_G;
    }
}

BlackPointEstimate estimateBlackPoint(const Calibration& c, const WorkingState& w)
{
    const double reach = blackReach(c, w);
    if (!std::isfinite(reach))
        return {};
    // An estimate, as its box shows it: the value the curves are computed with is the one
    // the window shows and a preset saves. In print on paper it is the black point the
    // calibrated inks reach without a climb at the end, with the settings on hand.
    BlackPointEstimate e{shownValue(reach, shown_decimals::L_min), {}};
    if (w.mode != QStringLiteral("negative")) {
        WorkingState scratch(w.developer);
        copySettings(w, scratch);
        applyInkModels(c, scratch);
        if (const std::optional<double> smooth = searchBlackPoint(scratch, reach))
            e.L_min = *smooth;
        else
            e.note = QStringLiteral("<b>Calibration file:</b> No black point between the darkest black the calibrated "
                                    "inks reach (L* %1) and the paper white keeps the gray inks together from rising "
                                    "by more than %2 % of full ink from one input level to the next with the current "
                                    "settings, so L_min is set to that darkest black; the curves may climb steeply "
                                    "at the dark end.<br>")
                         .arg(reach, 0, 'f', 1)
                         .arg(kSmoothRise, 0, 'f', 0);
    }
    e.L_min = std::clamp(*e.L_min, 0.0, 100.0);
    return e;
}

}  // namespace tvfile
