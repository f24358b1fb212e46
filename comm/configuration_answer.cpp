/*
 * Decodes the bus configuration answer into the program state: machine type and name, family code
 * and the module tables. BuskonfigurationErhalten splits the family byte and hands over to the
 * STM32 head or the standard family, which in turn parts the hybrid module from the plain
 * machines. Both ways fill the module tables and report whether the type is known; an unknown one
 * ends as -1 with an empty name and goes to the error handling. Modules are kept by slot, in
 * answer order, and by bus address. BuskonfigurationAngefordert has to run first, as the readers
 * set presence flags but clear none.
 */
#include "comm/configuration_answer.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "comm/controller_families.h"
#include "comm/error_codes.h"
#include "comm/previous_machine.h"
#include "comm/version_text.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

// Answer layout of 16: status 3, module count 4, slot i descriptor 5 + 2i and version 6 + 2i
// (slots 0..9), machine type 25, family byte 26 (low nibble family code, high nibble head class).
constexpr int Slots = 10;
constexpr std::size_t PosAnzahl = 4;
constexpr std::size_t PosTyp = 25;
constexpr std::size_t PosFamilie = 26;
// Descriptors and versions alternate: slot 0 takes bytes 5 and 6, slot 9 takes 23 and 24, which
// ends right before the type at 25.
constexpr std::size_t Descriptor(int slot) { return 5 + 2 * static_cast<std::size_t>(slot); }
constexpr std::size_t Version(int slot) { return 6 + 2 * static_cast<std::size_t>(slot); }

constexpr std::uint8_t FamiliencodeStandard = 0;
constexpr std::uint8_t FamiliencodeStm32Kopf = 5;
constexpr std::int16_t TypHybridmodul = 50;
constexpr std::uint8_t AdresseKopfCpu = 15;  // in a 4-bit descriptor
constexpr std::size_t MaxBusAdresse = 20;    // the tables by bus address hold 0..20

struct Slot {
    std::uint8_t adresse;
    std::uint8_t variante;
    std::uint8_t version;
};

// Standard family and hybrid module: variant in the high nibble, address in the low nibble;
// the head CPU (address 15) stands at bus address 0, a variant 15 there counts as 0.
Slot Slot4Bit(const Antwort& a, int i) {
    const std::uint8_t d = a.Byte(Descriptor(i));
    // 0x2F gives address 15 and variant 2, 0x13 gives address 3 and variant 1.
    Slot s{static_cast<std::uint8_t>(d & 0x0F), static_cast<std::uint8_t>(d >> 4),
           a.Byte(Version(i))};
    if (s.adresse == AdresseKopfCpu && s.variante == 15) s.variante = 0;
    return s;
}

void SlotMerken(Modultabelle& t, int i, const Slot& s) {
    const auto n = static_cast<std::size_t>(i);
    t.ModulAdresse[n] = s.adresse;
    t.ModulVariante[n] = s.variante;
    t.ModulVersion[n] = s.version;
}

// Does no range check: the caller must keep adresse within 0..20. When two slots give the same
// address, the later slot's variant stands.
void NachAdresseMerken(Modultabelle& t, std::size_t adresse, std::uint8_t variante) {
    t.ModulVorhanden[adresse] = kWahr;
    t.ModulVarianteNachAdresse[adresse] = variante;
}

void KopfCpuMerken(Modultabelle& t, const Slot& s) {
    NachAdresseMerken(t, 0, s.variante);
    t.KopfCpuVersion = s.version;
}

// --- standard family -----------------------------------------------------------------------

void StandardModuleLesen(Antwort& a) {
    Modultabelle& t = a.p.module;
    t.ModulAnzahl = a.Byte(PosAnzahl);
    // All ten slots are read whatever the count says. A descriptor 0 gives address 0, which
    // matches neither branch below and so leaves just a slot entry, as addresses 10 to 14 do.
    for (int i = 0; i < Slots; ++i) {
        const Slot s = Slot4Bit(a, i);
        SlotMerken(t, i, s);
        if (s.adresse == AdresseKopfCpu) {
            KopfCpuMerken(t, s);
        } else if (s.adresse >= 1 && s.adresse <= 9) {
            NachAdresseMerken(t, s.adresse, s.variante);
            if (s.adresse == 2) t.Cleanmodul1Version = s.version;
            if (s.adresse == 3) t.Cleanmodul2Version = s.version;
            if (s.adresse == 8) ServicemodulVersionUebernehmen(a.umgebung, s.version);
        }
    }
}

// --- hybrid module ---------------------------------------------------------------------------

bool HybridmodulAdresse(std::uint8_t adresse) {
    // 0, 9, 10 and 14 are left out: a module there is kept by slot but not by address. 15 is the
    // head CPU and is taken before this test.
    return (adresse >= 1 && adresse <= 8) || adresse == 11 || adresse == 12 || adresse == 13;
}

void HybridmodulModuleLesen(Antwort& a) {
    Modultabelle& t = a.p.module;
    FamilieZeigen(a.umgebung, FamilieHybridmodul);
    t.ModulAnzahl = a.Byte(PosAnzahl);
    // The answer carries ten slots whatever count it reports.
    const int slots = std::min<int>(t.ModulAnzahl, Slots);
    // With a count of 3, slots 0 to 2 are read and the later slot entries keep what they held; a
    // count of 12 is cut to 10.
    for (int i = 0; i < slots; ++i) {
        const Slot s = Slot4Bit(a, i);
        SlotMerken(t, i, s);
        if (s.adresse == AdresseKopfCpu) {
            KopfCpuMerken(t, s);
        } else if (HybridmodulAdresse(s.adresse)) {
            NachAdresseMerken(t, s.adresse, s.variante);
            if (s.adresse == 5) t.Cleanmodul1Version = s.version;
            if (s.adresse == 6) t.Cleanmodul2Version = s.version;
        }
    }
}

// Family code 0: a standard machine of type 0..3, or the hybrid module (type 50).
bool StandardfamilieLesen(Antwort& a) {
    Maschinenidentitaet& m = a.p.maschine;
    bool ok = true;
    switch (m.Maschinentyp) {
        case 0: m.MaschinentypName = "TV/X 260/470 K/J"; break;
        case 1: m.MaschinentypName = "T330K"; break;
        case 2: m.MaschinentypName = "ZW 310/350 K BAT"; break;
        case 3: m.MaschinentypName = "T470K"; break;
        case TypHybridmodul: m.MaschinentypName = "HybridmodulFestadresse-Maschine 1"; break;
        default:
            m.MaschinentypName = "";
            m.Maschinentyp = -1;
            ok = false;
            break;
    }
    // The type is already -1 here for an unknown machine, so its modules are still read in the
    // standard layout.
    if (m.Maschinentyp == TypHybridmodul)
        HybridmodulModuleLesen(a);
    else
        StandardModuleLesen(a);
    return ok;
}

// --- STM32 head --------------------------------------------------------------------------------

struct Stm32Klasse {
    std::uint8_t kopfUntertyp;
    std::vector<std::int16_t> typen;
    std::span<const std::string> (*namen)(const Maschinenidentitaet&);
    std::int16_t namensBasis;  // name index = type - namensBasis
    // Pointers to members, as the table is shared while the flags live in the machine passed in.
    std::vector<VbBool Maschinenidentitaet::*> gruppen;
    std::int16_t neuerTyp = 0;  // 0 = the type stays
};

std::span<const std::string> NamenT350K(const Maschinenidentitaet& m) { return m.TypNamenT350K; }
std::span<const std::string> NamenT470K(const Maschinenidentitaet& m) { return m.TypNamenT470K; }
std::span<const std::string> NamenZwMedium(const Maschinenidentitaet& m) {
    return m.TypNamenZW_Medium;
}
std::span<const std::string> NamenT24KL(const Maschinenidentitaet& m) { return m.TypNamenT24KL; }

const std::vector<Stm32Klasse>& Stm32Klassen() {
    using M = Maschinenidentitaet;
    // Built once, at the first call. Each type stands in one row, so the row order does not
    // matter. The medium rows share one name list: with base 99, type 102 has name index 3 and
    // type 115 index 16.
    static const std::vector<Stm32Klasse> klassen = {
        {1, {150, 151}, NamenT350K, 149, {&M::TypGruppeT350K}},
        {1, {170, 171}, NamenT470K, 169, {&M::TypGruppeT470K}},
        {2,
         {102, 103, 106, 107, 110, 111},
         NamenZwMedium,
         99,
         {&M::TypGruppeZW_Medium, &M::TypGruppeZW_MediumBat}},
        {2, {160}, NamenT24KL, 159, {&M::TypGruppeT24KL}},
        {3,
         {100, 101, 104, 105, 108, 109, 112, 113, 114, 115},
         NamenZwMedium,
         99,
         {&M::TypGruppeZW_Medium, &M::TypGruppeZW_MediumVerbrenner}},
        // an early combustion head reports 99 and is taken as the first of the range
        {3, {99}, NamenZwMedium, 98, {&M::TypGruppeZW_Medium}, 100},
    };
    return klassen;
}

void Stm32ModuleLesen(Antwort& a) {
    Modultabelle& t = a.p.module;
    t.ModulAnzahl = a.Byte(PosAnzahl);
    for (int i = 0; i < Slots; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const std::uint8_t d = a.Byte(Descriptor(i));
        t.ModulAdresse[n] = d;
        // Descriptor 0 is an empty slot; without this skip it would be entered as a module present
        // at address 0.
        if (d == 0) continue;
        // Variant in the top 3 bits, address in the low 5 bits (0..31).
        const Slot s{static_cast<std::uint8_t>(d % 32), static_cast<std::uint8_t>(d / 32),
                     a.Byte(Version(i))};
        // A descriptor of 0x45, which is 69, gives address 69 % 32 = 5 and variant 69 / 32 = 2.
        SlotMerken(t, i, s);
        if (s.adresse == 5) t.Cleanmodul1Version = s.version;
        // The tables by address end at 20: a higher address keeps only its slot.
        if (s.adresse > MaxBusAdresse) continue;
        NachAdresseMerken(t, s.adresse, s.variante);
        t.ModulVersionNachAdresse[s.adresse] = s.version;
    }
}

bool Stm32KopfLesen(Antwort& a) {
    Maschinenidentitaet& m = a.p.maschine;
    FamilieZeigen(a.umgebung, FamilieStm32Kopf);
    Stm32ModuleLesen(a);
    // The groups of an earlier machine must go first, since a match below sets flags but clears
    // none.
    TypgruppenLoeschen(m);

    for (const Stm32Klasse& k : Stm32Klassen()) {
        if (k.kopfUntertyp != m.KopfUntertyp ||
            std::ranges::find(k.typen, m.Maschinentyp) == k.typen.end())
            continue;
        // Type 111 with base 99 reads name 12. The name list must reach up to the highest type of
        // its row.
        m.MaschinentypName = k.namen(m)[static_cast<std::size_t>(m.Maschinentyp - k.namensBasis)];
        for (auto gruppe : k.gruppen) m.*gruppe = kWahr;
        // Comes after the name lookup: 99 - 98 reads name 1, the name of type 100, whereas the new
        // type 100 would read name 2.
        if (k.neuerTyp != 0) m.Maschinentyp = k.neuerTyp;
        return true;
    }
    m.MaschinentypName = "";
    m.Maschinentyp = -1;
    return false;
}

}  // namespace

void BuskonfigurationAngefordert(Antwort& a) {
    std::fill_n(a.p.module.ModulVorhanden.begin(), Slots, kFalsch);
    Ketten(a);
}

void BuskonfigurationErhalten(Antwort& a) {
    state::Programm& p = a.p;
    Maschinenidentitaet& m = p.maschine;
    // The readers look at this value and may replace it, so it has to be stored before they run.
    m.Maschinentyp = a.Byte(PosTyp);
    m.KonfigFamilienByte = a.Byte(PosFamilie);
    // A family byte of 0x35 gives family code 5 and head class 3.
    m.KonfigFamilienCode = static_cast<std::uint8_t>(m.KonfigFamilienByte & 0x0F);
    m.KopfUntertyp = static_cast<std::uint8_t>(m.KonfigFamilienByte >> 4);

    bool erkannt = false;
    if (m.KonfigFamilienCode == FamiliencodeStm32Kopf) {
        erkannt = Stm32KopfLesen(a);
    } else if (m.KonfigFamilienCode == FamiliencodeStandard) {
        erkannt = StandardfamilieLesen(a);
    } else {
        m.MaschinentypName = "";
        m.Maschinentyp = -1;
    }
    // A machine the tool does not know is retried once, then the connection is dropped.
    if (!erkannt) FalscheAntwortMitWiederholung(a);

    // Judged by the count alone, also for an unknown machine; 0 and anything from 20 up count as
    // invalid.
    p.module.BuskonfigGueltig =
        p.module.ModulAnzahl >= 1 && p.module.ModulAnzahl <= 19 ? kWahr : kFalsch;
    if (erkannt) Erledigt(a);
}

}  // namespace comm
