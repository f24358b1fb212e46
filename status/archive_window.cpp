/*
 * Runs the common life of an error-archive window: activation lays it out once per opening and
 * starts a read, the buttons repeat the read or clear the archive, and closing ends the waits. The
 * derived window supplies the grids, the read and the clear, and calls back into the helpers here
 * to post requests and wait for them. Those waits keep the event loop turning, so activation or
 * closing can arrive in the middle of a read; the counter `laeuft_` and the flag
 * SchliessenAngefordert are how the nested calls learn of each other.
 */
#include "status/archive_window.h"

#include <cmath>
#include <utility>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/seconds_counter.h"
#include "shell/refused_post_notice.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace status {

using namespace state;

Fehlerarchivfenster::Fehlerarchivfenster(ui::App& app, std::string name,
                                         shell::Fensterumgebung& umgebung)
    : Form(app, std::move(name)), umgebung_(umgebung) {
    RefreshButton.OnClick = [this] { RefreshButton_Click(); };
    ErrorPuffDelButton.OnClick = [this] { ErrorPuffDelButton_Click(); };
}

void Fehlerarchivfenster::Design() {
    SetBorderStyle(ui::FormBorder::Sizable);
    // Must come before the loop, which runs over the frames created here. The same index is used
    // for labels and grids, so GitterAnlegen has to create one of each per frame.
    GitterAnlegen();
    for (int i = 0; i < FrameErrortabelle.Count(); ++i) {
        FrameErrortabelle[i].SetBackColor(kArchivGelb);
        FrameErrortabelle[i].SetBorderStyle(ui::Border::None);
        LabelErrorTabelle[i].SetBackColor(kArchivGelb);
        LabelErrorTabelle[i].SetForeColor(kArchivBlau);
        LabelErrorTabelle[i].SetFont({"Arial", 12, false});
        LabelErrorTabelle[i].SetAutoSize(true);
        ErrorTabelle[i].SetFontName("Arial");
        ErrorTabelle[i].SetFontBold(true);
        ErrorTabelle[i].SetWordWrap(true);
    }
    Statuszeile.SetAlignment(ui::Align::Center);
    Statuszeile.SetBackColor(kArchivGrau);
    aktiv_ = false;
    layoutErstellt_ = false;
    SchliessenAngefordert = kFalsch;
}

// Indexes the table without a range check, unlike Zelle, which reads an entry outside the tables
// as empty. Callers must stay within index 0..150 and group 0..20.
const std::string& Fehlerarchivfenster::Text(int index, int gruppe) const {
    return P().texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

std::string Fehlerarchivfenster::Zelle(const Zelltext& zelle) const {
    return Aufloesen(zelle, P().texte);
}

void Fehlerarchivfenster::Status(const std::string& text, ui::Color farbe) {
    Statuszeile.SetBackColor(farbe);
    Statuszeile.SetCaption(text);
}

void Fehlerarchivfenster::KnoepfeSchalten(bool an) {
    RefreshButton.SetEnabled(an);
    ErrorPuffDelButton.SetEnabled(an);
}

bool Fehlerarchivfenster::Offline() const { return Gesetzt(P().verbindung.OfflineTestmode); }

// --- activation -----------------------------------------------------------------------------

void Fehlerarchivfenster::OnActivate() {
    Programm& p = P();
    // The suppress flag counts only while the window is already active, so a first activation
    // reads even if the flag is still set. A running read or clear returns here in either case.
    if ((aktiv_ && Gesetzt(p.meldung.AktivierungUnterdruecken)) || Laeuft()) {
        // Back from the message box, or back while the read or clear runs: that one carries on,
        // a second read would post over its pending request.
        p.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    aktiv_ = true;
    BeiAktivierung();
    U().HilfeDateiSetzen(p.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    SetHelpContextID(Hilfekontext());
    // Cleared before Lesen, since a request left from the last closing would make every
    // ArchivLesen return false.
    SchliessenAngefordert = kFalsch;
    p.beschriftungen.AnwendenAuf(*this);
    KnoepfeSchalten(false);
    Status(Text(1, 12), kArchivGruen);
    // Size and position are set once per opening, so a later activation keeps what the user
    // changed. OnQueryUnload resets the flag, and the next opening lays the window out again.
    if (!layoutErstellt_) {
        layoutErstellt_ = true;
        const ui::Twips schirmB = Application().ScreenWidth();
        const ui::Twips schirmH = Application().ScreenHeight();
        SetWidth(static_cast<ui::Twips>(schirmB / p.shell.SkalierungX));
        SetHeight(static_cast<ui::Twips>(schirmH * Hoehenanteil() / p.shell.SkalierungY));
        // Centres with the width and height just set, so it has to follow both.
        Move((schirmB - Width()) / 2, (schirmH - Height()) / 2);
        Layout();
    }
    Lesen();
}

// --- read -----------------------------------------------------------------------------------

void Fehlerarchivfenster::RefreshButton_Click() { Lesen(); }

void Fehlerarchivfenster::Lesen() {
    Programm& p = P();
    ++laeuft_;
    // Lowers the counter on every way out, including an exception; a count left above 0 would
    // block all later activations.
    struct Ende {
        int& zaehler;
        ~Ende() { --zaehler; }
    } ende{laeuft_};
    comm::LeitungBelegen(p);
    KnoepfeSchalten(false);
    Status(Lesetext(), kArchivGruen);
    // Reset before Einlesen, because ArchivLesen only ever sets it; a refusal from an earlier run
    // would otherwise be told again.
    ohneMaschine_ = false;
    Einlesen();
    Status(Text(2, 12), kArchivGrau);
    // Once for the whole read, however many of its reads the seam refused.
    if (ohneMaschine_) shell::KeineMaschineMelden(U(), comm::Postergebnis::NichtOnline);
    KnoepfeSchalten(true);
    comm::LeitungFreigeben(p);
}

bool Fehlerarchivfenster::ArchivLesen(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                                      std::int32_t anzahl, bool ohneVerlust) {
    Programm& p = P();
    const comm::Postergebnis gepostet = comm::LesenPosten(p, code, modul, adresse, anzahl);
    // A refusal for want of a link is noted but does not return: the wait below still decides, and
    // its offline test mode result counts as success.
    if (gepostet == comm::Postergebnis::NichtOnline) ohneMaschine_ = true;
    if (gepostet == comm::Postergebnis::Unzulaessig || gepostet == comm::Postergebnis::Abgebrochen)
        return false;
    const comm::Kommandocodes eigene = comm::Kommandocodes::MitFolgeschritten(code);
    comm::Wartebedingung bedingung;
    // The wait itself does not check the command code. With `ohneVerlust` the extra end condition
    // below does, so a lost request ends the wait and gives false.
    bedingung.erlaubt = comm::Kommandocodes::OhnePruefung();
    bedingung.fertig = &p.postfach.LeseFertig;
    bedingung.zusatzende = [this, &p, eigene, ohneVerlust] {
        return Gesetzt(SchliessenAngefordert) ||
               (ohneVerlust && !eigene.Enthaelt(p.postfach.Kommando));
    };
    const comm::Warteergebnis ergebnis = comm::KommandoAbwarten(p, U().Loop(), bedingung);
    // A close request outweighs an answer that has arrived, so the caller does not go on filling a
    // window that is closing.
    if (Gesetzt(SchliessenAngefordert)) return false;
    return ergebnis == comm::Warteergebnis::Fertig ||
           ergebnis == comm::Warteergebnis::OfflineTestmodus;
}

// --- clear ----------------------------------------------------------------------------------

void Fehlerarchivfenster::ErrorPuffDelButton_Click() {
    // Counted as running before the question is asked, so the activation that follows the message
    // box does not start a read in the middle of the clear.
    ++laeuft_;
    struct Ende {
        int& zaehler;
        ~Ende() { --zaehler; }
    } ende{laeuft_};
    KnoepfeSchalten(false);
    const bool ja = U().JaNeinFragen(Text(4, 12));
    // Stays Fertig when the answer is no or the window is offline; NachLoeschen therefore gets the
    // answer as well and tests both before it reports success.
    Loeschergebnis ergebnis = Loeschergebnis::Fertig;
    if (ja) ZeilenLeeren();
    if (ja && !Offline()) ergebnis = Loeschen();
    NachLoeschen(ja, ergebnis);
    KnoepfeSchalten(true);
}

void Fehlerarchivfenster::NachLoeschen(bool ja, Loeschergebnis ergebnis) {
    if (!ja || Offline()) return;
    if (ergebnis == Loeschergebnis::Fertig)
        StatusText(Text(6, 12));
    else
        FehlschlagZeigen();
}

Loeschergebnis Fehlerarchivfenster::ArchivSchreiben(std::uint8_t code, std::uint8_t modul,
                                                    std::int32_t adresse,
                                                    std::span<const std::uint8_t> daten,
                                                    std::uint8_t codeVon, std::uint8_t codeBis,
                                                    bool mitSchliessen) {
    Programm& p = P();
    comm::LeitungBelegen(p);
    const comm::Postergebnis gepostet = comm::SchreibenPosten(p, code, modul, adresse, daten);
    // Stricter than ArchivLesen: anything but a posted request is a failure, and no wait is
    // started.
    if (gepostet != comm::Postergebnis::Gepostet) return Loeschergebnis::Fehlgeschlagen;
    comm::Wartebedingung bedingung;
    bedingung.erlaubt = comm::Kommandocodes::Bereich(codeVon, codeBis);
    bedingung.fertig = &p.postfach.SchreibFertig;
    if (mitSchliessen) bedingung.zusatzende = [this] { return Gesetzt(SchliessenAngefordert); };
    switch (comm::KommandoAbwarten(p, U().Loop(), bedingung)) {
        case comm::Warteergebnis::Fertig: return Loeschergebnis::Fertig;
        // The close request is the only extra end condition set here, so this result can only mean
        // closing.
        case comm::Warteergebnis::Zusatzende: return Loeschergebnis::Geschlossen;
        default: return Loeschergebnis::Fehlgeschlagen;
    }
}

void Fehlerarchivfenster::FehlschlagZeigen() { Status(Text(37, 1), kArchivHellrot); }

// --- close ----------------------------------------------------------------------------------

void Fehlerarchivfenster::AufAnfrageWarten(int sekunden) {
    Programm& p = P();
    comm::Sekundenzaehlung zaehlung(p.protokoll.Sekunden2);
    // A read counts as in flight until its answer is there or offline test mode is on. Writes
    // count only with a time limit: `sekunden` 0 waits for reads alone and without limit, while 5
    // covers both and gives up after 5 counted seconds.
    const auto imFlug = [&] {
        const Kommandopostfach& pf = p.postfach;
        const bool lesen = (pf.Kommando == comm::KommandoLesen16Anfrage ||
                            pf.Kommando == comm::KommandoLesen16Ergebnis) &&
                           !Gesetzt(pf.LeseFertig) && !Gesetzt(p.verbindung.OfflineTestmode);
        const bool schreiben = sekunden > 0 &&
                               (pf.Kommando == comm::KommandoSchreiben16Anfrage ||
                                pf.Kommando == comm::KommandoSchreiben16Ergebnis) &&
                               !Gesetzt(pf.SchreibFertig);
        return lesen || schreiben;
    };
    while (imFlug() && (sekunden <= 0 || zaehlung.Vergangen() < sekunden)) U().Loop().DoEvents();
}

void Fehlerarchivfenster::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    aktiv_ = false;
    // Set before SchliessenWarten, so that waits already on the stack see the request and end.
    SchliessenAngefordert = kWahr;
    SchliessenWarten();
    layoutErstellt_ = false;
    // Hiding instead of unloading keeps the window object for the next opening; when all windows
    // go, `cancel` is left alone and the unload proceeds.
    if (!Gesetzt(P().meldung.AlleFormsEntladen)) {
        cancel = true;
        Hide();
    }
}

// --- layout helpers -------------------------------------------------------------------------

void Fehlerarchivfenster::Grundbeschriftung(ui::FlexGrid& g, std::span<const int> koepfe,
                                            int zeilen) {
    const Programm& p = P();
    g.SetCols(static_cast<int>(koepfe.size()));
    g.SetRows(zeilen);
    g.SetWordWrap(true);
    for (std::size_t s = 0; s < koepfe.size(); ++s)
        g.SetTextMatrix(0, static_cast<int>(s),
                        p.texte.FehlerTabellenKopf[static_cast<std::size_t>(koepfe[s])]);
    // Row 1 is labelled "t- 0", as row 0 holds the headings.
    for (int z = 1; z < zeilen; ++z) g.SetTextMatrix(z, 0, "t-" + ZahlText(z - 1));
}

void Fehlerarchivfenster::LabelSetzen(int i, const std::string& text) {
    ui::Label& l = LabelErrorTabelle[i];
    l.SetFont({"Arial", 12, false});
    l.SetForeColor(kArchivBlau);
    l.SetAutoSize(true);
    l.SetCaption(text);
    const ui::Frame& f = FrameErrortabelle[i];
    // Needs the caption and font set first, because the automatic size gives the width used for
    // centring.
    l.Move((f.Width() - l.Width()) / 2, 0);
}

void Fehlerarchivfenster::EinzelLayout(int rahmenProzent, std::span<const int> koepfe,
                                       std::span<const int> prozent, int zeilen,
                                       ui::Twips zeilenHoehe, const std::string& label) {
    const ui::Twips w = Width();
    const ui::Twips h = Height();
    ui::Frame& f = FrameErrortabelle[0];
    f.SetWidth(w * rahmenProzent / 100);
    f.SetLeft((w - f.Width()) / 2);
    ui::FlexGrid& g = ErrorTabelle[0];
    Grundbeschriftung(g, koepfe, zeilen);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    const int letzte = static_cast<int>(koepfe.size()) - 1;
    ui::Twips breite = 0;
    // `prozent` needs at least as many entries as `koepfe`. The rounded widths are summed, so the
    // grid becomes exactly as wide as its columns.
    for (int s = 0; s <= letzte; ++s) {
        const ui::Twips b = std::round(f.Width() * prozent[static_cast<std::size_t>(s)] / 100.0);
        g.SetColWidth(s, b);
        g.SetColAlignment(s, ui::grid_align::kCenterCenter);
        g.SetFixedAlignment(s, ui::grid_align::kCenterCenter);
        breite += b;
    }
    for (int z = 1; z < zeilen; ++z) {
        g.SetRowHeight(z, zeilenHoehe);
        g.SetRow(z);
        g.SetCol(letzte);
        g.SetCellAlignment(ui::grid_align::kLeftCenter);
    }
    g.SetRowHeight(0, 2 * zeilenHoehe);
    // One row more than `zeilen` because the heading row is double: 9 rows of 300 give 3000, and a
    // frame of 3600. In a window 9000 high the frame then starts at 810, which is 30 per cent of
    // the centred position 2700.
    const ui::Twips hoehe = zeilenHoehe * (zeilen + 1);
    f.SetHeight(hoehe + 600);
    f.SetTop((h - f.Height()) / 2 * 30 / 100);
    g.Move((f.Width() - breite) / 2, (f.Height() - hoehe) / 2, breite, hoehe);
    LabelSetzen(0, label);
    Statuszeile.SetFont({"Arial", 16, false});
    Statuszeile.Move(0, h - 950, w / 2, 400);
    for (ui::CommandButton* k : {&RefreshButton, &ErrorPuffDelButton}) {
        k->SetFont({"Arial", 15, false});
        k->Move(k->Left(), h - 1350, 2000, 800);
    }
    // Splits the right half into three nearly equal gaps around two buttons of 2000. At a width of
    // 15000 the gap is 1167, putting the buttons at 8667 and 11834.
    const ui::Twips abstand = w / 6 - 2000 * 2 / 3;
    RefreshButton.SetLeft(w / 2 + abstand);
    ErrorPuffDelButton.SetLeft(w / 2 + 2000 + 2 * abstand);
}

}  // namespace status
