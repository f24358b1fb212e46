/*
 * Answers what belongs to a hybrid module type by plain switches that keep no state. Captions come
 * from the program's text table at the time of the call, while pictures, lists and extensions are
 * fixed strings. An unknown type gives empty strings and zeros, not an error, so callers have to
 * test for emptiness.
 */
#include "parameter/hybrid_module_table.h"

#include "state/programm.h"

namespace parameter {

using namespace state;

Hybridmodul HybridmodulEintrag(const Programm& p, int modulTyp) {
    auto t = [&](int index, int gruppe) {
        return p.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
    };
    const bool sv = Gesetzt(p.shell.SupervisorAktiv);
    // Shared by types 3 to 6: 120 records in supervisor mode, otherwise 32. Type 1 has its own
    // supervisor count of 139, and types 0 and 13 do not depend on the mode.
    const std::int16_t modul = sv ? 120 : 32;
    switch (modulTyp) {
        case 0:
        case 100:
            // Without machine type 50 the list name is empty, but the record count stays 264.
            return {t(1, 5), "kopf_cpu_150.jpg",
                    p.auswahl.MaschinenTypAuswahl == 50 ? "KopfModulMaschine1" : "", 264, 1};
        case 1:
            return {t(10, 2), "kopf_cpu_top_150.jpg", "Hybridmodul",
                    static_cast<std::int16_t>(sv ? 139 : 32), 2};
        case 2: return {t(10, 2) + "-2", "kopf_cpu_top_150.jpg", "", 0, 0};
        case 3: return {t(2, 2), "fahrmodul_150.jpg", "FahrHybridmodul", modul, 2};
        case 4: return {t(2, 2) + "-2", "fahrmodul_150.jpg", "FahrHybridmodul", modul, 2};
        case 5: return {t(3, 2) + "-1", "cleanmodul_150.jpg", "CleanHybridmodul", modul, 3};
        case 6: return {t(3, 2) + "-2", "cleanmodul_150.jpg", "CleanHybridmodul", modul, 3};
        case 7: return {t(4, 2) + "-1", "hubmodul_150.jpg", "", 0, 0};
        case 8: return {t(4, 2) + "-2", "hubmodul_150.jpg", "", 0, 0};
        case 9:
        case 10: return {t(5, 2), "zubehoermodul_150.jpg", "", 0, 0};
        case 11:
        case 12: return {t(6, 2), "lademodul_150.jpg", "", 0, 0};
        case 13: return {t(7, 2), "servicemodul_150.jpg", "servicemodulparameter", 32, 9};
        default: return {};
    }
}

// Types 11 and 12 share one extension, unlike the other pairs. Type 100, which has an entry above,
// gets an empty one.
std::string HybridmodulDateiendung(int modulTyp) {
    switch (modulTyp) {
        case 0: return "cpu";
        case 1: return "hmod1";
        case 2: return "hmod2";
        case 3: return "fahr1";
        case 4: return "fahr2";
        case 5: return "cl1";
        case 6: return "cl2";
        case 7: return "hub1";
        case 8: return "hub2";
        case 9: return "zub1";
        case 10: return "zub2";
        case 11:
        case 12: return "lad";
        case 13: return "serv";
        default: return {};
    }
}

// Type 4 gives "fahr1" here but "fahr2" for its own value files.
std::string HybridmodulStandardendung(int modulTyp) {
    // The second drive module takes the first one's defaults.
    return HybridmodulDateiendung(modulTyp == 4 ? 3 : modulTyp);
}

// The folder ends in a backslash, so a file name can be appended directly.
std::string HybridmodulModellOrdner(int maschinenTypAuswahl) {
    return maschinenTypAuswahl == 50 ? "hybridmodul\\Hybridmaschine_1\\" : "";
}

}  // namespace parameter
