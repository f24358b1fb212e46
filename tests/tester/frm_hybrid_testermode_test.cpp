// The hybrid tester against the simulated hybrid controller's RAM: the two address columns, the
// display rules, what each code does to the words, the follow-up of the suction turbine, the
// grace of the close, the screens and the stop of a run.
#include "tester/frm_hybrid_testermode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "comm/command_codes.h"
#include "sim/hybrid_tester.h"
#include "tests/support/case_names.h"
#include "tests/tester/family_tester_rig.h"

namespace testertest {
namespace {

using tester::HybridTestermode;
using Klick = std::function<void(HybridTestermode&)>;
constexpr int kHybridPosition = 1;
// The module number Verbinde connects under and the one its write observer filters on. Both uses
// must agree, or schreibungen stays empty and every wait in Nacheinander hangs.
constexpr std::uint8_t kKopf = 128;
// Set in the control word by the drive codes and cleared again by the leave, so the tests use it
// to tell a running state from a left one.
constexpr std::uint16_t kBit15 = 0x8000;

class HybridRig : public FensterRig<HybridTestermode> {
public:
    // The software byte selects the address column: 19 and 25 each have one, other bytes such as
    // 0x30 have none. It takes effect only in Verbinde.
    explicit HybridRig(int typ, std::uint8_t software = 25)
        : FensterRig(sim::Family::Hybrid, typ), typ_(typ), software_(software) {}

    // Has to run before Oeffne and before any WortSetzen, because it seeds the RAM. The software
    // byte goes into both the program's module data and the simulated machine's identification, so
    // the two sides agree on it.
    void Verbinde() {
        VerbindenAls(kHybridPosition, 1, static_cast<std::int16_t>(typ_), "ZW23", kKopf);
        P().module.SingleModulVersion[0] = software_;
        M().State().identity.identification.entries.front().version = software_;
        sim::SeedHybridRam(M());
        // Added after the seeding, so schreibungen holds nothing but writes made during the run.
        // Shorter writes are skipped; the first two bytes are joined low byte first, so 04 02 is
        // recorded as 0x0204.
        sim::AddWriteObserver(M().State(), [this](std::uint8_t modul, bool sechzehn,
                                                  std::uint16_t adresse, const platform::Bytes& d) {
            if (modul == kKopf && sechzehn && d.size() >= 2)
                schreibungen.emplace_back(adresse, d[0] | d[1] << 8);
        });
    }
    const sim::HybridAddressMap& Karte() { return sim::HybridMapOf(M()); }
    int Wort(std::uint16_t adresse) { return sim::HybridWord(M(), adresse); }
    // Keeps the low 16 bits of wort, so a negative value is stored in two's complement: -20
    // becomes 0xFFEC.
    void WortSetzen(std::uint16_t adresse, int wort) {
        sim::SetHybridWord(M(), adresse, static_cast<std::uint16_t>(wort));
    }
    // No sequence runs and none waits.
    bool Ruhig() { return P().tester.TesterKommando == 0 && W().Warteschlange().Leer(); }
    // Runs the clicks one after another, each once the sequence of the one before (and the start
    // sequence) has ended, then `ende`.
    void Nacheinander(std::vector<Klick> klicks, std::function<void()> ende, std::size_t i = 0) {
        // Ruhig alone can already hold before the start sequence has begun; the two recorded
        // writes show that it has done its work. With a software byte of neither column nothing is
        // ever written and this wait never ends, so such tests use loop.At instead.
        Sobald([this] { return Ruhig() && schreibungen.size() >= 2; },
               [this, klicks, ende, i] {
                   // With an empty list this is reached on the first pass, so Nacheinander({},
                   // ende) simply means "once the start sequence is over".
                   if (i == klicks.size()) {
                       ende();
                       return;
                   }
                   // The next wait is set up right after the click, when the write count is
                   // already met. Only a code in TesterKommando or a queue entry left by the click
                   // holds the next step back; after a plain cell click the chain may go on at
                   // once.
                   klicks[i](W());
                   Nacheinander(klicks, ende, i + 1);
               });
    }
    // Counts from Verbinde on, so the writes of the start sequence are included, and those of the
    // leave too once the window has closed. Tests that mean only the clicks must call it before
    // closing.
    int Schreibungen(std::uint16_t adresse) const {
        int n = 0;
        for (const auto& [a, w] : schreibungen) n += a == adresse ? 1 : 0;
        return n;
    }

    std::vector<std::pair<int, int>> schreibungen;  // RAM address, word

private:
    int typ_;
    std::uint8_t software_;
};

// --- the address columns ----------------------------------------------------------------------

struct Spaltenfall {
    std::string name;
    std::uint8_t software;
    // Expected RAM addresses in this column: the control word, the output word and the word behind
    // value slot 1.
    int steuer, ausgang, slot1;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in failures
    // instead of the raw bytes of the struct.
    friend void PrintTo(const Spaltenfall& f, std::ostream* os) { *os << f.name; }
};

class HybridColumnTest : public ::testing::TestWithParam<Spaltenfall>, public HybridRig {
public:
    // GetParam is static and its value is set before the fixture is built, so the base can already
    // be constructed from it.
    HybridColumnTest() : HybridRig(11, GetParam().software) {}
};

TEST_P(HybridColumnTest, TheStartReadsTheColumnsWordsAndTheStatusWordAtAddressZero) {
    const Spaltenfall& f = GetParam();
    Verbinde();
    // Switched on before the window opens, so that the reads of the start sequence are recorded as
    // well as those of slot 1.
    Aufzeichnung().MesswertAufzeichnungAktiv = kWahr;
    Aufzeichnung().MesswertDateiname = "MwDatei";
    Oeffne([this] {
        // Value slot n sits in row n + 2, so row 3 is slot 1. The cell is awaited before closing,
        // because otherwise the run could end with no value read.
        Nacheinander({[](HybridTestermode& w) { w.Messwerttabelle[0].ClickCell(3, 0); }}, [this] {
            Sobald([this] { return !Zelle(0, 3, 2).empty(); }, [this] { W().CloseByUser(); });
        });
    });
    const auto l = Lesebefehle();
    ASSERT_GE(l.size(), 4u);
    // The start sequence has a fixed order: control word, output word, then the status word at
    // address 0, whose bit 11 decides what happens to the drives. The slot read may come anywhere
    // later, hence the search for it.
    EXPECT_EQ(l[0], (std::pair<int, int>{kLesen16, f.steuer}));
    EXPECT_EQ(l[1], (std::pair<int, int>{kLesen16, f.ausgang}));
    EXPECT_EQ(l[2], (std::pair<int, int>{kLesen16, 0}));
    EXPECT_NE(std::find(l.begin(), l.end(), std::pair<int, int>{kLesen16, f.slot1}), l.end());
    // Slot 1's sample value in tenths.
    EXPECT_EQ(Zelle(0, 3, 2), " 12.5");
    // Named by the base alone, as the standard tester's file.
    EXPECT_EQ(Aufzeichnung().MesswertDateiname, "C:\\Quorvell\\MwDatei");
    std::ifstream datei(A().HostPfad(Aufzeichnung().MesswertDateiname), std::ios::binary);
    std::stringstream s;
    s << datei.rdbuf();
    EXPECT_NE(s.str().find(" 65535, 0, 2048,"), std::string::npos) << s.str();
    // The file keeps the raw word, 125, for the value the cell shows as 12.5.
    EXPECT_NE(s.str().find(" " + std::to_string(f.slot1) + ", 2, 125,"), std::string::npos)
        << s.str();
}

INSTANTIATE_TEST_SUITE_P(Columns, HybridColumnTest,
                         ::testing::Values(Spaltenfall{"software 19", 19, 32810, 32826, 32804},
                                           Spaltenfall{"software 25", 25, 32803, 32804, 32859}),
                         testsupport::FallName());

// Shares its suite name with the fixture above without a clash, since the parameterized cases are
// registered under the prefix Columns.
TEST(HybridColumnTest, ASoftwareByteOfNeitherColumnRequestsNothing) {
    HybridRig r(11, 0x30);
    r.Verbinde();
    r.Oeffne([&r] {
        r.W().Messwerttabelle[0].ClickCell(2, 0);
        r.W().Messwerttabelle[1].ClickCell(2, 0);
        // A fixed delay, because there is no write or value to wait for. The checks after Oeffne
        // therefore cover the start, both clicked rows and the leave: none of them may touch the
        // line.
        r.loop.At(r.Now() + 3000, [&r] { r.W().CloseByUser(); });
    });
    EXPECT_TRUE(r.Lesebefehle().empty());
    EXPECT_TRUE(r.schreibungen.empty());
}

// --- the display rules ------------------------------------------------------------------------

TEST(HybridDisplayTest, SmallValuesShowAsZeroAndSlotSevenInWholeNumbers) {
    HybridRig r(11);
    r.Verbinde();
    const auto& k = r.Karte();
    r.WortSetzen(k.values[3], 95);
    r.WortSetzen(k.values[4], 123);
    r.WortSetzen(k.values[6], 1000);
    r.WortSetzen(k.values[7], 42);
    r.Oeffne([&r, &k] {
        // Rows 5, 6, 8 and 9 are slots 3, 4, 6 and 7, the indexes of the words set above.
        for (int zeile : {5, 6, 8, 9}) r.W().Messwerttabelle[0].ClickCell(zeile, 0);
        r.Sobald([&r] { return r.Zelle(0, 9, 2) == " 42"; },
                 [&r, &k] {
                     // The negative words replace the first ones only after the 42 has been shown.
                     // The maxima checked below, 12.3 and 42, need the positive words to have been
                     // read first; -5.0 and -20 are smaller in magnitude and must not displace
                     // them.
                     r.WortSetzen(k.values[7], static_cast<std::uint16_t>(-20));
                     r.WortSetzen(k.values[4], static_cast<std::uint16_t>(-50));
                     r.Sobald(
                         [&r] { return r.Zelle(0, 9, 2) == " 0" && r.Zelle(0, 6, 2) == " 0.0"; },
                         [&r] { r.W().CloseByUser(); });
                 });
    });
    EXPECT_EQ(r.Zelle(0, 5, 2), " 0.0");   // 9.5
    EXPECT_EQ(r.Zelle(0, 6, 2), " 0.0");   // -5.0
    EXPECT_EQ(r.Zelle(0, 6, 4), " 12.3");  // the maximum by magnitude stays
    // Shown although it is smaller than the 9.5 that row 5 turns into zero, so the rule for small
    // values does not apply to the scaled value of this slot.
    EXPECT_EQ(r.Zelle(0, 8, 2), " 1.4");   // 1000 x 14 / 10000
    EXPECT_EQ(r.Zelle(0, 9, 2), " 0");     // -20
    EXPECT_EQ(r.Zelle(0, 9, 4), " 42");
}

// --- the input states ------------------------------------------------------------------------

// The input word in, the texts of the input rows out (row j + 2 shows state j); the control
// word's bit 0 is state 2. The state words are ZustandText indexes.
struct Eingangsfall {
    std::string name;
    int typ;
    // Raw words placed in the RAM after the start; every expected text is derived from these two.
    std::uint16_t eingaenge, steuer;
    int zustand0;            // the number bits 0..2 of the low byte stand for
    std::vector<int> worte;  // states 1, 2, ... by row
    friend void PrintTo(const Eingangsfall& f, std::ostream* os) { *os << f.name; }
};

class HybridInputTest : public ::testing::TestWithParam<Eingangsfall>, public HybridRig {
public:
    HybridInputTest() : HybridRig(GetParam().typ) {}
    // A running count, so callers take a baseline first and compare against it. The list is held
    // in a local so that both iterators belong to the same one.
    long Gelesen(std::uint16_t adresse) const {
        const auto a = Lesebefehle();
        return std::count_if(a.begin(), a.end(), [adresse](const std::pair<int, int>& l) {
            return l.second == adresse;
        });
    }
};

TEST_P(HybridInputTest, EveryInputRowShowsItsOwnBitsOfTheWord) {
    const Eingangsfall& f = GetParam();
    Verbinde();
    const auto& k = Karte();
    Oeffne([&] {
        Nacheinander({}, [&] {
            // Both words are set only after the start sequence, because that sequence writes the
            // control word and would wipe out bit 0, which state 2 shows.
            WortSetzen(k.inputs, f.eingaenge);
            WortSetzen(k.control, f.steuer);
            // The start sequence has already read the control word, so the wait below counts from
            // here and not from zero.
            const long eingaenge = Gelesen(k.inputs);
            const long steuer = Gelesen(k.control);
            for (int zeile = 2; zeile < W().Messwerttabelle[1].Rows(); ++zeile)
                W().Messwerttabelle[1].ClickCell(zeile, 0);
            Sobald(
                [&, eingaenge, steuer] {
                    // A listed read is only a request. Waiting for a second one of each word gives
                    // the answer to the first time to reach the cells.
                    return Gelesen(k.inputs) >= eingaenge + 2 && Gelesen(k.control) >= steuer + 2;
                },
                [&] { W().CloseByUser(); });
        });
    });
    // Two rows above the states, one for state 0 and one for each entry of worte: 7 + 3 = 10 rows
    // on type 10, 4 + 3 = 7 on type 11.
    ASSERT_EQ(W().Messwerttabelle[1].Rows(), static_cast<int>(f.worte.size()) + 3);
    EXPECT_EQ(Zelle(1, 2, 2), " " + std::to_string(f.zustand0));
    for (std::size_t j = 0; j < f.worte.size(); ++j)
        EXPECT_EQ(Zelle(1, static_cast<int>(j) + 3, 2),
                  P().texte.ZustandText[static_cast<std::size_t>(f.worte[j])])
            << "state " << j + 1;
}

// State 0: bits 0..2 of the low byte stand for 1, 8, 4, 5, 2, 7, 3, 6; state 1: its bits 3 and
// 4 (16: 14, 8: 15, else 16); state 3: bit 5; state 4: bit 7 on type 10, bit 3 of the high byte
// on types 11 and 12; type 10 alone has states 5 to 7: bits 4, 3 and 2 of the high byte.
constexpr int kEingangAus = 12, kEingangEin = 13, kEingangOffen = 10, kEingangZu = 11;
// Example 0x1433 on type 10: the low byte 0x33 ends in 011, and index 3 of the list gives 5; bit 4
// without bit 3 gives 14; bit 5 is set, bit 7 clear. The high byte 0x14 has bits 4 and 2 set and
// bit 3 clear: on, open, closed. A set bit thus means on or closed. Text 16 covers both bits 3 and
// 4 set (0xB8) and neither (0x01). In 0x10BE bit 7 of the low byte is set, yet state 4 is off,
// which shows that type 11 looks at the high byte.
INSTANTIATE_TEST_SUITE_P(
    Words, HybridInputTest,
    ::testing::Values(Eingangsfall{"type 10 first word",
                                   10,
                                   0x1433,
                                   0x0000,
                                   5,
                                   {14, kEingangAus, kEingangEin, kEingangAus, kEingangEin,
                                    kEingangOffen, kEingangZu}},
                      Eingangsfall{"type 10 second word",
                                   10,
                                   0x088D,
                                   0x0001,
                                   7,
                                   {15, kEingangEin, kEingangAus, kEingangEin, kEingangAus,
                                    kEingangZu, kEingangOffen}},
                      Eingangsfall{"type 10 third word",
                                   10,
                                   0x0CB8,
                                   0x0000,
                                   1,
                                   {16, kEingangAus, kEingangEin, kEingangEin, kEingangAus,
                                    kEingangZu, kEingangZu}},
                      Eingangsfall{"type 11 first word",
                                   11,
                                   0x10BE,
                                   0x0000,
                                   3,
                                   {16, kEingangAus, kEingangEin, kEingangAus}},
                      Eingangsfall{"type 11 second word",
                                   11,
                                   0x0801,
                                   0x0001,
                                   8,
                                   {16, kEingangEin, kEingangAus, kEingangEin}}),
    testsupport::FallName());

// --- the codes --------------------------------------------------------------------------------

struct Codefall {
    std::string name;
    int typ;
    std::uint8_t software;
    // Whether the status word has bit 11 set. With it clear, switching off leaves the bits of the
    // output word standing.
    bool bit11;
    // The output word as the start sequence finds it, to tell clearing the drives from keeping
    // them.
    int ausgangVorher;
    std::vector<Klick> klicks;
    // The control and output words expected after the last click's sequence and before the leave.
    int steuer;
    int ausgang;
    std::optional<int> wort1548;  // none: never written during the run
    friend void PrintTo(const Codefall& f, std::ostream* os) { *os << f.name; }
};

class HybridCodeTest : public ::testing::TestWithParam<Codefall>, public HybridRig {
public:
    HybridCodeTest() : HybridRig(GetParam().typ, GetParam().software) {}
};

TEST_P(HybridCodeTest, EachCodeChangesTheWordsAsItShould) {
    const Codefall& f = GetParam();
    Verbinde();
    const auto& k = Karte();
    // The start sequence already reads the status and output words, so they must be in place
    // before the window opens.
    WortSetzen(sim::kHybridStatusWord, f.bit11 ? sim::kHybridStatusBit11 : 0);
    WortSetzen(k.output, f.ausgangVorher);
    // No expected word is negative, so a run that never gets to the sampling below fails instead
    // of passing by chance.
    int steuer = -1;
    int ausgang = -1;
    int n1548 = 0;
    int wort1548 = -1;
    Oeffne([&] {
        Nacheinander(f.klicks, [&] {
            // Sampled before the close, because the leave clears bit 15, puts 255 in the output
            // word and, on types 11 and 12, writes the word at 1548.
            steuer = Wort(k.control);
            ausgang = Wort(k.output);
            n1548 = Schreibungen(sim::kHybridWord1548);
            wort1548 = Wort(sim::kHybridWord1548);
            W().CloseByUser();
        });
    });
    EXPECT_EQ(steuer, f.steuer);
    EXPECT_EQ(ausgang, f.ausgang);
    if (f.wort1548) {
        // The count matters where 0 is expected: the value alone would not show whether the code
        // wrote it or it was there before.
        EXPECT_GT(n1548, 0);
        EXPECT_EQ(wort1548, *f.wort1548);
    } else {
        EXPECT_EQ(n1548, 0);
    }
}

using H = HybridTestermode;
// The click runs later, against the window then open, so the index is captured by value.
Klick Ein(int i) {
    return [i](H& w) { w.OptionEin[i].ClickByUser(); };
}
Klick Aus(int i) {
    return [i](H& w) { w.OptionAus[i].ClickByUser(); };
}
Klick AlleAus() {
    return [](H& w) { w.OneOptionButton[0].ClickByUser(); };
}

// Bit 11 decides the outcome in pairs of cases. Frame 0 on sets 0x0004; off gives 0 with bit 11
// set and leaves 0x0004 with it clear. All off likewise leaves 0x0400 of frame 3 standing without
// it, though the control word still goes to 0. The word at 1548 follows frame 4, 0xFFFF on and 0
// off, and is zeroed by all off on type 11 but not touched on type 10.
INSTANTIATE_TEST_SUITE_P(
    Codes, HybridCodeTest,
    ::testing::Values(
        Codefall{"start with bit 11 set clears the drives",
                 11,
                 25,
                 true,
                 0x0E07,
                 {},
                 0,
                 0x0000,
                 std::nullopt},
        Codefall{"start with bit 11 clear keeps them",
                 11,
                 25,
                 false,
                 0x0E07,
                 {},
                 0,
                 0x0E07,
                 std::nullopt},
        Codefall{"frame 0 on", 11, 25, true, 0, {Ein(0)}, kBit15, 0x0004, std::nullopt},
        Codefall{"frame 0 off", 11, 25, true, 0, {Ein(0), Aus(0)}, kBit15, 0, std::nullopt},
        Codefall{"frame 0 off without bit 11",
                 11,
                 25,
                 false,
                 0,
                 {Ein(0), Aus(0)},
                 kBit15,
                 0x0004,
                 std::nullopt},
        Codefall{"frame 4 on", 12, 25, true, 0, {Ein(4)}, kBit15, 0x0200, 0xFFFF},
        Codefall{"frame 4 off", 12, 19, true, 0, {Ein(4), Aus(4)}, kBit15, 0, 0},
        Codefall{
            "frame 2 and 5 on", 11, 19, true, 0, {Ein(2), Ein(5)}, kBit15, 0x0801, std::nullopt},
        Codefall{"all off", 11, 25, true, 0, {Ein(3), AlleAus()}, 0, 0, 0},
        Codefall{"all off without bit 11", 11, 25, false, 0, {Ein(3), AlleAus()}, 0, 0x0400, 0},
        Codefall{"type 10 frames 2 3 4 on",
                 10,
                 19,
                 true,
                 0,
                 {Ein(2), Ein(3), Ein(4)},
                 kBit15,
                 0x0C01,
                 std::nullopt},
        Codefall{
            "type 10 all off", 10, 19, true, 0, {Ein(0), Ein(3), AlleAus()}, 0, 0, std::nullopt}),
    testsupport::FallName());

// The output word keeps 0x0004 in this case, so the options have to go back to on: they show the
// state of the word, not the last click.
TEST(HybridSequenceTest, FrameZeroOffWithoutBitElevenShowsTheDriveOnAgain) {
    HybridRig r(11);
    r.Verbinde();
    r.WortSetzen(sim::kHybridStatusWord, 0);
    r.Oeffne([&r] {
        r.Nacheinander({Ein(0), Aus(0)}, [&r] {
            EXPECT_TRUE(r.W().OptionEin[0].Value());
            EXPECT_FALSE(r.W().OptionAus[0].Value());
            r.W().CloseByUser();
        });
    });
}

TEST(HybridSequenceTest, TheTurbineBringsTheBrushWithItAndTheFramesWaitForTheSequence) {
    HybridRig r(11);
    r.Verbinde();
    bool gesperrt = false;
    r.Oeffne([&] {
        r.Nacheinander({Ein(1)}, [&] { r.W().CloseByUser(); });
        // Runs beside the chain above, because code 33 is gone again by the time Nacheinander goes
        // on. Only all off stays usable while a sequence runs.
        r.Sobald([&] { return r.P().tester.TesterKommando == 33; },
                 [&] {
                     gesperrt = !r.W().FrameAntrieb[0].Enabled() &&
                                !r.W().FrameAntrieb[5].Enabled() &&
                                r.W().OneOptionButton[0].EffectivelyEnabled();
                 });
    });
    EXPECT_TRUE(gesperrt);
    EXPECT_TRUE(r.W().OptionEin[0].Value());
    // Slot 3 is active although no cell was clicked; the turbine's sequence switched it on.
    EXPECT_EQ(r.Slots().MesswertAktiv[3], kWahr);
    // The output word went 0x0002, then 0x0006, before the leave.
    std::vector<int> ausgang;
    for (const auto& [a, w] : r.schreibungen)
        if (a == r.Karte().output) ausgang.push_back(w);
    ASSERT_GE(ausgang.size(), 4u);
    // Entry 0 is the write of the start sequence, so the turbine's two writes are entries 1 and 2,
    // and the leave supplies the fourth. 0x0006 is 0x0002 plus the 0x0004 that frame 0 on sets.
    EXPECT_EQ(std::vector<int>(ausgang.begin() + 1, ausgang.begin() + 3),
              (std::vector<int>{0x0002, 0x0006}));
}

TEST(HybridSequenceTest, AllOffTakesARunningSequenceOverFromItsNextStep) {
    HybridRig r(11);
    r.Verbinde();
    const auto& k = r.Karte();
    r.Oeffne([&] {
        // Only makes the click once the start is over; the wait below does the rest while the
        // sequence is still running.
        r.Nacheinander({Ein(3)}, [] {});
        // The control word with bit 15 has gone out; the output word not yet.
        r.Sobald([&] { return r.P().tester.TesterKommando == 39 && r.W().AusgabeSchrittZW23 == 2; },
                 [&] {
                     r.W().OneOptionButton[0].ClickByUser();
                     // The code changes within the click itself, without waiting in the queue for
                     // 39 to end.
                     EXPECT_EQ(r.P().tester.TesterKommando, 110);
                     r.Sobald([&] { return r.Ruhig(); },
                              [&] {
                                  // A whole all off would leave 0 here. Taken over at step 2, it
                                  // no longer reaches the write of the control word, so bit 15
                                  // from the interrupted sequence stays, while the output word and
                                  // the word at 1548 are still cleared.
                                  EXPECT_EQ(r.Wort(k.control), kBit15);
                                  EXPECT_EQ(r.Wort(k.output), 0);
                                  EXPECT_EQ(r.Schreibungen(sim::kHybridWord1548), 1);
                                  r.W().CloseByUser();
                              });
                 });
    });
    EXPECT_TRUE(r.W().OptionAus[3].Value());
}

// --- the grace of the close -------------------------------------------------------------------

struct Gnadenfall {
    std::string name;
    std::uint8_t software;
    // The value given to Sekunden2 right before the close, so that the grace can be made to run
    // across the counter's wrap.
    std::int16_t sekunden;
    bool still;
    friend void PrintTo(const Gnadenfall& f, std::ostream* os) { *os << f.name; }
};

class HybridGraceTest : public ::testing::TestWithParam<Gnadenfall>, public HybridRig {
public:
    HybridGraceTest() : HybridRig(11, GetParam().software) {}
};

TEST_P(HybridGraceTest, ALeaveThatCannotFinishEndsTheLoopWithinAFewSeconds) {
    const Gnadenfall& f = GetParam();
    Verbinde();
    std::int64_t start = 0;
    Oeffne([&] {
        // Timed instead of chained through Nacheinander, because with software 0x30 the two writes
        // it waits for never come.
        loop.At(Now() + 1500, [&] {
            if (f.still) M().GoSilent();
            P().protokoll.Sekunden2 = f.sekunden;
            MeldungenQuittieren();
            start = Now();
            W().CloseByUser();
        });
    });
    // Oeffne returns only when the window's loop has ended, so this measures the whole close. A
    // leave cut short must also leave no code behind in TesterKommando.
    EXPECT_LE(Now() - start, 8000);
    EXPECT_FALSE(WLaeuft());
    EXPECT_EQ(P().tester.TesterKommando, 0);
}

INSTANTIATE_TEST_SUITE_P(Grace, HybridGraceTest,
                         ::testing::Values(Gnadenfall{"counter about to wrap", 0x30, 29998, false},
                                           Gnadenfall{"silent machine", 25, 100, true}),
                         testsupport::FallName());

// --- the pace of the close --------------------------------------------------------------------

// The close keeps the run's 30 ms tick: the read in flight, its second step and the leave
// sequence each go out on the next tick; the tick rests at 500 ms once the loop has ended.
TEST(HybridClosePaceTest, TheReadInFlightAndTheLeaveGoOutAtTheRunsTick) {
    HybridRig r(11);
    r.Verbinde();
    std::int64_t zu = 0;
    r.Oeffne([&r, &zu] {
        Klick slot1 = [](HybridTestermode& w) { w.Messwerttabelle[0].ClickCell(3, 0); };
        r.Nacheinander({slot1}, [&r, &zu] {
            // A read of slot 1 posted and not yet on the line.
            r.Sobald(
                [&r] {
                    // The narrow moment in which the read is in the mailbox but its telegram has
                    // not been sent. Closing here shows that the read is still carried through
                    // before the leave begins.
                    return r.P().postfach.Kommando == comm::KommandoKompaktLesen16Anfrage &&
                           !state::Gesetzt(r.P().protokoll.TelegrammGesendet);
                },
                [&r, &zu] {
                    zu = r.Now();
                    r.W().CloseByUser();
                });
        });
    });
    // If the close never happened, zu would be 0 and the loop below would count every request of
    // the run.
    ASSERT_GT(zu, 0);
    std::vector<int> befehle;
    std::vector<std::int64_t> luecken;  // from the close to the first telegram, then between
    std::int64_t vorher = zu;
    for (const auto& q : r.M().Requests()) {
        if (q.atMs < zu) continue;
        befehle.push_back(q.command);
        luecken.push_back(q.atMs - vorher);
        vorher = q.atMs;
    }
    // The read and its second step, then the leave: control word read and written, output and
    // status words read, output word and the word at 1548 written.
    ASSERT_GE(befehle.size(), 2u);
    EXPECT_EQ(std::vector<int>(befehle.begin(), befehle.begin() + 2),
              (std::vector<int>{kLesen16, kLesen16 + 1}));
    // The leave handles six words and each takes two telegrams, so 12 follow the 2 of the read.
    EXPECT_EQ(befehle.size(), 2u + 12u);
    // At the resting interval of 500 ms a single step would already break this limit.
    for (std::size_t i = 0; i < luecken.size(); ++i) EXPECT_LT(luecken[i], 100) << i;
    EXPECT_EQ(r.Wort(r.Karte().output), 255);
    EXPECT_EQ(r.Haupt().Timer2.Interval(), 500);
}

// --- the screens ------------------------------------------------------------------------------

struct Hybridmaske {
    std::string name;
    int typ;
    bool variante;
    int digitalzeilen;
    // A quiet variant of type 12 shows one frame fewer, 5 instead of 6.
    int rahmen;  // frames 0 .. rahmen - 1 shown
    friend void PrintTo(const Hybridmaske& f, std::ostream* os) { *os << f.name; }
};

class HybridScreenTest : public ::testing::TestWithParam<Hybridmaske>, public HybridRig {
public:
    HybridScreenTest() : HybridRig(GetParam().typ) {}
};

TEST_P(HybridScreenTest, ShowsTheTypesFramesAndRows) {
    const Hybridmaske& f = GetParam();
    Verbinde();
    // Set before the window opens, since the frames are laid out from it.
    P().maschine.TypZW23_17KQaezt = f.variante ? kWahr : kFalsch;
    Oeffne([&] {
        H& w = W();
        EXPECT_EQ(w.Messwerttabelle[0].Rows(), 11);
        EXPECT_EQ(w.Messwerttabelle[1].Rows(), f.digitalzeilen);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(w.FrameAntrieb[i].Visible(), i < f.rahmen) << i;
        EXPECT_FALSE(w.FrameHubmotor[0].Visible());
        // The background reaches below the place of the last frame of the type, shown or not.
        const auto& letzter = w.FrameAntrieb[f.typ == 10 ? 4 : 5];
        const auto& haupt = w.HauptrahmenAntriebe[0];
        EXPECT_EQ(haupt.Top() + haupt.Height(), letzter.Top() + letzter.Height() + 250);
        for (int zeile = 2; zeile < f.digitalzeilen; ++zeile)
            EXPECT_EQ(Zelle(1, zeile, 1),
                      P().texte.EingangName[static_cast<std::size_t>(zeile - 2)]);
        // Without this the loop above would also pass if names and cells were all blank.
        EXPECT_FALSE(Zelle(1, 2, 1).empty());
        w.CloseByUser();
    });
}

INSTANTIATE_TEST_SUITE_P(Types, HybridScreenTest,
                         ::testing::Values(Hybridmaske{"type 10", 10, false, 10, 5},
                                           Hybridmaske{"type 11", 11, false, 7, 6},
                                           Hybridmaske{"type 12 quiet variant", 12, true, 7, 5}),
                         testsupport::FallName());

// --- the stop of a run ------------------------------------------------------------------------

struct Hybridstopp {
    std::string name;
    int typ;
    // The action that ends the run, called while the drive of frame 1 is on.
    std::function<void(HybridRig&)> tat;
    friend void PrintTo(const Hybridstopp& f, std::ostream* os) { *os << f.name; }
};

class HybridStopTest : public ::testing::TestWithParam<Hybridstopp>, public HybridRig {
public:
    HybridStopTest() : HybridRig(GetParam().typ) {}
};

TEST_P(HybridStopTest, TheLeaveRunsBeforeTheLinkEnds) {
    const bool zw23 = GetParam().typ != 10;
    Verbinde();
    const auto& k = Karte();
    bool lief = false;
    Oeffne([&] {
        Nacheinander({Ein(1)}, [&] {
            // Taken before the stop; without a drive known to be running, the check that none is
            // on afterwards would prove nothing.
            lief = M().State().outputs.AnyDriveOn();
            GetParam().tat(*this);
        });
    });
    EXPECT_TRUE(lief);
    EXPECT_EQ(Wort(k.control) & kBit15, 0);
    // The leave puts 255 in the output word, not 0, and the next check shows that the simulated
    // machine counts this as no drive on.
    EXPECT_EQ(Wort(k.output), 255);
    EXPECT_FALSE(M().State().outputs.AnyDriveOn());
    if (zw23) {
        // Frame 1 on does not write this word, so the single write belongs to the leave and also
        // shows that the leave ran just once.
        EXPECT_EQ(Schreibungen(sim::kHybridWord1548), 1);
        EXPECT_EQ(Wort(sim::kHybridWord1548), 0);
    } else {
        EXPECT_EQ(Schreibungen(sim::kHybridWord1548), 0);
    }
}

// Only the first two ways close the tester window itself. The others act on the main window, and
// there too the leave must get through before the connection goes.
INSTANTIATE_TEST_SUITE_P(
    Ways, HybridStopTest,
    ::testing::Values(
        Hybridstopp{"type 10 close box", 10, [](HybridRig& r) { r.W().CloseByUser(); }},
        Hybridstopp{"type 12 close box", 12, [](HybridRig& r) { r.W().CloseByUser(); }},
        Hybridstopp{"type 12 main window close", 12, [](HybridRig& r) { r.Haupt().CloseByUser(); }},
        Hybridstopp{"type 10 disconnect click", 10,
                    [](HybridRig& r) { r.Haupt().DisplayComputer[0].ClickByUser(); }},
        Hybridstopp{"type 12 family scroll bar", 12,
                    [](HybridRig& r) { r.Haupt().VScroll.SetValue(0); }}),
    testsupport::FallName());

}  // namespace
}  // namespace testertest
