/*
 * Lets the user pick source files, runs an external converter program on them and shows the
 * outcome per file in a grid. The mode, read from the derived window, selects a data row with
 * folder, filter, program, naming rule and kind of conversion. Oeffnen fills two parallel name
 * lists and enables the conversion; Umwandeln works through them and then locks itself until files
 * are opened again. Row r of the grid belongs to list index r - 1, since row 0 is the heading.
 */
#include "firmware/converters/frm_outside_converter.h"

#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "firmware/frame/activation_step.h"
#include "firmware/frame/converter_layout.h"
#include "firmware/image/firmware_image.h"
#include "platform/host_files.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace firmware {

namespace {

namespace fs = std::filesystem;
using state::Gesetzt;

constexpr int kSichtbareZeilen = 5;

// The size test must come first, because the subtraction is unsigned and would wrap around for a
// text shorter than the ending.
bool EndetAuf(const std::string& text, std::string_view ende) {
    return text.size() >= ende.size() &&
           text.compare(text.size() - ende.size(), ende.size(), ende) == 0;
}

}  // namespace

// The row count serves twice: as the size of the grid and as the limit given to the file
// selection, so that each chosen file has a row.
Aussenkonverter::Aussenkonverter(ui::App& app, shell::Anwendung& anwendung, std::string name,
                                 std::string titel, int zeilen)
    : ui::Form(app, std::move(name)), a_(anwendung), titel_(std::move(titel)), zeilen_(zeilen) {
    Command1.OnClick = [this] { Command1_Click(); };
    Command2.OnClick = [this] { Command2_Click(); };
    Command3.OnClick = [this] { Command3_Click(); };
    Command5.OnClick = [this] { Command5_Click(); };
}

void Aussenkonverter::Design() {
    SetCaption(titel_);
    Label1.SetAutoSize(true);
    Command1.SetCaption("Quelltextdatei(en)  öffnen");
    Command2.SetCaption("Datei(en) konvertieren  und abspeichern ");
    Command2.SetEnabled(false);
    Command3.SetCaption("Quelltextdatei(en)  schließen");
    Command3.SetDefault(true);
    Command5.SetCaption(" Abbruch");
    MSFlexGrid1.SetCols(3);
    // One row more than there are files, for the heading.
    MSFlexGrid1.SetRows(zeilen_ + 1);
    MSFlexGrid1.SetFixedRows(1);
    MSFlexGrid1.SetFixedCols(0);
    FensterAktiviert = false;
    DateiAnzahl = 0;
    DateiNamen.clear();
    BasisNamen.clear();
    QuellOrdner.clear();
    ProgrammOrdner.clear();
    DatumsZusatz.clear();
    Rueckgabewert = 0;
}

void Aussenkonverter::ObjektePositionieren() {
    KonverterRahmenAnordnen(*this, a_.P(), {&Command1, &Command2, &Command3, &Command5});
    const ui::Twips w = ScaleWidth();
    const ui::Twips h = ScaleHeight();
    // Remembers the mode the window was laid out for; MenueAufruf compares against it to notice a
    // change.
    eingerichtet_ = Modus();
    // The caption is set before the move because the label sizes itself and the centring uses its
    // width.
    Label1.SetCaption(std::string(DatenVon(eingerichtet_).label));
    Label1.Move((w - Label1.Width()) / 2, static_cast<ui::Twips>(h * 0.08));

    MSFlexGrid1.SetFixedAlignment(0, ui::grid_align::kCenterCenter);
    MSFlexGrid1.SetFixedAlignment(1, ui::grid_align::kCenterCenter);
    MSFlexGrid1.SetFixedAlignment(2, ui::grid_align::kCenterCenter);
    MSFlexGrid1.SetColAlignment(0, ui::grid_align::kCenterCenter);
    MSFlexGrid1.SetColAlignment(1, ui::grid_align::kLeftCenter);
    MSFlexGrid1.SetColAlignment(2, ui::grid_align::kLeftCenter);
    MSFlexGrid1.SetWordWrap(true);
    MSFlexGrid1.SetRowHeight(0, 500);
    for (int r = 1; r <= zeilen_; ++r) MSFlexGrid1.SetRowHeight(r, 450);
    MSFlexGrid1.SetColWidth(0, 800);
    MSFlexGrid1.SetColWidth(1, 4000);
    MSFlexGrid1.SetColWidth(2, 6500);
    const ui::Twips gitterBreite = 800 + 4000 + 6500;
    // The height covers the heading and five rows, 500 + 450 * 5 = 2750, whatever zeilen_ is. A
    // window with 24 rows therefore shows only part of its grid at once.
    const ui::Twips gitterHoehe = 500 + 450 * kSichtbareZeilen;
    MSFlexGrid1.Move((w - gitterBreite) / 2, static_cast<ui::Twips>(h * 0.3), gitterBreite,
                     gitterHoehe);
    MSFlexGrid1.SetTextMatrix(0, 0, "Datei-Nr.");
    MSFlexGrid1.SetTextMatrix(0, 1, "Datei-Namen");
    MSFlexGrid1.SetTextMatrix(0, 2, "Bearbeitungszustand");
    Command3.SetEnabled(false);
}

void Aussenkonverter::OnActivate() {
    KonverterAktivieren(a_, *this, FensterAktiviert,
                        {&Command1, &Command2, &Command3, &Command5, &Label1});
}

void Aussenkonverter::OnQueryUnload(bool& /*cancel*/, ui::UnloadMode /*mode*/) {
    FensterAktiviert = false;
}

// Calling the menu entry again in the same mode leaves the open list alone. When the mode has
// changed, the files were chosen for another converter, so they are dropped and the label is set
// and centred anew.
void Aussenkonverter::MenueAufruf() {
    if (!Loaded() || Modus() == eingerichtet_) return;
    closedatei();
    eingerichtet_ = Modus();
    Label1.SetCaption(std::string(DatenVon(eingerichtet_).label));
    Label1.SetLeft((ScaleWidth() - Label1.Width()) / 2);
}

// Stops at the smaller of the two limits and starts at 1, so the heading stays.
void Aussenkonverter::ZeilenLeeren(int bis) {
    for (int r = 1; r <= bis && r <= zeilen_; ++r) {
        for (int c = 0; c < 3; ++c) MSFlexGrid1.SetTextMatrix(r, c, "");
    }
}

// A row outside the grid is ignored, so callers need not check it.
void Aussenkonverter::StatusSetzen(int zeile, std::string_view text) {
    if (zeile >= 1 && zeile <= zeilen_) MSFlexGrid1.SetTextMatrix(zeile, 2, std::string(text));
}

// Returns the window to the state before opening. The rows are emptied before the count is reset,
// because the count says how many of them are in use.
void Aussenkonverter::closedatei() {
    ZeilenLeeren(DateiAnzahl);
    DateiAnzahl = 0;
    DateiNamen.clear();
    BasisNamen.clear();
    Command2.SetEnabled(false);
    Command3.SetEnabled(false);
    Command1.SetEnabled(true);
}

void Aussenkonverter::Command1_Click() {
    closedatei();
    Oeffnen(Modus());
}

void Aussenkonverter::Command2_Click() { Umwandeln(Modus()); }

void Aussenkonverter::Command5_Click() {
    closedatei();
    Unload();
}

// Fills the name lists from the file dialog and decides which buttons are usable. Leaving early,
// after a cancelled dialog or a refused selection, keeps the conversion button disabled, since
// Command1_Click has closed the old list beforehand.
void Aussenkonverter::Oeffnen(Konvertermodus modus) {
    const Modusdaten& m = DatenVon(modus);
    // Empties the whole grid, not just the listed rows, because the notice about an incomplete
    // selection can stand one row below the list.
    ZeilenLeeren(zeilen_);
    QuellOrdner = kWurzel + std::string(m.ordner);
    // The program folder stays at the mode's default, while QuellOrdner is replaced below by the
    // folder the user chose. Umwandeln therefore finds the converter even when the sources lie
    // elsewhere.
    ProgrammOrdner = QuellOrdner;
    CommonDialog1.SetFilter(std::string(m.filter));
    CommonDialog1.SetInitDir(QuellOrdner);
    CommonDialog1.SetFlags(ui::dialog_flag::kExplorer | ui::dialog_flag::kAllowMultiSelect |
                           ui::dialog_flag::kHideReadOnly);
    CommonDialog1.ShowOpen();
    if (CommonDialog1.FileName().empty()) return;
    std::optional<Quellauswahl> auswahl = QuellenAusDialog(a_, CommonDialog1, zeilen_);
    // The empty name is what marks a cancelled dialog above, so the old choice is removed before
    // the next opening.
    CommonDialog1.SetFileName("");
    if (!auswahl) return;
    QuellOrdner = auswahl->ordner;

    DateiNamen.clear();
    BasisNamen.clear();
    bool sprachdatei = false;
    bool menuedatei = false;
    for (const std::string& name : auswahl->namen) {
        const std::string basis = BasisNameVon(name);
        // Decides what the grid shows and what the converter later gets. Both lists grow by one
        // entry in each case, because Umwandeln uses the same index for both.
        switch (m.namen) {
            case Namensregel::NameUndBasis:
                DateiNamen.push_back(name);
                BasisNamen.push_back(basis);
                break;
            case Namensregel::NurBasis:
                DateiNamen.push_back(basis);
                BasisNamen.push_back(basis);
                break;
            case Namensregel::NurName:
                DateiNamen.push_back(name);
                // An empty entry keeps the lists equally long; Umwandeln puts the output name into
                // the first one.
                BasisNamen.emplace_back();
                sprachdatei = sprachdatei || EndetAuf(name, ".lang");
                menuedatei = menuedatei || name == "menues.men";
                break;
        }
    }
    DateiAnzahl = static_cast<int>(DateiNamen.size());
    for (int r = 1; r <= DateiAnzahl; ++r) {
        MSFlexGrid1.SetTextMatrix(r, 0, std::to_string(r));
        MSFlexGrid1.SetTextMatrix(r, 1, DateiNamen[static_cast<std::size_t>(r - 1)]);
        MSFlexGrid1.SetTextMatrix(r, 2, std::string(kGeoeffnet));
    }
    if (DateiAnzahl == 0) return;
    Command1.SetEnabled(false);
    Command3.SetEnabled(true);
    // This kind of conversion needs "menues.men" and at least one ".lang" file, both compared with
    // regard to case. With three files chosen and one kind missing, the notice goes into row 4 and
    // the conversion stays disabled, while closing remains possible.
    if (m.umwandlung == Umwandlung::EinmalFuerAlle && !(menuedatei && sprachdatei)) {
        // The row after the list; with a full grid its last row.
        StatusSetzen(std::min(DateiAnzahl + 1, zeilen_), kUnvollstaendig);
        return;
    }
    Command2.SetEnabled(true);
}

std::string Aussenkonverter::DatumsZusatzBilden() const {
    return "(" + platform::DateDigits(a_.Heute()) + ")";
}

std::string Aussenkonverter::HostDateiIn(const std::string& ordner, const std::string& name) const {
    return HostDatei(a_, ordner, name);
}

// Returns the program's result and also keeps it in Rueckgabewert. The callers take 0 as success
// and anything else as failure.
std::int32_t Aussenkonverter::Starten(std::vector<std::string> argumente) {
    Rueckgabewert = shell::ShellUndWarten(a_, std::move(argumente), 4, true, starter_,
                                          a_.HostPfad(QuellOrdner));
    return Rueckgabewert;
}

// Runs the conversion in one of three ways: one start per file with a rename afterwards, one start
// per file with the dated name as an argument, or a single start for all files. A failed file is
// marked in its row and the loop goes on with the next.
void Aussenkonverter::Umwandeln(Konvertermodus modus) {
    const Modusdaten& m = DatenVon(modus);
    Command1.SetEnabled(false);
    Command2.SetEnabled(false);
    const std::string programm = HostDateiIn(ProgrammOrdner, std::string(m.programm));

    switch (m.umwandlung) {
        case Umwandlung::MitUmbenennung:
            for (int i = 0; i < DateiAnzahl; ++i) {
                const std::size_t n = static_cast<std::size_t>(i);
                // A result of 0 is not enough here: the row shows success only if the expected
                // output file exists and could also be renamed.
                bool erfolg = Starten({programm, HostDateiIn(QuellOrdner, DateiNamen[n])}) == 0;
                if (erfolg) {
                    DatumsZusatz = DatumsZusatzBilden();
                    // The converter's output, found without regard to case as the system did;
                    // a dated result of the same day is replaced.
                    const fs::path aus = a_.HostPfad(QuellOrdner + "\\" + BasisNamen[n] + ".HEX");
                    const fs::path neu =
                        HostDateiIn(QuellOrdner, BasisNamen[n] + DatumsZusatz + ".HEX");
                    std::error_code fehler;
                    erfolg = platform::IsFile(aus);
                    // The error code overload reports a failed rename in fehler instead of
                    // throwing, so the remaining files are still converted.
                    if (erfolg) fs::rename(aus, neu, fehler);
                    erfolg = erfolg && !fehler;
                }
                StatusSetzen(i + 1, erfolg ? kErfolg : kFehler);
            }
            break;
        case Umwandlung::MitDatiertemNamen: {
            // By that name, or with ".exe" when only that exists.
            std::string a43 = programm;
            if (!platform::IsFile(a43) && platform::IsFile(a43 + ".exe")) a43 += ".exe";
            for (int i = 0; i < DateiAnzahl; ++i) {
                const std::size_t n = static_cast<std::size_t>(i);
                DatumsZusatz = DatumsZusatzBilden();
                // The date is appended to the stored name itself. A second run over the same list
                // would append it twice, which the conversion button prevents by staying disabled
                // until files are opened again.
                BasisNamen[n] += DatumsZusatz;
                const bool erfolg =
                    Starten({a43, HostDateiIn(QuellOrdner, DateiNamen[n]), BasisNamen[n]}) == 0;
                StatusSetzen(i + 1, erfolg ? kErfolg : kFehler);
            }
            break;
        }
        case Umwandlung::EinmalFuerAlle: {
            DatumsZusatz = DatumsZusatzBilden();
            // The first entry, empty until now, becomes the common output name passed to the
            // program.
            if (!BasisNamen.empty()) BasisNamen[0] = "TextDatei" + DatumsZusatz;
            const fs::path original = programm;
            const fs::path kopie = HostDateiIn(QuellOrdner, std::string(m.programm));
            std::error_code fehler;
            // The sources may lie in the program's own folder: then it runs where it is and
            // stays there.
            const bool selbst = platform::IsFile(kopie) && fs::equivalent(original, kopie, fehler);
            // Starts as true when the program already lies in the source folder, in which case no
            // copy is made and none is removed at the end.
            bool kopiert = selbst;
            if (!selbst) {
                // The comparison above may have left an error behind; clearing it makes the test
                // below speak of the copy alone.
                fehler.clear();
                kopiert =
                    platform::IsFile(original) &&
                    fs::copy_file(original, kopie, fs::copy_options::overwrite_existing, fehler) &&
                    !fehler;
            }
            if (kopiert) {
                // There is one start and one result for the whole list, so all rows get the same
                // status.
                const bool erfolg =
                    Starten({kopie.string(), BasisNamen.empty() ? std::string() : BasisNamen[0]}) ==
                    0;
                for (int i = 0; i < DateiAnzahl; ++i)
                    StatusSetzen(i + 1, erfolg ? kErfolg : kFehler);
            } else {
                for (int i = 0; i < DateiAnzahl; ++i) StatusSetzen(i + 1, kDir2hexFehlt);
            }
            // The copy goes in every case, also when it did not start.
            if (!selbst) {
                // A failed removal is ignored and does not change the status already shown. The
                // condition around it protects the original, because kopie names the program
                // itself when both folders are the same.
                std::error_code egal;
                fs::remove(kopie, egal);
            }
            break;
        }
    }
    Command1.SetEnabled(true);
    // Opening is allowed again, but converting is not: the names may now carry the date, and a new
    // selection rebuilds them.
    Command2.SetEnabled(false);
}

hybridkonverter::hybridkonverter(ui::App& app, shell::Anwendung& anwendung)
    : Aussenkonverter(app, anwendung, "hybridkonverter",
                      "Konvertierung Firmware/Texte Hybridsteuerung", 5) {}

// The flag is read on each call, so the mode can change while the window is loaded; MenueAufruf is
// what brings label and list into line with it.
Konvertermodus hybridkonverter::Modus() const {
    return Gesetzt(a_.P().firmware.KonvHybridFirmware) ? Konvertermodus::HybridFirmware
                                                       : Konvertermodus::HybridTexte;
}

kompaktKonverter::kompaktKonverter(ui::App& app, shell::Anwendung& anwendung)
    : Aussenkonverter(app, anwendung, "kompaktKonverter",
                      "Konvertierung Firmware/Texte Kompaktsteuerung", 24) {}

// Works like the hybrid window but with its own flag; an unset flag means texts.
Konvertermodus kompaktKonverter::Modus() const {
    return Gesetzt(a_.P().firmware.KonvKompaktFirmware) ? Konvertermodus::KompaktFirmware
                                                        : Konvertermodus::KompaktTexte;
}

// No title of its own: the menu entry's text.
M_KopfSTM32_MFM_Konverter::M_KopfSTM32_MFM_Konverter(ui::App& app, shell::Anwendung& anwendung)
    : Aussenkonverter(app, anwendung, "M_KopfSTM32_MFM_Konverter",
                      "Hexfile für MFM-Modull (A2) konvertieren", 5) {}

}  // namespace firmware
