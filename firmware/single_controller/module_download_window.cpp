// The window side of the module-boot-loader downloads: layout, init, the list, the start with
// its tests, the end of a run and the close. The step machine is in module_download_steps.cpp.
#include "firmware/single_controller/module_download_window.h"

#include "comm/command_codes.h"
#include "comm/engine.h"
#include "comm/engine_status_bar.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "shell/application.h"
#include "shell/library_path.h"
#include "shell/picture_pairs.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

}  // namespace

// The row `art` is kept by pointer, not copied, so it must outlive the window; ArtWaehlen can
// point to another row later. The handlers set here wrap the frame's own click methods so that the
// refusal rule is applied before the frame acts.
Modulladefenster::Modulladefenster(ui::App& app, shell::Anwendung& anwendung, const Ladeart& art)
    : Downloadrahmen(app, anwendung, std::string(art.fenster)), art_(&art) {
    start.OnClick = [this] { Starten(); };
    Maschinentyp.OnClick = [this] { Maschinentyp_Click(); };
    // The frame hides the window on these without asking QueryUnload; the rule goes first.
    abbruch.OnClick = [this] {
        // During a transfer this button aborts the run and the count is still being kept, so the
        // rule waits until the window is closed.
        if (!UebertragungLaeuft) AblehnungsregelAnwenden();
        abbruch_Click();
    };
    Fertig.OnClick = [this] {
        AblehnungsregelAnwenden();
        Fertig_Click();
    };
}

void Modulladefenster::Design() {
    Downloadrahmen::Design();
    Maschinentyp.SetStyle(2);
    AblehnungenInFolge = 0;
    AblehnungenGesamt = 0;
    ErstblockWarten = false;
    schritt_ = 0;
}

void Modulladefenster::OnResize() { Ladelayout(); }

void Modulladefenster::FensterInit() {
    Ladelayout();
    Ladeinit();
}

// The picture may only move up, never down, to stay 400 twips above the label. With the label at
// 1000 the limit is 600: a picture at 900 goes to 600, one at 300 stays. With the label at 300 the
// limit is 0, not -100. Layout() runs first because it places the controls read here, and a
// minimized window is left alone.
void Modulladefenster::Ladelayout() {
    Layout();
    if (State() == ui::WindowState::Minimized) return;
    DisplayMaschine.SetTop(
        std::min(DisplayMaschine.Top(), std::max<ui::Twips>(LabelMaschinentyp.Top() - 400, 0)));
}

// Takes effect from the third refusal in a row, and only for data with the rule switched on. The
// count is cleared first, so a click handler followed by OnQueryUnload applies the rule once, not
// twice. Error state 3 and count 2 are what the engine finds when its answer watch is switched on
// last.
void Modulladefenster::AblehnungsregelAnwenden() {
    if (!Daten().ablehnungsregel || AblehnungenInFolge <= 2) return;
    AblehnungenInFolge = 0;
    p_.postfach.KommFehler = 3;
    p_.postfach.FehlerZaehler = 2;
    u_.AntwortWaechterSchalten(true);
}

// A running transfer normally holds the rule back, but when all forms are being unloaded it is
// applied even then. It comes before the frame's handler, which may still set `cancel`.
void Modulladefenster::OnQueryUnload(bool& cancel, ui::UnloadMode mode) {
    if (!UebertragungLaeuft || Gesetzt(p_.meldung.AlleFormsEntladen)) AblehnungsregelAnwenden();
    Downloadrahmen::OnQueryUnload(cancel, mode);
}

// The notice has no OK button, so it stands until Maschinentyp_Click sees the released model or
// Ladeinit hides it. Ablehnen uses the same message frame and must therefore show the button
// again.
void Modulladefenster::Sperrhinweis() {
    const std::string text = T(art_->wahl.sperrText, 7);
    PanelSetzen("Spalte1", text);
    Meldungsfenster.SetCaption(text);
    Meldungsfenster.SetBackColor(kGelb);
    MeldungOkButton.SetVisible(false);
    Meldungsrahmen.SetVisible(true);
}

// Fills the list in the row's order, so a list index plus typBasis is the machine type everywhere
// in this class. Sorting the list would break that relation. After the selection, the row's
// release gate decides which controls may be used.
void Modulladefenster::Ladeinit() {
    InitBeginnen();
    Maschinentyp.Clear();
    for (const Ladermodell& m : art_->liste.modelle)
        Maschinentyp.AddItem(T(art_->liste.listenText, 2) + (art_->liste.namenInKlammern
                                                                 ? "  [" + std::string(m.name) + "]"
                                                                 : "   " + std::string(m.name)));
    state::Parameterauswahl& w = p_.auswahl;
    if (Gesetzt(p_.verbindung.OfflineTestmode) || u_.KanalOffen()) {
        // With a typBasis of 10, machine type 12 gives index 2. A type outside the row's models
        // gives an index outside the list, for example 9 gives -1; the value is kept in the
        // selection but not passed to the list.
        w.MaschinenTypAuswahl =
            static_cast<std::int16_t>(p_.maschine.Maschinentyp - art_->liste.typBasis);
        if (w.MaschinenTypAuswahl >= 0 && w.MaschinenTypAuswahl < Maschinentyp.ListCount())
            Maschinentyp.SetListIndex(w.MaschinenTypAuswahl);
    } else {
        // Without a link or simulation the machine type is not known, so nothing is preselected.
        // On a row with a release gate, -1 then fails the comparison below and locks the start.
        w.MaschinenTypAuswahl = -1;
    }
    // A negative `freigabe` means that the row has no gate: every model in its list may be chosen.
    if (art_->wahl.freigabe < 0) {
        Maschinentyp.SetEnabled(true);
        return;
    }
    // The compact controllers: only the released model, and only with a new enough head.
    if (w.MaschinenTypAuswahl != art_->wahl.freigabe) {
        UpdateFile.SetEnabled(false);
        start.SetEnabled(false);
        Sperrhinweis();
        return;
    }
    // Version 0 is not judged as too old: 0x01 to 0x1F locks everything, 0x20 and above passes,
    // and 0 shows the same panel text but leaves the list and the files usable. Freigegeben
    // repeats this split at the start, so both places must change together.
    const std::uint8_t version = p_.module.SingleModulVersion[0];
    if (version != 0 && version < 0x20) {
        PanelSetzen("Spalte1", T(13, 7));
        Maschinentyp.SetEnabled(false);
        UpdateFile.SetEnabled(false);
        start.SetEnabled(false);
    } else {
        if (version == 0) {
            PanelSetzen("Spalte1", T(13, 7));
            Meldungsrahmen.SetVisible(false);
        }
        Maschinentyp.SetEnabled(true);
        UpdateFile.SetEnabled(true);
    }
}

// Carries a chosen model through to the picture, the model folder and the file list. A model that
// is not released still gets its picture and path; only the file list stays disabled.
void Modulladefenster::Maschinentyp_Click() {
    const int index = Maschinentyp.ListIndex();
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(index);
    p_.datei.AktPfad = p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner + "Grafik\\Maschinen\\";
    if (art_->wahl.freigabe < 0) {
        UpdateFile.SetEnabled(true);  // a finished run left it disabled
    } else {
        if (index != art_->wahl.freigabe) {
            UpdateFile.SetEnabled(false);
            Sperrhinweis();
        } else {
            Meldungsrahmen.SetVisible(false);
            UpdateFile.SetEnabled(true);
            PanelSetzen("Spalte1", "");
        }
    }
    // An index of -1 (nothing selected) would become a huge number in the cast below, so it ends
    // here. The selection and AktPfad have already been set by then.
    if (index < 0 || index >= static_cast<int>(art_->liste.modelle.size())) return;
    const Ladermodell& modell = art_->liste.modelle[static_cast<std::size_t>(index)];
    p_.auswahl.ModellOrdner = std::string(modell.ordner);
    shell::BildpaarAusPfadLaden(a_, PictureMaschine, p_.datei.AktPfad, std::string(modell.bild),
                                std::string(modell.maske));
    // In the simulation no controller reports a type, so the chosen model becomes the machine
    // type. Freigegeben reads that type later, not the list.
    if (Gesetzt(p_.verbindung.OfflineTestmode) && art_->wahl.offlineTypSetzen) {
        const int typ = art_->liste.typBasis + index;
        p_.maschine.Maschinentyp = static_cast<std::int16_t>(typ);
        p_.maschine.MaschinentypName = std::string(modell.name);
        p_.maschine.TypZW23_17KQaezt = typ == 12 ? kWahr : kFalsch;
    }
    shell::BildpaarMalen(DisplayMaschine, PictureMaschine);
    // Bildordner() builds on ModellOrdner, so the model folder must have been set above before the
    // path is formed.
    UpdateFile.SetPath(p_.pfade.MaschinendatenPfad + Bildordner());
    UpdateFile.SetVisible(true);
    Outputwindow.SetVisible(true);
    UpdateFile_Click();
}

// The target is read again with each image because Ziel() is virtual and may depend on the row or
// file chosen since the last one.
void Modulladefenster::BildSetzen(platform::Bytes bild, std::string name, Laufform form) {
    bild_ = std::move(bild);
    bildName_ = std::move(name);
    laufform_ = form;
    ziel_ = Ziel();
}

void Modulladefenster::Ablehnen(int text) {
    MeldungOkButton.SetVisible(true);
    MeldungAbwarten(T(text, 7));
    u_.PollIntervallSetzen(kRuhetakt);
    Maschinentyp.SetEnabled(false);
}

// Tests the machine type itself, not the list entry, so choosing the released model in the list
// does not open the gate for another controller. Text number 0 stands for passed.
bool Modulladefenster::Freigegeben() {
    if (art_->wahl.freigabe < 0) return true;
    const std::uint8_t version = p_.module.SingleModulVersion[0];
    int text = 0;
    if (p_.maschine.Maschinentyp != art_->liste.typBasis + art_->wahl.freigabe) {
        text = art_->wahl.sperrText;
    } else if (version != 0 && version < 0x20) {
        text = 13;
    }
    if (text == 0) return true;
    PanelSetzen("Spalte1", T(text, 7));
    Ablehnen(text);
    return false;
}

// Fills bootloader_ and bild_ for the transfer, so the bytes that were tested are the bytes that
// are sent. A failed read also overwrites them, which is why a false result must end the start.
bool Modulladefenster::DateienPruefen() {
    // Read only: a missing or empty file is refused like a short one; nothing is created or
    // deleted.
    if (art_->bootloader.aktiv) {
        const auto gelesen = platform::ReadFileBytes(
            a_.HostPfad(p_.pfade.MaschinendatenPfad + std::string(art_->bootloader.datei)));
        bootloader_ = gelesen.value;
        if (!gelesen.ok() || bootloader_.empty()) {
            Ablehnen(22);
            p_.firmware.UpdateAbbruch = kWahr;
            return false;
        }
    }
    p_.datei.AktPfad = p_.pfade.MaschinendatenPfad + Bildordner();
    p_.datei.AktDatei = p_.datei.AktPfad + UpdateFile.FileName();
    const auto gelesen = platform::ReadFileBytes(a_.HostPfad(p_.datei.AktDatei));
    bild_ = gelesen.value;
    bildName_ = UpdateFile.FileName();
    // The library would read another name than the one chosen.
    const bool pfadFehlt =
        Bibliotheksweg() &&
        (!shell::BibliotheksPfad(p_.datei.AktDatei) ||
         (art_->bootloader.aktiv && !shell::BibliotheksPfad(p_.pfade.MaschinendatenPfad +
                                                            std::string(art_->bootloader.datei))));
    // The length is compared first, so the search for the mark never reads past the image: a mark
    // of 4 bytes at offset 16 needs at least 20 bytes. A row with an empty mark skips the test.
    const std::string_view kennung = art_->bild.kennung;
    const bool ohneKennung =
        !kennung.empty() &&
        (bild_.size() < art_->bild.kennungAb + kennung.size() ||
         !std::equal(kennung.begin(), kennung.end(),
                     bild_.begin() + static_cast<std::ptrdiff_t>(art_->bild.kennungAb)));
    if (!gelesen.ok() || bild_.size() < art_->bild.mindestLaenge || pfadFehlt || ohneKennung) {
        Ablehnen(22);
        return false;
    }
    return true;
}

std::string Modulladefenster::Bildordner() const {
    return p_.auswahl.ModellOrdner + std::string(art_->bild.ordner);
}

bool Modulladefenster::Bibliotheksweg() const {
    return art_->bibliothek && Gesetzt(p_.verbindung.CanAktiv);
}

// The run's state is reset before the gate and the files are tested, so a refused start leaves no
// values of an earlier run behind. UebertragungLaeuft is set only after both tests passed, and
// stays set until Laden has returned with the end of the run done.
void Modulladefenster::Starten() {
    FuerLaufSperren();
    p_.firmware.UpdateAbbruch = kFalsch;
    AblehnungenInFolge = 0;
    AufrufNr = 0;
    CanRetval = 0;
    unvollstaendig_ = false;
    laufform_ = Laufform::Einzeln;
    laufGestoppt_ = false;
    // ArtWaehlen may have changed the row since the last start, so the target is taken afresh.
    ziel_ = Ziel();
    if (!Freigegeben() || !DateienPruefen()) return;
    p_.abbilder.ModulGeladen.fill(kFalsch);
    UebertragungLaeuft = true;

    const bool offline = Gesetzt(p_.verbindung.OfflineTestmode);
    state::Modusflags& m = p_.modus;
    // Offline, the mode flag is set in advance. Where it is the flag named by the row's
    // start.flag, DownloadmodusAnfordern finds it set and asks nothing. With NurOffline an online
    // start leaves the flags as they are, so a boot mode that is already active also skips the
    // request and the text below.
    switch (art_->start.vorbereitung) {
        case Startvorbereitung::AlleLoeschen:
            comm::ModusFlagsLoeschen(p_);
            if (offline) m.BootModusAktiv = kWahr;
            break;
        case Startvorbereitung::NurBootmodus:
            if (offline) comm::ModusFlagsLoeschen(p_);
            m.BootModusAktiv = offline ? kWahr : kFalsch;
            break;
        case Startvorbereitung::DisplaytextOffline:
            m.BootModusAktiv = kFalsch;
            m.DisplaytextModus = offline ? kWahr : kFalsch;
            break;
        case Startvorbereitung::NurOffline:
            if (offline) {
                comm::ModusFlagsLoeschen(p_);
                m.BootModusAktiv = kWahr;
            }
            break;
    }
    p_.firmware.DownloadFertig = kFalsch;
    if (art_->start.vorbereitung != Startvorbereitung::NurOffline || !Gesetzt(m.BootModusAktiv)) {
        PanelSetzen("Spalte1", T(27, 7));
        AusgabeZeile(T(27, 7), kBlau);
    }
    // Started on a controller that answered only from its boot loader: the end of the link an
    // aborted run's 254 brings does not change that.
    const bool bootloaderLauf = BootloaderModus();
    Laden();
    UebertragungLaeuft = false;
    if (bootloaderLauf) BootloaderEnde();
}

// Beenden also runs when download mode was not reached, since it restores the poll rate, the
// buttons and the mode flags after an abort.
void Modulladefenster::Laden() {
    if (DownloadmodusAnfordern()) Uebertragen();
    Beenden();
}

// Repeats the mode request until the status bits show the mode or the run is aborted; there is no
// limit on the number of tries. `ziel` refers directly to the mode flag, so a flag already set
// ends the loop before the first request.
bool Modulladefenster::DownloadmodusAnfordern() {
    state::Modusflags& m = p_.modus;
    state::VbBool& ziel =
        art_->start.flag == Startflag::BootModus ? m.BootModusAktiv : m.DisplaytextModus;
    auto abgebrochen = [this] { return Gesetzt(p_.firmware.UpdateAbbruch); };
    while (!Gesetzt(ziel) && !abgebrochen()) {
        ModusAnfrage(ziel_.modus);
        // The request itself can end the run when its post fails; waiting for an answer would then
        // be pointless.
        if (abgebrochen()) break;
        comm::KommandoAbwarten(
            p_, a_.Loop(),
            {comm::Kommandocodes::MitFolgeschritten(3), &p_.postfach.LeseFertig, abgebrochen});
        if (p_.postfach.KommAbbruch != 0) p_.firmware.UpdateAbbruch = kWahr;
        const std::uint8_t status = p_.postfach.ModulStatusHigh;
        // Bit 0 of the status means not ready. With the default mask and bits of 4, status 4 is
        // accepted, while 5 shows the mode but is asked again if the row tests readiness.
        const bool bereit = !art_->start.bereitPruefen || (status & 1) == 0;
        if (Gesetzt(p_.postfach.LeseFertig) && (status & ziel_.modusMaske) == ziel_.modusBits &&
            bereit) {
            // The flags are cleared before the target is set, because `ziel` is itself one of the
            // mode flags.
            comm::ModusFlagsLoeschen(p_);
            ziel = kWahr;
        } else if (art_->start.bereitPruefen && !abgebrochen()) {
            // Not ready yet: ask again after two changes of the seconds counter.
            std::int16_t zuletzt = p_.protokoll.Sekunden2;
            // The first change may come right after the wait begins, so only the second one
            // ensures a full counting period between two requests.
            int wechsel = 0;
            a_.Loop().WaitUntil([&] {
                if (p_.protokoll.Sekunden2 != zuletzt) {
                    zuletzt = p_.protokoll.Sekunden2;
                    ++wechsel;
                }
                return wechsel >= 2 || abgebrochen();
            });
        }
    }
    return !abgebrochen();
}

// Posten returns nothing, so success is read from the mailbox: true only if it holds the end
// command afterwards. Without a link or an open channel nothing is posted.
bool Modulladefenster::Ende254Posten() {
    // Not over a telegram in flight: its answer would clear the mailbox again.
    a_.Loop().WaitUntil([this] {
        return p_.postfach.KommandoGesendet == comm::KommandoKeins || p_.verbindung.Online != 1;
    });
    if (p_.verbindung.Online != 1 || !u_.KanalOffen()) return false;
    Posten(comm::KommandoDownloadEnde);
    return p_.postfach.Kommando == comm::KommandoDownloadEnde;
}

bool Modulladefenster::LinkendeNach254() {
    // Answered, refused or lost: the engine ends the wait either way.
    a_.Loop().WaitUntil([this] {
        return p_.verbindung.Online != 1 || p_.postfach.Kommando != comm::KommandoDownloadEnde;
    });
    return p_.verbindung.Online != 1;
}

// Ends every run, whether simulated, aborted or finished, and then does the common clean-up.
// DownloadFertig decides between the outcomes and must be read before it is cleared further down.
void Modulladefenster::Beenden() {
    u_.PollIntervallSetzen(kRuhetakt);
    state::Kommandopostfach& pf = p_.postfach;
    state::Modusflags& m = p_.modus;
    const bool abgebrochen = !Gesetzt(p_.firmware.DownloadFertig);
    const bool zehnSekunden = art_->ende.rueckkehr == Rueckkehr::ZehnSekunden;
    if (Gesetzt(p_.verbindung.OfflineTestmode)) {
        comm::FertigmeldungenLoeschen(
            p_, {comm::Fertigmeldung::Lesen, comm::Fertigmeldung::BlockQuittiert,
                 comm::Fertigmeldung::Schreiben});
        m.BootModusAktiv = kFalsch;
        if (abgebrochen && art_->ende.offlineAbbruchMelden) {
            PanelSetzen("Spalte1", T(9, 7));
            PanelSetzen("Spalte3", "");
            AusgabeZeile(T(9, 7), kBlau);
        } else if (zehnSekunden) {
            // The return steps switched the simulation; every file reports its end.
            PanelSetzen("Spalte1", T(10, 7));
            PanelSetzen("Spalte2", "");
            PanelSetzen("Spalte3", "");
            AusgabeZeile(T(10, 7), kBlau);
        } else if (art_->ende.rueckkehr != Rueckkehr::MitPause &&
                   art_->ende.rueckkehr != Rueckkehr::NurPause) {
            // The simulation is switched on afresh.
            p_.verbindung.OfflineTestmode = kFalsch;
            OfflineUmschalten();
        }
    } else if (abgebrochen) {
        const bool ende254 = Ende254Posten();
        std::string zaehler;
        // The number shown is the total of the run, while the count in a row only decides whether
        // it is shown: three in a row after five scattered ones reports 8.
        if (AblehnungenInFolge >= 3) {
            zaehler = T(37, 7) + " ";
            comm::ZahlAnhaengen(zaehler, AblehnungenGesamt);
        }
        PanelSetzen("Spalte2", zaehler);
        PanelSetzen("Spalte1", T(9, 7));
        std::string bericht;
        if (art_->aufrufbericht || Bibliotheksweg()) {
            bericht = "AufrufNr/canretval:";
            comm::ZahlAnhaengen(bericht, AufrufNr);
            bericht += "/";
            comm::ZahlAnhaengen(bericht, CanRetval);
        }
        PanelSetzen("Spalte3", bericht);
        AusgabeZeile(T(9, 7), kBlau);
        if (unvollstaendig_) {
            // The link goes with the answer to 254. One that does not come shows a line that
            // was cut (a library tells only that its own transfer failed): the engine's drop
            // then tells the cut, the run still on its way. The controller left in its boot
            // loader by a run that ended here is not told by the window alone, over a main
            // window that has gone offline (a rescue run ends the program after its own
            // message instead).
            const bool linkendeDurch254 = ende254 && !BootloaderModus() && LinkendeNach254();
            // Read before the message, so that it tells whether the run was still registered at
            // that moment and not after the message has dealt with it.
            const bool hierBeendet = a_.Laeufe().Laeuft(Name(), Laufziel());
            AbbildUnvollstaendigMelden(a_, *this);
            if (hierBeendet && linkendeDurch254) a_.Laeufe().AbbruchSagen(Name(), Laufziel());
        }
    } else if (laufform_ != Laufform::Zwischendatei) {
        if (art_->ende.erfolgMit254) {
            Ende254Posten();
            // The type is forgotten after the end command, so the next one has to come from the
            // controller again.
            p_.maschine.Maschinentyp = -1;
        }
        p_.module.BuskonfigGueltig = kFalsch;
        // A stopped run of several files still gets here through its closing run, which finished
        // properly; laufGestoppt_ turns the text into that of an abort.
        const int endText = laufGestoppt_ ? 9 : 10;
        PanelSetzen("Spalte1", T(endText, 7));
        PanelSetzen("Spalte2", "");
        PanelSetzen("Spalte3", "");
        if (!art_->texte.zehnImSchritt12) AusgabeZeile(T(endText, 7), kBlau);
    }
    start.SetEnabled(false);
    abbruch.SetEnabled(true);
    p_.firmware.DownloadFertig = kFalsch;
    m.BootModusAktiv = kFalsch;
    m.DisplaytextModus = kFalsch;
    // With a folgeGrenze of 2, three refusals in a row reset the communication on a row with a
    // pause or ten-second return. On other rows they do neither: there is no reset, but normal
    // operation is not claimed either. An incomplete image also withholds that claim.
    const bool zuruecksetzen = (art_->ende.rueckkehr == Rueckkehr::MitPause ||
                                art_->ende.rueckkehr == Rueckkehr::NurPause || zehnSekunden) &&
                               (AblehnungenInFolge > art_->bloecke.folgeGrenze ||
                                (art_->ende.zuruecksetzenBeiKommAbbruch && pf.KommAbbruch == 1));
    if (zuruecksetzen) {
        a_.Verbindung().Engine().KommunikationZuruecksetzen();
    } else if (AblehnungenInFolge <= art_->bloecke.folgeGrenze && !unvollstaendig_) {
        m.ModusNormal = kWahr;
    }
    // An aborted run does not release the finish button here, and an intermediate file leaves that
    // to the run that closes the series.
    if (!Gesetzt(p_.firmware.UpdateAbbruch) && laufform_ != Laufform::Zwischendatei)
        FertigFreigeben();
}

}  // namespace firmware
