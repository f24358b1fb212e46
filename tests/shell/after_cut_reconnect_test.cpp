// The connect a technician makes after a parameter write the line cut, against the simulated
// machine on the virtual clock: the cut notice gets its OK, the cable comes back and the computer
// picture is clicked while the lost-link message still stands, as a person does. The write's
// handler still waits below that message. The connect must go out as a first connect does and
// hold (the machine hears the same telegrams, the link stays up, the polls are answered), and the
// next opening of the editor must open it, saying the cut again before anything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "parameter/frm_parameter_auswahl.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/parameter_windows.h"
#include "state/programm.h"
#include "tests/support/case_names.h"
#include "tests/support/program_rig.h"

namespace nachschnittverbinden {
namespace {

class ReconnectAfterCutWriteTest;

// A family's editor whose write the line cuts.
struct Schnittschreiber {
    const char* name;
    sim::Family familie;
    int typ;
    bool kopfgruss;       // the STM32 head's greeting on the library's route
    std::uint8_t modul;   // the module the editor writes
    int zeile, schritt;   // the value changed: its row, by how much
    std::uint8_t befehl;  // the write request the cable is pulled at ...
    int nterBefehl;       // ... the nth of them
    void (*oeffnen)(ReconnectAfterCutWriteTest&);
    parameter::frmparameter_modul& (*editor)(ReconnectAfterCutWriteTest&);
};

void PrintTo(const Schnittschreiber& s, std::ostream* os) { *os << s.name; }

class ReconnectAfterCutWriteTest : public ::testing::TestWithParam<Schnittschreiber>,
                                   public testsupport::ProgrammRig {
public:
    ReconnectAfterCutWriteTest()
        : ProgrammRig(GetParam().familie, GetParam().typ,
                      parameter::ParameterFensterRegistrieren,
                      testsupport::Leitungen::BeideBibliotheken) {}

    const Schnittschreiber& S() const { return GetParam(); }
    parameter::frmparameter_modul& Editor() { return S().editor(*this); }

    // The selection's entry of the case's module, chosen with OK; the editor's opening read.
    template <class Auswahl>
    void Waehlen() {
        Auswahl& wahl = A().Fenster<Auswahl>();
        wahl.Show();
        int eintrag = -1;
        for (int i = 0; i < wahl.Modultyp.ListCount(); ++i)
            if (P().auswahl.ModulTypZuordnung[static_cast<std::size_t>(i)] == S().modul)
                eintrag = i;
        ASSERT_GE(eintrag, 0);
        wahl.Modultyp.SelectItemByUser(eintrag);
        wahl.ok.ClickByUser();
        loop.WaitUntil([this] { return !Editor().VorgangLaeuft; });
    }

    // The commands the machine heard from request `ab` on.
    std::vector<std::uint8_t> Befehle(std::size_t ab) {
        std::vector<std::uint8_t> befehle;
        const auto& anfragen = M().Requests();
        for (std::size_t i = ab; i < anfragen.size(); ++i) befehle.push_back(anfragen[i].command);
        return befehle;
    }

    // Every box as it comes is noted and closed as a person closes it; once armed, the
    // lost-link message is the moment to connect again beneath it.
    void BoxenBedienen() {
        loop.When(
            [this] {
                if (!A().Erstellt<shell::frmMeldung>() ||
                    !A().Fenster<shell::frmMeldung>().Visible())
                    return false;
                // The cut said again is read a while after it came: the editor may stand by then.
                return !IstSchnittmeldung() || !stehenLassenBis_ || Now() >= *stehenLassenBis_;
            },
            [this] {
                shell::frmMeldung& box = A().Fenster<shell::frmMeldung>();
                gezeigteMeldungen.push_back(box.Labelmeldung.Caption());
                if (IstSchnittmeldung() && stehenLassenBis_) {
                    const std::vector<ui::Form*> stapel = A().App().FormsInZOrder();
                    schnittmeldungVorne_ = !stapel.empty() && stapel.front() == &box;
                    editorStand_ = Editor().Visible();
                }
                if (box.Labelmeldung.Caption() == T(37, 1) && scharf_ && !neuVerbunden_) {
                    // The lost-link message stands: the cable back, the computer picture.
                    neuVerbunden_ = true;
                    M().PlugCable();
                    verbindenAb_ = M().Requests().size();
                    Haupt().DisplayComputer[0].ClickByUser();
                } else {
                    box.CloseByUser();
                }
                BoxenBedienen();
            });
    }

    bool IstSchnittmeldung() {
        return A().Fenster<shell::frmMeldung>().Labelmeldung.Caption().starts_with(T(37, 1) +
                                                                                   "\n");
    }

    bool scharf_ = false;                     // the next lost-link message is the moment
    bool neuVerbunden_ = false;               // the computer picture was clicked under it
    std::optional<std::size_t> verbindenAb_;  // the first request of that connect
    std::optional<std::int64_t> stehenLassenBis_;  // the cut said again stands until then
    bool schnittmeldungVorne_ = false;  // it was in front of every window when read ...
    bool editorStand_ = false;          // ... and the editor stood behind it
};

const Schnittschreiber kKopfeditor{
    "STM32 head Kopf-CPU, cut after piece 2 of 5", sim::Family::Stm32Head, 102, true, 1, 10, 1,
    comm::KommandoSchreiben16Anfrage, 3,
    [](ReconnectAfterCutWriteTest& t) {
        t.Waehlen<parameter::M_KopfSTM32_Parameter_Auswahl>();
    },
    [](ReconnectAfterCutWriteTest& t) -> parameter::frmparameter_modul& {
        return t.A().Fenster<parameter::M_KopfSTM32_Parameter_Modul>();
    },
};

const Schnittschreiber kFahrmodul{
    "standard Fahrmodul, cut before its commit", sim::Family::Standard, 0, false, 1, 5, 2,
    comm::KommandoSchreibenErgebnis, 1,
    [](ReconnectAfterCutWriteTest& t) { t.Waehlen<parameter::frmparameter_auswahl>(); },
    [](ReconnectAfterCutWriteTest& t) -> parameter::frmparameter_modul& {
        return t.A().Fenster<parameter::frmparameter_modul>();
    },
};

TEST_P(ReconnectAfterCutWriteTest, TheConnectUnderTheLostLinkMessageHoldsAndTheEditorOpens) {
    // The first connect, as the machine hears it.
    const std::size_t ersterAb = M().Requests().size();
    if (S().kopfgruss) {
        ASSERT_NO_FATAL_FAILURE(KopfSeriellVerbinden());
    } else {
        ASSERT_NO_FATAL_FAILURE(SeriellVerbinden());
    }
    const std::vector<std::uint8_t> ersterAufbau = Befehle(ersterAb);
    ASSERT_FALSE(ersterAufbau.empty());
    ASSERT_EQ(ersterAufbau.front(), comm::KommandoAnmeldung);
    BoxenBedienen();
    ASSERT_NO_FATAL_FAILURE(S().oeffnen(*this));
    ASSERT_TRUE(Editor().Visible());
    loop.WaitFor(3000);

    // One value changed, written; the line is cut in the middle of the write.
    gezeigteMeldungen.clear();
    auto& wert = P().abbilder.ParameterWerte[static_cast<std::size_t>(S().zeile)][S().modul];
    wert = static_cast<std::uint8_t>(wert + S().schritt);
    M().PullCableAtRequest(S().nterBefehl, S().befehl);
    scharf_ = true;
    Editor().WriteMaschine.ClickByUser();
    loop.WaitUntil([this] { return neuVerbunden_; });
    ASSERT_TRUE(neuVerbunden_);
    loop.WaitFor(15000);

    // The cut was told first; the connect went out as the first one did and holds.
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_TRUE(gezeigteMeldungen[0].starts_with(T(37, 1) + "\n")) << gezeigteMeldungen[0];
    std::vector<std::uint8_t> aufbau = Befehle(*verbindenAb_);
    ASSERT_GE(aufbau.size(), ersterAufbau.size());
    aufbau.resize(ersterAufbau.size());
    EXPECT_EQ(aufbau, ersterAufbau);
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(P().postfach.KommAbbruch, 0);
    EXPECT_EQ(P().postfach.KommFehler, 0);
    const std::size_t vorDenAbfragen = M().Requests().size();
    loop.WaitFor(5000);
    const std::vector<std::uint8_t> danach = Befehle(vorDenAbfragen);
    EXPECT_GE(std::ranges::count(danach, comm::KommandoStatusAbfrage), 3);
    EXPECT_EQ(P().verbindung.Online, 1);

    // The next opening opens the editor and says the cut again before anything else, in front
    // of every window until it is read, the editor's too; nobody is told there is no machine.
    gezeigteMeldungen.clear();
    stehenLassenBis_ = Now() + 10000;
    ASSERT_NO_FATAL_FAILURE(S().oeffnen(*this));
    loop.WaitFor(15000);
    EXPECT_TRUE(Editor().Visible());
    ASSERT_FALSE(gezeigteMeldungen.empty());
    EXPECT_TRUE(gezeigteMeldungen[0].starts_with(T(37, 1) + "\n")) << gezeigteMeldungen[0];
    EXPECT_TRUE(schnittmeldungVorne_) << (editorStand_ ? "under the editor" : "under another");
    EXPECT_TRUE(std::ranges::none_of(gezeigteMeldungen, [this](const std::string& m) {
        return m.starts_with(T(1, 1));
    }));
    EXPECT_EQ(P().verbindung.Online, 1);
}

const Schnittschreiber kSchnittschreiber[] = {kKopfeditor, kFahrmodul};

INSTANTIATE_TEST_SUITE_P(Editors, ReconnectAfterCutWriteTest,
                         ::testing::ValuesIn(kSchnittschreiber), testsupport::FallName());

}  // namespace
}  // namespace nachschnittverbinden
