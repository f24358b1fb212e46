#include "comm/mailbox_posting.h"

#include <algorithm>

#include "comm/command_table.h"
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

}  // namespace

Postergebnis KommandoPosten(state::Programm& p, std::uint8_t code) {
    if (const Kommandozeile* zeile = ZeileFuer(code);
        zeile != nullptr && !AnfrageZulaessig(p.postfach, *zeile))
        return Postergebnis::Unzulaessig;
    if (p.postfach.KommAbbruch != 0) return Postergebnis::Abgebrochen;
    if (Gesetzt(p.verbindung.OfflineTestmode)) return Postergebnis::OfflineTestmodus;
    p.postfach.Kommando = code;
    return Postergebnis::Gepostet;
}

Postergebnis LesenPosten(state::Programm& p, std::uint8_t code, std::uint8_t modul,
                         std::int32_t adresse, std::int32_t anzahl) {
    const auto form = FormVon(code);
    if (!form || !LeseanfrageZulaessig(*form, adresse, anzahl)) return Postergebnis::Unzulaessig;
    Kommandopostfach& pf = p.postfach;
    pf.LeseFertig = kFalsch;
    pf.LeseModul = modul;
    pf.LeseAdresse = adresse;
    pf.LeseAnzahl = static_cast<std::int16_t>(anzahl);
    return KommandoPosten(p, code);
}

Postergebnis SchreibenPosten(state::Programm& p, std::uint8_t code, std::uint8_t modul,
                             std::int32_t adresse, std::span<const std::uint8_t> daten) {
    const auto form = FormVon(code);
    const auto anzahl = static_cast<std::int64_t>(daten.size());
    if (!form || !SchreibanfrageZulaessig(*form, adresse, anzahl)) return Postergebnis::Unzulaessig;
    Kommandopostfach& pf = p.postfach;
    pf.SchreibFertig = kFalsch;
    pf.SchreibModul = modul;
    pf.SchreibAdresse = adresse;
    pf.SchreibAnzahl = static_cast<std::int16_t>(anzahl);
    std::ranges::copy(daten, pf.SchreibDaten.begin());
    return KommandoPosten(p, code);
}

}  // namespace comm
