/*
 * Turns a menu or toolbox click into a window or a call, driven by a table instead of one handler
 * per item. A click's name is resolved through the aliases to a dispatcher, the machine's family
 * and state pick a branch, and the branch's checks run in order. Then the target is chosen and
 * looked up in the window registry, the branch's actions prepare the state the target reads, and
 * the target is shown or called. The tester action is the one that waits, for the machine to enter
 * test mode, and it can still end the branch. The machine, connection and mailbox state is shared
 * through Programm and may change during such a wait or a message box.
 */
#include "shell/menu_dispatch.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_sharing.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "shell/window_registry.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace shell {

using namespace state;

namespace {

// --- the table's vocabulary -----------------------------------------------------------------

// Checks, in the order a branch lists them. A check that applies ends the branch.
enum class Schritt : std::uint8_t {
    WartenLoeschen,            // TestmodusWarten := 0 (ends a pending tester request)
    NichtOnlineMeldung,        // the line busy: nothing; not online: the not-connected message
    NichtOnlineNichts,         // the line busy or not online: nothing
    Beschaeftigt,              // the line busy (Beschaeftigt -1 or a request pending): nothing
    TypStandard,               // type outside 0..3: the wrong-type message
    TypUnter50,                // outside 0..49
    TypBis50,                  // outside 0..50
    TypHybridmodul,            // other than 50
    TypStm32Kopf,              // outside the STM32 head types
    TypBekannt,                // -1
    TypParameter,              // outside 0..249
    ParametereditorMinimiert,  // frmparameter_modul loaded and minimized: nothing
    BusSpyMinimiert,           // BusSpy loaded and minimized: nothing
    BusmonitorOfflineHinweis,  // not online: the archive notice, then on
    SafetyOfflineVerlassen,    // the offline test mode is dropped (Online 0)
    SafetyNurOffline,          // online: the safety notice, nothing else
    Bildschirmpruefung,        // an unexpected screen: the resolution notice, then on
};

// Actions of a registered target, in order; Testeranfrage ends the branch when not granted.
enum class Aktion : std::uint8_t {
    RahmenAusblenden,
    Testeranfrage,
    PasswortEingeben,
    PasswortAendern,
    KonvHybridFirmware,
    KonvHybridTexte,
    KonvKompaktFirmware,
    KonvKompaktTexte,
    KonvMfmModul,
    HexKopfCpuPic,
    HexKopfCpuStm32,
    HexServicemodul,
    HexCleanmodul,
    HexZapiFahrmodul,
};

// When a branch applies or a target is the one.
enum class Wann : std::uint8_t {
    Immer,
    Online,
    NichtOnline,
    GruppeZW_Medium,
    GruppeT350K,
    GruppeT24KL,
    GruppeT470K,
    Typ30bis34,
    Typ35,
};

enum class Art : std::uint8_t { Nichtmodal, Modal, Aufruf };

// A possible target of a branch. The name is the key in the window registry, either a window or,
// for Art::Aufruf, a function such as "EepromStandardLaden".
struct Ziel {
    Wann wann;
    const char* name;
};

// Matches whatever the family is. Since the first matching branch wins, a branch with this value
// must stand behind those for single families, or it would hide them.
constexpr int kJedeFamilie = -1;

struct Zweig {
    int familie;
    Wann wenn;
    // Order is part of the meaning: a check that ends the branch keeps the later ones, with their
    // messages and side effects, from running.
    std::vector<Schritt> schritte;
    // Run after the target is chosen and found registered, and before it is shown, so a window
    // finds its flags already set when it opens.
    std::vector<Aktion> aktionen;
    std::vector<Ziel> ziele;  // the first whose condition holds; none: nothing
    Art art = Art::Nichtmodal;
    bool testersymbol = false;  // icon 2 disabled while the branch runs
};

struct Verteiler {
    const char* menue;
    // Without an accepted password the click counts as handled but does nothing, and no message
    // appears.
    bool nurSupervisor;
    std::vector<Zweig> zweige;  // the first of the family whose condition holds
};

using S = Schritt;
using A = Aktion;

// A branch for one family that opens one window.
Zweig Fest(int familie, std::vector<Schritt> schritte, const char* ziel, Art art = Art::Nichtmodal,
           std::vector<Aktion> aktionen = {}) {
    // The tester symbol flag is not among the parameters and stays false; a branch that needs it
    // sets it on the returned value. The target name is kept as a pointer, so pass a string
    // literal.
    return {familie, Wann::Immer, std::move(schritte), std::move(aktionen), {{Wann::Immer, ziel}},
            art};
}
// A branch that runs its checks and then does nothing.
Zweig Nichts(int familie, std::vector<Schritt> schritte = {}) {
    // With an empty target list Klick stops after the checks. It differs from having no branch at
    // all in that the messages of the checks still appear.
    return {familie, Wann::Immer, std::move(schritte), {}, {}, Art::Nichtmodal};
}

// The converter kind flags of the five Intel-HEX converters and their window captions.
struct Hexkonverter {
    // The action that selects this row. Klick walks the whole table for each Intel-HEX action,
    // setting the matching flag and clearing the other four.
    Aktion aktion;
    VbBool Firmwarezustand::*flag;
    const char* titel;
};
const Hexkonverter kHexkonverter[] = {
    {A::HexKopfCpuPic, &Firmwarezustand::KonvKopfCpuPic, "Konvertierung Firmware Kopf-CPU"},
    {A::HexKopfCpuStm32, &Firmwarezustand::KonvKopfCpuStm32,
     "Konvertierung Firmware Kopf-CPU STM32"},
    {A::HexServicemodul, &Firmwarezustand::KonvServicemodul, "Konvertierung Firmware Servicemodul"},
    {A::HexCleanmodul, &Firmwarezustand::KonvCleanmodul, "Konvertierung Firmware Cleanmodul"},
    {A::HexZapiFahrmodul, &Firmwarezustand::KonvZapiFahrmodul,
     "Konvertierung Firmware Asynchron Fahrmodul"},
};

// The five Intel-HEX entries open the same window, frmHexkonv; the action alone tells it which
// conversion is wanted and gives it its caption.
Verteiler Hexmenue(const char* menue, Aktion aktion) {
    return {menue,
            true,
            {Fest(kJedeFamilie, {S::Beschaeftigt}, "frmHexkonv", Art::Nichtmodal, {aktion})}};
}

const std::vector<Verteiler>& Tabelle() {
    // Built once, at the first call, and constant from then on. Finden and Klick keep pointers
    // into it, which is why it must not be rebuilt or changed later.
    static const std::vector<Verteiler> t = [] {
        // clang-format off
        const Art M = Art::Modal;
        const Art R = Art::Aufruf;
        std::vector<Verteiler> v;

        // --- the eight generic dispatchers (toolbox icons 0..7) ---
        v.push_back({"mnuBuskonfiguration", false, {
            Fest(0, {S::WartenLoeschen, S::NichtOnlineMeldung, S::TypStandard, S::Beschaeftigt},
                 "frmModulKonfig", Art::Nichtmodal, {A::RahmenAusblenden}),
            Fest(1, {S::NichtOnlineMeldung}, "hybridKonfiguration"),
            Fest(2, {S::NichtOnlineMeldung}, "kompaktKonfiguration"),
            Fest(3, {S::NichtOnlineMeldung}, "dravlonKonfiguration"),
            Fest(4, {S::WartenLoeschen, S::NichtOnlineMeldung, S::TypHybridmodul, S::Beschaeftigt},
                 "M_Hybridmodul_Modulkonfig", Art::Nichtmodal, {A::RahmenAusblenden}),
            Fest(5, {S::WartenLoeschen, S::NichtOnlineMeldung, S::TypStm32Kopf, S::Beschaeftigt},
                 "M_KopfSTM32_Modulkonfig", Art::Nichtmodal, {A::RahmenAusblenden}),
            Fest(6, {S::NichtOnlineMeldung}, "STM32_Kompakt_Modulkonfig"),
        }});
        v.push_back({"mnuFehlerarchiv", false, {
            Fest(0, {S::WartenLoeschen, S::NichtOnlineMeldung}, "frmErrorArchiv"),
            Fest(1, {S::NichtOnlineMeldung}, "hybridErrorArchiv"),
            Fest(3, {S::NichtOnlineMeldung}, "dravlonErrorArchiv"),
            Fest(4, {S::NichtOnlineMeldung}, "M_Hybridmodul_ErrorArchiv"),
            Fest(5, {S::NichtOnlineMeldung}, "M_KopfSTM32_ErrorArchiv"),
            Fest(6, {S::NichtOnlineMeldung}, "STM32_KompaktErrorArchiv"),
        }});
        {
            // The branch has no WartenLoeschen, unlike many others: a click here does not cancel a
            // tester request that is already waiting.
            Zweig standard = Fest(0, {S::Beschaeftigt, S::NichtOnlineMeldung}, "frmtesting",
                                  Art::Nichtmodal, {A::Testeranfrage});
            standard.testersymbol = true;
            // The type group flags choose the window, the first one set winning. With none set the
            // branch ends before Testeranfrage runs, so the machine is not put into test mode for
            // nothing. Families 2 and 4 have no branch in this menu; their click does nothing.
            Zweig kopf{5, Wann::Immer, {S::Beschaeftigt, S::NichtOnlineMeldung}, {A::Testeranfrage},
                       {{Wann::GruppeZW_Medium, "M_KopfSTM32_Tester"},
                        {Wann::GruppeT470K, "M_KopfSTM32_Tester_T470K"},
                        {Wann::GruppeT350K, "M_KopfSTM32_Tester_T350K"},
                        {Wann::GruppeT24KL, "M_KopfSTM32_Tester_T24KL"}}};
            kopf.testersymbol = true;
            v.push_back({"mnuTestermode", false, {
                standard,
                Fest(1, {S::NichtOnlineMeldung}, "HybridTestermode"),
                Fest(3, {S::NichtOnlineMeldung}, "DravlonTestermode"),
                kopf,
                Fest(6, {S::NichtOnlineMeldung}, "STM32_KompaktTestermode"),
            }});
        }
        {
            // WartenLoeschen stands in front so that a tester request still unsent is withdrawn
            // before the next check asks whether the line is busy. Family 4 runs the same checks
            // but opens no window.
            const std::vector<Schritt> gemeinsam{S::WartenLoeschen, S::NichtOnlineMeldung, S::TypBekannt};
            v.push_back({"mnuAddons", false, {
                Fest(0, gemeinsam, "frmAddons"),
                Fest(1, gemeinsam, "hybridAddons"),
                Fest(2, gemeinsam, "kompaktAddons"),
                Fest(3, gemeinsam, "dravlonAddons"),
                Nichts(4, gemeinsam),
                {5, Wann::Immer,
                 {S::WartenLoeschen, S::NichtOnlineMeldung, S::TypBekannt, S::TypStm32Kopf, S::Beschaeftigt},
                 {},
                 {{Wann::GruppeZW_Medium, "M_KopfSTM32_Addons"},
                  {Wann::GruppeT350K, "M_KopfSTM32_Addons_T350K"},
                  {Wann::GruppeT24KL, "M_KopfSTM32_Addons_T24KL"},
                  {Wann::GruppeT470K, "M_KopfSTM32_Addons_T470K"}}},
                Fest(6, gemeinsam, "STM32_Kompakt_Addons"),
            }});
        }
        {
            // The type check lets through any code from 0 to 249, so it does not promise a target:
            // family 3 with type 36 passes it, matches neither of its two conditions and ends
            // without a window.
            const std::vector<Schritt> gemeinsam{S::WartenLoeschen, S::Beschaeftigt, S::NichtOnlineMeldung,
                                                 S::TypParameter, S::ParametereditorMinimiert};
            v.push_back({"mnumodparameter", false, {
                Fest(0, gemeinsam, "frmparameter_auswahl"),
                Fest(1, gemeinsam, "hybridParameter"),
                Fest(2, gemeinsam, "kompaktParameter"),
                {3, Wann::Immer, gemeinsam, {},
                 {{Wann::Typ30bis34, "DravlonParameter"}, {Wann::Typ35, "DravlonParameter_Auswahl"}}},
                Fest(4, gemeinsam, "M_Hybridmodul_Parameter_Auswahl"),
                Fest(5, gemeinsam, "M_KopfSTM32_Parameter_Auswahl"),
                Fest(6, gemeinsam, "STM32_Kompakt_Parameter"),
            }});
        }
        {
            const std::vector<Schritt> gemeinsam{S::WartenLoeschen, S::Beschaeftigt, S::NichtOnlineMeldung,
                                                 S::ParametereditorMinimiert};
            // Appends a type check to a copy of the common steps, so it runs last. Family 0 thus
            // checks the line, the connection and the minimized editor before type 50 or above
            // brings the wrong-type message.
            auto mit = [&](Schritt s) {
                auto schritte = gemeinsam;
                schritte.push_back(s);
                return schritte;
            };
            v.push_back({"mnuwerkparameter", false, {
                Fest(0, mit(S::TypUnter50), "frmWerkparameter"),
                Fest(1, gemeinsam, "hybridWerkparameter"),
                Fest(2, gemeinsam, "kompaktWerkparameter"),
                Fest(3, gemeinsam, "dravlonWerkparameter"),
                Fest(4, gemeinsam, "M_Hybridmodul_Werkparameter"),
                Fest(5, mit(S::TypStm32Kopf), "M_KopfSTM32_Werkparameter"),
                Fest(6, gemeinsam, "STM32_Kompakt_Werkparameter"),
            }});
        }
        v.push_back({"mnuLoadDisplaytexte", false, {
            Fest(0, {S::WartenLoeschen, S::Beschaeftigt, S::NichtOnlineMeldung, S::TypStandard},
                 "frmLoadTexte", M),
            Fest(1, {S::NichtOnlineMeldung}, "hybridtextdownload", M),
            Fest(2, {S::NichtOnlineMeldung}, "kompaktTextDownload", M),
            Fest(3, {S::NichtOnlineMeldung}, "dravlonTextDownload", M),
            Fest(4, {S::WartenLoeschen, S::Beschaeftigt, S::NichtOnlineMeldung, S::TypBis50},
                 "M_Hybridmodul_LoadDisplay", M),
            Fest(5, {S::WartenLoeschen, S::Beschaeftigt, S::NichtOnlineMeldung, S::TypStm32Kopf},
                 "M_KopfSTM32_LoadDisplay", M),
        }});
        {
            // The service-module update is the one window that works without a machine.
            auto wenn = [](Zweig z, Wann w) {
                // Works on a copy and replaces the condition Immer that Fest sets, which allows
                // two branches for one family.
                z.wenn = w;
                return z;
            };
            // Families 0 and 4 have an online and an offline branch, and exactly one of the two
            // conditions holds at a click. Family 0 offline therefore gets frmServicemodulUpdate
            // instead of the not-connected message. Families 5 and 6 use NichtOnlineNichts and
            // stay silent when offline, while 1, 2 and 3 show the message.
            v.push_back({"mnuLoadSoftware", false, {
                wenn(Fest(0, {S::WartenLoeschen, S::Beschaeftigt}, "frmSoftwareUpdate", M), Wann::Online),
                wenn(Fest(0, {S::WartenLoeschen, S::Beschaeftigt}, "frmServicemodulUpdate", M),
                     Wann::NichtOnline),
                Fest(1, {S::NichtOnlineMeldung}, "hybridsoftwaredownload", M),
                Fest(2, {S::NichtOnlineMeldung}, "kompaktSoftwareDownload", M),
                Fest(3, {S::NichtOnlineMeldung}, "dravlonSoftwaredownload", M),
                wenn(Fest(4, {S::WartenLoeschen, S::Beschaeftigt}, "M_Hybridmodul_SoftwareUpdate", M),
                     Wann::Online),
                wenn(Fest(4, {S::WartenLoeschen, S::Beschaeftigt, S::TypBis50}, "frmServicemodulUpdate", M),
                     Wann::NichtOnline),
                Fest(5, {S::WartenLoeschen, S::Beschaeftigt, S::NichtOnlineNichts},
                     "M_KopfSTM32_SoftwareUpdate", M),
                Fest(6, {S::WartenLoeschen, S::Beschaeftigt, S::NichtOnlineNichts},
                     "STM32_Kompakt_SoftwareUpdate", M),
            }});
        }

        // --- the other commands ---
        const auto nc = std::vector<Schritt>{S::NichtOnlineMeldung};
        v.push_back({"mnuParaSeriell", false, {Fest(kJedeFamilie, {S::Beschaeftigt}, "frmEinstellung")}});
        // Families 0 and 5 have their own target; the catch-all behind them gives the other
        // families the not-connected message when offline and nothing when online. The same
        // pattern serves the next menus.
        v.push_back({"mnuBSread", false, {
            Fest(0, nc, "frmBsZaehler.BsZaehlerRead", R),
            Fest(5, nc, "M_KopfSTM32_BsZaehler.BsZaehlerRead", R),
            Nichts(kJedeFamilie, nc),
        }});
        v.push_back({"mnuBSwrite", false, {
            Fest(0, nc, "frmBsZaehler"),
            Fest(5, nc, "M_KopfSTM32_BsZaehler"),
            Nichts(kJedeFamilie, nc),
        }});
        v.push_back({"mnuEraseEeprom", false, {
            Fest(0, nc, "EepromStandardLaden", R),
            Fest(5, nc, "KopfStm32EepromStandard", R),
            Nichts(kJedeFamilie, nc),
        }});
        v.push_back({"mnuServicezaehler", false, {
            Fest(0, nc, "WartungszaehlerRuecksetzen", R),
            Fest(4, nc, "HybridmodulWartungszaehlerRuecksetzen", R),
            Fest(5, nc, "KopfStm32WartungszaehlerRuecksetzen", R),
            Nichts(kJedeFamilie, nc),
        }});
        v.push_back({"mnuseriennummer", false, {Fest(kJedeFamilie, nc, "Vonta_SerienNrEingabe")}});
        v.push_back({"mnuKopieRFID", true, {Fest(kJedeFamilie, {S::Beschaeftigt}, "RfidTagKopieren", R)}});
        v.push_back({"mnuDravlonServicezaehler", false,
                     {Fest(kJedeFamilie, nc, "DravlonWartungszaehlerRuecksetzen", R)}});
        v.push_back({"mnuDravlonBS", false, {Fest(kJedeFamilie, nc, "DravlonBsZaehler")}});
        v.push_back({"mnuDravlonEeprom", false, {Fest(kJedeFamilie, nc, "DravlonEepromStandard", R)}});
        v.push_back({"mnuStm32KompaktBsZaehlerArchivieren", false,
                     {Fest(kJedeFamilie, nc, "M_KopfSTM32_BsZaehler.BsZaehlerRead", R)}});
        v.push_back({"mnuStm32KompaktBsZaehler", false, {Fest(kJedeFamilie, nc, "DravlonBsZaehler")}});
        // The minimized check comes before the notice, so a click with BusSpy minimized ends
        // without a message. Offline, the window still opens once the notice is closed.
        v.push_back({"mnuBusmon", true, {Fest(kJedeFamilie,
            {S::Beschaeftigt, S::BusSpyMinimiert, S::BusmonitorOfflineHinweis}, "BusSpy")}});
        v.push_back({"mnuStartMesswertaufzeichnung", true,
                     {Fest(kJedeFamilie, {S::Beschaeftigt}, "frmMesswertaufzeichnung")}});
        v.push_back({"mnuMesswertauswertung", true,
                     {Fest(kJedeFamilie, {S::Bildschirmpruefung}, "frmMesswertauswertung")}});
        // Not limited to the supervisor, since this is where the password is entered. It shares
        // its window with mnupasswortedit; the action tells the window which of the two was asked
        // for.
        v.push_back({"mnupasswortenter", false, {Fest(kJedeFamilie, {S::Beschaeftigt},
            "frmPassworteingabe", Art::Nichtmodal, {A::PasswortEingeben})}});
        v.push_back({"mnupasswortedit", true, {Fest(kJedeFamilie, {S::Beschaeftigt},
            "frmPassworteingabe", Art::Nichtmodal, {A::PasswortAendern})}});
        v.push_back({"mnudisplayedit", true,
                     {Fest(kJedeFamilie, {S::WartenLoeschen, S::Beschaeftigt}, "frmEditTexte")}});
        v.push_back({"mnusingle", false, {Fest(kJedeFamilie, {S::Beschaeftigt}, "DravlonEntwicklerTest")}});
        // The order matters: leaving the offline test mode sets Online to 0, and only then does
        // the next step look at Online. Reversed, an Online of 1 held during that mode would bring
        // the notice and end the branch.
        v.push_back({"mnusafety", true, {Fest(kJedeFamilie,
            {S::SafetyOfflineVerlassen, S::SafetyNurOffline}, "frmSafety")}});
        v.push_back({"mnutesteingaben", true, {Fest(kJedeFamilie, {S::Beschaeftigt}, "frmEntwickler")}});
        v.push_back({"mnuGenRfidTag", true, {Fest(kJedeFamilie, {S::Beschaeftigt}, "M_Kopf_Rfid_Gen")}});
        // The converters with an empty step list start whatever the line is doing; the five built
        // by Hexmenue wait for a free line by ending while it is busy.
        v.push_back({"mnufirmwarehybrid", true, {Fest(kJedeFamilie, {}, "hybridkonverter",
            Art::Nichtmodal, {A::KonvHybridFirmware})}});
        v.push_back({"mnutextehybrid", true, {Fest(kJedeFamilie, {}, "hybridkonverter",
            Art::Nichtmodal, {A::KonvHybridTexte})}});
        v.push_back({"mnufirmwarekompakt", true, {Fest(kJedeFamilie, {}, "kompaktKonverter",
            Art::Nichtmodal, {A::KonvKompaktFirmware})}});
        v.push_back({"mnutextkompakt", true, {Fest(kJedeFamilie, {}, "kompaktKonverter",
            Art::Nichtmodal, {A::KonvKompaktTexte})}});
        v.push_back({"mnuhexkonvMFMmodul", true, {Fest(kJedeFamilie, {}, "M_KopfSTM32_MFM_Konverter",
            Art::Nichtmodal, {A::KonvMfmModul})}});
        v.push_back(Hexmenue("mnuhexkonvkopfcpu", A::HexKopfCpuPic));
        v.push_back(Hexmenue("mnuHexKonvHybridKopfModul", A::HexKopfCpuStm32));
        v.push_back(Hexmenue("mnuhexkonvservicemodul", A::HexServicemodul));
        v.push_back(Hexmenue("mnuhexkonvcleanmodul", A::HexCleanmodul));
        v.push_back(Hexmenue("mnuhexkonvzapifahrmodul", A::HexZapiFahrmodul));
        return v;
        // clang-format on
    }();
    return t;
}

// Family items that only call a generic dispatcher, and the second and third serial-number items.
struct Alias {
    const char* menue;
    const char* verteiler;
};
// The second column must name a dispatcher from Tabelle, not another alias, because Finden follows
// one step only. The alias itself carries no supervisor limit; that of its dispatcher applies.
constexpr Alias kAliase[] = {
    {"mnuhybridkonfiguration", "mnuBuskonfiguration"},
    {"mnukompaktkonfiguration", "mnuBuskonfiguration"},
    {"mnuDravlonKompaktkonfiguration", "mnuBuskonfiguration"},
    {"mnuHybridTestermode", "mnuTestermode"},
    {"mnuDravlonTestermode", "mnuTestermode"},
    {"mnuStm32KompaktMaschinentestfunktion", "mnuTestermode"},
    {"mnuHybridFehlerArchiv", "mnuFehlerarchiv"},
    {"mnuDravlonKompaktFehlerArchiv", "mnuFehlerarchiv"},
    {"mnuStm32KompaktFehlerarchiv", "mnuFehlerarchiv"},
    {"mnuHybridLoadSoftware", "mnuLoadSoftware"},
    {"mnuKompaktLoadSoftware", "mnuLoadSoftware"},
    {"mnuDravlonKompaktLoadSoftware", "mnuLoadSoftware"},
    {"mnuHybridLoadTexte", "mnuLoadDisplaytexte"},
    {"mnuKompaktLoadTexte", "mnuLoadDisplaytexte"},
    {"mnuDravlonKompaktLoadTexte", "mnuLoadDisplaytexte"},
    {"mnuhybridmodparameter", "mnumodparameter"},
    {"mnukompaktmodparameter", "mnumodparameter"},
    {"mnuDravlonKompaktparameter", "mnumodparameter"},
    {"mnuhybridwerkparameter", "mnuwerkparameter"},
    {"mnukompaktwerkparameter", "mnuwerkparameter"},
    {"mnudravlonwerkparameter", "mnuwerkparameter"},
    {"mnuHybridAddons", "mnuAddons"},
    {"mnuKompaktAddons", "mnuAddons"},
    {"mnuDravlonAnbausätze", "mnuAddons"},
    {"mnuDravlonSeriennummer", "mnuseriennummer"},
    {"mnuStm32KompakSeriennummer", "mnuseriennummer"},
};

// The position is the toolbox icon's index. Icon 2 is mnuTestermode, the same icon
// TestersymbolSperre disables, so moving an entry means changing both places.
constexpr const char* kWerkzeuge[] = {
    "mnuBuskonfiguration", "mnuFehlerarchiv",  "mnuTestermode",       "mnuAddons",
    "mnumodparameter",     "mnuwerkparameter", "mnuLoadDisplaytexte", "mnuLoadSoftware",
};

// Compares names exactly, including upper and lower case. "mnuKompaktAddons" becomes "mnuAddons"
// in the first loop and is then found in the second; a name in neither list gives nullptr.
const Verteiler* Finden(std::string_view menue) {
    for (const Alias& a : kAliase) {
        if (menue == a.menue) {
            menue = a.verteiler;
            break;
        }
    }
    for (const Verteiler& v : Tabelle()) {
        if (menue == v.menue) return &v;
    }
    return nullptr;
}

// The accepted codes have gaps: 115 and 150 pass, 116 and 152 do not. A new head type has to be
// added here, or the branches with TypStm32Kopf turn it away with the wrong-type message.
bool Stm32KopfTyp(int typ) {
    return (typ >= 100 && typ <= 115) || typ == 150 || typ == 151 || typ == 160 || typ == 170 ||
           typ == 171;
}

// Reads the state at the moment of the call. Klick asks once for the branch and again for the
// target after the checks. Any value of Online other than 1 counts as not online.
bool Gilt(const Programm& p, Wann wann) {
    const Maschinenidentitaet& m = p.maschine;
    switch (wann) {
        case Wann::Immer: return true;
        case Wann::Online: return p.verbindung.Online == 1;
        case Wann::NichtOnline: return p.verbindung.Online != 1;
        case Wann::GruppeZW_Medium: return Gesetzt(m.TypGruppeZW_Medium);
        case Wann::GruppeT350K: return Gesetzt(m.TypGruppeT350K);
        case Wann::GruppeT24KL: return Gesetzt(m.TypGruppeT24KL);
        case Wann::GruppeT470K: return Gesetzt(m.TypGruppeT470K);
        case Wann::Typ30bis34: return m.Maschinentyp >= 30 && m.Maschinentyp <= 34;
        case Wann::Typ35: return m.Maschinentyp == 35;
    }
    // Reached only by a value outside the enum, since each condition above returns; such a
    // condition never applies.
    return false;
}

// Toolbox icon 2 is disabled while a tester branch runs and enabled on every way out.
class TestersymbolSperre {
public:
    // An inactive lock touches the icon neither here nor in the destructor, so a branch without
    // the tester symbol leaves its state alone.
    TestersymbolSperre(Verteilerdienste& d, bool aktiv) : d_(d), aktiv_(aktiv) {
        if (aktiv_) d_.TesterSymbolFreigeben(false);
    }
    ~TestersymbolSperre() {
        if (aktiv_) d_.TesterSymbolFreigeben(true);
    }
    // A copy would enable the icon at its own end, while the branch might still be running.
    TestersymbolSperre(const TestersymbolSperre&) = delete;
    TestersymbolSperre& operator=(const TestersymbolSperre&) = delete;

private:
    Verteilerdienste& d_;
    bool aktiv_;
};

}  // namespace

// Keeps references to the four objects and owns none of them; each must outlive the dispatcher.
Menueverteiler::Menueverteiler(Programm& p, ui::Loop& loop, Fensterverzeichnis& verzeichnis,
                               Verteilerdienste& dienste)
    : p_(p), loop_(loop), verzeichnis_(verzeichnis), dienste_(dienste) {}

// The result tells whether the name is known, not whether something happened: it is false for an
// unknown name alone. A refused check, a missing password or a branch without a target still
// returns true.
bool Menueverteiler::Klick(std::string_view menue) {
    const Verteiler* v = Finden(menue);
    if (v == nullptr) return false;
    // The supervisor's functions do nothing until the password has been accepted.
    if (v->nurSupervisor && !Gesetzt(p_.shell.SupervisorAktiv)) return true;

    // Takes the first branch in table order whose family and condition both fit, so a special
    // branch must stand before a general one.
    const Zweig* zweig = nullptr;
    for (const Zweig& z : v->zweige) {
        if ((z.familie == kJedeFamilie || z.familie == p_.maschine.Steuerungsfamilie) &&
            Gilt(p_, z.wenn)) {
            zweig = &z;
            break;
        }
    }
    // The menu exists but has nothing for this family, such as mnuFehlerarchiv for family 2.
    if (zweig == nullptr) return true;
    // Created before the checks, so that each return below, including a refused tester request,
    // enables the icon again through the destructor. In a modal or waiting branch it stays
    // disabled until the call comes back.
    TestersymbolSperre sperre(dienste_, zweig->testersymbol);

    // Both values are taken once, before the checks. Online can change in a step, so the other
    // steps read it afresh; NichtOnlineNichts uses this copy, which holds because the steps listed
    // before it neither wait nor change Online. Keep that in mind when reordering the steps.
    const int typ = p_.maschine.Maschinentyp;
    const bool online = p_.verbindung.Online == 1;
    // Takes whether the type fits and returns whether the branch ends, which is the opposite. The
    // box is shown here, so the caller just assigns the result.
    auto falscherTyp = [&](bool passt) {
        if (passt) return false;
        dienste_.MeldungAbwarten(Knopfart::Keine, Farbart::Keine, p_.texte.Texte[40][1]);
        return true;
    };
    for (Schritt s : zweig->schritte) {
        bool ende = false;
        switch (s) {
            // A request is withdrawn only if a tester branch is waiting, the mailbox still holds
            // its command and that command has not been sent. Another command in the mailbox, or
            // one already sent, is left alone.
            case S::WartenLoeschen:
                // The tester request this ends takes back its 235 while it waits unsent, so
                // that it leaves the line to this entry.
                if (Gesetzt(p_.shell.TestmodusWarten) &&
                    p_.postfach.Kommando == comm::KommandoTestermodusEin &&
                    p_.postfach.KommandoGesendet != comm::KommandoTestermodusEin)
                    comm::AnfrageZuruecknehmen(p_);
                // Also ends the second wait in TestmodusAnfordern, whose condition watches this
                // flag. That call then returns what TestmodusAktiv says.
                p_.shell.TestmodusWarten = kFalsch;
                break;
            // A busy line ends the branch silently, before the connection is looked at; a message
            // appears only when the line is free and the machine is not online.
            case S::NichtOnlineMeldung:
                // What needs the machine waits for the line first (mailbox_sharing.h).
                if (comm::LeitungBelegt(p_)) {
                    ende = true;
                } else if (p_.verbindung.Online != 1) {
                    // The box waits for its OK: a port search would wait under it.
                    dienste_.PortsucheBeenden();
                    dienste_.MeldungAbwarten(Knopfart::Ok, Farbart::Keine, p_.texte.Texte[1][1]);
                    ende = true;
                }
                break;
            case S::NichtOnlineNichts: ende = !online || comm::LeitungBelegt(p_); break;
            case S::Beschaeftigt: ende = comm::LeitungBelegt(p_); break;
            case S::TypStandard: ende = falscherTyp(typ >= 0 && typ <= 3); break;
            case S::TypUnter50: ende = falscherTyp(typ >= 0 && typ <= 49); break;
            case S::TypBis50: ende = falscherTyp(typ >= 0 && typ <= 50); break;
            case S::TypHybridmodul: ende = falscherTyp(typ == 50); break;
            case S::TypStm32Kopf: ende = falscherTyp(Stm32KopfTyp(typ)); break;
            case S::TypBekannt: ende = falscherTyp(typ != -1); break;
            case S::TypParameter: ende = falscherTyp(typ >= 0 && typ <= 249); break;
            // The entry leads to a selection or an editing window, while the minimized editor
            // checked for here is another one; as long as it is loaded and minimized the click
            // does nothing.
            case S::ParametereditorMinimiert:
                ende = verzeichnis_.GeladenUndMinimiert("frmparameter_modul");
                break;
            case S::BusSpyMinimiert: ende = verzeichnis_.GeladenUndMinimiert("BusSpy"); break;
            case S::BusmonitorOfflineHinweis:
                if (p_.verbindung.Online != 1)
                    dienste_.MeldungAbwarten(
                        Knopfart::Ok, Farbart::Keine,
                        "im offline Zustand ist nur die Archivdatei anzeigbar");
                break;
            case S::SafetyOfflineVerlassen:
                if (Gesetzt(p_.verbindung.OfflineTestmode)) {
                    p_.verbindung.OfflineTestmode = kFalsch;
                    p_.verbindung.Online = 0;
                }
                break;
            case S::SafetyNurOffline:
                if (p_.verbindung.Online == 1) {
                    dienste_.MeldungAbwarten(
                        Knopfart::Ok, Farbart::Keine,
                        "Test mit Safety-Sensormodul nur im Offline-Zustand möglich");
                    ende = true;
                }
                break;
            // Does not set ende, so the window opens after the notice. The value 1.25 can be held
            // exactly by a float, which makes the direct comparison of x meaningful; y may lie
            // from 1.25 to 1.5, both included.
            case S::Bildschirmpruefung: {
                const float x = p_.shell.SkalierungX;
                const float y = p_.shell.SkalierungY;
                if (x != 1.25f || y < 1.25f || y > 1.5f) {
                    dienste_.MeldungAbwarten(Knopfart::Keine, Farbart::Hellrot,
                                             "  erwartete Bildschirmauflösung für "
                                             "Messwertauswertung:  \n\r 1280x1080 Pixel");
                }
                break;
            }
        }
        // Returning here skips the target and the actions, but not what earlier steps already did,
        // such as clearing TestmodusWarten.
        if (ende) return true;
    }

    // Chosen before the actions run, so a branch whose conditions all fail changes no flags and
    // sends nothing.
    const char* ziel = nullptr;
    for (const Ziel& z : zweig->ziele) {
        if (Gilt(p_, z.wann)) {
            ziel = z.name;
            break;
        }
    }
    if (ziel == nullptr) return true;
    // Tested before the actions for the same reason: a target nobody registered brings the notice,
    // but no tester request and no converter flag.
    if (!verzeichnis_.Registriert(ziel)) {
        dienste_.NochNichtRealisiert();
        return true;
    }

    Firmwarezustand& fw = p_.firmware;
    for (Aktion a : zweig->aktionen) {
        switch (a) {
            case A::RahmenAusblenden: dienste_.RahmenAusblenden(); break;
            case A::Testeranfrage:
                // Blocks until the machine answers or the request ends. When it is refused, the
                // remaining actions and the window are skipped.
                if (!TestmodusAnfordern()) return true;
                break;
            case A::PasswortEingeben: p_.shell.PasswortAendern = kFalsch; break;
            case A::PasswortAendern: p_.shell.PasswortAendern = kWahr; break;
            // Both flags are written each time, so the choice of an earlier click cannot remain
            // set beside the new one. The same holds for the pair below.
            case A::KonvHybridFirmware:
            case A::KonvHybridTexte:
                fw.KonvHybridFirmware = a == A::KonvHybridFirmware ? kWahr : kFalsch;
                fw.KonvHybridTexte = a == A::KonvHybridTexte ? kWahr : kFalsch;
                break;
            case A::KonvKompaktFirmware:
            case A::KonvKompaktTexte:
                fw.KonvKompaktFirmware = a == A::KonvKompaktFirmware ? kWahr : kFalsch;
                fw.KonvKompaktTexte = a == A::KonvKompaktTexte ? kWahr : kFalsch;
                break;
            case A::KonvMfmModul: fw.KonvMfmModul = kWahr; break;
            // Takes the five Intel-HEX actions. For HexServicemodul the loop sets
            // KonvServicemodul, clears the other four flags and gives the window the caption of
            // that row. A new action without a case of its own would land here and clear all five.
            default:
                for (const Hexkonverter& h : kHexkonverter) {
                    fw.*h.flag = h.aktion == a ? kWahr : kFalsch;
                    if (h.aktion == a) verzeichnis_.Beschriften(ziel, h.titel);
                }
                break;
        }
    }
    // Comes last, when flags and caption are in place. Aufruf runs the registered function instead
    // of showing a window.
    switch (zweig->art) {
        case Art::Nichtmodal: verzeichnis_.Zeigen(ziel, ui::ShowMode::Modeless); break;
        case Art::Modal: verzeichnis_.Zeigen(ziel, ui::ShowMode::Modal); break;
        case Art::Aufruf: verzeichnis_.Aufrufen(ziel); break;
    }
    return true;
}

// An index outside 0..7 is ignored. The click takes the same way as the menu entry, with the same
// checks.
void Menueverteiler::WerkzeugKlick(int index) {
    if (index >= 0 && index < static_cast<int>(std::size(kWerkzeuge))) Klick(kWerkzeuge[index]);
}

// Brings the machine into test mode and returns true only if TestmodusAktiv is set at the end. In
// offline test mode the request is made at once and its result ignored; with test mode already
// active no new request is made; otherwise the machine's readiness is awaited first. The waits are
// given the loop, so other clicks may change the state meanwhile.
bool Menueverteiler::TestmodusAnfordern() {
    Programm& p = p_;
    // Evaluated anew at each call, because it captures the state by reference: the communication
    // was aborted or the connection is gone.
    auto verloren = [&p] { return p.postfach.KommAbbruch == 1 || p.verbindung.Online == 0; };
    if (Gesetzt(p.verbindung.OfflineTestmode)) {
        (void)comm::TestmodusEin(p);
    } else if (!Gesetzt(p.modus.TestmodusAktiv)) {
        // The machine must run normally, or its configuration be known, before it takes 235.
        comm::KommandoAbwarten(p, loop_,
                               {comm::Kommandocodes::OhnePruefung(), nullptr, [&p, &verloren] {
                                    return Gesetzt(p.module.BuskonfigGueltig) ||
                                           Gesetzt(p.modus.ModusNormal) || verloren();
                                }});
        // The wait ends for readiness and for loss alike, so the reason is tested afterwards. An
        // offline test mode switched on meanwhile also ends this request.
        if (verloren() || Gesetzt(p.verbindung.OfflineTestmode)) return false;
        if (!comm::TestmodusEin(p)) return false;
    }
    // Must be set before the wait, whose condition would otherwise hold at once. Another menu
    // branch can clear it to cancel the wait.
    p.shell.TestmodusWarten = kWahr;
    comm::KommandoAbwarten(
        p, loop_, {comm::Kommandocodes::OhnePruefung(), &p.modus.TestmodusAktiv, [&p, &verloren] {
                       return !Gesetzt(p.shell.TestmodusWarten) || verloren();
                   }});
    // Cleared however the wait ended, so that a later WartenLoeschen does not take a finished
    // request for a pending one.
    p.shell.TestmodusWarten = kFalsch;
    return Gesetzt(p.modus.TestmodusAktiv);
}

// Lists dispatchers first, then aliases, each in table order; these are the names for which Klick
// returns true.
std::vector<std::string> Menueverteiler::Menuenamen() {
    std::vector<std::string> namen;
    for (const Verteiler& v : Tabelle()) namen.emplace_back(v.menue);
    for (const Alias& a : kAliase) namen.emplace_back(a.menue);
    return namen;
}

// The set sorts the names and drops repeats: frmServicemodulUpdate stands in two branches but
// appears once. Names of called functions are included beside the windows.
std::vector<std::string> Menueverteiler::Ziele() {
    std::set<std::string> ziele;
    for (const Verteiler& v : Tabelle()) {
        for (const Zweig& z : v.zweige) {
            for (const Ziel& ziel : z.ziele) ziele.insert(ziel.name);
        }
    }
    return {ziele.begin(), ziele.end()};
}

// Gives the targets for which a click would end in NochNichtRealisiert; an empty result means that
// each target in the table is registered.
std::vector<std::string> Menueverteiler::OffeneZiele(const Fensterverzeichnis& verzeichnis) {
    std::vector<std::string> offen;
    for (const std::string& name : Ziele()) {
        if (!verzeichnis.Registriert(name)) offen.push_back(name);
    }
    return offen;
}

}  // namespace shell
