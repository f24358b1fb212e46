#pragma once
// The bus monitor against a simulated standard head on the virtual clock: the head's ring is
// written by the test, the snapshots go over the line as bytes (21, 22, 23).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comm/engine.h"
#include "diagnostics/diagnostics_windows.h"
#include "diagnostics/frm_bus_spy.h"
#include "platform/host_files.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_meldung.h"
#include "shell/window_services.h"
#include "sim/bus_monitor_ring.h"
#include "tests/support/program_rig.h"

namespace diagnosticstest {

class BusSpyRig : public testsupport::ProgrammRig {
public:
    BusSpyRig() : ProgrammRig(sim::Family::Standard, 1, diagnostics::DiagnoseFensterRegistrieren) {}

    diagnostics::BusSpy& W() { return A().Fenster<diagnostics::BusSpy>(); }
    sim::BusMonitorRing& Ring() { return M().State().busMonitor; }

    void Verbinden() {
        A().Start();
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = state::kWahr;
        A().Verbindung().Engine().VerbindungAufbauen();
        loop.WaitUntil([this] {
            return P().module.BuskonfigGueltig == state::kWahr && P().postfach.Kommando == 0;
        });
        ASSERT_EQ(P().verbindung.Online, 1);
    }
    void Zeigen() {
        W().Show();
        loop.DoEvents();
    }
    std::int64_t PollTakt() { return A().Umgebung().PollIntervall(); }
    platform::Bytes Archivbytes() {
        auto b = platform::ReadFileBytes(W().ArchivPfad());
        return b.ok() ? b.value : platform::Bytes{};
    }
    // Telegrams (source, command, address, Byte1, Byte2, checksum) as the head records them.
    static platform::Bytes Telegramme(const std::vector<std::array<std::uint8_t, 5>>& t) {
        platform::Bytes b;
        for (const auto& x : t) {
            b.insert(b.end(), x.begin(), x.end());
            b.push_back(0x5A);
        }
        return b;
    }
    std::string Zelle(int zeile, int spalte) { return W().TabelleBusmon.TextMatrix(zeile, spalte); }
};

}  // namespace diagnosticstest
