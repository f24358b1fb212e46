// The identification 251 built byte by byte: status 3, position 4 (in a busy answer: 1 when a
// service module answers, its version at 8), entry i at 5 + 4i (node address, module type,
// machine code, version), and for the compact controller "/D" at 23 and the head version at 24.
#include "comm/identification_answer.h"

#include <gtest/gtest.h>

#include "tests/comm/comm_fixture.h"

namespace {

using namespace commtest;

// Builds identification answers as raw bytes and checks what the evaluation stores in the module
// table, the machine identity and the window. Kennung lays out the entries, Beantworten evaluates
// the answer with 251 pending, and Auswerten is used where the mailbox has changed before. The
// node address in the first entry, the family selected before and the detection flag together
// decide between the hybrid and the compact protocol. Tests that loop over cases build their own
// Umfeld each time, because the fixture's state would carry over from one case to the next.
struct Moduleintrag {
    std::uint8_t adresse, typ, kennung, version;
};

// An index is the position minus 3: entry 1 starts at position 9 and so at b[6]. At most five
// entries fit into the 23 bytes; the fifth covers b[18] to b[21] and shares its last two bytes
// with the two optional arguments.
Bytes Kennung(std::uint8_t status, const std::vector<Moduleintrag>& eintraege,
              std::uint8_t dVariante = 0, std::uint8_t kopfVersion = 0) {
    Bytes b(23, 0);  // positions 3..25
    b[0] = status;
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        b[2 + 4 * i] = eintraege[i].adresse;
        b[3 + 4 * i] = eintraege[i].typ;
        b[4 + 4 * i] = eintraege[i].kennung;
        b[5 + 4 * i] = eintraege[i].version;
    }
    // Written only when one of them is given, so the zero defaults do not overwrite the end of a
    // fifth entry.
    if (dVariante || kopfVersion) {
        b[20] = dVariante;
        b[21] = kopfVersion;
    }
    return b;
}

class IdentificationAnswerTest : public ::testing::Test {
protected:
    Umfeld f;
    // A reference into f, so f has to be declared before it.
    state::Modultabelle& t = f.p.module;

    void Beantworten251(const Bytes& antwort) { Beantworten(f, 251, 23, antwort); }
};

// The first two entries carry address 128 and are counted; the third has address 0 and ends the
// list, although its type and version are filled in.
TEST_F(IdentificationAnswerTest, HybridHeadEntriesEndAtTheFirstOtherAddress) {
    f.p.erkennung.AutoAdressierungAktiv = kWahr;
    Beantworten251(Kennung(1, {{128, 3, 1, 0x21}, {128, 4, 1, 0x22}, {0, 5, 1, 0x23}}));
    EXPECT_EQ(f.p.maschine.Steuerungsfamilie, 1);
    EXPECT_EQ(f.p.verbindung.SinglesteuerungModus, kWahr);
    EXPECT_EQ(t.IdentModulAnzahl, 2);
    EXPECT_EQ(t.KopfAdresse, 128);
    // This field holds the node address 128 and not the machine code 1 from the same entry.
    EXPECT_EQ(t.SingleModulKennung[1], 128);
    EXPECT_EQ(t.SingleModulKennung[2], 0);
    EXPECT_EQ(t.SingleModulTyp[1], 4);
    EXPECT_EQ(t.SingleModulVersion[1], 0x22);
    EXPECT_EQ(t.SingleModulVersion[2], 0) << "entry 2 is not taken";
    EXPECT_EQ(f.p.postfach.Kommando, 0);
    EXPECT_EQ(f.p.postfach.KommandoFertig, kWahr);
    EXPECT_EQ(f.fenster.gezeigteFamilien.size(), 1u) << "the family selected so far";
    EXPECT_EQ(f.fenster.rahmenAngepasst, 1);
    // The single entry shows that the poll interval was set once, to 30.
    EXPECT_EQ(f.fenster.gesetzteIntervalle, (std::vector<std::int32_t>{30}));
    EXPECT_EQ(f.fenster.neustarts, 1);
}

// The entry's version 0x33 differs from the head version 0x38, so the expected 3.8 proves that the
// text is made from position 24. The words in front of it come from Texte[7][2].
TEST_F(IdentificationAnswerTest, CompactControllerAndItsVersionText) {
    f.p.texte.Texte[7][2] = "Kompakt";
    f.p.maschine.Steuerungsfamilie = 2;
    Beantworten251(Kennung(1, {{1, 10, 1, 0x33}}, 0, 0x38));
    EXPECT_EQ(f.p.maschine.Steuerungsfamilie, 2);
    EXPECT_EQ(f.p.verbindung.SinglesteuerungModus, kWahr);
    EXPECT_EQ(t.KopfAdresse, 1);
    EXPECT_EQ(t.IdentModulAnzahl, 1);
    EXPECT_EQ(t.SingleMaschinenKennung[0], 1);
    EXPECT_EQ(f.p.maschine.VersionsText, std::string(16, ' ') + "Kompakt    Version: 3.8");
    EXPECT_EQ(f.fenster.titelVersionsTexte.size(), 1u);
}

struct VersionsFall {
    std::uint8_t dVariante, version;
    const char* erwartet;  // nullptr: no version text
};

// Each half of the byte becomes one digit: 0x4A gives 4 and A, and a set variant byte appends /D,
// hence 4.A/D. A version of 0 produces no text at all.
TEST_F(IdentificationAnswerTest, CompactVersionDigitsAreHexadecimal) {
    for (const VersionsFall fall : {VersionsFall{0, 0x38, "3.8"}, VersionsFall{1, 0x4A, "4.A/D"},
                                    VersionsFall{0, 0x00, nullptr}}) {
        Umfeld g;
        g.p.maschine.Steuerungsfamilie = 2;
        // A marker that must survive when the version is 0, which shows that the old text is kept
        // and not emptied.
        g.p.maschine.VersionsText = "old";
        Beantworten(g, 251, 23, Kennung(1, {{1, 10, 0, 0}}, fall.dVariante, fall.version));
        if (fall.erwartet == nullptr) {
            EXPECT_EQ(g.p.maschine.VersionsText, "old");
            EXPECT_TRUE(g.fenster.titelVersionsTexte.empty());
        } else {
            EXPECT_EQ(g.p.maschine.VersionsText,
                      std::string(16, ' ') + "    Version: " + fall.erwartet);
        }
    }
}

// The third entry has address 0, so the count is 2 even though three entries are sent.
TEST_F(IdentificationAnswerTest, MachineCode12BringsThreeEntries) {
    f.p.maschine.Steuerungsfamilie = 3;
    Beantworten251(Kennung(1, {{1, 10, 12, 0x31}, {2, 11, 0, 0x32}, {0, 0, 0, 0}}));
    EXPECT_EQ(t.IdentModulAnzahl, 2);
    EXPECT_EQ(t.SingleModulAdresse[1], 2);
    EXPECT_EQ(t.SingleModulVersion[1], 0x32);
}

struct FamilienFall {
    const char* name;
    bool erkennung;
    std::int16_t familieVorher;
    std::uint8_t kopf;
    std::int16_t familie;
    bool dravlon, stm32Kompakt;
};

// During detection node 1 always leads to family 2 in these rows, and the family tried before only
// picks the flag: 3 marks a Dravlon, 6 an STM32 compact. Without detection the selected family
// stays, so family 1 remains hybrid even with node 1.
TEST_F(IdentificationAnswerTest, ClassifiesHybridOrCompactProtocol) {
    const std::vector<FamilienFall> faelle = {
        {"node 128 is hybrid in any family", true, 3, 128, 1, false, false},
        {"detection, family 3: a Dravlon", true, 3, 1, 2, true, false},
        {"detection, family 6: an STM32 compact", true, 6, 1, 2, false, true},
        {"detection, family 1 with node 1: compact", true, 1, 1, 2, false, false},
        {"no detection, family 2: compact", false, 2, 1, 2, false, false},
        {"no detection, family 1: hybrid even with node 1", false, 1, 1, 1, false, false},
    };
    for (const FamilienFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Umfeld g;
        g.p.erkennung.AutoAdressierungAktiv = fall.erkennung ? kWahr : kFalsch;
        g.p.maschine.Steuerungsfamilie = fall.familieVorher;
        // Set in advance so that the rows expecting kFalsch prove that the flag is cleared and not
        // merely left alone.
        g.p.maschine.DravlonErkannt = kWahr;  // an earlier connection
        Beantworten(g, 251, 23, Kennung(1, {{fall.kopf, 10, 1, 0x31}}));
        EXPECT_EQ(g.p.maschine.Steuerungsfamilie, fall.familie);
        EXPECT_EQ(g.p.maschine.DravlonErkannt, fall.dravlon ? kWahr : kFalsch);
        EXPECT_EQ(g.p.maschine.Stm32KompaktErkannt, fall.stm32Kompakt ? kWahr : kFalsch);
        EXPECT_EQ(g.fenster.gezeigteFamilien, (std::vector<std::int16_t>{fall.familieVorher}))
            << "the label text stays with the family selected so far";
    }
}

// The same bytes would give one hybrid entry if 251 were still pending. With an empty mailbox
// nothing is stored and the command is not reported as finished, but the interval is still set.
TEST_F(IdentificationAnswerTest, AnAnswerToAChangedMailboxOnlySetsThePollTick) {
    f.p.postfach.Kommando = 0;
    Auswerten(f, 251, Antwortrahmen(251, 23, Kennung(1, {{128, 3, 1, 0x21}})));
    EXPECT_EQ(t.IdentModulAnzahl, 0);
    EXPECT_EQ(f.p.verbindung.SinglesteuerungModus, kFalsch);
    EXPECT_EQ(f.p.postfach.KommandoFertig, kFalsch);
    EXPECT_EQ(f.fenster.gesetzteIntervalle, (std::vector<std::int32_t>{30}));
}

struct BusyFall {
    std::uint8_t position4, version;
    bool servicemodul;
};

// 0x52 is taken as a service module version and 0x51 is not, so the limit lies between them. 0x60
// would be high enough, but position 4 is 0 and the version is ignored. The command stays 251
// because a busy answer leaves the request pending.
TEST_F(IdentificationAnswerTest, BusyAnswerMayCarryTheServiceModuleVersion) {
    for (const BusyFall fall :
         {BusyFall{1, 0x52, true}, BusyFall{1, 0x51, false}, BusyFall{0, 0x60, false}}) {
        SCOPED_TRACE(::testing::Message() << int(fall.position4) << "/" << int(fall.version));
        Umfeld g;
        Bytes antwort(23, 0);
        antwort[0] = 2;
        antwort[1] = fall.position4;
        // In a finished identification this byte is the version of entry 0; in a busy answer it
        // belongs to the service module.
        antwort[5] = fall.version;  // position 8
        Beantworten(g, 251, 23, antwort);
        EXPECT_EQ(g.p.postfach.BusyZaehler, 1);
        EXPECT_EQ(g.p.postfach.Kommando, 251);
        EXPECT_EQ(g.p.module.ServicemodulVersion, fall.servicemodul ? fall.version : 0);
        if (fall.servicemodul) {
            // Here a blank precedes each digit, unlike the compact controller's text, so 0x52
            // reads as 5. 2 with two extra blanks.
            EXPECT_EQ(g.p.maschine.VersionsText, std::string(16, ' ') + "    Version:  5. 2");
            EXPECT_EQ(g.fenster.titelVersionsTexte.size(), 1u);
        } else {
            EXPECT_TRUE(g.fenster.titelVersionsTexte.empty());
        }
    }
}

}  // namespace
