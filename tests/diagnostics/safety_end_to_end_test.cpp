// The real program against machine-sim as a safety-sensor module on a pseudo-terminal linked as
// COM1, in real time: the program starts offline (nothing connects before the computer picture
// is clicked, and the menu entry refuses while online), the supervisor's "Safety Sensor
// abfragen..." shows the bytes the simulator sent, decoded, and the strips advance; "Abbruch"
// closes the window, the port and the request, and the simulator hears nothing more. Every wait
// is bounded, and the person's clicks wait for what the window shows, not for time.
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "diagnostics/diagnostics_windows.h"
#include "diagnostics/frm_safety.h"
#include "shell/frm_meldung.h"
#include "tests/shell/real_program.h"

namespace {

using diagnostics::frmSafety;

// The trace lines of machine-sim that begin with `anfang` ("-> AA 01 29": a 41 received).
std::vector<std::string> SafetySpurzeilen(const std::filesystem::path& datei,
                                          const std::string& anfang) {
    std::ifstream ein(datei);
    std::vector<std::string> zeilen;
    for (std::string z; std::getline(ein, z);) {
        const auto pos = z.find(anfang);
        if (pos != std::string::npos) zeilen.push_back(z.substr(pos));
    }
    return zeilen;
}

std::string SafetyAntwortHex(const std::array<std::uint8_t, 5>& b) {
    static constexpr char kZiffern[] = "0123456789ABCDEF";
    std::string s = "<- AA 06 29";
    for (std::uint8_t x : b) {
        s += ' ';
        s += kZiffern[x >> 4];
        s += kZiffern[x & 0x0F];
    }
    return s;
}

TEST(SafetyEndToEndTest, TheSupervisorReadsTheSensorAndAbbruchEndsTheTraffic) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "safetysensor", "--trace"});
    ASSERT_TRUE(programm.bereit);
    diagnostics::DiagnoseFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::Anwendung& a = programm.anwendung;
    state::Programm& p = a.P();
    const std::filesystem::path spur = programm.zuhause.path() / "machine-sim.txt";
    // The program does not connect by itself: the entry is usable at once.
    ASSERT_EQ(p.verbindung.Online, 0);
    p.shell.SupervisorAktiv = state::kWahr;

    shell::frmService& haupt = a.Fenster<shell::frmService>();
    frmSafety& f = a.Fenster<frmSafety>();
    struct Gesehen {
        bool ja = false;
        std::array<std::uint8_t, 5> bytes{};
        std::string sammelstatus, sensor1, status2, zelle0, zelle2;
    } gesehen;
    // The person: once the third strip cell is filled and the last answer is shown, reads the
    // window and presses "Abbruch".
    programm.schleife.When(
        [&] {
            return f.Loaded() && !f.Sens1Arch[2].Caption().empty() &&
                   !state::Gesetzt(p.postfach.SafetyDatenNeu);
        },
        [&] {
            gesehen.ja = true;
            const auto& s = p.postfach.SafetyStatus;
            gesehen.bytes = {s[0], s[1], s[2], s[3], s[4]};
            gesehen.sammelstatus = f.safety[0].Caption();
            gesehen.sensor1 = f.safety[1].Caption();
            gesehen.status2 = f.sens_stat[1].Caption();
            gesehen.zelle0 = f.Sens1Arch[0].Caption();
            gesehen.zelle2 = f.Sens1Arch[2].Caption();
            f.AbbruchButton.ClickByUser();
        });
    // Bounded: a readout that shows nothing is ended after 20 s.
    const auto notbremse = programm.schleife.At(programm.uhr.NowMs() + 20000, [&] {
        if (f.Loaded()) f.AbbruchButton.ClickByUser();
    });
    // Any message box (a refusal, a port error) is noted and closed, so that no wait is endless.
    std::string meldung;
    programm.schleife.When(
        [&] { return a.Erstellt<shell::frmMeldung>() && a.Fenster<shell::frmMeldung>().Visible(); },
        [&] {
            meldung = a.Fenster<shell::frmMeldung>().Labelmeldung.Caption();
            a.Fenster<shell::frmMeldung>().CloseByUser();
        });
    ASSERT_TRUE(haupt.mnusafety.OnClick);
    haupt.mnusafety.OnClick();  // the readout runs inside the window's activation
    programm.schleife.Cancel(notbremse);

    ASSERT_TRUE(gesehen.ja);
    const diagnostics::Sicherheitsanzeige erwartet = diagnostics::SicherheitsanzeigeVon(
        {gesehen.bytes[0], gesehen.bytes[1], gesehen.bytes[2], gesehen.bytes[3], gesehen.bytes[4]});
    EXPECT_EQ(gesehen.sammelstatus, erwartet.sammelstatus);
    EXPECT_EQ(gesehen.sensor1, erwartet.sensor[0]);
    EXPECT_EQ(gesehen.status2, erwartet.status[1]);
    EXPECT_FALSE(gesehen.zelle0.empty());
    // The shown bytes are an answer the simulator sent.
    const auto antworten = SafetySpurzeilen(spur, "<- AA 06 29");
    bool gesendet = false;
    for (const std::string& z : antworten)
        gesendet = gesendet || z.rfind(SafetyAntwortHex(gesehen.bytes), 0) == 0;
    EXPECT_TRUE(gesendet) << SafetyAntwortHex(gesehen.bytes);

    // "Abbruch": the window is gone, the request taken back and the port closed.
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(p.postfach.Kommando, 0);
    EXPECT_FALSE(a.Umgebung().KanalOffen());
    EXPECT_GE(SafetySpurzeilen(spur, "-> AA 01 29").size(), 3u);
    // What the simulator heard once the seconds counter moved on (a telegram on the line when
    // the port closed has arrived by then) is all it hears: two further changes later nothing
    // more has come.
    std::size_t gehoert = 0;
    std::int16_t zuletzt = p.protokoll.Sekunden2;
    int wechsel = 0;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (wechsel < 3 && std::chrono::steady_clock::now() < ende) {
        programm.schleife.DoEvents();
        if (p.protokoll.Sekunden2 == zuletzt) continue;
        zuletzt = p.protokoll.Sekunden2;
        if (++wechsel == 1) gehoert = SafetySpurzeilen(spur, "-> ").size();
    }
    ASSERT_EQ(wechsel, 3);
    EXPECT_EQ(meldung, "");
    EXPECT_GE(gehoert, 3u);
    EXPECT_EQ(SafetySpurzeilen(spur, "-> ").size(), gehoert);
}

}  // namespace
