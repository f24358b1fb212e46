#pragma once
// The graphic files of the graphic displays and the one group packer that both graphic loaders
// (the hybrid module's and the STM32 head's) run.
//
// A kind's items 00..63 go out in groups of a fixed number of 64-byte data blocks, each group
// closed by an end block (0xAA, 0xAA, 64 x 0x00). Byte 0 of a data block is the number of the
// item being sent rounded down to the kind's items per group, byte 1 the position in the group.
// A missing item takes no position: the next item found fills the group's free positions. Once
// item 63 is passed an open group is closed. The uni-text kind is one item of one group.
//
// Files are the display's bytes, read raw and sent unchanged; only the kind's length is read. A
// file that ends before a block's bytes is short: the packer hands that block out marked `kurz`
// and the loader stops there, the block unsent.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace displaytext {

enum class Grafikart { UniText, Bild, Icon16, Icon32, Icon48, Icon64 };

struct Grafikform {
    Grafikart art;
    std::uint8_t kommando;
    std::size_t groesse;      // bytes of one item
    int bloeckeProGruppe;
    int itemsProGruppe;
    const char* ordner;       // the STM32 head's folder below the display folder
    const char* praefix;      // "bild_", "icon16_" …; the uni-text's whole stem "unimeld"
    const char* endung;       // ".pic", ".txt"
    const char* etikett;      // the status panel's label ("Bild-Nr." …); empty: the uni-text
};
const Grafikform& GrafikformVon(Grafikart art);

inline constexpr int kLetztesItem = 63;
inline constexpr int kUniTextItem = -1;  // the item number a lookup gets for the uni-text

// A 16x16 pair whose second file is missing: the hybrid module sends neither icon, the STM32 head
// fills the block's second half with 0x00.
enum class Paarregel { BeideOderKeins, ZweitesNullen };

using Grafikbytes = std::vector<std::uint8_t>;
// The bytes of an item (kUniTextItem: the uni-text), nothing when it is missing or empty.
using Itemsuche = std::function<std::optional<Grafikbytes>(int item)>;

struct Grafikblock {
    bool endblock = false;
    bool kurz = false;   // the item's file ended before this block's bytes: do not send it
    int anzeigeItem = 0;  // the item looked up last (for a pair the second), for the panels
    std::array<std::uint8_t, 66> daten{};
};

class Gruppenpacker {
public:
    Gruppenpacker(const Grafikform& form, Paarregel regel, Itemsuche suche);

    // The block to send now, or nothing when the run is over. It is the same block until
    // Quittiert(), a data block read from its item's file at every call, so a given-up block
    // goes out again with what its file holds then.
    std::optional<Grafikblock> Naechster();
    // The block handed out last was acknowledged.
    void Quittiert();
    // The position in the open group (BlockNr): the end block has bloeckeProGruppe.
    int Position() const { return b_; }

private:
    // Looks up item i_ (with its pair) and opens it, or moves past it.
    void ItemLaden();
    // Block k_ of the open item, from its file; nothing when the file ends before it.
    std::optional<std::array<std::uint8_t, 64>> BlockLesen() const;
    Grafikblock Endblock() const;

    const Grafikform& form_;
    Paarregel regel_;
    Itemsuche suche_;
    int i_ = 0;
    int b_ = 0;
    bool fertig_ = false;
    bool letzteGruppe_ = false;
    int naechstesItem_ = 0;
    int anzeigeItem_ = 0;
    std::uint8_t itemByte_ = 0;
    // The open item: its lookup number, its blocks and the block to send.
    bool itemOffen_ = false;
    int item_ = 0;
    std::size_t itemBloecke_ = 0;
    std::size_t k_ = 0;
};

// "NN": the item number with two digits.
std::string ItemNummer(int item);

}  // namespace displaytext
