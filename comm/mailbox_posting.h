#pragma once
// Posting a request to the mailbox. A window fills the request fields, then the code goes into
// Kommando; the engine sends it on the next permitted cycle. A request that breaks the limits
// of request_limits.h is refused before Kommando is written, so the engine never sees it.
//
// The seam keeps the rule of the one line (mailbox_sharing.h): a post while the link is not
// online, or while another window holds the line, is refused and leaves Kommando as it was;
// the poster's next wait (mailbox_waiting.h) then ends at once as refused.
#include <cstdint>
#include <initializer_list>
#include <span>

namespace state {
struct Programm;
}

namespace comm {

enum class Postergebnis {
    Gepostet,          // Kommando holds the code
    Abgebrochen,       // KommAbbruch is 1 on a link still up: nothing posted, every wait ends
    OfflineTestmodus,  // the machine is simulated: nothing posted, every wait ends at once
    Unzulaessig,       // the request breaks a limit: nothing posted; the window reports it
    NichtOnline,       // the link is down (never connected, dropped or disconnected): nothing
                       // posted, the poster's wait ends as refused
    Belegt,            // another window holds the line: nothing posted, as NichtOnline
};

// Posts `code` with the request fields as they stand in the mailbox, in the name of the window
// whose code runs. Code 0 cancels a pending request (the poster's own).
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

// A block (a code whose request the command table builds from BlockDaten: 200, 202..208, 210,
// 212..215): clears BlockQuittiert, BlockAbgelehnt and BlockAufgegeben, copies `nutzdaten` to
// the start of BlockDaten (the bytes after it keep what they held; the telegram carries all
// 66), sets BlockNr and posts. Aborted, offline or refused the fields are set all the same and
// nothing is posted. A payload longer than BlockDaten, or a code that is not a block, is refused and
// leaves the mailbox untouched.
Postergebnis BlockPosten(state::Programm& p, std::uint8_t code, int blockNr,
                         std::span<const std::uint8_t> nutzdaten);

// The mode request of a single controller (3): clears LeseFertig, sets LeseModul = `modul`,
// ModusWertHigh = 0 and ModusWert = `wert`, and posts. Aborted, offline or refused the fields
// are set all the same and nothing is posted.
Postergebnis ModusPosten(state::Programm& p, std::uint8_t modul, std::uint8_t wert);

// The next module-status read (4) may be answered busy once, as a controller that restarts after
// leaving download mode does: the engine then counts that answer as done (BusyAkzeptieren).
void BusyEinmalAkzeptieren(state::Programm& p);

// Takes the caller's pending request back: Kommando becomes 0 whatever the link does (aborted
// and offline included), so nothing of it goes out. Another window's request stays. A telegram
// already in flight is not affected.
void AnfrageZuruecknehmen(state::Programm& p);

// The done flags of the mailbox, each set by the answer of its request.
enum class Fertigmeldung {
    Kommando,         // KommandoFertig
    Lesen,            // LeseFertig (also the mode request's answer)
    Schreiben,        // SchreibFertig
    BlockQuittiert,   // BlockQuittiert
    BlockAbgelehnt,   // BlockAbgelehnt
    BlockAufgegeben,  // BlockAufgegeben
};

// Clears the flags: a sequence takes an answer it has used, or waits for the next one.
void FertigmeldungenLoeschen(state::Programm& p, std::initializer_list<Fertigmeldung> welche);

// Sets the flags without an answer: in the offline test mode a step counts as answered at once.
void FertigmeldungenSetzen(state::Programm& p, std::initializer_list<Fertigmeldung> welche);

// The pending read of a tester's polling loop, which the answer clears: an object address
// (TesterObjektAdresse, 16 bits) or a hybrid RAM address (TesterRamAdresse). 0 drops it.
// Nothing is posted; the tester posts the read itself.
enum class Testerlesung { Objekt, Ram };
void TesterlesungVormerken(state::Programm& p, Testerlesung art, std::int32_t adresse);

}  // namespace comm
