#pragma once
// The real program on the virtual clock with the tester windows registered and a simulated STM32
// compact machine on the far end of the line, real bytes in both directions (behind the CAN
// library's stand-in, which carries the same telegram frames as the serial port).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "comm/engine.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "state/programm.h"
#include "tester/frm_stm32_kompakt_testermode.h"
#include "tester/recording_settings.h"
#include "tester/slot_table.h"
#include "tester/tester_windows.h"
#include "tests/support/program_rig.h"
#include "ui/loop.h"

namespace testertest {

using state::kFalsch;
using state::kWahr;

// The family scroll bar's position of the STM32 compact family.
inline constexpr int kStm32Position = 4;
inline constexpr std::uint8_t kLesen16 = 29;     // the 16-bit read as it goes on the line
inline constexpr std::uint8_t kSchreiben8 = 13;  // the 8-bit write

class TesterRig : public testsupport::ProgrammRig {
public:
    TesterRig() : TesterRig(sim::Family::Stm32Compact, 40) {}
    // A machine of another single-controller family (Dravlon, hybrid) for the testers of those.
    TesterRig(sim::Family familie, int typ,
              testsupport::Leitungen leitungen = testsupport::Leitungen::NurErsteBibliothek)
        : ProgrammRig(familie, typ, tester::TesterFensterRegistrieren, leitungen) {}

    tester::STM32_KompaktTestermode& T() { return A().Fenster<tester::STM32_KompaktTestermode>(); }
    // The testers' slot table and recording settings, from the program's state store.
    tester::Slottabelle& Slots() { return A().Zustand<tester::Slottabelle>(); }
    tester::Messwertaufzeichnung& Aufzeichnung() {
        return A().Zustand<tester::Messwertaufzeichnung>();
    }

    // Starts the program and opens the link to the machine as the STM32 compact connect leaves
    // it: single-controller set, head at node 1, online in normal operation.
    void Verbinden() { VerbindenAls(kStm32Position, 6, 40, "TV12/16N", 1); }
    // The same for a machine of the family at the scroll bar's position, with its head node.
    void VerbindenAls(int position, std::int16_t familie, std::int16_t typ, std::string name,
                      std::uint8_t kopf) {
        A().Start();
        Haupt().VScroll.SetValue(position);
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = kWahr;
        P().verbindung.SinglesteuerungModus = kWahr;
        A().Verbindung().Engine().VerbindungAufbauen();
        P().maschine.Steuerungsfamilie = familie;
        P().maschine.Maschinentyp = typ;
        P().maschine.MaschinentypName = std::move(name);
        P().module.KopfAdresse = kopf;
        P().modus.ModusNormal = kWahr;
        loop.WaitFor(1000);
        ASSERT_EQ(P().verbindung.Online, 1);
        M().ClearLogs();
    }

    // The mode-word writes the machine received, as [high, code].
    std::vector<std::pair<int, int>> Moduswoerter() const {
        std::vector<std::pair<int, int>> w;
        for (const auto& r : maschine.maschine.Requests()) {
            if (r.command == kSchreiben8 && r.data.size() >= 5 && r.data[1] == 2)
                w.emplace_back(r.data[3], r.data[4]);
        }
        return w;
    }
    // When the mode-word writes after program time `ab` arrived, in order.
    std::vector<std::int64_t> ModuswortZeitenAb(std::int64_t ab) const {
        std::vector<std::int64_t> t;
        for (const auto& r : maschine.maschine.Requests()) {
            if (r.command == kSchreiben8 && r.data.size() >= 5 && r.data[1] == 2 && r.atMs > ab)
                t.push_back(r.atMs);
        }
        return t;
    }
    // The object addresses read, in order.
    std::vector<int> Lesungen() const {
        std::vector<int> a;
        for (const auto& r : maschine.maschine.Requests()) {
            if (r.command == kLesen16 && r.data.size() >= 3)
                a.push_back(r.data[1] | r.data[2] << 8);
        }
        return a;
    }
    // Object bytes of the head node.
    void Objekt(std::uint16_t adresse, std::vector<std::uint8_t> bytes) {
        M().Module(P().module.KopfAdresse).Write16(adresse, bytes);
    }
    // The offline test mode with the STM32 compact machine simulated.
    void Offline() {
        A().Start();
        Haupt().VScroll.SetValue(kStm32Position);
        Haupt().mnuofflinemode.ClickByUser();
        P().maschine.Maschinentyp = 40;
    }
    // Opens the tester; `dann` runs once its loop polls, inside it, and must end the run.
    void Oeffnen(std::function<void()> dann) {
        loop.When([this] { return Laeuft(); }, std::move(dann));
        try {
            T().Show();
        } catch (const ui::ExitRequested&) {
        }
    }
    bool Laeuft() {
        return A().Erstellt<tester::STM32_KompaktTestermode>() && T().SchleifeLaeuft();
    }
};

class TesterTest : public ::testing::Test, public TesterRig {};

}  // namespace testertest
