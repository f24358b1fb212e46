/*
 * Connects the protocol engine to the main window, the message box, the two libraries and the
 * loop. The engine's window calls arrive at EngineFensterdienste, which passes them to the
 * controls of frmService: Timer1 for the answer, Timer2 for the poll beat and Timer3 for the
 * cycle. Several setters compare first and write only on a difference, as the engine calls them
 * again and again. Kommunikation creates the adapters for messages and detection routines first
 * and then the engine that uses them.
 */
#include "shell/engine_binding.h"

#include <algorithm>

#include "comm/machine_detection.h"
#include "comm/single_service_mode.h"
#include "shell/application.h"
#include "shell/caption_tables.h"
#include "shell/frm_service.h"
#include "shell/program_end.h"
#include "state/programm.h"
#include "ui/error.h"

namespace shell {

using namespace state;

namespace {

// PanelText indexes this list with the numeric value of comm::Statuspanel, so a panel added or
// moved in the enum must be added or moved here as well.
constexpr const char* PanelSchluessel[] = {"Status", "Mode",   "StatB0",      "StatB1", "StatB2",
                                           "StatB3", "StatB4", "AnzKommWied", "Message"};

}  // namespace

// --- EngineFensterdienste -------------------------------------------------------------------

EngineFensterdienste::EngineFensterdienste(Anwendung& anwendung) : a_(anwendung) {}

// The lookup waits for the first use, so constructing these services does not yet ask the
// application for its window.
frmService& EngineFensterdienste::F() const {
    if (hauptfenster_ == nullptr) hauptfenster_ = &a_.Fenster<frmService>();
    return *hauptfenster_;
}

std::int32_t EngineFensterdienste::PollIntervall() const {
    return static_cast<std::int32_t>(F().Timer2.Interval());
}

void EngineFensterdienste::PollIntervallSetzen(std::int32_t ms) { F().Timer2.SetInterval(ms); }

// The timer ends up enabled even if it was stopped before the call.
void EngineFensterdienste::PollTaktNeuStarten() {
    ui::Timer& takt = F().Timer2;
    takt.SetEnabled(false);
    takt.SetEnabled(true);
}

// Acts on the serial port only: setComInBufferCount does nothing while a library route is active,
// so bytes waiting in a library stay there.
void EngineFensterdienste::EingangLeeren() { F().setComInBufferCount(0); }

void EngineFensterdienste::FamilienLabelZeigen() { F().FamilienLabelZeigen(); }

void EngineFensterdienste::FamilienLabelRahmenAnpassen() { F().FamilienrahmenAnpassen(); }

void EngineFensterdienste::ServiceMenueFreigeben() { F().mnuService.SetEnabled(true); }

void EngineFensterdienste::SeriennummerMenueZeigen() { F().mnuseriennummer.SetVisible(true); }

void EngineFensterdienste::TitelNeuAufbauen() {
    // Through the caption store, so that the window keeps it when it takes its captions again.
    Programm& p = a_.P();
    p.beschriftungen.Setzen(
        Fenstertitel("frmService"),
        HauptfensterTitel(p.texte.HauptfensterTitelText, p.maschine.VersionsText));
}

void EngineFensterdienste::AntwortTimerSchalten(bool an) { F().Timer1.SetEnabled(an); }
void EngineFensterdienste::AntwortIntervallSetzen(std::int32_t ms) { F().Timer1.SetInterval(ms); }
void EngineFensterdienste::PollTaktAnhalten() { F().Timer2.SetEnabled(false); }
void EngineFensterdienste::ZyklusTimerSchalten(bool an) { F().Timer3.SetEnabled(an); }
void EngineFensterdienste::ZyklusIntervallSetzen(std::int32_t ms) {
    ui::Timer& takt = F().Timer3;
    // Setting the period it already has leaves the running timer alone; PollIntervallSetzen, by
    // contrast, writes each time.
    if (takt.Interval() != ms) takt.SetInterval(ms);
}

std::int32_t EngineFensterdienste::ZyklusIntervall() const {
    return static_cast<std::int32_t>(F().Timer3.Interval());
}
void EngineFensterdienste::ZyklusSofort() { F().Timer3.FireNow(); }

void EngineFensterdienste::PanelText(comm::Statuspanel panel, std::string_view text) {
    ui::StatusPanel& p = F().sbrStatus.Panel(PanelSchluessel[static_cast<int>(panel)]);
    // The string is built and the panel touched only when the text differs, so repeating a status
    // costs one comparison.
    if (p.Text() != text) p.SetText(std::string(text));
}

std::uint64_t EngineFensterdienste::StatusleisteStand() const { return F().sbrStatus.Version(); }

void EngineFensterdienste::ZustandText(std::string_view text) {
    ui::Label& label = F().Label_on_offline;
    if (label.Caption() != text) label.SetCaption(std::string(text));
}
void EngineFensterdienste::ZustandFarbe(ui::Color farbe) {
    F().Label_on_offline.SetForeColor(farbe);
}
void EngineFensterdienste::ZustandSchriftgroesse(double punkte) {
    ui::Label& label = F().Label_on_offline;
    if (label.Font().size != punkte) label.SetFontSize(punkte);
}

void EngineFensterdienste::FamilienLabelText(std::string_view text) {
    frmService& f = F();
    // Leaving here also skips the frame, which needs adjusting only after the caption has changed,
    // and therefore after SetCaption.
    if (f.Steuerung.Caption() == text) return;
    f.Steuerung.SetCaption(std::string(text));
    f.FamilienrahmenAnpassen();
}

namespace {

ui::Menu& MenueVon(frmService& f, comm::Hauptmenue menue) {
    switch (menue) {
        case comm::Hauptmenue::LoadSoftware: return f.mnuLoadSoftware;
        case comm::Hauptmenue::Buskonfiguration: return f.mnuBuskonfiguration;
        case comm::Hauptmenue::Busmon: return f.mnuBusmon;
        case comm::Hauptmenue::displayedit: return f.mnudisplayedit;
        case comm::Hauptmenue::LoadDisplaytexte: return f.mnuLoadDisplaytexte;
        case comm::Hauptmenue::Service: return f.mnuService;
        case comm::Hauptmenue::EraseEeprom: return f.mnuEraseEeprom;
        case comm::Hauptmenue::Debug: return f.mnuDebug;
    }
    // Reached only by a value that none of the cases name; the reference returned must refer to
    // some menu.
    return f.mnuService;
}

}  // namespace

void EngineFensterdienste::MenueFreigeben(comm::Hauptmenue menue, bool an) {
    // Enabling this menu is left to the window's own routine. Disabling it takes the plain path
    // below, like the other menus.
    if (menue == comm::Hauptmenue::displayedit && an) {
        F().DisplayeditFreigeben();
        return;
    }
    MenueVon(F(), menue).SetEnabled(an);
}
void EngineFensterdienste::MenueZeigen(comm::Hauptmenue menue, bool an) {
    MenueVon(F(), menue).SetVisible(an);
}
std::uint64_t EngineFensterdienste::MenueStand() const {
    // Stamps only grow: the newest of the menus' stamps changes with any change of one.
    frmService& f = F();
    // Stamps of 4, 9 and 7 give 9. A change to the first menu shows only if its new stamp is above
    // 9, so the menus must draw their stamps from one common count.
    std::uint64_t stand = 0;
    for (comm::Hauptmenue menue : comm::AlleHauptmenues)
        stand = std::max(stand, MenueVon(f, menue).Version());
    return stand;
}

void EngineFensterdienste::HauptfensterAufbauen() { F().HauptfensterAufbauen(); }

// What the window's resize handling does at its present size.
void EngineFensterdienste::FensterNeuAuslegen() {
    // Until LayoutFertig is set the call does nothing, so it cannot build the window ahead of its
    // first layout.
    if (state::Gesetzt(a_.P().shell.LayoutFertig)) F().HauptfensterAufbauen();
}

void EngineFensterdienste::ComputerbildZeichnen() { F().ComputerbildZeichnen(); }
void EngineFensterdienste::FamilienwahlFreigeben(bool an) { F().VScroll.SetEnabled(an); }
int EngineFensterdienste::FamilienwahlPosition() const { return F().VScroll.Value(); }

void EngineFensterdienste::SymbolLaden(const std::string& systemPfad) {
    // Only ui::Error is absorbed; another kind of exception still reaches the caller.
    try {
        F().SetIcon(systemPfad);
    } catch (const ui::Error&) {
        // A missing icon file keeps the icon the window has; the 7-bit framing works without it.
    }
}

ui::Form& EngineFensterdienste::Formular() { return F(); }
// The qualifier is needed: inside the class the bare name finds this member, which takes no
// argument, and hides the free function.
void EngineFensterdienste::ProgrammBeenden() { shell::ProgrammBeenden(a_); }

// --- Kommunikation --------------------------------------------------------------------------

class Kommunikation::Meldungsdienst final : public comm::Meldungsdienste {
public:
    // Holds references only, so the message box and the write runs must outlive this object.
    Meldungsdienst(Meldungen& meldungen, Schreiblaeufe& laeufe)
        : meldungen_(meldungen), laeufe_(laeufe) {}
    void AufOkWarten(state::Knopfart knopfArt, state::Farbart farbArt, const std::string& text,
                     const std::function<bool()>& ende) override {
        meldungen_.AufOkWarten(knopfArt, farbArt, text, ende);
    }
    bool HinweisHaeltDieBox() const override { return meldungen_.HinweisHaeltDieBox(); }
    // The interface returns nothing, so the result of LeitungGeschnitten is dropped on purpose.
    void SchreiblaufGeschnitten() override { (void)laeufe_.LeitungGeschnitten(); }

private:
    Meldungen& meldungen_;
    Schreiblaeufe& laeufe_;
};

// The detection's routines that the answer handlers and the mode routines call.
class Kommunikation::Routinen final : public comm::Verbindungsroutinen {
public:
    explicit Routinen(Anwendung& anwendung) : a_(anwendung) {}
    // The detection is fetched at the time of the call, not in the constructor. Building it asks
    // for the engine, and this object is created while the engine is still being set up, so an
    // earlier fetch would go round in a circle.
    void HybridVerbinden() override { a_.Erkennung().HybridVerbinden(); }
    void DravlonServiceModusAus() override { comm::DravlonServiceModusAus(a_.P(), a_.Loop()); }

private:
    Anwendung& a_;
};

Kommunikation::Kommunikation(Anwendung& anwendung)
    : meldungen_(std::make_unique<Meldungsdienst>(anwendung.Meldung(), anwendung.Laeufe())),
      routinen_(std::make_unique<Routinen>(anwendung)) {
    // Both adapters are dereferenced here and so must exist already. Members are destroyed in
    // reverse order of declaration, which lets the engine go before the adapters it was given.
    engine_ = std::make_unique<comm::Protokollengine>(comm::Engineanschluesse{
        anwendung.P(), anwendung.Fensterdienste(), anwendung.Fenster<frmService>().Kanal(),
        *meldungen_, anwendung.Dlnex(), anwendung.Qtrv(), *routinen_, anwendung.Loop().clock(),
        anwendung.Loop()});
}

// Defaulted here and not in the header because unique_ptr needs the complete types of
// Meldungsdienst and Routinen to delete them, and the header only declares those two.
Kommunikation::~Kommunikation() = default;

}  // namespace shell
