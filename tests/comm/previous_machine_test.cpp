// What a new connection forgets of the machine before it, end to end against the simulated
// machines: a single controller that answered only from its boot loader, and the type group of
// an STM32 head, must not make the next machine look the same.
#include <algorithm>

#include "comm/mailbox_posting.h"
#include "sim/sim_options.h"
#include "tests/comm/detection_rig.h"

namespace enginetest {
namespace {

using state::kFalsch;
using state::kWahr;
using Flagge = state::VbBool state::Maschinenidentitaet::*;

// The head identifies itself from its boot loader, as machine-sim --boot-loader-only makes it.
void NurBootloader(sim::Machine& m) {
    sim::SimOptions optionen;
    optionen.bootLoaderOnly = true;
    sim::ApplyIdentificationOptions(optionen, m.State().identity);
}

// How a person connects: the scroll bar at the standard family runs detection, at the Dravlon
// family the Dravlon connect.
enum class Weg { Erkennung, DravlonVerbinden };
// How the link to the boot loader ends: a click on the computer picture, or a read that a window
// posts after the cable came off.
enum class Ende { Klick, VerbindungVerloren };

struct BootloaderFall {
    const char* name;
    sim::Family bootloaderFamilie;  // the controller behind the CAN route the first time
    Weg zuerst;                     // how it is connected
    Weg danach;                     // how a normal Dravlon is connected after it
    Flagge flagge;
    Ende ende = Ende::Klick;
};

class PreviousBootLoaderControllerTest : public ::testing::WithParamInterface<BootloaderFall>,
                                         public DetectionTest {
protected:
    PreviousBootLoaderControllerTest() : DetectionTest(sim::Family::Dravlon, 30) {}

    void Verbinden(Weg weg) {
        FamilieWaehlen(weg == Weg::Erkennung ? 0 : 3);
        Klick();
        Laufen(100);  // engine cycles refresh the status bar
    }
    std::string Modus() const { return fenster->Panel("Mode"); }
};

TEST_P(PreviousBootLoaderControllerTest, TheNextDravlonIsFoundAndTheLabelSaysWhatIsTrueAtEachStep) {
    const BootloaderFall& fall = GetParam();
    canFamilie = fall.bootloaderFamilie;
    CanMaschineMit(NurBootloader);
    Verbinden(fall.zuerst);
    ASSERT_EQ(p.verbindung.Online, 1);
    ASSERT_EQ(p.maschine.*fall.flagge, kWahr);
    EXPECT_EQ(p.maschine.Maschinentyp, -1);
    EXPECT_EQ(Zustand(), "(5,1) - (47,1)");
    EXPECT_EQ(Modus(), "(13,1)");

    if (fall.ende == Ende::Klick) {
        Klick();  // disconnects: the family is now the boot loader's, 3 or 6
        Laufen(100);
        EXPECT_EQ(Zustand(), "(7,1)");
    } else {
        canMaschine->maschine.PullCable();
        ASSERT_EQ(comm::LesenPosten(p, 7, 1, 0, 2), comm::Postergebnis::Gepostet);
        Bis([&] { return p.postfach.KommAbbruch == 1; });
        Laufen(100);
        EXPECT_EQ(Zustand(), "(9,1)");  // the link was lost
    }
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
    EXPECT_EQ(p.maschine.*fall.flagge, kFalsch);
    EXPECT_EQ(Modus(), "(14,1)");

    canFamilie = sim::Family::Dravlon;             // the next library start finds a normal T13N
    const Simulierte* vorige = canMaschine.get();  // replaced when the library starts again
    Verbinden(fall.danach);
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 3);
    EXPECT_EQ(p.maschine.Maschinentyp, 30);
    EXPECT_EQ(p.maschine.MaschinentypName, "T13N");
    EXPECT_EQ(p.maschine.CanBootloaderModus, kFalsch);
    EXPECT_EQ(p.maschine.Stm32KompaktBootloaderModus, kFalsch);
    // Found by its identification over a route started anew, not taken online on the old state.
    ASSERT_NE(canMaschine.get(), vorige);
    const auto& gehoert = canMaschine->maschine.Requests();
    EXPECT_TRUE(
        std::ranges::any_of(gehoert, [](const sim::Request& r) { return r.command == 251; }));
    EXPECT_EQ(Zustand(), "(5,1) - (10,1)");
    EXPECT_EQ(Modus(), "(10,1)-CAN");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PreviousBootLoaderControllerTest,
    ::testing::Values(BootloaderFall{"DravlonByItsConnectThenDetection", sim::Family::Dravlon,
                                     Weg::DravlonVerbinden, Weg::Erkennung,
                                     &state::Maschinenidentitaet::CanBootloaderModus},
                      BootloaderFall{"DravlonByDetectionThenItsConnect", sim::Family::Dravlon,
                                     Weg::Erkennung, Weg::DravlonVerbinden,
                                     &state::Maschinenidentitaet::CanBootloaderModus},
                      BootloaderFall{"Stm32CompactByDetectionThenDetection",
                                     sim::Family::Stm32Compact, Weg::Erkennung, Weg::Erkennung,
                                     &state::Maschinenidentitaet::Stm32KompaktBootloaderModus},
                      BootloaderFall{"DravlonLostThenDetection", sim::Family::Dravlon,
                                     Weg::DravlonVerbinden, Weg::Erkennung,
                                     &state::Maschinenidentitaet::CanBootloaderModus,
                                     Ende::VerbindungVerloren}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the type group of an STM32 head ---------------------------------------------------------

struct NaechsteMaschine {
    const char* name;
    sim::Family familie;
    int typ;
    int position;  // of the family scroll bar before the click
};

class PreviousStm32HeadTypeGroupTest : public ::testing::WithParamInterface<NaechsteMaschine>,
                                       public DetectionTest {
protected:
    PreviousStm32HeadTypeGroupTest() : DetectionTest(sim::Family::Stm32Head, 160) {
        QtrvMaschineMit([](sim::Machine& m) {
            sim::InstallFamily(m, sim::Family::Stm32Head, 160);
            m.State().identity.greetingStatus = 1;  // behind its route it talks directly
        });
    }
    // Another machine on the cable.
    void AndereMaschine(sim::Family familie, int typ) {
        Maschine().State() = sim::MachineState{};
        sim::InstallFamily(Maschine(), familie, typ);
    }
};

TEST_P(PreviousStm32HeadTypeGroupTest, AfterAT24KLTheNextMachineHasNoTypeGroup) {
    Klick();
    Bis([&] { return p.maschine.Maschinentyp == 160; });
    ASSERT_EQ(p.maschine.TypGruppeT24KL, kWahr);
    Klick();
    ASSERT_EQ(p.verbindung.Online, 0);
    Laufen(1000);  // a person's pause: the engine cycles offline

    const NaechsteMaschine& naechste = GetParam();
    AndereMaschine(naechste.familie, naechste.typ);
    FamilieWaehlen(naechste.position);
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Maschinentyp, naechste.typ);
    for (Flagge gruppe :
         {&state::Maschinenidentitaet::TypGruppeT350K, &state::Maschinenidentitaet::TypGruppeT470K,
          &state::Maschinenidentitaet::TypGruppeZW_Medium,
          &state::Maschinenidentitaet::TypGruppeZW_MediumBat,
          &state::Maschinenidentitaet::TypGruppeZW_MediumVerbrenner,
          &state::Maschinenidentitaet::TypGruppeT24KL})
        EXPECT_EQ(p.maschine.*gruppe, kFalsch);
}

INSTANTIATE_TEST_SUITE_P(
    NextMachines, PreviousStm32HeadTypeGroupTest,
    ::testing::Values(NaechsteMaschine{"StandardByDetection", sim::Family::Standard, 1, 0},
                      NaechsteMaschine{"CompactByItsConnect", sim::Family::Compact, 20, 2},
                      NaechsteMaschine{"DravlonByItsConnect", sim::Family::Dravlon, 30, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
