/*
 * Sorts numbered caption texts into the text table and window captions of the tester that fits the
 * connected machine. TestertextAnwenden chooses a branch from the family, type and head data in
 * Programm, finds the number in that branch's map and writes the text to each target whose
 * condition holds. The builders fill one map per branch; all maps are made together on first use
 * and only read afterwards. TesterIndexBekannt searches the same maps without regard to the
 * machine. Branch and condition are worked out anew for each text, so the machine and module data
 * have to be in place before its texts are applied.
 */
#include "tester/tester_texts.h"

#include <array>
#include <map>
#include <vector>

#include "shell/caption_branches.h"
#include "state/caption_store.h"
#include "state/programm.h"

namespace tester {

using namespace state;
using shell::Beschriftungsergebnis;

namespace {

// Each value stands for one array of Texttabelle, and TextVon makes the link. A value added here
// without a case there yields null, and its texts are dropped silently.
enum class Feld {
    MesswertName,
    MesswertEinheit,
    EingangName,
    AntriebText,
    HubmotorText,
    LabelModeESText,
    LabelModeBlockText,
    ZustandText,
    TabellenKopf,
    EinzelOptionText,
};

// Some texts of the standard family depend on whether a module answered at bus address 3.
enum class Bedingung { Immer, OhneModul3, MitModul3 };

// One destination of a text number. A number may have several targets, and several numbers may
// share one target under opposite conditions, as 312 and 314 do for slot 19 in ZweigA.
struct Textziel {
    Feld feld;
    int eintrag;
    Bedingung bedingung = Bedingung::Immer;
};

using Zuordnung = std::map<int, std::vector<Textziel>>;

// N comes from the array's own type, so each table is checked against its own length. A negative
// entry or one past the end gives null, which TestertextAnwenden skips instead of writing outside
// the array.
template <std::size_t N>
std::string* Eintrag(std::array<std::string, N>& feld, int eintrag) {
    if (eintrag < 0 || static_cast<std::size_t>(eintrag) >= N) return nullptr;
    return &feld[static_cast<std::size_t>(eintrag)];
}

// The result points into t itself, so writing through it changes the table directly. Null means
// there is nothing to write.
std::string* TextVon(Texttabelle& t, Feld feld, int eintrag) {
    switch (feld) {
        case Feld::MesswertName: return Eintrag(t.MesswertName, eintrag);
        case Feld::MesswertEinheit: return Eintrag(t.MesswertEinheit, eintrag);
        case Feld::EingangName: return Eintrag(t.EingangName, eintrag);
        case Feld::AntriebText: return Eintrag(t.AntriebText, eintrag);
        case Feld::HubmotorText: return Eintrag(t.HubmotorText, eintrag);
        case Feld::LabelModeESText: return Eintrag(t.LabelModeESText, eintrag);
        case Feld::LabelModeBlockText: return Eintrag(t.LabelModeBlockText, eintrag);
        case Feld::ZustandText: return Eintrag(t.ZustandText, eintrag);
        case Feld::TabellenKopf: return Eintrag(t.TabellenKopf, eintrag);
        case Feld::EinzelOptionText: return Eintrag(t.EinzelOptionText, eintrag);
    }
    return nullptr;
}

// --- builders of a branch's numbering ---

// Indexes von..bis fill entries erster, erster + 1, ...
void Folge(Zuordnung& z, Feld feld, int von, int bis, int erster) {
    // Both bounds are included: ZustandText with 60, 76 and 10 sends 60 to entry 10 and 76 to
    // entry 26. Targets are appended, so a number used twice in a branch fills both entries.
    for (int i = von; i <= bis; ++i) z[i].push_back({feld, erster + (i - von)});
}

// Two calls with the same entry, different numbers and opposite conditions leave the choice
// between two wordings to the module mark.
void Einzeln(Zuordnung& z, Feld feld, int index, int eintrag,
             Bedingung bedingung = Bedingung::Immer) {
    z[index].push_back({feld, eintrag, bedingung});
}

// A measured value: the name index fills the slot's name, the next index its unit.
void Paar(Zuordnung& z, int nameIndex, int slot, Bedingung bedingung = Bedingung::Immer) {
    // A pair takes two consecutive numbers, so neighbouring pairs must lie at least two apart. A
    // pair starting on another's unit number would put that text into both a unit and a name.
    z[nameIndex].push_back({Feld::MesswertName, slot, bedingung});
    z[nameIndex + 1].push_back({Feld::MesswertEinheit, slot, bedingung});
}

// Name indexes von, von + 2, ..., bis fill slots erster, erster + 1, ...
void Paare(Zuordnung& z, int von, int bis, int ersterSlot) {
    // `bis` is the last name number, not the last unit number: 800 to 816 from slot 0 makes nine
    // pairs, with 816 naming slot 8 and 817 giving its unit.
    for (int n = von; n <= bis; n += 2) Paar(z, n, ersterSlot + (n - von) / 2);
}

// The part that the head-module testers share.
void TesterStandardtexte(Zuordnung& z) {
    // Numbers 50 to 57 fill state entries 0 to 7 and 60 to 76 fill 10 to 26; entries 8 and 9 get
    // no text from these ranges. A branch that needs entry 27 adds number 77 itself, as ZweigKopf
    // does.
    Folge(z, Feld::ZustandText, 50, 57, 0);
    Folge(z, Feld::ZustandText, 60, 76, 10);
    Folge(z, Feld::TabellenKopf, 200, 219, 0);
}

// The hybrid family has no state words or headings of its own: those of the standard family,
// so the window never shows the words of whatever machine was connected before.
void HybridStandardtexte(Zuordnung& z) {
    Folge(z, Feld::ZustandText, 50, 57, 0);
    Folge(z, Feld::ZustandText, 60, 77, 10);
    Folge(z, Feld::TabellenKopf, 200, 219, 0);
}

Zuordnung ZweigH10() {
    Zuordnung z;
    Paare(z, 800, 816, 0);
    Folge(z, Feld::EingangName, 840, 847, 0);
    Folge(z, Feld::AntriebText, 870, 874, 0);
    Einzeln(z, Feld::EinzelOptionText, 500, 0);
    HybridStandardtexte(z);
    return z;
}

Zuordnung ZweigH11() {
    Zuordnung z;
    Paare(z, 900, 916, 0);
    Folge(z, Feld::EingangName, 940, 944, 0);
    Folge(z, Feld::AntriebText, 970, 975, 0);
    Einzeln(z, Feld::EinzelOptionText, 500, 0);
    HybridStandardtexte(z);
    return z;
}

// The value numbers do not follow the slot order, hence the explicit table: 708 belongs to slot 6,
// but 712 to slot 4. Slot 14 gets no text from this branch.
Zuordnung ZweigD() {
    Zuordnung z;
    constexpr std::array<std::array<int, 2>, 18> kPaare{{
        {700, 0},
        {702, 1},
        {704, 2},
        {706, 3},
        {708, 6},
        {710, 7},
        {712, 4},
        {714, 5},
        {716, 15},
        {718, 8},
        {720, 9},
        {722, 10},
        {724, 11},
        {726, 12},
        {728, 13},
        {730, 16},
        {732, 17},
        {734, 18},
    }};
    for (const auto& [name, slot] : kPaare) Paar(z, name, slot);
    // The first four inputs are out of number order as well; 758 to 760 then continue with entries
    // 4 to 6.
    Einzeln(z, Feld::EingangName, 757, 0);
    Einzeln(z, Feld::EingangName, 751, 1);
    Einzeln(z, Feld::EingangName, 752, 2);
    Einzeln(z, Feld::EingangName, 750, 3);
    Folge(z, Feld::EingangName, 758, 760, 4);
    Folge(z, Feld::AntriebText, 770, 779, 0);
    Folge(z, Feld::HubmotorText, 780, 781, 0);
    Folge(z, Feld::ZustandText, 50, 57, 0);
    // 77: the operating state 6, which the Dravlon grid shows as well.
    Folge(z, Feld::ZustandText, 60, 77, 10);
    Folge(z, Feld::TabellenKopf, 200, 219, 0);
    Einzeln(z, Feld::EinzelOptionText, 500, 0);
    return z;
}

Zuordnung ZweigS() {
    Zuordnung z;
    Paare(z, 2000, 2032, 0);
    Folge(z, Feld::EingangName, 2050, 2053, 0);
    Folge(z, Feld::AntriebText, 2070, 2073, 0);
    Folge(z, Feld::ZustandText, 50, 57, 0);
    Folge(z, Feld::ZustandText, 60, 76, 10);
    // The family has no headings of its own: those of the standard family, so the grids
    // never show the headings of whatever machine was connected before.
    Folge(z, Feld::TabellenKopf, 200, 219, 0);
    Einzeln(z, Feld::EinzelOptionText, 500, 0);
    return z;
}

// Heads of kind 3 (base 1000) and kind 2 of the ZW medium models (base 1400).
Zuordnung ZweigKopf(int b) {
    // Both head branches share one layout and differ only in the base b, so a change here affects
    // K3 and K2 alike.
    Zuordnung z;
    constexpr std::array<int, 36> kSlots{3,  4,  1,  2,  0,  5,  27, 28, 25, 26, 29, 30,
                                         31, 32, 33, 34, 13, 16, 10, 19, 22, 14, 17, 11,
                                         20, 23, 15, 18, 12, 21, 35, 7,  9,  8,  6,  24};
    // Position j in kSlots is the slot of the pair at b + 2j. With base 1000, number 1000 names
    // slot 3, 1008 slot 0 and 1070 slot 24. The list holds each slot from 0 to 35 exactly once; a
    // repeated slot would let one text overwrite another.
    for (std::size_t j = 0; j < kSlots.size(); ++j) {
        Paar(z, b + 2 * static_cast<int>(j), kSlots[j]);
    }
    Folge(z, Feld::EingangName, b + 100, b + 112, 0);
    Einzeln(z, Feld::AntriebText, b + 160, 0);
    // Number b + 161 jumps to entry 13, so the run from b + 162 resumes at entry 1 and ends at 10,
    // and b + 179 and b + 180 supply 11 and 12.
    Einzeln(z, Feld::AntriebText, b + 161, 13);
    Folge(z, Feld::AntriebText, b + 162, b + 171, 1);
    Folge(z, Feld::AntriebText, b + 179, b + 180, 11);
    Folge(z, Feld::HubmotorText, b + 172, b + 175, 0);
    Folge(z, Feld::HubmotorText, b + 177, b + 178, 4);
    // Number b + 176 lies between the two runs but fills entry 6, after the entries 4 and 5 of b +
    // 177 and b + 178.
    Einzeln(z, Feld::HubmotorText, b + 176, 6);
    Einzeln(z, Feld::EinzelOptionText, 500, 0);
    TesterStandardtexte(z);
    // The operating state 6 of the digital row 12.
    Einzeln(z, Feld::ZustandText, 77, 27);
    return z;
}

Zuordnung ZweigT24() {
    Zuordnung z;
    Paare(z, 1250, 1272, 0);
    Folge(z, Feld::EingangName, 1320, 1326, 0);
    Folge(z, Feld::AntriebText, 1380, 1387, 0);
    Folge(z, Feld::HubmotorText, 1388, 1389, 0);
    Einzeln(z, Feld::EinzelOptionText, 500, 0);
    TesterStandardtexte(z);
    return z;
}

Zuordnung ZweigT350() {
    Zuordnung z;
    Paare(z, 1200, 1226, 0);
    // These two pairs are crossed: 1228 names slot 15 and 1230 slot 14. The plain order resumes
    // with 1232 at slot 16.
    Paar(z, 1228, 15);
    Paar(z, 1230, 14);
    Paare(z, 1232, 1240, 16);
    Folge(z, Feld::EingangName, 1300, 1307, 0);
    Folge(z, Feld::AntriebText, 1360, 1370, 0);
    Folge(z, Feld::HubmotorText, 1371, 1373, 0);
    Einzeln(z, Feld::EinzelOptionText, 500, 0);
    TesterStandardtexte(z);
    return z;
}

Zuordnung ZweigT470() {
    Zuordnung z;
    Paare(z, 1600, 1664, 0);
    // The first run ends with 1664 at slot 32. This one starts at slot 34 and ends with 1684 at
    // 43, because slot 33 is filled by 1686; 1688 then goes on at 44.
    Paare(z, 1666, 1684, 34);
    Paar(z, 1686, 33);
    Paare(z, 1688, 1692, 44);
    Folge(z, Feld::EingangName, 1800, 1810, 0);
    Folge(z, Feld::AntriebText, 550, 554, 0);
    Folge(z, Feld::AntriebText, 556, 557, 5);
    Folge(z, Feld::AntriebText, 559, 560, 7);
    Folge(z, Feld::AntriebText, 561, 564, 10);
    Einzeln(z, Feld::AntriebText, 585, 15);
    // Each lift motor takes three consecutive numbers: its name, its ES text and its block text.
    // Entry 2 uses 609 to 611, the same numbers ZweigA uses when module 3 is present.
    Einzeln(z, Feld::HubmotorText, 600, 0);
    Einzeln(z, Feld::HubmotorText, 603, 1);
    Einzeln(z, Feld::HubmotorText, 609, 2);
    Einzeln(z, Feld::LabelModeESText, 601, 0);
    Einzeln(z, Feld::LabelModeESText, 604, 1);
    Einzeln(z, Feld::LabelModeESText, 610, 2);
    Einzeln(z, Feld::LabelModeBlockText, 602, 0);
    Einzeln(z, Feld::LabelModeBlockText, 605, 1);
    Einzeln(z, Feld::LabelModeBlockText, 611, 2);
    Folge(z, Feld::ZustandText, 50, 57, 0);
    Folge(z, Feld::ZustandText, 60, 77, 10);
    Folge(z, Feld::TabellenKopf, 200, 219, 0);
    Einzeln(z, Feld::EinzelOptionText, 500, 0);
    return z;
}

Zuordnung ZweigA() {
    using enum Bedingung;
    Zuordnung z;
    Paar(z, 300, 0);
    Paar(z, 374, 1);
    Paar(z, 376, 2);
    Paar(z, 336, 3);
    Paare(z, 378, 386, 4);
    Paar(z, 392, 9);
    Paar(z, 302, 10);
    Paar(z, 394, 11);
    Paar(z, 388, 12);
    Paar(z, 304, 13);
    Paare(z, 340, 342, 14);
    Paare(z, 306, 310, 16);
    // Exactly one of these two pairs passes the condition for a given module state, so slot 19
    // ends up with the same words whichever number arrives first. Slot 21 works the same way
    // below.
    Paar(z, 312, 19, OhneModul3);
    Paar(z, 314, 19, MitModul3);
    Paar(z, 316, 20);
    Paar(z, 318, 21, OhneModul3);
    Paar(z, 320, 21, MitModul3);
    Paar(z, 322, 22);
    Paar(z, 324, 23);
    Paar(z, 390, 24);
    Paare(z, 326, 334, 25);
    Paar(z, 338, 30);
    Paare(z, 370, 372, 31);
    Paar(z, 368, 33);
    Paare(z, 396, 398, 34);
    Folge(z, Feld::EingangName, 400, 401, 0);
    Einzeln(z, Feld::EingangName, 415, 2);
    Folge(z, Feld::EingangName, 402, 408, 3);
    Folge(z, Feld::EingangName, 410, 412, 10);
    Einzeln(z, Feld::EingangName, 413, 13, OhneModul3);
    Einzeln(z, Feld::EingangName, 414, 13, MitModul3);
    Folge(z, Feld::AntriebText, 550, 554, 0);
    Einzeln(z, Feld::AntriebText, 556, 6);
    Einzeln(z, Feld::AntriebText, 557, 7, OhneModul3);
    Einzeln(z, Feld::AntriebText, 558, 7, MitModul3);
    Folge(z, Feld::AntriebText, 559, 564, 8);
    Einzeln(z, Feld::HubmotorText, 600, 0);
    Einzeln(z, Feld::HubmotorText, 603, 1);
    // For lift motor 2 the name and both labels switch together: 606 to 608 without module 3, 609
    // to 611 with it. Changing only one of the three would mix the two sets.
    Einzeln(z, Feld::HubmotorText, 606, 2, OhneModul3);
    Einzeln(z, Feld::HubmotorText, 609, 2, MitModul3);
    Einzeln(z, Feld::LabelModeESText, 601, 0);
    Einzeln(z, Feld::LabelModeESText, 604, 1);
    Einzeln(z, Feld::LabelModeESText, 607, 2, OhneModul3);
    Einzeln(z, Feld::LabelModeESText, 610, 2, MitModul3);
    Einzeln(z, Feld::LabelModeBlockText, 602, 0);
    Einzeln(z, Feld::LabelModeBlockText, 605, 1);
    Einzeln(z, Feld::LabelModeBlockText, 608, 2, OhneModul3);
    Einzeln(z, Feld::LabelModeBlockText, 611, 2, MitModul3);
    Folge(z, Feld::ZustandText, 50, 57, 0);
    Folge(z, Feld::ZustandText, 60, 77, 10);
    Folge(z, Feld::TabellenKopf, 200, 219, 0);
    Folge(z, Feld::EinzelOptionText, 500, 501, 0);
    return z;
}

// This branch shares its window and many numbers with ZweigA but places them differently: 302
// names slot 1 here and slot 10 there. The two maps must therefore stay separate.
Zuordnung ZweigB() {
    Zuordnung z;
    Paar(z, 300, 0);
    Paar(z, 302, 1);
    Paare(z, 360, 366, 2);
    Paare(z, 324, 326, 6);
    Paar(z, 330, 8);
    Paare(z, 336, 338, 9);
    Einzeln(z, Feld::EingangName, 442, 0);
    Einzeln(z, Feld::EingangName, 441, 1);
    Einzeln(z, Feld::EingangName, 443, 2);
    Folge(z, Feld::EingangName, 430, 434, 3);
    Einzeln(z, Feld::EingangName, 440, 8);
    Folge(z, Feld::EingangName, 435, 439, 9);
    Folge(z, Feld::AntriebText, 570, 574, 0);
    Einzeln(z, Feld::AntriebText, 562, 6);
    Einzeln(z, Feld::AntriebText, 584, 7);
    Einzeln(z, Feld::AntriebText, 564, 8);
    Folge(z, Feld::AntriebText, 575, 583, 9);
    Folge(z, Feld::ZustandText, 50, 57, 0);
    Folge(z, Feld::ZustandText, 60, 66, 10);
    Folge(z, Feld::TabellenKopf, 200, 219, 0);
    Einzeln(z, Feld::EinzelOptionText, 510, 0);
    Einzeln(z, Feld::EinzelOptionText, 501, 1);
    return z;
}

// The maps are built on the first call and live until the program ends, so the returned reference
// stays valid. at() throws for a branch without an entry, which is why Keiner has an empty one. A
// new branch needs an entry here, in kAlleZweige and in TesterFenster.
const Zuordnung& ZuordnungVon(Testerzweig zweig) {
    static const std::map<Testerzweig, Zuordnung> kZweige{
        {Testerzweig::Keiner, {}},          {Testerzweig::H10, ZweigH10()},
        {Testerzweig::H11, ZweigH11()},     {Testerzweig::D, ZweigD()},
        {Testerzweig::S, ZweigS()},         {Testerzweig::K3, ZweigKopf(1000)},
        {Testerzweig::K2, ZweigKopf(1400)}, {Testerzweig::T24, ZweigT24()},
        {Testerzweig::T350, ZweigT350()},   {Testerzweig::T470, ZweigT470()},
        {Testerzweig::A, ZweigA()},         {Testerzweig::B, ZweigB()},
    };
    return kZweige.at(zweig);
}

// The entries every branch writes into its own tester window.
std::vector<Beschriftungsziel> FensterZiele(const char* fenster, int index) {
    // Whether the list is empty depends on the number alone; the window name only fills in the
    // targets. TesterIndexBekannt relies on this.
    switch (index) {
        case 1: return {Fenstertitel(fenster)};
        case 10: return {Caption(fenster, "LabelAggregateheading")};
        case 20: return {Caption(fenster, "LabelMesswerteheading")};
        case 21: return {Caption(fenster, "LabelMesswerte", 0)};
        case 22: return {Caption(fenster, "LabelMesswerte", 1)};
        case 102: return {Caption(fenster, "Abbruch")};
        default: return {};
    }
}

bool BedingungErfuellt(Bedingung bedingung, bool modul3) {
    switch (bedingung) {
        case Bedingung::Immer: return true;
        case Bedingung::OhneModul3: return !modul3;
        case Bedingung::MitModul3: return modul3;
    }
    return false;
}

constexpr int kTestertextGruppe = 11;

// Keiner is left out because its map is empty. A branch forgotten here would still receive its
// texts, but TesterIndexBekannt would not recognise numbers that only it uses.
constexpr std::array kAlleZweige{Testerzweig::H10, Testerzweig::H11,  Testerzweig::D,
                                 Testerzweig::S,   Testerzweig::K3,   Testerzweig::K2,
                                 Testerzweig::T24, Testerzweig::T350, Testerzweig::T470,
                                 Testerzweig::A,   Testerzweig::B};

}  // namespace

// The family decides first, then the machine type or the head subtype. Families 3 and 6 accept any
// type. A combination that matches nothing gives Keiner, and its tester texts are ignored.
Testerzweig TesterzweigWaehlen(const Programm& p) {
    const auto& m = p.maschine;
    const int familie = m.Steuerungsfamilie;
    const int typ = m.Maschinentyp;
    if (familie == 0) {
        if (typ == 0 || typ == 1 || typ == 3) return Testerzweig::A;
        if (typ == 2) return Testerzweig::B;
        return Testerzweig::Keiner;
    }
    if (familie == 1 && typ == 10) return Testerzweig::H10;
    if (familie == 1 && (typ == 11 || typ == 12)) return Testerzweig::H11;
    if (familie == 3) return Testerzweig::D;
    if (familie == 6) return Testerzweig::S;
    if (familie == 5) {
        const int kopf = m.KopfUntertyp;
        // Head 3 is enough by itself, while heads 2 and 1 also need a type group mark. The order
        // counts if two marks are set: for head 2 the ZW medium group wins over T24KL.
        if (kopf == 3) return Testerzweig::K3;
        if (kopf == 2 && state::Gesetzt(m.TypGruppeZW_Medium)) return Testerzweig::K2;
        if (kopf == 2 && state::Gesetzt(m.TypGruppeT24KL)) return Testerzweig::T24;
        if (kopf == 1 && state::Gesetzt(m.TypGruppeT350K)) return Testerzweig::T350;
        if (kopf == 1 && state::Gesetzt(m.TypGruppeT470K)) return Testerzweig::T470;
    }
    return Testerzweig::Keiner;
}

// Branches that share a window also share its stored captions. The result is a string literal,
// never null and not to be freed.
const char* TesterFenster(Testerzweig zweig) {
    switch (zweig) {
        case Testerzweig::H10:
        case Testerzweig::H11: return "HybridTestermode";
        case Testerzweig::D: return "DravlonTestermode";
        case Testerzweig::S: return "STM32_KompaktTestermode";
        case Testerzweig::K3:
        case Testerzweig::K2: return "M_KopfSTM32_Tester";
        case Testerzweig::T24: return "M_KopfSTM32_Tester_T24KL";
        case Testerzweig::T350: return "M_KopfSTM32_Tester_T350K";
        case Testerzweig::T470: return "M_KopfSTM32_Tester_T470K";
        case Testerzweig::A:
        case Testerzweig::B: return "frmtesting";
        case Testerzweig::Keiner: break;
    }
    return "";
}

Beschriftungsergebnis TestertextAnwenden(Programm& p, int index, const std::string& text) {
    const Testerzweig zweig = TesterzweigWaehlen(p);
    if (zweig == Testerzweig::Keiner) return Beschriftungsergebnis::Ignoriert;

    const auto ziele = FensterZiele(TesterFenster(zweig), index);
    for (const auto& ziel : ziele) p.beschriftungen.Setzen(ziel, text);

    const Zuordnung& zuordnung = ZuordnungVon(zweig);
    const auto it = zuordnung.find(index);
    if (it == zuordnung.end()) {
        return ziele.empty() ? Beschriftungsergebnis::Ignoriert : Beschriftungsergebnis::Angewendet;
    }
    // The module mark is read when the text arrives. A text already written is not moved if the
    // mark changes later; it has to be applied again.
    const bool modul3 = state::Gesetzt(p.module.ModulVorhanden[3]);
    bool angewendet = !ziele.empty();
    for (const Textziel& ziel : it->second) {
        if (!BedingungErfuellt(ziel.bedingung, modul3)) continue;
        if (std::string* eintrag = TextVon(p.texte, ziel.feld, ziel.eintrag)) {
            *eintrag = text;
            angewendet = true;
        }
    }
    // A known number can still be reported as ignored: 312 with module 3 present has one target,
    // and its condition fails.
    return angewendet ? Beschriftungsergebnis::Angewendet : Beschriftungsergebnis::Ignoriert;
}

// Answers for all branches together, so 800 counts as known even while a family 0 machine is
// connected. Whether a text really lands somewhere is decided by TestertextAnwenden.
bool TesterIndexBekannt(int index) {
    if (!FensterZiele("", index).empty()) return true;
    for (Testerzweig zweig : kAlleZweige) {
        if (ZuordnungVon(zweig).contains(index)) return true;
    }
    return false;
}

void TestertexteEintragen(shell::Beschriftungszweige& zweige) {
    zweige.ZweigEintragen(kTestertextGruppe, {TestertextAnwenden, TesterIndexBekannt});
}

}  // namespace tester
