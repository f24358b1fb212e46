/*
 * Keeps one constant row per converter mode and hands the rows out as a whole or by mode; all
 * texts are literals, so views and references into the table stay valid for the program's whole
 * run.
 */
#include "firmware/converters/outside_converter_modes.h"

namespace firmware {

namespace {

using M = Konvertermodus;
using N = Namensregel;
using U = Umwandlung;

// The rows must stand in the order of the enumerators, because DatenVon takes the enumerator's
// value as the index: MfmFirmware has the value 4 and finds the fifth row. A mode inserted in only
// one of the two places shifts the later lookups without a compile error.
constexpr Modusdaten kModi[] = {
    {M::HybridFirmware, "Konverter:   *.OUT  -->  *.HEX", "\\hybrid", "*.out|*.out", "coffread.exe",
     "HybridfirmwaredateiOpen", "HybridfirmwareConvert", N::NameUndBasis, U::MitUmbenennung},
    {M::HybridTexte, "Konverter:   *.BIN  -->  *.HEX", "\\hybrid", "*.bin|*.bin",
     "text_upgrade_converter.exe", "HybridtextedateiOpen", "HybridtexteConvert", N::NameUndBasis,
     U::MitUmbenennung},
    {M::KompaktFirmware, "Konverter:   *a43  -->  *.hex", "\\kompakt", "*.a43|*.a43", "a43tohex",
     "KompaktFirmwaredateiOpen", "KompaktFirmwareConvert", N::NurBasis, U::MitDatiertemNamen},
    // The label says "menues.mem" beside the filter's "menues.men", as it always did.
    {M::KompaktTexte, "Konverter:   menues.mem; *.lang  -->  *.hex", "\\kompakt",
     "(menues.mem; *.lang)|menues.men;*.lang", "dir2hex.exe", "KompaktTextedateiOpen",
     "KompaktTexteConvert", N::NurName, U::EinmalFuerAlle},
    {M::MfmFirmware, "Konverter:   *.OUT  -->  *.HEX", "\\Module\\MFM", "*.out|*.out",
     "coffread.exe", "MfmFirmwaredateiOpen", "MfmFirmwareConvert", N::NameUndBasis,
     U::MitUmbenennung},
};

}  // namespace

std::span<const Modusdaten> Konvertermodi() { return kModi; }

const Modusdaten& DatenVon(Konvertermodus modus) { return kModi[static_cast<int>(modus)]; }

}  // namespace firmware
