// The menus and toolbox icons of the main window: one table of clicks and what came of them
// (a window shown modal or modeless, a routine called, the not-connected or wrong-type message,
// the "not yet realized" notice, or nothing), the path of a target nobody registered, the
// supervisor's functions, and the tester request against the simulated machine.
#include "shell/menu_dispatch.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "comm/engine_services.h"
#include "tests/comm/engine_rig.h"
#include "tests/shell/shell_fixture.h"

namespace {

using state::kFalsch;
using state::kWahr;

// --- small test windows registered under the names the tables reach ---------------------------

std::vector<std::string>& Testnamen() {
    // The list is static because the window classes below take no name of their own: each one
    // looks its name up here by its slot number. It outlives a single test, so the fixture empties
    // it before and after each one.
    static std::vector<std::string> namen;
    return namen;
}
std::vector<ui::Form*>& AlleTestfenster() {
    // Holds the test windows that exist at the moment, in the order they were built. The windows
    // enter and remove themselves, so the fixture can walk over them without owning them.
    static std::vector<ui::Form*> fenster;
    return fenster;
}

// Windows are registered by type, so each name needs a class of its own, and the slot number N
// makes one. The name is read in the constructor: the list must still hold it when the window is
// built, otherwise at throws.
template <std::size_t N>
class Fenster final : public ui::Form {
public:
    Fenster(ui::App& app, shell::Anwendung&) : Form(app, Testnamen().at(N)) {
        AlleTestfenster().push_back(this);
    }
    // Takes the window out by its address, so the list keeps no dangling pointer and removal works
    // even after the names have been cleared.
    ~Fenster() override { std::erase(AlleTestfenster(), this); }
};

// The number of window classes made at compile time, and with it the upper limit for names in one
// test. AllesRegistrieren checks that limit.
constexpr std::size_t kPlaetze = 96;

// Runs through the slots in order and registers those that have a name. With three names, slots 0
// to 2 are registered and the rest evaluate to nothing, so the list is never read past its end.
// All slots are compiled in any case, because the number of names is known only at run time.
template <std::size_t... I>
void Registrieren(shell::Anwendung& a, std::index_sequence<I...>) {
    ((I < Testnamen().size() ? a.FensterRegistrieren<Fenster<I>>(Testnamen()[I]) : void()), ...);
}

// The targets that are routines (the special functions and the members the menus call).
const std::set<std::string> kRoutinen = {
    "frmBsZaehler.BsZaehlerRead",
    "M_KopfSTM32_BsZaehler.BsZaehlerRead",
    "EepromStandardLaden",
    "KopfStm32EepromStandard",
    "WartungszaehlerRuecksetzen",
    "HybridmodulWartungszaehlerRuecksetzen",
    "KopfStm32WartungszaehlerRuecksetzen",
    "RfidTagKopieren",
    "DravlonWartungszaehlerRuecksetzen",
    "DravlonEepromStandard",
};

// Runs clicks in the started program and turns their effects into one text. Zustand sets the
// starting state, Ergebnis fires the handler, and Beobachten answers whatever blocks in the
// meantime. A test that wants real targets calls AllesRegistrieren first; without it the targets
// stay unregistered.
class MenuDispatchTest : public ShellTest {
protected:
    void SetUp() override {
        // The program is started first and the names are cleared afterwards, so a test begins with
        // no test window registered.
        Starten();
        Testnamen().clear();
    }
    void TearDown() override { Testnamen().clear(); }

    // Every target of the tables, and the standard parameter editor, as a test window or a
    // routine that notes its call.
    void AllesRegistrieren() {
        // The names come from the dispatcher's own tables, so a new target there is registered
        // here without a change. A new routine, however, must also be added to kRoutinen, or it
        // would be set up as a window.
        for (const std::string& name : shell::Menueverteiler::Ziele()) {
            if (kRoutinen.contains(name)) {
                // The routine keeps its own copy of the name and a pointer to the fixture. A call
                // is noted in the same list as windows and messages, which preserves the order of
                // the effects.
                A().Verzeichnis().RoutineEintragen(
                    name, [this, name] { ereignisse_.push_back("call " + name); });
            } else {
                Testnamen().push_back(name);
            }
        }
        Testnamen().push_back("frmparameter_modul");
        // Names beyond the last slot would be skipped without a word by Registrieren and then look
        // like unregistered targets.
        ASSERT_LE(Testnamen().size(), kPlaetze);
        Registrieren(A(), std::make_index_sequence<kPlaetze>{});
    }

    // Finds only windows that have already been built. Before the first showing of a window the
    // result can be null, so callers show it first.
    ui::Form* Testfenster(const std::string& name) {
        for (ui::Form* f : AlleTestfenster()) {
            if (f->Name() == name) return f;
        }
        return nullptr;
    }

    // The machine and the flags a case starts from.
    void Zustand(int familie, int typ, bool online, bool beschaeftigt = false, bool offline = false,
                 bool supervisor = false) {
        state::Programm& p = P();
        p.maschine.Steuerungsfamilie = static_cast<std::int16_t>(familie);
        p.maschine.Maschinentyp = static_cast<std::int16_t>(typ);
        // The offline test mode counts as online, so offline alone already sets Online to 1. A
        // case that gives online as false and offline as true therefore passes the connection
        // check.
        p.verbindung.Online = online || offline ? 1 : 0;
        p.verbindung.OfflineTestmode = offline ? kWahr : kFalsch;
        p.postfach.Beschaeftigt = beschaeftigt ? kWahr : kFalsch;
        // Clears the pending command, the running wait and the test mode, so that no case inherits
        // them from the one before. A case that needs such a state sets it afterwards.
        p.postfach.Kommando = 0;
        p.shell.SupervisorAktiv = supervisor ? kWahr : kFalsch;
        p.shell.TestmodusWarten = kFalsch;
        p.modus.TestmodusAktiv = kFalsch;
        // At this pair of scales the measurement evaluation opens without its screen size notice.
        // Tests of that notice change one of the two values after this call.
        p.shell.SkalierungX = 1.25f;
        p.shell.SkalierungY = 1.40625f;
        // Goes over pointers to the four type group flags and clears each, so a case has at most
        // the group it sets itself.
        for (auto* gruppe : {&p.maschine.TypGruppeZW_Medium, &p.maschine.TypGruppeT350K,
                             &p.maschine.TypGruppeT24KL, &p.maschine.TypGruppeT470K})
            *gruppe = kFalsch;
    }

    ui::Menu& Menue(const std::string& name) {
        auto* m = dynamic_cast<ui::Menu*>(Haupt().FindControl(name));
        if (m == nullptr) throw std::runtime_error("no menu " + name);
        return *m;
    }

    // Runs `klick` ("icon N" or a menu name) as the window's event and tells what came of it:
    // "modal X", "modeless X", "call X", "NC", "WT", "notice", another message's text, or
    // "nothing"; several in order, joined by " + ". A minimized test window stays as it is.
    std::string Ergebnis(const std::string& klick) {
        // Forgets the previous click and hides its windows, since a window still open would be
        // counted again below. Minimized windows are left alone because one test needs the
        // parameter editor to stay minimized over several clicks.
        ereignisse_.clear();
        for (ui::Form* f : AlleTestfenster())
            if (f->State() != ui::WindowState::Minimized) f->Hide();
        // The watch must stand before the click: a modal window or a message box holds the handler
        // until it is closed, and nothing after the click would run to close it.
        Beobachten();
        if (klick.starts_with("icon ")) {
            // Calls the handler directly, so the case does not depend on whether the icon or menu
            // item is visible in the current layout. "icon 4" leaves "4" after the first five
            // characters.
            Haupt().Imagetool[std::stoi(klick.substr(5))].OnClick();
        } else {
            Menue(klick).OnClick();
        }
        // Removes the watch that was set up again last. Left standing, it would go on answering
        // boxes in the next click beside the new one.
        loop.Cancel(beobachter_);
        // Modal windows were hidden by the watch before the handler came back, so what is still
        // visible here was shown modeless. These entries come last, after messages and modal
        // windows.
        for (ui::Form* f : AlleTestfenster()) {
            if (f->Visible() && f->State() != ui::WindowState::Minimized)
                ereignisse_.push_back("modeless " + f->Name());
        }
        if (ereignisse_.empty()) return "nothing";
        std::string text;
        // Joins the effects in their order. A notice followed by a window gives, for example, the
        // notice text, then " + modeless BusSpy".
        for (const std::string& e : ereignisse_) text += (text.empty() ? "" : " + ") + e;
        return text;
    }

    std::vector<std::string> ereignisse_;

private:
    // Answers every message box and closes every modal test window as it appears.
    void Beobachten() {
        // A watch fires once and the action sets up the next one, so a single click may bring
        // several boxes or windows in a row. The member always holds the newest watch, which is
        // the one Ergebnis has to cancel.
        beobachter_ = loop.When(
            [this] {
                // Asks whether the message window has been created before touching it, since many
                // clicks never bring a message.
                if (A().Erstellt<shell::frmMeldung>() && Box().Visible()) return true;
                for (ui::Form* f : AlleTestfenster())
                    if (f->ShownModal()) return true;
                return false;
            },
            [this] {
                if (A().Erstellt<shell::frmMeldung>() && Box().Visible()) {
                    const std::string text = Box().Labelmeldung.Caption();
                    // Compares with the texts of the loaded language, so the short forms NC and WT
                    // do not depend on a fixed wording. A text that matches none of the three is
                    // noted in full and makes a wrong message readable in the failure.
                    if (text == P().texte.Texte[1][1])
                        ereignisse_.push_back("NC");
                    else if (text == P().texte.Texte[40][1])
                        ereignisse_.push_back("WT");
                    else if (text == "not yet\n\n    realized!    \n")
                        ereignisse_.push_back("notice");
                    else
                        ereignisse_.push_back(text);
                    // The text has been noted before the box is closed; closing it lets the
                    // waiting handler go on.
                    Box().CloseByUser();
                } else {
                    for (ui::Form* f : AlleTestfenster()) {
                        if (!f->ShownModal()) continue;
                        ereignisse_.push_back("modal " + f->Name());
                        // Hiding ends the modal showing and so releases the handler that waits for
                        // it.
                        f->Hide();
                    }
                }
                // Set up again only after the box or window is closed, so the new watch does not
                // meet the same one a second time.
                Beobachten();
            });
    }
    platform::CallbackId beobachter_{};
};

// One click with its starting state and the expected effect in the words of Ergebnis. The flags go
// into Zustand, and vorher changes the state after that.
struct Menuefall {
    const char* klick;
    int familie;
    int typ;
    bool online;
    bool beschaeftigt;
    bool offline;  // the offline test mode (which counts as online)
    const char* erwartet;
    // Left out in most cases. It sets what Zustand has just cleared, such as a type group or a
    // pending command.
    std::function<void(state::Programm&)> vorher = nullptr;
};

// Takes the flag as a pointer to member, so the cases can name the type group they need without
// four separate helpers.
void Gruppe(state::Programm& p, state::VbBool state::Maschinenidentitaet::*g) {
    p.maschine.*g = kWahr;
}

TEST_F(MenuDispatchTest, EveryMenuItemAndIconByFamilyTypeAndFlags) {
    // With every target registered, a "notice" in the results could only mean a wrong target, and
    // windows and routines show under their own names.
    AllesRegistrieren();
    using M = state::Maschinenidentitaet;
    // The cases fix limits and the order of the checks. A busy line wins over a wrong type: icon 0
    // in family 1 with type -1 gives nothing, not WT. A missing link also comes before the window.
    // Limits are tested on both sides: factory parameters in family 0 open for type 49 and give WT
    // for type 50, display texts open for 3 and give WT for 4. Icon 7 in family 0 opens a
    // different window with and without a link.
    const Menuefall faelle[] = {
        // bus configuration
        {"mnuBuskonfiguration", 0, 2, true, false, false, "modeless frmModulKonfig"},
        {"mnuBuskonfiguration", 0, 2, false, false, false, "NC"},
        {"mnuBuskonfiguration", 0, 10, true, false, false, "WT"},
        {"mnuBuskonfiguration", 0, 2, true, true, false, "nothing"},
        {"icon 0", 1, -1, true, true, false, "nothing"},  // the line is busy
        {"mnukompaktkonfiguration", 2, 20, false, false, false, "NC"},
        {"mnuDravlonKompaktkonfiguration", 3, 34, true, false, false,
         "modeless dravlonKonfiguration"},
        {"icon 0", 4, 50, true, false, false, "modeless M_Hybridmodul_Modulkonfig"},
        {"icon 0", 4, 0, true, false, false, "WT"},
        {"icon 0", 5, 171, true, false, false, "modeless M_KopfSTM32_Modulkonfig"},
        {"icon 0", 5, 116, true, false, false, "WT"},
        {"mnukompaktkonfiguration", 6, 40, true, true, false, "nothing"},
        // error archive
        {"icon 1", 0, -1, true, true, false, "nothing"},
        {"mnuFehlerarchiv", 2, 20, true, false, false, "nothing"},
        {"mnuHybridFehlerArchiv", 1, 10, false, false, false, "NC"},
        {"mnuStm32KompaktFehlerarchiv", 6, 40, true, false, false,
         "modeless STM32_KompaktErrorArchiv"},
        {"icon 1", 4, 50, true, false, false, "modeless M_Hybridmodul_ErrorArchiv"},
        // tester
        {"icon 2", 0, 0, false, false, false, "NC"},
        {"icon 2", 0, 0, true, true, false, "nothing"},
        {"mnuTestermode", 0, 1, false, false, true, "modeless frmtesting"},
        {"mnuTestermode", 2, 20, true, false, false, "nothing"},
        {"mnuTestermode", 4, 50, true, false, false, "nothing"},
        {"mnuHybridTestermode", 1, 10, true, false, false, "modeless HybridTestermode"},
        {"mnuDravlonTestermode", 3, 30, false, false, false, "NC"},
        {"mnuStm32KompaktMaschinentestfunktion", 6, 40, true, false, false,
         "modeless STM32_KompaktTestermode"},
        {"icon 2", 5, 100, false, false, true, "modeless M_KopfSTM32_Tester",
         [](auto& p) { Gruppe(p, &M::TypGruppeZW_Medium); }},
        {"icon 2", 5, 170, false, false, true, "modeless M_KopfSTM32_Tester_T470K",
         [](auto& p) { Gruppe(p, &M::TypGruppeT470K); }},
        {"icon 2", 5, 150, false, false, true, "modeless M_KopfSTM32_Tester_T350K",
         [](auto& p) { Gruppe(p, &M::TypGruppeT350K); }},
        {"icon 2", 5, 160, false, false, true, "modeless M_KopfSTM32_Tester_T24KL",
         [](auto& p) { Gruppe(p, &M::TypGruppeT24KL); }},
        {"icon 2", 5, 115, false, false, true, "nothing"},
        // add-ons
        {"icon 3", 0, 0, true, true, false, "nothing"},
        {"icon 3", 0, -1, true, false, false, "WT"},
        {"mnuHybridAddons", 1, 10, true, false, false, "modeless hybridAddons"},
        {"mnuKompaktAddons", 2, 20, false, false, false, "NC"},
        {"mnuDravlonAnbausätze", 3, 34, true, false, false, "modeless dravlonAddons"},
        {"mnuAddons", 4, 50, true, false, false, "nothing"},
        {"mnuAddons", 4, 50, false, false, false, "NC"},
        {"icon 3", 5, 160, true, false, false, "modeless M_KopfSTM32_Addons_T24KL",
         [](auto& p) { Gruppe(p, &M::TypGruppeT24KL); }},
        {"icon 3", 5, 40, true, false, false, "WT"},
        {"icon 3", 5, 100, true, true, false, "nothing",
         [](auto& p) { Gruppe(p, &M::TypGruppeZW_Medium); }},
        {"icon 3", 6, 40, true, false, false, "modeless STM32_Kompakt_Addons"},
        // module parameters
        {"icon 4", 0, 3, true, false, false, "modeless frmparameter_auswahl"},
        {"icon 4", 0, 250, true, false, false, "WT"},
        {"icon 4", 0, 3, true, true, false, "nothing"},
        {"mnuhybridmodparameter", 1, 11, true, false, false, "modeless hybridParameter"},
        {"mnukompaktmodparameter", 2, 21, true, false, false, "modeless kompaktParameter"},
        {"mnuDravlonKompaktparameter", 3, 35, true, false, false,
         "modeless DravlonParameter_Auswahl"},
        {"mnuDravlonKompaktparameter", 3, 31, true, false, false, "modeless DravlonParameter"},
        {"mnuDravlonKompaktparameter", 3, 36, true, false, false, "nothing"},
        {"icon 4", 4, 50, true, false, false, "modeless M_Hybridmodul_Parameter_Auswahl"},
        {"icon 4", 5, 100, true, false, false, "modeless M_KopfSTM32_Parameter_Auswahl"},
        {"mnukompaktmodparameter", 6, 40, false, false, false, "NC"},
        // factory parameters
        {"icon 5", 0, 49, true, false, false, "modeless frmWerkparameter"},
        {"icon 5", 0, 50, true, false, false, "WT"},
        {"mnuhybridwerkparameter", 1, 10, true, false, false, "modeless hybridWerkparameter"},
        {"mnudravlonwerkparameter", 3, 30, true, true, false, "nothing"},
        {"icon 5", 5, 3, true, false, false, "WT"},
        {"icon 5", 5, 151, true, false, false, "modeless M_KopfSTM32_Werkparameter"},
        {"mnukompaktwerkparameter", 6, -1, true, false, false,
         "modeless STM32_Kompakt_Werkparameter"},
        // display texts (modal)
        {"icon 6", 0, 3, true, false, false, "modal frmLoadTexte"},
        {"icon 6", 0, 4, true, false, false, "WT"},
        {"mnuHybridLoadTexte", 1, 10, true, true, false, "nothing"},
        {"mnuKompaktLoadTexte", 2, 20, false, false, false, "NC"},
        {"mnuDravlonKompaktLoadTexte", 3, 30, true, false, false, "modal dravlonTextDownload"},
        {"icon 6", 4, 51, true, false, false, "WT"},
        {"icon 6", 5, 170, true, false, false, "modal M_KopfSTM32_LoadDisplay"},
        {"icon 6", 6, 40, true, false, false, "nothing"},
        // software update (modal)
        {"icon 7", 0, -1, true, false, false, "modal frmSoftwareUpdate"},
        {"icon 7", 0, -1, false, false, false, "modal frmServicemodulUpdate"},
        {"icon 7", 0, -1, false, true, false, "nothing"},
        {"mnuHybridLoadSoftware", 1, 10, false, false, false, "NC"},
        {"mnuKompaktLoadSoftware", 2, 20, true, false, false, "modal kompaktSoftwareDownload"},
        {"mnuDravlonKompaktLoadSoftware", 3, 34, true, false, false,
         "modal dravlonSoftwaredownload"},
        {"icon 7", 4, 50, true, false, false, "modal M_Hybridmodul_SoftwareUpdate"},
        {"icon 7", 4, -1, false, false, false, "WT"},
        {"icon 7", 4, 20, false, false, false, "modal frmServicemodulUpdate"},
        {"icon 7", 5, 100, true, true, false, "nothing"},
        {"icon 7", 5, 100, false, false, false, "nothing"},
        {"icon 7", 5, 100, true, false, false, "modal M_KopfSTM32_SoftwareUpdate"},
        {"mnuKompaktLoadSoftware", 6, 40, true, false, false, "modal STM32_Kompakt_SoftwareUpdate"},
        {"icon 8", 0, 0, true, false, false, "nothing"},
        // the other commands
        {"mnuParaSeriell", 2, -1, false, false, false, "modeless frmEinstellung"},
        {"mnuParaSeriell", 2, -1, false, true, false, "nothing"},
        {"mnuBSread", 0, 0, true, false, false, "call frmBsZaehler.BsZaehlerRead"},
        {"mnuBSread", 5, 100, true, false, false, "call M_KopfSTM32_BsZaehler.BsZaehlerRead"},
        {"mnuBSread", 1, 10, true, false, false, "nothing"},
        {"mnuBSread", 1, 10, false, false, false, "NC"},
        {"mnuBSwrite", 0, 0, true, false, false, "modeless frmBsZaehler"},
        {"mnuBSwrite", 5, 100, true, false, false, "modeless M_KopfSTM32_BsZaehler"},
        {"mnuEraseEeprom", 0, 0, true, false, false, "call EepromStandardLaden"},
        {"mnuEraseEeprom", 5, 100, false, false, false, "NC"},
        {"mnuEraseEeprom", 5, 100, true, false, false, "call KopfStm32EepromStandard"},
        {"mnuServicezaehler", 0, 0, true, false, false, "call WartungszaehlerRuecksetzen"},
        {"mnuServicezaehler", 4, 50, true, false, false,
         "call HybridmodulWartungszaehlerRuecksetzen"},
        {"mnuServicezaehler", 5, 100, true, false, false,
         "call KopfStm32WartungszaehlerRuecksetzen"},
        {"mnuServicezaehler", 2, 20, true, false, false, "nothing"},
        {"mnuseriennummer", 5, 100, false, false, false, "NC"},
        {"mnuDravlonSeriennummer", 3, 30, true, false, false, "modeless Vonta_SerienNrEingabe"},
        {"mnuStm32KompakSeriennummer", 6, 40, true, false, false, "modeless Vonta_SerienNrEingabe"},
        {"mnuDravlonServicezaehler", 3, 30, true, false, false,
         "call DravlonWartungszaehlerRuecksetzen"},
        {"mnuDravlonBS", 3, 30, false, false, false, "NC"},
        {"mnuDravlonBS", 3, 30, true, false, false, "modeless DravlonBsZaehler"},
        // Another window's request pending: nothing; the engine's status poll is none.
        {"mnuDravlonBS", 3, 30, true, false, false, "nothing",
         [](state::Programm& p) { p.postfach.Kommando = 13; }},
        {"mnuStm32KompaktBsZaehler", 6, 40, true, false, false, "nothing",
         [](state::Programm& p) { p.postfach.Kommando = 8; }},
        {"mnuDravlonBS", 3, 30, true, false, false, "modeless DravlonBsZaehler",
         [](state::Programm& p) { p.postfach.Kommando = 1; }},
        {"mnuDravlonEeprom", 3, 30, true, false, false, "call DravlonEepromStandard"},
        {"mnuStm32KompaktBsZaehlerArchivieren", 6, 40, true, false, false,
         "call M_KopfSTM32_BsZaehler.BsZaehlerRead"},
        {"mnuStm32KompaktBsZaehler", 6, 40, true, false, false, "modeless DravlonBsZaehler"},
        {"mnupasswortenter", 0, 0, false, false, false, "modeless frmPassworteingabe"},
        {"mnupasswortenter", 0, 0, false, true, false, "nothing"},
        {"mnusingle", 1, 10, false, true, false, "nothing"},
        {"mnusingle", 1, 10, false, false, false, "modeless DravlonEntwicklerTest"},
    };
    for (const Menuefall& f : faelle) {
        SCOPED_TRACE(std::string(f.klick) + ", family " + std::to_string(f.familie) + ", type " +
                     std::to_string(f.typ) + (f.online ? ", online" : "") +
                     (f.beschaeftigt ? ", busy" : "") + (f.offline ? ", offline mode" : ""));
        Zustand(f.familie, f.typ, f.online, f.beschaeftigt, f.offline);
        // Runs after Zustand, which would otherwise clear the group or command it sets.
        if (f.vorher) f.vorher(P());
        EXPECT_EQ(Ergebnis(f.klick), f.erwartet);
        // A tester request locks this icon while it runs, so it is checked after each click that
        // no path, including a refusal, leaves it locked.
        EXPECT_TRUE(Haupt().Imagetool[2].Enabled());
    }
}

TEST_F(MenuDispatchTest, EveryHandlerIsWiredToItsMenuItem) {
    // Takes the names from the dispatcher itself and checks that each exists in the window and has
    // a handler. A misspelled name throws in Menue.
    for (const std::string& name : shell::Menueverteiler::Menuenamen()) {
        EXPECT_TRUE(Menue(name).OnClick) << name;
    }
}

TEST_F(MenuDispatchTest, TheStandardBusConfigurationHidesTheFramesItsWindowShowsAgain) {
    AllesRegistrieren();
    Zustand(0, 1, true);
    EXPECT_EQ(Ergebnis("mnuBuskonfiguration"), "modeless frmModulKonfig");
    // The click hides these two frames of the main window itself; the test window does nothing to
    // bring them back, so the state can be seen here.
    EXPECT_FALSE(Haupt().Frame_on_offline.Visible());
    EXPECT_FALSE(Haupt().FrameToolbox.Visible());
}

TEST_F(MenuDispatchTest, ParameterMenusRestWhileTheParameterEditorIsMinimized) {
    AllesRegistrieren();
    // Opens the editor through the directory, which also builds it; only then can Testfenster find
    // it and the reference below be taken.
    ASSERT_TRUE(A().Verzeichnis().Zeigen("frmparameter_modul", ui::ShowMode::Modeless));
    ui::Form& editor = *Testfenster("frmparameter_modul");
    editor.SetWindowState(ui::WindowState::Minimized);
    for (int familie : {0, 1, 5}) {
        SCOPED_TRACE(familie);
        // Type 100 suits family 5 and type 10 family 1: the case table opens their windows in this
        // state. The "nothing" below therefore comes from the minimized editor and not from a type
        // check.
        Zustand(familie, familie == 5 ? 100 : 10, true);
        EXPECT_EQ(Ergebnis("icon 4"), "nothing");
        EXPECT_EQ(Ergebnis("icon 5"), "nothing");
    }
    // Once the editor is back to normal size, the same click opens its window again. Ergebnis
    // hides the editor beforehand, so it does not appear in the result.
    editor.SetWindowState(ui::WindowState::Normal);
    Zustand(1, 10, true);
    EXPECT_EQ(Ergebnis("icon 5"), "modeless hybridWerkparameter");
}

TEST_F(MenuDispatchTest, ConvertersSetTheirKindFlagAndTheConverterCaption) {
    AllesRegistrieren();
    // No link is needed, but the supervisor flag is: without it these handlers would do nothing
    // and no flag would change.
    Zustand(0, -1, false, false, false, true);
    state::Firmwarezustand& fw = P().firmware;
    EXPECT_EQ(Ergebnis("mnuhexkonvservicemodul"), "modeless frmHexkonv");
    // Several menu items open the same window, and the flag tells it which conversion is meant.
    // Each click must also clear the flag of the one before, or two kinds would be set at once;
    // the pairs of checks below follow that from item to item.
    EXPECT_EQ(fw.KonvServicemodul, kWahr);
    EXPECT_EQ(Ergebnis("mnuhexkonvkopfcpu"), "modeless frmHexkonv");
    EXPECT_EQ(fw.KonvKopfCpuPic, kWahr);
    EXPECT_EQ(fw.KonvServicemodul, kFalsch);
    EXPECT_EQ(Testfenster("frmHexkonv")->Caption(), "Konvertierung Firmware Kopf-CPU");
    EXPECT_EQ(Ergebnis("mnuhexkonvzapifahrmodul"), "modeless frmHexkonv");
    EXPECT_EQ(Testfenster("frmHexkonv")->Caption(), "Konvertierung Firmware Asynchron Fahrmodul");
    EXPECT_EQ(fw.KonvKopfCpuPic, kFalsch);
    // On a busy line the click is refused before the flag is set, so a refused conversion leaves
    // no trace in the state.
    P().postfach.Beschaeftigt = kWahr;
    EXPECT_EQ(Ergebnis("mnuHexKonvHybridKopfModul"), "nothing");
    EXPECT_EQ(fw.KonvKopfCpuStm32, kFalsch);
    P().postfach.Beschaeftigt = kFalsch;

    EXPECT_EQ(Ergebnis("mnutextehybrid"), "modeless hybridkonverter");
    // Texts and firmware share a window in the same way, so both flags of the pair are checked:
    // the chosen one set, the other clear.
    EXPECT_EQ(fw.KonvHybridTexte, kWahr);
    EXPECT_EQ(fw.KonvHybridFirmware, kFalsch);
    EXPECT_EQ(Ergebnis("mnufirmwarekompakt"), "modeless kompaktKonverter");
    EXPECT_EQ(fw.KonvKompaktFirmware, kWahr);
    EXPECT_EQ(fw.KonvKompaktTexte, kFalsch);
    EXPECT_EQ(Ergebnis("mnuhexkonvMFMmodul"), "modeless M_KopfSTM32_MFM_Konverter");
    EXPECT_EQ(fw.KonvMfmModul, kWahr);

    EXPECT_EQ(Ergebnis("mnupasswortedit"), "modeless frmPassworteingabe");
    // Changing and entering the password use one window as well. The second click must take the
    // flag back, or entering would be handled as a change.
    EXPECT_EQ(P().shell.PasswortAendern, kWahr);
    EXPECT_EQ(Ergebnis("mnupasswortenter"), "modeless frmPassworteingabe");
    EXPECT_EQ(P().shell.PasswortAendern, kFalsch);
}

TEST_F(MenuDispatchTest, DeveloperItemsShowTheirNoticesAndWindows) {
    AllesRegistrieren();
    struct Entwicklerfall {
        const char* menue;
        bool online;
        bool offline;
        float hoehe;  // SkalierungY; SkalierungX is 1.25
        std::string erwartet;
    };
    const std::string bildschirm =
        "  erwartete Bildschirmauflösung für Messwertauswertung:  \n\r 1280x1080 Pixel";
    // The expected texts also fix the order: a notice comes before the window it belongs to. The
    // safety test while online ends with its message and opens nothing. For the evaluation, a
    // vertical scale of 1.40625 passes and 1.5625 brings the notice, yet the window opens in both
    // cases.
    const Entwicklerfall faelle[] = {
        {"mnuBusmon", true, false, 1.4f, "modeless BusSpy"},
        {"mnuBusmon", false, false, 1.4f,
         "im offline Zustand ist nur die Archivdatei anzeigbar + modeless BusSpy"},
        {"mnusafety", true, false, 1.4f,
         "Test mit Safety-Sensormodul nur im Offline-Zustand möglich"},
        {"mnusafety", false, false, 1.4f, "modeless frmSafety"},
        {"mnusafety", false, true, 1.4f, "modeless frmSafety"},
        {"mnuMesswertauswertung", false, false, 1.40625f, "modeless frmMesswertauswertung"},
        {"mnuMesswertauswertung", false, false, 1.5625f,
         bildschirm + " + modeless frmMesswertauswertung"},
        {"mnuStartMesswertaufzeichnung", false, false, 1.4f, "modeless frmMesswertaufzeichnung"},
        {"mnutesteingaben", false, false, 1.4f, "modeless frmEntwickler"},
        {"mnuGenRfidTag", false, false, 1.4f, "modeless M_Kopf_Rfid_Gen"},
        {"mnuKopieRFID", false, false, 1.4f, "call RfidTagKopieren"},
    };
    for (const Entwicklerfall& f : faelle) {
        SCOPED_TRACE(f.menue);
        Zustand(0, 0, f.online, false, f.offline, true);
        // Replaces the vertical scale that Zustand has just set, so it has to follow that call.
        P().shell.SkalierungY = f.hoehe;
        EXPECT_EQ(Ergebnis(f.menue), f.erwartet);
    }
    // The safety readout drops the offline test mode without the rest of leaving it.
    EXPECT_EQ(P().verbindung.OfflineTestmode, kFalsch);
    EXPECT_EQ(P().verbindung.Online, 0);

    // The width alone also brings the notice.
    Zustand(0, 0, false, false, false, true);
    // The vertical scale is still the accepted 1.40625 from Zustand, so the notice can only come
    // from the horizontal one.
    P().shell.SkalierungX = 1.0f;
    EXPECT_EQ(Ergebnis("mnuMesswertauswertung"), bildschirm + " + modeless frmMesswertauswertung");
}

// Without the supervisor password these handlers do nothing at all; with it they act.
TEST_F(MenuDispatchTest, SupervisorFunctionsNeedThePassword) {
    // All targets are registered, so "nothing" without the password cannot be confused with the
    // notice for an unregistered target.
    AllesRegistrieren();
    const char* menues[] = {
        "mnupasswortedit",
        "mnudisplayedit",
        "mnuhexkonvkopfcpu",
        "mnuHexKonvHybridKopfModul",
        "mnuhexkonvservicemodul",
        "mnuhexkonvcleanmodul",
        "mnuhexkonvzapifahrmodul",
        "mnuhexkonvMFMmodul",
        "mnufirmwarehybrid",
        "mnutextehybrid",
        "mnufirmwarekompakt",
        "mnutextkompakt",
        "mnuBusmon",
        "mnuStartMesswertaufzeichnung",
        "mnuMesswertauswertung",
        "mnutesteingaben",
        "mnusafety",
        "mnuGenRfidTag",
        "mnuKopieRFID",
    };
    for (const char* menue : menues) {
        for (bool supervisor : {false, true}) {
            SCOPED_TRACE(std::string(menue) + (supervisor ? " with" : " without") +
                         " the password");
            Zustand(0, 0, false, false, false, supervisor);
            // Marks a tester request as waiting. A click that is let through may cancel it, but a
            // refused one must leave it as it was, so the flag shows how early the handler turned
            // back.
            P().shell.TestmodusWarten = kWahr;
            const std::string ergebnis = Ergebnis(menue);
            if (supervisor) {
                // It is enough that something happens; the exact effects of these items are
                // checked in the tests for converters and developer items.
                EXPECT_NE(ergebnis, "nothing");
            } else {
                EXPECT_EQ(ergebnis, "nothing");
                EXPECT_EQ(P().shell.TestmodusWarten, kWahr);  // not even the wait is touched
            }
        }
    }
    // The single-controller test stays open.
    Zustand(0, 0, false);
    EXPECT_EQ(Ergebnis("mnusingle"), "modeless DravlonEntwicklerTest");
}

TEST_F(MenuDispatchTest, TheDisplayTextEditorIsEnabledOnlyForTheSupervisor) {
    shell::frmService& f = Haupt();
    for (bool supervisor : {false, true}) {
        SCOPED_TRACE(supervisor);
        P().shell.SupervisorAktiv = supervisor ? kWahr : kFalsch;
        // Locked by hand before the layout, so an enabled editor afterwards must have been enabled
        // by the layout itself.
        f.mnudisplayedit.SetEnabled(false);
        P().maschine.Steuerungsfamilie = 0;
        f.HauptfensterAufbauen();
        EXPECT_TRUE(f.mnudisplayedit.Visible());
        EXPECT_EQ(f.mnudisplayedit.Enabled(), supervisor);

        // The same again for the second way: here no layout is called, and the regular status
        // refresh alone has to set the state.
        f.mnudisplayedit.SetEnabled(false);
        loop.WaitFor(100);  // engine cycles refresh the status bar and its menu step
        EXPECT_EQ(f.mnudisplayedit.Enabled(), supervisor);

        // Other families hide and disable it whatever the password.
        P().maschine.Steuerungsfamilie = 1;
        f.HauptfensterAufbauen();
        EXPECT_FALSE(f.mnudisplayedit.Visible());
        EXPECT_FALSE(f.mnudisplayedit.Enabled());
    }
}

// --- targets nobody has registered -------------------------------------------------------------

TEST_F(MenuDispatchTest, AnUnregisteredTargetShowsTheNoticeAndNoActionRuns) {
    // This test does not call AllesRegistrieren, so the directory knows none of the test windows.
    // The state itself would allow the click: a link, an idle line and no pending command.
    Zustand(0, 1, true);
    P().modus.ModusNormal = kWahr;
    EXPECT_EQ(Ergebnis("icon 2"), "notice");
    EXPECT_EQ(P().postfach.Kommando, 0);  // no 235
    EXPECT_EQ(P().shell.TestmodusWarten, kFalsch);
    EXPECT_TRUE(Haupt().Imagetool[2].Enabled());

    EXPECT_EQ(Ergebnis("mnuBuskonfiguration"), "notice");
    // The frames are still there, so the target is looked up before the window is changed. Hidden
    // first, they would stay hidden, as no window opens to show them again.
    EXPECT_TRUE(Haupt().Frame_on_offline.Visible());
    EXPECT_TRUE(Haupt().FrameToolbox.Visible());

    // The checks still come first.
    Zustand(0, 1, false);
    EXPECT_EQ(Ergebnis("mnuBuskonfiguration"), "NC");
    Zustand(0, 1, false, false, false, true);
    EXPECT_EQ(Ergebnis("mnuhexkonvcleanmodul"), "notice");
    // The conversion flag stays clear for the same reason: without a target, no part of the action
    // runs.
    EXPECT_EQ(P().firmware.KonvCleanmodul, kFalsch);
}

TEST_F(MenuDispatchTest, TheOpenTargetsComeFromTheTables) {
    const std::vector<std::string> alle = shell::Menueverteiler::Ziele();
    // With nothing registered, the open targets are the full list in the same order.
    EXPECT_EQ(shell::Menueverteiler::OffeneZiele(A().Verzeichnis()), alle);
    EXPECT_TRUE(std::ranges::find(alle, "M_KopfSTM32_Tester_T24KL") != alle.end());
    EXPECT_TRUE(std::ranges::find(alle, "frmBsZaehler.BsZaehlerRead") != alle.end());

    // One name in the list and a sequence of length one register exactly slot 0 under that name.
    Testnamen() = {"frmModulKonfig"};
    Registrieren(A(), std::make_index_sequence<1>{});
    const auto offen = shell::Menueverteiler::OffeneZiele(A().Verzeichnis());
    // One fewer also shows that the name stands only once in the list of targets, although several
    // menu items may lead to it.
    EXPECT_EQ(offen.size(), alle.size() - 1);
    EXPECT_TRUE(std::ranges::find(offen, "frmModulKonfig") == offen.end());
}

// --- the tester request against the simulated machine ------------------------------------------

class TesterRequestTest : public enginetest::EngineTest, public shell::Verteilerdienste {
protected:
    // Builds two plain forms and enters them under the names the dispatcher looks for, so these
    // tests run without the main window. The entry keeps the form's own address and not the list
    // element, because the list may move its elements when the second form is added.
    TesterRequestTest() {
        for (const char* name : {"frmtesting", "frmWerkparameter"}) {
            auto& f = fenster_.emplace_back(ui::MakeForm<ui::Form>(app, name));
            ui::Form* form = f.get();
            verzeichnis.FensterEintragen(
                name, [form]() -> ui::Form& { return *form; }, [] { return true; });
        }
    }
    // A name that is not among the two forms counts as not shown.
    bool Gezeigt(const char* name) const {
        for (const auto& f : fenster_)
            if (f->Name() == name) return f->Visible();
        return false;
    }

    // The fixture stands in for the window behind the dispatcher. A message is noted and the call
    // returns at once, so nothing has to be closed by hand.
    void MeldungAbwarten(state::Knopfart, state::Farbart, const std::string& text) override {
        meldungen_.push_back(text);
    }
    void NochNichtRealisiert() override { meldungen_.push_back("notice"); }
    void RahmenAusblenden() override {}
    // Keeps each change of the tester icon in order; {false, true} means locked once and released
    // once.
    void TesterSymbolFreigeben(bool an) override { symbol.push_back(an); }
    void PortsucheBeenden() override { ++portsuchenBeendet; }
    int portsuchenBeendet = 0;

    // The engine's connection-lost message is answered as a person would.
    void VerbindungsverlustQuittieren() {
        // Sets itself up again after each message, because a lost link may bring more than one.
        // The message is closed first, so the next watch waits for a new one.
        loop.When([this] { return meldungen.Offen(); },
                  [this] {
                      meldungen.Schliessen();
                      VerbindungsverlustQuittieren();
                  });
    }

    // Counts what the simulated machine has received. That is stricter than looking at the command
    // in the state, which may be posted without ever being sent.
    int Befehle(int code) const {
        return static_cast<int>(std::ranges::count(GehoerteBefehle(), code));
    }

    shell::Fensterverzeichnis verzeichnis;
    // Takes the directory by reference and the fixture as its services, so the directory must be
    // declared before it.
    shell::Menueverteiler menues{p, loop, verzeichnis, *this};
    std::vector<bool> symbol;
    std::vector<std::string> meldungen_;

private:
    std::vector<std::unique_ptr<ui::Form>> fenster_;
};

TEST_F(TesterRequestTest, GrantedWhenTheMachineReportsTestMode) {
    Verbunden();
    // The click comes back only when the request has ended, so the results can be checked without
    // a further wait.
    menues.Klick("mnuTestermode");
    EXPECT_EQ(Befehle(235), 1);
    EXPECT_EQ(p.modus.TestmodusAktiv, kWahr);
    EXPECT_EQ(p.shell.TestmodusWarten, kFalsch);
    EXPECT_TRUE(Gezeigt("frmtesting"));
    EXPECT_EQ(symbol, (std::vector<bool>{false, true}));
    EXPECT_TRUE(meldungen_.empty());

    // Already in test mode: no second 235.
    menues.Klick("mnuTestermode");
    // The count is over the whole test, so 1 means that the second click sent nothing.
    EXPECT_EQ(Befehle(235), 1);
}

TEST_F(TesterRequestTest, ANestedFactoryParameterClickCancelsTheRequest) {
    Verbunden();
    // The condition becomes true while the outer click below is still waiting, so the second click
    // runs inside it. It clears the wait and opens its own window; when the outer request goes on,
    // it finds itself cancelled and opens nothing, but still releases the icon.
    loop.When([this] { return state::Gesetzt(p.shell.TestmodusWarten); },
              [this] { menues.Klick("mnuwerkparameter"); });
    menues.Klick("mnuTestermode");
    EXPECT_TRUE(Gezeigt("frmWerkparameter"));
    EXPECT_FALSE(Gezeigt("frmtesting"));
    EXPECT_EQ(p.shell.TestmodusWarten, kFalsch);
    EXPECT_EQ(symbol, (std::vector<bool>{false, true}));
}

TEST_F(TesterRequestTest, ALostLinkWhileWaitingForNormalOperationEndsItNotGranted) {
    Verbunden();
    VerbindungsverlustQuittieren();
    Maschine().GoSilent();
    // Without normal operation and a valid bus configuration the request has to wait before it may
    // send 235. As the machine is already silent, that wait ends through the lost link, and no 235
    // is received.
    p.modus.ModusNormal = kFalsch;
    p.module.BuskonfigGueltig = kFalsch;
    menues.Klick("mnuTestermode");
    EXPECT_EQ(Befehle(235), 0);
    EXPECT_FALSE(Gezeigt("frmtesting"));
    // A lost link shows either as an abort or as offline, depending on how far the engine has
    // come, so both are accepted.
    EXPECT_TRUE(p.postfach.KommAbbruch == 1 || p.verbindung.Online == 0);
    EXPECT_NE(p.postfach.Kommando, 235);
    EXPECT_EQ(symbol, (std::vector<bool>{false, true}));
}

TEST_F(TesterRequestTest, ALostLinkWhileWaitingForTestModeEndsItNotGranted) {
    Verbunden();
    VerbindungsverlustQuittieren();
    // The machine falls silent only once the request waits for test mode, which is the later of
    // the two waits. Silenced before the click, it would test the earlier one again.
    loop.When([this] { return state::Gesetzt(p.shell.TestmodusWarten); },
              [this] { Maschine().GoSilent(); });
    menues.Klick("mnuTestermode");
    EXPECT_FALSE(Gezeigt("frmtesting"));
    EXPECT_EQ(p.modus.TestmodusAktiv, kFalsch);
    EXPECT_EQ(p.shell.TestmodusWarten, kFalsch);
    EXPECT_TRUE(p.postfach.KommAbbruch == 1 || p.verbindung.Online == 0);
    EXPECT_EQ(symbol, (std::vector<bool>{false, true}));
}

TEST_F(TesterRequestTest, TheOfflineTestModeGrantsAtOnceWithoutAByte) {
    // The state is set by hand and no connection is made, so the machine has heard nothing before
    // the request.
    p.verbindung.OfflineTestmode = kWahr;
    p.verbindung.Online = 1;
    // Set so that the change can be seen: granting the test mode has to end the service mode.
    p.modus.ServiceModusAktiv = kWahr;
    EXPECT_TRUE(menues.TestmodusAnfordern());
    EXPECT_EQ(p.modus.ServiceModusAktiv, kFalsch);
    EXPECT_EQ(p.modus.TestmodusAktiv, kWahr);
    // Lets the engine run on before looking at the line, so a byte sent late would be noticed too.
    Laufen(2000);
    EXPECT_TRUE(Gehoert().empty());
}

}  // namespace
