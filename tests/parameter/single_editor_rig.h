#pragma once
// The real program on the virtual clock with the parameter windows registered and a simulated
// single controller on COM1 (and behind the CAN library's stand-in, on the same line), connected
// as a technician connects: the family scroll bar, then a click on the computer picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "parameter/edit_state.h"
#include "parameter/frm_dravlon_parameter.h"
#include "parameter/frm_dravlon_parameter_auswahl.h"
#include "parameter/frm_hybrid_parameter.h"
#include "parameter/frm_kompakt_parameter.h"
#include "parameter/frm_stm32_kompakt_parameter.h"
#include "parameter/parameter_windows.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "sim/family.h"
#include "sim/single_controller_hooks.h"
#include "state/programm.h"
#include "tests/parameter/parameter_program.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"

namespace singletest {

using state::kFalsch;
using state::kWahr;

// A write the machine received: wire command, address and data.
struct Schreibauftrag {
    int befehl = 0;
    int adresse = 0;
    std::vector<std::uint8_t> daten;
};

class SingleRig : public testsupport::ProgrammRig {
public:
    SingleRig(sim::Family familie, int typ)
        : ProgrammRig(familie, typ, parameter::ParameterFensterRegistrieren), familie_(familie) {
        // COM1 and the CAN library's stand-in reach the machine on one line.
        M().State().identity.route.quietMs = sim::kOneLineRouteQuietMs;
    }

    shell::frmMeldung& Box() { return A().Fenster<shell::frmMeldung>(); }
    // The editors' editing state, from the program's state store.
    parameter::Editierzustand& Editierung() { return A().Zustand<parameter::Editierzustand>(); }
    bool BoxZeigt(const std::string& text) { return parametertest::BoxZeigt(A(), text); }
    // When the box shows `text`, close it (as a person does).
    void SchliessenWenn(const std::string& text) { parametertest::SchliessenWenn(A(), loop, text); }

    // Starts the program and connects the machine through the computer picture.
    void Starten() {
        if (gestartet_) return;
        gestartet_ = true;
        A().Start();
    }
    void Verbinden() {
        Starten();
        ASSERT_TRUE(Haupt().Visible());
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        ASSERT_EQ(ports.SetCommPort(1), 0);
        const int position = familie_ == sim::Family::Hybrid         ? 1
                             : familie_ == sim::Family::Compact      ? 2
                             : familie_ == sim::Family::Dravlon      ? 3
                             : familie_ == sim::Family::Stm32Compact ? 4
                                                                     : 0;
        Haupt().VScroll.SetValue(position);
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
        M().ClearLogs();
    }

    // The menu "Modulparameter" of the family, as the technician opens it.
    void Menue() {
        switch (familie_) {
            case sim::Family::Hybrid: Haupt().mnuhybridmodparameter.ClickByUser(); break;
            case sim::Family::Dravlon: Haupt().mnuDravlonKompaktparameter.ClickByUser(); break;
            default: Haupt().mnukompaktmodparameter.ClickByUser(); break;
        }
    }

    // The writes the machine received since the logs were cleared (commits not listed).
    std::vector<Schreibauftrag> Schreibauftraege() const {
        std::vector<Schreibauftrag> s;
        for (const auto& r : maschine.maschine.Requests()) {
            if (r.command != 13 && r.command != 27 && r.command != 11) continue;
            if (r.data.size() < 3) continue;
            const bool sechzehn = r.command == 11;
            Schreibauftrag a;
            a.befehl = r.command;
            a.adresse = r.data[1] + (sechzehn ? 256 * r.data[2] : 0);
            const std::size_t ab = sechzehn ? 4 : 3;
            a.daten.assign(
                r.data.begin() + static_cast<std::ptrdiff_t>(std::min(ab, r.data.size())),
                r.data.end());
            if (a.adresse == 2) continue;  // the service-mode word
            s.push_back(a);
        }
        return s;
    }
    // (address, count) of the reads the machine received.
    std::vector<std::pair<int, int>> Lesungen(int befehl) const {
        std::vector<std::pair<int, int>> l;
        for (const auto& r : maschine.maschine.Requests()) {
            if (r.command != befehl || r.data.size() < 3) continue;
            const bool sechzehn = befehl == 29;
            l.push_back({r.data[1] + (sechzehn ? 256 * r.data[2] : 0), r.data[sechzehn ? 3 : 2]});
        }
        return l;
    }
    int Anzahl(int befehl) const {
        const auto& r = maschine.maschine.Requests();
        return static_cast<int>(std::count_if(
            r.begin(), r.end(), [befehl](const auto& q) { return q.command == befehl; }));
    }

    // Types `text` into parameter row `r` (a leading "-" with the minus key) and presses Enter.
    template <class Editor>
    void Eingeben(Editor& e, int r, const std::string& text) {
        e.Tabelle.ClickCell(r + 1, 10);
        for (char c : text) {
            int taste = c == '-' ? 189 : c == '.' ? 190 : c;
            e.Tabelle.HandleKeyDown(taste, 0);
        }
        int enter = 13;
        e.Tabelle.HandleKeyDown(enter, 0);
    }

    bool gestartet_ = false;
    // Replaces record `zeile` of a list in the install tree (the language folder in use).
    void ListenzeileErsetzen(const std::string& ordner, const std::string& name, int zeile,
                             const std::string& satz) {
        const std::string pfad = A().HostPfad(parameter::ListenPfad(P(), ordner, name));
        std::ifstream ein(pfad, std::ios::binary);
        std::string z, text;
        const std::string kopf = std::to_string(zeile) + ";";
        while (std::getline(ein, z)) text += (z.rfind(kopf, 0) == 0 ? satz + "\r" : z) + "\n";
        ein.close();
        std::ofstream(pfad, std::ios::binary | std::ios::trunc) << text;
    }
    // The host path of a file below the machine-data folder.
    std::string Maschinendatei(const std::string& relativ) {
        return A().HostPfad(P().pfade.MaschinendatenPfad + relativ);
    }

    sim::Family familie_;
    testsupport::Portfeld ports;
};

}  // namespace singletest
