// What a new connection forgets of the machine before it, end to end against the simulated
// machines: the type group of an STM32 head must not make the next machine look the same.
#include "tests/comm/detection_rig.h"

namespace enginetest {
namespace {

using state::kFalsch;
using state::kWahr;
using Flagge = state::VbBool state::Maschinenidentitaet::*;

// --- the type group of an STM32 head ---------------------------------------------------------

struct NaechsteMaschine {
    const char* name;
    sim::Family familie;
    int typ;
    int position;  // of the family scroll bar before the click
};

class TypgruppeVergessen : public ::testing::WithParamInterface<NaechsteMaschine>,
                           public ErkennungTest {
protected:
    TypgruppeVergessen() : ErkennungTest(sim::Family::Stm32Head, 160) {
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

TEST_P(TypgruppeVergessen, AfterAT24KLTheNextMachineHasNoTypeGroup) {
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
    Maschinen, TypgruppeVergessen,
    ::testing::Values(NaechsteMaschine{"StandardByDetection", sim::Family::Standard, 1, 0},
                      NaechsteMaschine{"CompactByItsConnect", sim::Family::Compact, 20, 2},
                      NaechsteMaschine{"DravlonByItsConnect", sim::Family::Dravlon, 30, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
