#pragma once
// Decoding of one slot of the standard head's error archive: 25 bytes, a ring pointer and six
// records of minutes, hours low, hours high and code, shown newest first.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "status/archive_cells.h"

namespace status {

inline constexpr std::uint16_t kArchivBereichAdresse = 572;  // cleared as a whole, 400 bytes
inline constexpr int kArchivBereichLaenge = 400;
inline constexpr int kArchivSlotLaenge = 25;
inline constexpr int kArchivSlotEintraege = 6;

enum class Codetabelle { Kopf, Fahr, AsynchronFahr, Clean, Hub, Zubehoer };

// One row of the slot table: which module's slot, where it lies and how its codes read.
struct ArchivSlot {
    int busAdresse;  // the module whose presence the window tests
    std::uint16_t slotAdresse;
    int gitter;  // index of the grid in the window
    std::string_view praefix;
    Codetabelle codetabelle;
    int textspalte;  // column of Fehlertexte; the head goes through KopfTextindex instead
};

// The slot rows; the drive row depends on the drive's variant (2 is the asynchronous drive).
ArchivSlot KopfSlot();
ArchivSlot FahrSlot(int modulVariante);
ArchivSlot Fahr2Slot();
ArchivSlot CleanSlot(int nummer);  // 1 or 2
ArchivSlot HubSlot(int nummer);    // 1 or 2
ArchivSlot ZubehoerSlot();

struct StandardEintrag {
    int minuten = 0;
    int stunden = 0;
    int code = 0;  // 0: empty
    bool operator==(const StandardEintrag&) const = default;
};

// The six records newest first; none when the ring pointer is not one of 0, 4, .., 20.
std::optional<std::array<StandardEintrag, kArchivSlotEintraege>> RingEintraege(
    std::span<const std::uint8_t> slot);

// The code table's designation: "-" for unknown codes, "t" for the marker.
std::string_view Bezeichnungscode(Codetabelle tabelle, int code);
// The head's texts are stored densely; 99 means no text.
int KopfTextindex(int code);

struct SlotZeile {
    Zelltext bezeichnung;
    std::string code;
    std::string zeitstempel;
    Zelltext fehlertext;
    bool operator==(const SlotZeile&) const = default;
};

// A complete row; an empty record gives four empty cells.
SlotZeile ArchivZeile(const ArchivSlot& slot, const StandardEintrag& eintrag);

// What a slot read shows. With an invalid ring pointer only row 1, column 4 changes: red, with
// the invalid-pointer text.
struct SlotInhalt {
    bool zeigerGueltig = true;
    std::array<SlotZeile, kArchivSlotEintraege> zeilen{};
};
Zelltext UngueltigerZeigerText();
SlotInhalt SlotZeilen(const ArchivSlot& slot, std::span<const std::uint8_t> daten);

}  // namespace status
