#pragma once
// The download image (Firmwareabbild, ".PIC") as the converter builds it: per kind the segments
// it accepts and keeps, the relocation before the checksum, the checksum's method, region and
// place, and the identification fields. Size, fill and the download regions are the image
// format's (download_image_format.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "firmware/image/download_image_format.h"
#include "platform/calendar.h"

namespace firmware {

using Abbildart = ImageKind;
using Bytes = std::vector<std::uint8_t>;

// The relocation and checksum region of the STM32 head image (option buttons KonvTyp 0..2).
enum class Stm32Option { Konventionell = 0, KonvNachQtrv = 1, Qtrv = 2 };

struct Kopie {
    std::size_t von;
    std::size_t nach;
    std::size_t laenge;
};
struct Bereich {
    std::size_t erstes;
    std::size_t letztes;  // included
};
struct Kennfeld {
    std::size_t offset;
    std::string zulaessig;  // any of these bytes
};

enum class Summenart { Bytesumme, Wortsumme };

struct Abbildregeln {
    Abbildart art;
    // Extended linear address (upper 16 bits) accepted as a segment; the segment it sets.
    std::uint8_t segmentHighByte;
    bool alleLowBytes;                    // any low byte (else those listed)
    std::vector<std::uint8_t> lowBytes;   // accepted low bytes
    std::uint8_t segmentVersatz;          // segment = low byte - this
    std::vector<std::uint8_t> verworfen;  // accepted segments whose data is dropped
    std::vector<Kopie> verschiebungen;    // copies before the checksum
    Summenart summe;
    std::vector<Bereich> summenbereiche;      // in rising order
    std::optional<std::size_t> markenOffset;  // bytes set to 0xAA, 0x55 for the sum only
    std::optional<std::size_t> summenOffset;  // low byte there, high byte after it; none: the
                                              // sum is compared with the stored word instead
    std::size_t vergleichsOffset = 0;         // the stored word the sum must equal (no place)
    std::vector<Bereich> ausgelassen;         // words left out of the sum
    std::vector<Kennfeld> kennung;
};

// The rules of a kind; the STM32 head's depend on its option.
Abbildregeln RegelnVon(Abbildart art, Stm32Option option = Stm32Option::Qtrv);

// The rules as they stand for one image: the head PIC's summed region and sum place follow its
// end byte (AbbildEndeByte); the other kinds' rules do not depend on the image.
Abbildregeln FuerAbbild(Abbildregeln r, std::span<const std::uint8_t> abbild);

// The sum over the summed region by the rules' method, the words left out skipped and the
// marker bytes counted as 0xAA, 0x55 whatever the image holds there. The converter stores it,
// and a download checks an image by it; the region must lie inside `abbild`.
std::uint16_t AbbildSumme(const Abbildregeln& r, std::span<const std::uint8_t> abbild);
// Where the image carries its sum: the sum place, or the word the sum is compared with.
std::size_t SummenStelle(const Abbildregeln& r);
// Puts the sum into its place (kinds without a place keep their stored word) and returns it.
std::uint16_t PruefsummeEintragen(const Abbildregeln& r, std::span<std::uint8_t> abbild);
// True when the sum an image carries fits its content by the kind's rule; the STM32 head's when
// the region of any of its options fits. An image too short for its region does not fit.
bool PruefsummeStimmt(Abbildart art, std::span<const std::uint8_t> abbild);

// True when every identification field of the kind holds one of its bytes in `abbild`.
bool TraegtKennung(Abbildart art, std::span<const std::uint8_t> abbild);
// True when `abbild` carries the identification of a kind other than `art`: a file made for
// another controller, whatever its length.
bool TraegtFremdeKennung(Abbildart art, std::span<const std::uint8_t> abbild);

// Head CPU PIC: byte 0x161F, the end of the summed region and the length of the download.
std::uint8_t AbbildEndeByte(std::span<const std::uint8_t> abbild);
// Cleanmodul: 16 x byte[0xF8F0] + byte[0xF8F2].
int CleanmodulAbbildVersion(std::span<const std::uint8_t> abbild);

// Base name (up to the first "."), "(yyyymmdd)", "CS", the sum low byte then high byte as two
// upper-case hex digits each, ".PIC".
std::string AbbildName(const std::string& basisName, const platform::CalendarDate& datum,
                       std::uint16_t pruefsumme);

// The part of a file name up to its first ".".
std::string BasisNameVon(const std::string& dateiName);

}  // namespace firmware
