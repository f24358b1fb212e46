/*
 * Turns the text of an Intel HEX file into a finished download image, or into a fault text.
 * IntelHexKonvertieren reads record after record through Datensatzleser, checks each one and
 * places its data in a work buffer filled beforehand. The end record hands that buffer to
 * Abschliessen, which relocates, sums, verifies and cuts it to size. The first fault ends the
 * conversion, so no partly built image is returned.
 */
#include "firmware/image/intel_hex_conversion.h"

#include <algorithm>
#include <vector>

namespace firmware {

namespace {

// Needed before HexZiffer, whose 0 for a foreign character looks the same as the digit "0".
bool IstHexZiffer(std::uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool Enthaelt(const std::vector<std::uint8_t>& liste, std::uint8_t wert) {
    return std::find(liste.begin(), liste.end(), wert) != liste.end();
}

// Reads the characters of one record after its ":".
class Datensatzleser {
public:
    Datensatzleser(std::span<const std::uint8_t> quelle, std::size_t pos) : q_(quelle), pos_(pos) {}

    // One byte from two hex digits; a fault text when the file ends or a digit is not hex.
    bool Byte(std::uint8_t& wert, std::string_view& fehler) {
        // Both characters must be present; on a fault the position does not move and wert keeps
        // its value.
        if (pos_ + 2 > q_.size()) {
            fehler = konvertertext::kUnvollstaendig;
            return false;
        }
        if (!IstHexZiffer(q_[pos_]) || !IstHexZiffer(q_[pos_ + 1])) {
            fehler = konvertertext::kZeichen;
            return false;
        }
        wert = static_cast<std::uint8_t>(16 * HexZiffer(static_cast<char>(q_[pos_])) +
                                         HexZiffer(static_cast<char>(q_[pos_ + 1])));
        pos_ += 2;
        return true;
    }
    std::size_t Position() const { return pos_; }

private:
    std::span<const std::uint8_t> q_;
    std::size_t pos_;
};

struct Datensatz {
    std::uint8_t laenge = 0;
    std::uint16_t adresse = 0;
    std::uint8_t typ = 0;
    // The length is one byte, at most 255, so a record's data always fits.
    std::uint8_t daten[256] = {};
};

Konvertierung Fehler(std::string_view text) {
    Konvertierung k;
    k.meldung = std::string(text);
    return k;
}

// The order matters: the copies come first because the sum covers their targets, then FuerAbbild
// reads the end byte from the finished data, and only then is the sum formed.
Konvertierung Abschliessen(Bytes& w, Abbildregeln r) {
    const firmware::ImageKindInfo& info = firmware::InfoOf(r.art);
    for (const Kopie& k : r.verschiebungen) {
        std::copy_n(w.begin() + static_cast<std::ptrdiff_t>(k.von), k.laenge,
                    w.begin() + static_cast<std::ptrdiff_t>(k.nach));
    }
    r = FuerAbbild(std::move(r), w);
    const std::uint16_t summe = PruefsummeEintragen(r, w);
    // The marker bytes are counted as 0xAA, 0x55 but stay empty in the file.
    if (r.markenOffset) w[*r.markenOffset] = w[*r.markenOffset + 1] = 0xFF;
    // Kinds without a sum place bring their own sum in the source, so it is compared, not written.
    // Stored bytes 0x34, 0x12 must meet a sum of 0x1234.
    if (!r.summenOffset) {
        const std::size_t o = SummenStelle(r);
        if (w[o] + 256u * w[o + 1] != summe) return Fehler(konvertertext::kCrcFehler);
    }
    if (!TraegtKennung(r.art, w)) return Fehler(konvertertext::kBootblock);

    Konvertierung k;
    k.ok = true;
    k.pruefsumme = summe;
    // The work buffer may be longer than the image, for data that is only a source of copies; the
    // rest is cut off.
    k.abbild.assign(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(info.size));
    return k;
}

}  // namespace

// Returns 0 for anything that is not a hex digit, so callers that must tell the difference check
// first.
int HexZiffer(char zeichen) {
    if (zeichen >= '0' && zeichen <= '9') return zeichen - '0';
    if (zeichen >= 'A' && zeichen <= 'F') return zeichen - 'A' + 10;
    if (zeichen >= 'a' && zeichen <= 'f') return zeichen - 'a' + 10;
    return 0;
}

Konvertierung IntelHexKonvertieren(Abbildart art, std::span<const std::uint8_t> quelle,
                                   Stm32Option option) {
    const Abbildregeln r = RegelnVon(art, option);
    const firmware::ImageKindInfo& info = firmware::InfoOf(art);
    // Bytes that no record writes keep the fill value and count with it in the sum.
    Bytes w(info.workSize, info.fill);
    // Which bytes a record of this file wrote: a second record may repeat a byte, never change it.
    std::vector<bool> beschrieben(info.workSize, false);
    // Data before any type 0x04 record goes to segment 0.
    std::size_t segment = 0;
    std::size_t pos = 0;

    // Skips everything up to the next ":", line ends included. Running out of input before an end
    // record is a fault, so an empty source fails too.
    for (;;) {
        while (pos < quelle.size() && quelle[pos] != ':') ++pos;
        if (pos >= quelle.size()) return Fehler(konvertertext::kUnvollstaendig);
        Datensatzleser leser(quelle, pos + 1);
        Datensatz d;
        std::string_view fehler;
        std::uint8_t hoch = 0, tief = 0, pruef = 0;
        if (!leser.Byte(d.laenge, fehler) || !leser.Byte(hoch, fehler) ||
            !leser.Byte(tief, fehler) || !leser.Byte(d.typ, fehler))
            return Fehler(fehler);
        for (int j = 0; j < d.laenge; ++j) {
            if (!leser.Byte(d.daten[j], fehler)) return Fehler(fehler);
        }
        if (!leser.Byte(pruef, fehler)) return Fehler(fehler);
        pos = leser.Position();
        d.adresse = static_cast<std::uint16_t>(hoch * 256u + tief);

        unsigned summe = d.laenge + hoch + tief + d.typ;
        for (int j = 0; j < d.laenge; ++j) summe += d.daten[j];
        // The check byte brings the record's sum to a multiple of 256: 02 0000 04 0800 adds up to
        // 14 and needs 0xF2. The outer remainder turns 256 into 0.
        if ((256 - summe % 256) % 256 != pruef) return Fehler(konvertertext::kBlockpruefsumme);

        switch (d.typ) {
            case 0x00: {
                // Tested before the offset check, so data of a dropped segment cannot fail as out
                // of range.
                if (Enthaelt(r.verworfen, static_cast<std::uint8_t>(segment))) break;
                for (int j = 0; j < d.laenge; ++j) {
                    // Segment 1, address 0x0010 and j = 2 give 0x10012; a record crossing a 64 KiB
                    // border runs on into the next segment.
                    const std::size_t o = segment * 0x10000 + d.adresse + static_cast<unsigned>(j);
                    if (o >= info.workSize) return Fehler(konvertertext::kAusserhalb);
                    if (beschrieben[o] && w[o] != d.daten[j])
                        return Fehler(konvertertext::kMehrfach);
                    w[o] = d.daten[j];
                    beschrieben[o] = true;
                }
                break;
            }
            case 0x04: {
                if (d.laenge != 2) return Fehler(konvertertext::kSegmentlaenge);
                const std::uint8_t oben = d.daten[0];
                const std::uint8_t unten = d.daten[1];
                // A segment outside the kind's rules stops the conversion, which catches a file
                // built for another address range.
                if (oben != r.segmentHighByte || (!r.alleLowBytes && !Enthaelt(r.lowBytes, unten)))
                    return Fehler(konvertertext::kSegmentadresse);
                segment = static_cast<std::uint8_t>(unten - r.segmentVersatz);
                break;
            }
            case 0x05:
                // The start address: accepted and without effect where the tool chain writes it.
                if (d.laenge == 4 && (art == Abbildart::HeadStm32 || art == Abbildart::ServiceCan))
                    break;
                return Fehler(konvertertext::kBlocktyp);
            // Anything after the end record is not read.
            case 0x01: return Abschliessen(w, r);
            default: return Fehler(konvertertext::kBlocktyp);
        }
    }
}

}  // namespace firmware
