/*
 * Loads display texts or graphics into a controller, either file by file over the serial route or
 * as one binary that a library builds for CAN. The click handlers keep machine type, text or
 * graphics, language group and file list consistent. DravlonTextStart fixes the kind of download
 * and starts the run; DateienPruefen settles what is sent, and Laden picks the way. Bibliothek()
 * decides between library and serial throughout. Sprachslot, taken from the file name, must be set
 * before a text is transferred, since Ziel computes the block address from it.
 */
#include "firmware/single_controller/frm_dravlon_text_download.h"

#include "firmware/single_controller/language_slot.h"
#include "platform/host_files.h"
#include "shell/application.h"
#include "shell/library_path.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

constexpr int kTypBasis = 30;
constexpr int kModelle = 6;
constexpr int kTextNummer = 20480;  // the library's number of the text download
constexpr std::uint16_t kAnzeigeStart = 0x5000;
constexpr const char* kTextMuster = "*.hex;*.T_hex";
constexpr const char* kGrafikMuster = "*.G_hex";
// The library is given this name for its build and the same file is sent afterwards, so both uses
// must agree.
constexpr const char* kGesamtdatei = "complete.bin";

}  // namespace

// The base class starts with the text kind; DravlonTextStart chooses again for each run.
dravlonTextDownload::dravlonTextDownload(ui::App& app, shell::Anwendung& anwendung)
    : Modulladefenster(app, anwendung, DravlonTexte()) {
    Maschinentyp.OnClick = [this] { ListeGeklickt(); };
    start.OnClick = [this] { DravlonTextStart(); };
    Text.OnClick = [this] { TextGeklickt(); };
    Grafik.OnClick = [this] { GrafikGeklickt(); };
    Sprachgruppe_A.OnClick = [this] { GruppeGeklickt(); };
    Sprachgruppe_B.OnClick = [this] { GruppeGeklickt(); };
    AlleSprachen.OnClick = [this] { AlleSprachenGeklickt(); };
}

void dravlonTextDownload::Design() {
    Modulladefenster::Design();
    // Set quietly: the handlers would already fill the list.
    const auto alle = std::move(AlleSprachen.OnClick);
    AlleSprachen.SetValue(0);
    AlleSprachen.OnClick = alle;
    Text.SetValue(true);
    Sprachgruppe_A.SetValue(true);
    Sprachslot = 0;
    AlleSprachenIndex = 0;
    AlleSprachenFertig = false;
}

void dravlonTextDownload::FensterInit() {
    DravlonTextLayout();
    DravlonTextInit();
}

// Asked anew at each call, so the window follows a change of the flag without keeping a copy.
bool dravlonTextDownload::Bibliothek() const { return Gesetzt(p_.verbindung.CanGewuenscht); }

// Selections 0 to 5 give 30 to 35. Anything else, such as the -1 that the layout stores for no
// choice, counts as the first model and gives 30.
int dravlonTextDownload::Typ() const {
    const int auswahl = p_.auswahl.MaschinenTypAuswahl;
    return kTypBasis + (auswahl >= 0 && auswahl < kModelle ? auswahl : 0);
}

// Graphics come before CAN, and CAN before the language group: with the library in use the folder
// lies under group A whatever Sprachgruppe_B says. The result is relative to MaschinendatenPfad
// and ends in a backslash.
std::string dravlonTextDownload::Bildordner() const {
    if (GrafikGewaehlt()) return p_.auswahl.ModellOrdner + "picture\\";
    if (Bibliothek()) return p_.auswahl.ModellOrdner + "sprachgruppe_A\\CAN\\";
    return p_.auswahl.ModellOrdner +
           (Sprachgruppe_B.Value() ? "sprachgruppe_B\\" : "sprachgruppe_A\\");
}

// The closing backslash is removed because the callers hand the bare folder on or add the
// separator and file name themselves.
std::string dravlonTextDownload::CanOrdner() const {
    std::string ordner = p_.pfade.MaschinendatenPfad + Bildordner();
    if (!ordner.empty() && ordner.back() == '\\') ordner.pop_back();
    return ordner;
}

// Depends on the current choice: for a text the address follows from Sprachslot and the machine
// type, so a slot left from the previous file would direct this one to the wrong block. Graphics
// have a fixed start and ignore the slot.
Modulladefenster::Ladeziel dravlonTextDownload::Ziel() const {
    if (GrafikGewaehlt()) return {8, 213, kAnzeigeStart, 0, 0x05, 0x04};
    return {4, 202, Textblockadresse(Sprachslot, Typ()), kTextNummer, 0x08, 0x08};
}

void dravlonTextDownload::ListeAuf(const std::string& muster) {
    UpdateFile.SetPattern(muster);
    UpdateFile.SetPath(p_.pfade.MaschinendatenPfad + Bildordner());
}

void dravlonTextDownload::DravlonTextLayout() {
    Ladelayout();
    if (State() == ui::WindowState::Minimized) return;
    state::Parameterauswahl& w = p_.auswahl;
    // Without a valid selection the first model's folder is still set, so paths can be formed;
    // this matches Typ(), which falls back to the same model.
    if (w.MaschinenTypAuswahl < 0 || w.MaschinenTypAuswahl >= kModelle) {
        w.MaschinenTypAuswahl = -1;
        w.ModellOrdner = std::string(Art().liste.modelle[0].ordner);
    } else {
        w.ModellOrdner = std::string(
            Art().liste.modelle[static_cast<std::size_t>(w.MaschinenTypAuswahl)].ordner);
    }
    if (GrafikGewaehlt()) {
        FrameSprachgruppe.SetVisible(false);
        UpdateFile.SetPattern(kGrafikMuster);
    } else {
        // Makes sure one of the two options is on, since the file pattern follows from it.
        if (!Text.Value()) Text.SetValue(true);
        UpdateFile.SetPattern(kTextMuster);
        FrameSprachgruppe.SetVisible(!Bibliothek());
        if (Bibliothek()) start.SetEnabled(true);
    }
    // Side by side between the machine list and the file list.
    FrameGrafik.Move(UpdateFile.Left(), UpdateFile.Top() - 60 - 800, 2200, 800);
    Text.Move(120, 160, 1900, 260);
    Grafik.Move(120, 460, 1900, 260);
    // Stands 150 twips to the right of the first frame: if that begins at 1000, this one begins at
    // 1000 + 2200 + 150 = 3350.
    FrameSprachgruppe.Move(FrameGrafik.Left() + FrameGrafik.Width() + 150, FrameGrafik.Top(), 3000,
                           800);
    Sprachgruppe_A.Move(120, 110, 2700, 220);
    Sprachgruppe_B.Move(120, 330, 2700, 220);
    AlleSprachen.Move(120, 550, 2700, 220);
}

void dravlonTextDownload::DravlonTextInit() {
    Ladeinit();
    FrameGrafik.SetEnabled(true);
    Maschinentyp.SetEnabled(true);
    UpdateFile.SetEnabled(true);
    // Over the serial route start waits for a choice in the file list. The library needs none, as
    // it works on a whole folder.
    start.SetEnabled(Bibliothek() && !GrafikGewaehlt());
}

// Brings the other choices in line with the newly picked machine. Options that no longer fit are
// reset first, with their handlers taken out, so the pattern and the visibility below are derived
// from the final state.
void dravlonTextDownload::ListeGeklickt() {
    const int index = Maschinentyp.ListIndex();
    // Graphics exist for list entries 4 and 5 and without CAN only: entry 3 gives false, entry 5
    // true, and -1 for no entry false.
    const bool grafikMoeglich = !Bibliothek() && index >= 4 && index < kModelle;
    if (!grafikMoeglich && GrafikGewaehlt()) {
        // Quietly: the type's own choices follow below.
        const auto text = std::move(Text.OnClick);
        Text.SetValue(true);
        Text.OnClick = text;
    }
    if (Bibliothek()) {
        // Group A is shown as chosen because Bildordner uses its folder for CAN.
        const auto gruppe = std::move(Sprachgruppe_A.OnClick);
        Sprachgruppe_A.SetValue(true);
        Sprachgruppe_A.OnClick = gruppe;
    }
    if (!GrafikGewaehlt()) {
        const auto alle = std::move(AlleSprachen.OnClick);
        AlleSprachen.SetValue(0);
        AlleSprachen.OnClick = alle;
    }
    UpdateFile.SetPattern(GrafikGewaehlt() ? kGrafikMuster : kTextMuster);
    Maschinentyp_Click();
    Grafik.SetEnabled(grafikMoeglich);
    FrameSprachgruppe.SetVisible(!Bibliothek() && !GrafikGewaehlt());
    UpdateFile.SetVisible(!Bibliothek());
    Outputwindow.SetVisible(true);
    // Decided last, because the refilled list may have lost its selected entry.
    start.SetEnabled(Bibliothek() || UpdateFile.ListIndex() >= 0);
}

// With the library neither group nor file is chosen, so start is free at once. Otherwise it is
// locked while the list is refilled.
void dravlonTextDownload::TextGeklickt() {
    if (Bibliothek()) {
        FrameSprachgruppe.SetVisible(false);
        UpdateFile.SetVisible(false);
        start.SetEnabled(true);
        return;
    }
    start.SetEnabled(false);
    FrameSprachgruppe.SetVisible(true);
    ListeAuf(kTextMuster);
    const bool alle = AlleSprachen.Value() == 1;
    UpdateFile.SetVisible(!alle);
    if (!alle) start.SetEnabled(UpdateFile.ListIndex() >= 0);
}

// The list appears even if AlleSprachen is ticked, since that box counts for texts alone;
// DateienPruefen and Laden ignore it for graphics too.
void dravlonTextDownload::GrafikGeklickt() {
    start.SetEnabled(false);
    ListeAuf(kGrafikMuster);
    UpdateFile.SetVisible(true);
    FrameSprachgruppe.SetVisible(false);
}

void dravlonTextDownload::GruppeGeklickt() {
    start.SetEnabled(false);
    // Here the handler is left in place on purpose of its effect: if the box was ticked,
    // AlleSprachenGeklickt shows the file list again and keeps start locked.
    AlleSprachen.SetValue(0);
    ListeAuf(kTextMuster);
}

void dravlonTextDownload::AlleSprachenGeklickt() {
    const bool alle = AlleSprachen.Value() == 1;
    UpdateFile.SetVisible(!alle);
    start.SetEnabled(alle);
}

// AktPfad and AktDatei are set even if reading fails. inhalt may already be filled when the result
// is false, so callers must go by the result. Graphics need just a minimum length; a text must
// also fit by name, size and machine type.
bool dravlonTextDownload::DateiLesen(const std::string& name, platform::Bytes& inhalt) const {
    p_.datei.AktPfad = p_.pfade.MaschinendatenPfad + Bildordner();
    p_.datei.AktDatei = p_.datei.AktPfad + name;
    const auto gelesen = platform::ReadFileBytes(a_.HostPfad(p_.datei.AktDatei));
    if (!gelesen.ok()) return false;
    inhalt = gelesen.value;
    if (GrafikGewaehlt()) return inhalt.size() >= kTextMindestLaenge;
    return TextdateiPasst(name, inhalt.size(), Typ());
}

bool dravlonTextDownload::DateienPruefen() {
    if (Bibliothek()) {
        // The library would read another folder than the chosen one. A folder it cannot read
        // would fail its build only after the controller went into its text mode, and the
        // abort's end of download then ends the link: refused before the controller is asked.
        const bool lesbar = Gesetzt(p_.verbindung.OfflineTestmode) ||
                            platform::ListFolder(a_.HostPfad(CanOrdner())).ok();
        // The path is tested offline as well. TextDownloadDravlonCan replaces a path that
        // BibliotheksPfad cannot supply with an empty argument, so such a path has to be refused
        // here.
        if (lesbar && shell::BibliotheksPfad(CanOrdner() + "\\" + kGesamtdatei)) return true;
        Ablehnen(22);
        return false;
    }
    if (AlleSprachen.Value() == 1 && !GrafikGewaehlt()) return true;  // tested one by one
    platform::Bytes inhalt;
    const std::string name = UpdateFile.FileName();
    if (name.empty() || !DateiLesen(name, inhalt)) {
        Ablehnen(22);
        return false;
    }
    // The namespace is needed in the call, because the member Sprachslot hides the function of the
    // same name. A name that yields no slot counts as slot 0.
    Sprachslot = GrafikGewaehlt() ? 0 : firmware::Sprachslot(name).value_or(0);
    BildSetzen(std::move(inhalt), name, Laufform::Einzeln);
    return true;
}

void dravlonTextDownload::DravlonTextStart() {
    // Locks the choice between text and graphics during the run: Ziel, Bildordner and Laden ask
    // for it repeatedly and must get the same answer.
    FrameGrafik.SetEnabled(false);
    AlleSprachenFertig = false;
    // Graphics leave their mode only once bit 2 clears; texts have no such check.
    ArtWaehlen(GrafikGewaehlt() ? DravlonGrafik() : DravlonTexte());
    Starten();
    FrameGrafik.SetEnabled(true);
}

// Each way ends in Beenden, here directly if the download mode is not reached. The library is
// asked about first, so with CAN a ticked AlleSprachen has no effect.
void dravlonTextDownload::Laden() {
    if (!DownloadmodusAnfordern()) {
        Beenden();
    } else if (Bibliothek()) {
        TextDownloadDravlonCan();
    } else if (AlleSprachen.Value() == 1 && !GrafikGewaehlt()) {
        AlleSprachenSenden();
    } else {
        TextDownloadDravlonSeriell();
    }
}

void dravlonTextDownload::TextDownloadDravlonSeriell() {
    if (AlleSprachenFertig) BildSetzen({}, "", Laufform::Abschluss);
    Uebertragen();
    Beenden();
}

// Sends the listed files one after another and then an empty closing image. With three files,
// indices 0 to 2 are sent; index 3 reaches ListCount, sets AlleSprachenFertig and leads to the
// closing step. An empty list goes there directly.
void dravlonTextDownload::AlleSprachenSenden() {
    AlleSprachenIndex = 0;
    AlleSprachenFertig = false;
    while (!AlleSprachenFertig && !Gesetzt(p_.firmware.UpdateAbbruch)) {
        if (AlleSprachenIndex >= UpdateFile.ListCount()) {
            AlleSprachenFertig = true;
            break;
        }
        const std::string name = UpdateFile.List(AlleSprachenIndex);
        platform::Bytes inhalt;
        if (!DateiLesen(name, inhalt)) {
            // The files after it stay unsent; the controller still goes back to normal.
            AusgabeZeile("\"" + name + "\"  " + T(22, 7), kRot);
            // Remembers the unusable file without raising UpdateAbbruch yet, since that would skip
            // the closing step below.
            laufGestoppt_ = true;
            AlleSprachenFertig = true;
            break;
        }
        // Set again for each file, so that every language goes to its own block.
        Sprachslot = firmware::Sprachslot(name).value_or(0);
        BildSetzen(std::move(inhalt), name, Laufform::Zwischendatei);
        TextDownloadDravlonSeriell();
        ++AlleSprachenIndex;
    }
    // After an abort during a file, TextDownloadDravlonSeriell has already called Beenden, so
    // nothing more is sent.
    if (!AlleSprachenFertig || Gesetzt(p_.firmware.UpdateAbbruch)) return;
    BildSetzen({}, "", Laufform::Abschluss);
    Uebertragen();
    // Reported as the abort it is, after the controller is back.
    if (laufGestoppt_ && Gesetzt(p_.firmware.DownloadFertig)) p_.firmware.UpdateAbbruch = kWahr;
    Beenden();
    AlleSprachenFertig = false;
}

// The library first builds the binary from the folder, then the block download sends it. Offline
// the build is left out. A result other than 0 ends the run before anything is sent.
void dravlonTextDownload::TextDownloadDravlonCan() {
    const std::string ordner = CanOrdner();
    const std::string datei = ordner + "\\" + kGesamtdatei;
    Fortschrittsbalken = std::string(50, ' ');
    if (!Gesetzt(p_.verbindung.OfflineTestmode)) {
        const auto ordnerArg = shell::BibliotheksPfad(ordner).value_or(std::vector<std::uint8_t>{});
        const auto nameArg =
            shell::BibliotheksPfad(kGesamtdatei).value_or(std::vector<std::uint8_t>{});
        CanRetval = a_.Dlnex().DLNEX_ConvBuildBlockDownloadBinary(ordnerArg, nameArg);
        if (CanRetval != 0) {
            // A stale or missing "complete.bin" is not sent.
            AufrufNr = 1;
            p_.firmware.UpdateAbbruch = kWahr;
            Beenden();
            return;
        }
    }
    // The reset depends on the download's success, while Beenden follows in either case.
    if (BibliothekBlockdownload(datei, kTextNummer)) Zuruecksetzen();
    Beenden();
}

}  // namespace firmware
