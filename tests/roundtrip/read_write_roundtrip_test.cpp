// Reads and writes between the tool's mailbox and a simulated machine's module memory, through
// real telegrams: the bytes on the line, the answer lengths at the limits, and what a busy,
// refused or not-allowed answer of the machine leaves in the mailbox, and the 7-bit framing.
#include <gtest/gtest.h>

#include "comm/error_codes.h"
#include "comm/mailbox_posting.h"
#include "tests/roundtrip/roundtrip_rig.h"

namespace roundtrip {
namespace {

using sim::Family;

// Each test posts a read or write into the tool's mailbox, lets the exchange driver carry it over
// the line to the simulated machine, and then checks the result from up to three sides: the
// telegram bytes, the commands the machine heard, and the mailbox or module memory. The order
// within a test matters: module memory, command set, framing and faults are set up before posting,
// and nothing is checked until Ablauf has run the exchange. Every case builds its own Pruefstand,
// so no mailbox or memory state carries over.
Bytes Datenmuster(std::size_t n, std::uint8_t erstes) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(erstes + 3 * i);
    return b;
}

// Copies the first n bytes of the read buffer whatever LeseFertig says, so a test that cares about
// completion checks that flag itself. n must not exceed the buffer's size.
Bytes Lesedaten(const Pruefstand& r, std::size_t n) {
    const auto& daten = r.f.p.postfach.LeseDaten;
    return Bytes(daten.begin(), daten.begin() + static_cast<std::ptrdiff_t>(n));
}

TEST(ReadRoundTripTest, An8BitReadGoesOutAsTwoTelegramsAndBringsTheModulesBytes) {
    Pruefstand r(Family::Standard);
    // Ten bytes in steps of 3, 0x41, 0x44 up to 0x5C: all differ, so a shifted or swapped byte
    // shows.
    const Bytes daten = Datenmuster(10, 0x41);
    r.maschine.Module(2).Write8(40, daten);

    ASSERT_EQ(comm::LesenPosten(r.f.p, 7, 2, 40, 10), comm::Postergebnis::Gepostet);
    r.treiber.Ablauf();

    const auto& s = r.treiber.Schritte();
    ASSERT_EQ(s.size(), 2u);
    // The second byte counts what lies between it and the checksum, here 4. The checksum is the
    // inverted sum of everything before it: 0xAA + 4 + 7 + 2 + 0x28 + 0x0A = 0xE9, inverted 0x16.
    EXPECT_EQ(s[0].anfrage, (Bytes{0xAA, 0x04, 0x07, 0x02, 0x28, 0x0A, 0x16}));
    EXPECT_EQ(s[1].anfrage, (Bytes{0xAA, 0x01, 0x08, 0x4C}));
    // The data answer: A = 16, module 2 and address 40 echoed, the data at positions 7..16.
    ASSERT_EQ(s[1].antwort.size(), 19u);
    EXPECT_EQ(s[1].antwort[1], 16);
    EXPECT_EQ(s[1].antwort[4], 2);
    EXPECT_EQ(s[1].antwort[5], 40);
    EXPECT_EQ(Bytes(s[1].antwort.begin() + 7, s[1].antwort.begin() + 17), daten);

    EXPECT_EQ(r.f.p.postfach.LeseFertig, state::kWahr);
    EXPECT_EQ(Lesedaten(r, 10), daten);
    EXPECT_EQ(r.f.p.postfach.Kommando, 0);
    // Comparing the whole list also proves that the interval was set exactly once during the
    // exchange.
    EXPECT_EQ(r.f.fenster.gesetzteIntervalle, std::vector<std::int32_t>{1000});
}

TEST(ReadRoundTripTest, A16BitReadOfTheSingleControllersGoesOutAs29And30) {
    Pruefstand r(Family::Compact, 21);
    // Without this switch the posted code 5 would not be expected on the line as 29.
    r.Einzelsatz();
    const Bytes daten = Datenmuster(40, 0x05);
    r.maschine.Module(1).Write16(0x2100, daten);

    ASSERT_EQ(comm::LesenPosten(r.f.p, 5, 1, 0x2100, 40), comm::Postergebnis::Gepostet);
    r.treiber.Ablauf();

    EXPECT_EQ(r.GesendeteCodes(), (std::vector<std::uint8_t>{5, 6}));  // the mailbox codes
    EXPECT_EQ(r.GehoerteBytes(), (std::vector<std::uint8_t>{29, 30}));
    // The address goes low byte first, 0x00 then 0x21. Here the checksum's sum overflows to 0x116;
    // the carry is added back in, giving 0x17, inverted 0xE8.
    EXPECT_EQ(r.treiber.Schritte()[0].anfrage, (Bytes{0xAA, 0x05, 29, 0x01, 0x00, 0x21, 40, 0xE8}));
    EXPECT_EQ(Lesedaten(r, 40), daten);
    const auto& pf = r.f.p.postfach;
    EXPECT_EQ(Bytes(pf.KopfDatenblock.begin(), pf.KopfDatenblock.begin() + 40), daten);
    EXPECT_EQ(pf.AntwortAdresse, 0x2100);
    EXPECT_EQ(pf.AntwortModul, 1);
}

// One read at the length limit; the code also decides which of the module's two memories is filled
// beforehand.
struct Grenzfall {
    Family familie;
    bool einzelsatz;
    std::uint8_t code;
    std::uint16_t adresse;
    std::int16_t anzahl;
};

// The longest reads whose answer (A = 252) still fits the receive buffer.
TEST(ReadRoundTripTest, TheLongestReadsOfBothAddressWidthsComeBackWhole) {
    // An answer's A is the data count plus 6 for 8-bit reads and plus 7 for 16-bit ones, hence 246
    // and 245 for the same 252. The first case also ends exactly at the last 8-bit address: 10 +
    // 246 = 256.
    for (const Grenzfall& g : {Grenzfall{Family::Standard, false, 7, 10, 246},
                               Grenzfall{Family::Stm32Head, false, 5, 2000, 245},
                               Grenzfall{Family::Hybrid, true, 25, 0, 246},
                               Grenzfall{Family::Dravlon, true, 5, 512, 245}}) {
        SCOPED_TRACE(g.code);
        Pruefstand r(g.familie);
        if (g.einzelsatz) r.Einzelsatz();
        const std::uint8_t modul = g.familie == Family::Hybrid ? 128 : 1;
        const Bytes daten = Datenmuster(static_cast<std::size_t>(g.anzahl), 0x11);
        if (g.code == 7 || g.code == 25)
            r.maschine.Module(modul).Write8(static_cast<std::uint8_t>(g.adresse), daten);
        else
            r.maschine.Module(modul).Write16(g.adresse, daten);

        ASSERT_EQ(comm::LesenPosten(r.f.p, g.code, modul, g.adresse, g.anzahl),
                  comm::Postergebnis::Gepostet);
        r.treiber.Ablauf();

        ASSERT_EQ(r.treiber.Schritte().size(), 2u);
        // The whole answer is A + 3 bytes: 252 + 3 = 255.
        EXPECT_EQ(r.treiber.Schritte()[1].antwort.size(), 255u);
        EXPECT_EQ(r.f.p.postfach.KommFehler, 0);
        EXPECT_EQ(Lesedaten(r, daten.size()), daten);
    }
}

TEST(WriteRoundTripTest, A16BitWriteSendsItsBytesLowAddressByteFirstAndChangesTheModule) {
    Pruefstand r(Family::Standard);
    // Nines are stored first because the write sends zeros; otherwise untouched memory could pass
    // for a successful write.
    r.maschine.Module(1).Write16(600, {9, 9, 9});

    ASSERT_EQ(comm::SchreibenPosten(r.f.p, 11, 1, 600, Bytes{0, 0, 0}),
              comm::Postergebnis::Gepostet);
    r.treiber.Ablauf();

    // 600 is 0x0258, so 0x58 goes before 0x02. The sum of 0x11B folds to 0x1C, inverted 0xE3.
    EXPECT_EQ(r.treiber.Schritte()[0].anfrage,
              (Bytes{0xAA, 0x08, 0x0B, 0x01, 0x58, 0x02, 0x03, 0x00, 0x00, 0x00, 0xE3}));
    EXPECT_EQ(r.GehoerteBytes(), (std::vector<std::uint8_t>{11, 12}));
    EXPECT_EQ(r.f.p.postfach.SchreibFertig, state::kWahr);
    EXPECT_EQ(r.maschine.Module(1).Read16(600, 3), (Bytes{0, 0, 0}));
}

TEST(WriteRoundTripTest, The8BitWritesOfBothSetsChangeTheModuleUpToTheLongestRequest) {
    // draht lists the commands the machine must hear, the write request and then its second step.
    struct Fall {
        Family familie;
        bool einzelsatz;
        std::uint8_t code;
        std::uint8_t modul;
        std::size_t anzahl;
        std::vector<std::uint8_t> draht;
    };
    // L counts command, module, address, count and data: 4 + 249 = 253 with a one-byte address, 5
    // + 248 = 253 with a two-byte one.
    for (const Fall& f : {Fall{Family::Standard, false, 13, 0, 3, {13, 14}},
                          Fall{Family::Standard, false, 13, 2, 249, {13, 14}},  // L = 253
                          Fall{Family::Hybrid, true, 27, 128, 32, {27, 28}},
                          Fall{Family::Compact, true, 31, 1, 248, {31, 32}}}) {  // L = 253
        // Code and length together tell the two cases of code 13 apart: 13003 and 13249.
        SCOPED_TRACE(int{f.code} * 1000 + static_cast<int>(f.anzahl));
        Pruefstand r(f.familie);
        if (f.einzelsatz) r.Einzelsatz();
        const Bytes daten = Datenmuster(f.anzahl, 0x80);

        ASSERT_EQ(comm::SchreibenPosten(r.f.p, f.code, f.modul, 4, daten),
                  comm::Postergebnis::Gepostet);
        r.treiber.Ablauf();

        EXPECT_EQ(r.GehoerteBytes(), f.draht);
        EXPECT_EQ(r.f.p.postfach.SchreibFertig, state::kWahr);
        // Code 31 is the only one in this table whose bytes land in the 16-bit memory, so the
        // check has to read them back from there.
        const bool sechzehn = f.code == 31;
        EXPECT_EQ(sechzehn ? r.maschine.Module(f.modul).Read16(4, f.anzahl)
                           : r.maschine.Module(f.modul).Read8(4, f.anzahl),
                  daten);
    }
}

// What the machine's status answers to a step leave in the mailbox. A busy step goes out again
// as it is; the other statuses leave the module as it was.
TEST(ReadWriteRoundTripTest, BusyRefusedAndNotAllowedAnswersOfTheMachine) {
    // One spoiled answer and its outcome; fertig is held against LeseFertig for reads and
    // SchreibFertig for writes.
    struct Fall {
        const char* name;
        std::uint8_t code;  // posted
        sim::FaultKind fehler;
        std::uint8_t gestoert;  // the wire byte whose answer is spoiled
        std::vector<std::uint8_t> draht;
        std::uint8_t kommFehler;
        state::VbBool nichtErlaubt;
        state::VbBool fertig;
    };
    using K = sim::FaultKind;
    // A busy answer repeats only the step it hit: 7, 8, 8 repeats the result query, 13, 13, 14 the
    // request. A refusal sets KommFehler, with a different value for 12 than for 14, while a
    // not-allowed answer leaves it 0 and sets NichtErlaubt instead. After a not-allowed 13, step
    // 14 is never sent.
    for (const Fall& f : {
             Fall{"busy read result",
                  7,
                  K::AnswerBusy,
                  8,
                  {7, 8, 8},
                  0,
                  state::kFalsch,
                  state::kWahr},
             Fall{"busy write request",
                  13,
                  K::AnswerBusy,
                  13,
                  {13, 13, 14},
                  0,
                  state::kFalsch,
                  state::kWahr},
             Fall{"refused 14",
                  13,
                  K::AnswerRefused,
                  14,
                  {13, 14},
                  comm::KommFehlerAbgelehnt,
                  state::kFalsch,
                  state::kFalsch},
             Fall{"refused 12 is a wrong answer",
                  11,
                  K::AnswerRefused,
                  12,
                  {11, 12},
                  comm::KommFehlerAntwort,
                  state::kFalsch,
                  state::kFalsch},
             Fall{"not allowed 13",
                  13,
                  K::AnswerNotAllowed,
                  13,
                  {13},
                  0,
                  state::kWahr,
                  state::kFalsch},
             Fall{"not allowed 6",
                  5,
                  K::AnswerNotAllowed,
                  6,
                  {5, 6},
                  0,
                  state::kWahr,
                  state::kFalsch},
         }) {
        SCOPED_TRACE(f.name);
        Pruefstand r(Family::Standard);
        // Both memories start with the same bytes because the cases differ in the one they use.
        r.maschine.Module(1).Write8(20, {1, 2});
        r.maschine.Module(1).Write16(20, {1, 2});
        // The fault strikes a single time, so the repeat of a busy step gets a normal answer and
        // the exchange can finish.
        r.maschine.InjectFault({.kind = f.fehler, .times = 1, .command = f.gestoert});

        const bool lesen = f.code == 7 || f.code == 5;
        if (lesen)
            comm::LesenPosten(r.f.p, f.code, 1, 20, 2);
        else
            comm::SchreibenPosten(r.f.p, f.code, 1, 20, Bytes{7, 7});
        r.treiber.Ablauf();

        EXPECT_EQ(r.GehoerteBytes(), f.draht);
        EXPECT_EQ(r.f.p.postfach.KommFehler, f.kommFehler);
        EXPECT_EQ(r.f.p.modus.NichtErlaubt, f.nichtErlaubt);
        const auto& pf = r.f.p.postfach;
        EXPECT_EQ(lesen ? pf.LeseFertig : pf.SchreibFertig, f.fertig);
        const Bytes modul =
            f.code == 11 ? r.maschine.Module(1).Read16(20, 2) : r.maschine.Module(1).Read8(20, 2);
        // Only a completed write may change the module. The refused 14 has already delivered 7, 7
        // with its request, yet 1, 2 must still stand.
        const bool geschrieben = f.fertig == state::kWahr && !lesen;
        EXPECT_EQ(modul, geschrieben ? Bytes({7, 7}) : Bytes({1, 2}));
    }
}

// The 7-bit framing carries every byte with bit 7 in the bit bytes; the machine restores them
// and answers in the normal framing, which the tool checks against its normal request.
TEST(SevenBitRoundTripTest, WritesReadsAndBlocksArriveWhole) {
    Pruefstand r(Family::Standard);
    r.f.p.verbindung.SiebenBitModus = state::kWahr;
    // The pattern runs from 0xAA to 0xFE and then wraps to 0x01, so 29 bytes have bit 7 set and 11
    // have it clear.
    const Bytes hoch = Datenmuster(40, 0xAA);

    // Both address bytes, 0x80 and 0xFF, have bit 7 set as well, so the header is tested along
    // with the data.
    comm::SchreibenPosten(r.f.p, 11, 1, 0xFF80, hoch);
    r.treiber.Ablauf();
    EXPECT_EQ(r.maschine.Module(1).Read16(0xFF80, hoch.size()), hoch);

    comm::LesenPosten(r.f.p, 5, 1, 0xFF80, static_cast<std::int32_t>(hoch.size()));
    r.treiber.Ablauf();
    EXPECT_EQ(Lesedaten(r, hoch.size()), hoch);

    auto& pf = r.f.p.postfach;
    // The boot loader takes the block as it comes: the framing is under test, not the block order.
    r.maschine.State().blocks.region = {};
    pf.BlockDaten.fill(0xAA);
    // With byte 1 cleared the block is expected at 64 * 0xAA = 10880, where the flash is read
    // below.
    pf.BlockDaten[1] = 0;
    // The block has no posting function here, so the code is put straight into the mailbox and the
    // run is given the acknowledgement as its end condition.
    r.Senden(212, [&pf] { return state::Gesetzt(pf.BlockQuittiert); });
    EXPECT_EQ(pf.BlockQuittiert, state::kWahr);
    EXPECT_EQ(r.maschine.State().bootLoader.Flash(sim::FlashTarget::Head).Read(64u * 0xAA, 64),
              Bytes(64, 0xAA));

    EXPECT_EQ(pf.KommFehler, 0);
    // Two requests for the write, two for the read and one for the block; a repeated step would
    // raise the count.
    ASSERT_EQ(r.maschine.Requests().size(), 5u);
    for (const sim::Request& anfrage : r.maschine.Requests()) {
        EXPECT_EQ(anfrage.framing, sim::Framing::SevenBit);
        // Normal requests start with 0xAA, which has bit 7 set; 7-bit ones start with 0x55.
        EXPECT_EQ(anfrage.raw[0], 0x55);
    }
}

}  // namespace
}  // namespace roundtrip
