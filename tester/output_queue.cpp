/*
 * Holds pending codes in sending order, the next one at the front.
 */
#include "tester/output_queue.h"

namespace tester {

void Ausgabewarteschlange::Klick(const Ausgabecode& a) {
    for (Ausgabecode& e : codes_) {
        if (e.ausgang == a.ausgang) {
            // The new code keeps the old one's place in the queue.
            e = a;
            return;
        }
    }
    codes_.push_back(a);
}

// Codes are taken as given; the caller must pass each output once.
void Ausgabewarteschlange::AlleErsetzen(std::span<const Ausgabecode> codes) {
    codes_.assign(codes.begin(), codes.end());
}

std::optional<Ausgabecode> Ausgabewarteschlange::Entnehmen() {
    if (codes_.empty()) return std::nullopt;
    Ausgabecode a = codes_.front();
    codes_.pop_front();
    return a;
}

std::optional<Ausgabecode> Ausgabewarteschlange::Eintrag(std::size_t i) const {
    if (i >= codes_.size()) return std::nullopt;
    return codes_[i];
}

}  // namespace tester
