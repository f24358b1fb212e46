// The real program against machine-sim on a pseudo-terminal linked as COM1: a compact TV12/13 is
// connected, "&Displaytexte laden..." loads an 8,192-byte sample, the machine is online again
// afterwards and the stage machine-sim dumped equals the file. Real time, every wait bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "firmware/firmware_windows.h"
#include "firmware/single_controller/frm_kompakt_text_download.h"
#include "platform/host_files.h"
#include "tests/firmware/module_download_rig.h"
#include "tests/shell/real_program.h"

namespace {

namespace fs = std::filesystem;
using endtoend::EchtesProgramm;

TEST(ModuleDownloadEndToEndTest, CompactTextsReachMachineSimWholeAndTheMachineComesBack) {
    TempFolder dumps;
    EchtesProgramm programm({"--com", "1", "--family", "compact", "--type", "21", "--flash-dir",
                             dumps.path().string()});
    ASSERT_TRUE(programm.bereit);
    firmware::FirmwareFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::frmService& haupt = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();
    haupt.VScroll.SetValue(2);
    haupt.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);
    ASSERT_EQ(p.maschine.Maschinentyp, 21);

    const platform::Bytes bild = ladetest::Muster(8192, 5);
    const fs::path ordner =
        fs::path(programm.anwendung.HostPfad(p.pfade.MaschinendatenPfad)) / "kompakt/tv12_13/texte";
    fs::create_directories(ordner);
    ASSERT_TRUE(platform::WriteFileAtomic(ordner / "sample_texte_8192.hex", bild).ok());

    firmware::kompaktTextDownload& w = programm.anwendung.Fenster<firmware::kompaktTextDownload>();
    std::string ende;
    bool gestartet = false;
    // The person: chooses the file, presses Start, reads the result and presses Fertig.
    programm.schleife.When(
        [&] { return w.Visible() && w.UpdateFile.ListCount() > 0; },
        [&] {
            w.UpdateFile.ClickItem(w.UpdateFile.FindItem("sample_texte_8192.hex"));
            gestartet = w.start.Enabled();
            if (gestartet) w.start.ClickByUser();
            ende = w.StatusBar1.Panel("Spalte1").Text();
            w.Fertig.ClickByUser();
            if (w.Visible()) w.abbruch.ClickByUser();
        });
    // Bounded: a run that hangs is aborted and the window closed.
    programm.schleife.At(programm.uhr.NowMs() + 60000, [&w] {
        if (w.Visible()) w.abbruch.ClickByUser();
        if (w.Visible()) w.abbruch.ClickByUser();
    });
    haupt.mnuKompaktLoadTexte.ClickByUser();

    ASSERT_TRUE(gestartet);
    EXPECT_EQ(ende, p.texte.Texte[10][7]);
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Maschinentyp, 21);
    const auto dump = platform::ReadFileBytes(dumps.path() / "node1-mode2-block20480.bin");
    ASSERT_TRUE(dump.ok());
    EXPECT_EQ(dump.value, bild);
}

}  // namespace
