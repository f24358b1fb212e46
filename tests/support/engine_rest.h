#pragma once
// Whether the engine rests, judged by what it does: the cycles it runs over a stretch of program
// time. At rest only the loop's own work wakes it (the seconds tick, the picture cycle), a few
// times a second; an engine that keeps looking at its channel runs every few milliseconds.
#include <cstdint>

#include "comm/engine.h"
#include "ui/loop.h"

namespace testsupport {

// A resting engine runs at most this many cycles a second of program time: without a link only
// the loop's own work wakes it; connected, a status poll every 500 ms costs its sending, the end
// of its output and the millisecond its answer arrives in, with the seconds tick about eleven.
// An engine that looks at its channel every 10 ms instead runs a hundred.
inline constexpr std::uint64_t kRuhendeZyklenProSekunde = 3;
inline constexpr std::uint64_t kVerbundenRuhendeZyklenProSekunde = 12;

// Engine cycles run while the loop waits `ms` of program time.
inline std::uint64_t ZyklenWaehrend(comm::Protokollengine& engine, ui::Loop& loop,
                                    std::int64_t ms) {
    const std::uint64_t vorher = engine.ZyklenGelaufen();
    loop.WaitFor(ms);
    return engine.ZyklenGelaufen() - vorher;
}

// The engine rested over the next `sekunden` seconds of program time, with or without a link.
inline bool EngineRuhtUeber(comm::Protokollengine& engine, ui::Loop& loop, bool verbunden = false,
                            int sekunden = 3) {
    const std::uint64_t jeSekunde =
        verbunden ? kVerbundenRuhendeZyklenProSekunde : kRuhendeZyklenProSekunde;
    return ZyklenWaehrend(engine, loop, sekunden * 1000LL) <=
           jeSekunde * static_cast<std::uint64_t>(sekunden);
}

}  // namespace testsupport
