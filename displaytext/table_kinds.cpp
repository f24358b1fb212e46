/*
 * Holds the fixed layout of each table kind in one constant list, which FormVon hands out by
 * reference.
 */
#include "displaytext/table_kinds.h"

#include <array>

namespace displaytext {

namespace {

// FormVon uses the enum value as row index, so rows must keep the enumerators' order. The Dravlon
// rows have 0 messages and length 0 because both follow from the file's size.
constexpr std::array<Tabellenform, 6> kTabellenformen{{
    {Tabellenart::Standardkopf, "display", "", 240, 2, 16, 17, 8192, true, false},
    {Tabellenart::Textdisplay, "texte_2_16", "", 256, 2, 16, 16, 8192, true, false},
    {Tabellenart::Grafikdisplay, "texte", "", 128, 1, 16, 16, 2048, true, false},
    {Tabellenart::Hybridmodul, "display", "", 0, 0, 0, 0, 2048, false, false},
    {Tabellenart::Dravlon17, "", "hex", 0, 1, 16, 17, 0, false, true},
    {Tabellenart::Dravlon21, "", "t_hex", 0, 1, 20, 21, 0, false, true},
}};

}  // namespace

const Tabellenform& FormVon(Tabellenart art) {
    return kTabellenformen[static_cast<std::size_t>(art)];
}

}  // namespace displaytext
