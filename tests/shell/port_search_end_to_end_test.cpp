// The real program against machine-sim on a pseudo-terminal linked as COM16, the other fifteen
// COM links leading nowhere so that no port of the host is touched: the armed search of the
// settings dialog finds and stores port 16, and after connecting, "Wartungszähler rücksetzen"
// zeroes the machine's service counter. Real time, every wait bounded.
#include <filesystem>
#include <string>

#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "shell/frm_einstellung.h"
#include "shell/frm_meldung.h"
#include "shell/shell_windows.h"
#include "tests/shell/real_program.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kLesen16 = 5;

// The six bytes of the service counter at 16-bit address 561 of the head, read back through
// the mailbox.
std::vector<std::uint8_t> Servicezaehler(state::Programm& p, ui::Loop& schleife) {
    if (comm::LesenPosten(p, kLesen16, 0, 561, 6) != comm::Postergebnis::Gepostet) return {};
    const comm::Warteergebnis e = comm::KommandoAbwarten(
        p, schleife,
        {comm::Kommandocodes::MitFolgeschritten(kLesen16), &p.postfach.LeseFertig, {}});
    if (e != comm::Warteergebnis::Fertig) return {};
    return {p.postfach.LeseDaten.begin(), p.postfach.LeseDaten.begin() + 6};
}

TEST(PortSearchEndToEndTest, TheSearchFindsCom16AndTheServiceCounterResetReachesTheMachine) {
    endtoend::EchtesProgramm programm({"--com", "16", "--family", "standard", "--type", "0"}, 16);
    ASSERT_TRUE(programm.bereit);
    const fs::path geraete = programm.zuhause.path() / "dosdevices";
    for (int n = 1; n <= 15; ++n)
        fs::create_symlink(programm.zuhause.path() / "kein-geraet" / ("com" + std::to_string(n)),
                           geraete / ("com" + std::to_string(n)));
    shell::Anwendung& a = programm.anwendung;
    shell::ShellFensterRegistrieren(a);
    programm.Starten();
    shell::frmService& f = a.Fenster<shell::frmService>();
    state::Programm& p = a.P();
    // Should the machine never answer, every wait ends as on a lost link.
    const auto notbremse = programm.NotbremseSetzen(30000);

    f.mnuParaSeriell.ClickByUser();
    shell::frmEinstellung& dialog = a.Fenster<shell::frmEinstellung>();
    ASSERT_TRUE(dialog.Visible());
    dialog.autosearch.ClickByUser();
    dialog.ok.ClickByUser();

    EXPECT_EQ(dialog.comPort.ListIndex(), 15);
    EXPECT_EQ(f.Kanal().ComPortNummer(), 16);
    EXPECT_EQ(
        a.Einstellungen().GetSetting(shell::einstellung::kAnwendung, shell::einstellung::kSektion,
                                     shell::einstellung::kComAnschluss),
        "16");
    EXPECT_EQ(dialog.meldungszeile.Caption(), p.texte.Texte[4][3] + " 16 " + p.texte.Texte[5][3]);
    EXPECT_EQ(dialog.meldungszeile.BackColor(), ui::Rgb(128, 255, 128));
    dialog.ok.ClickByUser();
    EXPECT_FALSE(dialog.Visible());

    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);
    ASSERT_EQ(p.maschine.Maschinentyp, 0);
    const std::vector<std::uint8_t> vorher = Servicezaehler(p, programm.schleife);
    ASSERT_EQ(vorher.size(), 6u);
    EXPECT_NE(vorher, std::vector<std::uint8_t>(6, 0));

    auto boxZeigt = [&a](const std::string& text) {
        return a.Erstellt<shell::frmMeldung>() && a.Fenster<shell::frmMeldung>().Visible() &&
               a.Fenster<shell::frmMeldung>().Labelmeldung.Caption() == text;
    };
    bool ergebnisGezeigt = false;
    programm.schleife.When([&] { return boxZeigt(p.texte.Texte[6][13]); },
                           [&] { a.Fenster<shell::frmMeldung>().Button[1].ClickByUser(); });
    programm.schleife.When([&] { return boxZeigt(p.texte.Texte[8][13]); },
                           [&] {
                               ergebnisGezeigt = true;
                               a.Fenster<shell::frmMeldung>().CloseByUser();
                           });
    f.mnuServicezaehler.ClickByUser();
    EXPECT_TRUE(ergebnisGezeigt);

    EXPECT_EQ(Servicezaehler(p, programm.schleife), std::vector<std::uint8_t>(6, 0));
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    programm.schleife.Cancel(notbremse);
}

}  // namespace
