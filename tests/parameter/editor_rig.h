#pragma once
// The real program on the virtual clock with the parameter windows registered and a simulated
// standard machine on the far end of the line, real bytes in both directions. The line runs
// behind the CAN library's stand-in, which carries the same telegram frames as the serial port
// and keeps the whole exchange in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "comm/engine.h"
#include "parameter/edit_state.h"
#include "parameter/frm_parameter_auswahl.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/parameter_lists.h"
#include "parameter/parameter_windows.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "sim/checksum.h"
#include "state/programm.h"
#include "tests/parameter/parameter_program.h"
#include "tests/support/program_rig.h"

namespace editortest {

using state::kFalsch;
using state::kWahr;

// A row of a parameter list, as a test writes it into the list tables.
struct Listenzeile {
    int typ = 1;
    std::string faktor = "1";
    int min = 0, max = 255, offset = 0, schritt = 0, editierbar = 1;
};

inline void ListenzeileSetzen(parameter::Parameterlisten& l, std::uint8_t modulTyp, int r,
                              const Listenzeile& z) {
    const std::size_t i = static_cast<std::size_t>(r);
    l.ParameterTyp[i][modulTyp] = static_cast<std::uint8_t>(z.typ);
    l.ParameterName[i][modulTyp] = "P" + std::to_string(r);
    l.ParameterBeschreibung[i][modulTyp] = "Zeile " + std::to_string(r) + "@zweite";
    l.ParameterFaktor[i][modulTyp] = z.faktor;
    l.ParameterMin[i][modulTyp] = z.min;
    l.ParameterMax[i][modulTyp] = z.max;
    l.ParameterOffset[i][modulTyp] = z.offset;
    l.ParameterSchritt[i][modulTyp] = z.schritt;
    l.ParameterEditierbar[i][modulTyp] = static_cast<std::uint8_t>(z.editierbar);
    l.ParameterZugriff[i][modulTyp] = 1;
}

class EditorRig : public testsupport::ProgrammRig {
public:
    explicit EditorRig(
        int maschinentyp = 0, sim::Family familie = sim::Family::Standard,
        testsupport::Leitungen leitungen = testsupport::Leitungen::NurErsteBibliothek)
        : ProgrammRig(familie, maschinentyp, parameter::ParameterFensterRegistrieren, leitungen) {}

    parameter::frmparameter_auswahl& Auswahl() {
        return A().Fenster<parameter::frmparameter_auswahl>();
    }
    parameter::frmparameter_modul& Editor() { return A().Fenster<parameter::frmparameter_modul>(); }
    // The parameter windows' lists and editing state, from the program's state store.
    parameter::Parameterlisten& Listen() { return A().Zustand<parameter::Parameterlisten>(); }
    parameter::Editierzustand& Editierung() { return A().Zustand<parameter::Editierzustand>(); }
    shell::frmMeldung& Box() { return A().Fenster<shell::frmMeldung>(); }
    bool BoxZeigt(const std::string& text) { return parametertest::BoxZeigt(A(), text); }
    // When the box shows `text`, close it (as a person does).
    void SchliessenWenn(const std::string& text) { parametertest::SchliessenWenn(A(), loop, text); }

    // Starts the program and connects the machine: online, configuration read, poll running.
    void Verbinden() {
        A().Start();
        ASSERT_TRUE(Haupt().Visible());
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = kWahr;
        Anbinden();
    }
    // Connects again after the link was lost.
    void Anbinden() {
        A().Verbindung().Engine().VerbindungAufbauen();
        loop.WaitUntil(
            [this] { return P().module.BuskonfigGueltig == kWahr && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
        M().ClearLogs();
    }

    // Opens the selection and the editor of the entry showing module type `typ`.
    void Oeffnen(std::uint8_t typ) {
        // The first opening creates the default file after its notice.
        if (!state::Gesetzt(P().abbilder.ModulGeladen[typ])) SchliessenWenn(T(16, 6));
        Auswahl().Show();
        const int eintrag = Eintrag(typ);
        ASSERT_GE(eintrag, 0);
        Auswahl().Modultyp.SelectItemByUser(eintrag);
        Auswahl().ok.ClickByUser();
    }
    int Eintrag(std::uint8_t typ) {
        const state::Parameterauswahl& w = P().auswahl;
        for (int i = 0; i < Auswahl().Modultyp.ListCount(); ++i) {
            const std::int16_t z = w.ModulTypZuordnung[static_cast<std::size_t>(i)];
            if (z == typ || (z == 100 && typ == 20)) return i;
        }
        return -1;
    }

    std::vector<int> Befehle() const {
        std::vector<int> b;
        for (const auto& r : maschine.maschine.Requests()) b.push_back(r.command);
        return b;
    }
    int Anzahl(int befehl) const {
        const auto b = Befehle();
        return static_cast<int>(std::count(b.begin(), b.end(), befehl));
    }
    // The machine's block of a module: bytes 0..32.
    platform::Bytes Block(std::uint8_t modul) { return M().Module(modul).Read8(0, 33); }
    // Puts a block into a module with a checksum byte the machine computed.
    void BlockSetzen(std::uint8_t modul, platform::Bytes bytes) {
        std::uint32_t summe = 0;
        for (std::uint8_t b : bytes) summe += b;
        bytes.resize(32);
        bytes.push_back(sim::ChecksumOfSum(summe));
        M().Module(modul).Write8(0, bytes);
    }
};

class EditorTest : public ::testing::Test, public EditorRig {};

}  // namespace editortest
