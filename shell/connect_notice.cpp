#include "shell/connect_notice.h"

#include "comm/connect_complete.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace shell {

bool Verbindungsaufbaumeldung::LinkSteht() const {
    return p_.verbindung.Online == 1 && kanalOffen_();
}

void Verbindungsaufbaumeldung::Anfordern() {
    Abbrechen();
    if (!LinkSteht()) return;
    ++sitzung_;
    if (comm::VerbindungVollstaendig(p_)) {
        Melden();
        return;
    }
    // Looked at in every turn of the loop: the identification's answers and a drop are loop
    // work, so the wait needs no wake-up of its own.
    wache_ = loop_.When(
        [this] {
            return p_.verbindung.Online != 1 || (comm::VerbindungVollstaendig(p_) && LinkSteht());
        },
        [this] {
            wache_ = 0;
            if (LinkSteht()) Melden();
        });
}

void Verbindungsaufbaumeldung::Abbrechen() {
    if (wache_ == 0) return;
    loop_.Cancel(wache_);
    wache_ = 0;
}

void Verbindungsaufbaumeldung::Melden() {
    for (const auto& beobachter : beobachter_) beobachter();
}

}  // namespace shell
