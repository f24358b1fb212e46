// The single-controller editor's values: the image seen as bytes, a row's raw value and the
// number it shows.
#include <cmath>

#include "parameter/single_editor.h"
#include "shell/application.h"
#include "shell/number_text.h"
#include "state/programm.h"

namespace parameter {

using shell::RohbyteText;
using shell::RohwortText;
using shell::TextAlsZahl;
using shell::AufEineStelleGerundet;

using namespace state;

// Length of the image in bytes. A word image counts two bytes per word, so byte index i lies in
// word i / 2.
int Einzeleditor::Bildlaenge() const {
    return Woerter() ? 2 * static_cast<int>(p_.abbilder.HybridWerte.size())
                     : static_cast<int>(p_.abbilder.KompaktWerte.size());
}

namespace {

// An even index takes the low byte, an odd one the high byte: word 0x1234 gives 0x34 for index 0
// and 0x12 for index 1.
std::uint8_t Wortbyte(std::int32_t wort, int i) {
    return static_cast<std::uint8_t>(i % 2 == 0 ? wort & 0xFF : (wort >> 8) & 0xFF);
}
// Replaces one byte and keeps the other; the masks also drop bits above 16, so the word stays
// within 0 to 0xFFFF. Setting index 1 of 0x1234 to 0xAB gives 0xAB34.
void WortbyteSetzen(std::int32_t& wort, int i, std::uint8_t wert) {
    wort = i % 2 == 0 ? (wort & 0xFF00) | wert : (wort & 0x00FF) | (wert << 8);
}

}  // namespace

// The shared byte view of both image kinds, which lets transfers and files work without knowing
// the storage. An index outside the image reads as 0.
std::uint8_t Einzeleditor::Byte(int i) const {
    const std::size_t z = static_cast<std::size_t>(i);
    if (i < 0 || i >= Bildlaenge()) return 0;
    return Woerter() ? Wortbyte(p_.abbilder.HybridWerte[z / 2], i) : p_.abbilder.KompaktWerte[z];
}

// An index outside the image is ignored without notice, so callers that must know whether a byte
// was stored have to check the range themselves.
void Einzeleditor::ByteSetzen(int i, std::uint8_t wert) {
    const std::size_t z = static_cast<std::size_t>(i);
    if (i < 0 || i >= Bildlaenge()) return;
    if (Woerter())
        WortbyteSetzen(p_.abbilder.HybridWerte[z / 2], i, wert);
    else
        p_.abbilder.KompaktWerte[z] = wert;
}

// Must use the same indexing as Byte, because WriteMaschine_Click compares the two byte by byte to
// find the changed pieces.
std::uint8_t Einzeleditor::Maschinenbyte(int i) const {
    const std::size_t z = static_cast<std::size_t>(i);
    if (i < 0 || i >= Bildlaenge()) return 0;
    return Woerter() ? Wortbyte(p_.abbilder.HybridWerteMaschine[z / 2], i)
                     : p_.abbilder.KompaktWerteMaschine[z];
}

// The transfers call this only after the machine has acknowledged a piece; setting it earlier
// would make an unsent change look already written.
void Einzeleditor::MaschinenbyteSetzen(int i, std::uint8_t wert) {
    const std::size_t z = static_cast<std::size_t>(i);
    if (i < 0 || i >= Bildlaenge()) return;
    if (Woerter())
        WortbyteSetzen(p_.abbilder.HybridWerteMaschine[z / 2], i, wert);
    else
        p_.abbilder.KompaktWerteMaschine[z] = wert;
}

// Width in bits. Types from 5 up are 32 bits wide only where Mit32Bit() holds and otherwise count
// as 16, so a type number alone does not fix how many bytes a row covers.
int Einzeleditor::Breite(int typ) const {
    if (typ <= 2) return 8;
    if (typ >= 5 && Mit32Bit()) return 32;
    return 16;
}

// A word row of the hybrid image is word r; a row of the byte image starts at byte r, low
// byte first.
std::uint32_t Einzeleditor::Rohwert(int zeile) const {
    const int typ = listen_.SingleParamTyp[static_cast<std::size_t>(zeile)];
    const int breite = Breite(typ);
    std::uint32_t wert = 0;
    const int basis = Woerter() ? 2 * zeile : zeile;
    // Runs from the highest byte down so that the lowest ends up last: bytes 0x34, 0x12 give
    // 0x1234. Bytes past the image's end count as 0.
    for (int b = breite / 8 - 1; b >= 0; --b) wert = wert << 8 | Byte(basis + b);
    return wert;
}

// Expects a value already in two's complement and fitted to the row, as Eingabe_Pruefen delivers
// it; higher bits are cut off silently.
void Einzeleditor::RohwertSetzen(int zeile, std::uint32_t wert) {
    const int typ = listen_.SingleParamTyp[static_cast<std::size_t>(zeile)];
    const int basis = Woerter() ? 2 * zeile : zeile;
    // A word row has both its bytes written even for an 8-bit type, which clears the high byte
    // when the value is below 256.
    const int bytes = Woerter() ? 2 : Breite(typ) / 8;
    for (int b = 0; b < bytes; ++b) ByteSetzen(basis + b, static_cast<std::uint8_t>(wert >> 8 * b));
}

double Einzeleditor::VorzeichenRohwert(int zeile) const {
    const int typ = listen_.SingleParamTyp[static_cast<std::size_t>(zeile)];
    const int breite = Breite(typ);
    double x = Rohwert(zeile);
    const bool vorzeichen = typ == 2 || typ == 4 || (typ == 6 && breite == 32);
    // Upper half of the range means negative: for type 2, raw 254 is at least 128 and becomes 254
    // - 256 = -2.
    if (vorzeichen && x >= std::ldexp(1.0, breite - 1)) x -= std::ldexp(1.0, breite);
    return x;
}

// Lists may give the minimum of a signed type as its unsigned raw value: 200 for type 2 becomes
// -56, 65535 for type 4 becomes -1. Minima already negative pass unchanged.
double Einzeleditor::Untergrenze(int zeile) const {
    const std::size_t z = static_cast<std::size_t>(zeile);
    const int typ = listen_.SingleParamTyp[z];
    double mn = listen_.SingleParamMin[z];
    if (typ == 2 && mn >= 128) mn -= 256;
    if (typ == 4 && mn > 32767) mn -= 65536;
    return mn;
}

// Inverse of the conversion in Eingabe_Pruefen, so both must change together. Raw 50 with offset
// 10 and factor 0.5 shows 20, and typing 20 gives 20 / 0.5 + 10 = 50 again.
std::optional<double> Einzeleditor::Anzeigewert(int zeile) const {
    const Parameterlisten& l = listen_;
    const std::size_t z = static_cast<std::size_t>(zeile);
    const double faktor = TextAlsZahl(l.SingleParamFaktor[z]);
    if (Skaliert(zeile)) {
        if (faktor == 0) return std::nullopt;
        // With raw 500, word 30 at 200 and factor 1000 this shows 100. The result depends on word
        // 30, so a change there alters what scaled rows show.
        return AufEineStelleGerundet(Rohwert(zeile) *
                                     static_cast<double>(p_.abbilder.HybridWerte[30]) / faktor);
    }
    return (VorzeichenRohwert(zeile) - l.SingleParamOffset[z]) * faktor;
}

// Tests the row's first byte against the pieces the write sends, so the check follows
// Schreibstuecke() without a list of its own. Later bytes of a wider row are not tested.
bool Einzeleditor::Schreibbar(int zeile) const {
    const int byte = Woerter() ? 2 * zeile : zeile;
    for (const Stueck& s : Schreibstuecke())
        if (byte >= s.von && byte < s.von + s.anzahl) return true;
    return false;
}

// Refreshes one raw cell after an edit without refilling the table; rows outside the grid are
// skipped.
void Einzeleditor::RohSpalteSchreiben(int zeile) {
    const int g = zeile + 1;
    if (g < 1 || g >= Tabelle.Rows()) return;
    if (!Gesetzt(editierung_.ErweiterteAnsicht)) return;  // column 8 is empty
    Tabelle.SetTextMatrix(
        g, 8,
        Woerter() ? RohwortText(p_.abbilder.HybridWerte[static_cast<std::size_t>(zeile)])
                  : RohbyteText(Byte(zeile)));
}

std::string Einzeleditor::Einheit(int zeile) const {
    return listen_.SingleParamEinheit[static_cast<std::size_t>(zeile)];
}

}  // namespace parameter
