#include "comm/mailbox_posting.h"

#include <algorithm>
#include <array>
#include <optional>

#include "comm/command_codes.h"
#include "comm/command_table.h"
#include "comm/mailbox_sharing.h"
#include "comm/request_limits.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

std::optional<Anfrageform> FormVon(std::uint8_t code) {
    const Kommandozeile* zeile = ZeileFuer(code);
    if (zeile == nullptr) return std::nullopt;
    return zeile->anfrage;
}

// Each done flag beside the field that holds it.
constexpr std::array<VbBool Kommandopostfach::*, 6> kFertigfelder = {
    &Kommandopostfach::KommandoFertig, &Kommandopostfach::LeseFertig,
    &Kommandopostfach::SchreibFertig,  &Kommandopostfach::BlockQuittiert,
    &Kommandopostfach::BlockAbgelehnt, &Kommandopostfach::BlockAufgegeben,
};

void FertigmeldungenEintragen(Programm& p, std::initializer_list<Fertigmeldung> welche,
                              VbBool wert) {
    for (const Fertigmeldung f : welche)
        p.postfach.*kFertigfelder[static_cast<std::size_t>(f)] = wert;
}

// Whether the running window may write the request fields now. A refusal is noted for the
// poster's next wait and leaves the fields alone: they may belong to another window's request.
std::optional<Postergebnis> Abgewiesen(Programm& p, std::uint8_t code) {
    Kommandopostfach& pf = p.postfach;
    if (Gesetzt(p.verbindung.OfflineTestmode)) return std::nullopt;
    const ui::Form* wer = PostendesFenster(p);
    const Leitungsurteil urteil = LeitungFuer(p, wer, code);
    if (urteil == Leitungsurteil::Frei) return std::nullopt;
    // A link being ended is the abort's; one already ended (a drop or a disconnect leaves the
    // abort standing until the next connect) refuses as no link, as before the first connect.
    if (pf.KommAbbruch != 0 && urteil != Leitungsurteil::NichtOnline) return std::nullopt;
    pf.AbgewiesenVon = wer;
    // Refused inside the window's own wait: that wait goes on, only the refused code's ends.
    pf.AbgewiesenTiefe = pf.AnfrageVon == wer && AnfrageAusstehend(p) ? CodeTiefe(p) : 0;
    pf.AnfrageAbgewiesen = kWahr;
    ++pf.Abweisungen;
    return urteil == Leitungsurteil::NichtOnline ? Postergebnis::NichtOnline : Postergebnis::Belegt;
}

// Writes the code once the checks passed.
Postergebnis Eintragen(Programm& p, std::uint8_t code) {
    Kommandopostfach& pf = p.postfach;
    // Not refused: an earlier refusal of this poster no longer ends its waits.
    const ui::Form* wer = PostendesFenster(p);
    if (pf.AbgewiesenVon == wer) pf.AnfrageAbgewiesen = kFalsch;
    if (pf.KommAbbruch != 0) return Postergebnis::Abgebrochen;
    if (Gesetzt(p.verbindung.OfflineTestmode)) return Postergebnis::OfflineTestmodus;
    pf.Kommando = code;
    pf.AnfrageVon = wer;
    return Postergebnis::Gepostet;
}

// The code goes in once the request fields stand, unless they break its limits.
Postergebnis ZulaessigEintragen(Programm& p, std::uint8_t code) {
    if (const Kommandozeile* zeile = ZeileFuer(code);
        zeile != nullptr && !AnfrageZulaessig(p.postfach, *zeile))
        return Postergebnis::Unzulaessig;
    return Eintragen(p, code);
}

}  // namespace

Postergebnis KommandoPosten(state::Programm& p, std::uint8_t code) {
    if (const Kommandozeile* zeile = ZeileFuer(code);
        zeile != nullptr && !AnfrageZulaessig(p.postfach, *zeile))
        return Postergebnis::Unzulaessig;
    if (const auto nein = Abgewiesen(p, code)) return *nein;
    return Eintragen(p, code);
}

Postergebnis LesenPosten(state::Programm& p, std::uint8_t code, std::uint8_t modul,
                         std::int32_t adresse, std::int32_t anzahl) {
    const auto form = FormVon(code);
    if (!form || !LeseanfrageZulaessig(*form, adresse, anzahl)) return Postergebnis::Unzulaessig;
    if (const auto nein = Abgewiesen(p, code)) return *nein;
    Kommandopostfach& pf = p.postfach;
    pf.LeseFertig = kFalsch;
    pf.LeseModul = modul;
    pf.LeseAdresse = adresse;
    pf.LeseAnzahl = static_cast<std::int16_t>(anzahl);
    return ZulaessigEintragen(p, code);
}

Postergebnis SchreibenPosten(state::Programm& p, std::uint8_t code, std::uint8_t modul,
                             std::int32_t adresse, std::span<const std::uint8_t> daten) {
    const auto form = FormVon(code);
    const auto anzahl = static_cast<std::int64_t>(daten.size());
    if (!form || !SchreibanfrageZulaessig(*form, adresse, anzahl)) return Postergebnis::Unzulaessig;
    if (const auto nein = Abgewiesen(p, code)) return *nein;
    Kommandopostfach& pf = p.postfach;
    pf.SchreibFertig = kFalsch;
    pf.SchreibModul = modul;
    pf.SchreibAdresse = adresse;
    pf.SchreibAnzahl = static_cast<std::int16_t>(anzahl);
    std::ranges::copy(daten, pf.SchreibDaten.begin());
    return ZulaessigEintragen(p, code);
}

Postergebnis BlockPosten(state::Programm& p, std::uint8_t code, int blockNr,
                         std::span<const std::uint8_t> nutzdaten) {
    Kommandopostfach& pf = p.postfach;
    if (FormVon(code) != Anfrageform::Block || nutzdaten.size() > pf.BlockDaten.size())
        return Postergebnis::Unzulaessig;
    if (const auto nein = Abgewiesen(p, code)) return *nein;
    FertigmeldungenLoeschen(p, {Fertigmeldung::BlockQuittiert, Fertigmeldung::BlockAbgelehnt,
                                Fertigmeldung::BlockAufgegeben});
    std::ranges::copy(nutzdaten, pf.BlockDaten.begin());
    pf.BlockNr = static_cast<std::int16_t>(blockNr);
    return ZulaessigEintragen(p, code);
}

Postergebnis ModusPosten(state::Programm& p, std::uint8_t modul, std::uint8_t wert) {
    if (const auto nein = Abgewiesen(p, KommandoModulModusAnfrage)) return *nein;
    Kommandopostfach& pf = p.postfach;
    pf.LeseModul = modul;
    pf.ModusWertHigh = 0;
    pf.ModusWert = wert;
    pf.LeseFertig = kFalsch;
    return ZulaessigEintragen(p, KommandoModulModusAnfrage);
}

void AnfrageZuruecknehmen(state::Programm& p) {
    // Another window's request is not the caller's to take back.
    if (LeitungBelegtFuer(p, PostendesFenster(p)) && AnfrageAusstehend(p)) return;
    p.postfach.Kommando = KommandoKeins;
}

void FertigmeldungenLoeschen(state::Programm& p, std::initializer_list<Fertigmeldung> welche) {
    FertigmeldungenEintragen(p, welche, kFalsch);
}

void FertigmeldungenSetzen(state::Programm& p, std::initializer_list<Fertigmeldung> welche) {
    FertigmeldungenEintragen(p, welche, kWahr);
}

void TesterlesungVormerken(state::Programm& p, Testerlesung art, std::int32_t adresse) {
    if (art == Testerlesung::Objekt) {
        p.postfach.TesterObjektAdresse = static_cast<std::int16_t>(adresse);
    } else {
        p.postfach.TesterRamAdresse = adresse;
    }
}

void BusyEinmalAkzeptieren(state::Programm& p) { p.postfach.BusyAkzeptieren = state::kWahr; }

}  // namespace comm
