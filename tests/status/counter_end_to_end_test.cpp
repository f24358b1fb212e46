// The real program against machine-sim on a pseudo-terminal linked as COM1, in real time:
// connect, archive the operating-hour counters from the menu and find the machine's counter in
// the settings file; restore a typed value through the window, archive again, and the key holds
// the typed value. Every wait is bounded.
#include <string>

#include "status/counter_text.h"
#include "status/frm_bs_zaehler.h"
#include "status/status_windows.h"
#include "tests/shell/real_program.h"
#include "tests/support/simulated_machine.h"

namespace {

class CounterEndToEndTest : public ::testing::Test {
protected:
    CounterEndToEndTest() {
        if (!programm.bereit) return;
        status::StatusFensterRegistrieren(programm.anwendung);
        programm.Starten();
    }

    shell::Anwendung& A() { return programm.anwendung; }
    state::Programm& P() { return A().P(); }
    std::string Einstellung(std::string_view schluessel) {
        return A().Einstellungen().GetSetting(shell::einstellung::kAnwendung,
                                              shell::einstellung::kSektion, schluessel);
    }
    // The archive from the menu; the summary is closed once it shows, as a person does.
    bool Archivieren() {
        bool gezeigt = false;
        const std::string kopf = P().texte.Texte[2][13];
        programm.schleife.When(
            [&] {
                return A().Erstellt<shell::frmMeldung>() &&
                       A().Fenster<shell::frmMeldung>().Visible() &&
                       A().Fenster<shell::frmMeldung>().Labelmeldung.Caption().find(kopf) !=
                           std::string::npos;
            },
            [&] {
                gezeigt = true;
                A().Fenster<shell::frmMeldung>().CloseByUser();
            });
        A().Fenster<shell::frmService>().mnuBSread.ClickByUser();
        return gezeigt;
    }

    endtoend::EchtesProgramm programm{{"--com", "1", "--family", "standard", "--type", "0"}};
};

TEST_F(CounterEndToEndTest, ArchiveRestoreATypedValueAndArchiveAgain) {
    ASSERT_TRUE(programm.bereit);
    shell::frmService& f = A().Fenster<shell::frmService>();
    // Should a wait never end, the request ends as on a lost link.
    const auto notbremse = programm.NotbremseSetzen(30000);
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(P().verbindung.Online, 1);

    // The counter the simulated machine is seeded with.
    testsupport::Simulierte muster(programm.schleife, {}, sim::Family::Standard, 0);
    const platform::Bytes seed = muster.maschine.Module(0).Read16(512, 3);
    ASSERT_TRUE(Archivieren());
    EXPECT_EQ(Einstellung("BS-KopfCpu"), status::Zaehlertext(seed[0], seed[1], seed[2]));
    EXPECT_FALSE(Einstellung("BS-Cleanmodul").empty());

    f.mnuBSwrite.ClickByUser();
    auto& w = A().Fenster<status::frmBsZaehler>();
    ASSERT_TRUE(w.Visible());
    for (auto [box, text] : {std::pair{&w.TextBoxStunden[0], std::string("4321")},
                             std::pair{&w.TextBoxMinuten[0], std::string("17")}}) {
        box->ClickByUser();
        w.PressKey(ui::vk::kBack);
        box->TypeText(text);
    }
    w.OptionBS[0].ClickByUser();
    w.Restaurieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), P().texte.Texte[10][13]);
    w.Abbruch.ClickByUser();

    ASSERT_TRUE(Archivieren());
    EXPECT_EQ(Einstellung("BS-KopfCpu"), " 4321h 17m");
    programm.schleife.Cancel(notbremse);
    f.DisplayComputer[0].ClickByUser();
}

}  // namespace
