#pragma once
// Werkparameterfenster: the window every family's factory-parameter window is. Three commands
// work on the parameter blocks of every present module: load the factory files, load an
// archive folder, archive the machine into a folder; each run writes one coloured line per
// module and a final status.
//
// The frame holds the flow: activation and the machine check, the layout, Abbruch and closing,
// the service-mode frame around a run, the module loop with its lines, the files (read and
// written through factory/archive_files.h) and the folder chooser. A family gives its policies:
// which machine types it takes, its model folder, its modules with their names, extensions and
// file forms, how a block moves between the machine and the image, and how service mode is
// entered and left.
//
// Rules the frame keeps for every family:
// - A run takes the machine type, folder and module list at its start and keeps them in its own
//   state; a shared field that a routine reads (MaschinenTypAuswahl, ModulTyp, ModellOrdner) is
//   set right before that routine. A command starts only offline, or with the channel open and
//   Maschinentyp equal to the type taken at activation; otherwise (40, 1) and the window closes.
// - A loading line ends in (6, 16) only when every chunk of the module's write was acknowledged
//   (or offline), in (19, 16) when it was not; the final text is then yellow.
// - In one archive run an extension that an earlier module used is neither archived nor loaded.
// - Before an archive is loaded, and before service mode, its files are looked at: those of
//   another size than their module's, or whose checksum byte does not match where the block has
//   one, are named in a box with the question whether to write all the same (No the default).
//   On no nothing goes to the machine and the status says that the archive was not loaded; on
//   yes the run loads what it can, as it loads a sound archive.
// - Whether a command runs is the window's own state. Abbruch during a run, closing or an unload
//   set WerkparameterAbbruch; once the window was unloaded the run touches no control.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "factory/archive_files.h"
#include "platform/host_files.h"
#include "ui/controls.h"
#include "ui/form_run.h"

namespace state {
struct Programm;
}

namespace shell {
class Anwendung;
}

namespace factory {

// A module that a run handles.
struct Werkmodul {
    std::uint8_t adresse = 0;  // bus address, also its column of the image
    std::string name;          // name text with what follows it on a line ("Hubmodul-2 ")
    std::string endung;        // extension of its factory and archive files
    Dateiform form;            // size and checksum test of its files
    std::size_t laenge = 0;    // data bytes of its block where the family needs it
};

// The three commands, by the index of their button.
enum class Befehl { Werkseinstellungen = 0, ArchivLaden = 1, Archivieren = 2 };

// What a run took at its start.
struct Werklauf {
    int typ = -1;              // MaschinenTypAuswahl at activation
    std::string modellOrdner;  // below MaschinendatenPfad
    std::vector<Werkmodul> module;
};

class Werkparameterfenster : public ui::Form {
public:
    ui::ControlArray<ui::CommandButton> Command{*this, "Command"};
    ui::CommandButton Abbruch{*this, "Abbruch"};
    ui::RichTextBox OutputWindow{*this, "OutputWindow"};
    ui::Label Statuszeile{*this, "Statuszeile"};
    // The logo (the parameter editors' one), painted over its mask at the top right.
    ui::PictureBox DisplayLogo{*this, "DisplayLogo"};
    ui::ControlArray<ui::PictureBox> PictureLogo{*this, "PictureLogo"};

    void Command_Click(int index);
    void Abbruch_Click();

    // Appends a line in its colour below the previous ones.
    void AusgabeZeile(const std::string& text, ui::Color farbe);

    // --- window state (read by tests) ---
    bool Aktiviert = false;
    bool ModusWechsel = false;
    std::string ArchivPfad;
    bool BefehlLaeuft() const { return laeuft_; }
    const Werklauf& Lauf() const { return lauf_; }

    static constexpr ui::Color kGrau = ui::Rgb(192, 192, 192);
    static constexpr ui::Color kGruen = ui::Rgb(0, 255, 0);
    static constexpr ui::Color kGelb = ui::Rgb(255, 255, 0);
    static constexpr ui::Color kRot = ui::Rgb(255, 0, 0);
    static constexpr ui::Color kBlau = ui::Rgb(0, 0, 255);

protected:
    Werkparameterfenster(ui::App& app, shell::Anwendung& anwendung, const char* name);

    // --- the family's policies ---
    virtual bool TypPasst(int maschinentyp) const = 0;
    // After a passed check (block lengths, a library hand-over).
    virtual void NachPruefung() {}
    // False when the machine's variant has no run: a command click then does nothing.
    virtual bool LaufVorhanden() const { return true; }
    virtual int Hilfekontext() const { return 60; }
    // The model folder of a machine type below MaschinendatenPfad ("" for none).
    virtual std::string ModellOrdner(int typ) const = 0;
    // The chooser's root below the install root, and the folder of the factory files.
    virtual std::string ArchivWurzel() const;
    virtual std::string Werksordner() const;
    // After the layout and after every command: buttons the family withholds.
    virtual void KnoepfePruefen() {}
    // The modules of this run, in their order, from the machine's module table; labels,
    // extensions and file forms may differ between the factory files and the archives.
    virtual std::vector<Werkmodul> Module(Befehl befehl) const = 0;
    // Enters service mode; false when no module can be handled.
    virtual bool ServicemodusBetreten(bool archivieren);
    // Leaves it again (not after a stop).
    virtual void ServicemodusVerlassen();
    // Before a module's step, after its status line (a second node's service mode).
    virtual void VorModul(const Werkmodul& /*m*/, bool /*archivieren*/) {}
    // The module's file bytes from the image, and into it.
    virtual platform::Bytes DateiInhalt(const Werkmodul& m) = 0;
    virtual void DateiUebernehmen(const Werkmodul& m, const platform::Bytes& bytes) = 0;
    // The machine's block into the image; false when it was not read whole or its checksum fails.
    virtual bool ModulblockLesen(const Werkmodul& m) = 0;
    // The image into the machine; true when every chunk was acknowledged, or offline.
    virtual bool ArchivDateiWrite(const Werkmodul& m) = 0;

    // --- what the policies use ---
    shell::Anwendung& A() { return a_; }
    state::Programm& P() { return p_; }
    const state::Programm& P() const { return p_; }
    const std::string& Text(int index, int gruppe) const;
    void Status(const std::string& text, ui::Color farbe);
    // The run is over: stopped, or the window went away.
    bool Vorbei() const;
    // The window went away while a command ran.
    bool LaufVorbei() const;
    // The shared fields a routine reads, from the run's own state.
    void GemeinsameFelderSetzen(const Werkmodul& m);
    // A read (LesenPosten) waited for with its follow-up steps; false without its answer.
    bool Lesen(std::uint8_t code, std::uint8_t modul, std::int32_t adresse, std::int32_t anzahl);
    // A write waited for with its commit step; true when acknowledged (a lost request is not).
    bool Schreiben(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                   const platform::Bytes& daten);
    // Waits for a mode flag, Abbruch, the window going or a lost link.
    void AufModusWarten(const std::int16_t& flag);
    // The standard service-mode entry and exit.
    bool StandardServicemodusBetreten();
    void StandardServicemodusVerlassen();

    void Design() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;
    void OnUnload(bool& cancel) override;

private:
    bool BefehlZulaessig() const;
    void Schliessen();
    void Ablehnen();
    void Ausfuehren(Befehl befehl);
    void Laden(Befehl befehl);
    void ParameterArchivieren();
    std::optional<std::string> OrdnerWaehlen(const char* modus, int abbruchText);
    void Abschluss(bool erfolg, int gut, int schlecht);
    bool DateiLesen(const Werkmodul& m, const std::string& pfad);
    // The archive's files looked at and, where one does not fit its module, asked about; true
    // when the run may write.
    bool ArchivFreigegeben();
    // The name of a module's archive file in the chosen folder.
    std::string Archivdatei(const Werkmodul& m) const;
    void Auslegen();

    shell::Anwendung& a_;
    state::Programm& p_;
    int typ_ = -1;  // MaschinenTypAuswahl taken at activation
    bool laeuft_ = false;
    std::optional<ui::FormRun> befehlslauf_;  // the command running, over once the window closes
    Werklauf lauf_;
};

}  // namespace factory
