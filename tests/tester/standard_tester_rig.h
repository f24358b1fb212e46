#pragma once
// The real program on the virtual clock with the tester windows registered and a simulated
// standard machine of a chosen type on the far end of the line, real bytes in both directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "comm/engine.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "state/programm.h"
#include "tester/frm_testing.h"
#include "tester/recording_settings.h"
#include "tester/slot_table.h"
#include "tester/tester_windows.h"
#include "tests/support/program_rig.h"
#include "ui/loop.h"

namespace testertest {

inline constexpr std::uint8_t kTestfunktion = 100;
inline constexpr std::uint8_t kMesswert = 150;
inline constexpr std::uint8_t kHallo = 230;
inline constexpr std::uint8_t kTestmodus = 235;

class StandardRig : public testsupport::ProgrammRig {
public:
    explicit StandardRig(int typ)
        : ProgrammRig(sim::Family::Standard, typ, tester::TesterFensterRegistrieren) {}

    tester::frmtesting& T() { return A().Fenster<tester::frmtesting>(); }
    // The testers' slot table and recording settings, from the program's state store.
    tester::Slottabelle& Slots() { return A().Zustand<tester::Slottabelle>(); }
    tester::Messwertaufzeichnung& Aufzeichnung() {
        return A().Zustand<tester::Messwertaufzeichnung>();
    }

    // Starts the program and connects to the machine: detection, bus configuration, online.
    void Verbinden() {
        A().Start();
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = state::kWahr;
        A().Verbindung().Engine().VerbindungAufbauen();
        loop.WaitUntil([this] {
            return P().module.BuskonfigGueltig == state::kWahr && P().postfach.Kommando == 0;
        });
        ASSERT_EQ(P().verbindung.Online, 1);
        M().ClearLogs();
    }
    // The offline test mode as a standard machine of `typ` with the given modules.
    void Offline(int typ) {
        A().Start();
        Haupt().mnuofflinemode.ClickByUser();
        P().maschine.Steuerungsfamilie = 0;
        P().maschine.Maschinentyp = static_cast<std::int16_t>(typ);
    }
    // Opens the tester through the tester menu (235 first); `dann` runs inside its loop and must
    // end the run.
    void Oeffnen(std::function<void()> dann) {
        loop.When([this] { return Laeuft(); }, std::move(dann));
        try {
            Haupt().mnuTestermode.ClickByUser();
        } catch (const ui::ExitRequested&) {
        }
    }
    // Shows the window directly (the offline screens).
    void Zeigen(std::function<void()> dann) {
        loop.When([this] { return Laeuft(); }, std::move(dann));
        T().Show();
    }
    bool Laeuft() { return A().Erstellt<tester::frmtesting>() && T().SchleifeLaeuft(); }

    // The data bytes of every request with `command`, in order.
    std::vector<int> Gesendet(std::uint8_t command) const {
        std::vector<int> c;
        for (const auto& r : maschine.maschine.Requests())
            if (r.command == command && !r.data.empty()) c.push_back(r.data[0]);
        return c;
    }
    bool Hat(std::uint8_t command, int code) const {
        const std::vector<int> c = Gesendet(command);
        return std::find(c.begin(), c.end(), code) != c.end();
    }
    long Anzahl(std::uint8_t command, int code) const {
        const std::vector<int> c = Gesendet(command);
        return std::count(c.begin(), c.end(), code);
    }
    // The value the machine answers to a value code.
    void Wert(std::uint8_t code, std::uint16_t wert) { M().State().tester.values[code] = wert; }
    std::string Zelle(int tabelle, int zeile, int spalte) {
        return T().Messwerttabelle[tabelle].TextMatrix(zeile, spalte);
    }
    const std::string& Zustandswort(int i) { return P().texte.ZustandText[std::size_t(i)]; }
};

}  // namespace testertest
