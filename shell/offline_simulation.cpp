/*
 * Writes the data of a simulated machine into the program state: its type number and name, its
 * group flags and its module table. OfflineMaschineEinrichten fills in a first model for the
 * current controller family, a status bar click steps to the next model, and a double click moves
 * family 5 on to its next model group. No step counter exists: the next model follows from the
 * type number, or from the name when families 1 and 2 are set up, and for type 170 from three
 * variant flags. The steps mostly write just what differs from the model before, so their order
 * matters and a field that a step doesn't name keeps its old value.
 */
#include "shell/offline_simulation.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "comm/offline_label.h"
#include "state/programm.h"

namespace shell {

using namespace state;

namespace {

using Liste = std::initializer_list<int>;

// --- small writers on the module table -----------------------------------------------------

// ModulAdresse from slot `ab` upward.
void Slots(Programm& p, Liste adressen, int ab = 0) {
    // Slots behind the end of the list keep their old address; a list shorter than the one before
    // needs SlotsLeerenAb after it. The list must fit into the table, as nothing checks the index.
    int slot = ab;
    for (int a : adressen)
        p.module.ModulAdresse[static_cast<std::size_t>(slot++)] = static_cast<std::uint8_t>(a);
}

// ModulAdresse from slot `ab` to 20 := 0.
void SlotsLeerenAb(Programm& p, int ab) {
    // Slot 20 is included, so the table needs at least 21 entries.
    for (int s = ab; s <= 20; ++s) p.module.ModulAdresse[static_cast<std::size_t>(s)] = 0;
}

// The index here is the module's address, while ModulAdresse is indexed by slot. Flags of
// addresses that are not in the list stay as they are, so a fresh set needs VorhandenLeeren first.
void Vorhanden(Programm& p, Liste adressen, VbBool wert = kWahr) {
    for (int a : adressen) p.module.ModulVorhanden[static_cast<std::size_t>(a)] = wert;
}

void VorhandenLeeren(Programm& p) { p.module.ModulVorhanden.fill(kFalsch); }

void Statusbytes255(Programm& p) {
    p.modus.StatB2 = 255;
    p.modus.StatB3 = 255;
    p.modus.StatB4 = 255;
}

// Number and name must change together: the click steps go by the number, while setting up
// families 1 and 2 goes by the name.
void Typ(Programm& p, int typ, const char* name) {
    p.maschine.Maschinentyp = static_cast<std::int16_t>(typ);
    p.maschine.MaschinentypName = name;
}

// The head entry of a single controller (families 2, 3 and 6).
void Einzelsteuerung(Programm& p, int modulTyp, int maschinenKennung, int version) {
    // Fills entry 0 of the single controller arrays. Entry 1 is left alone; the T310F step uses it
    // for its second controller.
    p.verbindung.SinglesteuerungModus = kWahr;
    p.module.KopfAdresse = 1;
    p.module.SingleModulTyp[0] = static_cast<std::uint8_t>(modulTyp);
    p.module.SingleModulAdresse[0] = 1;
    p.module.SingleMaschinenKennung[0] = static_cast<std::uint8_t>(maschinenKennung);
    p.module.SingleModulVersion[0] = static_cast<std::uint8_t>(version);
}

// --- the STM32 head family ------------------------------------------------------------------

enum class Typgruppe { ZW_Medium, T350K, T24KL, T470K };

// Every group flag 0 except the row's.
void GruppeSetzen(Programm& p, Typgruppe g, bool verbrenner = false) {
    // One of the four main groups ends up set. The battery flag is cleared in each case; the steps
    // that move between combustion and battery models switch it themselves.
    Maschinenidentitaet& m = p.maschine;
    m.TypGruppeZW_Medium = g == Typgruppe::ZW_Medium ? kWahr : kFalsch;
    m.TypGruppeZW_MediumVerbrenner = verbrenner ? kWahr : kFalsch;
    m.TypGruppeZW_MediumBat = kFalsch;
    m.TypGruppeT350K = g == Typgruppe::T350K ? kWahr : kFalsch;
    m.TypGruppeT24KL = g == Typgruppe::T24KL ? kWahr : kFalsch;
    m.TypGruppeT470K = g == Typgruppe::T470K ? kWahr : kFalsch;
}

// The combustion models of the medium range step through these types; only the name and the
// head class change.
struct Verbrennerschritt {
    // The type must equal `von` for the step to apply; `nach` and `name` are then written
    // together.
    int von;
    int nach;
    const char* name;
};
// The numbers don't run in order: 100, 101, 112, 104, 105, 113, 108, 109, 114. Type 114 has no row
// as a start, so from there Stm32KopfKlick's switch takes over and leads into the battery models.
// A `von` must appear once, since the first match wins.
constexpr Verbrennerschritt kVerbrenner[] = {
    {100, 101, "ZW270_260KY"}, {101, 112, "ZW270_260KNVX"}, {112, 104, "ZW270_280KH"},
    {104, 105, "ZW270_280KY"}, {105, 113, "ZW270_280KNVX"}, {113, 108, "ZW290_300KH"},
    {108, 109, "ZW290_300KY"}, {109, 114, "ZW290_300KNVX"},
};

// A battery model with a charger module at slot 5 (address 6 or 7) or with both.
void Batteriemodule(Programm& p, int anzahl, Liste abSlot5, bool adresse6, bool adresse7) {
    // Slots 0 to 4 must already hold the base modules from MediumBasis. The count includes them: 6
    // with one charger, 7 with both.
    p.module.ModulAnzahl = static_cast<std::uint8_t>(anzahl);
    Slots(p, abSlot5, 5);
    p.module.ModulVorhanden[6] = adresse6 ? kWahr : kFalsch;
    p.module.ModulVorhanden[7] = adresse7 ? kWahr : kFalsch;
    // Clears what a larger charger set left behind. Going from type 107 with {6, 7} to 110 with
    // {6}, this starts at slot 6 and removes address 7.
    SlotsLeerenAb(p, 5 + static_cast<int>(abSlot5.size()));
}

// The medium range with its five base modules.
void MediumBasis(Programm& p) {
    // Slots from 5 on are not touched, so a caller coming from a model with chargers clears them
    // afterwards.
    p.module.ModulAnzahl = 5;
    Slots(p, {1, 2, 3, 4, 5});
    VorhandenLeeren(p);
    Vorhanden(p, {1, 2, 3, 4, 5});
}

// The equipment variants of a simulated type 170.
void T470KVariante(Programm& p) {
    // The three flags are the memory of the cycle 1, 2, 3, 1. With none set it starts at variant
    // 1.
    Shellzustand& s = p.shell;
    int naechste = 1;
    if (Gesetzt(s.T470KSimVariante1))
        naechste = 2;
    else if (Gesetzt(s.T470KSimVariante2))
        naechste = 3;
    s.T470KSimVariante1 = naechste == 1 ? kWahr : kFalsch;
    s.T470KSimVariante2 = naechste == 2 ? kWahr : kFalsch;
    s.T470KSimVariante3 = naechste == 3 ? kWahr : kFalsch;
    // Addresses 5, 7 and 10 belong to each variant; just 6 and 8 come and go, and the switch sets
    // or clears both of them.
    Vorhanden(p, {5, 7, 10});
    switch (naechste) {
        case 2:
            p.module.ModulAnzahl = 5;
            // Filling starts at slot 2 because slots 0 and 1 keep the addresses 1 and 3 from the
            // group step. The count is the index of the last slot filled: four addresses from slot
            // 2 on end at slot 5.
            Slots(p, {5, 7, 8, 10}, 2);
            Vorhanden(p, {6}, kFalsch);
            Vorhanden(p, {8});
            break;
        case 3:
            p.module.ModulAnzahl = 4;
            Slots(p, {5, 7, 10}, 2);
            Vorhanden(p, {6, 8}, kFalsch);
            break;
        default:
            p.module.ModulAnzahl = 6;
            Slots(p, {5, 7, 8, 10, 6}, 2);
            Vorhanden(p, {6, 8});
            break;
    }
}

// Steps to the next model within the current group. Types 100 to 114 form one closed ring: the
// combustion models, then 102, 103, 106, 107, 110, 111 and back to 100. Types 150 and 151
// alternate, 170 changes its equipment but not its number, and 160 stays as it is.
void Stm32KopfKlick(Programm& p) {
    Maschinenidentitaet& m = p.maschine;
    const int typ = m.Maschinentyp;
    // The combustion steps return before the switch, so the module table and the group flags stay
    // untouched.
    for (const Verbrennerschritt& s : kVerbrenner) {
        if (s.von == typ) {
            Typ(p, s.nach, s.name);
            m.KopfUntertyp = 3;
            return;
        }
    }
    switch (typ) {
        // End of the combustion models: the group flags swap to battery, and the module table is
        // reset to the five base modules that the charger steps build on.
        case 114:
            Typ(p, 102, "ZW270_260KQa");
            m.KopfUntertyp = 2;
            m.TypGruppeZW_MediumVerbrenner = kFalsch;
            m.TypGruppeZW_MediumBat = kWahr;
            MediumBasis(p);
            SlotsLeerenAb(p, 5);
            break;
        case 102:
            Typ(p, 103, "ZW270_260KQaVemm");
            m.KopfUntertyp = 2;
            Batteriemodule(p, 6, {7}, false, true);
            break;
        case 103:
        // Both types go on to the next battery model, with the charger at address 6 alone: 103 to
        // 106, 107 to 110. `typ` was read before the change, so both conditions see the old type.
        case 107:
            Typ(p, typ == 103 ? 106 : 110, typ == 103 ? "ZW270_280KQa" : "ZW290_300KQa");
            m.KopfUntertyp = 2;
            Batteriemodule(p, 6, {6}, true, false);
            break;
        case 106:
        // Same module set for both: the chargers at addresses 6 and 7 together.
        case 110:
            Typ(p, typ == 106 ? 107 : 111, typ == 106 ? "ZW270_280KQaVemm" : "ZW290_300KQaVemm");
            m.KopfUntertyp = 2;
            Batteriemodule(p, 7, {6, 7}, true, true);
            break;
        case 111:
            // Closes the ring: the flags return to combustion and the charger slots are cleared,
            // so type 100 starts with the base modules.
            Typ(p, 100, "ZW270_260KH");
            m.KopfUntertyp = 3;
            m.TypGruppeZW_MediumVerbrenner = kWahr;
            m.TypGruppeZW_MediumBat = kFalsch;
            MediumBasis(p);
            SlotsLeerenAb(p, 5);
            break;
        case 150:
            Typ(p, 151, "T350K_TELLURN");
            // Apart from number and name, the variant of the module at address 3 is what separates
            // 151 (value 3) from 150 (value 0).
            p.module.ModulVarianteNachAdresse[3] = 3;
            break;
        case 151:
            Typ(p, 150, "T350K");
            p.module.ModulVarianteNachAdresse[3] = 0;
            break;
        case 170: T470KVariante(p); break;
        default: break;
    }
}

// Moves to the first model of the next group: 100 to 114, then 150, 160, 170 and back to 100. The
// branches set presence flags but clear none, so the caller must run VorhandenLeeren first.
// Another type number changes nothing here.
void Stm32KopfGruppenschritt(Programm& p) {
    Maschinenidentitaet& m = p.maschine;
    Modultabelle& t = p.module;
    const int typ = m.Maschinentyp;
    if (typ >= 100 && typ <= 114) {
        Typ(p, 150, "T350K");
        m.KopfUntertyp = 1;
        GruppeSetzen(p, Typgruppe::T350K);
        t.ModulAnzahl = 5;
        Slots(p, {1, 3, 5, 7, 8, 12});
        Vorhanden(p, {1, 3, 5, 7, 8, 12});
        // Must match type 150; a click to 151 may have left a 3 here.
        t.ModulVarianteNachAdresse[3] = 0;
        Statusbytes255(p);
        t.Cleanmodul1Version = 53;
        // One module's version in two tables: slot 2 holds address 5, so ModulVersion goes by slot
        // and ModulVersionNachAdresse by address.
        t.ModulVersion[2] = 53;
        t.ModulVersionNachAdresse[5] = 53;
    } else if (typ == 150 || typ == 151) {
        Typ(p, 160, "T24KL");
        m.KopfUntertyp = 2;
        GruppeSetzen(p, Typgruppe::T24KL);
        t.ModulAnzahl = 6;
        Slots(p, {1, 2, 3, 4, 5, 7});
        SlotsLeerenAb(p, 6);
        Vorhanden(p, {1, 2, 3, 4, 5, 7});
    } else if (typ == 160) {
        Typ(p, 170, "T470K");
        m.KopfUntertyp = 1;
        GruppeSetzen(p, Typgruppe::T470K);
        // The table below is that of variant 1, so the flags start there and the next click leads
        // to variant 2.
        p.shell.T470KSimVariante1 = kWahr;
        p.shell.T470KSimVariante2 = kFalsch;
        p.shell.T470KSimVariante3 = kFalsch;
        t.ModulAnzahl = 6;
        Slots(p, {1, 3, 5, 7, 8, 10, 6});
        Vorhanden(p, {1, 3, 5, 6, 7, 8, 10});
        t.ModulVarianteNachAdresse[3] = 2;
        Statusbytes255(p);
        t.Cleanmodul1Version = 53;
        t.Cleanmodul2Version = 53;
        t.ModulVersion[2] = 53;
        t.ModulVersion[3] = 53;
        t.ModulVersionNachAdresse[5] = 53;
        t.ModulVersionNachAdresse[6] = 53;
    } else if (typ == 170 || typ == 171) {
        Typ(p, 100, "ZW270_260KH");
        m.KopfUntertyp = 3;
        // Type 100 is a combustion model, so its flag goes with the group.
        GruppeSetzen(p, Typgruppe::ZW_Medium, true);
        t.ModulAnzahl = 5;
        Slots(p, {1, 2, 3, 4, 5});
        Vorhanden(p, {1, 2, 3, 4, 5});
    }
}

// --- switching on, per family ---------------------------------------------------------------

void StandardEinrichten(Programm& p) {
    // Type 0 with address 3 fitted in slot 7. Slot 0 holds 15, while its presence flag is set at
    // index 0; the count of 7 leaves slot 0 out.
    Modultabelle& t = p.module;
    Typ(p, 0, "TV/X 260/470 K/J");
    t.ModulAnzahl = 7;
    Slots(p, {15, 6, 1, 2, 8, 4, 5, 3});
    Vorhanden(p, {0, 1, 2, 3, 4, 5, 6, 8});
    // The same variant by slot and by address: slot 2 holds address 1. Both entries must change
    // together.
    t.ModulVariante[2] = 1;
    t.ModulVarianteNachAdresse[1] = 1;
    Statusbytes255(p);
    t.KopfCpuVersion = 55;
    t.Cleanmodul1Version = 53;
    t.Cleanmodul2Version = 51;
    t.ModulVersion[0] = 55;
    // Slots 3 and 7 hold the addresses 2 and 3; their versions repeat the two Cleanmodul values
    // above.
    t.ModulVersion[3] = 53;
    t.ModulVersion[7] = 51;
}

// Each call moves on by the current name: "T23K", "ZW23/17", "ZW23/17KQa ezt", then "T23K" again.
// An unknown or empty name starts at "T23K".
void HybridEinrichten(Programm& p) {
    Maschinenidentitaet& m = p.maschine;
    // Cleared first, so that the flag is set for type 12 alone.
    m.TypZW23_17KQaezt = kFalsch;
    if (m.MaschinentypName == "T23K") {
        Typ(p, 11, "ZW23/17");
    } else if (m.MaschinentypName == "ZW23/17") {
        Typ(p, 12, "ZW23/17KQa ezt");
        m.TypZW23_17KQaezt = kWahr;
    } else {
        Typ(p, 10, "T23K");
    }
    p.module.KopfAdresse = 128;
    p.module.SingleModulKennung[0] = 128;
}

void HybridmodulEinrichten(Programm& p) {
    Typ(p, 50, "HybridmodulFestadresse-Maschine 1");
    p.module.ModulAnzahl = 4;
    Slots(p, {15, 1, 3, 5, 13});
    Vorhanden(p, {0, 1, 3, 5, 13});
    Statusbytes255(p);
    p.module.KopfCpuVersion = 48;
}

void Stm32KopfEinrichten(Programm& p) {
    Modultabelle& t = p.module;
    Maschinenidentitaet& m = p.maschine;
    Typ(p, 100, "ZW270_260KH");
    t.ModulAnzahl = 5;
    Slots(p, {1, 2, 3, 4, 5});
    // Removes the flags of a machine set up before; Vorhanden would just add to them.
    VorhandenLeeren(p);
    Vorhanden(p, {1, 2, 3, 4, 5});
    t.KopfCpuVersion = 55;
    t.Cleanmodul1Version = 53;
    t.Cleanmodul2Version = 53;
    // Slot 1 holds address 2, so both entries describe the same module.
    t.ModulVersionNachAdresse[2] = 80;
    t.ModulVersion[1] = 80;
    m.KopfUntertyp = 3;
    m.TypGruppeZW_Medium = kWahr;
    m.TypGruppeZW_MediumVerbrenner = kWahr;
    m.TypGruppeZW_MediumBat = kFalsch;
}

}  // namespace

// Expects Steuerungsfamilie to be set already; a family without a case changes nothing. Families 1
// and 2 take the next model on each call, while family 3 keeps a type from 30 to 34.
void OfflineMaschineEinrichten(Programm& p) {
    Maschinenidentitaet& m = p.maschine;
    switch (m.Steuerungsfamilie) {
        case 0: StandardEinrichten(p); break;
        case 1: HybridEinrichten(p); break;
        case 2:
            // Both conditions are evaluated before Typ runs, so they compare the old name and
            // agree with each other.
            Typ(p, m.MaschinentypName == "TV13/18" ? 21 : 20,
                m.MaschinentypName == "TV13/18" ? "TV12/13" : "TV13/18");
            Einzelsteuerung(p, 10, 1, 32);
            break;
        case 3:
            if (m.Maschinentyp < 30 || m.Maschinentyp > 34) Typ(p, 34, "T21F");
            Einzelsteuerung(p, 10, 11, 38);
            break;
        case 4: HybridmodulEinrichten(p); break;
        case 5: Stm32KopfEinrichten(p); break;
        case 6:
            Typ(p, 40, "TV12/16N");
            Einzelsteuerung(p, 13, 1, 16);
            break;
        default: break;
    }
}

void OfflineStatusleisteKlick(Programm& p) {
    Maschinenidentitaet& m = p.maschine;
    Modultabelle& t = p.module;
    // Drops the T310F's second controller on each click. This must come before the switch, since
    // the step from 34 to 35 sets the entry again.
    t.SingleModulTyp[1] = 0;
    const int typ = m.Maschinentyp;
    switch (m.Steuerungsfamilie) {
        case 0:
            t.KopfCpuVersion = 55;
            // Has to run before OfflineModultabelleSetzen, which turns the flag of address 3 over:
            // starting from a cleared flag, types 0 and 3 end up with that module present and a
            // count of 7.
            VorhandenLeeren(p);
            // Steps 0, 1, 2, 3 and back to 0. The new number is written first because
            // OfflineModultabelleSetzen takes the name and the modules from it.
            if (typ >= 0 && typ <= 3) m.Maschinentyp = static_cast<std::int16_t>((typ + 1) % 4);
            OfflineModultabelleSetzen(p);
            break;
        case 1:
            m.TypZW23_17KQaezt = kFalsch;
            if (typ == 10)
                Typ(p, 11, "ZW23/17");
            else if (typ == 11) {
                Typ(p, 12, "ZW23/17KQa ezt");
                m.TypZW23_17KQaezt = kWahr;
            } else if (typ == 12)
                Typ(p, 10, "T23K");
            break;
        case 2:
            if (typ == 20)
                Typ(p, 21, "TV12/13");
            else if (typ == 21)
                Typ(p, 20, "TV13/18");
            break;
        case 3:
            // The ring is 30, 31, 32, 34, 35 and back to 30, with SingleMaschinenKennung rising
            // from 8 to 12 along it. No step leads to 33, but a click leaves it for 34.
            switch (typ) {
                case 30:
                    Typ(p, 31, "T13F");
                    t.SingleMaschinenKennung[0] = 9;
                    break;
                case 31:
                    Typ(p, 32, "T17F");
                    t.SingleMaschinenKennung[0] = 10;
                    break;
                case 32:
                case 33:
                    Typ(p, 34, "T21F");
                    t.SingleMaschinenKennung[0] = 11;
                    break;
                case 34:
                    // The T310F carries its charger module as a second controller entry.
                    Typ(p, 35, "T310F");
                    t.SingleMaschinenKennung[0] = 12;
                    t.ModulAnzahl = 2;
                    Vorhanden(p, {1, 2});
                    t.SingleModulTyp[1] = 7;
                    t.SingleModulAdresse[1] = 2;
                    t.SingleMaschinenKennung[1] = 1;
                    t.SingleModulVersion[1] = 53;
                    break;
                case 35:
                    Typ(p, 30, "T13N");
                    t.SingleMaschinenKennung[0] = 8;
                    // Takes back the count of 2 that the T310F needed for its charger.
                    t.ModulAnzahl = 1;
                    break;
                default: break;
            }
            break;
        case 5:
            t.KopfCpuVersion = 55;
            Stm32KopfKlick(p);
            break;
        default: break;
    }
}

void OfflineStatusleisteDoppelklick(Programm& p) {
    const int familie = p.maschine.Steuerungsfamilie;
    // Other families have no double click step and keep their state.
    if (familie != 0 && familie != 5) return;
    p.module.KopfCpuVersion = 55;
    // Stm32KopfGruppenschritt relies on empty flags. For family 0 this is where it ends: type and
    // slots stay, and the flags return with the next single click.
    VorhandenLeeren(p);
    if (familie == 5) Stm32KopfGruppenschritt(p);
}

// Rewrites the module table for the types 0 to 3 from fixed rows; the type number must be set
// before. Types 0 and 3 also add or remove the module at address 3, depending on whether it was
// present at the call, so calling twice is not the same as calling once.
void OfflineModultabelleSetzen(Programm& p) {
    struct Standardtyp {
        const char* name;
        int slots[9];
        int anzahl;
        int variante;  // of the module at bus address 1 (slot 2)
        Liste gesetzt;
        Liste geloescht;
        bool adresse3Wechselt;
    };
    // The row index is the type number, so the order of the rows must not change. The lists keep
    // their elements as long as this static table lives because they are initialized in place as
    // members of an aggregate.
    static const Standardtyp kTypen[] = {
        {"TV/X 260/470 K/J", {15, 6, 1, 2, 8, 4, 5, 0, 0}, 6, 1, {0, 1, 2, 4, 5, 6, 8}, {}, true},
        {"T330K", {15, 6, 1, 2, 8, 4, 0, 0, 0}, 5, 0, {0, 1, 2, 4, 6, 8}, {3, 5}, false},
        {"ZW 310/350 K BAT", {15, 6, 1, 2, 8, 0, 0, 0, 0}, 4, 0, {0, 1, 2, 6, 8}, {3, 4, 5}, false},
        {"T470K", {15, 6, 1, 2, 8, 4, 5, 0, 0}, 6, 2, {0, 1, 2, 4, 5, 6, 8}, {}, true},
    };
    const int typ = p.maschine.Maschinentyp;
    // Guards the table index; another type leaves the state unchanged.
    if (typ < 0 || typ > 3) return;
    const Standardtyp& s = kTypen[typ];
    Modultabelle& t = p.module;
    p.maschine.MaschinentypName = s.name;
    // The zeros in a row are written too, which removes modules of the type before from these nine
    // slots.
    for (int slot = 0; slot < 9; ++slot)
        t.ModulAdresse[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(s.slots[slot]);
    t.ModulAnzahl = static_cast<std::uint8_t>(s.anzahl);
    t.ModulVariante[2] = static_cast<std::uint8_t>(s.variante);
    t.ModulVarianteNachAdresse[1] = static_cast<std::uint8_t>(s.variante);
    Vorhanden(p, s.gesetzt);
    // Types 1 and 2 clear address 3 here. Types 0 and 3 name it in neither list, so the check
    // below still sees the flag as it was at the call.
    Vorhanden(p, s.geloescht, kFalsch);
    if (!s.adresse3Wechselt) return;
    if (Gesetzt(t.ModulVorhanden[3])) {
        // Slot, flag and count change together: slot 7 is the place of address 3, and the count
        // goes between 6 and 7.
        t.ModulAdresse[7] = 0;
        t.ModulVorhanden[3] = kFalsch;
        t.ModulAnzahl = 6;
    } else {
        t.ModulAdresse[7] = 3;
        t.ModulVorhanden[3] = kWahr;
        t.ModulAnzahl = 7;
    }
}

// The result refers to the text inside `p`, not to a copy, so it must not outlive it.
const std::string& OfflineText(const Programm& p) {
    const auto index =
        static_cast<std::size_t>(comm::OfflineTextIndex(p.maschine.Steuerungsfamilie));
    return p.texte.Texte[index][1];
}

}  // namespace shell
