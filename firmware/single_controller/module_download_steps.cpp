// The step machine of the module-boot-loader downloads. The steps carry the numbers of the
// hybrid firmware download: 0..3 the boot loader, 4..6 download mode again, 7..10 the image,
// 11..15 back to normal operation. A window without a boot-loader stage starts at 7; what else
// differs comes from its row.
#include <algorithm>

#include "comm/command_codes.h"
#include "comm/engine_status_bar.h"
#include "comm/machine_detection.h"
#include "comm/mailbox_posting.h"
#include "comm/mode_control.h"
#include "firmware/image/download_image_format.h"
#include "firmware/single_controller/module_download_window.h"
#include "shell/application.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

constexpr std::uint8_t kDownloadmodus = 4;  // bit 2 of ModulStatusHigh

}  // namespace

int Modulladefenster::BildGesamt() const {
    return art_->bild.anzeige != 0 ? art_->bild.anzeige
                                   : static_cast<int>(bild_.size() / firmware::kBlockBytes);
}

void Modulladefenster::Posten(std::uint8_t code) { Gepostet(comm::KommandoPosten(p_, code)); }

void Modulladefenster::Gepostet(comm::Postergebnis r) {
    if (r == comm::Postergebnis::Abgebrochen || r == comm::Postergebnis::Unzulaessig ||
        r == comm::Postergebnis::NichtOnline)
        p_.firmware.UpdateAbbruch = kWahr;
}

void Modulladefenster::ModusAnfrage(std::uint8_t wert) {
    Gepostet(comm::ModusPosten(p_, p_.module.KopfAdresse, wert));
}

void Modulladefenster::KopfSchreiben() {
    const std::uint8_t kopf[] = {0, ziel_.befehl};
    Gepostet(comm::SchreibenPosten(p_, comm::KommandoSchreibenAnfrage, p_.module.KopfAdresse, 2,
                                   std::span(kopf)));
}

int Modulladefenster::BootloaderGesamt() const {
    return art_->bootloader.anzeige != 0 ? art_->bootloader.anzeige
                                         : static_cast<int>((bootloader_.size() + 63) / 64);
}

void Modulladefenster::BlockSenden(const platform::Bytes& datei, int gesamt) {
    // The block on its way is what a cut of the line leaves the controller short of; the
    // display may still show the count of the stage before (between the stages, in the wait
    // after the first block).
    BlockVermerken(std::min(blockindex_ + 1, gesamt), gesamt);
    firmware::DownloadBlock block;
    const std::size_t ab = firmware::kBlockBytes * static_cast<std::size_t>(blockindex_);
    std::fill(block.begin() + 2, block.end(), 0xFF);
    // The end block follows when a block would start at the end of the file.
    endblockGesendet_ = ab >= datei.size();
    if (endblockGesendet_) {
        block[0] = 0xAA;
        block[1] = 0xAA;
    } else {
        block[0] = static_cast<std::uint8_t>(blockadresse_ & 0xFF);
        block[1] = static_cast<std::uint8_t>(blockadresse_ >> 8);
        const std::size_t n = std::min(firmware::kBlockBytes, datei.size() - ab);
        std::copy_n(datei.begin() + static_cast<std::ptrdiff_t>(ab), n, block.begin() + 2);
    }
    Gepostet(comm::BlockPosten(p_, ziel_.befehl, blockindex_, block));
}

bool Modulladefenster::SekundeGewechselt() {
    const std::int16_t jetzt = p_.protokoll.Sekunden2;
    if (jetzt == notiert_) return false;
    notiert_ = jetzt;
    ++wechsel_;
    return true;
}

void Modulladefenster::Verbinden() {
    comm::Maschinenerkennung& e = a_.Erkennung();
    switch (art_->liste.familie) {
        case 1: e.HybridVerbinden(); break;
        case 2: e.KompaktVerbinden(); break;
        case 3: e.DravlonVerbinden(); break;
        default: e.Stm32KompaktVerbinden(); break;
    }
}

void Modulladefenster::OfflineUmschalten() { u_.OfflineModusUmschalten(); }

void Modulladefenster::Uebertragen() {
    Fortschrittsbalken = std::string(50, ' ');
    if (laufform_ != Laufform::Abschluss) PanelSetzen("Spalte1", T(25, 7) + " " + T(6, 7));
    AblehnungenGesamt = 0;
    AblehnungenMaximum = 0;
    weitesteAblehnung_ = 0;
    zurueckGegangen_ = false;
    ErstblockWarten = false;
    notiert_ = 0;
    wechsel_ = 0;
    nullErneut_ = false;
    nullPauseVorbei_ = false;
    pauseLaenge_ = 2;
    aufgegeben_ = 0;
    p_.displaytext.DisplaytextWiederholungen = 0;
    ueberBibliothek_ = Bibliotheksweg();
    if (laufform_ == Laufform::Abschluss) {
        // No file: only back to normal operation.
        u_.PollIntervallSetzen(Daten().downloadTakt);
        blockindex_ = 0;
        blockadresse_ = 0;
        schritt_ = 11;
    } else if (Bibliotheksweg()) {
        // The library carries the header and the blocks; the return to normal operation is ours.
        if (!BibliothekUebertragen()) return;
        if (art_->bootloader.aktiv) {
            // The charger is not switched back on this route.
            p_.firmware.DownloadFertig = kWahr;
            return;
        }
        schritt_ = 11;
    } else {
        u_.PollIntervallSetzen(Daten().downloadTakt);
        const int erster = art_->bootloader.aktiv ? 0 : 7;
        pauseZiel_ = erster;
        schritt_ = art_->start.pauseVorKopf ? 16 : erster;
    }
    Schrittschleife();
}

void Modulladefenster::Zuruecksetzen() {
    ueberBibliothek_ = true;
    nullErneut_ = false;
    schritt_ = 11;
    Schrittschleife();
}

void Modulladefenster::Schrittschleife() {
    state::Kommandopostfach& pf = p_.postfach;
    while (!Gesetzt(p_.firmware.DownloadFertig) && !Gesetzt(p_.firmware.UpdateAbbruch)) {
        if (!Gesetzt(p_.protokoll.TelegrammGesendet)) {
            SchrittAusfuehren();
            AnzeigeNachSchritt();
            SchrittGemacht();
        }
        if (Gesetzt(p_.verbindung.OfflineTestmode)) {
            // Every request counts as answered at once.
            comm::AnfrageZuruecknehmen(p_);
            u_.PollTaktSchalten(false);
            pf.ModulStatusHigh = art_->start.offlineModulStatus;
            comm::FertigmeldungenSetzen(
                p_, {comm::Fertigmeldung::BlockQuittiert, comm::Fertigmeldung::Lesen,
                     comm::Fertigmeldung::Schreiben});
        }
        if (Gesetzt(p_.firmware.DownloadFertig)) break;
        a_.Loop().DoEvents();
    }
}

Modulladefenster::Antwort Modulladefenster::Auswerten(bool bildstufe) {
    state::Kommandopostfach& pf = p_.postfach;
    Antwort antwort = Antwort::Offen;
    if (art_->bloecke.aufgegebenWiederholen && Gesetzt(pf.BlockAufgegeben)) {
        // The engine gave the block up after busy answers: it goes again, up to the third time.
        comm::FertigmeldungenLoeschen(p_, {comm::Fertigmeldung::BlockAufgegeben});
        ++p_.displaytext.DisplaytextWiederholungen;
        if (++aufgegeben_ >= 3) p_.firmware.UpdateAbbruch = kWahr;
        return Antwort::Weiter;
    }
    if (Gesetzt(pf.BlockQuittiert) && bildstufe && ErstblockWarten) {
        // The controller erases its flash after the first block: nothing goes out meanwhile.
        unvollstaendig_ = true;
        SekundeGewechselt();
        if (wechsel_ > art_->bloecke.erstblockWechsel) {
            blockindex_ = 0;
            Fortschrittsbalken = std::string(50, ' ');
            AusgabeZeile(T(art_->texte.erstblock, 7), kBlau);
            ErstblockWarten = false;
        }
    }
    // The wait's end takes the block's acknowledgement in the same pass: the next pass may be a
    // second away while the engine rests.
    if (Gesetzt(pf.BlockQuittiert) && !(bildstufe && ErstblockWarten)) {
        aufgegeben_ = 0;
        unvollstaendig_ = !(endblockGesendet_ && bildstufe);
        if (!endblockGesendet_) {
            ++blockindex_;
            ++blockadresse_;
        }
        if (!art_->bloecke.einmalZurueck || blockindex_ > weitesteAblehnung_)
            AblehnungenInFolge = 0;
        zurueckGegangen_ = false;
        return endblockGesendet_ ? Antwort::Stufenende : Antwort::Weiter;
    }
    if (Gesetzt(pf.BlockAbgelehnt)) {
        weitesteAblehnung_ = std::max(weitesteAblehnung_, blockindex_);
        ++AblehnungenGesamt;
        ++AblehnungenInFolge;
        AblehnungenMaximum = std::max(AblehnungenMaximum, AblehnungenInFolge);
        std::string text = T(37, 7) + " ";
        comm::ZahlAnhaengen(text, AblehnungenGesamt);
        if (art_->bloecke.einmalZurueck) {
            text += "  (";
            comm::ZahlAnhaengen(text, AblehnungenInFolge);
            text += ", ";
            comm::ZahlAnhaengen(text, AblehnungenMaximum);
            text += ")";
        }
        PanelSetzen("Spalte1", text);
        if (AblehnungenInFolge > art_->bloecke.folgeGrenze ||
            (art_->bloecke.gesamtGrenze > 0 && AblehnungenGesamt > art_->bloecke.gesamtGrenze))
            p_.firmware.UpdateAbbruch = kWahr;
        // One block back, so a refused block k goes again after k - 1 (where the row says so,
        // only once until the next acknowledgement).
        if (!art_->bloecke.einmalZurueck || !zurueckGegangen_) {
            if (blockindex_ == 0) {
                blockadresse_ = bildstufe ? ziel_.start : art_->bootloader.start;
            } else {
                --blockindex_;
                --blockadresse_;
            }
            zurueckGegangen_ = art_->bloecke.einmalZurueck;
        }
        antwort = Antwort::Weiter;
    }
    return antwort;
}

void Modulladefenster::SchrittAusfuehren() {
    state::Kommandopostfach& pf = p_.postfach;
    switch (schritt_) {
        case 0:
            KopfSchreiben();
            if (art_->texte.kopf != 0) AusgabeZeile(T(art_->texte.kopf, 7), kBlau);
            schritt_ = 1;
            break;
        case 1:
            if (!Gesetzt(pf.SchreibFertig)) break;
            blockadresse_ = art_->bootloader.start;
            blockindex_ = 0;
            schritt_ = 2;
            break;
        case 2:
            BlockSenden(bootloader_, BootloaderGesamt());
            schritt_ = 3;
            break;
        case 3:
            switch (Auswerten(false)) {
                case Antwort::Offen: break;
                case Antwort::Weiter: schritt_ = 2; break;
                case Antwort::Stufenende:
                    notiert_ = p_.protokoll.Sekunden2;
                    wechsel_ = 0;
                    Fortschrittsbalken = std::string(50, ' ');
                    if (art_->texte.bootloaderEnde != 0)
                        AusgabeZeile(T(art_->texte.bootloaderEnde, 7), kBlau);
                    // Without a mode request between, the image's pause and header follow.
                    pauseZiel_ = 7;
                    schritt_ = art_->bootloader.moduswechselDanach ? 4 : 16;
                    if (art_->bootloader.moduswechselDanach && art_->bootloader.pauseDanach > 0) {
                        // The boot loader starts and erases the flash before download mode.
                        pauseZiel_ = 4;
                        pauseLaenge_ = art_->bootloader.pauseDanach;
                        schritt_ = 16;
                    }
                    break;
            }
            break;
        case 4:
            if (art_->texte.zwischen != 0) AusgabeZeile(T(art_->texte.zwischen, 7), kBlau);
            schritt_ = 5;
            break;
        case 5: {
            u_.PollTaktSchalten(false);
            u_.PollIntervallSetzen(Daten().downloadTakt);
            u_.PollTaktSchalten(true);
            ModusAnfrage(ziel_.modus);
            schritt_ = 6;
            break;
        }
        case 6:
            if (!Gesetzt(pf.LeseFertig)) break;
            schritt_ = (pf.ModulStatusHigh & kDownloadmodus) != 0 ? 7 : 5;
            break;
        case 7:
            if (art_->texte.bildKopfZeile) AusgabeZeile(T(25, 7) + " " + T(6, 7), kBlau);
            if (art_->texte.kopfZeileMitName)
                AusgabeZeile(T(25, 7) + "  \"" + bildName_ + "\"  " + T(6, 7), kBlau);
            KopfSchreiben();
            schritt_ = 8;
            break;
        case 8:
            if (!Gesetzt(pf.SchreibFertig)) break;
            blockindex_ = 0;
            blockadresse_ = ziel_.start;
            wechsel_ = 0;
            ErstblockWarten = art_->bloecke.erstblockWechsel > 0;
            if (art_->texte.bildStart != 0) AusgabeZeile(T(art_->texte.bildStart, 7), kBlau);
            schritt_ = 9;
            break;
        case 9:
            BlockSenden(bild_, BildGesamt());
            schritt_ = 10;
            break;
        case 10:
            switch (Auswerten(true)) {
                case Antwort::Offen: break;
                case Antwort::Weiter: schritt_ = 9; break;
                case Antwort::Stufenende:
                    notiert_ = p_.protokoll.Sekunden2;
                    wechsel_ = 0;
                    schritt_ = 11;
                    if (!folgebild_.empty()) {
                        // The following file: download mode again, its header and blocks.
                        bild_ = std::move(folgebild_);
                        folgebild_.clear();
                        ziel_.start = art_->bild.folgeStart;
                        schritt_ = 5;
                    }
                    break;
            }
            break;
        case 11:
            if (laufform_ == Laufform::Zwischendatei) {
                // The next file follows in the same download mode.
                p_.firmware.DownloadFertig = kWahr;
                break;
            }
            if (art_->ende.pauseVorNull > 0 && !nullPauseVorbei_) {
                nullPauseVorbei_ = true;
                pauseZiel_ = 11;
                pauseLaenge_ = art_->ende.pauseVorNull;
                schritt_ = 16;
                break;
            }
            if (art_->ende.busyAkzeptieren) comm::BusyEinmalAkzeptieren(p_);
            ModusAnfrage(0);
            if (!nullErneut_) AusgabeZeile(T(27, 7), kBlau);
            schritt_ = 12;
            break;
        case 12: {
            if (!Gesetzt(pf.LeseFertig)) break;
            if (art_->ende.modusNullPruefen && (pf.ModulStatusHigh & kDownloadmodus) != 0) {
                // Still in download mode: ask again (a wait without a request would never end).
                nullErneut_ = true;
                schritt_ = 11;
                break;
            }
            u_.PollTaktSchalten(false);
            u_.PollIntervallSetzen(kRuhetakt);
            u_.PollTaktSchalten(true);
            if (art_->ende.rueckkehr == Rueckkehr::ZehnSekunden) {
                AusgabeZeile("please wait", kBlau);
                if (Gesetzt(p_.verbindung.OfflineTestmode)) {
                    if (!ueberBibliothek_) OfflineUmschalten();
                    p_.verbindung.OfflineTestmode = kWahr;
                } else {
                    Posten(comm::KommandoAnmeldung);
                }
                p_.protokoll.Sekunden = 0;
                schritt_ = 20;
                break;
            }
            if (art_->ende.rueckkehr != Rueckkehr::Ohne &&
                art_->ende.rueckkehr != Rueckkehr::NurPause) {
                if (Gesetzt(p_.verbindung.OfflineTestmode)) {
                    OfflineUmschalten();
                    p_.verbindung.OfflineTestmode = kWahr;
                } else {
                    Verbinden();  // the channel is open: this disconnects
                }
            }
            if (art_->texte.zehnImSchritt12) AusgabeZeile(T(10, 7), kBlau);
            notiert_ = p_.protokoll.Sekunden2;
            wechsel_ = 0;
            schritt_ = 13;
            break;
        }
        case 13:
            if (art_->ende.rueckkehr == Rueckkehr::Ohne) {
                p_.firmware.DownloadFertig = kWahr;
            } else if (art_->ende.rueckkehr == Rueckkehr::NurPause) {
                if (p_.protokoll.Sekunden2 != notiert_) p_.firmware.DownloadFertig = kWahr;
            } else if (art_->ende.rueckkehr == Rueckkehr::TrennenVerbinden) {
                if (p_.verbindung.Online != 0) break;
                Verbinden();
                p_.firmware.DownloadFertig = kWahr;
            } else {
                // A pause: the second pass after the seconds counter left the noted value.
                if (p_.protokoll.Sekunden2 != notiert_) ++wechsel_;
                if (wechsel_ >= 2) schritt_ = 14;
            }
            break;
        case 14:
            if (p_.verbindung.Online != 0) break;
            if (Gesetzt(p_.verbindung.OfflineTestmode)) {
                // Switched on twice: the simulated type steps on and back.
                for (int i = 0; i < 2; ++i) {
                    p_.verbindung.OfflineTestmode = kFalsch;
                    OfflineUmschalten();
                }
            } else {
                Verbinden();
            }
            schritt_ = 15;
            break;
        case 15:
            if (p_.verbindung.Online == 1 &&
                (p_.maschine.Maschinentyp != -1 || Gesetzt(p_.maschine.CanBootloaderModus)))
                p_.firmware.DownloadFertig = kWahr;
            break;
        case 16:
            // A pause (before a header: two changes of the seconds counter; the row may ask for
            // one after the boot loader and before the request with 0).
            notiert_ = p_.protokoll.Sekunden2;
            wechsel_ = 0;
            schritt_ = 17;
            break;
        case 17:
            SekundeGewechselt();
            if (wechsel_ >= pauseLaenge_) schritt_ = pauseZiel_;
            break;
        case 20:
            // After the greeting: disconnect.
            if (pf.Kommando != comm::KommandoKeins) break;
            if (Gesetzt(p_.verbindung.OfflineTestmode)) {
                if (!ueberBibliothek_) {
                    OfflineUmschalten();
                    p_.verbindung.OfflineTestmode = kWahr;
                }
            } else {
                Verbinden();
            }
            schritt_ = ueberBibliothek_ ? 22 : 21;
            break;
        case 21:
            if (p_.protokoll.Sekunden > 9) schritt_ = 22;
            break;
        case 22:
            if (Gesetzt(p_.verbindung.OfflineTestmode)) {
                if (!ueberBibliothek_) {
                    // Switched on twice: the simulated type steps on and back.
                    for (int i = 0; i < 2; ++i) {
                        p_.verbindung.OfflineTestmode = kFalsch;
                        OfflineUmschalten();
                    }
                }
                schritt_ = 23;
            } else if (ueberBibliothek_) {
                // The library route tries until the link is back (or the run is aborted).
                if (p_.verbindung.Online == 1) {
                    schritt_ = 23;
                } else {
                    Verbinden();
                }
            } else if (p_.verbindung.Online == 0) {
                Verbinden();  // one attempt; the run ends either way
                schritt_ = 23;
            }
            break;
        case 23:
            AusgabeZeile("download finished", kBlau);
            if (!ueberBibliothek_) PanelSetzen("Spalte1", "");
            p_.firmware.DownloadFertig = kWahr;
            break;
        default: break;
    }
}

void Modulladefenster::BalkenZeigen(double prozent) {
    for (int l = 1; l <= 50; ++l)
        Fortschrittsbalken[static_cast<std::size_t>(l - 1)] = prozent > 2.0 * l ? '\x7F' : ' ';
    std::string text = Fortschrittsbalken;
    comm::ZahlAnhaengen(text, static_cast<std::int64_t>(prozent));
    PanelSetzen("Spalte3", text + " %  " + T(8, 7));
}

void Modulladefenster::Anzeige(int block, int gesamt) {
    std::string zaehler = T(7, 7) + " ";
    comm::ZahlAnhaengen(zaehler, block);
    zaehler += "/";
    comm::ZahlAnhaengen(zaehler, gesamt);
    PanelSetzen("Spalte2", zaehler);
    BalkenZeigen(gesamt > 0 ? 100.0 * block / gesamt : 0.0);
}

void Modulladefenster::AnzeigeNachSchritt() {
    if (schritt_ >= 1 && schritt_ <= 3) {
        Anzeige(blockindex_, BootloaderGesamt());
    } else if (schritt_ == 4) {
        if (!art_->texte.schritt4LeertAnzeige) return;
        PanelSetzen("Spalte2", "");
        BalkenZeigen(0.0);
    } else if (schritt_ >= 21 && schritt_ <= 23 && !ueberBibliothek_) {
        // The ten-second pause as a bar.
        BalkenZeigen(std::min(100.0, p_.protokoll.Sekunden * 10.0));
    } else if (schritt_ >= 5 && schritt_ <= 11) {
        if (ErstblockWarten) {
            PanelSetzen("Spalte2", "");
            BalkenZeigen(100.0 * wechsel_ / art_->bloecke.erstblockWechsel);
        } else {
            Anzeige(blockindex_, BildGesamt());
        }
    }
}

}  // namespace firmware
