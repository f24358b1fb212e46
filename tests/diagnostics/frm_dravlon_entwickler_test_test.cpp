// The single-controller test against a simulated Dravlon controller on COM1, on the virtual
// clock: write refusals and zero padding, the random pause, the endurance test's reads, cycles,
// Stop and a pulled cable, all at byte level.
#include "diagnostics/frm_dravlon_entwickler_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/diagnostics_windows.h"
#include "sim/machine_state.h"
#include "tests/support/case_names.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"

namespace {

using diagnostics::DravlonEntwicklerTest;

// One recorded 8-bit write: the address and the bytes sent. The defaulted equality lets EXPECT_EQ
// compare whole vectors of writes, so a missing, extra or reordered write fails a test.
struct EinzelByteschreibung {
    int adresse = 0;
    std::vector<std::uint8_t> daten;
    bool operator==(const EinzelByteschreibung&) const = default;
};

// An 8-bit read the machine received: address and count.
struct EinzelBytelesung {
    int adresse = 0;
    int anzahl = 0;
    bool operator==(const EinzelBytelesung&) const = default;
};

// Program rig with the window's module registered and the link to the simulated controller already
// up. Tests act on the form and then compare what the machine logged, so the records must start
// empty once the connect has finished.
class SingleTestRig : public testsupport::ProgrammRig {
public:
    SingleTestRig()
        : ProgrammRig(sim::Family::Dravlon, std::nullopt,
                      diagnostics::DiagnoseFensterRegistrieren) {
        // The observer stays registered beyond the constructor and writes into this object through
        // the captured pointer. 16-bit writes are left out of the record.
        sim::AddWriteObserver(M().State(), [this](std::uint8_t, bool sechzehn,
                                                  std::uint16_t adresse, const sim::Bytes& d) {
            // The mode word at 2 belongs to the connect and the parameter mode.
            if (!sechzehn && adresse != 2) schreibungen.push_back({adresse, d});
        });
        A().Start();
        // The channel gets the simulated ports, and the machine is plugged into port 1, before the
        // click on the display below starts the connect.
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        EXPECT_EQ(ports.SetCommPort(1), 0);
        Haupt().VScroll.SetValue(3);  // the Dravlon compact controller
        Haupt().DisplayComputer[0].ClickByUser();
        // Online alone is not enough: the mailbox must also be free of a command, or a leftover of
        // the connect could mix with the first request of a test.
        loop.WaitUntil([this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        EXPECT_EQ(P().verbindung.Online, 1);
        // Both records are emptied here, so the counts and the first entries that tests look at
        // belong to their own actions and not to the connect.
        schreibungen.clear();
        M().ClearLogs();
    }

    // Shows the form if it is not visible yet, so a test can fetch it without caring whether it is
    // already open.
    DravlonEntwicklerTest& F() {
        DravlonEntwicklerTest& f = A().Fenster<DravlonEntwicklerTest>();
        if (!f.Visible()) f.Show();
        return f;
    }

    // The endurance test started, the cable pulled at its sixth read: the test ends, the window
    // stays.
    DravlonEntwicklerTest& DauertestMitGezogenemKabel() {
        // Counts requests of command 7: reads 1 to 4 make the first cycle, 5 is address 16 again
        // and 6 is address 80 of the second cycle. One complete cycle is therefore counted before
        // the drop. The pull has to be armed before the click, because the click returns only
        // after the test has ended.
        DravlonEntwicklerTest& f = F();
        M().PullCableAtRequest(6, 7);
        f.Start.ClickByUser();
        return f;
    }

    // Rebuilds the reads from the request log since the last clearing. A read is command 7 with
    // three data bytes, of which the second is the address and the third the count.
    std::vector<EinzelBytelesung> Lesungen() const {
        std::vector<EinzelBytelesung> l;
        for (const sim::Request& r : maschine.maschine.Requests())
            if (r.command == 7 && r.data.size() == 3) l.push_back({r.data[1], r.data[2]});
        return l;
    }
    // Machine-side arrival times in milliseconds, in log order. Unlike Lesungen it filters on the
    // command alone.
    std::vector<std::int64_t> Lesezeiten() const {
        std::vector<std::int64_t> t;
        for (const sim::Request& r : maschine.maschine.Requests())
            if (r.command == 7) t.push_back(r.atMs);
        return t;
    }

    testsupport::Portfeld ports;
    std::vector<EinzelByteschreibung> schreibungen;
};

// The four strings are typed into the fields as they stand, so hexadecimal and out-of-range texts
// can be tried. An empty erwartet means that the write is refused and no byte reaches the machine.
struct EinzelSchreibFall {
    const char* low;
    const char* high;
    const char* adresse;
    const char* anzahl;
    std::vector<EinzelByteschreibung> erwartet;
};

TEST(SingleControllerTestTest, WritesAreRefusedOrPaddedWithZeros) {
    // Refused are the value 256, the counts 0 and 65, and the address 256. &h20 is taken as 32.
    // Count 4 sends 7, 9 and two zeros, while count 1 sends the low value and drops the high one.
    const std::vector<EinzelSchreibFall> faelle = {
        {"256", "0", "40", "2", {}},
        {"1", "2", "40", "0", {}},
        {"1", "2", "40", "65", {}},
        {"1", "2", "256", "2", {}},
        {"1", "2", "&h20", "2", {{32, {1, 2}}}},
        {"7", "9", "40", "4", {{40, {7, 9, 0, 0}}}},
        {"7", "9", "40", "1", {{40, {7}}}},
    };
    SingleTestRig r;
    DravlonEntwicklerTest& f = r.F();
    for (const EinzelSchreibFall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.low) + " " + fall.adresse + " " + fall.anzahl);
        r.schreibungen.clear();
        f.WriteDatenLow.SetText(fall.low);
        f.WriteDatenHigh.SetText(fall.high);
        f.AbsWriteAdr.SetText(fall.adresse);
        f.AnzWriteDaten.SetText(fall.anzahl);
        f.WriteStart.ClickByUser();
        EXPECT_EQ(r.schreibungen, fall.erwartet);
        // The controls must be usable again after a refusal just as after a completed write, so a
        // path that returns early may not leave them locked.
        for (ui::Control* g :
             std::initializer_list<ui::Control*>{&f.FrameLesen, &f.FrameSchreiben, &f.FrameParamode,
                                                 &f.FrameDauertest, &f.WriteStart, &f.ReadStart})
            EXPECT_TRUE(g->Enabled()) << g->Name();
    }
}

// Clicking the other field moves the focus away, and leaving is what triggers the conversion. Text
// that is no number, such as "zwei", becomes 0.
TEST(SingleControllerTestTest, AHexadecimalAddressTurnsDecimalWhenTheFieldIsLeft) {
    SingleTestRig r;
    DravlonEntwicklerTest& f = r.F();
    f.AbsAdr.ClickByUser();
    f.AbsAdr.SetText("&h20");
    f.AbsWriteAdr.ClickByUser();
    EXPECT_EQ(f.AbsAdr.Text(), "32");
    f.AbsWriteAdr.SetText("zwei");
    f.AbsAdr.ClickByUser();
    EXPECT_EQ(f.AbsWriteAdr.Text(), "0");
}

TEST(SingleControllerTestTest, TheRandomPauseFollowsTheGenerator) {
    SingleTestRig r;
    // Two draws near the ends of the range: 0.05 must give a pause of 1 and 0.95 one of 10. The
    // deque holds no third value, so the run has to be stopped during the second pause.
    std::deque<double> zufall = {0.05, 0.95};
    r.app.SetRandomSource([&zufall] {
        const double z = zufall.front();
        zufall.pop_front();
        return z;
    });
    DravlonEntwicklerTest& f = r.F();
    f.AbsAdr.SetText("20");
    f.ZyklusOn.ClickByUser();
    f.RandomZyklus.ClickByUser();
    EXPECT_TRUE(f.LabelSekunde.Visible());
    std::vector<std::string> pausen;
    // The hooks are set before ReadStart is clicked, since that click runs the cyclic reading
    // until ReadStop. The captions carry a leading space before the number.
    r.loop.When([&] { return f.RandomZyklusZahl.Caption() == " 1"; },
                [&] { pausen.push_back(f.RandomZyklusZahl.Caption()); });
    r.loop.When([&] { return f.RandomZyklusZahl.Caption() == " 10"; },
                [&] {
                    pausen.push_back(f.RandomZyklusZahl.Caption());
                    f.ReadStop.ClickByUser();
                });
    f.ReadStart.ClickByUser();
    EXPECT_EQ(pausen, (std::vector<std::string>{" 1", " 10"}));
    EXPECT_EQ(f.AnzReadZyklen.Caption(), "2");
    const auto t = r.Lesezeiten();
    ASSERT_EQ(t.size(), 2u);
    // The first pause is one second, so the second read may follow at most 1100 ms after the
    // first, which leaves 100 ms for the exchange itself.
    EXPECT_LE(t[1] - t[0], 1100);
    EXPECT_EQ(r.Lesungen()[0], (EinzelBytelesung{20, 2}));
    EXPECT_TRUE(f.ReadStart.Enabled());
    EXPECT_EQ(f.RandomZyklusZahl.Caption(), "");
}

// The random option stays disabled while cyclic reading is off, and ReadStart then returns by
// itself after one read, with no stop needed.
TEST(SingleControllerTestTest, RandomWithoutCyclicReadingReadsOnce) {
    SingleTestRig r;
    DravlonEntwicklerTest& f = r.F();
    EXPECT_FALSE(f.RandomZyklus.Enabled());
    f.ReadStart.ClickByUser();
    EXPECT_EQ(r.Lesungen().size(), 1u);
    EXPECT_EQ(f.AnzReadZyklen.Caption(), "1");
}

// The pause as typed and the cycles expected in 20 seconds. A cycle takes about one second plus
// the pause: 20 / 1 gives 20, and 20 / 3 gives about 7. The check allows one cycle either way.
struct DauertestFall {
    const char* pause;
    int zyklenIn20s;
};

TEST(SingleControllerTestTest, TheEnduranceTestReadsTheBlockInFourReadsPerCycle) {
    for (const DauertestFall& fall : {DauertestFall{"0", 20}, DauertestFall{"2", 7}}) {
        SCOPED_TRACE(fall.pause);
        SingleTestRig r;
        DravlonEntwicklerTest& f = r.F();
        f.Zykluspause.SetText(fall.pause);
        const std::int64_t start = r.Now();
        // Scheduled ahead on the virtual clock because the click on Start does not return until
        // Pause is pressed. Here the frames are free at once, unlike a stop while a read still
        // waits.
        r.loop.At(start + 20000, [&] {
            f.Pause.ClickByUser();
            EXPECT_TRUE(f.ReadStart.Enabled());
            EXPECT_TRUE(f.FrameLesen.Enabled());
        });
        f.Start.ClickByUser();
        const auto l = r.Lesungen();
        ASSERT_GE(l.size(), 4u);
        // Each address is the previous one plus its count: 16, 80, 144, 208. The last read takes
        // 46 bytes and so ends at 253.
        EXPECT_EQ(std::vector<EinzelBytelesung>(l.begin(), l.begin() + 4),
                  (std::vector<EinzelBytelesung>{{16, 64}, {80, 64}, {144, 64}, {208, 46}}));
        EXPECT_EQ(l.size() % 4, 0u);
        EXPECT_NEAR(f.FehlerfreieZyklen(), fall.zyklenIn20s, 1);
        EXPECT_EQ(f.Zyklus.Caption(), std::to_string(f.FehlerfreieZyklen()));
        EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
        EXPECT_TRUE(f.Start.Enabled());
        // A second test counts on.
        const int vorher = f.FehlerfreieZyklen();
        // The click on Start below again blocks, so its stop is scheduled first. The counter must
        // go on from vorher and not restart at zero.
        r.loop.At(r.Now() + 5000, [&] { f.Pause.ClickByUser(); });
        f.Start.ClickByUser();
        EXPECT_GT(f.FehlerfreieZyklen(), vorher);
    }
}

TEST(SingleControllerTestTest, StopDuringTheSecondReadEndsAfterItsAnswer) {
    SingleTestRig r;
    DravlonEntwicklerTest& f = r.F();
    // Address 80 in the mailbox identifies the second read of the cycle. Its answer still counts,
    // so box 1 gets ticked, while the third read is never sent.
    r.loop.When([&] { return r.P().postfach.Kommando == 7 && r.P().postfach.LeseAdresse == 80; },
                [&] { f.Pause.ClickByUser(); });
    f.Start.ClickByUser();
    EXPECT_EQ(r.Lesungen(), (std::vector<EinzelBytelesung>{{16, 64}, {80, 64}}));
    EXPECT_EQ(f.Parametergruppe[1].Value(), 1);
    EXPECT_EQ(f.Parametergruppe[2].Value(), 0);
    EXPECT_TRUE(f.Start.Enabled());
    EXPECT_FALSE(f.Pause.Enabled());
}

// Stop while read 2 waits for its answer: the groups and Start stay locked until that read has
// ended, answered or lost, so that no tool of theirs posts over it; then they come back.
struct ZweiteLesungFall {
    const char* name;
    bool verloren;  // the cable comes out as read 2 arrives
    friend void PrintTo(const ZweiteLesungFall& f, std::ostream* os) { *os << f.name; }
};

class SingleControllerStopTest : public ::testing::TestWithParam<ZweiteLesungFall> {};

TEST_P(SingleControllerStopTest, TheGroupsComeBackOnlyWhenTheSecondReadHasEnded) {
    SingleTestRig r;
    DravlonEntwicklerTest& f = r.F();
    if (GetParam().verloren) r.M().PullCableAtRequest(2, 7);
    const auto zweiteWartet = [&] {
        return r.P().postfach.Kommando == 7 && r.P().postfach.LeseAdresse == 80;
    };
    // Samples the enabled state of the three frames and Start in a fixed order, so one vector
    // comparison covers all four.
    const auto frei = [&] {
        std::vector<bool> v;
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 &f.FrameLesen, &f.FrameSchreiben, &f.FrameParamode, &f.Start})
            v.push_back(c->Enabled());
        return v;
    };
    std::vector<std::vector<bool>> waehrendDerLesung;
    bool geklickt = false;
    r.loop.When(zweiteWartet, [&] {
        f.Pause.ClickByUser();
        geklickt = true;
        waehrendDerLesung.push_back(frei());
    });
    // Once more on a later turn while the read still waits.
    r.loop.When([&] { return geklickt && zweiteWartet(); },
                [&] { waehrendDerLesung.push_back(frei()); });
    f.Start.ClickByUser();

    ASSERT_TRUE(geklickt);
    // Without a sample the loop below would pass without having checked anything.
    ASSERT_FALSE(waehrendDerLesung.empty());
    for (const std::vector<bool>& v : waehrendDerLesung)
        EXPECT_EQ(v, std::vector<bool>(4, false)) << "a group came back while read 2 waited";
    EXPECT_FALSE(f.Pause.Enabled());
    EXPECT_EQ(frei(), std::vector<bool>(4, true));
    EXPECT_EQ(f.Parametergruppe[1].Value(), GetParam().verloren ? 0 : 1);
    // Nothing after read 2 reached the machine (a lost read 2 may not have reached it either).
    const std::vector<EinzelBytelesung> gehoert = r.Lesungen();
    const std::vector<EinzelBytelesung> bisZurZweiten{{16, 64}, {80, 64}};
    // This must be an ASSERT: std::equal takes its length from the first range alone, and a third
    // read would make it run past the two expected entries.
    ASSERT_LE(gehoert.size(), 2u);
    EXPECT_TRUE(std::equal(gehoert.begin(), gehoert.end(), bisZurZweiten.begin()));
    if (!GetParam().verloren) {
        EXPECT_EQ(gehoert, bisZurZweiten);
    }
    EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
}

INSTANTIATE_TEST_SUITE_P(SecondRead, SingleControllerStopTest,
                         ::testing::Values(ZweiteLesungFall{"answered", false},
                                           ZweiteLesungFall{"lost", true}),
                         testsupport::FallName());

// The stop may come before the request has reached the machine, so zero or one read is accepted.
// The five seconds of waiting give a wrongly sent second read time to show up in the log.
TEST(SingleControllerTestTest, StopDuringTheFirstReadSendsNothingMore) {
    SingleTestRig r;
    DravlonEntwicklerTest& f = r.F();
    r.loop.When([&] { return r.P().postfach.Kommando == 7; }, [&] { f.Pause.ClickByUser(); });
    f.Start.ClickByUser();
    r.loop.WaitFor(5000);
    EXPECT_LE(r.Lesungen().size(), 1u);
    EXPECT_EQ(f.Parametergruppe[0].Value(), 0);
    EXPECT_EQ(r.P().postfach.Kommando, 0);
}

TEST(SingleControllerTestTest, APulledCableEndsTheTestAndLeavesTheWindowOpen) {
    SingleTestRig r;
    DravlonEntwicklerTest& f = r.DauertestMitGezogenemKabel();
    EXPECT_TRUE(f.Loaded());
    // Start stays locked after the drop, and the running flag stays set although the mailbox is
    // free. Only unloading the window clears that flag.
    EXPECT_FALSE(f.Start.Enabled());
    EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
    EXPECT_EQ(r.P().entwickler.EntwicklerTestLaeuft, state::kWahr);
    EXPECT_EQ(f.FehlerfreieZyklen(), 1);
    f.Unload();
    EXPECT_EQ(r.P().entwickler.EntwicklerTestLaeuft, state::kFalsch);
}

}  // namespace

namespace {

// What the four reads of a cycle bring, taken when each box is ticked, is the controller's
// parameter block at 16..253, as the simulated Dravlon head keeps it.
TEST(SingleControllerTestTest, TheEnduranceTestFetchesTheWholeParameterBlock) {
    SingleTestRig r;
    DravlonEntwicklerTest& f = r.F();
    static constexpr int kAnzahlen[] = {64, 64, 64, 46};
    std::vector<std::uint8_t> gelesen;
    for (int i = 0; i < 4; ++i)
        r.loop.When([&f, i] { return f.Parametergruppe[i].Value() == 1; },
                    [&r, &gelesen, i] {
                        // Copied at the tick because the next read uses the same mailbox. Just the
                        // first kAnzahlen[i] bytes are taken, as the last read asks for 46 and not
                        // 64.
                        const auto& d = r.P().postfach.LeseDaten;
                        gelesen.insert(gelesen.end(), d.begin(), d.begin() + kAnzahlen[i]);
                    });
    r.loop.When([&f] { return f.FehlerfreieZyklen() == 1; }, [&f] { f.Pause.ClickByUser(); });
    f.Start.ClickByUser();
    ASSERT_EQ(f.FehlerfreieZyklen(), 1);
    // 3 * 64 + 46 = 238 bytes, read straight from the simulated module as the reference.
    const sim::Bytes block = r.M().Module(1).Read8(16, 238);
    EXPECT_EQ(gelesen, std::vector<std::uint8_t>(block.begin(), block.end()));
    // A real block, not an empty memory.
    EXPECT_GT(std::set<std::uint8_t>(block.begin(), block.end()).size(), 10u);
}

}  // namespace

namespace {

// Connected, the parameter mode goes to the controller by its command word, and no box comes.
TEST(SingleControllerTestTest, TheParameterModeOnALinkWritesTheCommandWord) {
    SingleTestRig r;
    DravlonEntwicklerTest& f = r.F();
    // Set up before the click so that a message box would be acknowledged and recorded, and the
    // check for an empty list can catch it.
    r.MeldungenQuittieren();
    f.ParamodeOn.ClickByUser();
    r.loop.WaitFor(2000);
    EXPECT_TRUE(r.gezeigteMeldungen.empty());
    EXPECT_TRUE(std::ranges::any_of(r.M().Requests(), [](const sim::Request& q) {
        return q.command == 13 && q.data.size() >= 2 && q.data[1] == 2;
    }));
}

// After a pulled cable ended the endurance test, the window stays at rest with the link gone:
// each switch of the parameter mode says that no machine is connected, and nothing is sent.
TEST(SingleControllerTestTest, TheParameterModeAfterADropSaysNoMachineIsConnected) {
    SingleTestRig r;
    DravlonEntwicklerTest& f = r.DauertestMitGezogenemKabel();
    ASSERT_TRUE(f.Loaded());
    ASSERT_NE(r.P().verbindung.Online, 1);
    r.MeldungenQuittieren();
    // Gives messages caused by the drop itself time to appear, so that they can be cleared and not
    // be counted for the switches.
    r.loop.WaitFor(2000);
    r.gezeigteMeldungen.clear();
    // With the cable back in, a request sent by mistake would reach the machine. Were it still
    // out, the empty log below would prove nothing.
    r.M().PlugCable();
    r.M().ClearLogs();
    for (ui::OptionButton* schalter : {&f.ParamodeOn, &f.ParamodeOff}) {
        SCOPED_TRACE(schalter->Name());
        ASSERT_TRUE(schalter->Enabled());
        schalter->ClickByUser();
        r.loop.WaitFor(2000);
        EXPECT_EQ(r.gezeigteMeldungen, std::vector<std::string>{r.T(1, 1)});
        r.gezeigteMeldungen.clear();
        EXPECT_TRUE(r.M().Requests().empty());
        // The main window takes input again, so the message box has really been closed before the
        // next switch is tried.
        EXPECT_TRUE(r.Haupt().AcceptsInput());
    }
}

}  // namespace
