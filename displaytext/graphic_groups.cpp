/*
 * Cuts numbered graphic files into 64-byte blocks that are sent and acknowledged one at a time.
 * The table of forms gives each kind its command, item size and group size; Gruppenpacker walks
 * the items with it and keeps its place in i_ (item), k_ (block in the item) and b_ (position in
 * the group). Progress past a block happens in Quittiert() alone, so a caller alternates
 * Naechster() and Quittiert(), and leaves the second out to get a block again.
 */
#include "displaytext/graphic_groups.h"

#include <algorithm>
#include <stdexcept>

#include "comm/command_codes.h"

namespace displaytext {

namespace {

constexpr std::uint8_t kEndblockKennung = 0xAA;
constexpr std::uint8_t kFueller48 = 0xFF;  // the 48x48 icon's last block behind its 288 bytes
constexpr std::size_t kNutzlast = 64;
constexpr std::size_t kHalbblock = 32;

const Grafikform kGrafikformen[] = {
    {Grafikart::UniText, comm::KommandoDisplayUniTextblock, 2048, 32, 1, "texte\\", "unimeld",
     ".txt", ""},
    {Grafikart::Bild, comm::KommandoDisplayBildblock, 2048, 32, 1, "picture\\", "bild_", ".pic",
     "Bild-Nr."},
    {Grafikart::Icon16, comm::KommandoDisplayIcon16Block, 32, 4, 8, "icon16\\", "icon16_", ".pic",
     "Icon16x16-Nr."},
    {Grafikart::Icon32, comm::KommandoDisplayIcon32Block, 128, 4, 2, "icon32\\", "icon32_", ".pic",
     "Icon32x32-Nr."},
    {Grafikart::Icon48, comm::KommandoDisplayIcon48Block, 288, 5, 1, "icon48\\", "icon48_", ".pic",
     "Icon48x48-Nr."},
    {Grafikart::Icon64, comm::KommandoDisplayIcon64Block, 512, 8, 1, "icon64\\", "icon64_", ".pic",
     "Icon64x64-Nr."},
};

using Nutzlast = std::optional<std::array<std::uint8_t, 64>>;

// Block k of an item of `groesse` bytes: its bytes, 0xFF behind the item's end; nothing when the
// file ends before them.
Nutzlast ItemBlock(const Grafikbytes& datei, std::size_t groesse, std::size_t k) {
    // For the 48x48 icon and k = 4 this gives von = 256 and bis = min(320, 288) = 288: 32 bytes
    // come from the file and the other 32 stay 0xFF.
    const std::size_t von = k * kNutzlast;
    const std::size_t bis = std::min(von + kNutzlast, groesse);
    if (datei.size() < bis) return std::nullopt;
    std::array<std::uint8_t, 64> n{};
    n.fill(kFueller48);
    std::copy(datei.begin() + static_cast<std::ptrdiff_t>(von),
              datei.begin() + static_cast<std::ptrdiff_t>(bis), n.begin());
    return n;
}

}  // namespace

const Grafikform& GrafikformVon(Grafikart art) {
    for (const Grafikform& f : kGrafikformen)
        if (f.art == art) return f;
    throw std::logic_error("no graphic kind");
}

std::string ItemNummer(int item) {
    // Works for 0..99 only: 7 gives "07", 63 gives "63".
    return std::string(1, static_cast<char>('0' + item / 10)) +
           static_cast<char>('0' + item % 10);
}

Gruppenpacker::Gruppenpacker(const Grafikform& form, Paarregel regel, Itemsuche suche)
    : form_(form), regel_(regel), suche_(std::move(suche)) {}

Grafikblock Gruppenpacker::Endblock() const {
    Grafikblock e;
    e.endblock = true;
    e.anzeigeItem = anzeigeItem_;
    e.daten[0] = kEndblockKennung;
    e.daten[1] = kEndblockKennung;
    return e;
}

std::optional<Grafikblock> Gruppenpacker::Naechster() {
    if (fertig_) return std::nullopt;
    if (b_ == form_.bloeckeProGruppe) return Endblock();
    while (!itemOffen_) {
        if (i_ > kLetztesItem) {
            if (b_ > 0) {
                // The open group is closed before the run ends.
                b_ = form_.bloeckeProGruppe;
                // With b_ at the end position, Position() and Quittiert() treat this like the end
                // block of a full group, and its acknowledgement finishes the run.
                letzteGruppe_ = true;
                return Endblock();
            }
            fertig_ = true;
            return std::nullopt;
        }
        ItemLaden();
        if (fertig_) return std::nullopt;
    }
    Grafikblock blk;
    blk.anzeigeItem = anzeigeItem_;
    blk.daten[0] = itemByte_;
    blk.daten[1] = static_cast<std::uint8_t>(b_);
    const Nutzlast n = BlockLesen();
    if (!n) {
        blk.kurz = true;
    } else {
        std::copy(n->begin(), n->end(), blk.daten.begin() + 2);
    }
    return blk;
}

void Gruppenpacker::ItemLaden() {
    const bool uni = form_.art == Grafikart::UniText;
    const int item = uni ? kUniTextItem : i_;
    anzeigeItem_ = i_;
    if (!suche_(item)) {
        if (uni) fertig_ = true;  // nothing to send at all
        ++i_;
        return;
    }
    // The integer division rounds down: with 8 items per group, item 10 gives 10 / 8 * 8 = 8.
    itemByte_ = static_cast<std::uint8_t>(uni ? 0 : i_ / form_.itemsProGruppe * form_.itemsProGruppe);
    if (form_.art == Grafikart::Icon16) {
        const int zweitesItem = i_ + 1;
        anzeigeItem_ = zweitesItem;
        if (regel_ == Paarregel::BeideOderKeins &&
            (zweitesItem > kLetztesItem || !suche_(zweitesItem))) {
            // The rule drops the whole pair: both numbers are passed and no position of the group
            // is used.
            i_ += 2;
            return;
        }
        itemBloecke_ = 1;
        naechstesItem_ = i_ + 2;
    } else {
        // Rounded up: 288 bytes give (288 + 63) / 64 = 5 blocks, 128 bytes give 2.
        itemBloecke_ = (form_.groesse + kNutzlast - 1) / kNutzlast;
        naechstesItem_ = i_ + 1;
    }
    item_ = item;
    k_ = 0;
    itemOffen_ = true;
}

Nutzlast Gruppenpacker::BlockLesen() const {
    const std::optional<Grafikbytes> erste = suche_(item_);
    if (!erste) return std::nullopt;
    if (form_.art != Grafikart::Icon16) return ItemBlock(*erste, form_.groesse, k_);
    const std::optional<Grafikbytes> zweite =
        item_ + 1 <= kLetztesItem ? suche_(item_ + 1) : std::nullopt;
    if (erste->size() < kHalbblock || (zweite && zweite->size() < kHalbblock)) return std::nullopt;
    // The partner existed when ItemLaden() opened the pair. If it has gone since, this rule allows
    // no zero-filled half, so the block is reported as short.
    if (!zweite && regel_ == Paarregel::BeideOderKeins) return std::nullopt;
    Nutzlast n;
    n.emplace();
    n->fill(0);
    std::copy(erste->begin(), erste->begin() + kHalbblock, n->begin());
    if (zweite) std::copy(zweite->begin(), zweite->begin() + kHalbblock, n->begin() + kHalbblock);
    return n;
}

void Gruppenpacker::Quittiert() {
    if (fertig_) return;
    // An acknowledged end block frees position 0 for the next group. The item counters stay
    // untouched, because the last data block already moved them on.
    if (b_ == form_.bloeckeProGruppe) {
        b_ = 0;
        if (form_.art == Grafikart::UniText || letzteGruppe_) fertig_ = true;
        return;
    }
    if (!itemOffen_) return;
    ++b_;
    if (++k_ == itemBloecke_) {
        itemOffen_ = false;
        i_ = naechstesItem_;
    }
}

}  // namespace displaytext
