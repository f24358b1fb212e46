#pragma once
// Parametereditor: what every parameter editor window shares, whatever block it edits: the
// eleven-column table with its keys and row changes, the six buttons and the status line, the
// questions before a write, value files through the chooser, Abbruch and closing. The standard
// family's editor and the single controllers' editor derive from it and give the block: its
// rows, its image, its value check, its fill and its transfers.
//
// Transfers: a wait on the machine ends only when the transfer ends (done flag, KommAbbruch, a
// lost request); Abbruch and closing meanwhile only mark the operation cancelled, and the
// routine that posted clears Beschaeftigt and gives the buttons back.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "parameter/edit_state.h"
#include "parameter/parameter_lists.h"
#include "platform/file_error.h"
#include "state/unfinished_runs.h"
#include "state/vb_types.h"
#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace shell {
class Anwendung;
}

namespace parameter {

class Parametereditor : public ui::Form {
public:
    Parametereditor(ui::App& app, shell::Anwendung& anwendung, const char* name);

    ui::FlexGrid Tabelle{*this, "Tabelle"};
    ui::CommandButton ReadMaschine{*this, "ReadMaschine"};
    ui::CommandButton ReadDatei{*this, "ReadDatei"};
    ui::CommandButton ReadStandard{*this, "ReadStandard"};
    ui::CommandButton WriteMaschine{*this, "WriteMaschine"};
    ui::CommandButton WriteDatei{*this, "WriteDatei"};
    ui::CommandButton Abbruch{*this, "Abbruch"};
    ui::Label Statuszeile{*this, "Statuszeile"};
    ui::Label Info{*this, "Info"};
    ui::Label headline{*this, "headline"};

    void ObjektePositionieren();
    // Loads the defaults into the image; false when none were taken over.
    virtual bool StandardLoad() = 0;
    virtual void Tabellenkopf() = 0;
    virtual void TabelleFuellen() = 0;

    virtual void ReadMaschine_Click() = 0;
    virtual void WriteMaschine_Click() = 0;
    void ReadDatei_Click();
    void ReadStandard_Click();
    void WriteDatei_Click();
    void Abbruch_Click();

    // --- window state (read by tests) ---
    bool Aktiviert = false;
    bool Positioniert = false;
    bool Schliessen = false;
    bool Abgebrochen = false;
    bool VorgangLaeuft = false;
    bool WartetAufServicemodus = false;
    bool HinweisOffen = false;  // a prompt to the technician is shown: no closing, no keys
    std::string Dateiendung;
    std::string Rootpfad;
    std::int16_t SichtbareZeilen = 0;
    std::int16_t ZeilenHoehe = 0;
    std::string GesicherterText;

    void Status(const std::string& text, ui::Color farbe);
    static constexpr ui::Color kGrau = ui::Rgb(192, 192, 192);
    static constexpr ui::Color kGelb = ui::Rgb(255, 255, 0);
    static constexpr ui::Color kHellgruen = ui::Rgb(128, 255, 128);
    static constexpr ui::Color kHellrot = ui::Rgb(255, 144, 128);

protected:
    // --- the block's policy ---
    virtual void Eingabe_Pruefen() = 0;
    // The parameter row takes the cursor.
    virtual bool Waehlbar(int parameterZeile) const = 0;
    // A row the cursor opens on: one that takes an entry the next write sends.
    virtual bool Anfangszeile(int parameterZeile) const { return Waehlbar(parameterZeile); }
    // The last grid row of the list: Enter, the cursor and the tooltips stay at or below it.
    virtual int Zeilengrenze() const = 0;
    // A row left beyond the list goes back to the row last taken (else to row 1).
    virtual bool ZeileAltMerken() const { return false; }
    virtual bool MinusErlaubt() const { return false; }
    virtual std::string& Anzeigetext(int parameterZeile) = 0;
    virtual std::string Beschreibung(int parameterZeile) const = 0;
    // Value files: the bytes read, taken into the image; the count the chooser is given.
    virtual std::size_t Dateilaenge() const = 0;
    virtual void DateiUebernehmen(const std::vector<std::uint8_t>& bytes) = 0;
    virtual int Speicheranzahl() const { return 32; }
    // A value file chosen from the chooser replaces the image; false ends the operation where
    // it stands (the window closed or Abbruch came during a message).
    virtual bool WertdateiUebernehmen(const std::string& pfad, std::uint64_t start);
    // The start and end of ReadDatei and WriteDatei: the chooser's answer, the buttons back.
    std::string DateiVorgangBeginnen(const char* modus, int anzahl);
    void DateiVorgangBeenden();
    // Closing with the main window's frames hidden: what comes to the front again.
    virtual void RahmenZurueck() {}
    virtual void BeimSchliessen() {}

    // The common first steps of an activation; false when nothing more is to be done.
    bool AktivierungBeginnen(int hilfeKontext);
    // At an opening, before anything else: a write of this block that the line cut is said
    // again (the module editors' selections say it before they load the defaults).
    void UnterbrochenesSchreibenMelden();
    // A write of `teile` pieces into this editor's block, as the record of runs keeps it.
    state::Schreiblauf Schreiblauf(int teile) const;
    // The end of a read that arrived whole: (18, 6) on green, unless a write the line cut
    // left the block incomplete, which the read does not mend.
    void GelesenMelden();
    std::string Text(int index, int gruppe) const;
    bool PortOffen();
    std::uint8_t ModulTyp() const;
    bool Beendet(std::uint64_t start) const {
        return Abgebrochen || Schliessen || schliessungen_ != start;
    }
    std::uint64_t Schliessungen() const { return schliessungen_; }
    void AktionenSperren();
    // Enables the buttons as after a read: ReadMaschine and WriteMaschine while the port is
    // open; WriteDatei unless the last read's checksum differed.
    void AktionenFreigeben();
    // A transfer's wait ended without its result: the buttons come back as on Abbruch.
    void WieAbbruch();
    // Waits for the request a transfer step posted and notes how the wait ended. A post the
    // seam refused is waited for all the same: the wait ends at once as refused and takes the
    // refusal along. A post that broke a limit never reached the mailbox and is not waited for.
    comm::Warteergebnis Abwarten(comm::Postergebnis gepostet, const comm::Wartebedingung& b);
    // The transfer's last wait was refused for want of a link: "Keine Maschine verbunden!" in a
    // box above the window. True when told. Called once the transfer has ended as failed.
    bool OhneMaschineMelden();
    // The default file could not be made (a full disk, a folder that takes no file): said with
    // the error number, waiting as the notice before it did; the defaults stay in the image.
    // False when the window closed meanwhile.
    bool StandarddateiFehlerMelden(platform::FileError fehler, std::uint64_t start);
    // The poll interval (ms) once a machine transfer has ended.
    static constexpr std::int32_t kPollRuhe = 500;
    // An entry still open is checked; false when it was refused.
    bool EintragUebernehmen();
    // The end of every fill: the cursor on the first row below `bis` that takes it (else row
    // 1), the focus, (45, 6) when no row is shown, the height after the visible rows (grid
    // `rand` beyond 33 rows; not in supervisor mode), the info label.
    void FuellungAbschliessen(int bis, ui::Twips rand);
    // A typed value is refused: (19, 6), and the grid's rebuild flag back to `vorher`.
    void Ablehnen(state::VbBool vorher);
    // Before the grid is built: no entry pending, the headline placed, the buttons enabled
    // (the machine buttons while the port is open).
    void KopfUndKnoepfe();
    // The start of every write after its service-mode step: an open entry taken, the
    // questions asked; false when the write is not to go on (the reason already shown).
    bool SchreibenBeginnen(std::uint64_t start);
    // (41, 6) when the chosen type is not the connected one, (42, 6) when the values were
    // neither read nor loaded from a file, and the rows a file brought outside their limits
    // with (50, 6); true on yes to all.
    bool Nachfragen(std::uint64_t start);

    // --- values a file brought outside their rows' limits ---
    // The row's value in the image as the value check reads it, for a row that a value file
    // sets and a write sends; nothing for any other row (no content, the checksum row).
    virtual std::optional<double> Pruefwert(int parameterZeile) const = 0;
    // The one limit check of a typed and of a loaded value: `roh`, read as the value check
    // reads it, lies within the row's limits.
    virtual bool ImRahmen(int parameterZeile, double roh) const = 0;
    // Once a value file stands in the image: its rows outside their limits are noted.
    void DateiwerteNotieren();
    // The noted rows whose value is still the file's, still outside their limits.
    std::vector<int> DateiwerteAusserhalb() const;
    // The machine's block, the defaults or a write that went through stand for the file's.
    void DateiwerteVergessen();
    // After the fill of a file's values: the rows outside their limits named in (49, 6) and a
    // box the technician closes; false when the window closed or Abbruch came meanwhile.
    bool DateiwerteMelden(std::uint64_t start);

    void Design() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

    shell::Anwendung& a_;
    state::Programm& p_;
    Parameterlisten& listen_;        // the parameter windows' lists (the state store's)
    Editierzustand& editierung_;     // the editors' editing state (the state store's)
    bool maschinenVorgang_ = false;  // a read or write waits on the machine
    bool dateiGesperrt_ = false;     // the last read's checksum differed: no saving
    comm::Warteergebnis ende_ = comm::Warteergebnis::Fertig;  // how the last wait ended

private:
    // The value check of the open entry; an accepted value takes its row's mark away.
    void EingabePruefenUndMarkeNachfuehren();
    // The fill marks the value cells of the rows a file brought outside their limits.
    void DateiwerteMarkieren();
    // (48, 6) and a line per row: name, value, unit, the limits as the grid shows them.
    std::string Dateiwertliste(const std::vector<int>& zeilen) const;
    std::string Dateiwertschluessel() const;

    void Tabelle_RowColChange();
    void Tabelle_KeyDown(int& keyCode, int shift);
    void Tabelle_MouseDown(int button, int shift, ui::Twips x, ui::Twips y);
    void Tabelle_MouseMove(int button, int shift, ui::Twips x, ui::Twips y);

    ui::Twips letzteMausY_ = 0;
    // Grid rows the last fill marked, with the colour their value cell had before.
    std::map<int, ui::Color> markiert_;
    // Closings of the window; not reset by unloading, so a wait still on the stack sees them.
    std::uint64_t schliessungen_ = 0;
};

}  // namespace parameter
