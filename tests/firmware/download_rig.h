#pragma once
// The rig of the download windows' tests: the program with a copy of the install tree in a
// temporary home, the firmware windows registered, and a simulated machine of one family on
// the far end of the libraries' stand-ins (COM1), all on the virtual clock.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "firmware/firmware_windows.h"
#include "firmware/image/intel_hex_conversion.h"
#include "platform/host_files.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_service.h"
#include "tests/support/program_rig.h"
#include "tools/make-firmware-samples/firmware_samples.h"

namespace testsupport {

// Both libraries reach the machine on the same line, as they do over one serial port.
struct DownloadRig : ProgrammRig {
    explicit DownloadRig(sim::Family familie = sim::Family::Standard,
                         std::optional<int> typ = std::nullopt)
        : ProgrammRig(familie, typ, firmware::FirmwareFensterRegistrieren,
                      Leitungen::BeideBibliotheken) {
        anwendung->Start();
        EXPECT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        anwendung->P().verbindung.CanAktiv = state::kWahr;
    }

    // Online, the bus configuration read, nothing left in the mailbox; the logs emptied.
    void Verbinden() {
        // The computer picture connects and detects the family, as a person connects.
        A().Fenster<shell::frmService>().DisplayComputer[0].ClickByUser();
        loop.WaitUntil([this] {
            return P().module.BuskonfigGueltig == state::kWahr && P().postfach.Kommando == 0;
        });
        ASSERT_EQ(P().verbindung.Online, 1);
        M().ClearLogs();
    }

    // A sample image of a kind, as the converter writes it.
    static platform::Bytes Abbild(firmware::ImageKind art, int variante = 0) {
        const std::string quelle = firmware_samples::SampleSource(art, variante);
        const firmware::Konvertierung k =
            firmware::IntelHexKonvertieren(art, platform::Bytes(quelle.begin(), quelle.end()));
        EXPECT_TRUE(k.ok);
        return k.abbild;
    }
    // Makes an STM32 head image's sum fit by the word at `ausgleich` (even, inside the summed
    // region), by the converter's rule. The stored sum stays, so pages of 0xFF stay empty.
    static void SummeAusgleichen(platform::Bytes& bild, std::size_t ausgleich) {
        const firmware::Abbildregeln r = firmware::RegelnVon(firmware::ImageKind::HeadStm32,
                                                             firmware::Stm32Option::Konventionell);
        bild[ausgleich] = bild[ausgleich + 1] = 0;
        const std::size_t o = firmware::SummenStelle(r);
        const auto wort = static_cast<std::uint16_t>(bild[o] + 256 * bild[o + 1] -
                                                     firmware::AbbildSumme(r, bild));
        bild[ausgleich] = static_cast<std::uint8_t>(wort & 0xFF);
        bild[ausgleich + 1] = static_cast<std::uint8_t>(wort >> 8);
    }
    // Writes `inhalt` as `name` into `ordner` below the machine-data folder ("a/b").
    void Schreiben(const std::string& ordner, const std::string& name,
                   const platform::Bytes& inhalt) {
        const std::filesystem::path ziel =
            std::filesystem::path(A().HostPfad(P().pfade.MaschinendatenPfad)) / ordner;
        std::filesystem::create_directories(ziel);
        ASSERT_TRUE(platform::WriteFileAtomic(ziel / name, inhalt).ok());
    }

    int Anzahl(int befehl) const {
        const auto& r = maschine.maschine.Requests();
        return static_cast<int>(std::count_if(
            r.begin(), r.end(), [befehl](const auto& q) { return q.command == befehl; }));
    }
};

}  // namespace testsupport
