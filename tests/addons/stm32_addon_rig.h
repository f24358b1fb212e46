#pragma once
// The real program on the virtual clock with the add-on windows registered and a simulated
// STM32 head (over the second library's route), STM32 compact controller (serial port, or the
// CAN route it asks for) or Dravlon controller (the CAN route it asks for, or the serial port),
// connected as a technician connects; the tests lay their battery tables into the install tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addons/addons_windows.h"
#include "addons/stm32_addon_kinds.h"
#include "platform/vendor/dlnex_library.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "shell/vendor_libraries.h"
#include "sim/family.h"
#include "sim/single_controller_hooks.h"
#include "state/programm.h"
#include "tests/parameter/parameter_program.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"

namespace addontest {

using state::kWahr;

// A write the machine received: wire command, module, address, data.
struct Stm32Schreibung {
    int befehl = 0;
    int modul = 0;
    int adresse = 0;
    std::vector<std::uint8_t> daten;
    bool operator==(const Stm32Schreibung&) const = default;
};

inline void PrintTo(const Stm32Schreibung& d, std::ostream* os) {
    *os << d.befehl << "@" << d.modul << "." << d.adresse << ":";
    for (std::uint8_t b : d.daten) *os << " " << int{b};
}

// One charger record: type code, name, the 32-byte block's table columns taken from `block`,
// column 27, the flags 28..32.
inline std::string Ladesatz(int typ, const std::string& name, const std::vector<std::uint8_t>& block,
                            const std::string& flags = "1;1;1;1;1") {
    const auto w = [&block](int i) { return std::to_string(block[i] | block[i + 1] << 8); };
    const auto b = [&block](int i) { return std::to_string(block[i]); };
    std::string s = std::to_string(typ) + ";\"" + name + "\";" + b(0) + ";" + b(1) + ";" + b(2) +
                    ";" + w(3);
    for (int i = 5; i <= 9; ++i) s += ";" + b(i);
    s += ";" + w(10);
    for (int i = 12; i <= 15; ++i) s += ";" + b(i);
    s += ";" + w(16) + ";" + w(18);
    for (int i = 20; i <= 23; ++i) s += ";" + b(i);
    for (int i = 27; i <= 30; ++i) s += ";" + b(i);
    return s + ";0;" + flags + "\r\n";
}

// How a single controller is reached: the family's way in this rig (the compact controller
// over the serial port, the Dravlon controller over the CAN route), or one of the two.
enum class Weg { Familie, Seriell, Can };

class Stm32AddonRig : public testsupport::ProgrammRig {
public:
    static constexpr int kAddonWerkzeug = 3;

    // `seriell`: a Dravlon controller that does not ask for the CAN route.
    Stm32AddonRig(sim::Family familie, int typ, bool seriell = false)
        : Stm32AddonRig(familie, typ, seriell ? Weg::Seriell : Weg::Familie) {}
    Stm32AddonRig(sim::Family familie, int typ, Weg weg)
        : ProgrammRig(familie, typ, addons::AddonsFensterRegistrieren,
                      familie == sim::Family::Stm32Head ? testsupport::Leitungen::BeideBibliotheken
                                                        : testsupport::Leitungen::NurErsteBibliothek),
          kopf_(familie == sim::Family::Stm32Head),
          seriell_(weg == Weg::Seriell ||
                   (weg == Weg::Familie && familie == sim::Family::Stm32Compact)),
          position_(familie == sim::Family::Dravlon ? 3 : 4) {
        qtrv.SetRevision(shell::Herstellerbibliotheken::kQtrvRevision);
    }

    void Ablegen(const std::string& datei, const std::string& inhalt) {
        const std::filesystem::path pfad = A().HostPfad(P().pfade.MaschinendatenPfad + datei);
        std::filesystem::create_directories(pfad.parent_path());
        std::ofstream(A().HostPfad(P().pfade.MaschinendatenPfad + datei), std::ios::binary) << inhalt;
    }
    void Ladetabelle(const std::string& inhalt) {
        Ablegen("Modul_STM32\\BatterieLademodulDAV_Parameter.txt", inhalt);
    }
    void Kompakttabelle(const std::string& inhalt) {
        Ablegen("Kompakt_STM32\\BatterieSTM32Kompakt.txt", inhalt);
    }

    shell::frmMeldung& Box() { return A().Fenster<shell::frmMeldung>(); }
    bool BoxZeigt(const std::string& text) { return parametertest::BoxZeigt(A(), text); }
    // When the box shows `text` without a button, it is closed as a person does.
    void SchliessenWenn(const std::string& text) {
        loop.When([this, text] { return BoxZeigt(text); }, [this] { Box().CloseByUser(); });
    }

    // The head over the second library's route; a single controller by its way.
    void Verbinden() {
        A().Start();
        ASSERT_TRUE(Haupt().Visible());
        if (kopf_) {
            ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
            P().verbindung.CanAktiv = kWahr;
            M().State().identity.route.quietMs = sim::kOneLineRouteQuietMs;
            Haupt().DisplayComputer[0].ClickByUser();
            loop.WaitUntil([this] {
                return P().module.BuskonfigGueltig == kWahr && P().postfach.Kommando == 0;
            });
        } else {
            // COM1 and the CAN library's stand-in reach the machine on one line.
            M().State().identity.route.quietMs = sim::kOneLineRouteQuietMs;
            if (seriell_) sim::AskForNoRoute(M());
            Haupt().Kanal().SeriellSetzen(ports);
            ports.Anschliessen(1, maschine.WerkzeugEnde());
            ASSERT_EQ(ports.SetCommPort(1), 0);
            Haupt().VScroll.SetValue(position_);
            Haupt().DisplayComputer[0].ClickByUser();
            loop.WaitUntil(
                [this] { return P().verbindung.Online == 1 && P().postfach.Kommando == 0; });
        }
        ASSERT_EQ(P().verbindung.Online, 1);
        M().ClearLogs();
        qtrv.Log().Clear();
    }

    // Opens the family's add-on window as a person does: by the add-on menu where the family
    // shows it and it is enabled, else by the add-on tool icon (the STM32 compact family has no
    // menu item; the T24KL group's is locked).
    void Oeffnen() {
        if (Haupt().mnuAddons.Visible() && Haupt().mnuAddons.Enabled())
            Haupt().mnuAddons.ClickByUser();
        else if (Haupt().mnuDravlonAnbausaetze.Visible())
            Haupt().mnuDravlonAnbausaetze.ClickByUser();
        else
            Haupt().Imagetool[kAddonWerkzeug].ClickByUser();
        loop.DoEvents();
    }

    // The writes since the logs were cleared; on the single controllers without their
    // service-mode words unless `mitModuswort`.
    std::vector<Stm32Schreibung> Schreibungen(bool mitModuswort = false) const {
        std::vector<Stm32Schreibung> s;
        for (const auto& r : maschine.maschine.Requests()) {
            const bool sechzehn = r.command == 11 || r.command == 31;
            if ((!sechzehn && r.command != 13) || r.data.size() < 3) continue;
            const std::size_t ab = sechzehn ? 4 : 3;
            const int adresse = r.data[1] + (sechzehn ? 256 * r.data[2] : 0);
            if (!kopf_ && adresse == 2 && !mitModuswort) continue;
            s.push_back({r.command, r.data[0], adresse,
                         std::vector<std::uint8_t>(r.data.begin() + static_cast<std::ptrdiff_t>(ab),
                                                   r.data.end())});
        }
        return s;
    }
    std::vector<int> Befehle() const {
        std::vector<int> b;
        for (const auto& r : maschine.maschine.Requests()) b.push_back(r.command);
        return b;
    }

    testsupport::Portfeld ports;

private:
    bool kopf_;
    bool seriell_;
    int position_;
};

}  // namespace addontest
