// The real program against machine-sim on a pseudo-terminal linked as COM1: a click on the
// computer picture finds the machine and the main window goes online with its type name.
// Real time, every wait bounded.

#include <chrono>
#include <thread>

#include "shell/detection_binding.h"
#include "tests/shell/real_program.h"

namespace {

using namespace std::chrono_literals;
using endtoend::EchtesProgramm;

TEST(DetectionEndToEndTest, ClickOnTheComputerPictureFindsTheSimulatedStandardMachine) {
    EchtesProgramm programm({"--com", "1", "--family", "standard", "--type", "1"});
    ASSERT_TRUE(programm.bereit);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();

    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Maschinentyp, 1);
    EXPECT_EQ(p.maschine.MaschinentypName, "T330K");
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 0);
    EXPECT_EQ(f.Label_on_offline.Caption().rfind(p.texte.Texte[5][1], 0), 0u);
    // The title names the service module before its version (0x23).
    EXPECT_NE(f.Caption().find("Servicemodul    Version:  2. 3"), std::string::npos) << f.Caption();

    f.DisplayComputer[0].ClickByUser();  // the second click disconnects
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(f.getComOpen());
}

TEST(DetectionEndToEndTest, DravlonFamilyConnectsOverTheCanRouteOnTheSamePort) {
    EchtesProgramm programm({"--com", "1", "--family", "dravlon", "--type", "34"});
    ASSERT_TRUE(programm.bereit);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();
    f.VScroll.SetValue(3);
    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.verbindung.CanAktiv, state::kWahr);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 3);
    EXPECT_EQ(p.maschine.Maschinentyp, 34);
    EXPECT_EQ(p.maschine.MaschinentypName, "T21F");
    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(p.verbindung.Online, 0);
}

// The STM32 compact controller asks for the CAN route; its connect runs the detection, which
// goes on over that route to the identification.
TEST(DetectionEndToEndTest, Stm32CompactFamilyConnectsOverTheCanRouteOnTheSamePort) {
    EchtesProgramm programm({"--com", "1", "--family", "stm32compact", "--type", "40"});
    ASSERT_TRUE(programm.bereit);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();
    f.VScroll.SetValue(4);
    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.verbindung.CanAktiv, state::kWahr);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 6);
    EXPECT_EQ(p.maschine.Maschinentyp, 40);
    EXPECT_EQ(p.maschine.MaschinentypName, "TV12/16N");
    EXPECT_EQ(f.Label_on_offline.Caption().rfind(p.texte.Texte[5][1], 0), 0u);
    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(p.verbindung.Online, 0);
}

TEST(DetectionEndToEndTest, Stm32HeadIsFoundOverTheSecondLibraryOnTheSamePort) {
    EchtesProgramm programm({"--com", "1", "--family", "stm32head", "--type", "170"});
    ASSERT_TRUE(programm.bereit);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();
    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(p.verbindung.QtrvGewuenscht, state::kWahr);
    const auto ende = std::chrono::steady_clock::now() + 5s;
    while (p.maschine.Maschinentyp == -1 && std::chrono::steady_clock::now() < ende)
        programm.schleife.DoEvents();
    EXPECT_EQ(p.verbindung.QtrvAktiv, state::kWahr);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 5);
    EXPECT_EQ(p.maschine.Maschinentyp, 170);
    EXPECT_EQ(p.maschine.MaschinentypName, "T470K");
}

}  // namespace
