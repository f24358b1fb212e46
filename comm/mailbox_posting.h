#pragma once
// Posting a request to the mailbox. A window fills the request fields, then the code goes into
// Kommando; the engine sends it on the next permitted cycle. A request that breaks the limits
// of request_limits.h is refused before Kommando is written, so the engine never sees it.
#include <cstdint>
#include <span>

namespace state {
struct Programm;
}

namespace comm {

enum class Postergebnis {
    Gepostet,          // Kommando holds the code
    Abgebrochen,       // KommAbbruch is 1: nothing posted, every wait ends at once
    OfflineTestmodus,  // the machine is simulated: nothing posted, every wait ends at once
    Unzulaessig,       // the request breaks a limit: nothing posted; the window reports it
};

// Posts `code` with the request fields as they stand in the mailbox. Code 0 cancels a pending
// request.
Postergebnis KommandoPosten(state::Programm& p, std::uint8_t code);

// A read (7, 25, 5, 29): clears LeseFertig, sets LeseModul, LeseAdresse, LeseAnzahl and posts.
// A refused read leaves the mailbox untouched; so does a code that is not a read.
Postergebnis LesenPosten(state::Programm& p, std::uint8_t code, std::uint8_t modul,
                         std::int32_t adresse, std::int32_t anzahl);

// A write (13, 27, 11, 31): clears SchreibFertig, sets SchreibModul, SchreibAdresse,
// SchreibAnzahl and SchreibDaten(0 .. n - 1) from `daten`, and posts. A refused write leaves the
// mailbox untouched; so does a code that is not a write.
Postergebnis SchreibenPosten(state::Programm& p, std::uint8_t code, std::uint8_t modul,
                             std::int32_t adresse, std::span<const std::uint8_t> daten);

}  // namespace comm
