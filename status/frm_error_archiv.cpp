/*
 * Shows the error archives of up to eight module positions, one grid each, and clears the whole
 * archive area. GitterAnlegen has to run before ArchivLayout, ArchivSlotLesen and ZeilenLeeren,
 * because these address the grids by index. FehlerarchivLesen walks a table of bus positions and
 * hands the slot of each present module to ArchivSlotLesen, which decodes the mailbox's read
 * buffer into grid rows. Loeschen overwrites the area with zeros block by block, and NachLoeschen
 * turns its result into the status text. A close request is looked at between slots and between
 * blocks.
 */
#include "status/frm_error_archiv.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shell/application.h"
#include "state/programm.h"
#include "comm/mailbox_sharing.h"

namespace status {

using namespace state;

namespace {

constexpr int kStandardSpalten = 5;
// Row 0 carries the headings, which leaves rows 1 to 6 for archive entries.
constexpr int kStandardZeilen = 7;
constexpr int kStandardKoepfe[kStandardSpalten] = {0, 1, 2, 3, 4};
// The shares add up to 99, so the grid stays slightly narrower than its frame and can be centred
// in it.
constexpr int kSpaltenProzent[kStandardSpalten] = {8, 13, 10, 17, 51};
constexpr int kSchreibBlock = 64;

// Counters of the slot readers.
enum Zaehler { kKopfCpu, kFahr, kAsynchron, kFahr2, kClean1, kClean2, kHub1, kHub2, kZubehoer };

}  // namespace

frmErrorArchiv::frmErrorArchiv(ui::App& app, shell::Anwendung& anwendung)
    : frmErrorArchiv(app, anwendung.Umgebung()) {}

frmErrorArchiv::frmErrorArchiv(ui::App& app, shell::Fensterumgebung& umgebung)
    : Fehlerarchivfenster(app, "frmErrorArchiv", umgebung) {}

void frmErrorArchiv::GitterAnlegen() {
    for (int i = 0; i < kGitter; ++i) {
        // The frame comes first because grid and label are placed inside it; they then move and
        // hide together with it.
        ui::Frame& f = FrameErrortabelle.Add(i);
        ErrorTabelle.Add(i).SetContainer(&f);
        LabelErrorTabelle.Add(i).SetContainer(&f);
    }
}

// --- layout ---------------------------------------------------------------------------------

void frmErrorArchiv::ArchivLayout() {
    const Programm& p = P();
    const ui::Twips w = Width();
    const ui::Twips h = Height();
    // Two columns: with w = 10000 a frame is 4800 wide, the left one running from 100 to 4900 and
    // the right one from 5100 to 9900.
    const ui::Twips rahmenB = w * 48 / 100;
    // Four rows share the height: with h = 9900 each frame is 2000 high, and with nothing hidden
    // the tops lie at 200, 2500, 4800 and 7100.
    const ui::Twips rahmenH = (h - 1900) / 4;
    for (int i = 0; i < kGitter; ++i) {
        ui::Frame& f = FrameErrortabelle[i];
        f.SetWidth(rahmenB);
        f.SetHeight(rahmenH);
        if (i < 2) {
            f.Move(i == 0 ? w / 100 : w * 51 / 100, 200);
            f.SetVisible(true);
        } else {
            // Each frame hangs below the one two places earlier, so the loop must run upwards. A
            // hidden frame passes on its own top, which closes the gap: with frame 2 hidden, frame
            // 4 moves into its place.
            const ui::Frame& ueber = FrameErrortabelle[i - 2];
            f.SetLeft(ueber.Left());
            f.SetTop(ueber.Visible() ? ueber.Top() + ueber.Height() + 300 : ueber.Top());
            // Grids 2 to 6 stand for the bus position of the same number, but grid 7 stands for
            // position 9. Grids 0 and 1 are shown whether or not their module is present.
            f.SetVisible(Gesetzt(p.module.ModulVorhanden[static_cast<std::size_t>(i < 7 ? i : 9)]));
        }
    }
    const std::string namen[kGitter] = {Text(1, 2) + "  ",      Text(2, 2) + "  ",
                                        Text(3, 2) + "  /-1  ", Text(3, 2) + "  /-2  ",
                                        Text(4, 2) + "  /-1  ", Text(4, 2) + "  /-2  ",
                                        Text(5, 2) + "  ",      Text(2, 2) + "  /-2"};
    for (int i = 0; i < kGitter; ++i) {
        ui::Frame& f = FrameErrortabelle[i];
        LabelSetzen(i, "  " + namen[i]);
        ui::FlexGrid& g = ErrorTabelle[i];
        Grundbeschriftung(g, kStandardKoepfe, kStandardZeilen);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        ui::Twips breite = 0;
        for (int s = 0; s < kStandardSpalten; ++s) {
            // Each width is rounded on its own, and breite sums the rounded values, so that the
            // grid ends exactly at its last column.
            const ui::Twips b = std::round(f.Width() * kSpaltenProzent[s] / 100.0);
            g.SetColWidth(s, b);
            g.SetColAlignment(s, ui::grid_align::kCenterCenter);
            g.SetFixedAlignment(s, ui::grid_align::kCenterCenter);
            breite += b;
        }
        // The heading row gets double height before the rows are added up; afterwards the grid
        // would come out one row too short.
        g.SetRowHeight(0, 2 * g.RowHeight(1));
        ui::Twips hoehe = 0;
        for (int z = 0; z < kStandardZeilen; ++z) hoehe += g.RowHeight(z);
        for (int z = 1; z < kStandardZeilen; ++z) {
            // Cell alignment acts on the current cell, hence the selection first. Only the error
            // text in column 4 is set to the left.
            g.SetRow(z);
            g.SetCol(4);
            g.SetCellAlignment(ui::grid_align::kLeftCenter);
        }
        g.Move((f.Width() - breite) / 2, (f.Height() - hoehe) / 2 + 80, breite, hoehe);
    }
    Statuszeile.SetFont({"Arial", 12, false});
    Statuszeile.Move(0, h - 700, w / 2, 300);
    for (ui::CommandButton* k : {&RefreshButton, &ErrorPuffDelButton}) {
        k->SetFont({"Arial", 12, false});
        k->SetWidth(1600);
        k->SetHeight(600);
        k->SetTop(h - 1000);
    }
    // Spreads two buttons of 1600 over the right half with three equal gaps, (w/2 - 3200) / 3.
    // With w = 15000 that is about 1434; below a width of about 6400 the gap turns negative.
    const ui::Twips abstand = w / 6 - 1600 * 2 / 3;
    RefreshButton.SetLeft(w / 2 + abstand);
    ErrorPuffDelButton.SetLeft(w / 2 + 1600 + 2 * abstand);
}

// --- read -----------------------------------------------------------------------------------

std::string frmErrorArchiv::Lesetext() const {
    return Text(1, 12) + " " + Text(1, 2) + " " + Text(3, 12);
}

void frmErrorArchiv::FehlerarchivLesen() {
    const Programm& p = P();
    // The variant at address 1 decides which slot is read for bus position 1, under which name,
    // and which simulation counter goes with it.
    const int variante = p.module.ModulVarianteNachAdresse[1];
    struct Schritt {
        int bus;
        std::string name;
        ArchivSlot slot;
        int zaehler;
    };
    // The table's order is the order of reading; position 9 follows position 1, as both carry the
    // same module text.
    const std::vector<Schritt> schritte{
        {0, {}, KopfSlot(), kKopfCpu},
        {1, variante == 2 ? Text(9, 2) : Text(2, 2), FahrSlot(variante),
         variante == 2 ? kAsynchron : kFahr},
        {9, Text(2, 2) + "/-2", Fahr2Slot(), kFahr2},
        {2, Text(3, 2) + "/-1", CleanSlot(1), kClean1},
        {3, Text(3, 2) + "/-2", CleanSlot(2), kClean2},
        {4, Text(4, 2) + "/-1", HubSlot(1), kHub1},
        {5, Text(4, 2) + "/-2", HubSlot(2), kHub2},
        {6, Text(5, 2), ZubehoerSlot(), kZubehoer},
    };
    for (const Schritt& s : schritte) {
        // Once closing is requested, the remaining steps are passed over without touching the
        // machine. The grid of an absent module is not written.
        if (!Gesetzt(p.module.ModulVorhanden[static_cast<std::size_t>(s.bus)]) ||
            Gesetzt(SchliessenAngefordert))
            continue;
        // Position 0 has no name in the table, so the status line stays as it was for it.
        if (s.bus != 0) StatusText(Text(1, 12) + " " + s.name + " " + Text(3, 12));
        ArchivSlotLesen(s.slot, s.zaehler);
    }
}

void frmErrorArchiv::ArchivSlotLesen(const ArchivSlot& slot, int zaehler) {
    const Programm& p = P();
    // A failed read leaves the grid as it is, including a red mark from earlier.
    if (!ArchivLesen(5, 0, slot.slotAdresse, kArchivSlotLaenge, true)) return;
    // This is a view into the mailbox, not a copy, so the slot has to be decoded before the next
    // read fills the buffer again.
    const std::span<const std::uint8_t> daten(p.postfach.LeseDaten.data(), kArchivSlotLaenge);
    ui::FlexGrid& g = ErrorTabelle[slot.gitter];
    // The back colour applies to the current cell, so row 1, column 4 is selected here for both
    // outcomes below.
    g.SetRow(1);
    g.SetCol(4);
    auto eintraege = RingEintraege(daten);
    // Without a valid ring pointer there is no order to show the entries in: the message goes into
    // the first text cell and the other cells keep their contents.
    if (!eintraege) {
        g.SetCellBackColor(kArchivRot);
        g.SetTextMatrix(1, 4, Zelle(UngueltigerZeigerText()));
        return;
    }
    // A valid read takes the red mark of an earlier one back.
    g.SetCellBackColor(0);
    for (std::size_t j = 0; j < eintraege->size(); ++j) {
        StandardEintrag e = (*eintraege)[j];
        // Simulated codes count on across reads: if a slot yields six entries, the first read
        // after activation shows 1 to 6 and the next one 7 to 12.
        if (Offline()) e.code = ++SimulationsZaehler[static_cast<std::size_t>(zaehler)];
        const SlotZeile z = ArchivZeile(slot, e);
        const int zeile = static_cast<int>(j) + 1;
        g.SetTextMatrix(zeile, 3, z.zeitstempel);
        g.SetTextMatrix(zeile, 2, z.code);
        g.SetTextMatrix(zeile, 1, Zelle(z.bezeichnung));
        g.SetTextMatrix(zeile, 4, Zelle(z.fehlertext));
    }
}

// --- clear ----------------------------------------------------------------------------------

void frmErrorArchiv::ZeilenLeeren() {
    for (int i = 0; i < kGitter; ++i) {
        // Starts at 1 in both directions to keep the headings and column 0. Only texts are
        // emptied; a red cell keeps its colour until a valid read.
        for (int z = 1; z < kStandardZeilen; ++z) {
            for (int s = 1; s < kStandardSpalten; ++s) ErrorTabelle[i].SetTextMatrix(z, s, "");
        }
    }
}

Loeschergebnis frmErrorArchiv::Loeschen() {
    Programm& p = P();
    Status(Text(5, 12), kArchivGruen);
    const std::vector<std::uint8_t> nullen(kSchreibBlock, 0);
    const int ende = kArchivBereichAdresse + kArchivBereichLaenge;
    Loeschergebnis ergebnis = Loeschergebnis::Fertig;
    for (int a = kArchivBereichAdresse; a < ende; a += kSchreibBlock) {
        // Checked before each block, so a failed write or an abort stops the rest. The close
        // request is tested last and therefore wins over an abort. Blocks already written stay
        // zero.
        if (p.postfach.KommAbbruch == 1) ergebnis = Loeschergebnis::Fehlgeschlagen;
        if (Gesetzt(SchliessenAngefordert)) ergebnis = Loeschergebnis::Geschlossen;
        if (ergebnis != Loeschergebnis::Fertig) break;
        // The last block is cut to what is left, so that nothing behind the archive area is
        // overwritten.
        const int anzahl = std::min(ende - a, kSchreibBlock);
        ergebnis = ArchivSchreiben(11, 0, a, std::span(nullen.data(), anzahl), 11, 12, true);
    }
    // Reached on every outcome, since the loop is left by break and not by return.
    comm::LeitungFreigeben(p);
    return ergebnis;
}

void frmErrorArchiv::NachLoeschen(bool ja, Loeschergebnis ergebnis) {
    // A clear cut short by closing counts as not finished too. With ja false, or offline, the
    // result is ignored and the grey text appears.
    if (ja && !Offline() && ergebnis != Loeschergebnis::Fertig)
        FehlschlagZeigen();
    else
        Status(Text(6, 12), kArchivGrau);
}

}  // namespace status
