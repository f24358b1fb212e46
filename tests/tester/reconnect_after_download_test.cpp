// Every family's firmware download as a technician runs it (the family's menu entry, the target
// and file chosen in the window, Start, Fertig), then the link as the download's end leaves it:
// the main window shows the link's real state, nothing is owed or refused and the engine rests,
// and the computer picture connects again (after a disconnect where the machine is online) with
// a link that holds.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "firmware/firmware_windows.h"
#include "firmware/single_controller/frm_dravlonsoftwaredownload.h"
#include "firmware/single_controller/frm_hybridsoftwaredownload.h"
#include "firmware/single_controller/frm_kompakt_software_download.h"
#include "firmware/single_controller/frm_stm32_kompakt_software_update.h"
#include "firmware/standard/frm_software_update.h"
#include "firmware/stm32head/hybrid_module_update.h"
#include "firmware/stm32head/stm32_head_update.h"
#include "platform/host_files.h"
#include "tests/firmware/download_rig.h"
#include "tests/firmware/module_download_rig.h"
#include "tests/support/case_names.h"
#include "tests/tester/reconnect_rig.h"
#include "ui/loop.h"

namespace testertest {
namespace {

using platform::Bytes;

// The window a case runs: its frame and its target list.
struct Ladefenster {
    firmware::Downloadrahmen& rahmen;
    ui::ComboBox& ziele;
};
template <class F>
Ladefenster Zugang(shell::Anwendung& a) {
    F& f = a.Fenster<F>();
    return {f, f.Maschinentyp};
}

struct Datei {
    std::string ordner;  // below the machine data, with '/'
    std::string name;
    // Made when a case runs: every test program builds the cases of all tests at its start.
    std::function<Bytes()> inhalt;
};

struct Downloadfall {
    testsupport::Verbindungsfall maschine;
    ui::Menu shell::frmService::*menue;
    Ladefenster (*fenster)(shell::Anwendung&);
    int ziel;                    // the target list's entry of the connected machine
    std::vector<Datei> dateien;  // the last one is the image chosen
    bool onlineAmEnde;           // the link as the download's end leaves it
    friend void PrintTo(const Downloadfall& f, std::ostream* os) { *os << f.maschine.name; }
};

// A head image of 0x80000 bytes: code in its first two pages, the rest empty, version 2.2
// (which the STM32 heads take without the switch image on the serial route).
Bytes Kopfbild() {
    Bytes b(0x80000, 0xFF);
    for (std::size_t i = 0x5000; i < 0x5000 + 4096; ++i) b[i] = static_cast<std::uint8_t>(i);
    b[0x7FFF0] = 2;
    b[0x7FFF1] = 2;
    testsupport::DownloadRig::SummeAusgleichen(b, 0x5FFE);
    return b;
}

std::vector<Downloadfall> Faelle() {
    using F = shell::frmService;
    using ladetest::Muster;
    return {
        // The head restarts and is greeted and detected again after the restart wait.
        {{"standard", sim::Family::Standard, 1, 0},
         &F::mnuLoadSoftware,
         Zugang<firmware::frmSoftwareUpdate>,
         1,
         {{"Modul_PIC18/T330K/firmware", "kopf.PIC",
           [] { return testsupport::DownloadRig::Abbild(firmware::ImageKind::HeadPic, 0xBF); }}},
         true},
        {{"STM32 head", sim::Family::Stm32Head, 100, 0},
         &F::mnuLoadSoftware,
         Zugang<firmware::M_KopfSTM32_SoftwareUpdate>,
         0,
         {{"Modul_STM32/ZW_Mediumrange/firmware", "kopf.PIC", Kopfbild}},
         true},
        {{"hybrid module", sim::Family::HybridModule, 50, 0},
         &F::mnuLoadSoftware,
         Zugang<firmware::M_Hybridmodul_SoftwareUpdate>,
         0,
         {{"hybridmodul/Hybridmaschine_1/firmware", "kopf.PIC", Kopfbild}},
         true},
        // The controller is reconnected in the run; the end's 254 then resets the link.
        {{"hybrid", sim::Family::Hybrid, 11, 1},
         &F::mnuHybridLoadSoftware,
         Zugang<firmware::hybridsoftwaredownload>,
         1,
         {{"hybrid", "bootloader_II.hex", [] { return Muster(6144, 3); }},
          {"hybrid/zw23_17/firmware", "probe.hex", [] { return Muster(32768, 11); }}},
         false},
        // The TV13/18 takes no firmware from this window: the TV12/13.
        {{"compact", sim::Family::Compact, 21, 2},
         &F::mnuKompaktLoadSoftware,
         Zugang<firmware::kompaktSoftwareDownload>,
         1,
         {{"kompakt/tv12_13/firmware", "probe.hex", [] { return Muster(18432, 11); }}},
         true},
        // Reconnected in the run.
        {{"Dravlon", sim::Family::Dravlon, 32, 3},
         &F::mnuDravlonKompaktLoadSoftware,
         Zugang<firmware::dravlonSoftwaredownload>,
         2,
         {{"dravlon/t17f/firmware", "probe.L_hex", [] { return Muster(18432, 5); }}},
         true},
        // Neither disconnected nor reconnected.
        {{"STM32 compact", sim::Family::Stm32Compact, 40, 4},
         &F::mnuKompaktLoadSoftware,
         Zugang<firmware::STM32_Kompakt_SoftwareUpdate>,
         0,
         {{"Kompakt_STM32/t12_16n/firmware", "probe.pic", [] { return Muster(20000, 9); }}},
         true},
    };
}

class ReconnectAfterDownloadTest : public ::testing::TestWithParam<Downloadfall>,
                                   public Wiederverbindungsrig {
public:
    ReconnectAfterDownloadTest()
        : Wiederverbindungsrig(GetParam().maschine, firmware::FirmwareFensterRegistrieren) {
        // The STM32 head sends every block of its image at the 50 ms tick.
        loop.SetVirtualBudget(60 * 60 * 1000);
    }

    void Schreiben(const Datei& d) {
        const std::filesystem::path ordner =
            std::filesystem::path(A().HostPfad(P().pfade.MaschinendatenPfad)) / d.ordner;
        std::filesystem::create_directories(ordner);
        ASSERT_TRUE(platform::WriteFileAtomic(ordner / d.name, d.inhalt()).ok());
    }

    // The technician opens the window from the family's menu, chooses the connected machine and
    // the image, presses Start and, once the run has ended, Fertig. Returns the first panel's
    // text at the end of the run.
    std::string Laden() {
        const Downloadfall& fall = GetParam();
        for (const Datei& d : fall.dateien) Schreiben(d);
        const std::string bild = fall.dateien.back().name;
        Ladefenster w = fall.fenster(A());
        std::string ende;
        loop.When([&] { return w.rahmen.Visible(); },
                  [&] {
                      w.ziele.SelectItemByUser(fall.ziel);
                      const int i = w.rahmen.UpdateFile.FindItem(bild);
                      if (i >= 0) w.rahmen.UpdateFile.ClickItem(i);
                      if (w.rahmen.start.Enabled()) w.rahmen.start.ClickByUser();
                      ende = w.rahmen.StatusBar1.Panel("Spalte1").Text();
                      if (w.rahmen.Fertig.Enabled()) w.rahmen.Fertig.ClickByUser();
                      if (w.rahmen.Visible()) w.rahmen.abbruch.ClickByUser();
                  });
        (Haupt().*fall.menue).ClickByUser();
        return ende;
    }
    // The machine heard the image's end block (either block command).
    bool EndblockGehoert() const {
        for (const auto& r : maschine.maschine.Requests()) {
            if ((r.command == 210 || r.command == 212) && r.data.size() >= 2 && r.data[0] == 0xAA &&
                r.data[1] == 0xAA)
                return true;
        }
        return false;
    }
};

TEST_P(ReconnectAfterDownloadTest, TheDownloadsEndShowsTheLinkAndOneClickConnectsAgain) {
    const Downloadfall& fall = GetParam();
    Computerbild();
    ASSERT_EQ(P().verbindung.Online, 1);
    ASSERT_EQ(P().maschine.Maschinentyp, fall.maschine.typ.value());
    M().ClearLogs();

    EXPECT_EQ(Laden(), T(10, 7)) << "the download completed";
    ASSERT_FALSE(fall.fenster(A()).rahmen.Visible());
    EXPECT_TRUE(EndblockGehoert());
    // The longest restart wait, the greeting and the detection after it.
    loop.WaitFor(45000);
    EXPECT_EQ(P().verbindung.Online, fall.onlineAmEnde ? 1 : 0);
    Pruefen("after the download");

    if (P().verbindung.Online == 1) {
        EXPECT_EQ(P().maschine.Maschinentyp, fall.maschine.typ.value());
        Computerbild();
        EXPECT_EQ(P().verbindung.Online, 0);
        Pruefen("disconnected");
    }
    M().ClearLogs();
    Computerbild();
    EXPECT_EQ(P().verbindung.Online, 1) << "one click connects again";
    loop.WaitFor(5000);
    EXPECT_EQ(P().verbindung.Online, 1) << "the link holds";
    EXPECT_EQ(P().maschine.Maschinentyp, fall.maschine.typ.value());
    Pruefen("connected again");
}

INSTANTIATE_TEST_SUITE_P(Families, ReconnectAfterDownloadTest, ::testing::ValuesIn(Faelle()),
                         testsupport::FallName());

}  // namespace
}  // namespace testertest
