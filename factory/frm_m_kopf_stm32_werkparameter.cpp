/*
 * Turns the detected head kind and the machine type of an STM32 head machine into the work list of
 * the factory window. Constant tables hold the folders, the module places of kinds 1 to 3, the
 * drive variants and the parameter lists. NachPruefung must run first: it stores the head kind and
 * the charger length that LaufVorhanden, ParameterindexAufbauen and Module rely on.
 * ParameterindexAufbauen then hands the matching lists to the library, and Module filters the
 * place table by the modules present and builds one block description for each.
 */
#include "factory/frm_m_kopf_stm32_werkparameter.h"

#include "parameter/parameter_list_reader.h"
#include "platform/vendor/qtrv_library.h"
#include "shell/application.h"
#include "shell/library_path.h"
#include "state/programm.h"

namespace factory {

using namespace state;

namespace {

constexpr int kWerkRevisionsauswahl = 3;
// Address of the charger on a kind-1 head. On kind 2 the "lad" module sits at address 7, so this
// constant must not be used there.
constexpr std::uint8_t kStm32Lader = 12;

// The folders of a machine type below "Modul_STM32\": its group, and the model's folder below
// the group's "modulparameter\" ("" for the group's folder itself).
struct Stm32Ordner {
    int typ;
    const char* gruppe;
    const char* modell;
};

// Searched from top to bottom by ModellOrdner. The types listed here are the same set that
// TypPasst accepts, so a new type has to be entered in both places; with TypPasst alone it would
// get an empty folder.
constexpr Stm32Ordner kStm32Ordner[] = {
    {150, "T350K", "T350K"},
    {151, "T350K", "T350K_TELLURN"},
    {170, "T470K", "T470K"},
    {171, "T470K", "T470K_QUENNT"},
    {160, "T24KL", ""},
    {100, "ZW_Mediumrange", "ZW270_260KH"},
    {101, "ZW_Mediumrange", "ZW270_260KY"},
    {102, "ZW_Mediumrange", "ZW270_260KQa"},
    {103, "ZW_Mediumrange", "ZW270_260KQaVemm"},
    {104, "ZW_Mediumrange", "ZW270_280KH"},
    {105, "ZW_Mediumrange", "ZW270_280KY"},
    {106, "ZW_Mediumrange", "ZW270_280KQa"},
    {107, "ZW_Mediumrange", "ZW270_280KQaVemm"},
    {108, "ZW_Mediumrange", "ZW290_300KH"},
    {109, "ZW_Mediumrange", "ZW290_300KY"},
    {110, "ZW_Mediumrange", "ZW290_300KQa"},
    {111, "ZW_Mediumrange", "ZW290_300KQaVemm"},
    {112, "ZW_Mediumrange", "ZW270_260KNVX"},
    {113, "ZW_Mediumrange", "ZW270_280KNVX"},
    {114, "ZW_Mediumrange", "ZW290_300KNVX"},
    {115, "ZW_Mediumrange", "ZW290_300KTovel"},
};

// A module of a head kind: its address, extension, name text and what follows the name (in the
// factory run where that differs). A drive takes extension and name from its variant.
struct Stm32Platz {
    std::uint8_t adresse;
    const char* endung;
    int nameText;
    const char* zusatz;
    const char* werksZusatz;
    bool antrieb;
};

// The row order is the order in which Module returns the modules. The two drive rows leave the
// extension empty because AntriebVon supplies it.
constexpr Stm32Platz kArt1[] = {
    {1, "Stm32_Modul", 1, " ", " ", false}, {3, "", 2, " ", " ", true},
    {4, "", 2, "-2 ", "-2 ", true},         {5, "cl1", 3, " ", " ", false},
    {6, "cl2", 3, "-2 ", "-2 ", false},     {7, "hub1", 4, " ", " ", false},
    {8, "hub2", 4, "-2 ", "-2 ", false},    {9, "hub3", 4, "-3 ", "-3 ", false},
    {10, "zub", 5, " ", " ", false},        {12, "lad", 6, " ", " ", false},
};
// Address 6 is the one place in the three tables whose suffix differs between runs: " " normally,
// "-3 " in the factory run.
constexpr Stm32Platz kArt2[] = {
    {1, "Stm32_Mfm", 1, " ", " ", false}, {3, "MfmFahr", 42, " ", " ", false},
    {4, "MfmClean", 17, " ", " ", false}, {5, "MfmHub", 18, " ", " ", false},
    {6, "hub1", 4, " ", "-3 ", false},    {7, "lad", 6, " ", " ", false},
};
constexpr Stm32Platz kArt3[] = {
    {1, "Stm32_Mfm", 1, " ", " ", false},
    {3, "MfmPower", 16, " ", " ", false},
    {4, "MfmClean", 17, " ", " ", false},
    {5, "MfmHub", 18, " ", " ", false},
};

// The spans point into the constant tables above, so they stay valid for the whole program. An
// unknown kind, including 0 before activation, gives an empty span, which LaufVorhanden reads as
// nothing to run.
std::span<const Stm32Platz> PlaetzeDerArt(int art) {
    switch (art) {
        case 1: return kArt1;
        case 2: return kArt2;
        case 3: return kArt3;
        default: return {};
    }
}

// A drive of kind 1 by the variant at its own address: extension and name text.
struct Antriebsvariante {
    int variante;
    const char* endung;
    int nameText;
};
constexpr Antriebsvariante kStm32WerkAntriebe[] = {
    {2, "atrac", 9}, {3, "dualpm", 19}, {4, "fahr1", 2}, {5, "fahr2", 2}};

// Returns by value because the fallback row is built on the spot. Variant 3 gives "dualpm" with
// name text 19; a variant outside the table, such as 7, gives "fahr" with name text 2.
Antriebsvariante AntriebVon(int variante) {
    for (const Antriebsvariante& a : kStm32WerkAntriebe)
        if (a.variante == variante) return a;
    return {variante, "fahr", 2};
}

// A parameter list handed to the second library for a module address.
struct Indexzeile {
    // Matched against kopfart_. An address means different modules on different head kinds, so a
    // row is identified by both numbers together.
    int art;
    std::uint8_t adresse;
    const char* ordner;
    const char* (*liste)(const Programm& p);  // nullptr: the row does not apply
};

const char* ListeKopfArt1(const Programm& p) {
    return Gesetzt(p.maschine.TypGruppeT470K) ? "Systemparameter_KopfCpuSTM32_T470K"
                                              : "Systemparameter_KopfCpuSTM32_T350K";
}
// A type without a list of its own returns nullptr, and ParameterindexAufbauen then passes nothing
// for address 3 instead of a list made for another drive.
const char* ListeFahrArt1(const Programm& p) {
    switch (p.maschine.Maschinentyp) {
        case 150: return "fahrmodulparameter";
        case 151: return "DualPMFahrmodulParameter";
        case 170:
        case 171: return "DozodozFahrmodulParameter";
        default: return nullptr;
    }
}
bool TypT470K(const Programm& p) {
    return p.maschine.Maschinentyp == 170 || p.maschine.Maschinentyp == 171;
}
const char* ListeClean(const Programm&) { return "cleanmodulparameter"; }
// The second cleaning module has a list on types 170 and 171 only, unlike the first one, whose
// list does not depend on the type.
const char* ListeClean2(const Programm& p) { return TypT470K(p) ? "cleanmodulparameter" : nullptr; }
const char* ListeHub(const Programm&) { return "hubmodulparameter"; }
const char* ListeZubehoer(const Programm& p) {
    return TypT470K(p) ? "zubehoermodulparameter" : nullptr;
}
const char* ListeLaderArt1(const Programm& p) {
    const int t = p.maschine.Maschinentyp;
    return t == 150 || t == 151 ? "LademodulDAV_Parameter" : nullptr;
}
const char* ListeKopfArt2(const Programm& p) {
    return Gesetzt(p.maschine.TypGruppeT24KL) ? "Systemparameter_KopfCpuSTM32_T24KL"
                                              : "Systemparameter_KopfCpuSTM32_MFM_Bat";
}
const char* ListeMfmFahr(const Programm&) { return "MFM_Parameter_Fahr"; }
const char* ListeMfmCleanBat(const Programm&) { return "MFM_Parameter_Clean_Bat"; }
const char* ListeMfmHubBat(const Programm&) { return "MFM_Parameter_Hub_Bat"; }
const char* ListeHubOhneT24KL(const Programm& p) {
    return Gesetzt(p.maschine.TypGruppeT24KL) ? nullptr : "hubmodulparameter";
}
const char* ListeLader(const Programm&) { return "LademodulDAV_Parameter"; }
const char* ListeKopfArt3(const Programm&) { return "Systemparameter_KopfCpuSTM32_MFM"; }
// The diesel and LPG types are picked out singly; the remaining types share the general power
// list, so this function never drops its row.
const char* ListeMfmPower(const Programm& p) {
    switch (p.maschine.Maschinentyp) {
        case 101:
        case 105:
        case 109: return "MFM_Parameter_Power_Diesel";
        case 112:
        case 113:
        case 114: return "MFM_Parameter_Power_LPG";
        default: return "MFM_Parameter_Power";
    }
}
const char* ListeMfmHub(const Programm&) { return "MFM_Parameter_Hub"; }

// Not every place has a row: on kind 1 the addresses 4 and 9 get no list. The functions are called
// while the index is being built, so they see the machine type and group flags of that moment.
constexpr Indexzeile kParameterindex[] = {
    {1, 1, "Modul_STM32\\", ListeKopfArt1}, {1, 3, "module\\", ListeFahrArt1},
    {1, 5, "module\\", ListeClean},         {1, 6, "module\\", ListeClean2},
    {1, 7, "module\\", ListeHub},           {1, 8, "module\\", ListeHub},
    {1, 10, "module\\", ListeZubehoer},     {1, 12, "module\\", ListeLaderArt1},
    {2, 1, "Modul_STM32\\", ListeKopfArt2}, {2, 3, "Mfm\\", ListeMfmFahr},
    {2, 4, "Mfm\\", ListeMfmCleanBat},      {2, 5, "Mfm\\", ListeMfmHubBat},
    {2, 6, "module\\", ListeHubOhneT24KL},  {2, 7, "module\\", ListeLader},
    {3, 1, "Modul_STM32\\", ListeKopfArt3}, {3, 3, "Mfm\\", ListeMfmPower},
    {3, 4, "Mfm\\", ListeMfmHub},           {3, 5, "Mfm\\", ListeMfmHub},
};

}  // namespace

M_KopfSTM32_Werkparameter::M_KopfSTM32_Werkparameter(ui::App& app, shell::Anwendung& anwendung)
    : Blockmodulfenster(app, anwendung, "M_KopfSTM32_Werkparameter", 0) {}

bool M_KopfSTM32_Werkparameter::TypPasst(int t) const {
    return (t >= 100 && t <= 115) || t == 150 || t == 151 || t == 160 || t == 170 || t == 171;
}

// Without the library route, or in offline test mode, the answer is true and the library is not
// asked. The array starts at zero, so a call that leaves it untouched counts as an old revision.
// The parts are compared from left to right: 4.4.0 fails, while 4.4.1, 4.5.0 and 5.0.0 pass.
bool M_KopfSTM32_Werkparameter::AktuelleBibliothek() {
    const Programm& p = P();
    if (!Gesetzt(p.verbindung.QtrvGewuenscht) || Gesetzt(p.verbindung.OfflineTestmode)) return true;
    std::array<std::uint8_t, 4> r{};
    (void)A().Qtrv().QTRV_Dll_ConvGetSWRevision(kWerkRevisionsauswahl, r);
    return r[0] > 4 || (r[0] == 4 && (r[1] > 4 || (r[1] == 4 && r[2] != 0)));
}

// The head kind has to be stored first, since the index rows are chosen by it. The charger is
// shortened by one byte, from 32 to 31, only for kind 1 with an old library; resetting it
// otherwise keeps a value from an earlier activation from surviving.
void M_KopfSTM32_Werkparameter::NachPruefung() {
    kopfart_ = P().maschine.KopfUntertyp;
    laderlaenge_ = kopfart_ == 1 && !AktuelleBibliothek() ? kModulDaten - 1 : kModulDaten;
    if (Gesetzt(P().verbindung.QtrvAktiv)) ParameterindexAufbauen();
    KnoepfePruefen();
}

// Only the three head kinds have module tables; any other kind runs nothing.
bool M_KopfSTM32_Werkparameter::LaufVorhanden() const { return !PlaetzeDerArt(kopfart_).empty(); }

// Clearing first keeps the lists of a previous activation out of the new index. A row is skipped
// when it belongs to another kind, when its function returns nullptr, or when its path has no form
// the library can take.
void M_KopfSTM32_Werkparameter::ParameterindexAufbauen() {
    Programm& p = P();
    (void)A().Qtrv().QTRV_Dll_ClearParameterIndex();
    for (const Indexzeile& z : kParameterindex) {
        const char* liste = z.art == kopfart_ ? z.liste(p) : nullptr;
        if (!liste) continue;
        const std::string pfad = parameter::ListenPfad(p, z.ordner, liste);
        if (const auto bytes = shell::BibliotheksPfad(pfad))
            (void)A().Qtrv().QTRV_Dll_ExtendParameterIndex(*bytes, z.adresse);
    }
}

void M_KopfSTM32_Werkparameter::KnoepfePruefen() {
    const int t = P().maschine.Maschinentyp;
    // The type is tested first, so the library is asked for its revision only on types 150 and
    // 151. This method disables and never enables the two commands again.
    if ((t != 150 && t != 151) || AktuelleBibliothek()) return;
    Command[1].SetEnabled(false);
    Command[2].SetEnabled(false);
}

// Type 151 gives "Modul_STM32\T350K\modulparameter\T350K_TELLURN\", while type 160 has no model
// part and stops after "modulparameter\". An unknown type gives an empty string.
std::string M_KopfSTM32_Werkparameter::ModellOrdner(int typ) const {
    for (const Stm32Ordner& o : kStm32Ordner) {
        if (o.typ != typ) continue;
        std::string ordner = std::string("Modul_STM32\\") + o.gruppe + "\\modulparameter\\";
        if (*o.modell) ordner += std::string(o.modell) + "\\";
        return ordner;
    }
    return {};
}

// The model folder already ends in the group's "modulparameter\".
std::string M_KopfSTM32_Werkparameter::ArchivWurzel() const {
    return "maschinendaten\\" + Lauf().modellOrdner;
}

std::string M_KopfSTM32_Werkparameter::Werksordner() const {
    return P().pfade.MaschinendatenPfad + Lauf().modellOrdner;
}

// Walks the places of the current head kind and skips those where no module was found. The command
// influences three things: the suffix of the label, the name of a drive, and the length of the
// kind-1 charger.
std::vector<Werkmodul> M_KopfSTM32_Werkparameter::Module(Befehl befehl) const {
    const Programm& p = P();
    const bool werks = befehl == Befehl::Werkseinstellungen;
    std::vector<Werkmodul> module;
    for (const Stm32Platz& s : PlaetzeDerArt(kopfart_)) {
        if (!Gesetzt(p.module.ModulVorhanden[s.adresse])) continue;
        std::string endung = s.endung;
        int name = s.nameText;
        if (s.antrieb) {
            // The variant is looked up at the drive's own address, so the drives at 3 and 4 can
            // have different extensions.
            const Antriebsvariante a = AntriebVon(p.module.ModulVarianteNachAdresse[s.adresse]);
            endung = a.endung;
            // In the factory run the label keeps the table's name text, although the extension
            // still follows the variant. Variant 2 is thus filed as "atrac" in both cases, but is
            // called by text 9 only outside the factory run.
            if (!werks) name = a.nameText;
        }
        const std::string beschriftung = Text(name, 2) + (werks ? s.werksZusatz : s.zusatz);
        std::size_t laenge = kModulDaten;
        // Archiving keeps the full 32 bytes even with an old library; the other commands use the
        // length that NachPruefung worked out.
        if (kopfart_ == 1 && s.adresse == kStm32Lader && befehl != Befehl::Archivieren)
            laenge = laderlaenge_;
        Werkmodul m = Blockmodul(s.adresse, beschriftung, endung, s.adresse == 1, befehl, laenge);
        // A factory or archive file always holds the full block with its checksum byte; the
        // write sends the charger's length.
        if (m.laenge != kKopfDaten) m.form.groesse = kModulDaten + 1;
        module.push_back(std::move(m));
    }
    return module;
}

}  // namespace factory
