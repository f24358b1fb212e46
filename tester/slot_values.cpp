/*
 * Decodes the two bytes of an answer into a signed raw value, folds that value into the slot's
 * statistics, and scales and formats values for the grid. All state lives in the caller's
 * Slottabelle; decoding and text building keep none. Slots index the analog arrays directly, so
 * callers must pass 0 to 50.
 */
#include "tester/slot_values.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <cstdlib>

namespace tester {

namespace {

// Must match the inner size of MesswertPuffer, since the ring position is bounded by this alone.
constexpr std::size_t kRing = 20;

std::size_t Index(int slot) { return static_cast<std::size_t>(slot); }

// The plain number text: a blank before values >= 0, no zero before the point. Written with a
// point whatever the locale the program runs in (printf would take the user's comma).
std::string Zahlentext(double v, int stellen) {
    char puffer[400];
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, std::fabs(v),
                                              std::chars_format::fixed, stellen);
    std::string ziffern = fehler == std::errc{} ? std::string(puffer, ende) : std::string("0");
    if (ziffern.size() > 1 && ziffern[0] == '0' && ziffern[1] == '.') ziffern.erase(0, 1);
    return (v < 0 ? "-" : " ") + ziffern;
}

double Runden(double wert, double faktor) { return std::nearbyint(wert * faktor) / faktor; }

}  // namespace

std::int32_t RohwertDekodieren(Werttyp typ, std::uint8_t low, std::uint8_t high) {
    const bool byte = typ == Werttyp::ByteOhne || typ == Werttyp::ByteMit;
    std::int32_t v = (byte ? 0 : high) * 256 + low;
    // Two's complement by hand: a low byte of 200 becomes -(256 - 200) = -56.
    if (typ == Werttyp::ByteMit && v > 127) v = -(256 - v);
    if (typ == Werttyp::WortMit && v > 32767) v = -(65536 - v);
    return v;
}

void StatistikAktualisieren(Slottabelle& s, int slot, std::int32_t wert) {
    const std::size_t i = Index(slot);
    if (std::abs(s.MesswertMaximum[i]) < std::abs(wert)) s.MesswertMaximum[i] = wert;
    // No magnitude is below 0, so without the second test an unset minimum would never take a
    // value.
    if (std::abs(wert) < std::abs(s.MesswertMinimum[i]) || s.MesswertMinimum[i] == 0)
        s.MesswertMinimum[i] = wert;
    std::uint8_t& pos = s.MesswertPufferIndex[i];
    if (pos >= kRing) pos = 0;
    s.MesswertPuffer[i][pos] = wert;
    pos = static_cast<std::uint8_t>(pos + 1u >= kRing ? 0 : pos + 1);
    // Twenty large raw values could overflow a 32-bit sum.
    double summe = 0;
    int anzahl = 0;
    for (std::int32_t e : s.MesswertPuffer[i]) {
        // Skips unfilled positions and measured zeros alike: 10, 0, 20 gives a mean of 15.
        if (e == 0) continue;
        summe += e;
        ++anzahl;
    }
    s.MesswertMittel[i] = anzahl == 0 ? 0.0f : static_cast<float>(summe / anzahl);
}

// The old mean stands until the next StatistikAktualisieren recomputes it from the emptied ring.
void StatistikZuruecksetzen(Slottabelle& s, int slot) {
    const std::size_t i = Index(slot);
    s.MesswertMinimum[i] = 0;
    s.MesswertMaximum[i] = 0;
    s.MesswertPufferIndex[i] = 0;
    s.MesswertPuffer[i].fill(0);
}

void MittelZuruecksetzen(Slottabelle& s, int slot) {
    const std::size_t i = Index(slot);
    s.MesswertPufferIndex[i] = 0;
    s.MesswertMittel[i] = 0;
    s.MesswertPuffer[i].fill(0);
}

std::string Wertetext(double wert, bool ganzOhneNachkomma) {
    // A tie goes to the even digit: 12.25 becomes 122.5, then 122, then 12.2.
    double v = Runden(wert, 10);
    if (v == 0) v = 0;  // no "-0"
    if (v == std::trunc(v)) return Zahlentext(v, 0) + (ganzOhneNachkomma ? "" : ".0");
    // Zahlentext returns " .5" here; the zero replaces the blank, giving "0.5".
    if (v > 0 && v < 1) return "0" + Zahlentext(v, 1).substr(1);
    if (v < 0 && v > -1) return "-0" + Zahlentext(v, 1).substr(1);
    return Zahlentext(v, 1);
}

std::string Ganzzahltext(double wert) {
    double v = std::nearbyint(wert);
    if (v == 0) v = 0;
    return Zahlentext(v, 0);
}

double Skaliert(const Slottabelle& s, int slot, double roh) {
    const std::size_t i = Index(slot);
    const double teiler = s.MesswertTeiler[i] == 0 ? 1.0 : s.MesswertTeiler[i];
    return roh * s.MesswertFaktor[i] / teiler;
}

}  // namespace tester
