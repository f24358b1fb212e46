// The operating-hour counter archive against the simulated machine at byte level, with the
// settings store in a temporary folder: the reads each routine sends, the keys it stores and its
// summary; a machine that falls silent, one without a clean module on its bus, and the offline
// test mode.
#include "status/counter_archive.h"

#include <functional>

#include "sim/hour_counters.h"
#include "status/counter_text.h"
#include "status/frm_bs_zaehler.h"
#include "status/frm_m_kopf_stm32_bs_zaehler.h"
#include "tests/status/counter_rig.h"
#include "tests/support/case_names.h"

namespace countertest {
namespace {

using platform::Bytes;
using A = Anfrage;

// The archive text of a record in the machine's memory.
std::string Archivtext(const Bytes& record) {
    // Byte 0 holds the minutes, bytes 1 and 2 the hours with the low byte first: the record 5,
    // 210, 4 stands for 4 * 256 + 210 = 1234 hours and 5 minutes. at() throws on a record shorter
    // than three bytes, so a short one ends the test.
    return status::Zaehlertext(record.at(0), record.at(1), record.at(2));
}

struct Archivfall {
    std::string name;
    sim::Family familie;
    int position;   // of the family scroll bar
    bool standard;  // frmBsZaehler, else M_KopfSTM32_BsZaehler
    // The requests expected on the line, in order; A{5, 0, 512, {3}} is command 5 to module 0,
    // address 512, for three bytes.
    std::vector<A> lesungen;
    // Fetches the expected head record straight from the simulated module, so the stored text is
    // compared with the machine's memory and not with what the tool received.
    std::function<Bytes(sim::Machine&)> kopf;
    friend void PrintTo(const Archivfall& f, std::ostream* os) { *os << f.name; }
};

class CounterArchiveTest : public ZaehlerRig, public ::testing::WithParamInterface<Archivfall> {
protected:
    CounterArchiveTest() : ZaehlerRig(GetParam().familie) {}
    void Archivieren() {
        if (GetParam().standard) {
            Fenster<status::frmBsZaehler>().BsZaehlerRead();
        } else {
            Fenster<status::M_KopfSTM32_BsZaehler>().BsZaehlerRead();
        }
    }
};

TEST_P(CounterArchiveTest, ReadsTheRecordsStoresTheKeysAndShowsTheSummary) {
    const Archivfall& f = GetParam();
    // The old value serves both branches below: the standard window must overwrite it, the STM32
    // window must leave it alone.
    umgebung.EinstellungSetzen("BS-Cleanmodul", "alt");
    // Connecting empties the request log at its end, so Anfragen() afterwards holds the archive's
    // reads without those of the detection.
    Verbinden(f.position);
    Archivieren();

    EXPECT_EQ(Anfragen(), f.lesungen);
    const std::string kopf = Archivtext(f.kopf(Ziel()));
    EXPECT_EQ(umgebung.Einstellung("BS-KopfCpu"), kopf);
    std::string summe = "    (2,13)  " + kopf + "    \r\r";
    if (f.standard) {
        const std::string clean = Archivtext(Ziel().Module(2).Read8(45, 3));
        EXPECT_NE(clean, kopf);  // the sample copy differs, so a mix-up shows
        EXPECT_EQ(umgebung.Einstellung("BS-Cleanmodul"), clean);
        // The text (5,13) closes the standard summary with no value after it.
        summe += "    (4,13)  " + clean + "    \r\r    (5,13)    ";
    } else {
        EXPECT_EQ(umgebung.Einstellung("BS-Cleanmodul"), "alt");
    }
    // Comparing the whole list also fixes the order and fails on an extra box: the hint goes
    // before the summary appears.
    EXPECT_EQ(umgebung.boxen,
              (std::vector<std::string>{"hinweis (1,13)", "aus", "zusammenfassung " + summe}));
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
}

// Both STM32 cases use the same window, module and address; the detected family alone turns
// command 5 into command 29.
INSTANTIATE_TEST_SUITE_P(
    Families, CounterArchiveTest,
    ::testing::Values(Archivfall{"standard head CPU and clean module copy",
                                 sim::Family::Standard,
                                 0,
                                 true,
                                 {A{5, 0, 512, {3}}, A{7, 2, 45, {3}}},
                                 [](sim::Machine& m) { return m.Module(0).Read16(512, 3); }},
                      Archivfall{"STM32 head counter",
                                 sim::Family::Stm32Head,
                                 0,
                                 false,
                                 {A{5, 1, 620, {3}}},
                                 [](sim::Machine& m) { return m.Module(1).Read16(620, 3); }},
                      Archivfall{"STM32 compact head counter as a single controller read",
                                 sim::Family::Stm32Compact,
                                 4,
                                 false,
                                 {A{29, 1, 620, {3}}},
                                 [](sim::Machine& m) { return m.Module(1).Read16(620, 3); }}),
    testsupport::FallName());

// --- reads that end without an answer ----------------------------------------------------------

struct Stillefall {
    std::string name;
    std::uint8_t befehl;  // the machine falls silent at this read
    friend void PrintTo(const Stillefall& f, std::ostream* os) { *os << f.name; }
};

class CounterArchiveSilenceTest : public ZaehlerRig,
                                  public ::testing::WithParamInterface<Stillefall> {
protected:
    CounterArchiveSilenceTest() : ZaehlerRig(sim::Family::Standard) {}
};

// Silence at command 7 is the telling case: the head read has been answered by then and BS-KopfCpu
// still keeps its old text, so neither key may be stored before both reads have succeeded.
TEST_P(CounterArchiveSilenceTest, LeavesBothKeysAsTheyWereAndShowsNoSummary) {
    umgebung.EinstellungSetzen("BS-KopfCpu", " 100h 1m");
    umgebung.EinstellungSetzen("BS-Cleanmodul", " 99h 2m");
    Verbinden(0);
    // Set after connecting so that detection still gets its answers; being persistent, the fault
    // would leave a repeated read unanswered too.
    Ziel().InjectFault(
        {.kind = sim::FaultKind::Silent, .times = sim::kPersistent, .command = GetParam().befehl});
    Fenster<status::frmBsZaehler>().BsZaehlerRead();

    EXPECT_EQ(p.postfach.KommAbbruch, 1);
    EXPECT_EQ(umgebung.Einstellung("BS-KopfCpu"), " 100h 1m");
    EXPECT_EQ(umgebung.Einstellung("BS-Cleanmodul"), " 99h 2m");
    // The hint must also be taken away when the read fails, and no summary may follow.
    EXPECT_EQ(umgebung.boxen, (std::vector<std::string>{"hinweis (1,13)", "aus"}));
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
}

INSTANTIATE_TEST_SUITE_P(Reads, CounterArchiveSilenceTest,
                         ::testing::Values(Stillefall{"during the head read", 5},
                                           Stillefall{"during the clean module read", 7}),
                         testsupport::FallName());

class CounterArchiveEdgeTest : public ZaehlerRig {
protected:
    CounterArchiveEdgeTest() : ZaehlerRig(sim::Family::Standard) {}
};

TEST_F(CounterArchiveEdgeTest, AMachineWithoutModuleTwoStillGetsTheCleanModuleRead) {
    // Must come before Verbinden, whose detection then finds module 2 absent, as the assertion
    // below makes sure.
    sim::LeaveOffBusConfiguration(Maschine(), 2);
    Verbinden(0);
    ASSERT_EQ(p.module.ModulVorhanden[2], kFalsch);
    Fenster<status::frmBsZaehler>().BsZaehlerRead();

    EXPECT_EQ(Anfragen(), (std::vector<A>{A{5, 0, 512, {3}}, A{7, 2, 45, {3}}}));
    EXPECT_EQ(umgebung.Einstellung("BS-KopfCpu"), Archivtext(Ziel().Module(0).Read16(512, 3)));
    // Module 2 is missing from the configuration but still answers, so the key gets its real
    // counter.
    EXPECT_EQ(umgebung.Einstellung("BS-Cleanmodul"), Archivtext(Ziel().Module(2).Read8(45, 3)));
}

TEST_F(CounterArchiveEdgeTest, OfflineNothingIsReadOrStoredAndTheSummaryShowsZero) {
    Offline();
    // Byte 1 is the low byte of the hours, so a summary built from this leftover would show 7h
    // instead of 0h.
    p.postfach.LeseDaten[1] = 7;  // what an earlier read left
    Fenster<status::frmBsZaehler>().BsZaehlerRead();

    EXPECT_TRUE(Ziel().Requests().empty());
    EXPECT_EQ(umgebung.Einstellung("BS-KopfCpu"), "");
    EXPECT_EQ(umgebung.Einstellung("BS-Cleanmodul"), "");
    EXPECT_EQ(umgebung.boxen.back(),
              "zusammenfassung     (2,13)   0h 0m    \r\r    (4,13)   0h 0m"
              "    \r\r    (5,13)    ");
}

}  // namespace
}  // namespace countertest
