// The standard tester's polling against the simulated machine on the virtual clock: what each
// answer does to the slots, the grids, the statistics, the record file and the lifts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/tester/standard_tester_rig.h"

namespace testertest {
namespace {

using state::kFalsch;
using state::kWahr;

// --- decoding by code -------------------------------------------------------------------------

struct Antwortfall {
    std::string name;
    // Part of the case because the same code lands in another slot depending on the type: 151 goes
    // to slot 10 on type 1 and to slot 11 on type 3.
    int typ;
    std::uint8_t code;
    std::uint16_t wert;    // as the machine answers it
    int slot;              // where the answer lands
    // Decoded but not yet scaled: the lift current keeps -56 here while its cell shows -7.0.
    std::int32_t aktuell;  // MesswertAktuell
    std::string gezeigt;   // the current-value cell
    friend void PrintTo(const Antwortfall& f, std::ostream* os) { *os << f.name; }
};

// No rig as base class: the rig's constructor needs the machine type, which the test body takes
// from the parameter first.
class StandardAnswerTest : public ::testing::TestWithParam<Antwortfall> {};

TEST_P(StandardAnswerTest, LandsInItsSlotDecodedAndScaled) {
    const Antwortfall& f = GetParam();
    StandardRig r(f.typ);
    r.Verbinden();
    r.Wert(f.code, f.wert);
    r.Oeffnen([&] {
        r.T().Messwerttabelle[0].ClickCell(f.slot + 2, 0);
        // The count is of requests sent. Waiting for the second gives the first answer time to
        // reach the slot and the cell before the close.
        r.loop.When([&] { return r.Anzahl(kMesswert, f.code) >= 2; }, [&] { r.T().CloseByUser(); });
    });
    EXPECT_EQ(r.Slots().MesswertAktuell[std::size_t(f.slot)], f.aktuell);
    EXPECT_EQ(r.Zelle(0, f.slot + 2, 2), f.gezeigt);
}

// Worked through: 0xFFF6 is 65526, as a signed word -10. 154 is taken as a signed byte, 200 - 256
// = -56, and shown in eighths, -56 / 8 = -7.0. 186 has an offset of 40, so 30 gives -10 and 50
// gives 10. Throttle 255 shows as 10.0, the full byte scaled to ten, and 37 in tenths is 3.7. A
// positive number keeps a blank where the minus would stand.
INSTANTIATE_TEST_SUITE_P(
    Codes, StandardAnswerTest,
    ::testing::Values(
        Antwortfall{"151 without the asynchronous drive in slot 10", 1, 151, 12, 10, 12, " 12.0"},
        Antwortfall{"151 with the asynchronous drive in slot 11", 3, 151, 0xFFF6, 11, -10, "-10.0"},
        Antwortfall{"lift current 200 is minus 7 amperes", 1, 154, 200, 17, -56, "-7.0"},
        Antwortfall{"186 low byte 30 is minus 10", 3, 186, 30, 24, -10, "-10.0"},
        Antwortfall{"186 low byte 50 is 10", 3, 186, 50, 24, 10, " 10.0"},
        Antwortfall{"throttle byte over ten with the asynchronous drive", 3, 166, 255, 3, 255,
                    " 10.0"},
        Antwortfall{"type 2 side broom current in tenths", 2, 155, 37, 5, 37, " 3.7"}),
    testsupport::FallName());

// The bit words' inputs: a known word in, the cell texts of the digital grid out. The state
// words are ZustandText indexes, by the input each row shows; three words per screen give every
// single-bit row of a word a pattern of its own, so two rows that swapped their bits fail.
struct Eingangswortfall {
    std::string name;
    int typ;
    // Raw answers for codes 170, 171 and 188. The type 2 cases leave 188 at 0, since none of that
    // type's rows listed below draws on it.
    std::uint16_t wort170, wort171, wort188;
    int zahl;                                // slot 50: bits 0..3 of 170, as a number
    // Two-bit fields have an index per value. On type 2, 171 = 0x0195 has 01 in bits 4..5 and 10
    // in bits 6..7, giving index 6 for slot 59 and 18 for slot 60; 0x0066 swaps the pairs and
    // gives 7 and 17; 0x0138 has 11 and 00, giving 19 and 12.
    std::vector<std::pair<int, int>> worte;  // slot, ZustandText index
    friend void PrintTo(const Eingangswortfall& f, std::ostream* os) { *os << f.name; }
};

class StandardInputWordTest : public ::testing::TestWithParam<Eingangswortfall> {};

TEST_P(StandardInputWordTest, EveryInputRowShowsItsOwnBitsOfTheWord) {
    const Eingangswortfall& f = GetParam();
    StandardRig r(f.typ);
    r.Verbinden();
    r.Wert(170, f.wort170);
    r.Wert(171, f.wort171);
    r.Wert(188, f.wort188);
    r.Oeffnen([&] {
        for (int zeile = 2; zeile <= 15; ++zeile) r.T().Messwerttabelle[1].ClickCell(zeile, 0);
        // 188 is left out of the condition because the type 2 rows do not need it; waiting for it
        // there could hold the test up for good.
        r.loop.When([&] { return r.Anzahl(kMesswert, 170) >= 2 && r.Anzahl(kMesswert, 171) >= 2; },
                    [&] { r.T().CloseByUser(); });
    });
    constexpr int kZeileVonSlot = -48;  // slot 50 in row 2
    EXPECT_EQ(r.Zelle(1, 50 + kZeileVonSlot, 2), " " + std::to_string(f.zahl));
    // Slot 50 is missing from worte as it shows a number, checked above, and not a state word. The
    // slot in the message tells which row failed, since several rows share a text.
    for (const auto& [slot, wort] : f.worte)
        EXPECT_EQ(r.Zelle(1, slot + kZeileVonSlot, 2), r.Zustandswort(wort)) << "slot " << slot;
}

// Types 0 and 3: 170 low bit 4 is slot 53, its high byte's pairs 0..1 slot 51 and the end
// switches 4..5, 2..3 and 6..7 slots 61, 62 and 63; 188 is slot 52; 171's low bits 0, 1, 3, 4,
// 2, 5 and 7 are slots 54 to 60.
constexpr int kBitAus = 12, kBitEin = 13, kEndeOben = 10, kEndeUnten = 11, kKeinEndschalter = 12;
// Trace of the first case: 0x9215 has the low byte 0x15, so bits 0..3 give the number 5 and bit 4
// switches slot 53 on. The high byte 0x92 is 10 01 00 10 in pairs from the top: bits 0..1 are 2,
// index 15 for slot 51; bits 2..3 are 0, no end switch for slot 62; bits 4..5 are 1, the upper end
// for slot 61; bits 6..7 are 2, the lower end for slot 63.
INSTANTIATE_TEST_SUITE_P(
    Words, StandardInputWordTest,
    ::testing::Values(Eingangswortfall{"type 3 first words",
                                       3,
                                       0x9215,
                                       0x0095,
                                       1,
                                       5,
                                       {{51, 15},
                                        {52, kBitEin},
                                        {53, kBitEin},
                                        {54, kBitEin},
                                        {55, kBitAus},
                                        {56, kBitAus},
                                        {57, kBitEin},
                                        {58, kBitEin},
                                        {59, kBitAus},
                                        {60, kBitEin},
                                        {61, kEndeOben},
                                        {62, kKeinEndschalter},
                                        {63, kEndeUnten}}},
                      Eingangswortfall{"type 3 second words",
                                       3,
                                       0x610A,
                                       0x00A6,
                                       0,
                                       10,
                                       {{51, 14},
                                        {52, kBitAus},
                                        {53, kBitAus},
                                        {54, kBitAus},
                                        {55, kBitEin},
                                        {56, kBitAus},
                                        {57, kBitAus},
                                        {58, kBitEin},
                                        {59, kBitEin},
                                        {60, kBitEin},
                                        {61, kEndeUnten},
                                        {62, kKeinEndschalter},
                                        {63, kEndeOben}}},
                      Eingangswortfall{"type 3 third words",
                                       3,
                                       0x0B13,
                                       0x00B8,
                                       1,
                                       3,
                                       {{51, 19},
                                        {52, kBitEin},
                                        {53, kBitEin},
                                        {54, kBitAus},
                                        {55, kBitAus},
                                        {56, kBitEin},
                                        {57, kBitEin},
                                        {58, kBitAus},
                                        {59, kBitEin},
                                        {60, kBitEin},
                                        {61, kKeinEndschalter},
                                        {62, kEndeUnten},
                                        {63, kKeinEndschalter}}},
                      // Type 2: 170 low bit 4 is slot 52, its high bits 5, 3, 2 and 4 slots 58, 61,
                      // 62 and 63; 171's low bits 1, 0, 3 and 2 slots 53, 54, 56 and 57, its high
                      // bit 0 slot 55, its low pairs 4..5 and 6..7 slots 59 and 60.
                      Eingangswortfall{"type 2 first words",
                                       2,
                                       0x1917,
                                       0x0195,
                                       0,
                                       7,
                                       {{51, 14},
                                        {52, kBitEin},
                                        {53, kBitAus},
                                        {54, kBitEin},
                                        {55, kBitEin},
                                        {56, kBitAus},
                                        {57, kBitEin},
                                        {58, kBitAus},
                                        {59, 6},
                                        {60, 18},
                                        {61, kBitEin},
                                        {62, kBitAus},
                                        {63, kBitEin}}},
                      Eingangswortfall{"type 2 second words",
                                       2,
                                       0x2A0C,
                                       0x0066,
                                       0,
                                       12,
                                       {{51, 15},
                                        {52, kBitAus},
                                        {53, kBitEin},
                                        {54, kBitAus},
                                        {55, kBitAus},
                                        {56, kBitAus},
                                        {57, kBitEin},
                                        {58, kBitEin},
                                        {59, 7},
                                        {60, 17},
                                        {61, kBitEin},
                                        {62, kBitAus},
                                        {63, kBitAus}}},
                      Eingangswortfall{"type 2 third words",
                                       2,
                                       0x1700,
                                       0x0138,
                                       0,
                                       0,
                                       {{51, 19},
                                        {52, kBitAus},
                                        {53, kBitAus},
                                        {54, kBitAus},
                                        {55, kBitEin},
                                        {56, kBitEin},
                                        {57, kBitAus},
                                        {58, kBitAus},
                                        {59, 19},
                                        {60, kBitAus},
                                        {61, kBitAus},
                                        {62, kBitEin},
                                        {63, kBitEin}}}),
    testsupport::FallName());

struct Aufzeichnungsfall {
    std::string name;
    std::uint16_t wert;
    // Part of a record line, not the whole. The blank in front and the comma behind are included
    // so that 10 is not found inside a longer number.
    std::string zeile;
    friend void PrintTo(const Aufzeichnungsfall& f, std::ostream* os) { *os << f.name; }
};

class StandardRecordTest : public ::testing::TestWithParam<Aufzeichnungsfall> {};

// The offset comes off first, then the result is written as 16 bits without a sign: 30 - 40 = -10
// becomes 65536 - 10 = 65526, while 50 - 40 stays 10.
TEST_P(StandardRecordTest, TheMotorTemperatureIsRecordedAfterItsOffsetAsASignedWord) {
    const Aufzeichnungsfall& f = GetParam();
    StandardRig r(3);
    r.Verbinden();
    r.Wert(186, f.wert);
    r.Aufzeichnung().MesswertAufzeichnungAktiv = kWahr;
    r.Aufzeichnung().MesswertDateiname = "MwDatei";
    r.Oeffnen([&] {
        r.T().Messwerttabelle[0].ClickCell(26, 0);
        r.loop.When([&] { return r.Anzahl(kMesswert, 186) >= 3; }, [&] { r.T().CloseByUser(); });
    });
    const std::string pfad = r.Aufzeichnung().MesswertDateiname;
    // The folder has been put in front of the bare name by now, so the path is read back from the
    // model after the close.
    EXPECT_EQ(pfad, "C:\\Quorvell\\MwDatei");
    std::ifstream datei(r.A().HostPfad(pfad), std::ios::binary);
    std::stringstream s;
    s << datei.rdbuf();
    EXPECT_NE(s.str().find(f.zeile), std::string::npos) << s.str();
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, StandardRecordTest,
    ::testing::Values(Aufzeichnungsfall{"below the offset", 30, " 186, 2, 65526,"},
                      Aufzeichnungsfall{"above the offset", 50, " 186, 2, 10,"}),
    testsupport::FallName());

// The medium fills up in the middle of a line: the file ends with its last whole line,
// recording stops, the user is told, and the run goes on.
TEST(StandardRecordFullDiskTest, AHalfLineIsCutOffAndTheUserIsTold) {
    StandardRig r(3);
    r.Verbinden();
    r.Aufzeichnung().MesswertAufzeichnungAktiv = kWahr;
    r.Aufzeichnung().MesswertDateiname = "MwDatei";
    int zeilen = 0;
    // Takes the place of the system's write from the first line on. Calls 1 and 2 go through
    // whole, call 3 writes half of its bytes and reports that, and later calls fail with ENOSPC,
    // as on a full disk. The return type is spelled out because the branches yield ssize_t and
    // int, which a lambda cannot deduce together.
    r.T().Datei().SchreiberSetzen([&zeilen](int fd, const void* daten, std::size_t n) -> ssize_t {
        if (++zeilen <= 2) return ::write(fd, daten, n);
        if (zeilen == 3) return ::write(fd, daten, n / 2);  // half of the third line fits
        errno = ENOSPC;
        return -1;
    });
    std::string meldung;
    r.Oeffnen([&] {
        r.T().Messwerttabelle[0].ClickCell(26, 0);
        r.loop.When(
            [&] {
                return r.A().Erstellt<shell::frmMeldung>() &&
                       r.A().Fenster<shell::frmMeldung>().Visible();
            },
            [&] {
                meldung = r.A().Fenster<shell::frmMeldung>().Labelmeldung.Caption();
                // Taken while the message is showing. Two more requests after it prove that the
                // run polls on without waiting for the user to answer.
                const int danach = r.Anzahl(kMesswert, 186);
                r.loop.When([&r, danach] { return r.Anzahl(kMesswert, 186) >= danach + 2; },
                            [&] { r.T().CloseByUser(); });
            });
    });
    EXPECT_EQ(meldung, r.P().texte.Texte[40][11]);
    // Guards against an empty table entry, which would equal an empty caption in the check above.
    EXPECT_NE(meldung.find("Messwertdatei"), std::string::npos) << meldung;
    EXPECT_EQ(r.Aufzeichnung().MesswertAufzeichnungAktiv, kFalsch);
    std::ifstream datei(r.A().HostPfad(r.Aufzeichnung().MesswertDateiname), std::ios::binary);
    std::stringstream s;
    s << datei.rdbuf();
    const std::string inhalt = s.str();
    // Calls 1 and 2 left two whole lines. The half line written by call 3 has no line end of its
    // own, so the count alone would not reveal it; the ends_with check does.
    EXPECT_EQ(std::count(inhalt.begin(), inhalt.end(), '\n'), 2) << inhalt;
    EXPECT_TRUE(inhalt.ends_with("\r\n")) << inhalt;
}

// A record file that cannot be created (here a name longer than a file name may be): the user is
// told as for a failed write, recording is disarmed, and the run polls on.
TEST(StandardRecordFullDiskTest, AFileThatCannotBeCreatedIsReportedAndDisarms) {
    StandardRig r(3);
    r.Verbinden();
    r.Aufzeichnung().MesswertAufzeichnungAktiv = kWahr;
    // 300 characters exceed the 255 bytes that common file systems allow for one name, so creating
    // the file fails without a special writer.
    r.Aufzeichnung().MesswertDateiname = std::string(300, 'M');
    std::string meldung;
    long danach = 0;
    r.Oeffnen([&] {
        r.T().Messwerttabelle[0].ClickCell(26, 0);
        // Waits for requests and not for the message: if no message came, the caption would stay
        // empty and the comparison below would fail, instead of the loop running on.
        r.loop.When([&] { return r.Anzahl(kMesswert, 186) >= 2; },
                    [&] {
                        if (r.A().Erstellt<shell::frmMeldung>() &&
                            r.A().Fenster<shell::frmMeldung>().Visible())
                            meldung = r.A().Fenster<shell::frmMeldung>().Labelmeldung.Caption();
                        danach = r.Anzahl(kMesswert, 186);
                        r.T().CloseByUser();
                    });
    });
    EXPECT_EQ(meldung, r.P().texte.Texte[40][11]);
    EXPECT_EQ(r.Aufzeichnung().MesswertAufzeichnungAktiv, kFalsch);
    EXPECT_EQ(r.Aufzeichnung().MesswertDateiOffen, kFalsch);
    EXPECT_GE(danach, 2);
}

// --- gates, bit words, lifts ------------------------------------------------------------------

class StandardLoopTest : public ::testing::Test, public StandardRig {
public:
    StandardLoopTest() : StandardRig(1) {}
};

TEST_F(StandardLoopTest, TheBrushStatisticsRunOnlyWhileTheBrushRunsAndSumBothRollers) {
    Verbinden();
    Wert(152, 10);
    Wert(168, 4);
    Wert(169, 7);
    tester::Slottabelle& s = Slots();
    std::int32_t maxAus = -1;
    std::int32_t minAus = -1;
    Oeffnen([&] {
        T().Messwerttabelle[0].ClickCell(15, 0);  // slot 13 with drive 0 off
        loop.When([&] { return Anzahl(kMesswert, 152) >= 3; },
                  [&] {
                      // Three requests with drive 0 off must leave both statistics at 0, although
                      // the machine already answers 152 with 10.
                      maxAus = s.MesswertMaximum[13];
                      minAus = s.MesswertMinimum[13];
                      T().OptionEin[0].ClickByUser();
                      // Counted anew from the moment of the click, so the values checked below
                      // come from a running brush. The inner condition captures a copy, as this
                      // local is gone by the time it runs.
                      const long bisher = Anzahl(kMesswert, 152);
                      loop.When([&, bisher] { return Anzahl(kMesswert, 152) >= bisher + 3; },
                                [&] { T().CloseByUser(); });
                  });
    });
    EXPECT_EQ(maxAus, 0);
    EXPECT_EQ(minAus, 0);
    EXPECT_EQ(s.MesswertAktuell[13], 10);
    EXPECT_EQ(s.MesswertMaximum[14], 4);
    EXPECT_EQ(s.MesswertMaximum[15], 7);
    // Slot 13's statistics take the sum of both rollers, 4 + 7 = 11, and not its own reading of
    // 10. The minimum must be 11 as well: the 0 from the idle time and a sum with one roller still
    // missing, 4 or 7, must not enter it.
    EXPECT_EQ(s.MesswertMaximum[13], 11);
    EXPECT_EQ(s.MesswertMinimum[13], 11);
}

TEST_F(StandardLoopTest, EachBitWordGoesOutOncePerCycleHoweverManyOfItsInputsAreTicked) {
    Verbinden();
    Wert(171, 0x08);  // bit 3: slot 56
    Oeffnen([this] {
        T().Messwerttabelle[0].ClickCell(2, 0);  // slot 0: 150
        for (int zeile : {5, 6, 8, 9, 11}) T().Messwerttabelle[1].ClickCell(zeile, 0);
        loop.When([this] { return Anzahl(kMesswert, 171) >= 4; }, [this] { T().CloseByUser(); });
    });
    // The first cycle may start after slot 0; from the first 150 on, every cycle asks 150, then
    // 170 for slot 53, then 171 once for slots 54, 56, 57 and 59.
    std::vector<int> codes = Gesendet(kMesswert);
    // If 150 is missing, this erases the whole list and the size check fails. Nine codes are three
    // full cycles of three.
    codes.erase(codes.begin(), std::find(codes.begin(), codes.end(), 150));
    ASSERT_GE(codes.size(), 9u);
    // A cycle cut short by the close leaves one or two codes at the end; the bound i + 3 skips
    // them.
    for (std::size_t i = 0; i + 3 <= codes.size(); i += 3)
        EXPECT_EQ(std::vector<int>(codes.begin() + long(i), codes.begin() + long(i) + 3),
                  (std::vector<int>{150, 170, 171}))
            << "cycle " << i / 3;
    // 0x08 sets bit 3 alone, so slot 56 in row 8 is on, while slot 54 in row 6, fed by bit 0 of
    // the same answer, is off.
    EXPECT_EQ(Zelle(1, 8, 2), Zustandswort(13));
    EXPECT_EQ(Zelle(1, 6, 2), Zustandswort(12));
}

TEST_F(StandardLoopTest, ABitWordAnswerRedrawsTheInputsOfTheOtherWordFromTheirLastState) {
    Verbinden();
    Wert(171, 0x01);
    std::string vorDerAntwort;
    Oeffnen([&] {
        T().Messwerttabelle[1].ClickCell(5, 0);  // slot 53: 170
        T().Messwerttabelle[1].ClickCell(6, 0);  // slot 54: 171
        // 170 is asked before 171, so when slot 53 first shows a text the answer for slot 54 is
        // still to come.
        loop.When([&] { return !Zelle(1, 5, 2).empty(); },
                  [&] {
                      vorDerAntwort = Zelle(1, 6, 2);
                      // The off text came from the stored state 0. Once 171 is answered with 0x01,
                      // bit 0 turns the same cell on, which also ends the test.
                      loop.When([&] { return Zelle(1, 6, 2) == Zustandswort(13); },
                                [&] { T().CloseByUser(); });
                  });
    });
    EXPECT_EQ(vorDerAntwort, Zustandswort(12));
}

// Digital slot 50 shows the number of bits 0..3 of word 170 as the number text: a leading blank.
TEST_F(StandardLoopTest, TheNumberOfSlotFiftyShowsWithTheNumberTextsLeadingBlank) {
    Verbinden();
    // 0x35 has bits 4 and 5 set too; masked to the low four bits it leaves 5, and unmasked it
    // would show 53.
    Wert(170, 0x35);
    Oeffnen([&] {
        T().Messwerttabelle[1].ClickCell(2, 0);  // slot 50
        loop.When([&] { return !Zelle(1, 2, 2).empty(); }, [&] { T().CloseByUser(); });
    });
    EXPECT_EQ(Zelle(1, 2, 2), " 5");
}

TEST_F(StandardLoopTest, ALiftRaisedToItsEndSwitchIsStoppedOnceByTheTool) {
    Verbinden();
    Oeffnen([this] {
        T().Option1ES[0].ClickByUser();
        // Goes on for another 3000 after the first stop, as a tool that repeated it while the lift
        // rests on its end switch would send a second 130 in that time.
        loop.When([this] { return Hat(kTestfunktion, 130); },
                  [this] { loop.At(Now() + 3000, [this] { T().CloseByUser(); }); });
    });
    EXPECT_EQ(Anzahl(kTestfunktion, 130), 1);
    EXPECT_TRUE(T().Option2ES[0].Value());
    EXPECT_FALSE(T().Option1ES[0].Value());
    // Row 13 is slot 61 and index 10 the upper end. The test ticks no input row itself, so the
    // lift's run has to bring this one with it.
    EXPECT_EQ(Zelle(1, 13, 2), Zustandswort(10));
    const sim::Lift& hub = M().State().outputs.LiftOf(0);
    EXPECT_EQ(hub.motion, sim::LiftMotion::Stopped);
    EXPECT_EQ(hub.end, 1);
}

}  // namespace
}  // namespace testertest
