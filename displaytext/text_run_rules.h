#pragma once
// The rules of a display-text run that do not depend on a window: the language byte and the
// variants of the three loaders (blocks per language, end block, when the restore bit goes out,
// how a run that sent nothing ends).
//
// Language byte: bits 0..4 the slot (the Sprachindex, or 1 and 2 on a two-slot head), bit 6
// "more languages follow", bit 7 "restore". In an all-languages run bit 6 is set on languages
// 1..17 and the restore bit on the first or on the 18th language, as the variant says.
#include <cstdint>

#include "displaytext/table_kinds.h"

namespace state {
struct Programm;
}

namespace displaytext {

inline constexpr int kAlleSprachen = 100;  // SprachAuswahl1 of the all-languages entry
inline constexpr std::uint8_t kBitWeitere = 0x40;
inline constexpr std::uint8_t kBitRestore = 0x80;

enum class Restoresprache { Erste, Letzte };

struct Textvariante {
    Tabellenart art;
    int bloecke;                  // data blocks per language (the kind's length / 64)
    bool endblock;                // a block 0xAA 0xAA + 64 x 0xFF closes each language
    Restoresprache restore;       // which language of an all-languages run carries bit 7
    bool nichtsGesendetMelden;    // a run that posted no block ends with (22,7)
    bool fehltMitAbbruchtext;     // a missing table leaves (9,7) in "Spalte1"
};

const Textvariante& VarianteVon(Tabellenart art);

// Language n (1..18) of an all-languages run.
std::uint8_t SprachbyteAlle(int n, bool restore, Restoresprache wo);
// One language at list position 1..18 of an indexed head.
std::uint8_t SprachbyteEinzeln(int position, bool restore);

// The standard head's classification by its software version: two language slots (0x00..0x2F
// and 0xA0), or languages by their index.
bool ZweiSlotKopf(std::uint8_t kopfCpuVersion);
// The standard head's text block command: two steps (200, 201) when the head or the service
// module is below version 34, else one step (202).
std::uint8_t StandardTextkommando(const state::Programm& p);

}  // namespace displaytext
