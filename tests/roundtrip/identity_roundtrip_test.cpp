// What the tool learns about a simulated machine through real telegrams: the mode flags of the
// status poll after a mode request, the greeting and the bus configuration of every head the
// simulation knows, and the identification of the single controllers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "comm/command_codes.h"
#include "comm/mode_control.h"
#include "sim/modes.h"
#include "tests/roundtrip/roundtrip_rig.h"

namespace roundtrip {
namespace {

using sim::Family;

const std::string Sechzehn(16, ' ');

// --- status poll -------------------------------------------------------------------------------

TEST(StatusRoundTripTest, ServiceModeRequestedAndLeftIsSeenInTheStatusPoll) {
    Pruefstand r(Family::Standard);
    const state::Modusflags& m = r.f.p.modus;
    r.Senden(comm::KommandoAnmeldung);  // greeting and configuration
    ASSERT_EQ(r.f.p.module.BuskonfigGueltig, kWahr);

    comm::ServiceModusEin(r.f.p);
    r.treiber.Ablauf();
    r.Senden(comm::KommandoStatusAbfrage);
    EXPECT_EQ(m.ServiceModusAktiv, kWahr);
    EXPECT_EQ(m.ModusNormal, kFalsch);
    EXPECT_EQ(m.StatB1, 0x10);

    // Leaving it greets the machine again; the configuration is not read a second time.
    comm::ServiceModusAus(r.f.u);
    r.treiber.Ablauf();
    r.Senden(comm::KommandoStatusAbfrage);
    EXPECT_EQ(m.ServiceModusAktiv, kFalsch);
    EXPECT_EQ(m.ModusNormal, kWahr);
    EXPECT_EQ(r.GehoerteBytes(), (std::vector<std::uint8_t>{230, 15, 16, 231, 1, 230, 1}));
}

// An STM32 head reports one nibble of its module tables and one module's error number per
// status answer; sixteen answers carry all of them.
TEST(StatusRoundTripTest, SixteenStatusPollsOfAnStm32HeadFillItsModuleTables) {
    Pruefstand r(Family::Stm32Head, 170);
    sim::Stm32HeadStatus& kopf = *r.maschine.State().headStatus;
    kopf.communication = {0x21, 0x43, 0x65};
    kopf.configured = {0x87, 0xA9, 0xCB};
    kopf.errorActive = {0xED, 0x1F};
    for (std::size_t i = 0; i < kopf.errorNumber.size(); ++i)
        kopf.errorNumber[i] = static_cast<std::uint8_t>(0x10 * i + 15 - i);
    r.Senden(comm::KommandoBuskonfigurationAnfrage);
    ASSERT_EQ(r.f.p.maschine.Steuerungsfamilie, 5);

    for (int i = 0; i < 16; ++i) r.Senden(comm::KommandoStatusAbfrage);

    const state::Modultabelle& t = r.f.p.module;
    EXPECT_EQ(Bytes(t.ModulStatusKomm.begin(), t.ModulStatusKomm.begin() + 3),
              Bytes(kopf.communication.begin(), kopf.communication.end()));
    EXPECT_EQ(Bytes(t.ModulStatusKonfig.begin(), t.ModulStatusKonfig.begin() + 3),
              Bytes(kopf.configured.begin(), kopf.configured.end()));
    EXPECT_EQ(Bytes(t.ModulFehlerAktiv.begin(), t.ModulFehlerAktiv.begin() + 2),
              Bytes(kopf.errorActive.begin(), kopf.errorActive.end()));
    EXPECT_EQ(Bytes(t.ModulFehlerNummer.begin(), t.ModulFehlerNummer.begin() + 16),
              Bytes(kopf.errorNumber.begin(), kopf.errorNumber.end()));
    EXPECT_EQ(t.StatusAntwortZaehler, 16);
}

// A module behind the head that the head was told to pass an update on to reports it in the
// status poll; what bit 1 and bit 7 mean depends on the head class and the bits beside them.
TEST(StatusRoundTripTest, AModuleSelectedForItsUpdateIsSeenInItsOwnModeFlag) {
    using M = state::Modusflags;
    struct Fall {
        Family familie;
        int typ;
        std::uint8_t selektor;
        state::VbBool M::*flag;
    };
    for (const Fall& f : {Fall{Family::Standard, 0, 148, &M::CleanmodulUpdateModus},
                          Fall{Family::Stm32Head, 150, 148, &M::CleanmodulUpdateModus},
                          Fall{Family::Stm32Head, 102, 146, &M::MfmUpdateModus},
                          Fall{Family::Stm32Head, 104, 146, &M::MfmUpdateModus},
                          Fall{Family::Stm32Head, 160, 147, &M::OnboardladerUpdateModus},
                          Fall{Family::Stm32Head, 170, 149, &M::ZapiUpdateModus}}) {
        SCOPED_TRACE(f.typ * 1000 + f.selektor);
        Pruefstand r(f.familie, f.typ);
        r.Senden(comm::KommandoBuskonfigurationAnfrage);
        r.f.p.tester.TesterKommando = f.selektor;
        r.Senden(comm::KommandoTestfunktionAnfrage);
        ASSERT_EQ(r.f.p.tester.TesterKommando, 0);
        r.Senden(comm::KommandoStatusAbfrage);

        const M& m = r.f.p.modus;
        for (auto flag :
             {&M::CleanmodulUpdateModus, &M::MfmUpdateModus, &M::OnboardladerUpdateModus,
              &M::ZapiUpdateModus, &M::DisplaytextModus, &M::BootloaderEinschritt})
            EXPECT_EQ(m.*flag, flag == f.flag ? kWahr : kFalsch);
        EXPECT_EQ(m.ModusNormal, kWahr);
    }
}

// --- greeting and bus configuration -------------------------------------------------------------

// The module table as the machine's configuration says: by slot, and by bus address where the
// head CPU (address 15 of a 4-bit descriptor) stands at 0.
void ModultabelleWieKonfiguriert(const Pruefstand& r) {
    const sim::BusConfiguration& k = r.maschine.State().identity.configuration;
    const state::Modultabelle& t = r.f.p.module;
    const bool stm32 = k.familyCode == sim::kFamilyCodeStm32Head;
    EXPECT_EQ(t.ModulAnzahl, k.slots.size());
    EXPECT_EQ(t.BuskonfigGueltig, kWahr);
    for (std::size_t i = 0; i < k.slots.size(); ++i) {
        const sim::ModuleSlot& s = k.slots[i];
        SCOPED_TRACE(int{s.address});
        EXPECT_EQ(t.ModulAdresse[i], s.address);
        EXPECT_EQ(t.ModulVariante[i], s.variant);
        EXPECT_EQ(t.ModulVersion[i], s.version);
        const std::size_t bus = !stm32 && s.address == 15 ? 0 : s.address;
        EXPECT_EQ(t.ModulVorhanden[bus], kWahr);
        EXPECT_EQ(t.ModulVarianteNachAdresse[bus], s.variant);
        if (stm32) {
            EXPECT_EQ(t.ModulVersionNachAdresse[bus], s.version);
        } else if (s.address == 15) {
            EXPECT_EQ(t.KopfCpuVersion, s.version);
        }
    }
}

TEST(GreetingRoundTripTest, AStandardMachineGreetsAndHandsItsConfigurationToTheModuleTable) {
    const char* namen[] = {"TV/X 260/470 K/J", "T330K", "ZW 310/350 K BAT", "T470K"};
    for (int typ = 0; typ <= 3; ++typ) {
        SCOPED_TRACE(typ);
        Pruefstand r(Family::Standard, typ);
        r.Senden(comm::KommandoAnmeldung);

        EXPECT_EQ(r.GehoerteBytes(), (std::vector<std::uint8_t>{230, 15, 16}));
        EXPECT_EQ(r.f.p.postfach.KommFehler, 0);
        EXPECT_EQ(r.f.p.maschine.Maschinentyp, typ);
        EXPECT_EQ(r.f.p.maschine.MaschinentypName, namen[typ]);
        EXPECT_EQ(r.f.p.maschine.Steuerungsfamilie, 0);
        ModultabelleWieKonfiguriert(r);
        // Cleaning module 1 at address 2, the service module at address 8 with its version text.
        EXPECT_EQ(r.f.p.module.Cleanmodul1Version, 0x53);
        EXPECT_EQ(r.f.p.module.ServicemodulVersion, 0x23);
        EXPECT_EQ(r.f.p.maschine.VersionsText, Sechzehn + "    Version:  2. 3");
        EXPECT_EQ(r.f.fenster.titelVersionsTexte.size(), 1u);
    }
}

TEST(GreetingRoundTripTest, AHybridModuleIsShownAsFamily4WithItsModules) {
    Pruefstand r(Family::HybridModule);
    r.Senden(comm::KommandoAnmeldung);

    EXPECT_EQ(r.f.p.postfach.KommFehler, 0);
    EXPECT_EQ(r.f.p.maschine.Steuerungsfamilie, 4);
    EXPECT_EQ(r.f.p.maschine.Maschinentyp, 50);
    EXPECT_EQ(r.f.p.maschine.MaschinentypName, "HybridmodulFestadresse-Maschine 1");
    EXPECT_EQ(r.f.fenster.gezeigteFamilien, std::vector<std::int16_t>{4});
    ModultabelleWieKonfiguriert(r);
    EXPECT_EQ(r.f.p.module.Cleanmodul1Version, 0x53);  // address 5 in this family
}

struct Stm32Erwartung {
    int untertyp;
    std::string name;
    int typ;  // as the tool keeps it
    std::vector<state::VbBool state::Maschinenidentitaet::*> gruppen;
};

// The STM32 head classes and type groups, written down from the protocol's table.
Stm32Erwartung Stm32Gruppe(int typ) {
    using M = state::Maschinenidentitaet;
    const M namen;
    if (typ == 150 || typ == 151)
        return {1, namen.TypNamenT350K[typ - 149], typ, {&M::TypGruppeT350K}};
    if (typ == 170 || typ == 171)
        return {1, namen.TypNamenT470K[typ - 169], typ, {&M::TypGruppeT470K}};
    if (typ == 160) return {2, "T24KL", typ, {&M::TypGruppeT24KL}};
    if (typ == 99) return {3, namen.TypNamenZW_Medium[1], 100, {&M::TypGruppeZW_Medium}};
    for (int bat : {102, 103, 106, 107, 110, 111})
        if (typ == bat)
            return {2,
                    namen.TypNamenZW_Medium[typ - 99],
                    typ,
                    {&M::TypGruppeZW_Medium, &M::TypGruppeZW_MediumBat}};
    return {3,
            namen.TypNamenZW_Medium[typ - 99],
            typ,
            {&M::TypGruppeZW_Medium, &M::TypGruppeZW_MediumVerbrenner}};
}

std::vector<state::VbBool state::Maschinenidentitaet::*> AlleGruppen() {
    using M = state::Maschinenidentitaet;
    return {&M::TypGruppeT350K,
            &M::TypGruppeT470K,
            &M::TypGruppeZW_Medium,
            &M::TypGruppeZW_MediumBat,
            &M::TypGruppeZW_MediumVerbrenner,
            &M::TypGruppeT24KL};
}

void GruppenPruefen(const state::Maschinenidentitaet& m, const Stm32Erwartung& e) {
    for (auto gruppe : AlleGruppen()) {
        const bool gesetzt = std::ranges::find(e.gruppen, gruppe) != e.gruppen.end();
        EXPECT_EQ(m.*gruppe, gesetzt ? kWahr : kFalsch);
    }
}

TEST(GreetingRoundTripTest, EverySTM32HeadIsClassifiedByItsHeadClassAndType) {
    for (int typ : sim::MachineTypesOf(Family::Stm32Head)) {
        SCOPED_TRACE(typ);
        Pruefstand r(Family::Stm32Head, typ);
        // The head greets with 50: it wants the second library's route, over which the hello
        // goes out again (the route belongs to the engine); the configuration follows there.
        r.f.p.postfach.Kommando = comm::KommandoAnmeldung;
        r.treiber.Austausch();
        EXPECT_EQ(r.f.p.verbindung.QtrvGewuenscht, kWahr);
        EXPECT_EQ(r.f.p.postfach.Kommando, comm::KommandoAnmeldung);

        r.Senden(comm::KommandoBuskonfigurationAnfrage);
        const Stm32Erwartung e = Stm32Gruppe(typ);
        const state::Maschinenidentitaet& m = r.f.p.maschine;
        EXPECT_EQ(r.f.p.postfach.KommFehler, 0);
        EXPECT_EQ(m.Steuerungsfamilie, 5);
        EXPECT_EQ(m.KopfUntertyp, e.untertyp);
        EXPECT_EQ(m.Maschinentyp, e.typ);
        EXPECT_EQ(m.MaschinentypName, e.name);
        GruppenPruefen(m, e);
        ModultabelleWieKonfiguriert(r);
    }
}

TEST(GreetingRoundTripTest, ACombustionHeadAfterABatteryHeadLeavesOnlyItsOwnGroup) {
    Pruefstand r(Family::Stm32Head, 106);
    r.Senden(comm::KommandoBuskonfigurationAnfrage);
    ASSERT_EQ(r.f.p.maschine.TypGruppeZW_MediumBat, kWahr);

    sim::BusConfiguration& k = r.maschine.State().identity.configuration;
    k.machineType = 109;
    k.headKind = 3;
    r.Senden(comm::KommandoBuskonfigurationAnfrage);
    GruppenPruefen(r.f.p.maschine, Stm32Gruppe(109));
    EXPECT_EQ(r.f.p.maschine.MaschinentypName, "ZW290_300KY");
}

// Configurations beyond the tables: an STM32 module address above 20 keeps its slot only, and a
// hybrid module reporting more modules than the answer's ten slots is read up to the tenth.
TEST(GreetingRoundTripTest, ConfigurationsBeyondTheTablesAreReadWithinThem) {
    Pruefstand kopf(Family::Stm32Head, 151);
    kopf.maschine.State().identity.configuration.slots.push_back({25, 2, 0x44});
    kopf.Senden(comm::KommandoBuskonfigurationAnfrage);
    const state::Modultabelle& t = kopf.f.p.module;
    EXPECT_EQ(kopf.f.p.postfach.KommFehler, 0);
    EXPECT_EQ(t.ModulAnzahl, 7);
    EXPECT_EQ(t.ModulAdresse[6], 25);
    EXPECT_EQ(t.ModulVariante[6], 2);
    EXPECT_EQ(t.ModulVersion[6], 0x44);
    EXPECT_EQ(std::ranges::count(t.ModulVorhanden, kWahr), 6);

    Pruefstand hybrid(Family::HybridModule);
    sim::BusConfiguration& k = hybrid.maschine.State().identity.configuration;
    while (k.slots.size() < 10) k.slots.push_back({12, 1, 0x31});
    k.reportedCount = 14;
    hybrid.Senden(comm::KommandoBuskonfigurationAnfrage);
    EXPECT_EQ(hybrid.f.p.postfach.KommFehler, 0);
    EXPECT_EQ(hybrid.f.p.module.ModulAnzahl, 14);
    EXPECT_EQ(hybrid.f.p.module.BuskonfigGueltig, kWahr);
    EXPECT_EQ(hybrid.f.p.module.ModulVersion[9], 0x31);
    EXPECT_EQ(hybrid.f.p.module.ModulVersion[10], 0);
    EXPECT_EQ(hybrid.f.p.module.ModulVorhanden[12], kWahr);
}

// A head in its boot loader greets with its own status: the tool shows its family and the boot
// mode without reading a configuration.
TEST(GreetingRoundTripTest, AHeadGreetingFromItsBootLoaderIsShownInBootMode) {
    for (const auto& [familie, status, anzeige] :
         {std::tuple{Family::HybridModule, 11, 4}, std::tuple{Family::Stm32Head, 12, 5}}) {
        SCOPED_TRACE(status);
        Pruefstand r(familie);
        r.Senden(comm::KommandoSoftwareUpdateModusEin);
        ASSERT_TRUE(sim::mode::InBootLoader(r.maschine));

        r.Senden(comm::KommandoAnmeldung);
        EXPECT_EQ(r.treiber.Schritte().back().antwort[3], status);
        EXPECT_EQ(r.f.p.maschine.Steuerungsfamilie, anzeige);
        EXPECT_EQ(r.f.p.modus.BootModusAktiv, kWahr);
        EXPECT_EQ(r.f.p.postfach.Kommando, 0);
        EXPECT_EQ(r.f.p.postfach.KommFehler, 0);
    }
}

// --- identification of the single controllers ----------------------------------------------------

struct Kennungsfall {
    const char* name;
    Family familie;
    int typ;
    std::int16_t familieVorher;  // the family the connect routine selected
    bool erkennung;              // detection runs
    std::int16_t familieNachher;
    std::uint8_t kopfAdresse;
    std::uint8_t anzahl;  // IdentModulAnzahl
    state::VbBool dravlon;
    state::VbBool stm32Kompakt;
    std::string versionsText;
};

TEST(IdentificationRoundTripTest, EverySingleControllerIdentifiesItselfToTheTool) {
    const std::string kompakt = Sechzehn + "    Version: 3.8";
    for (const Kennungsfall& f : {
             Kennungsfall{"hybrid", Family::Hybrid, 12, 1, false, 1, 128, 1, kFalsch, kFalsch, ""},
             Kennungsfall{"hybrid while detecting", Family::Hybrid, 10, 2, true, 1, 128, 1, kFalsch,
                          kFalsch, ""},
             Kennungsfall{"compact", Family::Compact, 20, 2, false, 2, 1, 1, kFalsch, kFalsch,
                          kompakt},
             Kennungsfall{"Dravlon", Family::Dravlon, 31, 3, false, 2, 1, 1, kWahr, kFalsch, ""},
             Kennungsfall{"Dravlon with charger", Family::Dravlon, 35, 3, false, 2, 1, 2, kWahr,
                          kFalsch, ""},
             Kennungsfall{"STM32 compact", Family::Stm32Compact, 40, 6, true, 2, 1, 1, kFalsch,
                          kWahr, ""},
         }) {
        SCOPED_TRACE(f.name);
        Pruefstand r(f.familie, f.typ);
        r.f.p.maschine.Steuerungsfamilie = f.familieVorher;
        r.f.p.erkennung.AutoAdressierungAktiv = f.erkennung ? kWahr : kFalsch;
        r.Senden(comm::KommandoKennungAnfrage);

        EXPECT_EQ(r.GehoerteBytes(), (std::vector<std::uint8_t>{250, 251}));
        EXPECT_EQ(r.f.p.postfach.KommFehler, 0);
        EXPECT_EQ(r.f.p.postfach.Kommando, 0);
        const state::Modultabelle& t = r.f.p.module;
        const auto& eintraege = r.maschine.State().identity.identification.entries;
        EXPECT_EQ(r.f.p.verbindung.SinglesteuerungModus, kWahr);
        EXPECT_EQ(r.f.p.maschine.Steuerungsfamilie, f.familieNachher);
        EXPECT_EQ(t.KopfAdresse, f.kopfAdresse);
        EXPECT_EQ(t.IdentModulAnzahl, f.anzahl);
        for (std::size_t i = 0; i < f.anzahl; ++i) {
            EXPECT_EQ(t.SingleModulAdresse[i], eintraege[i].node);
            EXPECT_EQ(t.SingleModulTyp[i], eintraege[i].moduleType);
            EXPECT_EQ(t.SingleMaschinenKennung[i], eintraege[i].machineCode);
            EXPECT_EQ(t.SingleModulVersion[i], eintraege[i].version);
        }
        EXPECT_EQ(r.f.p.maschine.DravlonErkannt, f.dravlon);
        EXPECT_EQ(r.f.p.maschine.Stm32KompaktErkannt, f.stm32Kompakt);
        EXPECT_EQ(r.f.p.maschine.VersionsText, f.versionsText);
        EXPECT_EQ(r.f.fenster.intervall, 30);
    }
}

TEST(IdentificationRoundTripTest, AStandardMachineHasNoIdentificationToGive) {
    Pruefstand r(Family::Standard);
    r.Senden(comm::KommandoKennungAnfrage);

    EXPECT_EQ(r.GehoerteBytes(), std::vector<std::uint8_t>{250});
    EXPECT_EQ(r.f.p.postfach.Kommando, 0);
    EXPECT_EQ(r.f.p.postfach.KommFehler, 0);
    EXPECT_EQ(r.f.p.verbindung.SinglesteuerungModus, kFalsch);
}

// A service module on the line answers the identification's second step busy, with its version;
// the tool takes it from version 0x52 on.
TEST(IdentificationRoundTripTest, AServiceModuleAnswersBusyWithItsVersion) {
    for (const auto& [version, genommen] : {std::pair{0x5B, 0x5B}, std::pair{0x23, 0}}) {
        SCOPED_TRACE(version);
        Pruefstand r(Family::Standard);
        r.maschine.State().identity.serviceModuleVersion = static_cast<std::uint8_t>(version);
        r.f.p.postfach.Kommando = comm::KommandoKennungErgebnis;
        r.treiber.Austausch();

        EXPECT_EQ(r.f.p.postfach.KommFehler, 0);
        EXPECT_EQ(r.f.p.postfach.BusyZaehler, 1);
        EXPECT_EQ(r.f.p.postfach.Kommando, comm::KommandoKennungErgebnis);
        EXPECT_EQ(r.f.p.module.ServicemodulVersion, genommen);
        EXPECT_EQ(r.f.p.maschine.VersionsText,
                  genommen != 0 ? Sechzehn + "    Version:  5. 11" : "");
    }
}

}  // namespace
}  // namespace roundtrip
