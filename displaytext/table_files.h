#pragma once
// Reading and writing the display text table files (layouts in table_kinds.h).
//
// Reading creates nothing: a table that is missing, or exists with length 0, counts as missing,
// and an empty file is deleted so that no stray empty table is left behind. Writing replaces the
// whole file atomically (platform::WriteFileAtomic), so a failed save leaves the file as it was.
//
// Loaders: BloeckeLesen gives a table's bytes from offset 0 in blocks of 64 as they stand, at
// most `anzahl` blocks; a file that ends early gives fewer blocks and a short last one, and the
// loader decides how to finish.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "displaytext/table_kinds.h"
#include "platform/file_error.h"
#include "platform/host_env.h"
#include "state/display_text_state.h"

namespace displaytext {

using Bytes = std::vector<std::uint8_t>;

// The loaders' reader: the first `hoechstens` bytes of the file, whatever its length, or nothing
// when it is missing or empty (an empty file is deleted).
std::optional<Bytes> TabelleLesen(const platform::HostEnv& env, const std::string& pfad,
                                  std::size_t hoechstens);

// The editors keep the whole file in memory, so they take tables up to this size only.
inline constexpr std::size_t kEditorHoechstgroesse = 1u << 20;
enum class Tabellenlage { Da, Fehlt, ZuGross };
struct Editortabelle {
    Tabellenlage lage = Tabellenlage::Fehlt;
    Bytes inhalt;
};
// The editors' reader: the whole file; missing or empty as above, longer than
// kEditorHoechstgroesse: ZuGross and the file left alone.
Editortabelle EditortabelleLesen(const platform::HostEnv& env, const std::string& pfad);

inline constexpr std::size_t kBlockgroesse = 64;
std::vector<Bytes> BloeckeLesen(const Bytes& datei, std::size_t anzahl);

// What a Dravlon table holds: whole records, and the messages shown (the records before the
// first empty one, an empty record having only 0x00 or 0xFF characters).
struct Satzzaehlung {
    int satzAnzahl = 0;
    int meldungAnzahl = 0;
};

// Fills the table from a file of the kind (the editors' reader: byte by byte at the layout's
// offsets). Every character of the table is set to blank (32) first, so positions behind the
// end of a short file never hold an earlier table. A Dravlon table loads records 0..256.
Satzzaehlung InTabelle(const Tabellenform& form, const Bytes& datei, state::Anzeigetabelle& t);

// The file bytes after the editor wrote the table over `basis` (the file as it was, or for a
// copy the loaded file). Lines-and-messages kinds: at least the kind's length, bytes beyond it
// kept; `genau` cuts to exactly the kind's length. Dravlon: `basis`' length kept, the records
// 0..256 from the table with their closing 0x00, the records from 257 on as they stand, 0x00
// behind the last whole record.
Bytes AusTabelle(const Tabellenform& form, const state::Anzeigetabelle& t, const Bytes& basis,
                 bool genau = false);

// Writes the file whole; on an error the file is unchanged.
platform::FileError TabelleSchreiben(const platform::HostEnv& env, const std::string& pfad,
                                     const Bytes& inhalt);

}  // namespace displaytext
