// The command table row by row: the request each code builds from a given mailbox in each set,
// and what status 1, 2, 3, 4 and an unknown status of its answer do to the mailbox, the flags,
// the error code and the poll tick. Expected bytes and effects are written down from the
// protocol's tables, not taken from the code.
#include "comm/command_table.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <set>

#include "comm/request_builders.h"
#include "tests/comm/comm_fixture.h"

namespace {

using namespace commtest;
using comm::Befehlssatz;
using state::Programm;
// Short names for the two command sets, used in both tables and in the failure messages. The
// request test hands the set to AnfrageBauen; the answer test selects it through
// SinglesteuerungModus.
constexpr auto S = Befehlssatz::Standard;
constexpr auto K = Befehlssatz::Einzel;

// --- mailbox presets -------------------------------------------------------------------------

enum class Vorlage { Keine, Lesen8, Lesen16, Schreiben8, Schreiben16, Modus, Block, Tester };

// Read 10 bytes at 8-bit address 40 of module 2, or at 16-bit address 600 of module 1; write
// 11 22 33 at 8-bit address 88 of module 3, or three zeros at 16-bit address 600 of module 1;
// mode request 2 to node 1; a block 01 02 .. 42; tester output 0x1234 and value code 155.
void VorlageSetzen(Programm& p, Vorlage v) {
    // Only the fields a preset needs are written; the rest keep the values of a fresh program, so
    // a preset belongs on a new Umfeld.
    auto& pf = p.postfach;
    switch (v) {
        case Vorlage::Keine: break;
        case Vorlage::Lesen8:
            pf.LeseModul = 2;
            pf.LeseAdresse = 40;
            pf.LeseAnzahl = 10;
            break;
        case Vorlage::Lesen16:
            pf.LeseModul = 1;
            // 600 is 0x0258 and does not fit in one byte. The expected requests carry it low byte
            // first, as 0x58, 0x02.
            pf.LeseAdresse = 600;
            pf.LeseAnzahl = 10;
            break;
        case Vorlage::Schreiben8:
            pf.SchreibModul = 3;
            pf.SchreibAdresse = 88;
            pf.SchreibAnzahl = 3;
            pf.SchreibDaten[0] = 0x11;
            pf.SchreibDaten[1] = 0x22;
            pf.SchreibDaten[2] = 0x33;
            pf.SchreibDaten[3] = 0x99;  // beyond the count: not sent
            break;
        // SchreibDaten is left alone here: the three zero data bytes in the expected 16-bit writes
        // are those of the fresh mailbox.
        case Vorlage::Schreiben16:
            pf.SchreibModul = 1;
            pf.SchreibAdresse = 600;
            pf.SchreibAnzahl = 3;
            break;
        case Vorlage::Modus:
            pf.LeseModul = 1;
            pf.ModusWertHigh = 0;
            pf.ModusWert = 2;
            // Not 0 on purpose: the builder has to overwrite it, and
            // ModeRequestSendsAddressZeroForTheEchoCheck could not see that if the field were 0
            // already.
            pf.LeseAdresse = 77;
            break;
        case Vorlage::Block:
            for (std::size_t i = 0; i < pf.BlockDaten.size(); ++i)
                pf.BlockDaten[i] = static_cast<std::uint8_t>(i + 1);
            // The block number appears in no expected payload, so a builder that sent it would
            // fail the comparison.
            pf.BlockNr = 5;
            break;
        case Vorlage::Tester:
            // The two bytes differ so that the request shows which one is sent: code 100 carries
            // only the low byte, 0x34.
            p.tester.TesterKommando = 0x1234;
            p.tester.TesterMesswertKennung = 155;
            break;
    }
}

// The expected payload of a code that carries a block: the code at position 2, the bytes 1 to 66
// at positions 3 to 68 and the closing zero. That makes 1 + 66 + 1 = 68 bytes, which is the L of
// the frame.
Bytes BlockNutzlast(std::uint8_t code) {
    Bytes b{code};
    for (int i = 1; i <= 66; ++i) b.push_back(static_cast<std::uint8_t>(i));
    b.push_back(0);  // position 69: always 0
    return b;
}

// --- requests ----------------------------------------------------------------------------------

using Nutzlast = std::optional<Bytes>;  // positions 2 .. L+1 of the request; none: not in set
// Not the same as an empty payload: in a row it means that the builder must refuse the code in
// that set and leave the buffer untouched.
const Nutzlast Nicht = std::nullopt;

// One code with the payload expected in each set. The answer length a stands once because it holds
// for both sets wherever the code exists in both.
struct AnfrageZeile {
    std::uint8_t code;
    Vorlage vorlage;
    Nutzlast standard;
    Nutzlast einzel;
    std::uint8_t a;
};

// The first payload byte is the code on the wire, which need not be the code in the mailbox: in K
// the codes 5 and 6 go out as 29 and 30, while Kommando keeps 5 or 6. A code that exists in one
// set only has Nicht in the other column. The 16-bit read answer is one byte longer than the 8-bit
// one, 17 against 16, because its address takes two bytes.
const std::vector<AnfrageZeile>& Anfragezeilen() {
    using V = Vorlage;
    static const std::vector<AnfrageZeile> zeilen = {
        {7, V::Lesen8, Bytes{7, 2, 40, 10}, Bytes{7, 2, 40, 10}, 2},
        {8, V::Lesen8, Bytes{8}, Bytes{8}, 16},
        {25, V::Lesen8, Nicht, Bytes{25, 2, 40, 10}, 2},
        {26, V::Lesen8, Nicht, Bytes{26}, 16},
        {5, V::Lesen16, Bytes{5, 1, 0x58, 0x02, 10}, Bytes{29, 1, 0x58, 0x02, 10}, 2},
        {6, V::Lesen16, Bytes{6}, Bytes{30}, 17},
        {29, V::Lesen16, Nicht, Bytes{29, 1, 0x58, 0x02, 10}, 2},
        {30, V::Lesen16, Nicht, Bytes{30}, 17},
        {13, V::Schreiben8, Bytes{13, 3, 88, 3, 0x11, 0x22, 0x33},
         Bytes{13, 3, 88, 3, 0x11, 0x22, 0x33}, 2},
        {14, V::Schreiben8, Bytes{14}, Bytes{14}, 2},
        {27, V::Schreiben8, Nicht, Bytes{27, 3, 88, 3, 0x11, 0x22, 0x33}, 2},
        {28, V::Schreiben8, Nicht, Bytes{28}, 2},
        {11, V::Schreiben16, Bytes{11, 1, 0x58, 0x02, 3, 0, 0, 0},
         Bytes{11, 1, 0x58, 0x02, 3, 0, 0, 0}, 2},
        {12, V::Schreiben16, Bytes{12}, Bytes{12}, 2},
        {31, V::Schreiben16, Nicht, Bytes{31, 1, 0x58, 0x02, 3, 0, 0, 0}, 2},
        {32, V::Schreiben16, Nicht, Bytes{32}, 2},
        {3, V::Modus, Nicht, Bytes{3, 1, 0, 2}, 2},
        {4, V::Modus, Nicht, Bytes{4}, 8},
        {1, V::Keine, Bytes{1}, Bytes{1}, 6},
        {15, V::Keine, Bytes{15}, Nicht, 2},
        {16, V::Keine, Bytes{16}, Nicht, 27},
        {230, V::Keine, Bytes{230}, Bytes{230}, 2},
        {250, V::Keine, Nicht, Bytes{250}, 2},
        {251, V::Keine, Nicht, Bytes{251}, 23},
        {231, V::Keine, Bytes{231}, Nicht, 2},
        {232, V::Keine, Bytes{232}, Nicht, 2},
        {235, V::Keine, Bytes{235}, Nicht, 2},
        {233, V::Keine, Bytes{233}, Bytes{233}, 2},
        {228, V::Keine, Bytes{228}, Nicht, 2},
        {234, V::Keine, Bytes{234}, Nicht, 2},
        {236, V::Keine, Bytes{236}, Nicht, 2},
        {9, V::Keine, Bytes{9}, Nicht, 2},
        {10, V::Keine, Bytes{10}, Nicht, 2},
        {254, V::Keine, Nicht, Bytes{254}, 2},
        {200, V::Block, BlockNutzlast(200), Nicht, 2},
        {201, V::Block, Bytes{201}, Nicht, 2},
        {202, V::Block, BlockNutzlast(202), BlockNutzlast(202), 2},
        {203, V::Block, BlockNutzlast(203), Nicht, 2},
        {204, V::Block, BlockNutzlast(204), Nicht, 2},
        {205, V::Block, BlockNutzlast(205), Nicht, 2},
        {206, V::Block, BlockNutzlast(206), Nicht, 2},
        {207, V::Block, BlockNutzlast(207), Nicht, 2},
        {208, V::Block, BlockNutzlast(208), Nicht, 2},
        {210, V::Block, BlockNutzlast(210), Nicht, 2},
        {211, V::Block, Bytes{211}, Nicht, 2},
        {212, V::Block, BlockNutzlast(212), BlockNutzlast(212), 2},
        {213, V::Block, BlockNutzlast(213), BlockNutzlast(213), 2},
        {214, V::Block, BlockNutzlast(214), Nicht, 2},
        {215, V::Block, BlockNutzlast(215), Nicht, 2},
        {100, V::Tester, Bytes{100, 0x34}, Nicht, 2},
        {101, V::Tester, Bytes{101}, Nicht, 2},
        {150, V::Tester, Bytes{150, 155}, Nicht, 2},
        {151, V::Tester, Bytes{151}, Nicht, 5},
        {21, V::Keine, Bytes{21}, Bytes{21}, 244},
        {22, V::Keine, Bytes{22}, Bytes{22}, 244},
        {23, V::Keine, Bytes{23}, Bytes{23}, 244},
        {24, V::Keine, Bytes{24}, Bytes{24}, 244},
        {41, V::Keine, Bytes{41}, Nicht, 6},
    };
    return zeilen;
}

// The whole frame: AA, L, payload, checksum, and zeros in the rest of the buffer.
comm::Puffer ErwarteterPuffer(const Bytes& nutzlast) {
    // L counts the payload only, so the checksum stands at position L + 2. Example: the payload 7,
    // 2, 40, 10 gives AA 04 07 02 28 0A; these bytes add up to 233, and the checksum is 255 - 233
    // = 22, or 0x16.
    Bytes rahmen{0xAA, static_cast<std::uint8_t>(nutzlast.size())};
    rahmen.insert(rahmen.end(), nutzlast.begin(), nutzlast.end());
    rahmen.push_back(comm::PruefsummeUeber(rahmen));
    comm::Puffer puffer{};
    std::ranges::copy(rahmen, puffer.begin());
    return puffer;
}

// Runs each row twice, once per set, on a new program each time, so that nothing a builder writes
// into the mailbox reaches the next case.
TEST(CommandTableTest, EveryCodeBuildsItsRequestInEachSet) {
    for (const AnfrageZeile& z : Anfragezeilen()) {
        for (const Befehlssatz satz : {S, K}) {
            SCOPED_TRACE(::testing::Message()
                         << "code " << int(z.code) << (satz == S ? " in S" : " in K"));
            Umfeld f;
            // What an earlier, longer telegram left in the buffer must not leak into this one.
            f.telegramm.SendePuffer.fill(0xEE);
            VorlageSetzen(f.p, z.vorlage);
            f.p.postfach.Kommando = z.code;

            // The builder takes the code from Kommando. It reports the lengths in its result and
            // also stores them in the telegram, so both places are checked below.
            const comm::Anfrage anfrage = comm::AnfrageBauen(f.p, f.telegramm, satz);

            const Nutzlast& erwartet = satz == S ? z.standard : z.einzel;
            // A refused code must not start a frame: position 0 still holds the fill byte 0xEE,
            // where a built frame has 0xAA. The continue is needed because an empty payload may
            // not be dereferenced further down.
            if (!erwartet) {
                EXPECT_EQ(anfrage.status, comm::Anfragestatus::NichtImSatz);
                EXPECT_EQ(f.telegramm.SendePuffer[0], 0xEE) << "buffer touched";
                continue;
            }
            // An ASSERT, unlike the EXPECT lines after it, ends the whole test, so the rows behind
            // the failing one are not tried.
            ASSERT_EQ(anfrage.status, comm::Anfragestatus::Gebaut);
            EXPECT_EQ(anfrage.laenge, erwartet->size());
            EXPECT_EQ(anfrage.antwortLaenge, z.a);
            EXPECT_EQ(f.telegramm.TelegrammLaenge, erwartet->size());
            EXPECT_EQ(f.telegramm.AntwortLaenge, z.a);
            // Compares the buffer over its full length. A single 0xEE left behind the checksum
            // fails the row, which is how leftovers of a longer telegram are caught.
            EXPECT_EQ(f.telegramm.SendePuffer, ErwarteterPuffer(*erwartet));
            EXPECT_EQ(f.p.postfach.Kommando, z.code) << "building leaves the mailbox alone";
        }
    }
}

// Ties the rows above to the program's table in both directions: a code added to or removed from
// Kommandotabelle fails here until Anfragezeilen follows. Both sides are sets, so the order of the
// rows does not matter.
TEST(CommandTableTest, HoldsExactlyTheCodesOfTheProtocol) {
    std::set<int> erwartet, tabelle;
    for (const AnfrageZeile& z : Anfragezeilen()) erwartet.insert(z.code);
    for (const comm::Kommandozeile& z : comm::Kommandotabelle()) tabelle.insert(z.code);
    EXPECT_EQ(tabelle, erwartet);
}

// Building does write to the mailbox in this case: LeseAdresse goes from the preset's 77 to 0. The
// answer row of code 4 carries zeros behind the module number to match.
TEST(CommandTableTest, ModeRequestSendsAddressZeroForTheEchoCheck) {
    Umfeld f;
    VorlageSetzen(f.p, Vorlage::Modus);
    f.p.postfach.Kommando = 3;
    ASSERT_EQ(comm::AnfrageBauen(f.p, f.telegramm, K).status, comm::Anfragestatus::Gebaut);
    EXPECT_EQ(f.p.postfach.LeseAdresse, 0);
}

// A code the table does not hold gets the same status as a known code that is missing from the
// set, so a caller cannot tell the two apart by it.
TEST(CommandTableTest, UnknownCodeBuildsNothing) {
    Umfeld f;
    f.p.postfach.Kommando = 99;
    EXPECT_EQ(comm::AnfrageBauen(f.p, f.telegramm, S).status, comm::Anfragestatus::NichtImSatz);
    EXPECT_EQ(comm::AnfrageBauen(f.p, f.telegramm, K).status, comm::Anfragestatus::NichtImSatz);
}

// --- answers -----------------------------------------------------------------------------------

constexpr int kBleibt = -1;  // Kommando keeps the code in flight

// What one answer should leave behind. The defaults describe no effect at all: the code stays in
// Kommando, no flag is set, and nothing is counted or asked of the window. The member functions
// return a changed copy, so a row can chain them, as in Erledigt().Poll(30).Neustart().
struct Erwartung {
    int kommando = kBleibt;
    state::VbBool fertig = kFalsch;  // KommandoFertig
    int fehler = 0;
    int fehlerZaehler = 0;
    int busy = 0;
    state::VbBool nichtErlaubt = kFalsch;
    bool flag = false;  // the row's done flag (LeseFertig, SchreibFertig, BlockQuittiert ...)
    std::vector<std::int32_t> intervalle;
    int neustarts = 0;
    std::function<void(const Programm&)> extra;

    // Adds to the list, since the window double records each interval call in order. A row without
    // Poll expects that no interval was set at all, not merely that its value stayed the same.
    Erwartung Poll(std::int32_t ms) const {
        auto e = *this;
        e.intervalle.push_back(ms);
        return e;
    }
    Erwartung Neustart() const {
        auto e = *this;
        ++e.neustarts;
        return e;
    }
    // Has an effect only in rows that name a flag; with nullptr in the flag column Pruefen skips
    // the check.
    Erwartung MitFlag() const {
        auto e = *this;
        e.flag = true;
        return e;
    }
    // Holds one extra check at a time: a second Und in the same chain would replace the first.
    Erwartung Und(std::function<void(const Programm&)> f) const {
        auto e = *this;
        e.extra = std::move(f);
        return e;
    }
};

// Status 1 to the first telegram of a pair: the follow-up code c takes the place of the finished
// one in Kommando, and KommandoFertig is set. A read by code 7, for example, goes on with 8.
Erwartung Kette(int c) {
    Erwartung e;
    e.kommando = c;
    e.fertig = kWahr;
    return e;
}
// The end of a chain is the same step with 0 as the next code, so KommandoFertig is set and
// Kommando is empty.
Erwartung Erledigt() { return Kette(0); }
// Status 2 keeps the code in the mailbox and raises only BusyZaehler; it counts neither as an
// error nor as done.
Erwartung Busy() {
    Erwartung e;
    e.busy = 1;
    return e;
}
// Status 4 in most rows: NichtErlaubt is set, with no error code and no error count, and the code
// stays in Kommando.
Erwartung NE() {
    Erwartung e;
    e.nichtErlaubt = kWahr;
    return e;
}
// An answer with a status the code does not accept: error 105, with the code kept. One such answer
// takes FehlerZaehler from 0 to 2, not to 1.
Erwartung Falsch() {
    Erwartung e;
    e.fehler = 105;
    e.fehlerZaehler = 2;
    return e;
}
// Status 3 where the code treats it as a refusal. It differs from a wrong answer only in the error
// code, 108 instead of 105; the count is 2 as well.
Erwartung Abgel() {
    Erwartung e;
    e.fehler = 108;
    e.fehlerZaehler = 2;
    return e;
}
// A refused block raises no error: KommFehler and FehlerZaehler stay 0 and the code stays in
// Kommando. The refusal shows only in BlockAbgelehnt, while BlockQuittiert stays false.
Erwartung BlockAbgel() {
    return Erwartung{}.Und([](const Programm& p) {
        EXPECT_EQ(p.postfach.BlockAbgelehnt, kWahr);
        EXPECT_EQ(p.postfach.BlockQuittiert, kFalsch);
    });
}

using Fertigflag = state::VbBool state::Kommandopostfach::*;

// One code in one set, with the answer it gets and the outcome for each status. The data bytes are
// the same for all five statuses, so only the status byte decides. The flag points to the mailbox
// field that reports completion, or is nullptr where the row has none to check.
struct StatusZeile {
    std::uint8_t code;
    Befehlssatz satz;
    Vorlage vorlage;
    std::uint8_t a;
    Bytes daten;  // the answer bytes behind the status byte
    Fertigflag flag;
    std::array<Erwartung, 5> bei;  // status 1, 2, 3, 4, 9
};

// The order is that of the array bei, matched by index, so a change here means reordering every
// row. 9 plays the unknown status.
constexpr std::array<std::uint8_t, 5> kStatus{1, 2, 3, 4, 9};

// 14 bytes; with the echoed command and the status they make the 16 of the answer length. Module
// and address repeat the preset Lesen8.
Bytes Lesedaten8() {  // module 2, address 40, one byte, ten data bytes, one byte
    Bytes b{2, 40, 0};
    for (int i = 0; i < 10; ++i) b.push_back(static_cast<std::uint8_t>(0xA0 + i));
    b.push_back(0);
    return b;
}
// 15 bytes, one more than the 8-bit answer because of the second address byte, which gives the
// answer length 17. The data starts at 0xB0 so that it cannot be taken for the 8-bit data.
Bytes Lesedaten16() {  // module 1, address 600 low/high, one byte, ten data bytes, one byte
    Bytes b{1, 0x58, 0x02, 0};
    for (int i = 0; i < 10; ++i) b.push_back(static_cast<std::uint8_t>(0xB0 + i));
    b.push_back(0);
    return b;
}

// The two sets can differ for the same code. In S, status 1 to 7, 11 and 13 also sets the poll
// interval to 1000, in K it does not; status 1 to 233 sets 6000 and restarts the tick in S only.
// Status 3 also varies by code: an error 108 for some commits, a refused block for others, and a
// wrong answer elsewhere.
const std::vector<StatusZeile>& Statuszeilen() {
    using V = Vorlage;
    using PF = state::Kommandopostfach;
    // The first data byte stands at position 7 of the frame: the status is at 3, module and
    // address at 4 and 5, and one more byte at 6. Checking both ends of the ten bytes catches a
    // copy that is shifted or too short.
    const auto gelesen8 = [](const Programm& p) {
        EXPECT_EQ(p.postfach.LeseDaten[0], 0xA0);
        EXPECT_EQ(p.postfach.LeseDaten[9], 0xA9);
    };
    // Here the data starts at position 8, one later than in the 8-bit answer, because the address
    // takes positions 5 and 6.
    const auto gelesen16 = [](const Programm& p) {
        EXPECT_EQ(p.postfach.LeseDaten[0], 0xB0);
        EXPECT_EQ(p.postfach.LeseDaten[9], 0xB9);
    };
    // The two bytes arrive low first, 0x10 at position 7 and 0x04 at position 8; different values
    // show a swap.
    const auto modulStatus = [](const Programm& p) {
        EXPECT_EQ(p.postfach.ModulStatusLow, 0x10);
        EXPECT_EQ(p.postfach.ModulStatusHigh, 0x04);
    };
    const auto servicemodul = [](const Programm& p) {
        EXPECT_EQ(p.modus.ServicemodulUpdateModus, kWahr);
    };
    // The preset put 0x1234 here, so the 0 shows that the accepted commit cleared the output
    // request.
    const auto testerFrei = [](const Programm& p) { EXPECT_EQ(p.tester.TesterKommando, 0); };
    // The measured value arrives low byte first: 0x34, 0x12 is 0x1234. The answer also records its
    // own code, 151, and clears the request code that the preset had set to 155.
    const auto messwert = [](const Programm& p) {
        EXPECT_EQ(p.postfach.AntwortKennung, 155);
        EXPECT_EQ(p.postfach.AntwortLowByte, 0x34);
        EXPECT_EQ(p.postfach.AntwortHighByte, 0x12);
        EXPECT_EQ(p.postfach.AntwortKommando, 151);
        EXPECT_EQ(p.tester.TesterMesswertKennung, 0);
    };
    // A standard machine of type 2 with one drive module: family byte 0.
    Bytes konfig(24, 0);
    // The array begins behind the status byte at position 3, so index i is position i + 4 of the
    // frame. Its 24 bytes with echo and status make 26; Antwortrahmen pads the answer with one
    // zero to reach the length 27.
    konfig[0] = 1;     // count (position 4)
    konfig[1] = 0x01;  // slot 0: drive module
    konfig[21] = 2;    // type (position 25)
    // Hybrid head: entry 0 node 128, type 1, code 2, version 0x19.
    const Bytes kennung{0, 128, 1, 2, 0x19};

    // clang-format off
    static const std::vector<StatusZeile> zeilen = {
        {7, S, V::Lesen8, 2, {}, nullptr,
         {Kette(8).Poll(1000), Busy(), Falsch(), NE(), Falsch()}},
        {7, K, V::Lesen8, 2, {}, nullptr, {Kette(8), Busy(), Falsch(), NE(), Falsch()}},
        {8, S, V::Lesen8, 16, Lesedaten8(), &PF::LeseFertig,
         {Erledigt().MitFlag().Und(gelesen8), Busy(), Falsch(), NE(), Falsch()}},
        {25, K, V::Lesen8, 2, {}, nullptr, {Kette(26), Busy(), Falsch(), NE(), Falsch()}},
        {26, K, V::Lesen8, 16, Lesedaten8(), &PF::LeseFertig,
         {Erledigt().MitFlag().Und(gelesen8), Busy(), Falsch(), NE(), Falsch()}},
        {5, S, V::Lesen16, 2, {}, nullptr, {Kette(6), Busy(), Falsch(), NE(), Falsch()}},
        {5, K, V::Lesen16, 2, {}, nullptr, {Kette(6), Busy(), Falsch(), NE(), Falsch()}},
        {6, S, V::Lesen16, 17, Lesedaten16(), &PF::LeseFertig,
         {Erledigt().MitFlag().Und(gelesen16), Busy(), Falsch(), NE(), Falsch()}},
        {6, K, V::Lesen16, 17, Lesedaten16(), &PF::LeseFertig,
         {Erledigt().MitFlag().Und(gelesen16), Busy(), Falsch(), NE(), Falsch()}},
        {29, K, V::Lesen16, 2, {}, nullptr, {Kette(30), Busy(), Falsch(), NE(), Falsch()}},
        {30, K, V::Lesen16, 17, Lesedaten16(), &PF::LeseFertig,
         {Erledigt().MitFlag().Und(gelesen16), Busy(), Falsch(), NE(), Falsch()}},
        {13, S, V::Schreiben8, 2, {}, nullptr,
         {Kette(14).Poll(1000), Busy(), Falsch(), NE(), Falsch()}},
        {13, K, V::Schreiben8, 2, {}, nullptr, {Kette(14), Busy(), Falsch(), NE(), Falsch()}},
        {14, S, V::Schreiben8, 2, {}, &PF::SchreibFertig,
         {Erledigt().MitFlag(), Busy(), Abgel(), NE(), Falsch()}},
        {27, K, V::Schreiben8, 2, {}, nullptr, {Kette(28), Busy(), Falsch(), NE(), Falsch()}},
        {28, K, V::Schreiben8, 2, {}, &PF::SchreibFertig,
         {Erledigt().MitFlag(), Busy(), Abgel(), NE(), Falsch()}},
        {11, S, V::Schreiben16, 2, {}, nullptr,
         {Kette(12).Poll(1000), Busy(), Falsch(), NE(), Falsch()}},
        {11, K, V::Schreiben16, 2, {}, nullptr, {Kette(12), Busy(), Falsch(), NE(), Falsch()}},
        // status 3 to the 16-bit commit is a wrong answer, not a refusal
        {12, S, V::Schreiben16, 2, {}, &PF::SchreibFertig,
         {Erledigt().MitFlag(), Busy(), Falsch(), NE(), Falsch()}},
        {31, K, V::Schreiben16, 2, {}, nullptr, {Kette(32), Busy(), Falsch(), NE(), Falsch()}},
        {32, K, V::Schreiben16, 2, {}, &PF::SchreibFertig,
         {Erledigt().MitFlag(), Busy(), Falsch(), NE(), Falsch()}},
        {3, K, V::Modus, 2, {}, nullptr, {Kette(4), Busy(), Falsch(), NE(), Falsch()}},
        {4, K, V::Modus, 8, {1, 0, 0, 0x10, 0x04}, &PF::LeseFertig,
         {Erledigt().MitFlag().Und(modulStatus), Busy(), Falsch(), NE(), Falsch()}},
        {15, S, V::Keine, 2, {}, nullptr, {Kette(16), Busy(), Falsch(), NE(), Falsch()}},
        {16, S, V::Keine, 27, konfig, nullptr,
         {Erledigt(), Busy(), Falsch(), NE(), Falsch()}},
        // 250 and 251 take 4 as a wrong answer
        {250, K, V::Keine, 2, {}, nullptr,
         {Kette(251).Poll(500).Neustart(), Busy(), Falsch(), Falsch(), Falsch()}},
        {251, K, V::Keine, 23, kennung, nullptr,
         {Erledigt().Poll(30).Neustart(), Busy(), Falsch(), Falsch(), Falsch()}},
        {231, S, V::Keine, 2, {}, nullptr, {Erledigt(), Busy(), Falsch(), Falsch(), Falsch()}},
        {232, S, V::Keine, 2, {}, nullptr, {Erledigt(), Busy(), Falsch(), Falsch(), Falsch()}},
        {235, S, V::Keine, 2, {}, nullptr, {Erledigt(), Busy(), Falsch(), Falsch(), Falsch()}},
        {233, S, V::Keine, 2, {}, nullptr,
         {Erledigt().Poll(6000).Neustart(), Busy(), Falsch(), Falsch(), Falsch()}},
        {233, K, V::Keine, 2, {}, nullptr, {Erledigt(), Busy(), Falsch(), Falsch(), Falsch()}},
        {228, S, V::Keine, 2, {}, nullptr,
         {Erledigt().Poll(6000).Neustart(), Busy(), Falsch(), Falsch(), Falsch()}},
        {234, S, V::Keine, 2, {}, nullptr,
         {Erledigt().Neustart().Und(servicemodul), Busy(), Falsch(), Falsch(), Falsch()}},
        {236, S, V::Keine, 2, {}, nullptr,
         {Erledigt().Neustart().Und(servicemodul), Busy(), Falsch(), Falsch(), Falsch()}},
        {9, S, V::Keine, 2, {}, nullptr, {Kette(10), Busy(), Falsch(), NE(), Falsch()}},
        {10, S, V::Keine, 2, {}, nullptr, {Erledigt(), Busy(), Falsch(), NE(), Falsch()}},
        {254, K, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), BlockAbgel(), NE(), Falsch()}},
        {200, S, V::Block, 2, {}, nullptr, {Kette(201), Busy(), Falsch(), NE(), Falsch()}},
        {201, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), Abgel(), NE(), Falsch()}},
        {202, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), Falsch(), NE(), Falsch()}},
        {202, K, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), Falsch(), NE(), Falsch()}},
        {203, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), Falsch(), NE(), Falsch()}},
        {204, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), Falsch(), NE(), Falsch()}},
        {205, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), Falsch(), NE(), Falsch()}},
        {206, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), Falsch(), NE(), Falsch()}},
        {207, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), Falsch(), NE(), Falsch()}},
        {208, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), Falsch(), NE(), Falsch()}},
        {210, S, V::Block, 2, {}, nullptr, {Kette(211), Busy(), Falsch(), NE(), Falsch()}},
        {211, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), Abgel(), NE(), Falsch()}},
        // status 3 to the one-step firmware blocks: refused block, no error
        {212, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), BlockAbgel(), NE(), Falsch()}},
        {212, K, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), BlockAbgel(), NE(), Falsch()}},
        {213, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), BlockAbgel(), NE(), Falsch()}},
        {213, K, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), BlockAbgel(), NE(), Falsch()}},
        {214, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), Falsch(), NE(), Falsch()}},
        {215, S, V::Block, 2, {}, &PF::BlockQuittiert,
         {Erledigt().MitFlag(), Busy(), Falsch(), NE(), Falsch()}},
        {100, S, V::Tester, 2, {}, nullptr, {Kette(101), Busy(), Falsch(), NE(), Falsch()}},
        {101, S, V::Tester, 2, {}, nullptr,
         {Erledigt().Und(testerFrei), Busy(), Abgel(), NE(), Falsch()}},
        {150, S, V::Tester, 2, {}, nullptr, {Kette(151), Busy(), Falsch(), NE(), Falsch()}},
        {151, S, V::Tester, 5, {155, 0x34, 0x12}, nullptr,
         {Erledigt().Und(messwert), Busy(), Falsch(), NE(), Falsch()}},
    };
    // clang-format on
    return zeilen;
}

// Compares everything the dispatch may have changed with the row. Fields without a stated effect
// are checked too, against their defaults, so an unexpected side effect fails as well as a missing
// one.
void Pruefen(const Umfeld& f, const StatusZeile& z, const Erwartung& e) {
    const auto& pf = f.p.postfach;
    // kBleibt stands for the row's own code, so the shared outcomes such as Busy and Falsch need
    // not know which code they are used for.
    EXPECT_EQ(pf.Kommando, e.kommando == kBleibt ? z.code : e.kommando) << "Kommando";
    EXPECT_EQ(pf.KommandoFertig, e.fertig) << "KommandoFertig";
    EXPECT_EQ(pf.KommFehler, e.fehler) << "KommFehler";
    EXPECT_EQ(pf.FehlerZaehler, e.fehlerZaehler) << "FehlerZaehler";
    EXPECT_EQ(pf.BusyZaehler, e.busy) << "BusyZaehler";
    EXPECT_EQ(f.p.modus.NichtErlaubt, e.nichtErlaubt) << "NichtErlaubt";
    // The flag is checked in both directions: it must also stay false for every status that does
    // not finish the command.
    if (z.flag != nullptr) {
        EXPECT_EQ(pf.*z.flag, e.flag ? kWahr : kFalsch) << "done flag";
    }
    // Compares the whole list of calls, so an interval that is set twice or in the wrong order is
    // noticed even if the last value is right.
    EXPECT_EQ(f.fenster.gesetzteIntervalle, e.intervalle) << "poll intervals set";
    EXPECT_EQ(f.fenster.neustarts, e.neustarts) << "poll tick restarts";
    if (e.extra) e.extra(f.p);
}

// Each pair of row and status gets a program of its own. The counters therefore start at 0, and
// the expected values are the effect of exactly one answer.
TEST(CommandTableTest, EveryStatusOfEveryAnswerDoesWhatItsRowSays) {
    for (const StatusZeile& z : Statuszeilen()) {
        for (std::size_t i = 0; i < kStatus.size(); ++i) {
            SCOPED_TRACE(::testing::Message()
                         << "code " << int(z.code) << (z.satz == S ? " in S" : " in K")
                         << ", status " << int(kStatus[i]));
            Umfeld f;
            // Has to be set before the answer is handed over: AntwortAuswerten is not given the
            // set, and this flag is what tells the S and K rows of one code apart.
            f.p.verbindung.SinglesteuerungModus = z.satz == K ? kWahr : kFalsch;
            VorlageSetzen(f.p, z.vorlage);
            // No request is built in this test, so the step in which the builder replaces the
            // preset's 77 by 0 has to be done by hand.
            if (z.vorlage == Vorlage::Modus) f.p.postfach.LeseAdresse = 0;  // as sent
            // The status comes first because Antwortrahmen lays these bytes down from position 3.
            // For code 7 with status 1 the frame is AA 02 07 01; the sum is 180, so the checksum
            // is 75, or 0x4B.
            Bytes antwort{kStatus[i]};
            antwort.insert(antwort.end(), z.daten.begin(), z.daten.end());

            // Puts the code into both Kommando and KommandoGesendet and runs the dispatch
            // directly, without engine, port or timers, so all effects are in place when the call
            // returns.
            Beantworten(f, z.code, z.a, antwort);

            Pruefen(f, z, z.bei[i]);
        }
    }
}

}  // namespace
