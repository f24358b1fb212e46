// The groups of the Service menu, one per controller family. "On" shows the group's items and
// enables those marked; "off" hides them all and disables the marked ones.
#include <vector>

#include "shell/frm_service.h"
#include "state/programm.h"

namespace shell {

using namespace state;

namespace {

// The items are held as pointers to members, so one static table serves without a window. Schalten
// binds them to the window it is given.
struct Menueeintrag {
    ui::Menu frmService::*menue;
    bool freigabe;  // also enabled and disabled by the group
};

using Gruppe = std::vector<Menueeintrag>;

// The table is built on the first call and then reused. The last entry, mnudisplayedit, is not
// marked because its enabling depends on the supervisor and is handled by DisplayeditFreigeben.
const Gruppe& Standard() {
    static const Gruppe g{
        {&frmService::mnuAddons, true},           {&frmService::mnuSpezialFunktionen, true},
        {&frmService::mnuBuskonfiguration, true}, {&frmService::mnuFehlerarchiv, true},
        {&frmService::mnuTestermode, true},       {&frmService::mnumodparameter, true},
        {&frmService::mnuwerkparameter, false},   {&frmService::mnuLoadSoftware, true},
        {&frmService::mnuLoadDisplaytexte, true}, {&frmService::mnudisplayedit, false},
    };
    return g;
}

const Gruppe& Hybrid() {
    static const Gruppe g{
        {&frmService::mnuhybridkonfiguration, true},  {&frmService::mnuHybridLoadSoftware, false},
        {&frmService::mnuHybridLoadTexte, false},     {&frmService::mnuhybridmodparameter, true},
        {&frmService::mnuHybridFehlerArchiv, false},  {&frmService::mnuHybridAddons, true},
        {&frmService::mnuhybridwerkparameter, false}, {&frmService::mnuHybridTestermode, false},
    };
    return g;
}

const Gruppe& Kompakt() {
    static const Gruppe g{
        {&frmService::mnukompaktkonfiguration, true}, {&frmService::mnuKompaktAddons, true},
        {&frmService::mnukompaktmodparameter, true},  {&frmService::mnukompaktwerkparameter, false},
        {&frmService::mnuKompaktLoadSoftware, true},  {&frmService::mnuKompaktLoadTexte, true},
    };
    return g;
}

// Only three entries are marked. The other six are shown and hidden with the group but keep
// whatever enabled state they had.
const Gruppe& Dravlon() {
    static const Gruppe g{
        {&frmService::mnuDravlonKompaktkonfiguration, true},
        {&frmService::mnuDravlonKompaktLoadSoftware, false},
        {&frmService::mnuDravlonKompaktLoadTexte, false},
        {&frmService::mnuDravlonKompaktparameter, true},
        {&frmService::mnudravlonwerkparameter, false},
        {&frmService::mnuDravlonKompaktFehlerArchiv, false},
        {&frmService::mnuDravlonTestermode, false},
        {&frmService::mnuDravlonAnbausaetze, false},
        {&frmService::mnuDravlonSpezialFunktionen, true},
    };
    return g;
}

// Configuration, module parameters, works parameters and software loading are the same menu
// objects as in Kompakt(). When changing between the two groups, switch the old one off before the
// new one on.
const Gruppe& Stm32Kompakt() {
    static const Gruppe g{
        {&frmService::mnukompaktkonfiguration, true},
        {&frmService::mnukompaktmodparameter, true},
        {&frmService::mnukompaktwerkparameter, false},
        {&frmService::mnuKompaktLoadSoftware, true},
        {&frmService::mnuStm32KompaktFehlerarchiv, true},
        {&frmService::mnuStm32KompaktMaschinentestfunktion, true},
        {&frmService::mnuStm32KompaktSpezialFunktionen, true},
    };
    return g;
}

// Visibility follows the switch for every entry, the enabled state only for marked ones. An
// unmarked item that was disabled therefore appears disabled when its group is switched on.
void Schalten(frmService& f, const Gruppe& gruppe, bool ein) {
    for (const Menueeintrag& e : gruppe) {
        ui::Menu& menue = f.*e.menue;
        menue.SetVisible(ein);
        if (e.freigabe) menue.SetEnabled(ein);
    }
}

// A controller that answers only from its boot loader has no special functions.
void SpezialFunktionen(ui::Menu& menue, const Programm& p) {
    // Only the exact value kWahr takes the item away. This overrides what Schalten has just set,
    // so it must be called after the group is switched on.
    const bool moeglich = p.maschine.CanBootloaderModus != kWahr;
    menue.SetVisible(moeglich);
    menue.SetEnabled(moeglich);
}

}  // namespace

void frmService::MenueStandardEin() {
    // Goes first, because it enables mnuAddons without conditions. The line for the T24KL type
    // group below then corrects that.
    Schalten(*this, Standard(), true);
    DisplayeditFreigeben();
    mnuAddons.SetEnabled(!state::Gesetzt(p_.maschine.TypGruppeT24KL));
    // Not part of the group table, so it is enabled separately.
    mnusingle.SetEnabled(true);
}

void frmService::MenueStandardAus() {
    Schalten(*this, Standard(), false);
    // The group leaves this item's enabled state alone, so it is withdrawn here. Otherwise a
    // release given to a supervisor would outlast the change to another family.
    mnudisplayedit.SetEnabled(false);
}

// Only ever enables: without an active supervisor the item keeps its state, and MenueStandardAus
// is what disables it.
void frmService::DisplayeditFreigeben() {
    if (state::Gesetzt(p_.shell.SupervisorAktiv)) mnudisplayedit.SetEnabled(true);
}
void frmService::MenueHybridEin() { Schalten(*this, Hybrid(), true); }
void frmService::MenueHybridAus() { Schalten(*this, Hybrid(), false); }
void frmService::MenueKompaktEin() { Schalten(*this, Kompakt(), true); }
void frmService::MenueKompaktAus() { Schalten(*this, Kompakt(), false); }

void frmService::MenueDravlonEin() {
    // Shows and enables the special functions too, until the next call hides them for a controller
    // in boot loader mode.
    Schalten(*this, Dravlon(), true);
    SpezialFunktionen(mnuDravlonSpezialFunktionen, p_);
}

void frmService::MenueDravlonAus() { Schalten(*this, Dravlon(), false); }

void frmService::MenueStm32KompaktEin() {
    Schalten(*this, Stm32Kompakt(), true);
    // Runs after the group, which would otherwise show the special functions again.
    SpezialFunktionen(mnuStm32KompaktSpezialFunktionen, p_);
}

void frmService::MenueStm32KompaktAus() { Schalten(*this, Stm32Kompakt(), false); }

}  // namespace shell
