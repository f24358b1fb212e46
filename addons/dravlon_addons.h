#pragma once
// dravlonAddons: the add-on window of the Dravlon compact controller (types 30..35) on the
// add-on frame, with ticks: battery (Dravlon table), battery display mode, beacon, brush type
// (no brush row on T19K). Serial route (read 7, write 13) or CAN route (read 5, write 11).
//
// Contract:
// - Reading: the present type (serial), service mode around the block request at 190, the mode
//   bytes, then (serial, online) the block poll at 190 until it shows the present type; the
//   poll also ends on the stop flag, on KommAbbruch and after 10 s. A poll ended by the link
//   or the stop selects nothing and enables nothing; at the time limit or with a wrong checksum
//   the line is light red with (5,15), no battery is selected, the mode rows are. On the CAN
//   route the battery is never preselected.
// - Writing: service mode; the battery block of the route when the battery row is ticked and a
//   battery chosen; the entry list (beacon, brush, display mode) only after an acknowledged
//   block; the type code only after the list. (3,15) only when every write was acknowledged.
// - Closing waits for the request in flight; service mode is left by the close only when no
//   reading or writing runs, else once at the end of that run, which posts nothing more.
// - T19K: the brush row is unticked and takes no part; a brush byte beyond a model's list
//   selects nothing.
#include <array>
#include <cstdint>
#include <string>

#include "addons/addon_window.h"
#include "addons/battery_tables.h"
#include "addons/parameter_entries.h"
#include "ui/form_run.h"

namespace addons {

class dravlonAddons final : public Anbausatzfenster {
public:
    dravlonAddons(ui::App& app, shell::Anwendung& anwendung);

    std::array<ParameterEintrag, 65> Eintraege{};
    bool WriteParameterblock();
    void Init_T13N();
    void Init_T13F();
    void Init_T17F();
    void Init_T19K();
    void Init_T21F();
    void Init_T310F();

    // --- state read by tests ---
    Dravlonbatterietabelle Tabelle;
    bool BatterieIdVariante = false;
    std::uint8_t Batterietyp = 0;  // the present type (serial route)
    std::uint8_t Rundumbyte = 0;
    std::uint8_t Buerstenbyte = 0;
    std::uint8_t Anzeigebyte = 0;

    // The battery picture's name for list entry `eintrag` (without ".jpg").
    std::string Batteriebild(int eintrag) const;

protected:
    int Hilfekontext() const override { return 530; }
    Freigaberegel Regel() const override { return Freigaberegel::Haken; }
    Zeilenmasse Masse() const override { return {1500, 300, 200}; }
    bool MitAuswahl() const override { return true; }
    bool TabelleLesen() override;
    void ZeilenFuellen() override;
    void ZustandLesen() override;
    void AuswahlFreigeben() override;
    void AnbausatzSchreiben() override;
    void ZeileGewaehlt(int zeile) override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void ModellZeilen(int typ);
    bool Can() const;
    int Buerstenadresse() const;
    int Anzeigeadresse() const;
    bool ByteLesen(int adresse, std::uint8_t& ziel);
    enum class Blockabfrage { Gezeigt, Grenze, Abgebrochen };
    Blockabfrage BlockAbfragen(const ui::FormRun& lauf);
    bool BatterieblockSchreiben(int zeile);
    void ServicemodusVerlassen();

    bool laeuft_ = false;       // a reading or a write runs
    bool abgebrochen_ = false;  // the reading ended by the link or the stop: nothing enabled
    bool buerste_ = true;       // the model has a brush row
};

}  // namespace addons
