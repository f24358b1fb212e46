/*
 * Turns the head class, the machine type and a module's bus address into the texts, pictures, list
 * names, counts, extensions and folders that belong to them. The functions keep no state; they
 * read Programm and build a fresh result on each call. The small helpers at the top feed several
 * tables, so a module's list name and its extension follow the same variant and version bytes.
 * Stm32Modulbild asks Stm32Eintrag first, and Stm32Registrierungen takes the head's list from
 * Stm32Parameterliste but names the module lists itself, so a renamed list has to be changed in
 * both. A combination without an entry gives an empty result, except in Stm32SupervisorAnzahl,
 * which falls back to 32.
 */
#include "parameter/stm32_module_table.h"

#include <array>

#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

// The index picks the text and gruppe the second subscript. Neither is range-checked, so both must
// lie inside the table; the calls in Stm32Eintrag pass constants.
std::string T(const Programm& p, int index, int gruppe) {
    return p.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

int Klasse(const Programm& p) { return p.maschine.KopfUntertyp; }

// The bus address is the array index itself, without an offset. The callers here ask only for
// addresses 3 and 4.
std::uint8_t Variante(const Programm& p, int adresse) {
    return p.module.ModulVarianteNachAdresse[static_cast<std::size_t>(adresse)];
}

// The version at address 5 decides for addresses 5 and 6 together. Version 47 still counts as old,
// 48 is the first new one.
bool Neuer(const Programm& p) { return p.module.ModulVersionNachAdresse[5] > 47; }

// Goes by the machine type alone, whereas Stm32Modell and Stm32Typbasis look at the type group
// flags.
bool T470K(const Programm& p) {
    const int typ = p.maschine.Maschinentyp;
    return typ == 170 || typ == 171;
}

// Any variant other than 2 or 3, including 0, takes the plain drive list. Variants 4 and 5
// therefore share that list, although Fahrendung gives them extensions of their own.
std::string Fahrliste(std::uint8_t variante) {
    switch (variante) {
        case 2: return "DozodozFahrmodulParameter";
        case 3: return "DualPMFahrmodulParameter";
        default: return "fahrmodulparameter";
    }
}

std::string Fahrendung(std::uint8_t variante) {
    switch (variante) {
        case 2: return "atrac";
        case 3: return "dualpm";
        case 4: return "fahr1";
        case 5: return "fahr2";
        default: return "fahr";
    }
}

// Used by Stm32Parameterliste and Stm32Registrierungen, so both name the same list for a type.
// Type 105 gives the Diesel list, 113 the LPG list and 102 the general one.
std::string Powerliste(int typ) {
    if (typ == 101 || typ == 105 || typ == 109) return "MFM_Parameter_Power_Diesel";
    if (typ == 112 || typ == 113 || typ == 114) return "MFM_Parameter_Power_LPG";
    return "MFM_Parameter_Power";
}

}  // namespace

// No value means that the class has no such address. An empty text is still an entry, because
// Stm32Modulbild tests only whether a value is present.
std::optional<std::string> Stm32Eintrag(const Programm& p, int adresse) {
    switch (Klasse(p)) {
        case 1:
            switch (adresse) {
                case 1: return T(p, 1, 5);
                case 2: return T(p, 7, 2);
                case 3: return T(p, 2, 2);
                // Addresses 3 and 4 use the same text, so the suffix is what tells the two entries
                // apart. Addresses 5 and 6 work the same way, while 7 and 8 carry "-1" and "-2".
                case 4: return T(p, 2, 2) + "-2";
                case 5: return T(p, 3, 2);
                case 6: return T(p, 3, 2) + "-2";
                case 7: return T(p, 4, 2) + "-1";
                case 8: return T(p, 4, 2) + "-2";
                case 10: return T(p, 5, 2);
                case 11: return T(p, 8, 2);
                case 12: return T(p, 6, 2);
                default: return std::nullopt;
            }
        case 2:
            switch (adresse) {
                case 1: return T(p, 1, 5);
                case 2: return T(p, 7, 2);
                case 3: return T(p, 42, 2);
                case 4: return T(p, 17, 2);
                case 5: return T(p, 18, 2);
                // The same text and suffix as address 7 of class 1, although class 2 has no "-2"
                // entry beside it.
                case 6: return T(p, 4, 2) + "-1";
                case 7: return T(p, 6, 2);
                default: return std::nullopt;
            }
        case 3:
            switch (adresse) {
                case 1: return T(p, 1, 5);
                case 2: return T(p, 7, 2);
                case 3: return T(p, 16, 2);
                case 4: return T(p, 17, 2);
                case 5: return T(p, 18, 2);
                default: return std::nullopt;
            }
        default: return std::nullopt;
    }
}

std::string Stm32Modulbild(const Programm& p, int adresse) {
    // This also limits the class to 1..3 for the rest of the function, so the last switch may
    // treat everything that is not class 2 as class 3. In class 3 addresses 6 and 7 end here,
    // which leaves their pictures below to class 2.
    if (!Stm32Eintrag(p, adresse)) return {};
    if (adresse == 1) return "kopf_cpu_150.jpg";
    if (adresse == 2) return "servicemodul_150.jpg";
    const int klasse = Klasse(p);
    if (klasse == 1) {
        switch (adresse) {
            case 3:
            case 4: {
                const std::uint8_t v = Variante(p, adresse);
                // Variants 2 and 3 share one picture even though Fahrliste gives them different
                // lists.
                return v == 2 || v == 3 ? "dozodozmodul_150.jpg" : "fahrmodul_150.jpg";
            }
            case 5:
            case 6: return "cleanmodul_150.jpg";
            case 7:
            case 8: return "hubmodul_150.jpg";
            case 10: return "zubehoermodul_150.jpg";
            case 12: return "lademodul_150.jpg";
            // Address 11 has an entry in class 1 but no picture, so it ends up here.
            default: return {};
        }
    }
    switch (adresse) {
        case 3: return klasse == 2 ? "mfm_fahrmodul_150.jpg" : "mfm_powermodul_150.jpg";
        case 4: return "mfm_cleanmodul_150.jpg";
        case 5: return "mfm_hubmodul_150.jpg";
        case 6: return "hubmodul_150.jpg";
        case 7: return "lademodul_150.jpg";
        default: return {};
    }
}

// For types 100..115 the array position is the type minus 100, so the order of the names matters:
// type 107 takes element 7, "ZW270_280KQaVemm_40.jpg". The range test keeps the subscript inside
// the 16 elements.
std::string Stm32Maschinenbild(int typ) {
    static constexpr std::array<const char*, 16> kZW = {
        "ZW270_260KJ_40.jpg",      "ZW270_260KY_40.jpg",      "ZW270_260KQa_40.jpg",
        "ZW270_260KQaVemm_40.jpg", "ZW270_280KJ_40.jpg",      "ZW270_280KY_40.jpg",
        "ZW270_280KQa_40.jpg",     "ZW270_280KQaVemm_40.jpg", "ZW290_300KJ_40.jpg",
        "ZW290_300KY_40.jpg",      "ZW290_300KQa_40.jpg",     "ZW290_300KTovel_40.jpg",
        "ZW270_260KNVX_40.jpg",    "ZW270_280KNVX_40.jpg",    "ZW290_300KNVX_40.jpg",
        "ZW290_300KTovel_40.jpg"};
    if (typ >= 100 && typ <= 115) return kZW[static_cast<std::size_t>(typ - 100)];
    switch (typ) {
        case 150: return "T350K_Orvanex_40.jpg";
        case 151: return "T350K_Tellurn_40.jpg";
        case 160: return "T24KL_40.jpg";
        default: return {};
    }
}

// The list starts empty and stays so when no case matches. Callers recognise a module without a
// list by the empty name, as Stm32Registrierungen does for the head.
Stm32Liste Stm32Parameterliste(const Programm& p, int adresse) {
    const int klasse = Klasse(p);
    const bool sv = Gesetzt(p.shell.SupervisorAktiv);
    Stm32Liste l;
    // Fills the list for every module but the head. With 264 and 240 given, supervisor mode yields
    // 264 records and 240 bytes to read, and normal mode 32 and 33 whatever the module.
    auto modul = [&](std::string ordner, std::string name, int titel, std::int16_t svSaetze,
                     std::int16_t svLesen, int gruppe = 6) {
        l.ordner = std::move(ordner);
        l.name = std::move(name);
        l.titelIndex = titel;
        l.titelGruppe = gruppe;
        l.parameterAnzahl = sv ? svSaetze : 32;
        // Outside supervisor mode the checksum byte 32 is read with the block.
        l.leseAnzahl = sv ? svLesen : 33;
    };
    // Must come before the class tables: the charger gets an empty list at every address, even at
    // address 1.
    if (p.maschine.Maschinentyp == kDravlonLader) return l;
    if (adresse == 1) {
        std::string name;
        if (klasse == 1) {
            // Within class 1 only types 170 and 171 take the first name; every other type gets the
            // second.
            name = T470K(p) ? "Systemparameter_KopfCpuSTM32_T470K"
                            : "Systemparameter_KopfCpuSTM32_T350K";
        } else if (klasse == 2) {
            name = Gesetzt(p.maschine.TypGruppeT24KL) ? "Systemparameter_KopfCpuSTM32_T24KL"
                                                      : "Systemparameter_KopfCpuSTM32_MFM_Bat";
        } else if (klasse == 3) {
            name = "Systemparameter_KopfCpuSTM32_MFM";
        } else {
            return l;
        }
        // The head does not go through modul, so its 264 records and 264 bytes hold with and
        // without supervisor mode.
        l = {"Modul_STM32\\", name, klasse == 1 ? 1 : 11, 6, 264, 264};
        return l;
    }
    if (klasse == 1) {
        switch (adresse) {
            case 3:
            case 4: modul("module\\", Fahrliste(Variante(p, adresse)), 2, 264, 240); break;
            case 5:
            case 6:
                // Both addresses use the same list, chosen by the version at address 5; only the
                // caption differs, 3 for address 5 and 4 for address 6.
                modul("module\\",
                      Neuer(p) ? "cleanmodulparameter" : "CleanmodulKonventionellParameter",
                      adresse == 5 ? 3 : 4, 264, 240);
                break;
            case 7: modul("module\\", "hubmodulparameter", 5, 264, 240); break;
            case 8:
            case 9: modul("module\\", "hubmodulparameter", 6, 264, 240); break;
            case 10: modul("module\\", "zubehoermodulparameter", 7, 264, 240); break;
            case 12: modul("module\\", "LademodulDAV_Parameter", 8, 264, 240); break;
            default: break;
        }
    } else if (klasse == 2) {
        switch (adresse) {
            // The only call with a caption group of its own: text 42 in group 2 is the same text
            // that Stm32Eintrag shows for this address.
            case 3: modul("Mfm\\", "MFM_Parameter_Fahr", 42, 140, 140, 2); break;
            case 4: modul("Mfm\\", "MFM_Parameter_Clean_Bat", 46, 140, 140); break;
            case 5: modul("Mfm\\", "MFM_Parameter_Hub_Bat", 47, 140, 140); break;
            case 6: modul("module\\", "hubmodulparameter", 5, 264, 240); break;
            case 7: modul("module\\", "LademodulDAV_Parameter", 8, 264, 240); break;
            default: break;
        }
    } else if (klasse == 3) {
        switch (adresse) {
            case 3: modul("Mfm\\", Powerliste(p.maschine.Maschinentyp), 12, 140, 140); break;
            case 4: modul("Mfm\\", "MFM_Parameter_Clean", 46, 140, 140); break;
            case 5: modul("Mfm\\", "MFM_Parameter_Hub", 47, 140, 140); break;
            default: break;
        }
    }
    return l;
}

// The entries are appended in ascending index order and not sorted afterwards, so a new one must
// be inserted at its place. Class 1 with type 150 gives 1, 3, 5, 7, 8, 12, and with type 171 it
// gives 1, 3, 5, 6, 7, 8, 10.
std::vector<std::pair<int, std::string>> Stm32Registrierungen(const Programm& p) {
    const int typ = p.maschine.Maschinentyp;
    std::vector<std::pair<int, std::string>> r;
    const Stm32Liste kopf = Stm32Parameterliste(p, 1);
    if (!kopf.name.empty()) r.emplace_back(1, kopf.ordner + kopf.name);
    switch (Klasse(p)) {
        case 1:
            // Here the machine type selects the drive list, not the variant byte that
            // Stm32Parameterliste goes by. Other types of class 1 register nothing at index 3.
            if (T470K(p)) {
                r.emplace_back(3, "module\\DozodozFahrmodulParameter");
            } else if (typ == 151) {
                r.emplace_back(3, "module\\DualPMFahrmodulParameter");
            } else if (typ == 150) {
                r.emplace_back(3, "module\\fahrmodulparameter");
            }
            r.emplace_back(5, "module\\cleanmodulparameter");
            if (T470K(p)) r.emplace_back(6, "module\\cleanmodulparameter");
            r.emplace_back(7, "module\\hubmodulparameter");
            r.emplace_back(8, "module\\hubmodulparameter");
            if (T470K(p)) r.emplace_back(10, "module\\zubehoermodulparameter");
            if (typ == 150 || typ == 151) r.emplace_back(12, "module\\LademodulDAV_Parameter");
            break;
        case 2:
            r.emplace_back(3, "Mfm\\MFM_Parameter_Fahr");
            r.emplace_back(4, "Mfm\\MFM_Parameter_Clean_Bat");
            r.emplace_back(5, "Mfm\\MFM_Parameter_Hub_Bat");
            r.emplace_back(6, "module\\hubmodulparameter");
            r.emplace_back(7, "module\\LademodulDAV_Parameter");
            break;
        case 3:
            r.emplace_back(3, "Mfm\\" + Powerliste(typ));
            // Index 4 registers the lift list, as the class's table has it.
            r.emplace_back(4, "Mfm\\MFM_Parameter_Hub");
            r.emplace_back(5, "Mfm\\MFM_Parameter_Hub");
            break;
        default: break;
    }
    return r;
}

std::string Stm32Dateiendung(const Programm& p, int adresse) {
    // Tested before the class, so for the charger the head class has no influence and only address
    // 2 has an extension.
    if (p.maschine.Maschinentyp == kDravlonLader) return adresse == 2 ? "lad" : "";
    switch (Klasse(p)) {
        case 1:
            switch (adresse) {
                case 1: return "Stm32_Modul";
                case 2: return "serv";
                case 3:
                case 4: return Fahrendung(Variante(p, adresse));
                // Old and new versions get different extensions, matching the two lists in
                // Stm32Parameterliste.
                case 5: return Neuer(p) ? "cl1" : "kcl1";
                case 6: return Neuer(p) ? "cl2" : "kcl2";
                case 7: return "hub1";
                case 8: return "hub2";
                case 9: return "hub3";
                case 10: return "zub";
                case 12: return "lad";
                default: return {};
            }
        case 2:
        case 3: {
            // Both classes share the extensions of addresses 1, 2, 4 and 5. Addresses 6 and 7 have
            // one only in class 2.
            const bool bat = Klasse(p) == 2;
            switch (adresse) {
                case 1: return "Stm32_Mfm";
                case 2: return "serv";
                case 3: return bat ? "MfmFahr" : "MfmPower";
                case 4: return "MfmClean";
                case 5: return "MfmHub";
                case 6: return bat ? "hub1" : "";
                case 7: return bat ? "lad" : "";
                default: return {};
            }
        }
        default: return {};
    }
}

// The group flag and the type have to agree for the first three groups; a flag with a type outside
// its range falls through to the later tests. With the T470K flag and type 171 the folder is
// Modul_STM32\T470K\modulparameter\T470K_QUENNT\.
Stm32Modellordner Stm32Modell(const Programm& p) {
    const int typ = p.maschine.Maschinentyp;
    static constexpr std::array<const char*, 16> kZW = {
        "ZW270_260KH",   "ZW270_260KY",   "ZW270_260KQa",  "ZW270_260KQaVemm",
        "ZW270_280KH",   "ZW270_280KY",   "ZW270_280KQa",  "ZW270_280KQaVemm",
        "ZW290_300KH",   "ZW290_300KY",   "ZW290_300KQa",  "ZW290_300KQaVemm",
        "ZW270_260KNVX", "ZW270_280KNVX", "ZW290_300KNVX", "ZW290_300KTovel"};
    const std::string basis = "Modul_STM32\\";
    if (Gesetzt(p.maschine.TypGruppeZW_Medium) && typ >= 100 && typ <= 115) {
        const std::string m = kZW[static_cast<std::size_t>(typ - 100)];
        return {basis + "ZW_Mediumrange\\modulparameter\\" + m + "\\", m};
    }
    if (Gesetzt(p.maschine.TypGruppeT470K) && (typ == 170 || typ == 171)) {
        const std::string m = typ == 170 ? "T470K" : "T470K_QUENNT";
        return {basis + "T470K\\modulparameter\\" + m + "\\", m};
    }
    if (Gesetzt(p.maschine.TypGruppeT350K) && (typ == 150 || typ == 151)) {
        const std::string m = typ == 150 ? "T350K" : "T350K_TELLURN";
        return {basis + "T350K\\modulparameter\\" + m + "\\", m};
    }
    // This group needs no matching type, and its folder has no model level below modulparameter.
    // Because it is tested before type 35, a set flag wins over the charger.
    if (Gesetzt(p.maschine.TypGruppeT24KL)) return {basis + "T24KL\\modulparameter\\", "T24KL"};
    if (typ == kDravlonLader) return {"dravlon\\t310f\\modulparameter\\", "T310F"};
    return {};
}

// Only the flags count, not the machine type. If several were set, the first in this order would
// win, the same order as in Stm32Modell.
std::optional<int> Stm32Typbasis(const Programm& p) {
    if (Gesetzt(p.maschine.TypGruppeZW_Medium)) return 100;
    if (Gesetzt(p.maschine.TypGruppeT470K)) return 170;
    if (Gesetzt(p.maschine.TypGruppeT350K)) return 150;
    if (Gesetzt(p.maschine.TypGruppeT24KL)) return 160;
    return std::nullopt;
}

// The charger's count applies to every address. In class 1 address 4 gets 32, although address 3
// gets 64. All other classes take 64 for addresses 3..5, so address 6 of class 2 gets 32.
int Stm32SupervisorAnzahl(const Programm& p, int adresse) {
    if (p.maschine.Maschinentyp == kDravlonLader) return 239;
    const int klasse = Klasse(p);
    if (klasse == 1) {
        if (adresse == 3 || adresse == 5 || adresse == 6) return 64;
        if (adresse == 7 || adresse == 8) return 65;
        return 32;
    }
    return adresse >= 3 && adresse <= 5 ? 64 : 32;
}

}  // namespace parameter
