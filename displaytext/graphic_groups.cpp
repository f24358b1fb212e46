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
    while (offen_.empty()) {
        if (i_ > kLetztesItem) {
            if (b_ > 0) {
                // The open group is closed before the run ends.
                b_ = form_.bloeckeProGruppe;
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
    if (!offen_.front()) {
        blk.kurz = true;
    } else {
        std::copy(offen_.front()->begin(), offen_.front()->end(), blk.daten.begin() + 2);
    }
    return blk;
}

void Gruppenpacker::ItemLaden() {
    const bool uni = form_.art == Grafikart::UniText;
    const int item = uni ? kUniTextItem : i_;
    anzeigeItem_ = i_;
    const std::optional<Grafikbytes> erste = suche_(item);
    if (!erste) {
        if (uni) fertig_ = true;  // nothing to send at all
        ++i_;
        return;
    }
    itemByte_ = static_cast<std::uint8_t>(uni ? 0 : i_ / form_.itemsProGruppe * form_.itemsProGruppe);
    if (form_.art == Grafikart::Icon16) {
        const int zweitesItem = i_ + 1;
        anzeigeItem_ = zweitesItem;
        const std::optional<Grafikbytes> zweite =
            zweitesItem <= kLetztesItem ? suche_(zweitesItem) : std::nullopt;
        if (!zweite && regel_ == Paarregel::BeideOderKeins) {
            i_ += 2;
            return;
        }
        Nutzlast n;
        const bool zweiteKurz = zweite && zweite->size() < kHalbblock;
        if (erste->size() >= kHalbblock && !zweiteKurz) {
            n.emplace();
            n->fill(0);
            std::copy(erste->begin(), erste->begin() + kHalbblock, n->begin());
            if (zweite) std::copy(zweite->begin(), zweite->begin() + kHalbblock, n->begin() + kHalbblock);
        }
        offen_.push_back(n);
        naechstesItem_ = i_ + 2;
        return;
    }
    const std::size_t bloecke = (form_.groesse + kNutzlast - 1) / kNutzlast;
    for (std::size_t k = 0; k < bloecke; ++k) offen_.push_back(ItemBlock(*erste, form_.groesse, k));
    naechstesItem_ = i_ + 1;
}

void Gruppenpacker::Quittiert() {
    if (fertig_) return;
    if (b_ == form_.bloeckeProGruppe) {
        b_ = 0;
        if (form_.art == Grafikart::UniText || letzteGruppe_) fertig_ = true;
        return;
    }
    if (offen_.empty()) return;
    offen_.erase(offen_.begin());
    ++b_;
    if (offen_.empty()) i_ = naechstesItem_;
}

}  // namespace displaytext
