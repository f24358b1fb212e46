#pragma once
// The real program on the virtual clock with the firmware windows registered and a simulated
// hybrid or compact controller on the far end of the line, real bytes in both directions
// (behind the CAN library's stand-in, which carries the same telegram frames as the serial port
// and survives the windows' disconnect and reconnect).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "comm/engine_status_bar.h"
#include "firmware/firmware_windows.h"
#include "firmware/single_controller/frm_hybridsoftwaredownload.h"
#include "firmware/single_controller/frm_hybridtextdownload.h"
#include "firmware/single_controller/frm_kompakt_software_download.h"
#include "firmware/single_controller/frm_kompakt_text_download.h"
#include "platform/host_files.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_service.h"
#include "sim/block_checks.h"
#include "sim/module_boot_loader.h"
#include "state/programm.h"
#include "tests/support/program_rig.h"

namespace ladetest {

namespace fs = std::filesystem;
using platform::Bytes;
using state::kFalsch;
using state::kWahr;

inline constexpr std::uint8_t kBlockbefehl = 212;
inline constexpr std::uint16_t kEndblock = 0xAAAA;

enum class Fensterart { HybridFirmware, KompaktFirmware, HybridTexte, KompaktTexte };

inline bool Hybrid(Fensterart a) {
    return a == Fensterart::HybridFirmware || a == Fensterart::HybridTexte;
}
inline const char* NameVon(Fensterart a) {
    switch (a) {
        case Fensterart::HybridFirmware: return "hybrid firmware";
        case Fensterart::KompaktFirmware: return "compact firmware";
        case Fensterart::HybridTexte: return "hybrid texts";
        default: return "compact texts";
    }
}
// Where the window looks for its images, below "maschinendaten\".
inline std::vector<std::string> Bildordner(Fensterart a) {
    const std::string art =
        a == Fensterart::HybridFirmware || a == Fensterart::KompaktFirmware ? "firmware" : "texte";
    return Hybrid(a) ? std::vector<std::string>{"hybrid", "t23k", art}
                     : std::vector<std::string>{"kompakt", "tv12_13", art};
}

// A raw file whose every byte differs from its neighbours.
inline Bytes Muster(std::size_t laenge, int saat) {
    Bytes b(laenge);
    for (std::size_t i = 0; i < laenge; ++i)
        b[i] = static_cast<std::uint8_t>(i * 31 + (i >> 8) * 7 + static_cast<std::size_t>(saat));
    return b;
}
// The file as the blocks carry it: filled up with 0xFF to whole blocks.
inline Bytes Aufgefuellt(Bytes b) {
    b.resize((b.size() + 63) / 64 * 64, 0xFF);
    return b;
}

class LadeRig : public testsupport::ProgrammRig {
public:
    explicit LadeRig(Fensterart art, int typ = -1)
        : ProgrammRig(Hybrid(art) ? sim::Family::Hybrid : sim::Family::Compact,
                      typ >= 0 ? typ : (Hybrid(art) ? 10 : 21),
                      firmware::FirmwareFensterRegistrieren),
          art_(art) {}

    firmware::Modulladefenster& F() {
        switch (art_) {
            case Fensterart::HybridFirmware: return A().Fenster<firmware::hybridsoftwaredownload>();
            case Fensterart::KompaktFirmware:
                return A().Fenster<firmware::kompaktSoftwareDownload>();
            case Fensterart::HybridTexte: return A().Fenster<firmware::hybridtextdownload>();
            default: return A().Fenster<firmware::kompaktTextDownload>();
        }
    }
    std::uint8_t Knoten() const { return Hybrid(art_) ? 128 : 1; }
    std::uint16_t Bildstart() const {
        return art_ == Fensterart::HybridFirmware || art_ == Fensterart::KompaktFirmware ? 1024
                                                                                         : 0x5000;
    }

    void Starten() {
        A().Start();
        Haupt().VScroll.SetValue(Hybrid(art_) ? 1 : 2);
    }
    // Connects the machine as the click on the computer picture does.
    void Verbinden() {
        if (!Haupt().Visible()) Starten();
        if (!P().verbindung.CanAktiv) {
            ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
            P().verbindung.CanAktiv = kWahr;
        }
        Haupt().DisplayComputer[0].ClickByUser();
        ASSERT_EQ(P().verbindung.Online, 1);
        ASSERT_NE(P().maschine.Maschinentyp, -1);
        M().ClearLogs();
    }
    // The offline test mode with the model the windows load simulated.
    void Offline() {
        Starten();
        Haupt().mnuofflinemode.ClickByUser();
        if (!Hybrid(art_)) {
            P().maschine.Maschinentyp = 21;
            P().maschine.MaschinentypName = "TV12/13";
        }
    }

    fs::path Maschinendaten() { return A().HostPfad(P().pfade.MaschinendatenPfad); }
    void Schreiben(const std::vector<std::string>& ordner, const std::string& name,
                   const Bytes& inhalt) {
        fs::path pfad = Maschinendaten();
        for (const std::string& o : ordner) pfad /= o;
        fs::create_directories(pfad);
        ASSERT_TRUE(platform::WriteFileAtomic(pfad / name, inhalt).ok());
    }
    // The boot loader and an image in the window's folder; the image's bytes.
    Bytes Dateien(std::size_t bildLaenge, std::size_t bootloaderLaenge = 6144) {
        if (Hybrid(art_)) Schreiben({"hybrid"}, "bootloader_II.hex", Muster(bootloaderLaenge, 3));
        const Bytes bild = Muster(bildLaenge, 11);
        Schreiben(Bildordner(art_), "sample.hex", bild);
        return bild;
    }
    Bytes Bootloader() { return Muster(6144, 3); }

    // Opens the window (as the menu does, but without its modal wait) and chooses the file.
    void Waehlen(const std::string& datei = "sample.hex") {
        F().Show();
        const int i = F().UpdateFile.FindItem(datei);
        ASSERT_GE(i, 0);
        F().UpdateFile.ClickItem(i);
        ASSERT_TRUE(F().start.Enabled());
    }
    // The message panel's OK is pressed whenever it waits.
    void MeldungenQuittieren() {
        loop.When([this] { return F().Meldungsrahmen.Visible() && F().MeldungOkButton.Visible(); },
                  [this] {
                      F().MeldungOkButton.ClickByUser();
                      MeldungenQuittieren();
                  });
    }
    // The block addresses the machine heard, in order (0xAAAA: an end block).
    std::vector<int> Blockadressen() const {
        std::vector<int> a;
        for (const auto& r : maschine.maschine.Requests()) {
            if (r.command == kBlockbefehl && r.data.size() >= 2)
                a.push_back(r.data[0] | r.data[1] << 8);
        }
        return a;
    }
    int Anzahl(int befehl) const {
        const auto& r = maschine.maschine.Requests();
        return static_cast<int>(std::count_if(
            r.begin(), r.end(), [befehl](const auto& q) { return q.command == befehl; }));
    }
    // Mode requests with this value.
    int Modusanfragen(int wert) const {
        const auto& r = maschine.maschine.Requests();
        return static_cast<int>(std::count_if(r.begin(), r.end(), [wert](const auto& q) {
            return q.command == 3 && q.data.size() >= 3 && q.data[2] == wert;
        }));
    }
    Bytes Flash(std::uint32_t block, std::size_t laenge) {
        return sim::NodeFlash(M(), Knoten(), 2).Read(block * 64, laenge);
    }
    std::string Panel(const char* k) { return F().StatusBar1.Panel(k).Text(); }
    bool Ausgabe(const std::string& text) {
        return F().Outputwindow.Text().find(text) != std::string::npos;
    }
    // "Block  n/ m" as the panel shows it.
    std::string Zaehler(int block, int gesamt) {
        std::string z = T(7, 7) + " ";
        comm::ZahlAnhaengen(z, block);
        z += "/";
        comm::ZahlAnhaengen(z, gesamt);
        return z;
    }
    void Fehler(sim::BlockFaultKind art, int adresse, int mal = 1, std::int64_t ms = 0) {
        sim::BlockFault f;
        f.kind = art;
        f.address = static_cast<std::uint16_t>(adresse);
        f.times = mal;
        f.ms = ms;
        M().State().blocks.faults.push_back(f);
    }

    Fensterart art_;
};

}  // namespace ladetest
