// A damaged image (one byte changed inside its summed region) in the download windows, against
// the simulated machine on the virtual clock: the window's message panel asks whether to load it
// anyway;
// with no the machine hears nothing but the status poll (not even the boot-loader request), with
// yes the image loads as a whole one does.
#include "firmware/frame/download_frame.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "comm/command_codes.h"
#include "firmware/servicemodule/frm_servicemodul_update.h"
#include "firmware/standard/frm_software_update.h"
#include "firmware/stm32head/stm32_head_update.h"
#include "tests/firmware/download_rig.h"

namespace {

using firmware::ImageKind;
using testsupport::DownloadRig;

// Lays the image down as `datei`, opens the window, chooses the file; returns the window that
// reports.
using Waehlschritt = std::function<firmware::Downloadrahmen&(DownloadRig&, const platform::Bytes&,
                                                             const std::string& datei)>;

template <class F>
F& FensterMitDatei(DownloadRig& r, int ziel, const std::string& name) {
    F& f = r.A().Fenster<F>();
    f.Show();
    f.Maschinentyp.SelectItemByUser(ziel);
    f.UpdateFile.ClickItem(f.UpdateFile.FindItem(name));
    return f;
}

struct Abbildfenster {
    const char* name;
    sim::Family familie;
    std::optional<int> typ;
    ImageKind art;
    int variante;
    std::size_t beschaedigt;  // the byte changed, inside the summed region
    Waehlschritt waehlen;
    std::vector<int> blockbefehle;
    int bloecke;  // block telegrams of a whole run, end blocks included
    // A whole image of another kind that the window's length test lets through.
    std::optional<std::pair<ImageKind, int>> fremd = std::nullopt;
};
void PrintTo(const Abbildfenster& f, std::ostream* os) { *os << f.name; }

constexpr char kDatei[] = "probe.PIC";

const Abbildfenster kAbbildfenster[] = {
    {"head CPU PIC",
     sim::Family::Standard,
     std::nullopt,
     ImageKind::HeadPic,
     0xBF,
     0x8000,
     [](DownloadRig& r, const platform::Bytes& bild,
        const std::string& datei) -> firmware::Downloadrahmen& {
         r.Verbinden();
         r.Schreiben("Modul_PIC18/tv260_470/firmware", datei, bild);
         return FensterMitDatei<firmware::frmSoftwareUpdate>(r, 0, datei);
     },
     {210, 212},
     1704 + 1,
     std::pair{ImageKind::HeadStm32, 0}},
    // The drive module behind the standard head: its blocks go through the head with 215.
    {"drive module",
     sim::Family::Standard,
     std::nullopt,
     ImageKind::Zapi,
     0,
     0x3000,
     [](DownloadRig& r, const platform::Bytes& bild,
        const std::string& datei) -> firmware::Downloadrahmen& {
         r.Verbinden();
         r.P().module.ModulVorhanden[1] = state::kWahr;
         r.P().module.ModulVarianteNachAdresse[1] = 2;
         r.Schreiben("module/zapi_dozodoz/firmware", datei, bild);
         return FensterMitDatei<firmware::frmSoftwareUpdate>(r, 5, datei);
     },
     {215},
     1920 + 1,
     std::pair{ImageKind::HeadPic, 0xBF}},
    // The hub tells the head which clean module is meant only after the file's tests.
    {"clean module through the STM32 head",
     sim::Family::Stm32Head,
     150,
     ImageKind::Cleanmodul,
     53,
     0xD900,
     [](DownloadRig& r, const platform::Bytes& bild,
        const std::string& datei) -> firmware::Downloadrahmen& {
         r.M().State().identity.route.quietMs = 3000;
         r.Verbinden();
         r.P().module.ModulVorhanden[5] = state::kWahr;
         r.P().module.Cleanmodul1Version = 0x53;
         r.M().Module(1).Write16(62, {7, 9});
         r.Schreiben("module/cleanmodul/firmware", datei, bild);
         auto& f = r.A().Fenster<firmware::M_KopfSTM32_SoftwareUpdate>();
         f.Show();
         return FensterMitDatei<firmware::M_KopfSTM32_SoftwareUpdate>(r, f.EintragCleanmodul1 - 1,
                                                                      datei);
     },
     {214},
     908 + 1},
    {"STM32 head",
     sim::Family::Stm32Head,
     std::nullopt,
     ImageKind::HeadStm32,
     0,
     0x5010,
     [](DownloadRig& r, const platform::Bytes& bild,
        const std::string& datei) -> firmware::Downloadrahmen& {
         r.M().State().identity.greetingStatus = 1;
         r.Verbinden();
         r.Schreiben("Modul_STM32/T24KL/firmware", datei, bild);
         return FensterMitDatei<firmware::M_KopfSTM32_SoftwareUpdate>(r, 3, datei);
     },
     {210, 212},
     7872 + 1,
     // A PIC head's image is far shorter than an STM32 head's.
     std::pair{ImageKind::HeadPic, 0xBF}},
    {"service module",
     sim::Family::ServiceModule,
     std::nullopt,
     ImageKind::ServiceConventional,
     0,
     0x4000,
     [](DownloadRig& r, const platform::Bytes& bild,
        const std::string& datei) -> firmware::Downloadrahmen& {
         r.Schreiben("module/servicemodul/firmware", datei, bild);
         auto& f = r.A().Fenster<firmware::frmServicemodulUpdate>();
         f.Show();
         f.TypServmodulNoCan.ClickByUser();
         f.UpdateFile.ClickItem(f.UpdateFile.FindItem(datei));
         return f;
     },
     {212},
     72 + 1 + 940 + 1},
    {"service module with CAN",
     sim::Family::ServiceModule,
     std::nullopt,
     ImageKind::ServiceCan,
     0,
     0x1F100,
     [](DownloadRig& r, const platform::Bytes& bild,
        const std::string& datei) -> firmware::Downloadrahmen& {
         r.M().State().serviceModuleCan = true;
         r.Schreiben("module/servicemodul/firmware/can", datei, bild);
         auto& f = r.A().Fenster<firmware::frmServicemodulUpdate>();
         f.Show();
         f.TypServmodulCan.ClickByUser();
         f.UpdateFile.ClickItem(f.UpdateFile.FindItem(datei));
         return f;
     },
     {212},
     2048 + 1},
};

class DamagedImageTest : public ::testing::TestWithParam<std::tuple<Abbildfenster, bool>> {
protected:
    const Abbildfenster& Fall() const { return std::get<0>(GetParam()); }
    bool Ja() const { return std::get<1>(GetParam()); }
};

class ClosedDuringTheQuestionTest : public ::testing::TestWithParam<Abbildfenster> {};

TEST_P(DamagedImageTest, LoadsOnlyWhenTheTechnicianSaysYes) {
    const Abbildfenster& fall = Fall();
    DownloadRig r(fall.familie, fall.typ);
    r.loop.SetVirtualBudget(60 * 60 * 1000);
    platform::Bytes bild = DownloadRig::Abbild(fall.art, fall.variante);
    bild[fall.beschaedigt] ^= 0x01;
    firmware::Downloadrahmen& f = fall.waehlen(r, bild, kDatei);
    ASSERT_TRUE(f.start.Enabled());
    r.M().ClearLogs();

    // The question is answered; every message of the window is acknowledged.
    std::vector<std::string> fragen;
    r.loop.When([&f] { return f.Meldungsrahmen.Visible() && f.MeldungNeinButton.Visible(); },
                [&] {
                    fragen.push_back(f.Meldungsfenster.Caption());
                    EXPECT_TRUE(f.MeldungNeinButton.Default());
                    EXPECT_FALSE(f.MeldungOkButton.Visible());
                    (Ja() ? f.MeldungJaButton : f.MeldungNeinButton).ClickByUser();
                });
    std::vector<std::string> meldungen;
    std::function<void()> quittieren = [&] {
        r.loop.When([&f] { return f.Meldungsrahmen.Visible() && f.MeldungOkButton.Visible(); },
                    [&] {
                        meldungen.push_back(f.Meldungsfenster.Caption());
                        f.MeldungOkButton.ClickByUser();
                        quittieren();
                    });
    };
    quittieren();
    f.start.ClickByUser();

    EXPECT_EQ(fragen, std::vector<std::string>{r.T(53, 7)});
    int bloecke = 0;
    for (int befehl : fall.blockbefehle) bloecke += r.Anzahl(befehl);
    if (Ja()) {
        EXPECT_EQ(bloecke, fall.bloecke);
        EXPECT_EQ(f.StatusBar1.Panel("Spalte1").Text(), r.T(10, 7));
        return;
    }
    for (const auto& anfrage : r.M().Requests())
        EXPECT_EQ(anfrage.command, comm::KommandoStatusAbfrage) << anfrage.command;
    EXPECT_EQ(bloecke, 0);
    // The answer stands: a red line names the file and says why nothing was sent, with nothing
    // more to acknowledge.
    EXPECT_NE(f.Outputwindow.Text().find(std::string(kDatei) + ": " + r.T(54, 7)),
              std::string::npos)
        << f.Outputwindow.Text();
    EXPECT_TRUE(meldungen.empty());
    EXPECT_FALSE(f.Meldungsrahmen.Visible());
    EXPECT_FALSE(f.UebertragungLaeuft);
    EXPECT_FALSE(f.start.Enabled());
    EXPECT_NE(f.StatusBar1.Panel("Spalte1").Text(), r.T(10, 7));
}

INSTANTIATE_TEST_SUITE_P(Windows, DamagedImageTest,
                         ::testing::Combine(::testing::ValuesIn(kAbbildfenster), ::testing::Bool()),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param).name) +
                                                (std::get<1>(info.param) ? " yes" : " no");
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The window closed by its title bar while it asks: the run ends there, sends nothing and writes
// nothing more into the window; the question is gone when it opens again.
TEST_P(ClosedDuringTheQuestionTest, SendsNothingAndLeavesTheWindowAsItWas) {
    const Abbildfenster& fall = GetParam();
    DownloadRig r(fall.familie, fall.typ);
    r.loop.SetVirtualBudget(60 * 60 * 1000);
    platform::Bytes bild = DownloadRig::Abbild(fall.art, fall.variante);
    bild[fall.beschaedigt] ^= 0x01;
    firmware::Downloadrahmen& f = fall.waehlen(r, bild, kDatei);
    r.M().ClearLogs();
    bool gefragt = false;
    r.loop.When([&f] { return f.Meldungsrahmen.Visible() && f.MeldungNeinButton.Visible(); },
                [&] {
                    gefragt = true;
                    f.CloseByUser();
                });
    f.start.ClickByUser();

    EXPECT_TRUE(gefragt);
    for (const auto& anfrage : r.M().Requests())
        EXPECT_EQ(anfrage.command, comm::KommandoStatusAbfrage) << anfrage.command;
    EXPECT_EQ(f.Outputwindow.Text().find(r.T(54, 7)), std::string::npos);
    EXPECT_FALSE(f.UebertragungLaeuft);
    EXPECT_FALSE(f.Meldungsrahmen.Visible() && f.MeldungNeinButton.Visible());
}

INSTANTIATE_TEST_SUITE_P(Windows, ClosedDuringTheQuestionTest, ::testing::ValuesIn(kAbbildfenster),
                         [](const auto& info) {
                             std::string name(info.param.name);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A whole image of another kind in the window's folder (an STM32 head image among the head PIC
// images) is not taken for a damaged one: it is refused as made for another controller, with no
// question and nothing sent.
class OtherKindTest : public ::testing::TestWithParam<Abbildfenster> {};

TEST_P(OtherKindTest, IsRefusedAsMadeForAnotherController) {
    const Abbildfenster& fall = GetParam();
    ASSERT_TRUE(fall.fremd);
    DownloadRig r(fall.familie, fall.typ);
    r.loop.SetVirtualBudget(60 * 60 * 1000);
    firmware::Downloadrahmen& f =
        fall.waehlen(r, DownloadRig::Abbild(fall.fremd->first, fall.fremd->second), kDatei);
    ASSERT_TRUE(f.start.Enabled());
    r.M().ClearLogs();
    bool gefragt = false;
    r.loop.When([&f] { return f.Meldungsrahmen.Visible() && f.MeldungNeinButton.Visible(); },
                [&] {
                    gefragt = true;
                    f.MeldungNeinButton.ClickByUser();
                });
    std::vector<std::string> meldungen;
    r.loop.When([&f] { return f.Meldungsrahmen.Visible() && f.MeldungOkButton.Visible(); },
                [&] {
                    meldungen.push_back(f.Meldungsfenster.Caption());
                    f.MeldungOkButton.ClickByUser();
                });
    f.start.ClickByUser();

    EXPECT_FALSE(gefragt);
    EXPECT_EQ(meldungen, std::vector<std::string>{std::string(kDatei) + "\n" + r.T(55, 7)});
    for (const auto& anfrage : r.M().Requests())
        EXPECT_EQ(anfrage.command, comm::KommandoStatusAbfrage) << anfrage.command;
    EXPECT_FALSE(f.UebertragungLaeuft);
    EXPECT_FALSE(f.start.Enabled());
}

INSTANTIATE_TEST_SUITE_P(Windows, OtherKindTest, ::testing::ValuesIn([] {
                             std::vector<Abbildfenster> mitFremdem;
                             for (const Abbildfenster& f : kAbbildfenster)
                                 if (f.fremd) mitFremdem.push_back(f);
                             return mitFremdem;
                         }()),
                         [](const auto& info) {
                             std::string name(info.param.name);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A whole image is judged by its content: under a name whose sum digits are not its own it loads
// without a question.
TEST(DownloadFrameTest, ARenamedWholeImageLoadsWithoutAQuestion) {
    DownloadRig r(sim::Family::Standard);
    r.MeldungenQuittieren();
    r.Verbinden();
    const std::string name = "kopf(20260101)CS0000.PIC";
    r.Schreiben("Modul_PIC18/tv260_470/firmware", name,
                DownloadRig::Abbild(ImageKind::HeadPic, 0xBF));
    firmware::Downloadrahmen& f = FensterMitDatei<firmware::frmSoftwareUpdate>(r, 0, name);
    f.start.ClickByUser();
    EXPECT_TRUE(r.gezeigteMeldungen.empty());
    EXPECT_EQ(r.Anzahl(210) + r.Anzahl(212), 1704 + 1);
    EXPECT_EQ(f.StatusBar1.Panel("Spalte1").Text(), r.T(10, 7));
}

}  // namespace
