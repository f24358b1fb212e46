/*
 * Turns the ring's six-byte telegrams into display cells and records which telegrams hit an
 * enabled stop trigger. Dekodieren picks a rule set and walks the ring; at each source byte it
 * fills a Telegramm that the helpers for the following cells read. Tables decide source names,
 * address texts and most triggers, while the helpers hold conditions that do not fit a table row.
 * Markenstand belongs to the caller and is not reset here, so marks of earlier calls carry over.
 * Quellwert uses the same source rows, so its value agrees with the decoded one.
 */
#include "diagnostics/busmon_decoding.h"

#include <cctype>
#include <string_view>

namespace diagnostics {

// The rule tables and the steps of one decode.
namespace dekodierregeln {

// How a raw source byte is shown and reduced.
struct Quellregel {
    int von, bis;
    std::string_view quelle;  // column 4
    ui::Color farbe;          // the hex cell
    int abzug;                // kept value = byte - abzug
    bool vomKopf;             // the telegram counts as the head CPU's (controller's)
};

// Keine has no row in either address table, so an unknown command gives the address cell no text.
enum class Befehlsart { Keine, Lesen, Schreiben, Adressierung };
// Fest shows the row's text, Global the address itself, Offset the address less 16: address 20
// reads "Offsetadresse: 4".
enum class Adressform { Fest, Global, Offset };
inline constexpr int kKeinAusloeser = -1;

struct Adressregel {
    Befehlsart art;
    // Inclusive range. Narrow rows must stand before the wide ones they overlap: a read of 4 has
    // to meet "Fehler-Byte" before the row 1..15.
    int von, bis;
    Adressform form;
    std::string_view text;  // Fest
    int ausloeser;          // StopTrigger index that marks it, or kKeinAusloeser
};

enum class Namensregel { Modultabelle, NurBroadcast, Hybridtabelle, ArchivGitter };
enum class Kopffehlerregel { Keine, Standard, Hybridmodul };

// The four sets below fill this by position, so a new or moved field affects all of them.
struct Regelsatz {
    std::span<const Quellregel> quellen;
    std::span<const Adressregel> adressen;
    Namensregel namen;
    bool sonderlesen;   // reads of 49..115 from module-table entries 5 and 6 fire trigger 4
    Kopffehlerregel kopffehler;
    bool busSpyFehler;  // source byte 0 names "BUS-SPY Fehler" in its Byte2 row
    bool infoByte;      // viewer: "Info-Byte vorhanden" with trigger 1
};

// Raw 130 is kept as 130 - 128 = 2 and counts as the head's; 255 is kept whole, so Modulname still
// sees a broadcast.
constexpr Quellregel kQuellenStandard[] = {
    {0, 128, "Modul:", kFarbeRot, 0, false},
    {129, 254, "Kopf-CPU:", kFarbeGruen, 128, true},
    {255, 255, "Kopf-CPU:", kFarbeGruen, 0, true},
};
constexpr Quellregel kQuellenArchiv[] = {
    {0, 128, "an:", kFarbeRot, 0, false},
    {129, 254, "von:", kFarbeGruen, 128, true},
    {255, 255, "von:", kFarbeGruen, 0, true},
};
// Raw 200 is kept as 200 - 192 = 8. Unlike in the other tables, 255 does not count as coming from
// the head.
constexpr Quellregel kQuellenSingle[] = {
    {192, 254, "Single:", kFarbeRot, 192, true},
    {0, 191, "Servmodul:", kFarbeGruen, 0, false},
    {255, 255, "Servmodul:", kFarbeGruen, 0, false},
};
// Two deductions: 192..227 become 128..163 and 228..254 become 100..126, so a kept 100 from the
// head can only be raw 228.
constexpr Quellregel kQuellenHybridmodul[] = {
    {0, 191, "Modul:", kFarbeRot, 0, false},
    {192, 227, "Kopf-CPU:", kFarbeGruen, 64, true},
    {228, 254, "Kopf-CPU:", kFarbeGruen, 128, true},
    {255, 255, "Kopf-CPU:", kFarbeGruen, 0, true},
};

// First matching row wins.
constexpr Adressregel kAdressenStandard[] = {
    {Befehlsart::Lesen, 0, 0, Adressform::Fest, "Status-Wort", kKeinAusloeser},
    {Befehlsart::Lesen, 4, 4, Adressform::Fest, "Fehler-Byte", kStopModulfehler},
    {Befehlsart::Lesen, 5, 5, Adressform::Fest, "Warnungs-Byte", kStopWarnung},
    {Befehlsart::Lesen, 48, 48, Adressform::Fest, "Modul-CRC", kKeinAusloeser},
    {Befehlsart::Lesen, 1, 15, Adressform::Global, {}, kKeinAusloeser},
    {Befehlsart::Lesen, 16, 255, Adressform::Offset, {}, kKeinAusloeser},
    {Befehlsart::Schreiben, 2, 2, Adressform::Fest, "Kommando-Wort", kStopKommando},
    {Befehlsart::Schreiben, 6, 6, Adressform::Fest, "Zeitstempel", kStopZeitscheibe},
    {Befehlsart::Schreiben, 0, 15, Adressform::Global, {}, kKeinAusloeser},
    {Befehlsart::Schreiben, 16, 255, Adressform::Offset, {}, kStopParametrierung},
    {Befehlsart::Adressierung, 255, 255, Adressform::Fest, "Adresse rücksetzen", kKeinAusloeser},
};
// The hybrid module reads parameters under trigger 4 and never stops at a time stamp.
constexpr Adressregel kAdressenHybridmodul[] = {
    {Befehlsart::Lesen, 0, 0, Adressform::Fest, "Status-Wort", kKeinAusloeser},
    {Befehlsart::Lesen, 4, 4, Adressform::Fest, "Fehler-Byte", kStopModulfehler},
    {Befehlsart::Lesen, 5, 5, Adressform::Fest, "Warnungs-Byte", kStopWarnung},
    {Befehlsart::Lesen, 48, 48, Adressform::Fest, "Modul-CRC", kKeinAusloeser},
    {Befehlsart::Lesen, 1, 15, Adressform::Global, {}, kKeinAusloeser},
    {Befehlsart::Lesen, 16, 255, Adressform::Offset, {}, kStopZeitscheibe},
    {Befehlsart::Schreiben, 2, 2, Adressform::Fest, "Kommando-Wort", kStopKommando},
    {Befehlsart::Schreiben, 6, 6, Adressform::Fest, "Zeitstempel", kKeinAusloeser},
    {Befehlsart::Schreiben, 0, 15, Adressform::Global, {}, kKeinAusloeser},
    {Befehlsart::Schreiben, 16, 255, Adressform::Offset, {}, kStopParametrierung},
    {Befehlsart::Adressierung, 255, 255, Adressform::Fest, "Adresse rücksetzen", kKeinAusloeser},
};

constexpr Regelsatz kRegelsatzStandard{kQuellenStandard, kAdressenStandard,
                                       Namensregel::Modultabelle, true,
                                       Kopffehlerregel::Standard, true, false};
constexpr Regelsatz kRegelsatzArchiv{kQuellenArchiv, kAdressenStandard,
                                     Namensregel::ArchivGitter, false,
                                     Kopffehlerregel::Standard, false, true};
constexpr Regelsatz kRegelsatzSingle{kQuellenSingle, kAdressenStandard, Namensregel::NurBroadcast,
                                     false, Kopffehlerregel::Keine, false, false};
constexpr Regelsatz kRegelsatzHybridmodul{kQuellenHybridmodul, kAdressenHybridmodul,
                                          Namensregel::Hybridtabelle, false,
                                          Kopffehlerregel::Hybridmodul, false, false};

const Regelsatz& RegelsatzVon(Busmonregel regel) {
    switch (regel) {
        case Busmonregel::Archiv: return kRegelsatzArchiv;
        case Busmonregel::Single: return kRegelsatzSingle;
        case Busmonregel::Hybridmodul: return kRegelsatzHybridmodul;
        case Busmonregel::Standard: break;
    }
    return kRegelsatzStandard;
}

const Quellregel& QuellregelVon(const Regelsatz& s, int roh) {
    for (const Quellregel& q : s.quellen)
        if (roh >= q.von && roh <= q.bis) return q;
    return s.quellen.front();
}

Befehlsart BefehlsartVon(int befehl) {
    switch (befehl) {
        case 1: return Befehlsart::Lesen;
        case 2:
        case 5: return Befehlsart::Schreiben;
        case 3: return Befehlsart::Adressierung;
        default: return Befehlsart::Keine;
    }
}

// The number-to-text conversion: a leading blank unless negative.
std::string MitVorzeichenstelle(int zahl) {
    return (zahl < 0 ? "" : " ") + std::to_string(zahl);
}

// ModulAdresse at an index; an index outside the table holds no module.
int Moduleintrag(const Busmonumfeld& u, int index) {
    // Callers also pass wert - 1, which is -1 for source 0. The -1 returned equals none of the
    // entry numbers they compare with (2, 5, 6, 8).
    if (index < 0 || index >= static_cast<int>(u.modulAdresse.size())) return -1;
    return u.modulAdresse[static_cast<std::size_t>(index)];
}

// `wert` is the kept value, not the raw byte. The Single and hybrid rules return first, so the
// broadcast limit of 11 holds just for the other two.
std::string Modulname(const Regelsatz& s, const Busmonumfeld& u, int wert) {
    switch (s.namen) {
        case Namensregel::NurBroadcast: return wert == 255 ? "Broadcast" : "";
        case Namensregel::Hybridtabelle: return std::string(Wort(kModulnamenHybridmodul, wert));
        case Namensregel::Modultabelle:
        case Namensregel::ArchivGitter: break;
    }
    if (wert >= 11) return "Broadcast";
    if (s.namen == Namensregel::ArchivGitter && !u.online) {
        // An empty grid field reads as 0 in Textzahl, so source 0 has to leave here before it
        // could match one.
        if (wert == 0) return "";
        for (std::size_t i = 0; i < u.gitterWerte.size(); ++i)
            if (Textzahl(u.gitterWerte[i]) == wert) return std::string(kAdressgitterNamen[i]);
        return "";
    }
    // Family 0 counts its table from source 1; family 5 names source 0 from its entry 0 too.
    if (u.familie == 0) {
        // Source 3 is named by entry 2; source 0 would need entry -1.
        if (wert == 0) return "";
        return std::string(Wort(kModulnamenStandard, Moduleintrag(u, wert - 1)));
    }
    if (u.familie == 5) return std::string(Stm32Modulname(Moduleintrag(u, wert), u.kopfUntertyp));
    return "";
}

// One telegram's bytes and what its source row found.
struct Telegramm {
    int quelleRoh = 0;
    int wert = 0;  // kept source value
    bool vomKopf = false;
    int befehl = 0, adresse = 0, byte1 = 0, byte2 = 0;
    // Ring index of the source byte; stopPointer takes this and not the index of the marked cell.
    int quellIndex = 0;
};

// Keeps a stopPointer that is already set, so it stays at the first telegram that fired. Pairs are
// counted for head telegrams only, while ausgeloest is set either way.
void Markieren(Busmonzelle& z, const Telegramm& t, Markenstand& m) {
    z.markiert = true;
    if (!m.stopPointer) m.stopPointer = t.quellIndex;
    if (t.vomKopf) ++m.triggerpaare;
    m.ausgeloest = true;
}

void AdresseDekodieren(const Regelsatz& s, const Busmonumfeld& u, const Telegramm& t,
                       Busmonzelle& z, Markenstand& m) {
    const Befehlsart art = BefehlsartVon(t.befehl);
    for (const Adressregel& a : s.adressen) {
        if (a.art != art || t.adresse < a.von || t.adresse > a.bis) continue;
        switch (a.form) {
            case Adressform::Fest: z.bedeutung = a.text; break;
            case Adressform::Global: z.bedeutung = "Globaladresse:" + MitVorzeichenstelle(t.adresse); break;
            case Adressform::Offset:
                z.bedeutung = "Offsetadresse:" + MitVorzeichenstelle(t.adresse - 16);
                break;
        }
        // The text above is set whether or not the trigger is enabled. kKeinAusloeser must be
        // ruled out first, because -1 is no index into the triggers.
        if (a.ausloeser != kKeinAusloeser && u.trigger[static_cast<std::size_t>(a.ausloeser)])
            Markieren(z, t, m);
        break;
    }
    // A read of 49..115 has met the Offset row, which carries no trigger in the standard table, so
    // the mark comes from here. The cell keeps its text, "Offsetadresse: 44" for address 60.
    const int eintrag = Moduleintrag(u, t.wert);
    if (s.sonderlesen && art == Befehlsart::Lesen && t.adresse >= 49 && t.adresse <= 115 &&
        u.trigger[kStopZeitscheibe] && (eintrag == 5 || eintrag == 6) && !z.markiert)
        Markieren(z, t, m);
}

bool Adressierung(const Telegramm& t) { return t.befehl == 3 && t.quelleRoh != 255; }

void Byte1Dekodieren(const Telegramm& t, Busmonzelle& z) {
    // Tests command 2 itself and not the write kind, so command 5 to address 2 gets no bit texts.
    if (t.befehl == 2 && t.adresse == 2) z.bedeutung = Wort(kKommandowortBits, t.byte1);
    else if (Adressierung(t)) z.bedeutung = "Modulvariante|Modultyp";
}

bool Kopffehler(const Regelsatz& s, const Busmonumfeld& u, const Telegramm& t) {
    if (!u.trigger[kStopKopfFehler] || !t.vomKopf || t.byte1 <= 191 || t.byte2 != 1) return false;
    switch (s.kopffehler) {
        case Kopffehlerregel::Standard:
            // Source n is looked up in entry n - 1: source 4 needs an 8 in entry 3.
            return t.wert >= 1 && t.wert <= 9 && Moduleintrag(u, t.wert - 1) == 8;
        case Kopffehlerregel::Hybridmodul: return t.quelleRoh != 255 && t.wert == 100;
        case Kopffehlerregel::Keine: break;
    }
    return false;
}

// Works in stages, a later text replacing an earlier one: info byte or "Version", then "BUS-SPY
// Fehler", then "Kopf CPU Fehler".
void Byte2Dekodieren(const Regelsatz& s, const Busmonumfeld& u, const Telegramm& t,
                     Busmonzelle& z, Markenstand& m) {
    // Taking this branch keeps sources above 20 from getting "Version" below.
    if (s.infoByte && t.wert > 20) {
        z.bedeutung.clear();
    } else if (s.infoByte && u.trigger[kStopWarnung] && t.wert >= 1 &&
               Moduleintrag(u, t.wert - 1) == 2 && (t.byte2 & 0x80) != 0 && !t.vomKopf) {
        // Differs from Markieren in two ways: the pair is counted for a telegram that is not the
        // head's, and ausgeloest stays as it was.
        z.markiert = true;
        z.bedeutung = "Info-Byte vorhanden";
        if (!m.stopPointer) m.stopPointer = t.quellIndex;
        ++m.triggerpaare;
    } else if (Adressierung(t)) {
        z.bedeutung = "Version";
    }
    if (s.busSpyFehler && t.quelleRoh == 0) z.bedeutung = "BUS-SPY Fehler";
    if (Kopffehler(s, u, t)) {
        z.markiert = true;
        z.bedeutung = "Kopf CPU Fehler";
        // The count becomes 1 only when this is the first stop. With a stopPointer already set,
        // for instance by this telegram's address cell, the pairs counted so far stay.
        if (!m.stopPointer) {
            m.stopPointer = t.quellIndex;
            m.triggerpaare = 1;
        }
        m.ausgeloest = true;
    }
}

}  // namespace dekodierregeln

// Skips blanks, takes one sign and reads digits up to the first other character: " -12a" gives
// -12, while "" and "abc" give 0.
long Textzahl(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negativ = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negativ = text[i++] == '-';
    long zahl = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Once the value has nine digits, further ones are skipped, so it stays at most 999999999
        // and fits a 32-bit long: "1234567890" gives 123456789.
        if (zahl < 100000000) zahl = zahl * 10 + (text[i] - '0');
    }
    return negativ ? -zahl : zahl;
}

std::uint8_t Quellwert(Busmonregel regel, std::uint8_t roh) {
    const dekodierregeln::Quellregel& q = dekodierregeln::QuellregelVon(dekodierregeln::RegelsatzVon(regel), roh);
    // No source row deducts more than its lower bound, so the result is never negative.
    return static_cast<std::uint8_t>(roh - q.abzug);
}

// Cells from `anzahl` on are left untouched. Index 0 must hold a source byte, because a byte's
// role is its index modulo 6.
void Dekodieren(Busmonregel regel, const Busmonumfeld& umfeld,
                std::span<const std::uint8_t, kRingLaenge> ring, Ringzellen& zellen,
                Markenstand& marken, int anzahl) {
    const dekodierregeln::Regelsatz& s = dekodierregeln::RegelsatzVon(regel);
    // Lives across the loop turns: filled at role 0, read at roles 1 to 4.
    dekodierregeln::Telegramm t;
    for (int r = 0; r < anzahl && r < kRingLaenge; ++r) {
        const int rolle = r % kTelegrammLaenge;
        Busmonzelle& z = zellen[static_cast<std::size_t>(r)];
        z = Busmonzelle{};
        z.anzeige = ring[static_cast<std::size_t>(r)];
        if (rolle == 0) {
            // Looks ahead in the whole ring and not just up to `anzahl`, so a telegram cut by
            // `anzahl` is still decoded with its real bytes.
            auto byteBei = [&](int k) {
                return r + k < kRingLaenge ? ring[static_cast<std::size_t>(r + k)] : 0;
            };
            const dekodierregeln::Quellregel& q = dekodierregeln::QuellregelVon(s, z.anzeige);
            t = dekodierregeln::Telegramm{z.anzeige, z.anzeige - q.abzug, q.vomKopf, byteBei(1), byteBei(2),
                          byteBei(3), byteBei(4), r};
            // From here on the cell shows the kept value, 0x03 for a raw 0x83 under Standard;
            // later tests on the raw byte need t.quelleRoh.
            z.anzeige = static_cast<std::uint8_t>(t.wert);
            z.quelle = q.quelle;
            z.hexFarbe = q.farbe;
            z.bedeutung = dekodierregeln::Modulname(s, umfeld, t.wert);
        } else if (rolle == 1) {
            z.bedeutung = Wort(kBefehlsworte, t.befehl);
        } else if (rolle == 2) {
            dekodierregeln::AdresseDekodieren(s, umfeld, t, z, marken);
        } else if (rolle == 3) {
            dekodierregeln::Byte1Dekodieren(t, z);
        } else if (rolle == 4) {
            dekodierregeln::Byte2Dekodieren(s, umfeld, t, z, marken);
        } else {
            z.bedeutung = "CRC";
        }
    }
}

}  // namespace diagnostics
