/*
 * Reads a record file once, sorts its records into channels by code and afterwards serves single
 * pages from the file, which stays open for that. The first pass builds the statistics, the first
 * page and the sparse marks; page moves and selections turn a record index into a file position
 * through the marks and refill the page from there. All channels share one reader, so each
 * operation seeks before it reads. Lesen must have succeeded before pages can move.
 */
#include "diagnostics/evaluation_channels.h"

#include <algorithm>
#include <cmath>

#include "diagnostics/channel_names.h"

namespace diagnostics {

namespace {

std::string AuswertungZahltext(std::int64_t zahl) {
    return (zahl < 0 ? "" : " ") + std::to_string(zahl);
}

// Channels are taken from index 0 upwards, so a free slot means the code has not been seen yet and
// the caller claims that slot. With codes 7, 9, 7, 4, 5 the results are 0, 1, 0, 2 and -1.
int KanalFuerCode(const std::array<Kanal, kKanaele>& kanaele, std::int32_t code) {
    for (int i = 0; i < kKanaele; ++i) {
        const Kanal& k = kanaele[static_cast<std::size_t>(i)];
        if (!k.KanalBelegt || k.KanalKennung == code) return i;
    }
    return -1;
}

// The first record seeds both extremes, so a minimum of 0 cannot survive from the cleared state.
// The count must therefore be tested before it is raised.
void StatistikNehmen(Kanal& k, const Messwertsatz& s) {
    if (k.KanalAnzahl == 0) k.KanalMaximum = k.KanalMinimum = s.betrag;
    ++k.KanalAnzahl;
    k.KanalSumme += s.betrag;
    if (s.betrag > k.KanalMaximum) k.KanalMaximum = s.betrag;
    else if (s.betrag < k.KanalMinimum) k.KanalMinimum = s.betrag;
}

Tabellenzeile ZeileVon(std::int64_t index, const Messwertsatz& s) {
    return {AuswertungZahltext(index), std::string(s.zeit), Werttext(s)};
}

}  // namespace

bool Auswertekanaele::Lesen(const std::string& hostPfad, const std::string& dateiname) {
    // A separate reader tries the path first. On failure leser_, the channels and the page on show
    // stay as they were.
    Messwertzeilenleser neu;
    if (!neu.Oeffnen(hostPfad)) return false;
    leser_.Schliessen();
    leser_.Oeffnen(hostPfad);
    kanaele_ = {};
    std::string_view zeile;
    while (leser_.NaechsteZeile(zeile)) {
        const auto satz = MesswertsatzLesen(zeile);
        if (!satz) continue;
        const int i = KanalFuerCode(kanaele_, satz->code);
        if (i < 0) continue;
        Kanal& k = Km(i);
        if (!k.KanalBelegt) {
            k.KanalBelegt = true;
            k.KanalKennung = satz->code;
            k.KanalName = KanalnameNachDatei(dateiname, satz->code);
            k.Seite.assign(kSeitenzeilen, {});
        }
        if (k.KanalZeilen < kSeitenzeilen) {
            // KanalAnzahl has not yet counted this record, so it is the record's zero-based index:
            // the first row shows 0.
            k.Seite[static_cast<std::size_t>(k.KanalZeilen)] = ZeileVon(k.KanalAnzahl, *satz);
            ++k.KanalZeilen;
        }
        StatistikNehmen(k, *satz);
        // The position lies behind the record just counted. After the 500th record (index 499)
        // this stores marken[0], the point just before record 500.
        if (k.KanalAnzahl % kSeitenzeilen == 0) k.marken.push_back(leser_.Position());
    }
    return true;
}

double Auswertekanaele::Mittelwert(int i) const {
    const Kanal& k = K(i);
    if (k.KanalAnzahl == 0) return 0;
    // Scaling by 100 before rounding keeps two decimals: sum 1 over 8 records gives 12.5, rounded
    // to 12, hence 0.12.
    return std::nearbyint(static_cast<double>(k.KanalSumme) * 100.0 /
                          static_cast<double>(k.KanalAnzahl)) / 100.0;
}

std::int64_t Auswertekanaele::Bereichsende(const Kanal& k) const {
    // One past the last record that pages show.
    return k.KanalAuswahlEnde != 0 ? k.KanalAuswahlEnde + 1 : k.KanalAuswahlAnfang + k.KanalAnzahl;
}

// For index 1200 the mark before record 1000 is marken[1]; from there 200 matching records are
// counted off. Below index 500 counting starts at the file start. Lines of other channels are
// passed over without counting.
std::uint64_t Auswertekanaele::PositionVor(int i, std::int64_t index) {
    Kanal& k = Km(i);
    const std::int64_t marke = index / kSeitenzeilen;
    std::uint64_t position = marke == 0 ? 0 : k.marken[static_cast<std::size_t>(marke - 1)];
    std::int64_t gezaehlt = marke * kSeitenzeilen;
    leser_.Suchen(position);
    std::string_view zeile;
    while (gezaehlt < index && leser_.NaechsteZeile(zeile)) {
        const auto code = MesswertcodeLesen(zeile);
        if (code && *code == k.KanalKennung) ++gezaehlt;
        position = leser_.Position();
    }
    return position;
}

void Auswertekanaele::SeiteFuellen(int i, std::int64_t index, std::uint64_t position) {
    Kanal& k = Km(i);
    const std::int64_t ende = Bereichsende(k);
    // Emptying all 500 rows first leaves blank rows behind the last record of a short page.
    k.Seite.assign(kSeitenzeilen, {});
    k.KanalSeitenIndex = index;
    k.seitenStart = position;
    leser_.Suchen(position);
    std::int64_t zeilen = 0;
    std::string_view zeile;
    while (zeilen < kSeitenzeilen && index < ende && leser_.NaechsteZeile(zeile)) {
        const auto satz = MesswertsatzLesen(zeile);
        if (!satz || satz->code != k.KanalKennung) continue;
        k.Seite[static_cast<std::size_t>(zeilen++)] = ZeileVon(index++, *satz);
    }
}

bool Auswertekanaele::SeiteVor(int i) {
    Kanal& k = Km(i);
    if (!k.KanalBelegt) return false;
    const std::int64_t naechste = k.KanalSeitenIndex + kSeitenzeilen;
    // With 1200 records the pages start at 0, 500 and 1000; the next would start at 1500 and is
    // refused.
    if (naechste >= Bereichsende(k)) return false;
    SeiteFuellen(i, naechste, PositionVor(i, naechste));
    return true;
}

bool Auswertekanaele::SeiteZurueck(int i) {
    Kanal& k = Km(i);
    // Pages lie at whole steps of 500 from the selection's start, so a selection from 100 has
    // pages at 100, 600 and so on, and none before 100.
    if (!k.KanalBelegt || k.KanalSeitenIndex - kSeitenzeilen < k.KanalAuswahlAnfang) return false;
    const std::int64_t vorige = k.KanalSeitenIndex - kSeitenzeilen;
    SeiteFuellen(i, vorige, PositionVor(i, vorige));
    return true;
}

bool Auswertekanaele::Auswaehlen(int i, std::int64_t anfang, std::int64_t ende) {
    Kanal& k = Km(i);
    // These checks also make an accepted end at least 1, which is why 0 in KanalAuswahlEnde can
    // stand for no selection.
    if (!k.KanalBelegt || ende >= k.KanalAnzahl || anfang >= ende ||
        anfang < 0)
        return false;
    // The start counts in the channel's own records, so "go" shows the records so numbered.
    k.auswahlStart = PositionVor(i, anfang);
    // A count of 0 makes StatistikNehmen seed the extremes anew from the selection's first record.
    k.KanalAnzahl = k.KanalSumme = k.KanalMaximum = k.KanalMinimum = 0;
    std::string_view zeile;
    leser_.Suchen(k.auswahlStart);
    std::int64_t index = anfang;
    while (index <= ende && leser_.NaechsteZeile(zeile)) {
        const auto satz = MesswertsatzLesen(zeile);
        if (!satz || satz->code != k.KanalKennung) continue;
        StatistikNehmen(k, *satz);
        ++index;
    }
    // The bounds must be stored before SeiteFuellen, which takes the end of the range from them
    // through Bereichsende.
    k.KanalAuswahlAnfang = anfang;
    k.KanalAuswahlEnde = ende;
    SeiteFuellen(i, anfang, k.auswahlStart);
    k.KanalZeilen = std::min<std::int64_t>(k.KanalAnzahl, kSeitenzeilen);
    return true;
}

}  // namespace diagnostics
