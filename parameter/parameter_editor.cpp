// The editor window's life cycle, layout, buttons, questions and value files.
#include "parameter/parameter_editor.h"

#include <cstdlib>
#include <initializer_list>

#include "parameter/editor_grid.h"
#include "parameter/file_findings.h"
#include "parameter/value_files.h"
#include "shell/application.h"
#include "shell/file_error_text.h"
#include "shell/frm_file_save_open.h"
#include "shell/message_box.h"
#include "shell/refused_post_notice.h"
#include "state/programm.h"
#include "comm/mailbox_sharing.h"

namespace parameter {

using namespace state;

// Wires the control events to the methods; captions, fonts and the starting values of the flags
// are set in Design.
Parametereditor::Parametereditor(ui::App& app, shell::Anwendung& anwendung, const char* name)
    : Form(app, name),
      a_(anwendung),
      p_(anwendung.P()),
      listen_(anwendung.Zustand<Parameterlisten>()),
      editierung_(anwendung.Zustand<Editierzustand>()) {
    ReadMaschine.OnClick = [this] { ReadMaschine_Click(); };
    ReadDatei.OnClick = [this] { ReadDatei_Click(); };
    ReadStandard.OnClick = [this] { ReadStandard_Click(); };
    WriteMaschine.OnClick = [this] { WriteMaschine_Click(); };
    WriteDatei.OnClick = [this] { WriteDatei_Click(); };
    Abbruch.OnClick = [this] { Abbruch_Click(); };
    Tabelle.OnRowColChange = [this] { Tabelle_RowColChange(); };
    Tabelle.OnKeyDown = [this](int& taste, int shift) { Tabelle_KeyDown(taste, shift); };
    Tabelle.OnMouseDown = [this](int b, int s, ui::Twips x, ui::Twips y) {
        Tabelle_MouseDown(b, s, x, y);
    };
    Tabelle.OnMouseMove = [this](int b, int s, ui::Twips x, ui::Twips y) {
        Tabelle_MouseMove(b, s, x, y);
    };
}

void Parametereditor::Design() {
    SetCaption("Modulparameter");
    ReadMaschine.SetCaption("Parameter aus Maschine lesen");
    ReadDatei.SetCaption("Parameter aus Datei lesen");
    ReadStandard.SetCaption("Standard- parameter übernehmen");
    WriteMaschine.SetCaption("Parameter nach Maschine schreiben");
    WriteDatei.SetCaption("Parameter nach Datei schreiben");
    Abbruch.SetCaption("Abbruch");
    for (ui::CommandButton* b :
         {&ReadMaschine, &ReadDatei, &ReadStandard, &WriteMaschine, &WriteDatei, &Abbruch})
        b->SetFont({"Arial", 9.75, true});
    Statuszeile.SetAlignment(ui::Align::Center);
    Statuszeile.SetBackColor(kGrau);
    Info.SetBackColor(kGrau);
    headline.SetCaption("Modulparameter");
    headline.SetAutoSize(true);
    headline.SetFont({"Arial", 12, true});
    // Closing and cancelling are not reset here: a wait of the closed window may still be on
    // the stack and must see them.
    Aktiviert = false;
    Positioniert = false;
    VorgangLaeuft = false;
    WartetAufServicemodus = false;
    HinweisOffen = false;
    Dateiendung.clear();
    Rootpfad.clear();
    // Zero stands for a table without a row to edit: FuellungAbschliessen then locks the actions,
    // and F12 has no effect.
    SichtbareZeilen = 0;
    ZeilenHoehe = 0;
    GesicherterText.clear();
}

std::string Parametereditor::Text(int index, int gruppe) const {
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

std::uint8_t Parametereditor::ModulTyp() const { return p_.auswahl.ModulTyp; }

// The result tells whether the opening noted in `start` still lives, not whether the file was
// good. A close during the message ends the wait through the same test, and the caller must then
// stop touching the window.
bool Parametereditor::StandarddateiFehlerMelden(platform::FileError fehler, std::uint64_t start) {
    if (!fehler.ok() && !Beendet(start)) {
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine,
                                 shell::MitFehlernummer(Text(20, 10), fehler),
                                 [this, start] { return Beendet(start); });
        a_.Meldung().MeldungAusblenden();
    }
    return !Beendet(start);
}

bool Parametereditor::PortOffen() { return a_.Umgebung().KanalOffen(); }

void Parametereditor::Status(const std::string& text, ui::Color farbe) {
    Statuszeile.SetCaption(text);
    Statuszeile.SetBackColor(farbe);
}

void Parametereditor::UnterbrochenesSchreibenMelden() {
    (void)a_.Laeufe().BeimOeffnen(Name(), ModulTyp());
}

// Name and module type are the pair that BeimOeffnen and Unvollstaendig are asked with, so a
// broken-off write is found again under the same editor and module.
state::Schreiblauf Parametereditor::Schreiblauf(int teile) const {
    return {state::Schreiblaufart::Parameterblock, Name(), ModulTyp(), Caption(),
            state::Zaehlart::Teil, 0, teile};
}

void Parametereditor::GelesenMelden() {
    // An incomplete write of this block outranks the good news of a read: the red text about its
    // consequence stands instead of the green one.
    if (const state::Schreiblauf* lauf = a_.Laeufe().Unvollstaendig(Name(), ModulTyp())) {
        Status(a_.Laeufe().Folge(*lauf), kHellrot);
        return;
    }
    Status(Text(18, 6), kHellgruen);
}

// True tells the caller that this activation still has to set the window up. A minimized window
// also gets true but stays unpositioned, so the next activation returns true once more.
bool Parametereditor::AktivierungBeginnen(int hilfeKontext) {
    // OnQueryUnload sets this flag when an open prompt refuses a close. It is used up by one
    // activation, which must not run the resets below: they would clear the cancel and running
    // marks of the work that waits on the prompt.
    if (Aktiviert && Gesetzt(p_.meldung.AktivierungUnterdruecken)) {
        p_.meldung.AktivierungUnterdruecken = kFalsch;
        return false;
    }
    Aktiviert = true;
    SetHelpContextID(hilfeKontext);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &ReadMaschine, &ReadDatei, &ReadStandard, &WriteMaschine, &WriteDatei, &Abbruch,
             &Statuszeile, &Info, &headline})
        c->SetFontName("Arial");
    WartetAufServicemodus = false;
    Schliessen = false;
    Abgebrochen = false;
    VorgangLaeuft = false;
    p_.beschriftungen.AnwendenAuf(*this);
    if (Positioniert) return false;
    if (State() != ui::WindowState::Minimized) {
        Positioniert = true;
        // The size is a share of the screen divided by the scaling: a screen 20000 wide at scaling
        // 1 gives 19000, which leaves 500 on either side.
        const ui::Twips breite = Application().ScreenWidth() * 0.95 / p_.shell.SkalierungX;
        const ui::Twips hoehe = Application().ScreenHeight() * 0.92 / p_.shell.SkalierungY;
        Move((Application().ScreenWidth() - breite) / 2, (Application().ScreenHeight() - hoehe) / 2,
             breite, hoehe);
    }
    return true;
}

void Parametereditor::OnResize() { ObjektePositionieren(); }

void Parametereditor::ObjektePositionieren() {
    if (State() == ui::WindowState::Minimized) return;
    EditorAnordnen(ScaleWidth(), ScaleHeight(), Statuszeile, Info,
                   {ReadMaschine, ReadDatei, ReadStandard, WriteMaschine, WriteDatei, Abbruch});
}

// Abbruch is left out, so the technician can still stop what runs while the actions are locked.
void Parametereditor::AktionenSperren() {
    for (ui::CommandButton* b :
         {&ReadMaschine, &ReadDatei, &ReadStandard, &WriteMaschine, &WriteDatei})
        b->SetEnabled(false);
}

void Parametereditor::AktionenFreigeben() {
    // Both machine buttons depend on the open port; reading a file or the defaults works without a
    // machine.
    const bool offen = PortOffen();
    ReadMaschine.SetEnabled(offen);
    WriteMaschine.SetEnabled(offen);
    ReadDatei.SetEnabled(true);
    ReadStandard.SetEnabled(true);
    // The lock on saving is lifted in WertdateiUebernehmen, once a value file has been read in
    // full.
    WriteDatei.SetEnabled(!dateiGesperrt_);
    Abbruch.SetEnabled(true);
}

void Parametereditor::WieAbbruch() {
    for (ui::CommandButton* b :
         {&ReadMaschine, &ReadDatei, &ReadStandard, &WriteMaschine, &WriteDatei, &Abbruch})
        b->SetEnabled(true);
    if (Visible()) Tabelle.SetFocus();
    VorgangLaeuft = false;
}

comm::Warteergebnis Parametereditor::Abwarten(comm::Postergebnis gepostet,
                                              const comm::Wartebedingung& b) {
    // A post that was not allowed brings no reply to wait for, so it counts as cancelled at once.
    // ende_ keeps the result of the last real wait.
    if (gepostet == comm::Postergebnis::Unzulaessig) return comm::Warteergebnis::Abgebrochen;
    ende_ = comm::KommandoAbwarten(p_, a_.Loop(), b);
    return ende_;
}

bool Parametereditor::OhneMaschineMelden() {
    const comm::Warteergebnis ende = ende_;
    // The result is taken out and reset before it is reported, so the same lost machine is not
    // reported a second time by a later call.
    ende_ = comm::Warteergebnis::Fertig;
    return shell::KeineMaschineMelden(a_.Umgebung(), ende);
}

// Three cases: with nothing running the window closes; during a machine transfer just the cancel
// mark is set; otherwise the line is released and the buttons come back while the window stays
// open.
void Parametereditor::Abbruch_Click() {
    // Set before any branch, because a routine still waiting further down the stack learns of the
    // cancel from this mark.
    Abgebrochen = true;
    if (!WartetAufServicemodus && !VorgangLaeuft) {
        // While a machine transfer is under way the line belongs to its routine, so it is not
        // released from here.
        if (!maschinenVorgang_) comm::LeitungFreigeben(p_);
        Unload();
        return;
    }
    // The transfer still runs: its routine ends it when its wait ends.
    if (maschinenVorgang_) return;
    comm::LeitungFreigeben(p_);
    WieAbbruch();
}

void Parametereditor::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    if (HinweisOffen) {
        // The technician answers the prompt first.
        cancel = true;
        // The refused close can bring the window to the front again; this makes that activation
        // leave the running state alone.
        p_.meldung.AktivierungUnterdruecken = kWahr;
        return;
    }
    Aktiviert = false;
    Schliessen = true;
    // Schliessen is cleared by the next activation, but this count is not. A routine that noted it
    // in `start` can therefore still see that its window was closed, even if the window has been
    // opened again while it waited.
    ++schliessungen_;
    if (!maschinenVorgang_) comm::LeitungFreigeben(p_);
    shell::Fensterumgebung& umgebung = a_.Umgebung();
    if (!umgebung.RahmenSichtbar()) {
        // Also when a lost link unloads every window: the frames hold the computer picture the
        // technician connects with again. The selection comes back only on a close of its own.
        if (!Gesetzt(p_.meldung.AlleFormsEntladen)) RahmenZurueck();
        umgebung.RahmenZeigen();
    }
    // Makes the next activation place the window again and report true to its caller.
    Positioniert = false;
    BeimSchliessen();
    // Closing is never cancelled otherwise: the window is unloaded and the next opening starts
    // afresh.
}

// Checks an entry still being typed, as leaving its row would. False means a refused value stands
// in the table; that also holds when the refusal is older and nothing was typed since.
bool Parametereditor::EintragUebernehmen() {
    Editierzustand& e = editierung_;
    if (Gesetzt(e.WertGeaendert)) {
        e.ZeileEditiert = kFalsch;
        e.EditierungOffen = kFalsch;
        // The marks are cleared before the check, so an event raised by it does not take the entry
        // for a new one and check it again.
        e.WertGeaendert = kFalsch;
        EingabePruefenUndMarkeNachfuehren();
    }
    return !Gesetzt(e.WertUngueltig);
}

// `bis` is the number of parameters to search for the first starting row, `rand` the margin handed
// on to the height calculation.
void Parametereditor::FuellungAbschliessen(int bis, ui::Twips rand) {
    Editierzustand& e = editierung_;
    DateiwerteMarkieren();
    // Table rows count from 1 because of the header, parameters from 0: if parameter 4 is the
    // first starting row, the cursor goes to table row 5. Without a hit it goes to row 1.
    int erste = 1;
    for (int r = 0; r < bis; ++r) {
        if (Anfangszeile(r)) {
            erste = r + 1;
            break;
        }
    }
    e.EditZeile = static_cast<std::int16_t>(erste);
    e.ParameterZeile = static_cast<std::int16_t>(erste - 1);
    if (erste < Tabelle.Rows()) Tabelle.SetRow(erste);
    // Column 10 is the one Tabelle_KeyDown writes the entry to.
    Tabelle.SetCol(10);
    // The focus is set just for a window that can take it, and not while all windows are being
    // unloaded.
    if (State() == ui::WindowState::Normal && Visible() && !Gesetzt(p_.meldung.AlleFormsEntladen))
        Tabelle.SetFocus();
    if (SichtbareZeilen == 0) {
        Status(Text(45, 6), kGelb);
        AktionenSperren();
    }
    if (State() != ui::WindowState::Minimized && !Gesetzt(p_.shell.SupervisorAktiv)) {
        HoeheNachZeilen(*this, Tabelle, SichtbareZeilen, ZeilenHoehe, rand, p_.shell.SkalierungY);
        // The height may have changed with the number of visible rows, so the controls are laid
        // out again afterwards.
        ObjektePositionieren();
    }
    Info.SetCaption(Text(Gesetzt(e.ErweiterteAnsicht) ? 28 : 27, 6));
}

// Marks the current value as refused. From then on Tabelle_RowColChange holds the row and
// EintragUebernehmen blocks a write, until the next key starts a correction. `vorher` is the
// rebuild mark the caller wants back in place.
void Parametereditor::Ablehnen(VbBool vorher) {
    editierung_.WertUngueltig = kWahr;
    Status(Text(19, 6), kHellrot);
    editierung_.TabelleNeuAufbau = vorher;
}

void Parametereditor::KopfUndKnoepfe() {
    Editierzustand& e = editierung_;
    e.ZeileEditiert = kFalsch;
    e.WertGeaendert = kFalsch;
    // Bold comes before the centring: the headline sizes itself to its text, so the font decides
    // the width used below.
    headline.SetFontBold(true);
    headline.SetTop(20);
    headline.SetLeft((ScaleWidth() - headline.Width()) / 2);
    ReadDatei.SetEnabled(true);
    ReadStandard.SetEnabled(true);
    WriteDatei.SetEnabled(true);
    Abbruch.SetEnabled(true);
    const bool offen = PortOffen();
    ReadMaschine.SetEnabled(offen);
    WriteMaschine.SetEnabled(offen);
}

// Prepares a write: lock, check the open entry, ask. On true the actions stay locked and the
// running mark is untouched, so the caller must release both when the transfer ends.
bool Parametereditor::SchreibenBeginnen(std::uint64_t start) {
    AktionenSperren();
    if (!EintragUebernehmen()) {
        AktionenFreigeben();
        if (Visible()) Tabelle.SetFocus();
        VorgangLaeuft = false;
        return false;
    }
    const bool ja = Nachfragen(start);
    // The window was closed during a question. Buttons and running mark are left alone, since they
    // may already belong to a new opening.
    if (Beendet(start)) {
        Status("", kGrau);
        return false;
    }
    if (!ja) {
        AktionenFreigeben();
        Status(Text(29, 6), kHellrot);
        VorgangLaeuft = false;
    }
    return ja;
}

// Asks up to three questions in turn: wrong machine type, image not marked valid, file values
// outside their limits. A No ends the chain, so the later questions are not put. A close ends a
// pending question too, which is why the caller tests Beendet before it trusts the answer.
bool Parametereditor::Nachfragen(std::uint64_t start) {
    bool ja = true;
    if (p_.auswahl.MaschinenTypPasst != kWahr)
        ja = a_.Meldung()
                 .JaNeinFragen(shell::Farbart::Keine, Text(41, 6),
                               [this, start] { return Beendet(start); })
                 .Ja();
    // The mark is kept per module type: AbbildVorbereiten clears it at opening and a value file
    // that was read sets it.
    if (ja && !Gesetzt(p_.abbilder.ParameterGueltig[ModulTyp()])) {
        ja = a_.Meldung()
                 .JaNeinFragen(shell::Farbart::Keine, Text(42, 6),
                               [this, start] { return Beendet(start); })
                 .Ja();
        a_.Meldung().MeldungAusblenden();
    }
    // Values a file brought outside their limits go out only on yes; No is the default button.
    if (const std::vector<int> zeilen = DateiwerteAusserhalb(); ja && !zeilen.empty())
        ja =
            TrotzdemSchreiben(a_, Dateiwertliste(zeilen), [this, start] { return Beendet(start); });
    return ja;
}

// --- value files and defaults ---

void Parametereditor::ReadStandard_Click() {
    // Noted before anything that can wait, so a close during a message can be told from a close
    // before this click.
    const std::uint64_t start = schliessungen_;
    Abgebrochen = false;
    VorgangLaeuft = true;
    Status("", kGrau);
    AktionenSperren();
    const bool genommen = StandardLoad();
    // The table is filled again whether or not the defaults were taken, so it shows what the image
    // now holds.
    TabelleFuellen();
    // A default file is a file: values it brought outside their limits are named as a value
    // file's are, marked, and asked about before a write sends them.
    if (genommen && !DateiwerteMelden(start)) return;
    if (genommen)
        a_.Meldung().MeldungAnzeigen(shell::Knopfart::Keine, shell::Farbart::Keine, Text(14, 6));
    AktionenFreigeben();
    VorgangLaeuft = false;
}

// Starts a file action and runs the file dialog. The result is a path, "ok" or "ABBRUCH",
// depending on the mode and the answer. DateiVorgangBeenden has to follow, unless the window was
// closed meanwhile.
std::string Parametereditor::DateiVorgangBeginnen(const char* modus, int anzahl) {
    Status("", kGrau);
    AktionenSperren();
    Abgebrochen = false;
    VorgangLaeuft = true;
    return a_.Fenster<shell::File_SaveOpen>().FileSaveOpen(
        modus, Dateiendung, anzahl, p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner, Rootpfad,
        WertdateischreiberVon(a_));
}

void Parametereditor::DateiVorgangBeenden() {
    AktionenFreigeben();
    if (Visible()) Tabelle.SetFocus();
    VorgangLaeuft = false;
}

void Parametereditor::ReadDatei_Click() {
    const std::uint64_t start = schliessungen_;
    const std::string pfad = DateiVorgangBeginnen("Open", 0);
    // A cancelled dialog skips the reading but still releases the buttons below. A false result
    // leaves at once, without touching buttons or focus.
    if (pfad != "ABBRUCH" && !WertdateiUebernehmen(pfad, start)) return;
    DateiVorgangBeenden();
}

bool Parametereditor::WertdateiUebernehmen(const std::string& pfad, std::uint64_t start) {
    const Wertdateilesung lesung =
        pfad.empty() ? Wertdateilesung{} : WertdateiLesen(a_, pfad, Dateilaenge());
    if (lesung.stand == Wertdateistand::Gelesen) {
        // The order matters: the bytes go into the image first, then the values outside their
        // limits are noted from it, and the table is filled last so that it shows the new state.
        DateiUebernehmen(lesung.bytes);
        DateiwerteNotieren();
        Status(Text(25, 6), kHellgruen);
        TabelleFuellen();
        // A file that was read counts as a valid source, which spares the question about an
        // invalid image before the next write.
        p_.abbilder.ParameterGueltig[ModulTyp()] = kWahr;
        dateiGesperrt_ = false;
        return DateiwerteMelden(start);
    }
    // A short or missing file stays as it is; the image too.
    a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(15, 6),
                             [this, start] { return Beendet(start); });
    return true;
}

void Parametereditor::WriteDatei_Click() {
    const std::string ergebnis = DateiVorgangBeginnen("Save", Speicheranzahl());
    // Anything other than "ok" is shown as not saved.
    if (ergebnis == "ok") {
        Status(Text(26, 6), kHellgruen);
    } else {
        Status(Text(43, 6), kHellrot);
    }
    DateiVorgangBeenden();
}

// --- the table's events ---

void Parametereditor::Tabelle_RowColChange() {
    Editierzustand& e = editierung_;
    // While code rebuilds the table, its cursor moves are not the technician's and must not check
    // or move anything.
    if (Gesetzt(e.TabelleNeuAufbau)) return;
    if (Gesetzt(e.ZeileEditiert)) {
        e.ZeileEditiert = kFalsch;
        // The table's row is taken over just while a row is being edited; otherwise the row set by
        // code in EditZeile stands and is validated below.
        e.EditZeile = static_cast<std::int16_t>(Tabelle.Row());
        e.EditierungOffen = kFalsch;
        if (Gesetzt(e.WertGeaendert)) {
            e.WertGeaendert = kFalsch;
            EingabePruefenUndMarkeNachfuehren();
        }
    }
    const bool merken = ZeileAltMerken();
    if (Gesetzt(e.WertUngueltig)) {
        // A refused value holds the row.
        if (merken) e.EditZeileAlt = e.EditZeile;
        e.ZeileEditiert = kWahr;
        // ParameterZeile is updated at the very end of this method, so here it still names the row
        // being left, and the cursor goes back to the refused value.
        Cursor(Tabelle, e).Setzen(e.ParameterZeile + 1);
        return;
    }
    const int grenze = Zeilengrenze();
    int zeile = e.EditZeile;
    // A row outside the table falls back to the remembered one if that is still in range,
    // otherwise to row 1.
    if (zeile <= 0 || zeile > grenze)
        zeile = merken && e.EditZeileAlt >= 1 && e.EditZeileAlt <= grenze ? e.EditZeileAlt : 1;
    const int vorher = e.ParameterZeile + 1;
    // Skips rows that cannot be chosen, in the direction of travel. Leaving row 4 for 5, with 5
    // and 6 not selectable, ends on 7; coming from 7 to 6 ends on 4. At the table's edge the
    // search returns to the row it came from, which ends the loop.
    while (!Waehlbar(zeile - 1) && zeile != vorher) {
        if (zeile > vorher) {
            zeile = zeile >= grenze ? vorher : zeile + 1;
        } else {
            zeile = zeile <= 1 ? vorher : zeile - 1;
        }
    }
    e.EditZeile = static_cast<std::int16_t>(zeile);
    if (merken) e.EditZeileAlt = e.EditZeile;
    // From here on Tabelle_KeyDown writes to the new row.
    e.ParameterZeile = static_cast<std::int16_t>(zeile - 1);
    Cursor(Tabelle, e).Setzen(zeile);
    e.ZeileEditiert = kWahr;
}

void Parametereditor::Tabelle_KeyDown(int& keyCode, int shift) {
    Editierzustand& e = editierung_;
    Tabelle.SetToolTipText("");
    if (HinweisOffen) return;
    if (keyCode == kTasteF12) {
        if (SichtbareZeilen == 0) return;
        // With this mark off, a row change raised while the header is rebuilt does not check a
        // half-typed entry.
        e.ZeileEditiert = kFalsch;
        e.ErweiterteAnsicht = Gesetzt(e.ErweiterteAnsicht) ? kFalsch : kWahr;
        Tabellenkopf();
        Info.SetCaption(Text(Gesetzt(e.ErweiterteAnsicht) ? 28 : 27, 6));
        return;
    }
    if (keyCode == kTasteEnter) {
        const int zeile = Tabelle.Row();
        // Enter just moves down; the entry itself is checked in Tabelle_RowColChange.
        if (zeile >= 1 && zeile < Zeilengrenze()) Tabelle.SetRow(zeile + 1);
        return;
    }
    // A reference to the stored display text, so the edits below change the list itself and not
    // just the table cell.
    std::string& anzeige = Anzeigetext(e.ParameterZeile);
    bool minus = false;
    // The first key of an entry: the old text is put aside and the field emptied, so typing
    // replaces the value rather than adding to it.
    if (!Gesetzt(e.EditierungOffen)) {
        e.ZeileEditiert = kWahr;
        e.EditierungOffen = kWahr;
        e.WertGeaendert = kWahr;
        if (Gesetzt(e.WertUngueltig)) {
            // The key only clears the refusal; the sign of the entry stays.
            e.WertUngueltig = kFalsch;
        } else {
            // Saved just when no refusal is pending. After a refusal the field holds the refused
            // text, and the text saved earlier is the one to come back to.
            GesicherterText = anzeige;
            if (MinusErlaubt()) {
                // A minus is recognised as the first key of an entry and then stands as its whole
                // text so far; later keys go through TasteAnwenden.
                minus = Minustaste(keyCode);
                e.EingabeNegativ = minus ? kWahr : kFalsch;
            }
        }
        anzeige.clear();
        Status("", kGrau);
    }
    if (minus)
        anzeige = "-";
    else if (shift == 0)
        TasteAnwenden(keyCode, anzeige);
    if (anzeige.empty()) {
        // The entry is withdrawn.
        e.EditierungOffen = kFalsch;
        e.WertGeaendert = kFalsch;
        // With "250" in the field, typing 7 shows "7"; once that is deleted again, "250" returns
        // and no check is due.
        anzeige = GesicherterText;
    }
    // One is added because table row 0 is the header.
    Tabelle.SetTextMatrix(e.ParameterZeile + 1, 10, anzeige);
}

void Parametereditor::Tabelle_MouseDown(int /*button*/, int /*shift*/, ui::Twips /*x*/,
                                        ui::Twips y) {
    if (HinweisOffen) return;
    const int zeile = Tabelle.MouseRow();
    std::string tipp;
    if (zeile >= 1 && zeile < Zeilengrenze()) {
        tipp = Beschreibung(zeile - 1);
        // An "@" in a description stands for a line break in the tool tip.
        for (char& c : tipp)
            if (c == '@') c = '\n';
    }
    Tabelle.SetToolTipText(tipp);
    // The red status of a refused value stays until the value is corrected.
    if (!Gesetzt(editierung_.WertUngueltig)) Status("", kGrau);
    letzteMausY_ = y;
}

void Parametereditor::Tabelle_MouseMove(int /*button*/, int /*shift*/, ui::Twips /*x*/,
                                        ui::Twips y) {
    // The tip goes once the pointer has moved more than 80 twips up or down: after a click at 1000
    // it still stands at 1080 and is cleared at 1081, which becomes the new reference.
    if (std::abs(y - letzteMausY_) > 80) {
        letzteMausY_ = y;
        Tabelle.SetToolTipText("");
    }
}

}  // namespace parameter
