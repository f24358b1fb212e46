#pragma once
// The seconds counters Sekunden and Sekunden2 of the main window's 1 s timer run 0..30000; the
// tick after 30000 gives 0. A wait that compares the counter with a start value must count
// across that wrap, which SekundenSeit does.
#include <cstdint>

namespace comm {

inline constexpr std::int16_t SekundenHoechstwert = 30000;
inline constexpr std::int32_t SekundenPeriode = SekundenHoechstwert + 1;

// One tick of the 1 s timer for one counter.
constexpr std::int16_t SekundenWeiter(std::int16_t zaehler) {
    return zaehler >= SekundenHoechstwert ? std::int16_t{0}
                                          : static_cast<std::int16_t>(zaehler + 1);
}

// Ticks from `start` to `jetzt` (both 0..30000) across the wrap: as many as a wait that counts
// each change of the counter would have seen, up to one full period.
constexpr std::int32_t SekundenSeit(std::int16_t start, std::int16_t jetzt) {
    return ((static_cast<std::int32_t>(jetzt) - start) % SekundenPeriode + SekundenPeriode) %
           SekundenPeriode;
}

// Counts the ticks of a seconds counter while a wait runs, by its changes: right across the wrap
// and also when a connection drop sets the counter back to 0 meanwhile. Call Vergangen() from
// the wait's test, once per turn.
class Sekundenzaehlung {
public:
    explicit Sekundenzaehlung(const std::int16_t& zaehler) : zaehler_(zaehler), letzter_(zaehler) {}

    std::int32_t Vergangen() {
        if (zaehler_ != letzter_) {
            letzter_ = zaehler_;
            ++vergangen_;
        }
        return vergangen_;
    }

private:
    const std::int16_t& zaehler_;
    std::int16_t letzter_;
    std::int32_t vergangen_ = 0;
};

}  // namespace comm
