#pragma once
// The real program on the virtual clock with the add-on windows registered and a simulated
// single controller on COM1, connected as a technician connects; a small sample battery table
// in the install tree.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "addons/addons_windows.h"
#include "addons/frm_addons.h"
#include "addons/frm_hybrid_addons.h"
#include "addons/frm_kompakt_addons.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "sim/family.h"
#include "state/programm.h"
#include "tests/parameter/parameter_program.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"
#include "tests/addons/sample_battery_table.h"

namespace addontest {

// A write the machine received: wire command, address, data.
struct Drahtschreibung {
    int befehl = 0;
    int modul = 0;
    int adresse = 0;
    std::vector<std::uint8_t> daten;
    bool operator==(const Drahtschreibung&) const = default;
};

inline void PrintTo(const Drahtschreibung& d, std::ostream* os) {
    *os << d.befehl << "@" << d.modul << "." << d.adresse << ":";
    for (std::uint8_t b : d.daten) *os << " " << int{b};
}

class AddonRig : public testsupport::ProgrammRig {
public:
    AddonRig(sim::Family familie, int typ)
        : ProgrammRig(familie, typ, addons::AddonsFensterRegistrieren), familie_(familie) {
        TabelleSchreiben(Beispieltabelle());
    }

    void TabelleSchreiben(const std::string& inhalt) { BeispieltabelleAblegen(A(), inhalt); }

    shell::frmMeldung& Box() { return A().Fenster<shell::frmMeldung>(); }
    bool BoxZeigt(const std::string& text) { return parametertest::BoxZeigt(A(), text); }
    // Whenever the box shows `text` with OK, OK is clicked.
    void ImmerOk(const std::string& text) {
        loop.When([this, text] { return BoxZeigt(text); },
                  [this, text] {
                      Box().Button[0].ClickByUser();
                      ImmerOk(text);
                  });
    }

    // When the box shows `text` without a button, it is closed as a person does; true once seen.
    bool& SchliessenWenn(const std::string& text) {
        loop.When([this, text] { return BoxZeigt(text); },
                  [this] {
                      gesehen_ = true;
                      Box().CloseByUser();
                  });
        return gesehen_;
    }

    void Verbinden() {
        A().Start();
        ASSERT_TRUE(Haupt().Visible());
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        ASSERT_EQ(ports.SetCommPort(1), 0);
        Haupt().VScroll.SetValue(familie_ == sim::Family::Hybrid    ? 1
                                 : familie_ == sim::Family::Compact ? 2
                                                                    : 0);
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
        M().ClearLogs();
    }

    void Oeffnen() {
        if (familie_ == sim::Family::Hybrid)
            Haupt().mnuHybridAddons.ClickByUser();
        else if (familie_ == sim::Family::Compact)
            Haupt().mnuKompaktAddons.ClickByUser();
        else
            Haupt().mnuAddons.ClickByUser();
    }

    std::vector<Drahtschreibung> Schreibungen() const {
        std::vector<Drahtschreibung> s;
        for (const auto& r : maschine.maschine.Requests()) {
            if ((r.command != 13 && r.command != 27) || r.data.size() < 3) continue;
            // The single controllers' service-mode word.
            if (familie_ != sim::Family::Standard && r.data[1] == 2) continue;
            s.push_back({r.command, r.data[0], r.data[1],
                         std::vector<std::uint8_t>(r.data.begin() + 3, r.data.end())});
        }
        return s;
    }

    testsupport::Portfeld ports;

private:
    sim::Family familie_;
    bool gesehen_ = false;
};

}  // namespace addontest
