#pragma once
// The notice that a connect has found its machine, for work a lost link owes the machine (a
// tester's outputs left on), which must reach it before any window posts. A connect routine
// that returns with the link up asks for it; it comes once the connect is complete
// (comm::VerbindungVollstaendig): at once on the serial route, on the second library's route
// only after the identification has named the family and the type. Until then it waits in the
// loop; the link ending first (a drop, or a click that ends it on purpose) cancels it.
//
// Each such connect opens a new session. An observer's work may still wait when the link drops
// and the technician connects again (a notice above it keeps the lost-link message, and so the
// wait, on the stack): once another session has opened, that work is over, whatever its waits
// see, and the new session's notice does it afresh.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/scheduler.h"

namespace state {
struct Programm;
}
namespace ui {
class Loop;
}

namespace shell {

class Verbindungsaufbaumeldung {
public:
    // `kanalOffen`: the channel to the machine is open (on whichever route).
    Verbindungsaufbaumeldung(state::Programm& p, ui::Loop& loop, std::function<bool()> kanalOffen)
        : p_(p), loop_(loop), kanalOffen_(std::move(kanalOffen)) {}
    ~Verbindungsaufbaumeldung() { Abbrechen(); }
    Verbindungsaufbaumeldung(const Verbindungsaufbaumeldung&) = delete;
    Verbindungsaufbaumeldung& operator=(const Verbindungsaufbaumeldung&) = delete;

    // Each observer runs its work through the handler door with its own window.
    void Abonnieren(std::function<void()> beobachter) {
        beobachter_.push_back(std::move(beobachter));
    }
    // A connect routine has returned: with the link up the observers run once the connect is
    // complete, now or later.
    void Anfordern();
    // The link ends on purpose: a notice still waiting goes.
    void Abbrechen();
    // Counts the connects that came back with the link up.
    std::uint64_t Sitzung() const { return sitzung_; }

private:
    bool LinkSteht() const;
    void Melden();

    state::Programm& p_;
    ui::Loop& loop_;
    std::function<bool()> kanalOffen_;
    std::vector<std::function<void()>> beobachter_;
    platform::CallbackId wache_ = 0;
    std::uint64_t sitzung_ = 0;
};

}  // namespace shell
