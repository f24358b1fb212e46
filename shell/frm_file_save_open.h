#pragma once
// File_SaveOpen: the program's own modal chooser for value files and archive folders.
//
// It shows only the folder tree below a root folder the caller gives, lists the current
// folder's files with name, extension and date, creates and deletes folders, deletes files and,
// in save mode, saves the value file of the window that opened it through the writer that window
// hands over: the chooser picks the place, the window knows its family's file layout
// (parameter/value_files.h). Every path it lists, opens, writes, creates or deletes lies below
// Stammpfad + Rootpfad, links followed.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"
#include "platform/host_files.h"
#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace shell {

class Anwendung;

// The value file of the window that opens the chooser in save mode.
struct Wertdateischreiber {
    // The file's bytes for the chooser's parameter count; none: the window writes nothing for
    // the current machine, and nothing is saved.
    std::function<std::optional<platform::Bytes>(int parameteranzahl)> inhalt;
    // Writes the bytes at a system path whole and atomically; a failed write saves nothing.
    std::function<platform::FileError(std::string_view systemPfad, const platform::Bytes& inhalt)>
        schreiben;
};

class File_SaveOpen final : public ui::Form {
public:
    File_SaveOpen(ui::App& app, Anwendung& anwendung);

    // Shows the chooser modal and returns its result (see the table in the .cpp): the chosen
    // path, "ABBRUCH" on cancel, or for the save mode "ok" / "no". The save mode writes through
    // `schreiber`; without one it saves nothing. The other modes do not use it.
    std::string FileSaveOpen(const std::string& Mode, const std::string& Modultyp,
                             std::int16_t Parameteranzahl, const std::string& InputStammpfad,
                             const std::string& InputRootpfad, Wertdateischreiber schreiber = {});

    // The name rule of new folder and file names.
    static bool Namenspruefung(const std::string& name);
    // The date and time of a file as the list shows it: "dd.mm.yyyy hh:mm:ss", local time.
    static std::string Dateidatum(std::int64_t sekunden);

    ui::TreeView PathTree{*this, "PathTree"};
    ui::Label Verzeichnis{*this, "Verzeichnis"};
    ui::FlexGrid filelist{*this, "filelist"};
    ui::Label LabelVerzeichnisNeu{*this, "LabelVerzeichnisNeu"};
    ui::TextBox VerzeichnisNeu{*this, "VerzeichnisNeu"};
    ui::Label LabelDateiNeu{*this, "LabelDateiNeu"};
    ui::TextBox DateiNeu{*this, "DateiNeu"};
    ui::Label LabelDateiTyp{*this, "LabelDateiTyp"};
    ui::Label DateiTyp{*this, "DateiTyp"};
    ui::CommandButton CmdSaveOpen{*this, "CmdSaveOpen"};
    ui::CommandButton VerzeichnisCreate{*this, "VerzeichnisCreate"};
    ui::CommandButton VerzeichnisDelete{*this, "VerzeichnisDelete"};
    ui::CommandButton FileDelete{*this, "FileDelete"};
    ui::CommandButton Abbruch{*this, "Abbruch"};

    // --- window state (read by tests) ---
    const std::string& AktOrdner() const { return AktOrdner_; }
    struct Dateieintrag {
        std::string name;    // base name, up to the last "."
        std::string endung;  // from the last "." on, with the dot
        std::string datum;   // date and time as shown
    };
    const std::vector<Dateieintrag>& Dateiliste() const { return Dateiliste_; }
    // The tree key of a folder below the root ("K" + number), "" when it has no node.
    std::string Knotenschluessel(const std::string& ordnerPfad) const;

protected:
    void Design() override;
    void OnLoad() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void Chooser_Anordnen();
    void Chooser_Aufbauen();
    void Knoten_Oeffnen(ui::TreeNode& knoten);
    // Reads a folder (relative to Stammpfad): files into Dateiliste, sub-folders returned.
    std::vector<std::string> OrdnerLesen(const std::string& ordner, bool dateien);
    void KinderAnlegen(ui::TreeNode& knoten, const std::string& ordner,
                       const std::vector<std::string>& unterordner);
    void ListeFuellen();
    void ListeLeeren();
    bool Waehlbar(const Dateieintrag& e) const;
    void Hervorheben(ui::TreeNode* knoten);
    int Nummer(const ui::TreeNode& knoten) const;

    void PathTree_Click();
    void PathTree_Expand(ui::TreeNode& knoten);
    void PathTree_KeyDown(int& keyCode);
    void filelist_Click();
    void filelist_KeyDown(int& keyCode);
    void DateiNeu_Change();
    void DateiNeu_KeyDown(int& keyCode);
    void VerzeichnisNeu_Change();
    void VerzeichnisNeu_KeyDown(int& keyCode);
    void Verzeichnis_Click();
    void CmdSaveOpen_Click();
    void VerzeichnisCreate_Click();
    void VerzeichnisDelete_Click();
    void FileDelete_Click();
    void Abbruch_Click();

    // Hides the chooser, shows a message until it is closed, and has the chooser shown again.
    void Melden(const std::string& text);
    // The same for the overwrite question; true on yes.
    bool Fragen(const std::string& text);
    // A host path of a path relative to Stammpfad; "" when it leaves the root folder.
    std::string ImStamm(const std::string& relativ) const;
    std::string Text(int index, int gruppe) const;

    Anwendung& a_;
    state::Programm& p_;

    std::string ModusText_;
    bool ArchivModus_ = false;
    bool OeffnenModus_ = false;
    std::string Endung_;
    std::int16_t Parameteranzahl_ = 0;
    Wertdateischreiber Schreiber_;
    std::string Stammpfad_;
    std::string Rootpfad_;
    std::string AktOrdner_;
    int RootKnoten_ = 0;
    int NaechsterKnoten_ = 0;
    std::map<int, std::string> OrdnerPfad_;
    int hervorgehoben_ = -1;  // number of the highlighted node; -1 none
    std::vector<Dateieintrag> Dateiliste_;
    std::string ErgebnisPfad_;
    std::string SpeicherErgebnis_ = "no";
    bool Aenderungssperre_ = false;
    bool Aktiviert_ = false;
    bool wiederZeigen_ = false;  // a message hid the chooser: show it again
    bool ganzerPfad_ = false;    // the folder label shows the whole path
};

}  // namespace shell
