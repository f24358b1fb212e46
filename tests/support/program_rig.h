#pragma once
// The program as the window tests run it: a copy of the install tree in a temporary home, a
// simulated machine of one family on the far end of the libraries' stand-ins (COM1), one window
// family registered, all on the virtual clock. The family rigs add their windows and helpers.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/port_name.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "shell/application.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "sim/modes.h"
#include "state/programm.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/install_tree.h"
#include "tests/support/simulated_machine.h"
#include "tests/support/virtual_loop.h"

namespace testsupport {

// Which libraries reach the machine. Over one serial port both do; most rigs leave the second
// library without a line, so that only the first one's routes can connect.
enum class Leitungen { NurErsteBibliothek, BeideBibliotheken };

class ProgrammRig : public VirtualLoop {
public:
    using Fensterregistrierung = void (*)(shell::Anwendung&);

    ProgrammRig(sim::Family familie, std::optional<int> typ, Fensterregistrierung registrieren,
                Leitungen leitungen = Leitungen::NurErsteBibliothek)
        : maschine(loop, platform::LineModel{}, familie, typ),
          zweiteBibliothekAmKabel_(leitungen == Leitungen::BeideBibliotheken) {
        InstallationsbaumKopieren(home, kAusgelieferterBaum);
        app.SetScreenSize(15360, 11520);
        anwendung = std::make_unique<shell::Anwendung>(app, platform::HostEnv(home.path()), dlnex,
                                                       qtrv, shell::Hashkosten::Minimal());
        registrieren(*anwendung);
    }

    shell::Anwendung& A() { return *anwendung; }
    state::Programm& P() { return anwendung->P(); }
    sim::Machine& M() { return maschine.maschine; }
    shell::frmService& Haupt() { return A().Fenster<shell::frmService>(); }
    // Every message box, now and later, is closed as a person closes it; its text is kept in
    // gezeigteMeldungen. While meldungenOffenLassen is set the boxes stay for the test to answer.
    void MeldungenQuittieren() {
        loop.When(
            [this] {
                return !meldungenOffenLassen && A().Erstellt<shell::frmMeldung>() &&
                       A().Fenster<shell::frmMeldung>().Visible();
            },
            [this] {
                gezeigteMeldungen.push_back(
                    A().Fenster<shell::frmMeldung>().Labelmeldung.Caption());
                A().Fenster<shell::frmMeldung>().CloseByUser();
                MeldungenQuittieren();
            });
    }
    // A write the line cut is told in a notice that stays until its OK (shell/unfinished_runs.h,
    // its first line the lost-link text): the technician gives it, now and later; its texts are
    // kept in schnittmeldungen. Every other box is left as it comes.
    void SchnittmeldungenQuittieren() {
        loop.When(
            [this] {
                return A().Erstellt<shell::frmMeldung>() &&
                       A().Fenster<shell::frmMeldung>().Visible() &&
                       A().Fenster<shell::frmMeldung>().Labelmeldung.Caption().starts_with(
                           T(37, 1) + "\n");
            },
            [this] {
                schnittmeldungen.push_back(
                    A().Fenster<shell::frmMeldung>().Labelmeldung.Caption());
                A().Fenster<shell::frmMeldung>().CloseByUser();
                SchnittmeldungenQuittieren();
            });
    }
    // The machine connected as a person does (the computer picture) on the library's serial
    // route, until the bus configuration stands and nothing is posted.
    void SeriellVerbinden() {
        A().Start();
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = state::kWahr;
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] {
            return P().module.BuskonfigGueltig == state::kWahr && P().postfach.Kommando == 0;
        });
        ASSERT_EQ(P().verbindung.Online, 1);
    }
    // An STM32 head so, which greets with 1 on that route.
    void KopfSeriellVerbinden() {
        M().State().identity.greetingStatus = 1;
        SeriellVerbinden();
    }
    std::string T(int index, int gruppe) {
        return P().texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
    }
    // What the main window's label should say while connected to the simulated machine in the
    // mode it is in now: "online - " and service mode, test mode or normal operation.
    std::string MaschinenzustandText() {
        const std::uint8_t modus = sim::mode::Bits(M());
        const int text = (modus & sim::mode::kService) ? 11 : (modus & sim::mode::kTest) ? 38 : 10;
        return T(5, 1) + " - " + T(text, 1);
    }

    TempFolder home;
    ui::App app{loop};
    Simulierte maschine;

private:
    bool zweiteBibliothekAmKabel_;

public:
    // Its own downloads run on the virtual clock and read the files of the test's home.
    platform::vendor::DlnexStandIn dlnex{
        [this](int) -> std::shared_ptr<platform::ByteEndpoint> { return maschine.enden.first; },
        clock, platform::HostEnv(home.path())};
    platform::vendor::QtrvStandIn qtrv{[this](int) -> std::shared_ptr<platform::ByteEndpoint> {
        return zweiteBibliothekAmKabel_ ? maschine.enden.first : nullptr;
    }};
    std::unique_ptr<shell::Anwendung> anwendung;
    std::vector<std::string> gezeigteMeldungen;  // the message boxes' texts, in order
    std::vector<std::string> schnittmeldungen;   // the notices of cut writes, in order
    bool meldungenOffenLassen = false;
};

}  // namespace testsupport
