// The bus configuration 16 of standard machines, the hybrid module and the STM32 head, built
// byte by byte: status 3, count 4, slot i descriptor 5 + 2i and version 6 + 2i, type 25,
// family byte 26 (high nibble head class, low nibble family code), 27 and 28 unused.
#include "comm/configuration_answer.h"

#include <gtest/gtest.h>

#include "tests/comm/comm_fixture.h"

namespace {

using namespace commtest;

// One module entry of the answer. The descriptor packs address and variant, and the split depends
// on the machine: the standard and hybrid tests keep the address in the low four bits, so 0x21 is
// address 1, variant 2; the STM32 head keeps it in the low five, so the same 0x21 is address 1,
// variant 1.
struct Slot {
    std::uint8_t descriptor;
    std::uint8_t version;
};

// The count is written as given and not derived from the slots, so a test can report more modules
// than it lists (15 with ten slots) or fewer (3 with four).
Bytes Konfiguration(std::uint8_t typ, std::uint8_t familienByte, std::uint8_t anzahl,
                    const std::vector<Slot>& slots) {
    // Index j holds position j + 3, which puts the type of position 25 at b[22]. Slots that are
    // not listed stay zero.
    Bytes b(26, 0);  // positions 3..28
    b[0] = 1;        // status
    b[1] = anzahl;
    // Slot 9 ends at b[21]. A slot 10 would land on b[22] and b[23], the type and family bytes, so
    // entries past the tenth are dropped without notice.
    for (std::size_t i = 0; i < slots.size() && i < 10; ++i) {
        b[2 + 2 * i] = slots[i].descriptor;
        b[3 + 2 * i] = slots[i].version;
    }
    b[22] = typ;
    b[23] = familienByte;
    return b;
}

void Beantworten16(Umfeld& f, const Bytes& konfiguration) { Beantworten(f, 16, 27, konfiguration); }

// The two bytes sent, followed by the identity expected from them. An unknown machine is expected
// with type -1 and an empty name.
struct TypFall {
    std::uint8_t typ;
    std::uint8_t familienByte;
    std::int16_t familie;       // Steuerungsfamilie afterwards
    std::int16_t maschinentyp;  // -1: not known
    std::string name;
};

// The type counts within the family that the low nibble names: type 2 is known under code 0 but
// not under code 7. Type 50 also arrives with code 0 and still gives family 4, so the type decides
// for the hybrid module.
TEST(ConfigurationAnswerTest, StandardFamilyTypesAndTheHybridModule) {
    const std::vector<TypFall> faelle = {
        {0, 0x00, 0, 0, "TV/X 260/470 K/J"},
        {1, 0x00, 0, 1, "T330K"},
        {2, 0x00, 0, 2, "ZW 310/350 K BAT"},
        {3, 0x00, 0, 3, "T470K"},
        {50, 0x00, 4, 50, "HybridmodulFestadresse-Maschine 1"},
        {4, 0x00, 0, -1, ""},
        {2, 0x07, 0, -1, ""},  // family code 7: unknown
    };
    for (const TypFall& fall : faelle) {
        // The casts make the trace print numbers; a std::uint8_t would be streamed as a character.
        SCOPED_TRACE(::testing::Message()
                     << "type " << int(fall.typ) << ", family byte " << int(fall.familienByte));
        Umfeld f;
        // The leftover name shows that an unknown type clears it; starting from an empty name, the
        // last two cases would pass even if nothing were written.
        f.p.maschine.MaschinentypName = "old";
        Beantworten16(f, Konfiguration(fall.typ, fall.familienByte, 1, {{0x0F, 0x31}}));
        EXPECT_EQ(f.p.maschine.Steuerungsfamilie, fall.familie);
        EXPECT_EQ(f.p.maschine.Maschinentyp, fall.maschinentyp);
        EXPECT_EQ(f.p.maschine.MaschinentypName, fall.name);
        EXPECT_EQ(f.p.maschine.KonfigFamilienByte, fall.familienByte);
        const bool bekannt = fall.maschinentyp != -1;
        // an unknown machine is retried once (no FehlerZaehler 2) and stays in the mailbox
        EXPECT_EQ(f.p.postfach.KommFehler, bekannt ? 0 : 105);
        EXPECT_EQ(f.p.postfach.FehlerZaehler, 0);
        EXPECT_EQ(f.p.postfach.Kommando, bekannt ? 0 : 16);
        EXPECT_EQ(f.p.postfach.KommandoFertig, bekannt ? kWahr : kFalsch);
    }
}

// Two kinds of table are filled. ModulAdresse, ModulVariante and ModulVersion are indexed by slot,
// ModulVorhanden and ModulVarianteNachAdresse by module address. Slot 3 with descriptor 0x13
// therefore shows up as variant 1 in ModulVarianteNachAdresse[3].
TEST(ConfigurationAnswerTest, StandardModuleTableByAddress) {
    Umfeld f;
    // This text becomes the module name in the version line checked at the end.
    f.p.texte.Texte[7][2] = "Servicemodul";
    auto& t = f.p.module;
    t.ModulVorhanden[10] = kWahr;  // an earlier machine's entry beyond the slots
    Beantworten16(f, Konfiguration(2, 0x00, 6,
                                   {{0xFF, 0x40},     // head CPU, variant 15 counts as 0
                                    {0x21, 0x12},     // drive module, variant 2
                                    {0x02, 0x13},     // clean module 1
                                    {0x13, 0x14},     // clean module 2, variant 1
                                    {0x08, 0x23},     // service module 2.3
                                    {0x0A, 0x99}}));  // address 10: slot only
    EXPECT_EQ(t.ModulAnzahl, 6);
    EXPECT_EQ(t.BuskonfigGueltig, kWahr);
    EXPECT_EQ(t.KopfCpuVersion, 0x40);
    EXPECT_EQ(t.ModulVorhanden[0], kWahr);
    EXPECT_EQ(t.ModulVarianteNachAdresse[0], 0);
    EXPECT_EQ(t.ModulVariante[0], 0);
    // The slot table keeps the address as sent, 15, while the tables by address file the head
    // under entry 0.
    EXPECT_EQ(t.ModulAdresse[0], 15);
    EXPECT_EQ(t.ModulVorhanden[1], kWahr);
    EXPECT_EQ(t.ModulVarianteNachAdresse[1], 2);
    EXPECT_EQ(t.ModulAdresse[1], 1);
    EXPECT_EQ(t.ModulVariante[1], 2);
    EXPECT_EQ(t.ModulVersion[1], 0x12);
    EXPECT_EQ(t.Cleanmodul1Version, 0x13);
    EXPECT_EQ(t.Cleanmodul2Version, 0x14);
    EXPECT_EQ(t.ModulVarianteNachAdresse[3], 1);
    EXPECT_EQ(t.ServicemodulVersion, 0x23);
    EXPECT_EQ(t.ModulVorhanden[8], kWahr);
    EXPECT_EQ(t.ModulAdresse[5], 10);
    EXPECT_EQ(t.ModulVersion[5], 0x99);
    // No descriptor above carries address 4, so its entry stays false.
    EXPECT_EQ(t.ModulVorhanden[4], kFalsch);
    EXPECT_EQ(t.ModulVorhanden[10], kWahr) << "the configuration clears no address itself";
    // Version 0x23 is split into its nibbles, 2 and 3. The line is 16 blanks, the module name and
    // the version part, and the window must have received it exactly once.
    EXPECT_EQ(f.p.maschine.VersionsText, std::string(16, ' ') + "Servicemodul    Version:  2. 3");
    EXPECT_EQ(f.fenster.titelVersionsTexte, (std::vector<std::string>{f.p.maschine.VersionsText}));
}

// Both answers go to the same Umfeld, so the second meets the text of the first. 0x2B also shows
// that the low nibble is printed in decimal, as 11.
TEST(ConfigurationAnswerTest, ServiceModuleVersionTextIsReplacedNotAppended) {
    Umfeld f;
    Beantworten16(f, Konfiguration(0, 0x00, 1, {{0x08, 0x23}}));
    Beantworten16(f, Konfiguration(0, 0x00, 1, {{0x08, 0x2B}}));
    const std::string anfang = std::string(16, ' ') + "    Version: ";
    // The window gets one complete text per answer, the second without any remains of the first.
    EXPECT_EQ(f.fenster.titelVersionsTexte,
              (std::vector<std::string>{anfang + " 2. 3", anfang + " 2. 11"}));
    EXPECT_EQ(f.p.maschine.VersionsText, anfang + " 2. 11");
}

// A reported module count and whether the configuration is valid with it.
struct AnzahlFall {
    std::uint8_t anzahl;
    state::VbBool gueltig;
};

// No slots are sent, so validity follows the count byte alone. The four values sit on both sides
// of each limit; 19 is valid although an answer has room for just ten slots.
TEST(ConfigurationAnswerTest, ValidWithOneTo19Modules) {
    // The type is spelled out for each element because a range-for cannot deduce it from bare
    // nested braces.
    for (const AnzahlFall fall : {AnzahlFall{0, kFalsch}, AnzahlFall{1, kWahr},
                                  AnzahlFall{19, kWahr}, AnzahlFall{20, kFalsch}}) {
        SCOPED_TRACE(int(fall.anzahl));
        Umfeld f;
        Beantworten16(f, Konfiguration(1, 0x00, fall.anzahl, {}));
        EXPECT_EQ(f.p.module.BuskonfigGueltig, fall.gueltig);
    }
}

TEST(ConfigurationAnswerTest, HybridModuleReadsItsCountButNeverPastTheTenSlots) {
    Umfeld f;
    auto& t = f.p.module;
    // The marker makes an eleventh read visible. Slot 10 would take its version from position 26,
    // the family byte, which is 0 here, and so overwrite 0xEE.
    t.ModulVersion.fill(0xEE);
    std::vector<Slot> slots;
    // Each slot starts at address 11 with its own index as version; slots 4 to 9 keep this, which
    // gives the 9 expected in ModulVersion[9] and the entry at address 11.
    for (std::uint8_t i = 0; i < 10; ++i) slots.push_back({0x0B, static_cast<std::uint8_t>(i)});
    slots[0] = {0x0F, 0x51};  // head
    // The clean modules sit at addresses 5 and 6 here, not at 2 and 3 as in the standard table, so
    // the same address means another module depending on the family.
    slots[1] = {0x35, 0x52};  // address 5, variant 3: clean module 1
    slots[2] = {0x06, 0x53};  // clean module 2
    slots[3] = {0x09, 0x54};  // address 9: not a hybrid-module address
    // The count 15 is above the ten slots but within 1 to 19: reading has to stop at ten while
    // ModulAnzahl and the validity still use 15.
    Bytes antwort = Konfiguration(50, 0x00, 15, slots);
    Beantworten16(f, antwort);
    EXPECT_EQ(f.p.maschine.Steuerungsfamilie, 4);
    EXPECT_EQ(t.ModulAnzahl, 15);
    EXPECT_EQ(t.BuskonfigGueltig, kWahr) << "follows the reported count";
    EXPECT_EQ(t.ModulVersion[9], 9);
    EXPECT_EQ(t.ModulVersion[10], 0xEE) << "no eleventh slot is read";
    EXPECT_EQ(t.KopfCpuVersion, 0x51);
    EXPECT_EQ(t.ModulVorhanden[0], kWahr);
    EXPECT_EQ(t.Cleanmodul1Version, 0x52);
    EXPECT_EQ(t.ModulVarianteNachAdresse[5], 3);
    EXPECT_EQ(t.Cleanmodul2Version, 0x53);
    EXPECT_EQ(t.ModulVorhanden[9], kFalsch);
    EXPECT_EQ(t.ModulVorhanden[11], kWahr);
}

// The opposite case to the count of 15: below ten, the count itself ends the reading. The fourth
// slot is really in the answer, so its version 4 would appear in ModulVersion[3] if it were read.
TEST(ConfigurationAnswerTest, HybridModuleWithThreeModulesReadsThreeSlots) {
    Umfeld f;
    auto& t = f.p.module;
    Beantworten16(f, Konfiguration(50, 0x00, 3, {{0x0F, 1}, {0x01, 2}, {0x02, 3}, {0x0C, 4}}));
    EXPECT_EQ(t.ModulVorhanden[2], kWahr);
    EXPECT_EQ(t.ModulVorhanden[12], kFalsch) << "slot 3 lies beyond the count";
    EXPECT_EQ(t.ModulVersion[3], 0);
}

// name only labels the trace, and name2 is the expected machine name. gruppen lists the group
// flags expected true, as pointers to members, so that one loop can check every flag in alle.
struct Stm32Fall {
    const char* name;
    std::uint8_t kopfUntertyp;
    std::uint8_t typ;
    std::int16_t maschinentyp;
    std::string name2;
    std::vector<state::VbBool state::Maschinenidentitaet::*> gruppen;
};

// The head class selects which types are accepted: 160 is T24KL on class 2 but unknown on class 1.
// Type 99 on class 3 is stored as 100, the one case here where the stored type differs from a
// known type sent.
TEST(ConfigurationAnswerTest, Stm32HeadTypeGroups) {
    using M = state::Maschinenidentitaet;
    const std::vector<Stm32Fall> faelle = {
        {"T350K", 1, 150, 150, "T350K", {&M::TypGruppeT350K}},
        {"T470K variant", 1, 171, 171, "T470K_QUENNT", {&M::TypGruppeT470K}},
        {"battery medium",
         2,
         106,
         106,
         "ZW270_280KQa",
         {&M::TypGruppeZW_Medium, &M::TypGruppeZW_MediumBat}},
        {"T24KL", 2, 160, 160, "T24KL", {&M::TypGruppeT24KL}},
        {"combustion medium",
         3,
         115,
         115,
         "ZW290_300KTovel",
         {&M::TypGruppeZW_Medium, &M::TypGruppeZW_MediumVerbrenner}},
        {"early combustion head 99", 3, 99, 100, "ZW270_260KH", {&M::TypGruppeZW_Medium}},
        {"battery type on a combustion head", 3, 102, -1, "", {}},
        {"T24KL on head class 1", 1, 160, -1, "", {}},
    };
    const std::vector<state::VbBool M::*> alle = {&M::TypGruppeT350K,
                                                  &M::TypGruppeT470K,
                                                  &M::TypGruppeZW_Medium,
                                                  &M::TypGruppeZW_MediumBat,
                                                  &M::TypGruppeZW_MediumVerbrenner,
                                                  &M::TypGruppeT24KL};
    for (const Stm32Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Umfeld f;
        // With each flag set beforehand, a flag that is not cleared fails the check, also for the
        // unknown types, which must end with no group at all.
        for (auto g : alle) f.p.maschine.*g = kWahr;  // an earlier machine
        Beantworten16(
            f, Konfiguration(fall.typ, static_cast<std::uint8_t>(fall.kopfUntertyp << 4 | 5), 2,
                             {{0x01, 0x10}}));
        // The family is 5 even where the type is unknown; it comes from the family byte and does
        // not depend on the type being found.
        EXPECT_EQ(f.p.maschine.Steuerungsfamilie, 5);
        EXPECT_EQ(f.p.maschine.KopfUntertyp, fall.kopfUntertyp);
        EXPECT_EQ(f.p.maschine.KonfigFamilienCode, 5);
        EXPECT_EQ(f.p.maschine.Maschinentyp, fall.maschinentyp);
        EXPECT_EQ(f.p.maschine.MaschinentypName, fall.name2);
        for (auto g : alle) {
            const bool gesetzt = std::ranges::find(fall.gruppen, g) != fall.gruppen.end();
            EXPECT_EQ(f.p.maschine.*g, gesetzt ? kWahr : kFalsch);
        }
        EXPECT_EQ(f.p.postfach.KommFehler, fall.maschinentyp == -1 ? 105 : 0);
    }
}

// The same Umfeld sees two machines in turn, 0x25 with type 102 and then 0x35 with type 104. The
// shared medium group holds for both, while the battery group has to go.
TEST(ConfigurationAnswerTest, CombustionAfterBatteryMachineKeepsOnlyTheCombustionGroup) {
    Umfeld f;
    Beantworten16(f, Konfiguration(102, 0x25, 1, {}));
    // Without the battery group set here, the later check that it is cleared would prove nothing.
    ASSERT_EQ(f.p.maschine.TypGruppeZW_MediumBat, kWahr);
    Beantworten16(f, Konfiguration(104, 0x35, 1, {}));
    EXPECT_EQ(f.p.maschine.TypGruppeZW_MediumBat, kFalsch);
    EXPECT_EQ(f.p.maschine.TypGruppeZW_MediumVerbrenner, kWahr);
    EXPECT_EQ(f.p.maschine.TypGruppeZW_Medium, kWahr);
}

// 0x74 is 011 10100 in bits: variant 3, address 20. Split into nibbles it would be address 4. 0xF5
// gives variant 7, address 21, which is kept in the slot tables.
TEST(ConfigurationAnswerTest, Stm32HeadModulesUseFiveAddressBitsAndSkipAddressesAbove20) {
    Umfeld f;
    auto& t = f.p.module;
    t.ModulVariante[3] = 0x77;  // a slot with descriptor 0 keeps the rest of its entry
    // The count is 4, yet the fifth slot is expected in the tables as well: unlike with the hybrid
    // module, the count does not end the reading here.
    Beantworten16(f, Konfiguration(150, 0x15, 4,
                                   {{0x21, 0x30},     // address 1 (head), variant 1
                                    {0x45, 0x31},     // address 5: clean module 1, variant 2
                                    {0x74, 0x32},     // address 20, variant 3
                                    {0x00, 0x99},     // empty slot
                                    {0xF5, 0x33}}));  // address 21, variant 7: slot only
    EXPECT_EQ(t.ModulAdresse[0], 1);
    EXPECT_EQ(t.ModulVariante[0], 1);
    EXPECT_EQ(t.ModulVorhanden[1], kWahr);
    // The head has address 1 here and is filed under entry 1, not under 0 as in the standard
    // table.
    EXPECT_EQ(t.ModulVersionNachAdresse[1], 0x30);
    EXPECT_EQ(t.Cleanmodul1Version, 0x31);
    EXPECT_EQ(t.ModulVarianteNachAdresse[5], 2);
    EXPECT_EQ(t.ModulVorhanden[20], kWahr);
    EXPECT_EQ(t.ModulVarianteNachAdresse[20], 3);
    EXPECT_EQ(t.ModulVersionNachAdresse[20], 0x32);
    EXPECT_EQ(t.ModulAdresse[3], 0);
    EXPECT_EQ(t.ModulVariante[3], 0x77);
    // The 0x99 sent with the empty slot is not taken over; address and version become 0 and the
    // old variant stays.
    EXPECT_EQ(t.ModulVersion[3], 0);
    EXPECT_EQ(t.ModulAdresse[4], 21);
    EXPECT_EQ(t.ModulVariante[4], 7);
    EXPECT_EQ(t.ModulVersion[4], 0x33);
}

// Command 15 does the clearing that the configuration answer leaves out, so it has to come before
// 16. Entries from address 10 up are not covered: the one at 10 survives.
TEST(ConfigurationAnswerTest, RequestClearsTheFirstTenAddressesAndChains16) {
    Umfeld f;
    f.p.module.ModulVorhanden.fill(kWahr);
    Beantworten(f, 15, 2, {1});
    for (std::size_t a = 0; a < 10; ++a) EXPECT_EQ(f.p.module.ModulVorhanden[a], kFalsch) << a;
    EXPECT_EQ(f.p.module.ModulVorhanden[10], kWahr);
    // The answer to 15 puts 16 into the mailbox itself, so the configuration request follows
    // without a further call.
    EXPECT_EQ(f.p.postfach.Kommando, 16);
}

}  // namespace
