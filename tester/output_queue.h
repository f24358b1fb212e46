#pragma once
// The output codes a tester has yet to send: at most one per output, so a click can neither
// lose the code of another output nor send a code its option no longer shows. A click replaces
// the pending code of its output, else it queues at the end; all-off replaces the whole queue.
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

namespace tester {

struct Ausgabecode {
    int ausgang = 0;         // the tester's own numbering of its outputs
    std::int16_t code = 0;   // 0 too: a module output whose off code is 0
    std::uint8_t modul = 0;  // the node the code goes to
};

class Ausgabewarteschlange {
public:
    void Klick(const Ausgabecode& a);
    void AlleErsetzen(std::span<const Ausgabecode> codes);
    void Leeren() { codes_.clear(); }

    bool Leer() const { return codes_.empty(); }
    std::size_t Groesse() const { return codes_.size(); }
    const Ausgabecode& Kopf() const { return codes_.front(); }
    std::optional<Ausgabecode> Entnehmen();
    // Entry i (0 = next to go), or none.
    std::optional<Ausgabecode> Eintrag(std::size_t i) const;

private:
    std::deque<Ausgabecode> codes_;
};

}  // namespace tester
