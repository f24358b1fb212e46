// Settings writes on a full disk through the widgets, the actions chosen from the menus as a
// person does on a connected standard machine: the counter archive shows what it read in a
// light-red box that says it was not archived, and the EEPROM defaults, asked and answered by
// clicks on Ja, stop at such a box before the controller hears the load. The settings file
// keeps every byte it had.
#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

#include "comm/command_codes.h"
#include "qtview/convert.h"
#include "shell/frm_meldung.h"
#include "state/programm.h"
#include "status/counter_text.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/full_medium.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

constexpr ui::Color kSpeicherfehlerboxRot = ui::Rgb(255, 144, 128);
constexpr const char* kEinstellungsdateiImHeim = "settings/Serviceprogramm Trasselwerk.ini";

// The share of a widget's pixels painted light red.
double SpeicherfehlerRotAnteil(QWidget& box) {
    const QImage bild = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb rot = qtview::ToQColor(kSpeicherfehlerboxRot).rgb();
    int treffer = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) treffer += bild.pixel(x, y) == rot;
    return static_cast<double>(treffer) / (bild.width() * bild.height());
}

class SettingsWriteWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.Home().Put(kEinstellungsdateiImHeim,
                       "[Einstellungen]\nBS-KopfCpu=\" 11h 22m\"\nBS-Cleanmodul=\" 33h 44m\"\n");
        ASSERT_TRUE(rig.Connect(0));
        vorher = ReadText(rig.Home().path() / kEinstellungsdateiImHeim);
    }
    // The disk is full from the menu's click until the error box stands; then its text and
    // its painted share of light red are taken and it is closed by its title bar.
    void FehlerboxLesen() {
        rig.Plan({{[&] {
                       return box.Visible() &&
                              box.Labelmeldung.Caption().find(rig.Text(64, 1)) !=
                                  std::string::npos &&
                              rig.Clickable(box.Labelmeldung);
                   },
                   [&] {
                       voll.reset();
                       rig.Settle();
                       gezeigt = rig.Shows(box.Labelmeldung);
                       rot = SpeicherfehlerRotAnteil(*rig.WidgetOf(box.Labelmeldung));
                       rig.CloseWindow(box);
                   }}});
    }
    std::string Archivtext(const platform::Bytes& r) {
        return status::Zaehlertext(r[0], r[1], r[2]);
    }

    WidgetRig rig{sim::Family::Standard, 0};
    shell::frmMeldung& box = rig.Window<shell::frmMeldung>();
    std::unique_ptr<testsupport::VollerDatentraeger> voll;
    std::string vorher;
    std::string gezeigt;
    double rot = 0;
};

TEST_F(SettingsWriteWidgetTest, TheCounterArchiveShowsItsValuesNotArchived) {
    FehlerboxLesen();
    voll = std::make_unique<testsupport::VollerDatentraeger>();
    rig.ChooseMenu(rig.Main().mnuBSread);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !box.Visible(); }))
        << "steps done: " << rig.StepsDone();
    voll.reset();

    // Each value marked as not archived; the box shows each "\r" as a line break.
    const std::string nicht = "    " + rig.Text(9, 16) + "\n\n";
    EXPECT_EQ(gezeigt, "    " + rig.Text(2, 13) + "  " +
                           Archivtext(rig.Machine().Module(0).Read16(512, 3)) + nicht + "    " +
                           rig.Text(4, 13) + "  " +
                           Archivtext(rig.Machine().Module(2).Read8(45, 3)) + nicht + "    " +
                           rig.Text(64, 1) + "61)");
    EXPECT_GT(rot, 0.5);
    EXPECT_EQ(ReadText(rig.Home().path() / kEinstellungsdateiImHeim), vorher);
}

TEST_F(SettingsWriteWidgetTest, TheEepromDefaultsStopBeforeTheLoad) {
    const auto fragt = [&](const std::string& text) {
        return box.Visible() && box.Labelmeldung.Caption() == text && rig.Clickable(box.Button[1]);
    };
    rig.Plan({{[&] { return fragt(rig.Text(10, 5) + "\r" + rig.Text(11, 5)); },
               [&] { rig.Click(box.Button[1]); }},
              {[&] { return fragt(rig.Text(12, 5)); },
               [&] {
                   voll = std::make_unique<testsupport::VollerDatentraeger>();
                   rig.Click(box.Button[1]);
               }}});
    FehlerboxLesen();
    rig.ChooseMenu(rig.Main().mnuEraseEeprom);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !box.Visible(); }))
        << "steps done: " << rig.StepsDone() << ", box: " << box.Labelmeldung.Caption();
    voll.reset();
    rig.Until([] { return false; }, 2000);  // the engine's cycles go on meanwhile

    EXPECT_EQ(gezeigt, rig.Text(64, 1) + "61)\n" + rig.Text(17, 5));
    EXPECT_GT(rot, 0.5);
    EXPECT_TRUE(rig.ReceivedOf(comm::KommandoEepromStandardwerteAnfrage).empty());
    EXPECT_TRUE(rig.ReceivedOf(comm::KommandoEepromStandardwerteErgebnis).empty());
    EXPECT_EQ(rig.Machine().State().eepromDefaultsLoads, 0);
    EXPECT_EQ(ReadText(rig.Home().path() / kEinstellungsdateiImHeim), vorher);
}

}  // namespace
