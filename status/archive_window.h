#pragma once
// The window every error archive is built on: the grids in their frames, the status line, the
// two buttons, activation, the read with its status lines, the clear after a yes/no question,
// and closing (the window hides; it unloads only when all windows go).
//
// Both buttons stay disabled while a read or a clear runs, so a clear never posts over a pending
// read nor a read over a pending write. An activation while a read or clear runs (the window
// becomes the active one again) starts nothing: the running sequence carries on.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "shell/window_services.h"
#include "state/vb_types.h"
#include "status/archive_cells.h"
#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace status {

inline constexpr ui::Color kArchivGruen = 0x00FF00;  // working
inline constexpr ui::Color kArchivGrau = 0xC0C0C0;   // idle
inline constexpr ui::Color kArchivGelb = 0x00FFFF;   // frames
inline constexpr ui::Color kArchivBlau = 0xFF0000;   // module labels
inline constexpr ui::Color kArchivRot = 0x0000FF;    // invalid ring pointer or write index
inline constexpr ui::Color kArchivHellrot = 0x8090FF;
inline constexpr ui::Color kArchivWeiss = 0xFFFFFF;

// How the writes of a clear ended.
enum class Loeschergebnis { Fertig, Fehlgeschlagen, Geschlossen };

class Fehlerarchivfenster : public ui::Form {
public:
    Fehlerarchivfenster(ui::App& app, std::string name, shell::Fensterumgebung& umgebung);

    ui::ControlArray<ui::Frame> FrameErrortabelle{*this, "FrameErrortabelle"};
    ui::ControlArray<ui::FlexGrid> ErrorTabelle{*this, "ErrorTabelle"};
    ui::ControlArray<ui::Label> LabelErrorTabelle{*this, "LabelErrorTabelle"};
    ui::Label Statuszeile{*this, "Statuszeile"};
    ui::CommandButton RefreshButton{*this, "RefreshButton"};
    ui::CommandButton ErrorPuffDelButton{*this, "ErrorPuffDelButton"};

    // -1 from the close request on: the read, the readers and the clear's waits stop.
    state::VbBool SchliessenAngefordert = state::kFalsch;

    void RefreshButton_Click();
    void ErrorPuffDelButton_Click();

    bool Aktiv() const { return aktiv_; }
    bool LayoutErstellt() const { return layoutErstellt_; }
    // A read or a clear is on the stack.
    bool Laeuft() const { return laeuft_ > 0; }

protected:
    // --- what a window adds ---
    virtual int Hilfekontext() const = 0;
    // Height at the first activation after opening, as a share of the screen height.
    virtual double Hoehenanteil() const = 0;
    // Grids and frames of the window (called once, at design).
    virtual void GitterAnlegen() = 0;
    // At every full activation: the simulation counters start again, and what else it resets.
    virtual void BeiAktivierung() = 0;
    virtual void Layout() = 0;
    // The status text while reading.
    virtual std::string Lesetext() const = 0;
    // The read proper, between the status lines.
    virtual void Einlesen() = 0;
    // A clear answered yes: the rows on screen are emptied (also offline).
    virtual void ZeilenLeeren() = 0;
    // A clear answered yes, online: the writes, with their status texts.
    virtual Loeschergebnis Loeschen() = 0;
    // After the question, whatever the answer: the status line of the clear's end.
    virtual void NachLoeschen(bool ja, Loeschergebnis ergebnis);
    // The close request waits here for a request in flight.
    virtual void SchliessenWarten() {}

    // --- for the windows ---
    shell::Fensterumgebung& U() const { return umgebung_; }
    state::Programm& P() const { return umgebung_.P(); }
    const std::string& Text(int index, int gruppe) const;
    std::string Zelle(const Zelltext& zelle) const;
    void Status(const std::string& text, ui::Color farbe);
    void StatusText(const std::string& text) { Statuszeile.SetCaption(text); }
    void KnoepfeSchalten(bool an);
    bool Offline() const;

    // One read of `anzahl` bytes; true when the answer (or the offline test mode) is there.
    // `ohneVerlust`: the wait also ends, silently, when the mailbox no longer holds `code` or
    // its chained step.
    bool ArchivLesen(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                     std::int32_t anzahl, bool ohneVerlust);
    // One write of `daten`; a request lost from the mailbox sets 107 and KommAbbruch.
    // `mitSchliessen`: the close request ends the wait too.
    Loeschergebnis ArchivSchreiben(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                                   std::span<const std::uint8_t> daten, std::uint8_t codeVon,
                                   std::uint8_t codeBis, bool mitSchliessen);
    // A clear that did not reach its end: light red with the connection-lost text.
    void FehlschlagZeigen();
    // Waits while a read is in flight (Kommando 5 or 6 and no answer yet); `sekunden` > 0 bounds
    // the wait by the seconds counter Sekunden2, and a write in flight counts as well.
    void AufAnfrageWarten(int sekunden);

    // Grid `g` with one column per heading (FehlerTabellenKopf index) and `zeilen` rows: the
    // headings in row 0, the row labels "t- 0", "t- 1", .. in column 0.
    void Grundbeschriftung(ui::FlexGrid& g, std::span<const int> koepfe, int zeilen);
    // The label above a grid: Arial 12, blue, sized to its text, centred at the top of its frame.
    void LabelSetzen(int i, const std::string& text);

    // The layout of the windows with one grid: the frame `rahmenProzent` of the width, the
    // grid's columns in per cent of the frame width, its rows `zeilenHoehe` high (the heading
    // row twice that), the last column left-aligned below its heading; status line and buttons
    // at the bottom.
    void EinzelLayout(int rahmenProzent, std::span<const int> koepfe, std::span<const int> prozent,
                      int zeilen, ui::Twips zeilenHoehe, const std::string& label);

    void Design() override;
    void OnActivate() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void Lesen();

    shell::Fensterumgebung& umgebung_;
    bool aktiv_ = false;
    bool layoutErstellt_ = false;
    int laeuft_ = 0;
    // A read of this run was refused for want of a link: told once when the run ends.
    bool ohneMaschine_ = false;
};

}  // namespace status
