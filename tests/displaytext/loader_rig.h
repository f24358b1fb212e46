#pragma once
// The display loaders on the virtual clock against a simulated machine of the standard set,
// real bytes in both directions: tables and graphic files written into the install tree, the
// loader opened as the menu opens it, its message panel acknowledged as a technician does, and
// what reached the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "comm/mode_control.h"
#include "displaytext/displaytext_windows.h"
#include "displaytext/loader_frame.h"
#include "platform/host_files.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_service.h"
#include "sim/display_text_blocks.h"
#include "sim/display_text_hooks.h"
#include "state/programm.h"
#include "tests/support/program_rig.h"

namespace anzeigeladetest {

using platform::Bytes;

// A table or item of `n` bytes that differs from its neighbours and from other seeds.
inline Bytes Inhalt(std::size_t n, int saat) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 13 + saat * 29) & 0xFF);
    return b;
}

class AnzeigeLadeRig : public testsupport::ProgrammRig {
public:
    explicit AnzeigeLadeRig(sim::Family familie, std::optional<int> typ = std::nullopt)
        : ProgrammRig(familie, typ, displaytext::DisplaytextFensterRegistrieren,
                      testsupport::Leitungen::BeideBibliotheken),
          familie_(familie) {}

    // The versions of the bus configuration, before Verbinden.
    void Versionen(std::uint8_t kopf, std::optional<std::uint8_t> servicemodul = std::nullopt) {
        sim::SetHeadVersion(M(), familie_, kopf);
        if (servicemodul) sim::SetServiceModuleVersion(M(), familie_, *servicemodul);
    }

    void Verbinden() {
        A().Start();
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = state::kWahr;
        // An STM32 head asks for the second library's route; the computer picture connects.
        if (familie_ == sim::Family::Stm32Head) M().State().identity.route.quietMs = 3000;
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] {
            return P().module.BuskonfigGueltig == state::kWahr && P().postfach.Kommando == 0;
        });
        ASSERT_EQ(P().verbindung.Online, 1);
        M().ClearLogs();
    }

    // Writes a file at a program path of the install tree.
    void Schreiben(const std::string& programmpfad, const Bytes& inhalt) {
        const std::filesystem::path ziel = A().HostPfad(programmpfad);
        std::filesystem::create_directories(ziel.parent_path());
        ASSERT_TRUE(platform::WriteFileAtomic(ziel, inhalt).ok());
    }
    bool Da(const std::string& programmpfad) {
        return std::filesystem::exists(A().HostPfad(programmpfad));
    }

    template <class F>
    F& Oeffnen() {
        F& f = A().template Fenster<F>();
        f.Show();
        loop.DoEvents();
        return f;
    }

    // Acknowledges every message panel of `f`; keeps the texts it showed.
    void Quittieren(displaytext::Ladefenster& f) {
        loop.When([&f] { return f.Meldungsrahmen.Visible(); },
                  [this, &f] {
                      meldungen.push_back(f.Meldungsfenster.Caption());
                      meldungsfarben.push_back(f.Meldungsrahmen.BackColor());
                      f.MeldungOkButton.ClickByUser();
                      Quittieren(f);
                  });
    }

    // The blocks of one command that reached the machine, in order.
    std::vector<Bytes> Bloecke(int befehl) const {
        std::vector<Bytes> v;
        for (const auto& r : maschine.maschine.Requests())
            if (r.command == befehl) v.push_back(r.data);
        return v;
    }
    int Anzahl(int befehl) const { return static_cast<int>(Bloecke(befehl).size()); }
    // Byte 0 of every block 0 of a command: the language bytes of a text run, in order.
    std::vector<int> Sprachbytes(int befehl) const {
        std::vector<int> v;
        for (const Bytes& b : Bloecke(befehl))
            if (b.size() >= 2 && b[1] == 0 && b[0] != 0xAA) v.push_back(b[0]);
        return v;
    }
    const sim::BootLoader& Lader() { return M().State().bootLoader; }
    std::int64_t Takt() { return A().Umgebung().PollIntervall(); }
    std::string Spalte(displaytext::Ladefenster& f, const char* k) {
        return f.StatusBar1.Panel(k).Text();
    }

    std::vector<std::string> meldungen;
    std::vector<ui::Color> meldungsfarben;

private:
    sim::Family familie_;
};

}  // namespace anzeigeladetest
