/*
 * Holds the layout rules of each image kind and the checksum arithmetic that works from them.
 * RegelnVon builds a rule set, FuerAbbild fits it to one image, and the sum functions read the
 * result, so writing and checking a sum share one definition. No state is kept;
 * PruefsummeEintragen is the one function that changes an image. Relocations are listed in the
 * rules but not carried out here, so a caller building an image must apply them before asking for
 * the sum.
 */
#include "firmware/image/firmware_image.h"

#include <algorithm>
#include <cstdio>

namespace firmware {

namespace {

constexpr std::size_t kCleanmodulBootblock = 0x1600;

// Segments 0x20, 0x30 and 0xF0 stand in both lists: missing from lowBytes they would be refused,
// while in verworfen as well they are accepted and their data skipped. Only 0x00 and 0x01 deliver
// image bytes.
Abbildregeln PicArtig(Abbildart art) {
    Abbildregeln r{};
    r.art = art;
    r.segmentHighByte = 0x00;
    r.alleLowBytes = false;
    r.lowBytes = {0x00, 0x01, 0x20, 0x30, 0xF0};
    r.segmentVersatz = 0;
    r.verworfen = {0x20, 0x30, 0xF0};
    r.summe = Summenart::Bytesumme;
    return r;
}

// lowBytes stays empty because alleLowBytes overrides it; a segment too high for the work buffer
// is caught by the converter's offset check instead.
Abbildregeln Stm32Artig(Abbildart art) {
    Abbildregeln r{};
    r.art = art;
    r.segmentHighByte = 0x08;
    r.alleLowBytes = true;
    r.segmentVersatz = 0;
    r.summe = Summenart::Wortsumme;
    return r;
}

}  // namespace

Abbildregeln RegelnVon(Abbildart art, Stm32Option option) {
    switch (art) {
        case Abbildart::HeadPic: {
            Abbildregeln r = PicArtig(art);
            // The summed region ends at 0x100FD + 256 x byte[0x161F]; the converter sets it
            // from the data (see IntelHexKonvertieren).
            r.kennung = {{0x08, "\x3F"}, {0x09, "\xEF"},   {0x1C, "\xE0"},
                         {0x1D, "\xCF"}, {0x167E, "\xD0"}, {0x167F, "\xD7"}};
            return r;
        }
        case Abbildart::ServiceConventional: {
            Abbildregeln r = PicArtig(art);
            r.summenbereiche = {{0x1200, 0xFCFD}};
            r.summenOffset = 0xFCFE;
            // A literal "\0" would become an empty string, which matches no byte, so the zero byte
            // is built by count.
            r.kennung = {{0x00, "\x14"}, {0x01, "\xEF"}, {0x02, std::string(1, '\0')},
                         {0x03, "\xF0"}, {0x04, "\xFF"}, {0x05, "\xFF"}};
            return r;
        }
        case Abbildart::Cleanmodul: {
            Abbildregeln r = PicArtig(art);
            // Fills 0xD800 to 0xEDFF. The source ends just below the summed region, so its bytes
            // count through the copy alone.
            r.verschiebungen = {{0x0000, 0xD800, kCleanmodulBootblock}};
            r.summenbereiche = {{0x1600, 0xF8FD}};
            r.summenOffset = 0xF8FE;
            r.kennung = {{0x0C, "\x24"}, {0x0D, "\xEF"},   {0x1C, "\xE0"},
                         {0x1D, "\xCF"}, {0x185C, "\xE1"}, {0x185D, "\xD6"}};
            return r;
        }
        case Abbildart::Zapi: {
            Abbildregeln r{};
            r.art = art;
            r.segmentHighByte = 0x00;
            r.alleLowBytes = false;
            r.lowBytes = {0xC0, 0xC1};
            // Low bytes 0xC0 and 0xC1 become segments 0 and 1.
            r.segmentVersatz = 0xC0;
            r.summe = Summenart::Wortsumme;
            r.summenbereiche = {{0x2000, 0x1FFFF}};
            // The stored word lies inside the region and cannot be part of the sum it is compared
            // with.
            r.ausgelassen = {{0x2040, 0x2041}};
            r.vergleichsOffset = 0x2040;
            r.kennung = {{0x2000, "AP"}, {0x2001, "CD"}, {0x2002, "0"}, {0x2003, "T"}};
            return r;
        }
        case Abbildart::ServiceCan: {
            Abbildregeln r = Stm32Artig(art);
            // 2,047 bytes, not 2,048: the format the service module's loader expects.
            r.verschiebungen = {{0x3F000, 0x1F000, 2047}};
            r.summenbereiche = {{0x00000, 0x1FFFD}};
            r.markenOffset = 0x1FFFC;
            r.summenOffset = 0x1FFFE;
            r.kennung = {{0x1FFFA, "\xBB"}, {0x1FFFB, "\xBB"}};
            return r;
        }
        case Abbildart::HeadStm32: {
            Abbildregeln r = Stm32Artig(art);
            if (option == Stm32Option::Konventionell) {
                r.verschiebungen = {{0x0000, 0x78000, 0x5000}};
                r.summenbereiche = {{0x5000, 0x7FFFD}};
            } else {
                r.verschiebungen = {{0x0000, 0x76000, 0x5000}, {0x5800, 0x7B000, 0x4800}};
                if (option == Stm32Option::KonvNachQtrv) {
                    r.summenbereiche = {{0x5000, 0x7FFFD}};
                } else {
                    // Skips 0x5800 to 0x9FFF, the source of the second copy; those bytes count
                    // once, through the copy at 0x7B000.
                    r.summenbereiche = {{0x5000, 0x57FF}, {0xA000, 0x7FFFD}};
                }
            }
            r.markenOffset = 0x7FFFC;
            r.summenOffset = 0x7FFFE;
            r.kennung = {{0x7FFFA, "\xBB"}, {0x7FFFB, "\xBB"}};
            return r;
        }
    }
    return {};
}

Abbildregeln FuerAbbild(Abbildregeln r, std::span<const std::uint8_t> abbild) {
    if (r.art == Abbildart::HeadPic) {
        // An end byte of 0x02 gives 0x102FD as the last summed byte and 0x102FE as the sum place.
        // The image must already hold its final end byte here.
        const std::size_t ende = 0x100FD + 256u * AbbildEndeByte(abbild);
        r.summenbereiche = {{0x1600, ende}};
        r.summenOffset = ende + 1;
    }
    return r;
}

std::uint16_t AbbildSumme(const Abbildregeln& r, std::span<const std::uint8_t> abbild) {
    auto byteBei = [&r, abbild](std::size_t o) -> unsigned {
        if (r.markenOffset && o == *r.markenOffset) return 0xAA;
        if (r.markenOffset && o == *r.markenOffset + 1) return 0x55;
        return abbild[o];
    };
    auto ausgelassen = [&r](std::size_t o) {
        return std::any_of(r.ausgelassen.begin(), r.ausgelassen.end(),
                           [o](const Bereich& a) { return o >= a.erstes && o <= a.letztes; });
    };
    // Only the low 16 bits are returned, so a wrap of this 32-bit counter would not change the
    // result.
    std::uint32_t s = 0;
    for (const Bereich& b : r.summenbereiche) {
        if (r.summe == Summenart::Bytesumme) {
            for (std::size_t o = b.erstes; o <= b.letztes; ++o) s += byteBei(o);
        } else {
            // Words are read low byte first: 0x34, 0x12 count as 0x1234. A single byte left over
            // at the end of a region is not counted.
            for (std::size_t o = b.erstes; o + 1 <= b.letztes; o += 2) {
                if (!ausgelassen(o)) s += byteBei(o) + 256u * byteBei(o + 1);
            }
        }
    }
    return static_cast<std::uint16_t>(s);
}

std::size_t SummenStelle(const Abbildregeln& r) {
    return r.summenOffset.value_or(r.vergleichsOffset);
}

// The sum place lies outside the summed region, so a repeated call returns the same value. 0x12AB
// is stored as 0xAB, 0x12.
std::uint16_t PruefsummeEintragen(const Abbildregeln& r, std::span<std::uint8_t> abbild) {
    const std::uint16_t summe = AbbildSumme(r, abbild);
    if (r.summenOffset) {
        abbild[*r.summenOffset] = static_cast<std::uint8_t>(summe & 0xFF);
        abbild[*r.summenOffset + 1] = static_cast<std::uint8_t>(summe >> 8);
    }
    return summe;
}

namespace {

// Tests the bounds first, because AbbildSumme indexes the image without checking.
bool SummeStimmt(const Abbildregeln& r, std::span<const std::uint8_t> abbild) {
    const std::size_t stelle = SummenStelle(r);
    if (stelle + 1 >= abbild.size()) return false;
    for (const Bereich& b : r.summenbereiche) {
        if (b.letztes >= abbild.size()) return false;
    }
    return AbbildSumme(r, abbild) == abbild[stelle] + 256u * abbild[stelle + 1];
}

}  // namespace

bool PruefsummeStimmt(Abbildart art, std::span<const std::uint8_t> abbild) {
    // The STM32 head's file does not say which option wrote it; the other kinds have one rule.
    constexpr Stm32Option kOptionen[] = {Stm32Option::Konventionell, Stm32Option::KonvNachQtrv,
                                         Stm32Option::Qtrv};
    const std::span<const Stm32Option> optionen = art == Abbildart::HeadStm32
                                                      ? std::span<const Stm32Option>(kOptionen)
                                                      : std::span<const Stm32Option>(kOptionen, 1);
    return std::any_of(optionen.begin(), optionen.end(), [art, abbild](Stm32Option o) {
        return SummeStimmt(FuerAbbild(RegelnVon(art, o), abbild), abbild);
    });
}

bool TraegtKennung(Abbildart art, std::span<const std::uint8_t> abbild) {
    for (const Kennfeld& f : RegelnVon(art).kennung) {
        if (f.offset >= abbild.size() ||
            f.zulaessig.find(static_cast<char>(abbild[f.offset])) == std::string::npos)
            return false;
    }
    return true;
}

bool TraegtFremdeKennung(Abbildart art, std::span<const std::uint8_t> abbild) {
    for (const ImageKindInfo& info : ImageKinds()) {
        if (info.kind != art && TraegtKennung(info.kind, abbild)) return true;
    }
    return false;
}

// With 0 for a short image, FuerAbbild sets a region that ends past the image, and SummeStimmt
// then refuses it.
std::uint8_t AbbildEndeByte(std::span<const std::uint8_t> abbild) {
    return abbild.size() > firmware::kHeadPicEndByteOffset ? abbild[firmware::kHeadPicEndByteOffset]
                                                           : 0;
}

int CleanmodulAbbildVersion(std::span<const std::uint8_t> abbild) {
    // The low part has the higher offset, so this one test covers both reads. Bytes 0x02 and 0x05
    // give 37.
    if (abbild.size() <= firmware::kCleanmodulVersionLow) return 0;
    return 16 * abbild[firmware::kCleanmodulVersionHigh] + abbild[firmware::kCleanmodulVersionLow];
}

std::string AbbildName(const std::string& basisName, const platform::CalendarDate& datum,
                       std::uint16_t pruefsumme) {
    // Holds four hex digits and the terminator; 0x12AB becomes "AB12", the order of the bytes in
    // the image.
    char summe[8];
    std::snprintf(summe, sizeof summe, "%02X%02X", pruefsumme & 0xFF, pruefsumme >> 8);
    return basisName + "(" + platform::DateDigits(datum) + ")CS" + summe + ".PIC";
}

std::string BasisNameVon(const std::string& dateiName) {
    // Without a "." the whole name is kept; "a.b.hex" gives "a".
    return dateiName.substr(0, dateiName.find('.'));
}

}  // namespace firmware
