// The safety-sensor readout against a module on COM1 that answers 41 from a list, on the
// virtual clock: decoding, counters, the strips, Stop, Abbruch and what is left afterwards.
#include "diagnostics/frm_safety.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "diagnostics/diagnostics_windows.h"
#include "sim/telegram.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"

namespace {

using diagnostics::frmSafety;
using diagnostics::SicherheitsanzeigeVon;

struct SafetyAnzeigeFall {
    std::uint8_t bytes[5];
    const char* sammelstatus;
    const char* sensor1;
    const char* status1;
};

// Byte 0 is the collective status in hex, and bytes 1 to 4 belong to the sensors. The low five
// bits are the step and the top two the status, so 0xE7 gives step 7 and status C0, with bit 0x20
// in neither. The distance is 25 + 5 * step: 7 gives 60 cm, 31 gives 180 cm.
TEST(SafetyReadoutTest, AnswersAreShownAsTheModuleMeansThem) {
    const SafetyAnzeigeFall faelle[] = {
        {{1, 0x5F, 0, 0, 0}, "Sammelstatus:  1", "Sensor1: 31 /  180cm", "Status Sensor1:  40"},
        {{2, 0x00, 0, 0, 0}, "Sammelstatus:  2", "Sensor1: 0 /  25cm", "Status Sensor1:  0"},
        {{3, 0x07, 0, 0, 0}, "Sammelstatus:  3", "Sensor1: 7 /  60cm", "Status Sensor1:  0"},
        {{0xAB, 0xE7, 0, 0, 0}, "Sammelstatus:  AB", "Sensor1: 7 /  60cm", "Status Sensor1:  C0"},
    };
    for (const SafetyAnzeigeFall& f : faelle) {
        const auto a = SicherheitsanzeigeVon(f.bytes);
        EXPECT_EQ(a.sammelstatus, f.sammelstatus);
        EXPECT_EQ(a.sensor[0], f.sensor1);
        EXPECT_EQ(a.status[0], f.status1);
    }
    const std::uint8_t vier[5] = {0, 0, 0, 0, 0x9F};
    EXPECT_EQ(SicherheitsanzeigeVon(vier).sensor[3], "Sensor4: 31 /  180cm");
    EXPECT_EQ(SicherheitsanzeigeVon(vier).status[3], "Status Sensor4:  80");
}

// The module on COM1 answers the n-th 41 with antwort(n) (n from 0), or not at all.
class SafetyRig : public testsupport::ProgrammRig {
public:
    SafetyRig()
        : ProgrammRig(sim::Family::SafetySensor, std::nullopt,
                      diagnostics::DiagnoseFensterRegistrieren) {
        A().Start();
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        EXPECT_EQ(ports.SetCommPort(1), 0);
    }

    void Antworten(std::function<std::optional<std::array<std::uint8_t, 5>>(int)> antwort) {
        M().SetHandler(41, [this, antwort](const sim::Request&) -> std::optional<sim::Reply> {
            // Counted before the answer is looked at, so a request left unanswered raises gefragt
            // too; the Abbruch test waits for exactly that.
            const auto bytes = antwort(gefragt++);
            if (!bytes) return std::nullopt;
            // The reply repeats the command number ahead of the five data bytes.
            sim::Bytes nutzlast{41};
            nutzlast.insert(nutzlast.end(), bytes->begin(), bytes->end());
            return sim::Reply(nutzlast);
        });
    }

    frmSafety& F() { return A().Fenster<frmSafety>(); }
    void Oeffnen() { Haupt().mnusafety.OnClick(); }
    bool Offen() { return ports.PortOpen(); }

    testsupport::Portfeld ports;
    int gefragt = 0;
};

// The step wraps at 32 to stay within its five bits. Sensor 1 reports status 0, sensor 2 the same
// step with status 40, and sensor 3 status 80 at step 0.
std::array<std::uint8_t, 5> SensorAntwort(int n) {
    const auto schritt = static_cast<std::uint8_t>(n % 32);
    return {1, schritt, static_cast<std::uint8_t>(0x40 | schritt), 0x80, 0};
}

TEST(SafetyReadoutTest, ThirtyOneAnswersWrapTheStripsAndCountEveryAnswer) {
    SafetyRig r;
    r.Antworten([](int n) { return SensorAntwort(n); });
    frmSafety& f = r.F();
    // Armed before Oeffnen, which returns only when the readout has ended; the click on Abbruch
    // inside the action is what ends it.
    r.loop.When([&] { return f.AntwortenSensor1() == 31; }, [&] {
        // Still inside the readout: the window shows the 31st answer.
        EXPECT_EQ(f.safety[1].Caption(), "Sensor1: 30 /  175cm");
        EXPECT_EQ(f.sens_stat[1].Caption(), "Status Sensor2:  40");
        EXPECT_EQ(f.sens_stat[2].Caption(), "Status Sensor3:  80");
        // Sensor 2 answers with status 40 throughout, so its 31 answers count as errors and none
        // as a value.
        EXPECT_EQ(f.Sensorcounter.Caption(), "Werte Sensor1:  31     Werte Sensor2:  0");
        EXPECT_EQ(f.Sensorfehler[0].Caption(), "Anzahl Fehler:  0");
        EXPECT_EQ(f.Sensorfehler[1].Caption(), "Anzahl Fehler:  31");
        // A strip has 30 cells, so answer 31 (n = 30, 25 + 5 * 30 = 175) lands in cell 0 again.
        // Green marks the newest cell; cell 29 keeps answer 30 with 170 and is grey again.
        EXPECT_EQ(f.Sens1Arch[0].Caption(), " 175");
        EXPECT_EQ(f.Sens1Arch[0].BackColor(), ui::Rgb(0, 255, 0));
        EXPECT_EQ(f.Sens1Arch[29].BackColor(), ui::Rgb(192, 192, 192));
        EXPECT_EQ(f.Sens2Arch[29].Caption(), " 170");
        EXPECT_EQ(f.Sens1Arch[29].Left() - f.Sens1Arch[28].Left(), f.Sens1Arch[0].Width());
        f.AbbruchButton.ClickByUser();
    });
    r.Oeffnen();
    EXPECT_FALSE(f.Loaded());
}

TEST(SafetyReadoutTest, StopTwiceResumesTheStripsWhereTheyStood) {
    SafetyRig r;
    r.Antworten([](int n) { return SensorAntwort(n); });
    frmSafety& f = r.F();
    r.loop.When([&] { return f.AntwortenSensor1() == 3; }, [&] { f.Stop.ClickByUser(); });
    // The same button resumes. The answer counter runs on while the strips stand still, which is
    // why this condition can be met at all.
    r.loop.When([&] { return f.AntwortenSensor1() == 6; }, [&] { f.Stop.ClickByUser(); });
    r.loop.When([&] { return f.AntwortenSensor1() == 8; }, [&] {
        // Answers 4 to 6 passed the strips by; 7 and 8 went into cells 3 and 4.
        EXPECT_EQ(f.Sens1Arch[2].Caption(), " 35");
        // Answer 7 has n = 6, so 25 + 5 * 6 = 55; answer 8 gives 60 in the next cell.
        EXPECT_EQ(f.Sens1Arch[3].Caption(), " 55");
        EXPECT_EQ(f.Sens1Arch[3].BackColor(), ui::Rgb(192, 192, 192));
        EXPECT_EQ(f.Sens1Arch[4].Caption(), " 60");
        EXPECT_EQ(f.Sens1Arch[4].BackColor(), ui::Rgb(0, 255, 0));
        EXPECT_EQ(f.Sens1Arch[5].Caption(), "");
        EXPECT_EQ(f.Stop.Caption(), "Stop");
        f.CloseByUser();
    });
    r.Oeffnen();
    EXPECT_FALSE(f.Loaded());
}

TEST(SafetyReadoutTest, AbbruchWithoutAnswerEndsAtOnceAndLeavesNothingRunning) {
    SafetyRig r;
    r.Antworten([](int) { return std::nullopt; });
    frmSafety& f = r.F();
    // Clicks while the first request is still waiting for its answer.
    r.loop.When([&] { return r.gefragt == 1; }, [&] { f.AbbruchButton.ClickByUser(); });
    r.Oeffnen();
    EXPECT_FALSE(f.Loaded());
    // No answer was decoded, so the caption is still the initial one.
    EXPECT_EQ(f.safety[0].Caption(), "Statusbyte");
    EXPECT_EQ(r.P().postfach.Kommando, 0);
    EXPECT_FALSE(r.Offen());
    // The window could be gone while polling went on, so the request count must stay the same as
    // the virtual clock runs on.
    const std::size_t vorher = r.M().Requests().size();
    r.loop.WaitFor(20000);
    EXPECT_EQ(r.M().Requests().size(), vorher);
}

}  // namespace
