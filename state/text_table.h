#pragma once
// Texts loaded from the language file. Every entry starts empty and is only ever overwritten,
// so a later language file that lacks an entry keeps the earlier language's text.
//
// Index order is the system's: Texte(index, group) is Texte[index][group] with index 0..150
// and group 1..20 (group 0 exists but is never filled); Fehlertexte(entry, column) is
// Fehlertexte[entry][column] with entry 0..150 and column 0..60.
#include <array>
#include <string>

namespace state {

struct Texttabelle {
    std::array<std::array<std::string, 21>, 151> Texte{};  // message texts by (index, group)

    // --- group 1: main window ---
    std::string HauptfensterTitelText;             // title text of the main window (index 0)
    std::array<std::string, 7> SteuerungsNamen{};  // name of each controller family 0..6
    std::string LabelSteuerungText;                // family label caption outside simulation
    std::string SteuerungOfflineText;              // family label text of families 0, 5 offline

    // --- group 12: error archives ---
    std::array<std::array<std::string, 61>, 151> Fehlertexte{};  // error texts (entry, column)
    std::array<std::string, 11> FehlerTabellenKopf{};  // column heads of the archive grids

    // --- group 11: tester texts ---
    std::array<std::string, 51> MesswertName{};        // name of the value in each analog slot
    std::array<std::string, 51> MesswertEinheit{};     // unit of that value
    std::array<std::string, 26> EingangName{};         // name of each digital input
    std::array<std::string, 31> AntriebText{};         // labels of the drive outputs
    std::array<std::string, 11> HubmotorText{};        // labels of the lift-motor outputs
    std::array<std::string, 11> LabelModeESText{};     // lift end-switch mode label captions
    std::array<std::string, 11> LabelModeBlockText{};  // lift block mode label captions
    std::array<std::string, 41> ZustandText{};         // state words and button captions
    std::array<std::string, 21> TabellenKopf{};        // tester grid column heads
    std::array<std::string, 21> EinzelOptionText{};    // captions of the single-option frames

    // --- group 15: add-on windows ---
    // The headline is record 2 followed by record 3; both parts are kept so that each
    // application composes it afresh, whatever order the records come in.
    std::string AddonUeberschriftTeil1;  // record 2
    std::string AddonUeberschriftTeil2;  // record 3

    // --- records of kind "B" ---
    std::array<std::string, 6> BatterieKategorieText{};  // battery category names 0..5
};

}  // namespace state
