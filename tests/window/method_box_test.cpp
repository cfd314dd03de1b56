// The Method box shows the method that makes the curves: a preset's method that the box
// does not offer stands in it while it is in force, and leaves it with the next choice or
// load. The other boxes a preset sets offer every value a preset may name.
#include "FloatSlider.h"
#include "next_quad.h"
#include "screens.h"
#include "user_input.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QStringList items(const QComboBox& box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

// The method in force, the Method box's items and the item it shows.
std::string methodAndBox(const MainWindow& w)
{
    return (w.method + " | " + items(*w.methodbox).join(", ") + " | " + w.methodbox->currentText()).toStdString();
}
const std::string kPigmentMapShown =
    "global pigment map | auto, per channel map, free design, global pigment map | global pigment map";

// A question before a quad file is written (a predicted reversal of the tone order, which
// "global pigment map" gives these inks) is answered Yes.
class MethodBox : public NextQuad {
protected:
    void SetUp() override
    {
        NextQuad::SetUp();
        dlg.answer = QMessageBox::Yes;
    }

    // A copy of the shipped default preset, changed by `edit`, saved under set/<name>.
    QString presetFile(const QString& name, const std::function<void(QJsonObject&)>& edit)
    {
        QJsonObject o = QJsonDocument::fromJson(readAll(at("set/default.set"))).object();
        edit(o);
        const QString path = at("set/" + name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
        return path;
    }
    QString pigmentMapPreset()
    {
        return presetFile("pigment.set", [](QJsonObject& o) { o["method"] = "global pigment map"; });
    }
    void load(MainWindow& w, const QString& path)
    {
        dlg.open = {path};
        w.LoadPresetsButton->click();
    }
    // The "Method:" line of the log written with a quad file now.
    QString loggedMethod(MainWindow& w)
    {
        for (const QByteArray& line : tonVera(w).log.split('\n'))
            if (line.startsWith("Method: "))
                return QString::fromUtf8(line.mid(8));
        return "(no log: " + panel(w) + ")";
    }
    // Which node and amplitude sliders the gray inks show: "left center right amplitude"
    // as far as each is shown.
    static QString slidersShown(MainWindow& w)
    {
        QStringList shown;
        for (const char* tab : {"left", "center", "right", "amplitude"}) {
            bool any = false;
            for (const Kanal* ch : w.gcs)
                for (const auto& [key, slider] : w.sliders.at(tab))
                    if (key.startsWith(ch->name + "_") && slider && !slider->isHidden())
                        any = true;
            if (any)
                shown << tab;
        }
        return shown.join(' ');
    }
    // The method in force, as the box, its items, the plot title, the log and the sliders
    // shown say it.
    void expectInForce(MainWindow& w, const std::string& box, const char* method, const char* sliders)
    {
        SCOPED_TRACE(method);
        ASSERT_FALSE(panel(w).contains("ERROR")) << panel(w).toStdString();
        EXPECT_EQ(methodAndBox(w), box);
        EXPECT_TRUE(w.ax1->title().contains(QStringLiteral("method: %1").arg(QLatin1String(method))))
            << w.ax1->title().toStdString();
        EXPECT_EQ(loggedMethod(w).toStdString(), method);
        EXPECT_EQ(slidersShown(w), sliders);
    }
    static std::vector<Curve> grayCurves(const MainWindow& w)
    {
        std::vector<Curve> out;
        for (const Kanal* ch : w.gcs)
            out.push_back(ch->amount);
        return out;
    }
};

const QStringList kOffered{"auto", "per channel map", "free design"};

// A preset with "global pigment map", which the box offers only to developers: the box
// shows it while its curves are in force, as the plot title and the log say; "auto" chosen
// from the box then makes the curves the box shows, and the method's item is gone.
TEST_F(MethodBox, APresetsMethodTheBoxDoesNotOfferIsShownWhileInForce)
{
    MainWindow w;
    ASSERT_EQ(items(*w.methodbox), kOffered);
    const std::vector<Curve> automatic = grayCurves(w);
    load(w, pigmentMapPreset());
    // The method places no nodes: the node sliders are the user's, as in "per channel map".
    expectInForce(w, kPigmentMapShown, "global pigment map", "left center right");
    // Its own curves: not those of "auto".
    const std::vector<Curve> pigmentMap = grayCurves(w);
    ASSERT_EQ(pigmentMap.size(), automatic.size());
    EXPECT_GT((pigmentMap.front() - automatic.front()).abs().maxCoeff(), 1);
    w.resize(1326, 688);
    w.show();
    saveGrab(&w, "method_box_global_pigment_map");
    saveGrab(w.InputArea, "method_box_settings");
    w.methodbox->showPopup();
    saveGrab(w.methodbox->view()->window(), "method_box_items");
    w.methodbox->hidePopup();

    // Picked again, it stays, and its help is said.
    choose(w.methodbox, "global pigment map");
    EXPECT_EQ(methodAndBox(w), kPigmentMapShown);
    EXPECT_TRUE(panel(w).contains("Global pigment map: For the method \"global pigment map\""));

    // "auto" from the box: the curves of "auto" (those of the same preset saved with "auto"),
    // and the box offers its three methods again.
    choose(w.methodbox, "auto");
    expectInForce(w, "auto | auto, per channel map, free design | auto", "auto", "");
    const std::vector<Curve> chosen = grayCurves(w);
    ASSERT_EQ(chosen.size(), automatic.size());
    for (size_t i = 0; i < chosen.size(); ++i)
        EXPECT_LT((chosen[i] - automatic[i]).abs().maxCoeff(), 1e-9) << w.gcs[i]->name.toStdString();
    // Each index names the method it always named.
    for (int i : {2, 1, 0}) {
        w.methodbox->setCurrentIndex(i);
        Q_EMIT w.methodbox->activated(i);
        EXPECT_EQ(methodAndBox(w), (kOffered[i] + " | auto, per channel map, free design | " + kOffered[i]).toStdString());
    }
}

// The item goes with the next load of a preset of another method, and a start on a preset
// with the method shows it from the first.
TEST_F(MethodBox, TheItemComesAndGoesWithTheLoadedPreset)
{
    const QString pigment = pigmentMapPreset();
    const QString automatic = presetFile("auto.set", [](QJsonObject&) {});
    const QString freeDesign = presetFile("free.set", [](QJsonObject& o) { o["method"] = "free design"; });
    {
        MainWindow w;
        load(w, pigment);
        ASSERT_EQ(methodAndBox(w), kPigmentMapShown);
        load(w, freeDesign);
        EXPECT_EQ(methodAndBox(w), "free design | auto, per channel map, free design | free design");
        // A load refused or cancelled keeps the item with the method.
        load(w, pigment);
        ASSERT_EQ(methodAndBox(w), kPigmentMapShown);
        load(w, at("set/missing.set"));
        w.LoadPresetsButton->click();  // cancelled
        EXPECT_EQ(methodAndBox(w), kPigmentMapShown);
    }
    QFile::remove(at("set/default.set"));
    ASSERT_TRUE(QFile::copy(pigment, at("set/default.set")));
    MainWindow started;
    EXPECT_EQ(methodAndBox(started), kPigmentMapShown);
    load(started, automatic);
    EXPECT_EQ(methodAndBox(started), "auto | auto, per channel map, free design | auto");
}

// The printer, ink type, correction type, target and mode boxes offer every value a preset
// may hold: a preset naming another one is refused, and the boxes show what they showed. So
// is a negative preset with "global pigment map", which makes no curves in a negative, also
// when it is chosen for the mode "Digital Negative".
TEST_F(MethodBox, APresetNamingAValueTheBoxesDoNotOfferIsRefused)
{
    const struct {
        const char* name;
        std::function<void(QJsonObject&)> edit;
        QString reason;
    } cases[] = {
        {"printerName", [](QJsonObject& o) { o["printerName"] = "R2990"; },
         "the value \"printerName\" = \"R2990\" is not one of"},
        {"inkType", [](QJsonObject& o) { o["inkType"] = "PK & LK"; },
         "the value \"inkType\" = \"PK & LK\" is not one of"},
        {"CorrectionType", [](QJsonObject& o) { o["CorrectionType"] = "spline"; },
         "the value \"CorrectionType\" = \"spline\" is not one of"},
        {"target", [](QJsonObject& o) { o["target"] = "s-curve"; }, "the value \"target\" = \"s-curve\" is not one of"},
        {"mode", [](QJsonObject& o) { o["mode"] = "sepia"; }, "the value \"mode\" = \"sepia\" is not one of"},
        {"negative global pigment map",
         [](QJsonObject& o) {
             o["mode"] = "negative";
             o["method"] = "global pigment map";
         },
         "the method \"global pigment map\" makes curves for prints on paper only, and the preset's mode is "
         "\"negative\""},
    };
    MainWindow w;
    const auto boxes = [&w] {
        return QStringList{w.SelectPrinter->currentText(), w.PK_MK_Box->currentText(),
                           w.CorrectionTypeBox->currentText(), w.Etarget->currentText(),
                           w.selectModeBox->currentText(), w.methodbox->currentText()}
            .join(", ")
            .toStdString();
    };
    const std::string before = boxes();
    for (const auto& c : cases) {
        for (const bool modeBox : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (modeBox ? ", for the mode" : ", by Load"));
            const QString path = presetFile(QStringLiteral("%1.set").arg(QLatin1String(c.name)), c.edit);
            const qsizetype said = panel(w).size();
            dlg.open = {path};
            if (modeBox)
                choose(w.selectModeBox, "Digital Negative");
            else
                w.LoadPresetsButton->click();
            const QString added = panel(w).mid(said);
            EXPECT_EQ(added.count("ERROR:"), 1) << added.toStdString();
            EXPECT_TRUE(added.contains("ERROR: Preset file \"" + path + "\": " + c.reason)) << added.toStdString();
            EXPECT_EQ(boxes(), before);
            EXPECT_EQ(w.mode.toStdString(), "positive");
        }
    }
}

} // namespace
