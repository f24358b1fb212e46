// The library route of the Dravlon and STM32 compact downloads: the CAN library carries the
// header and the blocks, the window starts it and polls its progress; and the program end after
// a run on a controller that answered only from its boot loader.
#include <algorithm>
#include <string>

#include "comm/engine_status_bar.h"
#include "firmware/single_controller/module_download_window.h"
#include "shell/application.h"
#include "shell/library_path.h"
#include "shell/program_end.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

// The library's number of the charger's boot loader (the serial route sends it from 0x6000).
constexpr int kLaderBootloaderNummer = 768;

}  // namespace

bool Modulladefenster::BibliothekUebertragen() {
    if (!art_->bootloader.aktiv) {
        return BibliothekStufe(p_.datei.AktDatei, ziel_.blockNummer, ziel_.blockNummer ? 4 : 3,
                               false);
    }
    // The charger: its boot loader, then the firmware, each as a block download.
    PanelSetzen("Spalte1", "");
    AusgabeZeile(T(34, 7), kBlau);
    const std::string bootloader =
        p_.pfade.MaschinendatenPfad + std::string(art_->bootloader.datei);
    if (!BibliothekStufe(bootloader, kLaderBootloaderNummer, 3, true)) return false;
    AusgabeZeile(T(49, 7), kBlau);
    return BibliothekStufe(p_.datei.AktDatei, ziel_.blockNummer, 4, true);
}

bool Modulladefenster::BibliothekStufe(const std::string& datei, int nummer, int pollNr,
                                       bool nachlauf) {
    platform::vendor::DlnexLibrary& bibliothek = a_.Dlnex();
    const bool offline = Gesetzt(p_.verbindung.OfflineTestmode);
    const bool block = nummer != 0;
    // The file test refused a path without an argument before download mode was requested.
    const std::vector<std::uint8_t> pfad =
        shell::BibliotheksPfad(datei).value_or(std::vector<std::uint8_t>{});
    if (!offline) {
        CanRetval = block ? bibliothek.DLNEX_ConvStartBlockDownloadFile(pfad, nummer)
                          : bibliothek.DLNEX_ConvStartFirmwareDownload(pfad);
        AufrufNr = block ? 2 : 1;
    }
    if (CanRetval != 0) {
        p_.firmware.UpdateAbbruch = kWahr;
        return false;
    }
    // From here until 100 % the controller holds part of the image.
    unvollstaendig_ = !offline;
    BlockVermerken(0, 100, state::Zaehlart::Prozent);
    if (!nachlauf && art_->texte.bibliothek != 0) {
        AusgabeZeile(T(art_->texte.bibliothek, 7), kBlau);
    } else if (!nachlauf) {
        // Without a text of its own the transfer names itself as the serial one does.
        AusgabeZeile(T(25, 7) + "  " + T(6, 7), kBlau);
        PanelSetzen("Spalte1", T(25, 7) + " " + T(6, 7));
    }
    auto abfragen = [&](std::uint8_t& prozent) {
        CanRetval = block ? bibliothek.DLNEX_ConvGetBlockDownloadProgress(prozent)
                          : bibliothek.DLNEX_ConvGetFirmwareDownloadProgress(prozent);
        AufrufNr = pollNr;
    };
    std::uint8_t prozent = 0;
    std::int16_t notiert = p_.protokoll.Sekunden2;
    auto zeichnen = [&] {
        for (int m = 1; m <= 50; ++m)
            Fortschrittsbalken[static_cast<std::size_t>(m - 1)] = 2 * m < prozent ? '\x7F' : ' ';
        std::string text = Fortschrittsbalken;
        comm::ZahlAnhaengen(text, prozent);
        PanelSetzen("Spalte3", text + " %  " + T(8, 7));
    };
    auto laeuft = [this] {
        return !Gesetzt(p_.firmware.DownloadFertig) && !Gesetzt(p_.firmware.UpdateAbbruch);
    };
    while (laeuft()) {
        if (!Gesetzt(p_.protokoll.TelegrammGesendet)) {
            if (!offline) {
                abfragen(prozent);
            } else if (p_.protokoll.Sekunden2 != notiert) {
                prozent = static_cast<std::uint8_t>(std::min(prozent + 10, 100));
            }
        }
        if (CanRetval != 0) {
            p_.firmware.UpdateAbbruch = kWahr;
            break;
        }
        // The record follows every answer, the display once a second: a run the line cuts is
        // told with the share the controller acknowledged last.
        BlockVermerken(prozent, 100, state::Zaehlart::Prozent);
        if (p_.protokoll.Sekunden2 != notiert) {
            notiert = p_.protokoll.Sekunden2;
            zeichnen();
        }
        if (prozent >= 100) {
            zeichnen();
            unvollstaendig_ = false;
            break;
        }
        a_.Loop().DoEvents();
    }
    if (!laeuft()) return false;
    if (nachlauf && !offline) {
        // The library's work ends with a non-zero poll after 100 %; an abort ends the wait too.
        std::uint8_t rest = 0;
        while (laeuft()) {
            abfragen(rest);
            if (CanRetval != 0) break;
            a_.Loop().DoEvents();
        }
    }
    return !Gesetzt(p_.firmware.UpdateAbbruch);
}

bool Modulladefenster::BibliothekBlockdownload(const std::string& datei, int nummer) {
    Fortschrittsbalken = std::string(50, ' ');
    return BibliothekStufe(datei, nummer, 3, false);
}

void Modulladefenster::BootloaderEnde() {
    // The abort report is written; a block command still waiting would go out after it.
    if (p_.postfach.Kommando == ziel_.befehl) comm::AnfrageZuruecknehmen(p_);
    Fertig.SetEnabled(false);
    abbruch.SetEnabled(false);
    Meldungsfenster.SetCaption(T(18, 7));
    Meldungsfenster.SetBackColor(0x00FFFF);
    MeldungOkButton.SetVisible(true);
    Meldungsrahmen.SetVisible(true);
    MeldungQuittiertFenster = false;
    // Acknowledged, or the window closed (a lost link unloads it after its own message).
    a_.Loop().WaitUntil([this] { return MeldungQuittiertFenster || !Visible() || !Loaded(); });
    // The program end shuts the library down.
    p_.verbindung.CanGewuenscht = kFalsch;
    shell::ProgrammBeenden(a_);
}

}  // namespace firmware
