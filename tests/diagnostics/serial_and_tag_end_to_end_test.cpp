// The real program against machine-sim (an STM32 head of type 150) on a pseudo-terminal linked
// as COM1, in real time: the number window reads both numbers and writes the serial number,
// which the re-opened window shows; the supervisor reads the key tag, chooses another language
// and writes it, and a new read shows the new byte 16 in both copies with a valid check byte.
// Every wait is bounded.
#include <chrono>

#include "diagnostics/diagnostics_windows.h"
#include "diagnostics/frm_m_kopf_rfid_gen.h"
#include "diagnostics/frm_vonta_seriennr_eingabe.h"
#include "tests/shell/real_program.h"
#include "tests/support/real_loop_turns.h"

namespace {

using diagnostics::M_Kopf_Rfid_Gen;
using diagnostics::Vonta_SerienNrEingabe;

TEST(SerialAndTagEndToEndTest, NumbersAndTheKeyTagGoToTheHeadAndComeBack) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "stm32head", "--type", "150"});
    ASSERT_TRUE(programm.bereit);
    diagnostics::DiagnoseFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::Anwendung& a = programm.anwendung;
    state::Programm& p = a.P();
    const auto notbremse = programm.NotbremseSetzen(30000);

    shell::frmService& f = a.Fenster<shell::frmService>();
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);
    testsupport::TurnsUntil(
        programm.schleife, [&] { return p.module.BuskonfigGueltig == state::kWahr; },
        std::chrono::seconds(10));
    ASSERT_EQ(p.maschine.Steuerungsfamilie, 5);

    ASSERT_TRUE(f.mnuseriennummer.OnClick);
    f.mnuseriennummer.OnClick();
    auto& nummern = a.Fenster<Vonta_SerienNrEingabe>();
    ASSERT_TRUE(nummern.Visible());
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    nummern.AuswahlSeriennummer.ClickByUser();
    nummern.InputSeriennummer.TypeText("654321");
    ASSERT_TRUE(nummern.Uebernehmen.Enabled());
    nummern.Uebernehmen.ClickByUser();
    EXPECT_EQ(nummern.LabelStatus.Caption(), p.texte.Texte[14][13]);
    nummern.Abbruch.ClickByUser();
    f.mnuseriennummer.OnClick();
    EXPECT_EQ(nummern.SerNrAktuell.Caption(), "(654321)");
    nummern.Abbruch.ClickByUser();

    p.shell.SupervisorAktiv = state::kWahr;
    ASSERT_TRUE(f.mnuGenRfidTag.OnClick);
    f.mnuGenRfidTag.OnClick();
    auto& tag = a.Fenster<M_Kopf_Rfid_Gen>();
    ASSERT_TRUE(tag.Visible());
    tag.Command[M_Kopf_Rfid_Gen::KnopfLesen].ClickByUser();
    ASSERT_TRUE(tag.TagGelesen);
    const diagnostics::Tagabbild gelesen = tag.TagDaten;
    const int sprache = diagnostics::TagSprache(gelesen[16]).value_or(0) == 2 ? 3 : 2;
    tag.Sprache[sprache].ClickByUser();
    tag.Command[M_Kopf_Rfid_Gen::KnopfSchreiben].ClickByUser();
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    tag.Command[M_Kopf_Rfid_Gen::KnopfLesen].ClickByUser();
    const diagnostics::Tagabbild neu = tag.TagDaten;
    EXPECT_EQ(diagnostics::TagSprache(neu[16]), sprache);
    EXPECT_EQ(neu[40], neu[16]);
    EXPECT_EQ(neu[16] & 7, gelesen[16] & 7);
    EXPECT_EQ(neu[39], diagnostics::TagCrcBerechnen(neu));
    EXPECT_EQ(neu[63], neu[39]);
    for (int b = 0; b < 16; ++b)
        EXPECT_EQ(neu[static_cast<std::size_t>(b)], gelesen[static_cast<std::size_t>(b)]) << b;
    tag.Abbruch.ClickByUser();

    programm.schleife.Cancel(notbremse);
    f.DisplayComputer[0].ClickByUser();
}

}  // namespace
