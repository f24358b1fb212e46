// File_SaveOpen.
//
// FileSaveOpen(Mode, Modultyp, Parameteranzahl, InputStammpfad, InputRootpfad), by the first
// letters of Mode (any case):
//   "AO…"  choose an archive folder   result Stammpfad + AktOrdner, "ABBRUCH" on cancel
//   "A…"   name a new archive          result Stammpfad + AktOrdner + "archiv", "ABBRUCH"
//   "O…"   choose a file               result Stammpfad + AktOrdner + name + "." + Endung
//   other  save the current image      "ok" when a file was written while the window was open,
//                                      else "no"
// Saving writes the file whole through the writer of the window that opened the chooser: a
// failed write leaves the old file as it was, counts as not written and is told the way the
// folder errors are told, (20, 10) with the error number. Nothing changes on disk
// unless the save goes ahead: a new file, or yes to the overwrite question.
#include "shell/frm_file_save_open.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <utility>

#include "platform/host_files.h"
#include "shell/application.h"
#include "shell/file_error_text.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace shell {

using namespace state;

namespace {

// Colours of the file rows: light grey for files that cannot be chosen in the current mode, black
// for those that can.
constexpr ui::Color kHellgrau = ui::Rgb(224, 224, 224);
constexpr ui::Color kSchwarz = ui::Rgb(0, 0, 0);
constexpr int kTasteEnter = 13;
constexpr int kTasteEntf = 46;

std::string Gross(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which bytes beyond ASCII can have.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// File names are compared this way, so "Standard" and "STANDARD" both count as the protected
// default name.
bool GleichOhneFall(const std::string& a, const std::string& b) { return Gross(a) == Gross(b); }

std::string MitTrenner(std::string s) {
    // "Daten" becomes "Daten\", and a path that already ends in a separator stays as it is. An
    // empty path stays empty instead of turning into a lone separator.
    if (!s.empty() && s.back() != '\\') s += '\\';
    return s;
}

// Tree nodes carry keys such as "K12". The number is also the index into OrdnerPfad_, and Nummer
// turns the key back into it.
std::string Schluessel(int nummer) { return "K" + std::to_string(nummer); }

}  // namespace

File_SaveOpen::File_SaveOpen(ui::App& app, Anwendung& anwendung)
    : Form(app, "File_SaveOpen"), a_(anwendung), p_(anwendung.P()) {
    PathTree.OnNodeClick = [this](ui::TreeNode& k) { Knoten_Oeffnen(k); };
    PathTree.OnExpand = [this](ui::TreeNode& k) { PathTree_Expand(k); };
    PathTree.OnClick = [this] { PathTree_Click(); };
    // A double click has no action of its own, since a single click already opens the folder.
    PathTree.OnDblClick = [] {};
    PathTree.OnKeyDown = [this](int& key, int) { PathTree_KeyDown(key); };
    filelist.OnClick = [this] { filelist_Click(); };
    filelist.OnKeyDown = [this](int& key, int) { filelist_KeyDown(key); };
    DateiNeu.OnChange = [this] { DateiNeu_Change(); };
    DateiNeu.OnKeyDown = [this](int& key, int) { DateiNeu_KeyDown(key); };
    VerzeichnisNeu.OnChange = [this] { VerzeichnisNeu_Change(); };
    VerzeichnisNeu.OnKeyDown = [this](int& key, int) { VerzeichnisNeu_KeyDown(key); };
    Verzeichnis.OnClick = [this] { Verzeichnis_Click(); };
    CmdSaveOpen.OnClick = [this] { CmdSaveOpen_Click(); };
    VerzeichnisCreate.OnClick = [this] { VerzeichnisCreate_Click(); };
    VerzeichnisDelete.OnClick = [this] { VerzeichnisDelete_Click(); };
    FileDelete.OnClick = [this] { FileDelete_Click(); };
    Abbruch.OnClick = [this] { Abbruch_Click(); };
}

// Sets the starting state. FileSaveOpen later replaces the captions and the visible and enabled
// states that depend on the mode, so changes to those belong there.
void File_SaveOpen::Design() {
    SetCaption("Speichern einer Datei (unter)");
    SetMaxButton(false);
    SetWidth(12000);
    SetHeight(8000);
    PathTree.SetLineStyle(0);
    PathTree.SetStyle(7);
    PathTree.SetHideSelection(false);
    Verzeichnis.SetAutoSize(false);
    // One heading row and one blank row, the same size that ListeLeeren goes back to.
    filelist.SetRows(2);
    filelist.SetCols(3);
    filelist.SetFixedRows(1);
    filelist.SetFixedCols(0);
    filelist.SetLeftCol(0);
    filelist.SetHighLight(2);
    filelist.SetGridLines(0);
    filelist.SetSelectionMode(1);
    filelist.SetColWidth(0, 2000);
    filelist.SetColWidth(1, 1000);
    for (int c = 0; c < 3; ++c) {
        filelist.SetColAlignment(c, 1);
        filelist.SetFixedAlignment(c, 1);
    }
    // The list stays off until ListeFuellen meets a file that can be chosen.
    filelist.SetEnabled(false);
    LabelVerzeichnisNeu.SetCaption("neues Verzeichnis");
    LabelDateiNeu.SetCaption("Datei");
    LabelDateiTyp.SetCaption("Typ");
    CmdSaveOpen.SetCaption("speichern");
    VerzeichnisCreate.SetCaption("Verzeichnis erzeugen");
    VerzeichnisDelete.SetCaption("Verzeichnis löschen");
    FileDelete.SetCaption("Datei löschen");
    Abbruch.SetCaption("Abbruch");
}

std::string File_SaveOpen::Text(int index, int gruppe) const {
    // All texts of this window come from group 10. Both indexes must lie inside the table.
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

// --- the public member ------------------------------------------------------------------------

std::string File_SaveOpen::FileSaveOpen(const std::string& Mode, const std::string& Modultyp,
                                        std::int16_t Parameteranzahl,
                                        const std::string& InputStammpfad,
                                        const std::string& InputRootpfad,
                                        Wertdateischreiber schreiber) {
    ModusText_ = Gross(Mode);
    ArchivModus_ = ModusText_.starts_with("A");
    // "AO" sets both flags, "A" alone only the archive flag, "O" only the open flag; with neither
    // set the window saves. Code that means a new archive therefore has to test for archive and
    // not open.
    OeffnenModus_ = ModusText_.starts_with("AO") || ModusText_.starts_with("O");
    const bool speichern = !ArchivModus_ && !OeffnenModus_;
    // Archives have no type to filter by; the "*" is what Waehlbar looks for.
    Endung_ = ArchivModus_ ? "*" : Modultyp;
    Parameteranzahl_ = Parameteranzahl;
    Schreiber_ = std::move(schreiber);
    Stammpfad_ = MitTrenner(InputStammpfad);
    Rootpfad_ = MitTrenner(InputRootpfad);
    // Both results are reset on each call, so an earlier path or an earlier "ok" cannot be
    // returned again.
    ErgebnisPfad_.clear();
    SpeicherErgebnis_ = "no";
    const std::string abbruch = speichern ? "no" : "ABBRUCH";

    // Nothing outside the root: an empty root, or one that leaves Stammpfad, ends at once.
    if (InputRootpfad.empty() || Rootpfad_.starts_with("\\")) return abbruch;
    const std::string stamm = a_.HostPfad(Stammpfad_);
    const std::string wurzel = a_.HostPfad(Stammpfad_ + Rootpfad_);
    // Lying within the base folder is not enough: a root such as "x\.." normalizes to the base
    // folder itself, which is why the two normalized paths are also compared.
    if (!platform::LiesWithin(stamm, wurzel) ||
        std::filesystem::path(wurzel).lexically_normal() ==
            std::filesystem::path(stamm).lexically_normal()) {
        return abbruch;
    }
    // The root is created when it is missing. A failure is not reported here; the folder then
    // cannot be read, and the window shows the root with no children and no files.
    if (!platform::IsFolder(wurzel)) (void)platform::MakeFoldersBelow(stamm, wurzel);

    // Loading runs OnLoad, which clears Aktiviert_. The first activation inside Show below then
    // builds the tree for the root just set.
    Load();
    const bool archivOeffnen = ModusText_.starts_with("AO");
    if (ArchivModus_) {
        SetCaption(Text(archivOeffnen ? 1 : 2, 10));
        CmdSaveOpen.SetCaption(Text(archivOeffnen ? 8 : 7, 10));
        if (archivOeffnen) {
            // Choosing an archive folder needs no name, and the root itself is a valid choice, so
            // the main button is on from the start.
            CmdSaveOpen.SetEnabled(true);
            VerzeichnisNeu.SetVisible(false);
            LabelVerzeichnisNeu.SetVisible(false);
            DateiNeu.SetVisible(false);
            LabelDateiNeu.SetVisible(false);
            VerzeichnisCreate.SetVisible(false);
        } else {
            // The button is turned off before the text is set, because the change handler run by
            // SetText turns it on again; the other order would leave it off.
            CmdSaveOpen.SetEnabled(false);
            DateiNeu.SetEnabled(false);
            DateiNeu.SetText("archiv");  // a valid name: enables the main button
            VerzeichnisCreate.SetEnabled(false);
        }
        DateiTyp.SetVisible(false);
        LabelDateiTyp.SetVisible(false);
        VerzeichnisDelete.SetVisible(false);
        FileDelete.SetVisible(false);
    } else {
        SetCaption(Text(OeffnenModus_ ? 1 : 2, 10));
        CmdSaveOpen.SetCaption(Text(OeffnenModus_ ? 6 : 7, 10));
        CmdSaveOpen.SetEnabled(false);
        // When opening, no new folder can be named, so VerzeichnisCreate stays off as well.
        VerzeichnisNeu.SetEnabled(!OeffnenModus_);
        DateiNeu.SetEnabled(true);
        DateiTyp.SetEnabled(true);
        DateiTyp.SetCaption("." + Endung_);
        VerzeichnisCreate.SetEnabled(false);
        VerzeichnisDelete.SetEnabled(false);
        FileDelete.SetEnabled(false);
    }
    // Several families share a help page; a family not listed keeps the help context it had.
    switch (p_.maschine.Steuerungsfamilie) {
        case 0:
        case 5:
        case 6: SetHelpContextID(60); break;
        case 1: SetHelpContextID(360); break;
        case 2: SetHelpContextID(460); break;
        default: break;
    }

    // Melden and Fragen hide the window to show a box, which ends the modal Show, and set
    // wiederZeigen_. The loop then shows the window again, unless it has been unloaded in the
    // meantime.
    do {
        wiederZeigen_ = false;
        Show(ui::ShowMode::Modal);
    } while (wiederZeigen_ && Loaded());

    // The result is copied before Unload, because OnQueryUnload writes "ABBRUCH" into an empty
    // ErgebnisPfad_.
    const std::string ergebnis = speichern ? SpeicherErgebnis_ : ErgebnisPfad_;
    Unload();
    return ergebnis.empty() ? abbruch : ergebnis;
}

// --- events of the window ---------------------------------------------------------------------

void File_SaveOpen::OnLoad() {
    SetKeyPreview(true);
    p_.beschriftungen.AnwendenAuf(*this);
    if (State() != ui::WindowState::Minimized) {
        const int breite =
            static_cast<int>(Application().ScreenWidth() * 0.8 / p_.shell.SkalierungX);
        const int hoehe =
            static_cast<int>(Application().ScreenHeight() * 0.7 / p_.shell.SkalierungY);
        Move((Application().ScreenWidth() - breite) / 2, (Application().ScreenHeight() - hoehe) / 2,
             breite, hoehe);
        // The layout needs the final client size, so it follows the Move.
        Chooser_Anordnen();
    }
    // The list is emptied and the window marked as not activated, so that OnActivate builds tree
    // and list once for this opening.
    ListeLeeren();
    Aktiviert_ = false;
}

void File_SaveOpen::OnResize() {
    if (State() != ui::WindowState::Minimized) Chooser_Anordnen();
}

void File_SaveOpen::OnActivate() {
    // Returning from a message box activates the window again. The flag is used up here, and on
    // the first activation it is ignored so that the tree is built in any case.
    if (Aktiviert_ && Gesetzt(p_.meldung.AktivierungUnterdruecken)) {
        p_.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    if (Aktiviert_) return;  // the tree stays as it is while the window is open
    Aktiviert_ = true;
    Application().SetHelpFile(p_.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    for (ui::Control* c :
         {static_cast<ui::Control*>(&CmdSaveOpen), static_cast<ui::Control*>(&VerzeichnisCreate),
          static_cast<ui::Control*>(&VerzeichnisDelete), static_cast<ui::Control*>(&FileDelete),
          static_cast<ui::Control*>(&Abbruch), static_cast<ui::Control*>(&Verzeichnis),
          static_cast<ui::Control*>(&LabelVerzeichnisNeu),
          static_cast<ui::Control*>(&LabelDateiNeu), static_cast<ui::Control*>(&LabelDateiTyp),
          static_cast<ui::Control*>(&DateiTyp)}) {
        c->SetFontName("Arial");
    }
    p_.beschriftungen.AnwendenAuf(*this);
    Chooser_Aufbauen();
}

void File_SaveOpen::OnQueryUnload(bool& /*cancel*/, ui::UnloadMode /*mode*/) {
    // Closing the window without a choice counts as cancel. When saving this has no effect on the
    // outcome, since FileSaveOpen then returns SpeicherErgebnis_.
    if (ErgebnisPfad_.empty()) ErgebnisPfad_ = "ABBRUCH";
    Aktiviert_ = false;
}

// --- layout -----------------------------------------------------------------------------------

void File_SaveOpen::Chooser_Anordnen() {
    // The tree takes the left half and the list the right, and the lower bounds keep sizes usable
    // in a small window. For a client area of 12000 by 8000 the tree is 5800 wide and 7050 high,
    // and the list starts at 6200, is 5600 wide and 4230 high.
    const int w = ScaleWidth();
    const int h = ScaleHeight();
    const int links = 200;
    const int oben = 400;
    const int halbe = std::max(1000, w / 2 - links);
    Verzeichnis.Move(links, oben, halbe, 300);
    const int baumOben = oben + 350;
    const int baumHoehe = std::max(1000, h - baumOben - 200);
    PathTree.Move(links, baumOben, halbe, baumHoehe);
    const int listeLinks = links + halbe + 200;
    const int listeBreite = std::max(3200, w - listeLinks - 200);
    const int listeHoehe = std::max(800, baumHoehe * 6 / 10);
    filelist.Move(listeLinks, baumOben, listeBreite, listeHoehe);
    filelist.SetColWidth(2,
                         std::max(2500, listeBreite - 3100));  // the date whole; the grid scrolls

    // Below the list: each name box under its label, the type beside the file name, and the
    // buttons in two rows (the folder buttons, then file deletion, the main button and cancel).
    const int zeile = 250;
    const int box = 315;
    const int typ = 1000;
    // From here y runs down the right side. In the same example it starts at 5130, the folder
    // buttons stand at 6510 and the last row at 7010, ending at 7430.
    int y = baumOben + listeHoehe + 150;
    LabelVerzeichnisNeu.Move(listeLinks, y, listeBreite, zeile);
    VerzeichnisNeu.Move(listeLinks, y + zeile, listeBreite, box);
    y += zeile + box + 100;
    LabelDateiNeu.Move(listeLinks, y, listeBreite - typ - 100, zeile);
    DateiNeu.Move(listeLinks, y + zeile, listeBreite - typ - 100, box);
    LabelDateiTyp.Move(listeLinks + listeBreite - typ, y, typ, zeile);
    DateiTyp.Move(listeLinks + listeBreite - typ, y + zeile + 40, typ, zeile);
    y += zeile + box + 150;
    const int hoehe = 420;
    const int zwei = (listeBreite - 100) / 2;
    VerzeichnisCreate.Move(listeLinks, y, zwei, hoehe);
    VerzeichnisDelete.Move(listeLinks + zwei + 100, y, zwei, hoehe);
    y += hoehe + 80;
    const int drei = (listeBreite - 200) / 3;
    FileDelete.Move(listeLinks, y, drei, hoehe);
    CmdSaveOpen.Move(listeLinks + drei + 100, y, drei, hoehe);
    Abbruch.Move(listeLinks + 2 * (drei + 100), y, drei, hoehe);
}

// --- the tree ---------------------------------------------------------------------------------

std::string File_SaveOpen::ImStamm(const std::string& relativ) const {
    // Maps a path relative to the base folder to the host and returns it only if it lies within
    // both the root and the base folder. An empty result means no access; each caller tests for it
    // before it touches the disk.
    const std::string stamm = a_.HostPfad(Stammpfad_);
    const std::string wurzel = a_.HostPfad(Stammpfad_ + Rootpfad_);
    const std::string pfad = a_.HostPfad(Stammpfad_ + relativ);
    return platform::LiesWithin(wurzel, pfad) && platform::LiesWithin(stamm, pfad) ? pfad : "";
}

std::vector<std::string> File_SaveOpen::OrdnerLesen(const std::string& ordner, bool dateien) {
    // Returns the names of the subfolders. With dateien set it also appends the files to
    // Dateiliste_, so that list has to be emptied beforehand. A folder that is outside the root or
    // cannot be read gives an empty result and no message.
    std::vector<std::string> unterordner;
    const std::string host = ImStamm(ordner);
    if (host.empty()) return unterordner;
    auto eintraege = platform::ListFolder(host);
    if (!eintraege.ok()) return unterordner;
    for (const platform::FolderEntry& e : eintraege.value) {
        // These two entries would add the folder itself and its parent to the tree as children.
        if (e.name == "." || e.name == "..") continue;
        if (e.isFolder) {
            // A "\" in a name would be a separator to the path mapping; a link out of the
            // root is not shown at all.
            if (e.name.find('\\') != std::string::npos) continue;
            if (ImStamm(ordner + e.name + "\\").empty()) continue;
            unterordner.push_back(e.name);
        } else if (dateien) {
            // The split is at the last dot and the extension keeps it: "a.b.par" becomes "a.b" and
            // ".par". Files without a dot are left out of the list.
            const std::size_t punkt = e.name.rfind('.');
            if (punkt == std::string::npos) continue;
            Dateiliste_.push_back(
                {e.name.substr(0, punkt), e.name.substr(punkt), Dateidatum(e.modified)});
        }
    }
    return unterordner;
}

void File_SaveOpen::KinderAnlegen(ui::TreeNode& knoten, const std::string& ordner,
                                  const std::vector<std::string>& unterordner) {
    for (const std::string& name : unterordner) {
        // Key and path are entered under the same fresh number. Numbers are not reused until the
        // tree is rebuilt, so an entry left behind by a removed node cannot be mistaken for a new
        // folder.
        const int nummer = NaechsterKnoten_++;
        PathTree.Add(&knoten, ui::TreeRelation::Child, Schluessel(nummer), name);
        OrdnerPfad_[nummer] = ordner + name + "\\";
    }
    knoten.SetSorted(true);
}

int File_SaveOpen::Nummer(const ui::TreeNode& knoten) const {
    // Turns "K12" into 12. std::stoi throws on a key without a number, so each node has to get its
    // key from Schluessel.
    return std::stoi(knoten.Key().substr(1));
}

std::string File_SaveOpen::Knotenschluessel(const std::string& ordnerPfad) const {
    for (const auto& [nummer, pfad] : OrdnerPfad_) {
        // OrdnerPfad_ keeps the paths of removed nodes, so a match counts only if its node is
        // still in the tree. The root and the nodes above it are passed over, and no match gives
        // an empty key.
        if (nummer > RootKnoten_ && pfad == ordnerPfad && PathTree.FindNode(Schluessel(nummer))) {
            return Schluessel(nummer);
        }
    }
    return {};
}

void File_SaveOpen::Hervorheben(ui::TreeNode* knoten) {
    // The marked node is remembered by number and looked up again, because it may have left the
    // tree since; a stored pointer would then dangle.
    if (hervorgehoben_ > 0) {
        if (ui::TreeNode* alt = PathTree.FindNode(Schluessel(hervorgehoben_))) alt->SetBackColor(0);
    }
    hervorgehoben_ = -1;
    if (knoten != nullptr) {
        knoten->SetBackColor(ui::syscolor::kMenuBar);
        hervorgehoben_ = Nummer(*knoten);
    }
}

void File_SaveOpen::Chooser_Aufbauen() {
    // Builds one node for each part of the root path, each the child of the one before. "A\B\"
    // gives node 0 with path "A\" and node 1 with path "A\B\"; RootKnoten_ becomes 1 and new
    // folders are numbered from 2. Numbers up to RootKnoten_ thus mark the way to the root, and
    // larger ones the folders below it.
    PathTree.Clear();
    OrdnerPfad_.clear();
    Dateiliste_.clear();
    hervorgehoben_ = -1;
    std::vector<std::string> namen;
    std::string teil;
    // A part is stored when its separator is reached, so the last one counts only because
    // MitTrenner ended the path with one. Empty parts between doubled separators are dropped.
    for (char c : Rootpfad_) {
        if (c == '\\') {
            if (!teil.empty()) namen.push_back(teil);
            teil.clear();
        } else {
            teil += c;
        }
    }
    if (namen.empty()) return;
    std::string pfad;
    ui::TreeNode* vorher = nullptr;
    for (std::size_t j = 0; j < namen.size(); ++j) {
        ui::TreeNode& k = PathTree.Add(vorher, ui::TreeRelation::Child,
                                       Schluessel(static_cast<int>(j)), namen[j]);
        pfad += namen[j] + "\\";
        OrdnerPfad_[static_cast<int>(j)] = pfad;
        k.SetExpanded(true);
        k.SetSorted(true);
        vorher = &k;
    }
    RootKnoten_ = static_cast<int>(namen.size()) - 1;
    ui::TreeNode& wurzel = *vorher;
    PathTree.SetSelectedItem(&wurzel);
    Hervorheben(&wurzel);
    Verzeichnis.SetCaption("C\\...\\" + Rootpfad_);
    NaechsterKnoten_ = RootKnoten_ + 1;
    AktOrdner_ = Rootpfad_;
    // The root starts collapsed with just its direct subfolders read; expanding it goes through
    // Knoten_Oeffnen, which reads one level further.
    wurzel.SetExpanded(false);
    // Reading the root with files also fills Dateiliste_, which ListeFuellen then shows.
    KinderAnlegen(wurzel, AktOrdner_, OrdnerLesen(AktOrdner_, true));
    ListeFuellen();
}

void File_SaveOpen::ListeLeeren() {
    // Grid and Dateiliste_ are emptied together, as filelist_Click uses the grid row as an index
    // into Dateiliste_ and OrdnerLesen only appends.
    filelist.SetEnabled(false);
    filelist.SetRows(2);
    for (int c = 0; c < 3; ++c) filelist.SetTextMatrix(1, c, "");
    Dateiliste_.clear();
}

void File_SaveOpen::Knoten_Oeffnen(ui::TreeNode& geklickt) {
    ListeLeeren();
    ui::TreeNode* knoten = &geklickt;
    // A node on the way to the root cannot be opened: with RootKnoten_ 1, a click on node 0 opens
    // node 1 and moves the selection there.
    if (Nummer(geklickt) > RootKnoten_) {
        AktOrdner_ = OrdnerPfad_[Nummer(geklickt)];
    } else {
        knoten = PathTree.FindNode(Schluessel(RootKnoten_));
        if (knoten == nullptr) return;
        PathTree.SetSelectedItem(knoten);
        AktOrdner_ = Rootpfad_;
    }
    Hervorheben(knoten);
    // Subfolders are added only to a node that has none yet, so opening it again does not list
    // them twice. The files are read afresh each time.
    const bool ohneKinder = knoten->ChildCount() == 0;
    const std::vector<std::string> unterordner = OrdnerLesen(AktOrdner_, true);
    if (ohneKinder) KinderAnlegen(*knoten, AktOrdner_, unterordner);
    // One level ahead, so that the tree marks the folders that hold folders.
    for (ui::TreeNode* kind : knoten->Children()) {
        if (kind->ChildCount() != 0) continue;
        const std::string& ordner = OrdnerPfad_[Nummer(*kind)];
        // The opened folder's files are set aside while its children are looked into, so that
        // ListeFuellen still finds them in Dateiliste_.
        std::vector<Dateieintrag> gemerkt;
        gemerkt.swap(Dateiliste_);
        KinderAnlegen(*kind, ordner, OrdnerLesen(ordner, false));
        gemerkt.swap(Dateiliste_);
    }
    ListeFuellen();
    Verzeichnis.SetCaption("C\\...\\" + AktOrdner_);
}

// For archives a file counts when its name is "archiv", whatever its extension. Otherwise the
// extension must match regardless of case: with type "par", "Test.PAR" can be chosen, while
// "standard.par" can be chosen only when opening or in supervisor mode.
bool File_SaveOpen::Waehlbar(const Dateieintrag& e) const {
    if (ArchivModus_ && Endung_ == "*" && GleichOhneFall(e.name, "archiv")) return true;
    if (!GleichOhneFall(e.endung, "." + Endung_)) return false;
    return !GleichOhneFall(e.name, "standard") || Gesetzt(p_.shell.SupervisorAktiv) ||
           OeffnenModus_;
}

void File_SaveOpen::ListeFuellen() {
    // One heading row, the files, and one blank row at the end: three files give five rows, with
    // the files in rows 1 to 3.
    filelist.SetRows(static_cast<int>(Dateiliste_.size()) + 2);
    filelist.SetTextMatrix(0, 0, Text(3, 10));
    filelist.SetTextMatrix(0, 1, Text(4, 10));
    filelist.SetTextMatrix(0, 2, Text(5, 10));
    bool eineWaehlbar = false;
    for (std::size_t i = 0; i < Dateiliste_.size(); ++i) {
        const int zeile = static_cast<int>(i) + 1;
        const Dateieintrag& e = Dateiliste_[i];
        filelist.SetTextMatrix(zeile, 0, e.name);
        filelist.SetTextMatrix(zeile, 1, e.endung);
        filelist.SetTextMatrix(zeile, 2, e.datum);
        const bool waehlbar = Waehlbar(e);
        eineWaehlbar = eineWaehlbar || waehlbar;
        // A cell is coloured through the current row and column, so this loop moves the grid's
        // cursor; it is put on the blank row afterwards.
        filelist.SetRow(zeile);
        for (int c = 0; c < 3; ++c) {
            filelist.SetCol(c);
            filelist.SetCellForeColor(waehlbar ? kSchwarz : kHellgrau);
        }
    }
    const int leer = static_cast<int>(Dateiliste_.size()) + 1;
    for (int c = 0; c < 3; ++c) filelist.SetTextMatrix(leer, c, "");
    // With the cursor on the blank row no file looks chosen, and a click there ends in the branch
    // of filelist_Click that takes the choice back.
    filelist.SetRow(leer);
    filelist.SetCol(0);
    filelist.SetEnabled(eineWaehlbar);
}

// Shows the time in the local zone. The result has 19 characters for a four-digit year, so the
// buffer of 32 holds it with its terminator.
std::string File_SaveOpen::Dateidatum(std::int64_t sekunden) {
    const std::time_t t = static_cast<std::time_t>(sekunden);
    std::tm lokal{};
    ::localtime_r(&t, &lokal);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &lokal);
    return text;
}

// A name starts with a letter A to Z and goes on with such letters, digits or underscores:
// "Test_1" passes, while "1Test", "a b", "a.b" and an umlaut fail. Neither a dot nor a separator
// can therefore get into a path built from a checked name.
bool File_SaveOpen::Namenspruefung(const std::string& name) {
    if (name.empty()) return false;
    const unsigned char erstes =
        static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (erstes < 'A' || erstes > 'Z') return false;
    for (std::size_t i = 1; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool ok =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// --- events of the controls -------------------------------------------------------------------

void File_SaveOpen::PathTree_Expand(ui::TreeNode& knoten) {
    // Opening comes first and the selection second, so the later deletion or creation acts on the
    // node whose folder is shown. For the root and the nodes above it the root is selected.
    Knoten_Oeffnen(knoten);
    if (Nummer(knoten) > RootKnoten_) {
        PathTree.SetSelectedItem(&knoten);
    } else if (ui::TreeNode* wurzel = PathTree.FindNode(Schluessel(RootKnoten_))) {
        PathTree.SetSelectedItem(wurzel);
    }
}

void File_SaveOpen::PathTree_Click() {
    // Both archive modes keep their name box and main button as FileSaveOpen set them, so a click
    // in the tree must not reset them.
    if (ArchivModus_) return;
    if (ui::TreeNode* wurzel = PathTree.FindNode(Schluessel(RootKnoten_))) wurzel->EnsureVisible();
    // While this lock is set, the change handlers of the two name boxes return at once. Without
    // it, emptying one box would run its handler, which empties the other and switches the
    // buttons.
    Aenderungssperre_ = true;
    DateiNeu.SetText("");
    VerzeichnisNeu.SetText("");
    Aenderungssperre_ = false;
    CmdSaveOpen.SetEnabled(false);
    VerzeichnisCreate.SetEnabled(false);
    ui::TreeNode* gewaehlt = PathTree.SelectedItem();
    // The root and the folders above it cannot be deleted; only numbers beyond RootKnoten_ enable
    // the button.
    VerzeichnisDelete.SetEnabled(gewaehlt != nullptr && Nummer(*gewaehlt) > RootKnoten_);
}

void File_SaveOpen::PathTree_KeyDown(int& keyCode) {
    // The key does no more than the button could. Visibility is tested too, because the archive
    // modes hide the button.
    if (keyCode == kTasteEntf && VerzeichnisDelete.Enabled() && VerzeichnisDelete.Visible()) {
        VerzeichnisDelete_Click();
    }
}

void File_SaveOpen::filelist_Click() {
    const int zeile = filelist.Row();
    // Row 0 is the heading and the row after the last file is blank; only the rows between them
    // have an entry, at index row - 1.
    const bool gueltig = zeile >= 1 && zeile <= static_cast<int>(Dateiliste_.size());
    if (gueltig && Waehlbar(Dateiliste_[static_cast<std::size_t>(zeile - 1)])) {
        const std::string& name = Dateiliste_[static_cast<std::size_t>(zeile - 1)].name;
        filelist.SetRowSel(zeile);
        filelist.SetColSel(2);
        // The text is set before the buttons, because DateiNeu_Change turns FileDelete off and
        // sets the main button by the name check. A listed name that fails this check, such as "a
        // b", can still be chosen because the button is enabled afterwards.
        DateiNeu.SetText(name);
        CmdSaveOpen.SetEnabled(true);
        // The protected default file is deleted in supervisor mode only.
        FileDelete.SetEnabled(!GleichOhneFall(name, "standard") ||
                              Gesetzt(p_.shell.SupervisorAktiv));
        VerzeichnisCreate.SetEnabled(false);
        VerzeichnisDelete.SetEnabled(false);
    } else {
        filelist.SetRowSel(filelist.Row());
        FileDelete.SetEnabled(false);
        // A new archive keeps its fixed name: its box takes no typing, so emptying it would
        // leave the main button off for good.
        if (!(ArchivModus_ && !OeffnenModus_)) {
            DateiNeu.SetText("");
            CmdSaveOpen.SetEnabled(false);
        }
    }
    // The lock keeps VerzeichnisNeu_Change from running, which outside the archive modes would
    // empty the file name just taken over and turn the main button off.
    Aenderungssperre_ = true;
    VerzeichnisNeu.SetText("");
    Aenderungssperre_ = false;
}

void File_SaveOpen::filelist_KeyDown(int& keyCode) {
    // The file to delete is named by this box, so without a name neither key does anything.
    if (DateiNeu.Text().empty()) return;
    if (keyCode == kTasteEnter && CmdSaveOpen.Enabled()) CmdSaveOpen_Click();
    if (keyCode == kTasteEntf && FileDelete.Enabled() && FileDelete.Visible()) FileDelete_Click();
}

void File_SaveOpen::DateiNeu_Change() {
    if (Aenderungssperre_) return;
    Aenderungssperre_ = true;
    // A file name and a new folder name exclude each other, so typing one empties the other; the
    // lock keeps the two handlers from calling each other.
    VerzeichnisNeu.SetText("");
    Aenderungssperre_ = false;
    // Deleting is offered only for a file clicked in the list, not for a typed name, so
    // filelist_Click has to turn this on again after it sets the text.
    FileDelete.SetEnabled(false);
    VerzeichnisCreate.SetEnabled(false);
    VerzeichnisDelete.SetEnabled(false);
    CmdSaveOpen.SetEnabled(Namenspruefung(DateiNeu.Text()));
}

void File_SaveOpen::DateiNeu_KeyDown(int& keyCode) {
    if (keyCode == kTasteEnter && CmdSaveOpen.Enabled() && !DateiNeu.Text().empty())
        CmdSaveOpen_Click();
}

void File_SaveOpen::VerzeichnisNeu_Change() {
    if (Aenderungssperre_) return;
    // In the archive modes the file name is fixed and has to survive, so that a folder can be
    // created first and the archive then named inside it.
    if (!ArchivModus_) {
        Aenderungssperre_ = true;
        DateiNeu.SetText("");
        Aenderungssperre_ = false;
        CmdSaveOpen.SetEnabled(false);
    }
    FileDelete.SetEnabled(false);
    VerzeichnisDelete.SetEnabled(false);
    VerzeichnisCreate.SetEnabled(Namenspruefung(VerzeichnisNeu.Text()));
}

void File_SaveOpen::VerzeichnisNeu_KeyDown(int& keyCode) {
    if (keyCode == kTasteEnter && VerzeichnisCreate.Enabled()) VerzeichnisCreate_Click();
}

void File_SaveOpen::Verzeichnis_Click() {
    ganzerPfad_ = !ganzerPfad_;
    Verzeichnis.SetAutoSize(ganzerPfad_);
    // Turning the automatic size off does not bring the old width back, so the label is set to the
    // width of the tree again.
    if (!ganzerPfad_) Verzeichnis.SetWidth(PathTree.Width());
}

// --- the buttons ------------------------------------------------------------------------------

void File_SaveOpen::Melden(const std::string& text) {
    // The window is hidden while the box is up. Setting wiederZeigen_ at the end makes the loop in
    // FileSaveOpen show it again, so callers just return after this.
    Hide();
    a_.Meldung().AufOkWarten(Knopfart::Keine, Farbart::Keine, text);
    a_.Meldung().MeldungAusblenden();
    wiederZeigen_ = true;
}

bool File_SaveOpen::Fragen(const std::string& text) {
    // Works like Melden but returns the answer; just a yes gives true. The window comes back
    // whichever way the question is answered.
    Hide();
    const bool ja = a_.Meldung().JaNeinFragen(Farbart::Keine, text).Ja();
    a_.Meldung().MeldungAusblenden();
    wiederZeigen_ = true;
    return ja;
}

void File_SaveOpen::CmdSaveOpen_Click() {
    if (ArchivModus_) {
        // The result is set before Unload, or OnQueryUnload would take the empty path for a
        // cancel. With base "C:\Daten\" and folder "Alt\Neu\" a new archive gives
        // "C:\Daten\Alt\Neu\archiv", and an archive folder the same without the name.
        ErgebnisPfad_ =
            Stammpfad_ + AktOrdner_ + (ModusText_.starts_with("AO") ? "" : DateiNeu.Text());
        Unload();
        return;
    }
    if (OeffnenModus_) {
        ErgebnisPfad_ = Stammpfad_ + AktOrdner_ + DateiNeu.Text() + "." + Endung_;
        Unload();
        return;
    }
    // Save.
    const std::string name = DateiNeu.Text();
    if (name.empty()) return;
    // The same rule as in Waehlbar, needed again here because the name can also be typed.
    if (GleichOhneFall(name, "standard") && !Gesetzt(p_.shell.SupervisorAktiv)) {
        Melden(Text(18, 10));
        return;
    }
    const std::string relativ = AktOrdner_ + name + "." + Endung_;
    if (ImStamm(relativ).empty()) return;
    if (!Schreiber_.inhalt || !Schreiber_.schreiben) return;  // no writer: not saved
    // The content is fetched before anything on disk is looked at, so a family without output does
    // not bring up the overwrite question.
    const auto inhalt = Schreiber_.inhalt(Parameteranzahl_);
    if (!inhalt) return;  // this family writes nothing: not saved
    const std::string host = a_.HostPfad(Stammpfad_ + relativ);
    if (platform::IsFolder(host)) {  // a folder of that name: nothing can be written
        Melden(MitFehlernummer(Text(20, 10), {platform::file_error::kPathFileAccess}));
        return;
    }
    if (platform::PathExists(host)) {
        const auto laenge = platform::FileLen(host);
        // A file with content is overwritten only after a yes, and so is one whose length cannot
        // be read. An empty file is replaced without asking.
        if (!laenge.ok() || laenge.value > 0) {
            if (!Fragen(Text(15, 10))) return;
        }
    }
    // A full disk or a folder that takes no file: said, and the old file stays as it was.
    if (const platform::FileError fehler = Schreiber_.schreiben(Stammpfad_ + relativ, *inhalt);
        !fehler.ok()) {
        Melden(MitFehlernummer(Text(20, 10), fehler));
        return;
    }
    // The window stays open after a save. Boxes and buttons are reset, and the folder is read
    // again so that the new file appears in the list.
    Aenderungssperre_ = true;
    DateiNeu.SetText("");
    VerzeichnisNeu.SetText("");
    Aenderungssperre_ = false;
    CmdSaveOpen.SetEnabled(false);
    FileDelete.SetEnabled(false);
    if (ui::TreeNode* k = PathTree.SelectedItem()) Knoten_Oeffnen(*k);
    // Stays set until the next call of FileSaveOpen, so a later save that fails or is declined
    // does not turn the result back into "no".
    SpeicherErgebnis_ = "ok";
}

void File_SaveOpen::VerzeichnisCreate_Click() {
    ui::TreeNode* gewaehlt = PathTree.SelectedItem();
    // No folder is created while a node above the root is selected; the boxes are merely emptied.
    if (gewaehlt == nullptr || Nummer(*gewaehlt) < RootKnoten_) {
        Aenderungssperre_ = true;
        DateiNeu.SetText("");
        VerzeichnisNeu.SetText("");
        Aenderungssperre_ = false;
        return;
    }
    std::string name = VerzeichnisNeu.Text();
    if (name.empty()) return;
    if (name.front() == '\\') name.erase(0, 1);
    if (!Namenspruefung(name)) return;
    name += "\\";
    const std::string host = ImStamm(AktOrdner_ + name);
    // A path outside the root is handled like a refused access, so both end in the same message.
    const platform::FileError fehler =
        host.empty() ? platform::FileError{platform::file_error::kPathFileAccess}
                     : platform::MakeDir(host);
    if (!fehler.ok()) {
        // Refused access has a text of its own without a number; other errors are told with their
        // number.
        if (fehler.number == platform::file_error::kPathFileAccess) {
            Melden(Text(10, 10));
        } else {
            Melden(MitFehlernummer(Text(11, 10), fehler));
        }
        return;
    }
    // The new folder is added to the tree without reading the disk again. For folder "A\B\" and
    // name "neu" the path entered is "A\B\neu\", while the node shows "neu" without the separator.
    const int nummer = NaechsterKnoten_++;
    PathTree.Add(gewaehlt, ui::TreeRelation::Child, Schluessel(nummer),
                 name.substr(0, name.size() - 1));
    gewaehlt->SetSorted(true);
    OrdnerPfad_[nummer] = AktOrdner_ + name;
    Aenderungssperre_ = true;
    VerzeichnisNeu.SetText("");
    if (!ArchivModus_) DateiNeu.SetText("");
    Aenderungssperre_ = false;
    VerzeichnisCreate.SetEnabled(false);
}

void File_SaveOpen::VerzeichnisDelete_Click() {
    // The buttons are turned off and the boxes emptied before anything is checked, so each early
    // return below leaves the window without a pending action.
    CmdSaveOpen.SetEnabled(false);
    VerzeichnisCreate.SetEnabled(false);
    VerzeichnisDelete.SetEnabled(false);
    FileDelete.SetEnabled(false);
    Aenderungssperre_ = true;
    DateiNeu.SetText("");
    VerzeichnisNeu.SetText("");
    Aenderungssperre_ = false;
    ui::TreeNode* gewaehlt = PathTree.SelectedItem();
    if (gewaehlt == nullptr || Nummer(*gewaehlt) <= RootKnoten_) return;
    // A copy, because the path is still needed for the parent folder after the node is removed.
    const std::string ordner = OrdnerPfad_[Nummer(*gewaehlt)];
    std::string host = ImStamm(ordner);
    // The path of a folder ends in a separator, which is taken off so that RemoveDir gets the bare
    // folder name.
    if (!host.empty() && host.back() == '/') host.pop_back();
    const platform::FileError fehler =
        host.empty() ? platform::FileError{platform::file_error::kPathFileAccess}
                     : platform::RemoveDir(host);
    if (!fehler.ok()) {
        if (fehler.number == platform::file_error::kPathFileAccess) {
            Melden(Text(12, 10));
        } else {
            Melden(MitFehlernummer(Text(13, 10), fehler));
        }
        return;
    }
    // The parent becomes the current folder: "A\B\neu\" loses its last separator, then all after
    // the one before it, leaving "A\B\".
    const std::string ohneTrenner = ordner.substr(0, ordner.size() - 1);
    AktOrdner_ = ohneTrenner.substr(0, ohneTrenner.rfind('\\') + 1);
    // The highlight is taken off while the node still exists; after Remove its key could not be
    // found any more.
    Hervorheben(nullptr);
    PathTree.Remove(gewaehlt->Key());
    Verzeichnis.SetCaption("C\\...\\" + AktOrdner_);
}

void File_SaveOpen::FileDelete_Click() {
    // The path is put together from the current folder, the name box and the type, so the box must
    // still hold the name and is emptied only at the end.
    const std::string host = ImStamm(AktOrdner_ + DateiNeu.Text() + "." + Endung_);
    const platform::FileError fehler =
        host.empty() ? platform::FileError{platform::file_error::kPathFileAccess}
                     : platform::RemoveFile(host);
    if (!fehler.ok()) Melden(MitFehlernummer(Text(13, 10), fehler));
    // The folder is read again even after a failed deletion, so that the list shows what is on
    // disk.
    if (ui::TreeNode* k = PathTree.SelectedItem()) Knoten_Oeffnen(*k);
    CmdSaveOpen.SetEnabled(false);
    VerzeichnisCreate.SetEnabled(false);
    VerzeichnisDelete.SetEnabled(false);
    FileDelete.SetEnabled(false);
    Aenderungssperre_ = true;
    DateiNeu.SetText("");
    VerzeichnisNeu.SetText("");
    Aenderungssperre_ = false;
}

void File_SaveOpen::Abbruch_Click() {
    // Acts like the close box. A file saved earlier in this opening still counts, because in save
    // mode SpeicherErgebnis_ is returned and not this path.
    if (ErgebnisPfad_.empty()) ErgebnisPfad_ = "ABBRUCH";
    Unload();
}

}  // namespace shell
