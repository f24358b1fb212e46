#pragma once
// The frame every download window shares: the yellow message panel, the coloured output lines,
// the three status panels with the progress bar, Start, Abbruch and Fertig, closing by hiding.
// The frame-level differences of the windows are one table (Rahmendaten).
//
// One state decides what Abbruch and the title bar do: UebertragungLaeuft, set by the requesting
// window once a start has passed its file tests and cleared after its end steps. While it is
// set, Abbruch ends the running transfer and the window stays open (the title bar acts as
// Abbruch); while it is clear, both hide the window. The unloading of all windows after a lost
// connection still unloads it.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "firmware/image/download_image_format.h"
#include "state/unfinished_runs.h"
#include "ui/controls.h"

namespace shell {
class Anwendung;
class Fensterumgebung;
}  // namespace shell
namespace state {
struct Programm;
}

namespace firmware {

inline constexpr ui::Color kBlau = 0xFF0000;
inline constexpr ui::Color kRot = 255;
inline constexpr ui::Color kGelb = 0x00FFFF;
// The poll tick at rest (ms): after a run, and after a refusal before anything was sent.
inline constexpr int kRuhetakt = 500;

enum class Meldungstimerart { NachErfolg, Nie, Keiner };

// The answer to a question of the message panel; a window closed while it asked has none, and
// then nothing more of the run may touch it.
enum class Frageantwort { Ja, Nein, FensterZu };

struct Rahmendaten {
    std::string_view fenster;
    int hilfekontext;
    double breite;  // of the screen
    double hoehe;
    int downloadTakt;  // ms; 0: the window handles its own abort
    bool ablehnungsregel;
    Meldungstimerart meldungstimer;
    std::string_view bild;  // default machine picture in "Grafik\Maschinen\"
    std::string_view muster;
};
const Rahmendaten& RahmendatenVon(std::string_view fenster);

// What a transfer reports into the window that requested it; the frame implements it, and so
// does the STM32 head's hub for the module updates it hands over.
class Anfragefenster {
public:
    virtual ~Anfragefenster() = default;
    virtual void PanelSetzen(std::string_view schluessel, const std::string& text) = 0;
    virtual void Ausgabe(const std::string& text, ui::Color farbe) = 0;
    virtual void AusgabeLeeren() = 0;
    // The message panel: shows the text and waits until it is acknowledged.
    virtual void MeldungAbwarten(const std::string& text) = 0;
    // The message panel as a question with yes and no, no the default; waits for the answer.
    virtual Frageantwort FrageAbwarten(const std::string& text) = 0;
    virtual void ZiellisteSperren() = 0;
    virtual void StartSperren() = 0;
    // After success: Fertig enabled and the status timer started.
    virtual void FertigFreigeben() = 0;
    // Before a text after which the program ends: nothing is left to press but its OK.
    virtual void FertigUndAbbruchSperren() = 0;
    virtual void AbbruchAusloesen() = 0;
    virtual void Fortschritt(int block, int gesamt) = 0;
    // Block `block` (from 1) of the `gesamt` of a pass goes out, for a transfer that shows its
    // progress itself: a drop of the line now leaves the target without a whole image.
    virtual void BlockUnterwegs(int block, int gesamt) = 0;
    virtual void UebertragungSetzen(bool laeuft) = 0;
};

// A run ended before its end block after a block of it went out (Abbruch, its window closed, a
// refusal, a failed check): the controller holds no complete image. Says so in red in `f`, and
// the run stands for the next connect as one the line cut does (shell/unfinished_runs.h).
void AbbildUnvollstaendigMelden(shell::Anwendung& anwendung, Anfragefenster& f);

// Asks the controller to restart into its boot loader (233), the mode flags cleared so the
// status poll after the restart tells where it is; in the offline test mode the boot mode is
// taken as reached. Whether the request was posted (or the test mode took it).
bool BootModusAnfordern(state::Programm& p);

// After an Abbruch in the wait for the boot loader whose request (233) was `gepostet`: whether
// the controller is in its boot loader now. A request still waiting in the mailbox is taken back
// and nothing of it goes out; one in flight is waited for, and once it was acknowledged the
// status poll after the restart is, since that reports where the controller is.
bool BootloaderAngefordert(shell::Anwendung& anwendung, bool gepostet);

// A run ended before its first block, its controller restarted into its boot loader (`lauf`,
// counted from no block): it stays there until an image is loaded whole. Says so in red in `f`,
// and the run stands for the next connect as an aborted one (shell/unfinished_runs.h).
void ImBootloaderGelassenMelden(shell::Anwendung& anwendung, Anfragefenster& f,
                                state::Schreiblauf lauf);

class Downloadrahmen : public ui::Form, public Anfragefenster {
public:
    ui::Frame Meldungsrahmen{*this, "Meldungsrahmen"};
    ui::Label Meldungsfenster{*this, "Meldungsfenster", &Meldungsrahmen};
    ui::CommandButton MeldungOkButton{*this, "MeldungOkButton", &Meldungsrahmen};
    ui::CommandButton MeldungJaButton{*this, "MeldungJaButton", &Meldungsrahmen};
    ui::CommandButton MeldungNeinButton{*this, "MeldungNeinButton", &Meldungsrahmen};
    ui::Timer Meldungstimer{*this, "Meldungstimer"};
    ui::RichTextBox Outputwindow{*this, "Outputwindow"};
    ui::FileListBox UpdateFile{*this, "UpdateFile"};
    ui::Label LabelMaschinentyp{*this, "LabelMaschinentyp"};
    ui::CommandButton start{*this, "start"};
    ui::CommandButton abbruch{*this, "abbruch"};
    ui::CommandButton Fertig{*this, "Fertig"};
    ui::ControlArray<ui::PictureBox> PictureMaschine{*this, "PictureMaschine"};
    ui::PictureBox DisplayMaschine{*this, "DisplayMaschine"};
    ui::ControlArray<ui::PictureBox> PictureLogo{*this, "PictureLogo"};
    ui::PictureBox DisplayLogo{*this, "DisplayLogo"};
    ui::StatusBar StatusBar1{*this, "StatusBar1"};
    ui::Line RahmenlinieOben{*this, "RahmenlinieOben"};
    ui::Line RahmenlinieUnten{*this, "RahmenlinieUnten"};
    ui::Line RahmenlinieLinks{*this, "RahmenlinieLinks"};
    ui::Line RahmenlinieRechts{*this, "RahmenlinieRechts"};

    bool FensterAktiviert = false;
    std::string Fortschrittsbalken = std::string(50, ' ');
    bool UebertragungLaeuft = false;
    // The message panel was acknowledged.
    bool MeldungQuittiertFenster = true;

    void AusgabeZeile(const std::string& text, ui::Color farbe);
    virtual void abbruch_Click();
    virtual void Fertig_Click();
    void MeldungOkButton_Click();
    virtual void UpdateFile_Click();
    void Meldungstimer_Timer();
    // The progress display of a block loop (also runs abbruch when the link is down).
    void FortschrittZeigen(int block, int gesamt);
    // The progress display alone.
    void FortschrittAnzeigen(int block, int gesamt);
    // Block `block` of `gesamt` goes to the machine (or a library's transfer stands at `block`
    // percent): the run is on its way, and a drop of the line now leaves the controller without
    // a whole image (shell/unfinished_runs.h).
    void BlockVermerken(int block, int gesamt, state::Zaehlart zaehlart = state::Zaehlart::Block);
    // What a run of this window writes, as the notice of a cut run names it: the window, and the
    // target chosen where it has several.
    virtual std::string Laufname() const { return Caption(); }
    // The target a run writes where the window has several whose flashes are apart (a run of
    // one mends no cut of another); -1 where it has one.
    virtual std::int16_t Laufziel() const { return -1; }
    // This window's download of `gesamt` pieces, as the record of runs names it.
    state::Schreiblauf Downloadlauf(int gesamt,
                                    state::Zaehlart zaehlart = state::Zaehlart::Block) const;
    // The bar to `prozent` and "Spalte3": the bar, the whole percent, " %  " and `nachsatz`.
    void BalkenZeigen(double prozent, const std::string& nachsatz);

    // --- Anfragefenster ---
    void PanelSetzen(std::string_view schluessel, const std::string& text) override;
    void Ausgabe(const std::string& text, ui::Color farbe) override { AusgabeZeile(text, farbe); }
    void AusgabeLeeren() override;
    void MeldungAbwarten(const std::string& text) override;
    Frageantwort FrageAbwarten(const std::string& text) override;
    void ZiellisteSperren() override { Zielliste().SetEnabled(false); }
    void StartSperren() override;
    void FertigFreigeben() override;
    void FertigUndAbbruchSperren() override;
    void AbbruchAusloesen() override { abbruch_Click(); }
    void Fortschritt(int block, int gesamt) override { FortschrittZeigen(block, gesamt); }
    void BlockUnterwegs(int block, int gesamt) override { BlockVermerken(block, gesamt); }
    void UebertragungSetzen(bool laeuft) override { UebertragungLaeuft = laeuft; }

    const Rahmendaten& Daten() const { return daten_; }
    // The text (index, group) of the language file.
    std::string T(int index, int gruppe) const;

protected:
    Downloadrahmen(ui::App& app, shell::Anwendung& anwendung, std::string name);
    void Design() override;
    void OnActivate() override;
    void OnResize() override { Layout(); }
    // The frame's layout; a window with more controls lays them out after it.
    virtual void Layout();
    // The left column clear of what is beside and below it: the output window ends before the
    // file list, and the machine picture stands above the output window and the window's own
    // controls `darueber` (laid over the output window), as high as the frame line lets it; one
    // of those it would still cover goes right of it, within the output window's width. Every
    // layout that moves these ends with it.
    void LinkeSpalteOrdnen(std::initializer_list<ui::Control*> darueber = {});
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;
    // The target control `Maschinentyp`: a drop-down list, or the service module's label.
    virtual ui::Control& Zielliste() = 0;
    // The window's own init, after the layout of a complete activation.
    virtual void FensterInit() {}
    // How every window's init begins: no error, no abort, no transfer running; only abbruch
    // enabled; the machine picture cleared.
    void InitBeginnen();
    // A run begins: of the buttons and lists only abbruch stays usable.
    void FuerLaufSperren();
    // Before anything of a run goes to the machine: whether the run may go on with `abbild`, the
    // file `datei`. An image whose sum fits its content goes on. One without the identification
    // bytes of its kind was made for another controller: the message panel of `frager` (the
    // window that reports the run) says so and the run stops. A damaged one (its sum does not
    // fit) is named in a question of `frager` whether to load it anyway: only the technician's
    // yes lets it through; no leaves a red line naming the file and why nothing was sent. A
    // window closed while it asked stops the run and is left as it is.
    bool AbbildFreigegeben(ImageKind art, std::span<const std::uint8_t> abbild,
                           std::string_view datei, Anfragefenster& frager);
    // A file made for another controller: its name and the refusal in the message panel of
    // `frager`; nothing is sent.
    void FremdesAbbildAblehnen(Anfragefenster& frager, std::string_view datei);
    // A run refused before anything was sent: the text in the message panel of `frager` until it
    // is acknowledged, or, after the technician answered a question (`alsZeile`), as a red line;
    // then the poll tick back at rest and the target list disabled.
    void VorDemSendenAblehnen(Anfragefenster& frager, const std::string& text, bool alsZeile);
    shell::Anwendung& a_;
    state::Programm& p_;
    // The main window's poll tick and channel are reached through it.
    shell::Fensterumgebung& u_;

private:
    // The message panel with its text, over the window's other controls.
    void MeldungZeigen(const std::string& text);
    bool InMeldungsrahmen(const ui::Control& c) const;

    const Rahmendaten& daten_;
    std::optional<Frageantwort> antwort_;
    int ausgabeLaenge_ = 0;
};

}  // namespace firmware
