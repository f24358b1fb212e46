#pragma once
// The limits a request must keep so that its telegram fits the send buffer (L at most 253) and
// its answer fits the receive buffer (A at most 252): 8-bit addresses 0..255, 16-bit addresses
// 0..65535, at most 246 bytes per 8-bit read and 245 per 16-bit read.
#include <cstddef>
#include <cstdint>

#include "comm/command_table.h"
#include "state/mailbox.h"

namespace comm {

inline constexpr int MaxAntwortLaenge = 252;
inline constexpr int MaxLeseAnzahl8 = 246;
inline constexpr int MaxLeseAnzahl16 = 245;

bool LeseanfrageZulaessig(Anfrageform form, std::int64_t adresse, std::int64_t anzahl);
bool SchreibanfrageZulaessig(Anfrageform form, std::int64_t adresse, std::int64_t anzahl);

// The request and the answer of a row, built from the mailbox as it stands, keep the limits.
bool AnfrageZulaessig(const state::Kommandopostfach& postfach, const Kommandozeile& zeile);

// A of a row with the mailbox as it stands (may exceed MaxAntwortLaenge for a bad LeseAnzahl).
int AntwortLaengeFuer(const Kommandozeile& zeile, const state::Kommandopostfach& postfach);

}  // namespace comm
