// The real program against machine-sim's STM32 compact controller on a pseudo-terminal linked as
// COM1: found over the CAN route, the controller's "&Software updaten..." (the head update's
// command, as the compact controllers show it) takes the firmware the sample generator wrote, the
// CAN library carries it, and the stage machine-sim dumped equals the file. Real time, every wait
// bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "firmware/firmware_windows.h"
#include "firmware/single_controller/frm_stm32_kompakt_software_update.h"
#include "platform/host_files.h"
#include "shell/frm_service.h"
#include "tests/shell/real_program.h"

namespace {

namespace fs = std::filesystem;
using endtoend::BeispieleSchreiben;
using endtoend::EchtesProgramm;

constexpr const char* kBeispiel = "sample_firmware.pic";

TEST(Stm32CompactEndToEndTest, TheSampleGoesThroughTheCanLibraryAndTheDumpEqualsIt) {
    TempFolder dumps;
    EchtesProgramm programm(
        {"--com", "1", "--family", "stm32compact", "--flash-dir", dumps.path().string()});
    ASSERT_TRUE(programm.bereit);
    ASSERT_TRUE(BeispieleSchreiben(programm.zuhause.path(), "stm32compact"));
    firmware::FirmwareFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::Anwendung& a = programm.anwendung;
    shell::frmService& haupt = a.Fenster<shell::frmService>();
    state::Programm& p = a.P();
    haupt.VScroll.SetValue(4);
    haupt.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);
    ASSERT_EQ(p.verbindung.CanAktiv, state::kWahr);
    ASSERT_EQ(p.maschine.Maschinentyp, 40);

    const fs::path datei =
        fs::path(a.HostPfad(p.pfade.MaschinendatenPfad + "Kompakt_STM32\\t12_16n\\firmware\\")) /
        kBeispiel;
    const auto bild = platform::ReadFileBytes(datei);
    ASSERT_TRUE(bild.ok()) << datei;

    auto& w = a.Fenster<firmware::STM32_Kompakt_SoftwareUpdate>();
    auto& schleife = programm.schleife;
    std::string ende;
    bool gestartet = false;
    // The person: chooses the sample, presses Start, reads the result and presses Fertig.
    schleife.When([&] { return w.Visible() && w.UpdateFile.ListCount() > 0; },
                  [&] {
                      w.UpdateFile.ClickItem(w.UpdateFile.FindItem(kBeispiel));
                      gestartet = w.start.Enabled();
                      if (gestartet) w.start.ClickByUser();
                      ende = w.StatusBar1.Panel("Spalte1").Text();
                      w.Fertig.ClickByUser();
                      if (w.Visible()) w.abbruch.ClickByUser();
                  });
    // Bounded: a run that hangs is aborted and the window closed.
    const auto notbremse = schleife.At(programm.uhr.NowMs() + 90000, [&] {
        p.firmware.UpdateAbbruch = state::kWahr;
        if (w.Visible()) w.abbruch.ClickByUser();
        if (w.Visible()) w.abbruch.ClickByUser();
    });
    ASSERT_TRUE(haupt.mnuKompaktLoadSoftware.Visible());
    ASSERT_FALSE(haupt.mnuLoadSoftware.Visible());
    haupt.mnuKompaktLoadSoftware.ClickByUser();
    schleife.Cancel(notbremse);

    ASSERT_TRUE(gestartet);
    EXPECT_EQ(ende, p.texte.Texte[10][7]);
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Maschinentyp, 40);
    const auto dump = platform::ReadFileBytes(dumps.path() / "node1-mode2-block1024.bin");
    ASSERT_TRUE(dump.ok());
    EXPECT_EQ(dump.value, bild.value);
}

}  // namespace
