// The real program against machine-sim on a pseudo-terminal linked as COM1: a click on the
// computer picture finds the machine and the main window goes online with its type name.
// Real time, every wait bounded.

#include <chrono>
#include <ostream>
#include <thread>

#include "shell/detection_binding.h"
#include "tests/shell/real_program.h"
#include "tests/support/case_names.h"
#include "tests/support/real_loop_turns.h"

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

// The Dravlon and the STM32 compact controllers ask for the CAN route; their connect runs the
// detection, which goes on over that route to the identification.
struct CanWegFall {
    const char* familie;
    const char* typ;
    int bildlauf;  // the main window's scroll position that shows the family's computer
    int steuerungsfamilie;
    int maschinentyp;
    const char* typname;
};

void PrintTo(const CanWegFall& fall, std::ostream* os) { *os << fall.familie << ' ' << fall.typ; }

class CanWegEndToEndTest : public ::testing::TestWithParam<CanWegFall> {};

TEST_P(CanWegEndToEndTest, ConnectsOverTheCanRouteOnTheSamePort) {
    const CanWegFall& fall = GetParam();
    EchtesProgramm programm({"--com", "1", "--family", fall.familie, "--type", fall.typ});
    ASSERT_TRUE(programm.bereit);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();
    f.VScroll.SetValue(fall.bildlauf);
    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.verbindung.CanAktiv, state::kWahr);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, fall.steuerungsfamilie);
    EXPECT_EQ(p.maschine.Maschinentyp, fall.maschinentyp);
    EXPECT_EQ(p.maschine.MaschinentypName, fall.typname);
    EXPECT_EQ(f.Label_on_offline.Caption().rfind(p.texte.Texte[5][1], 0), 0u);
    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(p.verbindung.Online, 0);
}

INSTANTIATE_TEST_SUITE_P(Families, CanWegEndToEndTest,
                         ::testing::Values(CanWegFall{"dravlon", "34", 3, 3, 34, "T21F"},
                                           CanWegFall{"stm32compact", "40", 4, 6, 40, "TV12/16N"}),
                         testsupport::FallName{});

TEST(DetectionEndToEndTest, Stm32HeadIsFoundOverTheSecondLibraryOnTheSamePort) {
    EchtesProgramm programm({"--com", "1", "--family", "stm32head", "--type", "170"});
    ASSERT_TRUE(programm.bereit);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();
    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(p.verbindung.QtrvGewuenscht, state::kWahr);
    testsupport::TurnsUntil(
        programm.schleife, [&] { return p.maschine.Maschinentyp != -1; }, 5s);
    EXPECT_EQ(p.verbindung.QtrvAktiv, state::kWahr);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 5);
    EXPECT_EQ(p.maschine.Maschinentyp, 170);
    EXPECT_EQ(p.maschine.MaschinentypName, "T470K");
}

}  // namespace
