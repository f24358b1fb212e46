// The entry-list writer on a recording mailbox: a scripted engine takes each posted write,
// records it and acknowledges it (or gives the link up on the n-th), as the engine does from
// its timer while the writer waits.
#include "addons/parameter_entries.h"

#include <gtest/gtest.h>

#include <vector>

#include "comm/command_codes.h"
#include "state/programm.h"
#include "tests/support/virtual_loop.h"

namespace {

using addons::ParameterEintrag;
using addons::Wertbreite;

// Feeds entry lists to WriteParameterblock and compares the runs it posts, its result and the
// mailbox it leaves behind. The writer's wait and the scripted engine share one loop: Antworten
// empties the mailbox and sets either the done or the abort flag, which lets the writer go on or
// give up. Mailbox flags and recorded writes last for a whole test, so a test that writes
// repeatedly has to reset what the earlier call left.
struct Aufgezeichnet {
    std::uint8_t code;
    std::uint8_t modul;
    std::int32_t adresse;
    std::vector<std::uint8_t> daten;
    bool operator==(const Aufgezeichnet&) const = default;
};

class EntryListWriterTest : public VirtualLoopTest {
protected:
    EntryListWriterTest() { p.verbindung.Online = 1; }  // the writes go to a connected machine

    state::Programm p;
    std::vector<Aufgezeichnet> schreibungen;
    int fehlerBei = 0;  // the n-th write (1-based) gives the link up; 0 = none
    bool stopp = false;
    // Antworten re-arms itself, so it is started once per test; a second start would leave two
    // engines competing for the same mailbox.
    bool antwortet_ = false;

    void Antworten() {
        loop.When([this] { return p.postfach.Kommando != comm::KommandoKeins; },
                  [this] {
                      state::Kommandopostfach& m = p.postfach;
                      // Recorded before the command is cleared, and only the first SchreibAnzahl
                      // bytes, since the rest of the buffer does not belong to this write.
                      schreibungen.push_back(
                          {m.Kommando, m.SchreibModul, m.SchreibAdresse,
                           std::vector<std::uint8_t>(m.SchreibDaten.begin(),
                                                     m.SchreibDaten.begin() + m.SchreibAnzahl)});
                      m.Kommando = comm::KommandoKeins;
                      // The write is already in the list here, so fehlerBei 1 hits the first one,
                      // and 0 matches none because the size is at least 1.
                      if (static_cast<int>(schreibungen.size()) == fehlerBei)
                          m.KommAbbruch = 1;
                      else
                          m.SchreibFertig = state::kWahr;
                      Antworten();
                  });
    }

    bool Schreiben(const std::vector<ParameterEintrag>& liste, int letzterStart,
                   Wertbreite breite = Wertbreite::Byte) {
        if (!antwortet_) Antworten();
        antwortet_ = true;
        return addons::WriteParameterblock(p, loop, liste, letzterStart, breite,
                                           [this] { return stopp; });
    }
};

constexpr std::uint8_t k13 = comm::KommandoSchreibenAnfrage;
constexpr std::uint8_t k27 = comm::KommandoHybridSchreibenAnfrage;

TEST_F(EntryListWriterTest, NoUsedEntryWritesNothing) {
    EXPECT_TRUE(Schreiben(std::vector<ParameterEintrag>(21), 19));
    EXPECT_TRUE(schreibungen.empty());
    EXPECT_EQ(p.postfach.Beschaeftigt, state::kFalsch);
}

TEST_F(EntryListWriterTest, ConsecutiveAddressesOfOneJobAndModuleMakeOneRun) {
    std::vector<ParameterEintrag> liste(21);
    for (int i = 0; i < 6; ++i) liste[i] = {static_cast<std::uint16_t>(i + 1), 24 + i, 0, k13};
    // Address 32 opens a new run because 30 would have followed 29. From here to 35 the addresses
    // have no break, so the later splits come from the module, the job and the empty slot 9 alone.
    liste[6] = {7, 32, 0, k13};
    liste[7] = {8, 33, 1, k13};   // another module
    liste[8] = {9, 34, 1, k27};   // another job
    liste[10] = {10, 35, 1, k27};  // a gap ends a run
    EXPECT_TRUE(Schreiben(liste, 19));
    const std::vector<Aufgezeichnet> erwartet{
        {k13, 0, 24, {1, 2, 3, 4, 5, 6}}, {k13, 0, 32, {7}}, {k13, 1, 33, {8}},
        {k27, 1, 34, {9}},                {k27, 1, 35, {10}}};
    EXPECT_EQ(schreibungen, erwartet);
}

TEST_F(EntryListWriterTest, WordsGoLowByteFirst) {
    std::vector<ParameterEintrag> liste(33);
    liste[0] = {0x1234, 35, 0, k27};
    // A word entry counts as one address, so 35 and 36 adjoin and share one run of four bytes;
    // 9850 is 0x267A.
    liste[1] = {9850, 36, 0, k27};
    EXPECT_TRUE(Schreiben(liste, 31, Wertbreite::Wort));
    ASSERT_EQ(schreibungen.size(), 1u);
    EXPECT_EQ(schreibungen[0].daten, (std::vector<std::uint8_t>{0x34, 0x12, 0x7A, 0x26}));
}

TEST_F(EntryListWriterTest, TheSlotAfterTheLastStartOnlyExtendsARun) {
    std::vector<ParameterEintrag> liste(21);
    liste[19] = {1, 40, 0, k13};
    liste[20] = {2, 41, 0, k13};
    EXPECT_TRUE(Schreiben(liste, 19));
    ASSERT_EQ(schreibungen.size(), 1u);
    EXPECT_EQ(schreibungen[0].daten, (std::vector<std::uint8_t>{1, 2}));
    schreibungen.clear();
    // Without slot 19 there is no run for slot 20 to join: its entry is passed over without a
    // write, and the result is still true.
    liste[19] = {};
    EXPECT_TRUE(Schreiben(liste, 19));
    EXPECT_TRUE(schreibungen.empty());
}

TEST_F(EntryListWriterTest, OfflinePostsNothingAndSucceeds) {
    p.verbindung.OfflineTestmode = state::kWahr;
    std::vector<ParameterEintrag> liste(21);
    liste[0] = {1, 24, 0, k13};
    liste[5] = {1, 40, 0, k13};
    EXPECT_TRUE(Schreiben(liste, 19));
    EXPECT_TRUE(schreibungen.empty());
    EXPECT_EQ(p.postfach.Kommando, comm::KommandoKeins);
}

TEST_F(EntryListWriterTest, AFailedWriteEndsTheWritingAndPostsNothingMore) {
    std::vector<ParameterEintrag> liste(21);
    // Every other slot stays empty, which makes four runs of one byte. The first entry has the
    // value 0 and is still written, so a zero value does not mark an entry as unused.
    for (int i = 0; i < 4; ++i) liste[2 * i] = {static_cast<std::uint8_t>(i), 24 + 2 * i, 0, k13};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        schreibungen.clear();
        p.postfach.KommAbbruch = 0;
        fehlerBei = n;
        EXPECT_FALSE(Schreiben(liste, 19));
        EXPECT_EQ(static_cast<int>(schreibungen.size()), n);
        EXPECT_EQ(p.postfach.Beschaeftigt, state::kFalsch);
    }
}

TEST_F(EntryListWriterTest, AStopDuringAWaitEndsTheWriting) {
    std::vector<ParameterEintrag> liste(21);
    liste[0] = {1, 24, 0, k13};
    liste[2] = {2, 26, 0, k13};
    // The first write stays unanswered; the window is closed meanwhile.
    p.postfach.KommAbbruch = 0;
    loop.At(100, [this] { stopp = true; });
    // Called directly, because Schreiben would arm the engine and the first write would be
    // answered.
    EXPECT_FALSE(addons::WriteParameterblock(p, loop, liste, 19, Wertbreite::Byte,
                                             [this] { return stopp; }));
    EXPECT_EQ(p.postfach.Kommando, k13) << "the second run was never posted";
}

TEST_F(EntryListWriterTest, ALostRequestCountsAsFailed) {
    std::vector<ParameterEintrag> liste(21);
    liste[0] = {1, 24, 0, k13};
    // The command disappears with neither SchreibFertig nor KommAbbruch set; the writer has to
    // take the emptied mailbox as a failure and leaves 107 in KommFehler.
    loop.When([this] { return p.postfach.Kommando == k13; },
              [this] { p.postfach.Kommando = comm::KommandoKeins; });
    EXPECT_FALSE(addons::WriteParameterblock(p, loop, liste, 19, Wertbreite::Byte,
                                             [] { return false; }));
    EXPECT_EQ(p.postfach.KommFehler, 107);
}

}  // namespace
