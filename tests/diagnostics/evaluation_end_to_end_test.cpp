// The real program against machine-sim as a Dravlon T13N on a pseudo-terminal linked as COM1,
// in real time: the supervisor enters the password, arms recording with the smallest interval the
// recording window offers (every value, so a few hundred records take seconds, not a minute) and
// runs the machine tester with three ticked values; the evaluation then finds the tester's record
// file in C:\Quorvell\, shows its three channels with their tables, statistics and paging, draws
// the ticked channels and asks for one print of the whole window. Every wait is bounded, and
// the person's clicks wait for what the windows show.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/diagnostics_windows.h"
#include "diagnostics/frm_messwertaufzeichnung.h"
#include "diagnostics/frm_messwertauswertung.h"
#include "shell/frm_meldung.h"
#include "shell/frm_passworteingabe.h"
#include "shell/shell_windows.h"
#include "tester/frm_dravlon_testermode.h"
#include "tester/record_file.h"
#include "tester/recording_settings.h"
#include "tester/tester_windows.h"
#include "tests/shell/real_program.h"
#include "tests/support/real_loop_turns.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kAufzeichnungZeilen = 300;

// The whole lines of a record file so far.
std::size_t AuswertungZeilen(const std::string& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    std::size_t n = 0;
    for (std::string z; std::getline(ein, z);) ++n;
    return n;
}

TEST(EvaluationEndToEndTest, ARecordedTesterRunIsReadDrawnAndPrinted) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "dravlon"});
    ASSERT_TRUE(programm.bereit);
    shell::Anwendung& a = programm.anwendung;
    shell::ShellFensterRegistrieren(a);
    diagnostics::DiagnoseFensterRegistrieren(a);
    tester::TesterFensterRegistrieren(a);
    programm.Starten();
    state::Programm& p = a.P();
    shell::frmService& f = a.Fenster<shell::frmService>();
    auto& aufzeichnung = a.Zustand<tester::Messwertaufzeichnung>();

    // Every box is noted and closed (the screen-size notice, the print advisory).
    std::vector<std::string> meldungen;
    std::function<void()> schliessen = [&] {
        programm.schleife.When(
            [&] {
                return a.Erstellt<shell::frmMeldung>() && a.Fenster<shell::frmMeldung>().Visible();
            },
            [&] {
                meldungen.push_back(a.Fenster<shell::frmMeldung>().Labelmeldung.Caption());
                a.Fenster<shell::frmMeldung>().CloseByUser();
                schliessen();
            });
    };
    schliessen();

    // The supervisor password.
    f.mnupasswortenter.ClickByUser();
    auto& passwort = a.Fenster<shell::frmPassworteingabe>();
    ASSERT_TRUE(passwort.Visible());
    passwort.Passwort1.SetFocus();
    passwort.TypeText("wexna");
    passwort.ok.ClickByUser();
    ASSERT_EQ(p.shell.SupervisorAktiv, state::kWahr);

    // Recording armed, every value recorded.
    f.mnuStartMesswertaufzeichnung.ClickByUser();
    auto& start = a.Fenster<diagnostics::frmMesswertaufzeichnung>();
    ASSERT_TRUE(start.Visible());
    start.f_Option[0].ClickByUser();
    start.Command[0].ClickByUser();
    start.ok.ClickByUser();
    ASSERT_EQ(aufzeichnung.MesswertAufzeichnungAktiv, state::kWahr);
    ASSERT_EQ(aufzeichnung.MesswertRaster, 0);

    // The tester with the battery, the pedal and the operating state ticked, until its file holds
    // a few hundred records.
    f.VScroll.SetValue(3);
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);
    auto& t = a.Fenster<tester::DravlonTestermode>();
    std::string aufgezeichnet;  // the record file's system path
    const auto tagVorher = tester::LokaleZeit();
    programm.schleife.When(
        [&] { return t.SchleifeLaeuft(); },
        [&] {
            t.Messwerttabelle[0].ClickCell(2, 0);  // slot 0, the battery
            t.Messwerttabelle[0].ClickCell(6, 0);  // slot 4, the pedal
            t.Messwerttabelle[1].ClickCell(2, 0);  // the operating state
            programm.schleife.When(
                [&] {
                    if (!state::Gesetzt(aufzeichnung.MesswertDateiOffen)) return false;
                    const std::string pfad = a.HostPfad(aufzeichnung.MesswertDateiname);
                    std::error_code e;
                    return std::filesystem::file_size(pfad, e) >= kAufzeichnungZeilen * 12 && !e &&
                           AuswertungZeilen(pfad) >= kAufzeichnungZeilen;
                },
                [&] {
                    aufgezeichnet = aufzeichnung.MesswertDateiname;
                    t.CloseByUser();
                });
        });
    const auto notbremse = programm.schleife.At(programm.uhr.NowMs() + 60000, [&] {
        if (t.Loaded()) t.CloseByUser();
    });
    f.mnuDravlonTestermode.ClickByUser();
    programm.schleife.Cancel(notbremse);
    const auto tagNachher = tester::LokaleZeit();
    ASSERT_FALSE(aufgezeichnet.empty());
    const std::string name = aufgezeichnet.substr(aufgezeichnet.rfind('\\') + 1);
    const std::string vorher =
        tester::Dateiname("MwDatei", tester::Dateinamenregel::MitModellUndDatum, "T13N", tagVorher);
    const std::string nachher = tester::Dateiname(
        "MwDatei", tester::Dateinamenregel::MitModellUndDatum, "T13N", tagNachher);
    EXPECT_TRUE(name == vorher || name == nachher) << name;
    EXPECT_EQ(aufgezeichnet, "C:\\Quorvell\\" + name);
    const std::size_t zeilen = AuswertungZeilen(a.HostPfad(aufgezeichnet));
    ASSERT_GE(zeilen, kAufzeichnungZeilen);

    // "Messwertauswertung": the open dialog shows the text files of C:\Quorvell\, the record
    // file alone; the person chooses it. The print request is noted.
    std::vector<std::string> angeboten;
    std::string ordner;
    std::string filter;
    std::vector<ui::Request> drucke;
    std::vector<std::string> druckTitel;
    auto& w = a.Fenster<diagnostics::frmMesswertauswertung>();
    programm.app.SetRequestAnswerer([&](ui::Request& r) {
        if (r.Kind() == ui::RequestKind::OpenFile) {
            ordner = r.initDir;
            filter = r.filter;
            for (const auto& e : std::filesystem::directory_iterator(a.HostPfad(r.initDir)))
                if (e.is_regular_file() && e.path().extension() == ".txt")
                    angeboten.push_back(e.path().filename().string());
            r.AcceptFile(ui::JoinedPath(r.initDir, name));
        }
        if (r.Kind() == ui::RequestKind::Print) {
            drucke.push_back(r);
            druckTitel.push_back(w.Caption());
        }
    });
    f.mnuMesswertauswertung.ClickByUser();
    ASSERT_TRUE(w.Visible());
    EXPECT_EQ(aufzeichnung.MesswertAufzeichnungAktiv, state::kFalsch);
    testsupport::TurnsUntil(
        programm.schleife, [&] { return w.MwTabelle[0].Visible(); }, 10s);
    EXPECT_EQ(ordner, "c:\\quorvell");
    EXPECT_EQ(filter, "*.txt|*.txt");
    EXPECT_EQ(angeboten, std::vector<std::string>{name});

    // Three channels, named by their codes (codes of the CAN route, 256 on, are not in the
    // Dravlon name table), each with its first page and statistics.
    std::set<std::string> namen;
    std::int64_t summe = 0;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(w.MwTabelle[k].Visible());
        namen.insert(w.LabelMw[k].Caption());
        const std::int64_t anzahl = w.Kanaele().K(k).KanalAnzahl;
        summe += anzahl;
        EXPECT_EQ(w.ScrollTab[k].Max(), anzahl);
        EXPECT_EQ(w.AuswerteTabelle[k].TextMatrix(0, 1), " " + std::to_string(anzahl));
        EXPECT_EQ(w.MwTabelle[k].TextMatrix(0, 0), " 0");
        EXPECT_EQ(w.MwTabelle[k].TextMatrix(1, 0), " 1");
        EXPECT_EQ(w.MwTabelle[k].TextMatrix(0, 1).size(), 8u);  // hh:mm:ss
        EXPECT_FALSE(w.MwTabelle[k].TextMatrix(0, 2).empty());
        // A channel of fewer than 500 records stands whole on its first page.
        ASSERT_GT(anzahl, 1);
        ASSERT_LT(anzahl, 500);
        const int letzte = static_cast<int>(anzahl) - 1;
        EXPECT_EQ(w.MwTabelle[k].TextMatrix(letzte, 0), " " + std::to_string(letzte));
        EXPECT_EQ(w.MwTabelle[k].TextMatrix(letzte + 1, 0), "");
    }
    EXPECT_EQ(namen, (std::set<std::string>{"Messwertindex 256", "Messwertindex 257",
                                            "Messwertindex 269"}));
    EXPECT_EQ(summe, static_cast<std::int64_t>(zeilen));

    // The diagram of channels 0 and 1: grid and 500 points each, in their colours.
    w.AuswahlDiagramm[0].ClickByUser();
    w.AuswahlDiagramm[1].ClickByUser();
    w.CommandDiag.ClickByUser();
    ASSERT_TRUE(w.Diagramm.Visible());
    std::size_t linien[2] = {};
    for (const ui::DrawOp& op : w.Diagramm.DrawOps()) {
        if (op.kind != ui::DrawKind::Line) continue;
        for (int k = 0; k < 2; ++k)
            if (op.color == diagnostics::kKanalfarben[static_cast<std::size_t>(k)].positiv ||
                op.color == diagnostics::kKanalfarben[static_cast<std::size_t>(k)].negativ)
                ++linien[k];
    }
    EXPECT_GT(linien[0], 0u);
    EXPECT_GT(linien[1], 0u);
    EXPECT_TRUE(w.FrameLegende[0].Visible());
    EXPECT_TRUE(w.FrameLegende[1].Visible());
    EXPECT_FALSE(w.FrameLegende[2].Visible());
    EXPECT_EQ(w.FrameLegende[0].Caption(), w.LabelMw[0].Caption());

    // "Ausgabe auf Standarddrucker", "aktuelle Seite": the advisory box, then one print of the
    // whole window with its page number in the caption.
    ASSERT_TRUE(w.DruckOption[0].Value());
    const std::string titel = w.Caption();
    meldungen.clear();
    w.CommandDrucken.ClickByUser();
    ASSERT_EQ(drucke.size(), 1u);
    EXPECT_EQ(drucke[0].printForm, &w);
    EXPECT_EQ(drucke[0].printArea, ui::PrintArea::WholeWindow);
    EXPECT_EQ(druckTitel[0], titel + "    Seite:  1");
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].rfind("Ausgedruckt wird auf dem Standarddrucker", 0), 0u)
        << meldungen[0];
    EXPECT_EQ(w.Caption(), titel);
    w.CloseByUser();
}

}  // namespace
