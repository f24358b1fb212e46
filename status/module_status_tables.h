#pragma once
// The address tables of the module-status views: per bus address the panel caption (a module
// name of language group 2 and a suffix) and where each of the three status rows comes from.
#include <cstdint>
#include <span>

namespace status {

// Standard and hybrid-module families: one bit mask per status byte StatB2..StatB4.
enum class Zellart : std::uint8_t {
    Bit,       // set or clear by the mask
    NurGruen,  // light green on every pass; the text stays as built
    KeinBit,   // always the bit-clear state
};

struct Statusbit {
    Zellart art = Zellart::Bit;
    std::uint8_t maske = 0;
};

enum class Vorbelegung : std::uint8_t {
    Keine,
    Kopf,       // rows 2 and 3: the "yes" word
    Festmodul,  // rows 2 and 3 the "yes" word, row 4 the "no" word
};

struct Statusmodul {
    std::uint8_t adresse;
    int text;            // module name, language group 2
    const char* zusatz;  // appended to the name
    Statusbit zeile2, zeile3, zeile4;
    int cleanmodul;           // 1 or 2: row 2 is set only while that clean module's version ≠ 0
    bool variantenvergleich;  // the head's and the drive's variant-2 cross-check runs here
    Vorbelegung vorbelegung;
};

std::span<const Statusmodul> StandardModule();
std::span<const Statusmodul> HybridmodulModule();
// The entry of an address, or nullptr when the table does not list it.
const Statusmodul* Finden(std::span<const Statusmodul> tabelle, std::uint8_t adresse);

// STM32 head family: bits of the status images as byte * 8 + bit; -1 for none.
struct Kopfmodul {
    std::uint8_t adresse;
    int text;  // 0: the frame keeps its design caption
    const char* zusatz;
    int komm, konfig, fehler;
    int k;               // index into ModulFehlerNummer
    bool versionNoetig;  // row 2 is set only while ModulVersionNachAdresse(adresse) ≠ 0
};

inline constexpr std::uint8_t kKopfAdresse = 1;
inline constexpr std::uint8_t kServiceAdresse = 2;

// The table of head class 1, 2 or 3; empty for any other class.
std::span<const Kopfmodul> KopfModule(int klasse);
const Kopfmodul* Finden(std::span<const Kopfmodul> tabelle, std::uint8_t adresse);

}  // namespace status
