#include "comm/mailbox_waiting.h"

#include <cstddef>

#include "comm/command_table.h"
#include "comm/error_codes.h"
#include "comm/mailbox_sharing.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace comm {

using namespace state;

Kommandocodes Kommandocodes::MitFolgeschritten(std::uint8_t code) {
    Kommandocodes c;
    // Walk the chain; a code already seen ends it.
    for (const Kommandozeile* zeile = ZeileFuer(code); !c.Enthaelt(code); zeile = ZeileFuer(code)) {
        c.codes_.set(code);
        if (zeile == nullptr || zeile->folgeschritt == 0) break;
        code = zeile->folgeschritt;
    }
    return c;
}

Kommandocodes Kommandocodes::Bereich(std::uint8_t von, std::uint8_t bis) {
    Kommandocodes c;
    for (int code = von; code <= bis; ++code) c.codes_.set(static_cast<std::size_t>(code));
    return c;
}

Kommandocodes Kommandocodes::Liste(std::initializer_list<std::uint8_t> codes) {
    Kommandocodes c;
    for (std::uint8_t code : codes) c.codes_.set(code);
    return c;
}

Warteergebnis KommandoAbwarten(state::Programm& p, ui::Loop& loop,
                               const Wartebedingung& bedingung) {
    Kommandopostfach& pf = p.postfach;
    const ui::Form* wer = PostendesFenster(p);
    // While this wait runs, the window's events inside it do not post over its request
    // (mailbox_sharing.h); an outer wait gets its mark back when this one ends.
    struct Wartemarke {
        Kommandopostfach& pf;
        const ui::Form* fenster;
        std::size_t tiefe;
        ~Wartemarke() {
            pf.WartendesFenster = fenster;
            pf.WarteTiefe = tiefe;
        }
    } marke{pf, pf.WartendesFenster, pf.WarteTiefe};
    const std::size_t tiefe = CodeTiefe(p);
    const std::uint32_t verbindung = pf.Verbindungsaufbauten;
    pf.WartendesFenster = wer;
    pf.WarteTiefe = tiefe;
    for (;;) {
        if (bedingung.fertig != nullptr && Gesetzt(*bedingung.fertig)) return Warteergebnis::Fertig;
        // Only the refused code's own wait: not the wait of its window that it ran inside. Ahead
        // of the abort, so that a post refused after a drop is told as refused and its refusal
        // is not left to end a later wait.
        if (Gesetzt(pf.AnfrageAbgewiesen) && pf.AbgewiesenVon == wer &&
            tiefe >= pf.AbgewiesenTiefe) {
            pf.AnfrageAbgewiesen = kFalsch;
            return Warteergebnis::Abgewiesen;
        }
        // A connect made inside this wait (the technician's, under the box of the drop) has
        // cleared the abort of the link this wait began on: that link is gone all the same, and
        // the new link's requests are not this wait's.
        if (pf.KommAbbruch != 0 || pf.Verbindungsaufbauten != verbindung)
            return Warteergebnis::Abgebrochen;
        if (Gesetzt(p.verbindung.OfflineTestmode)) return Warteergebnis::OfflineTestmodus;
        if (bedingung.zusatzende && bedingung.zusatzende()) return Warteergebnis::Zusatzende;
        if (bedingung.erlaubt.Pruefen() && !bedingung.erlaubt.Enthaelt(pf.Kommando)) {
            pf.KommFehler = KommFehlerUnbekanntesKommando;
            pf.KommAbbruch = 1;
            return Warteergebnis::Verloren;
        }
        loop.DoEvents();
    }
}

}  // namespace comm
