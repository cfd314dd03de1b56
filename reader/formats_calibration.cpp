#include "formats_json.h"

#include "EndPoints.h"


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

endpoints::EndEstimate estimateCalibrationEnds(const Calibration& c, const WorkingState& w)
{
    WorkingState scratch(w.developer);
    copySettings(w, scratch);
    applyInkModels(c, scratch);
    return endpoints::estimateEndPoints(scratch);
}

}  // namespace tvfile
