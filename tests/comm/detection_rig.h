#pragma once
// Detection and the single-controller connect routines on the engine's rig: the simulated
// machine behind the serial route (and further ones behind the library routes), the family
// scroll bar of the test window as the selector, and a click on the computer picture.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "comm/link_routines.h"
#include "comm/machine_detection.h"
#include "comm/seconds_counter.h"
#include "sim/telegram.h"
#include "tests/comm/engine_rig.h"

namespace enginetest {

// The scroll bar moved without the link reset, the developer menu, redraw and machine picture.
class TestErkennungsfenster final : public comm::Erkennungsfenster {
public:
    TestErkennungsfenster(Testhauptfenster& f, state::Programm& p) : f_(f), p_(p) {}
    void FamilienwahlSetzen(int position) override {
        f_.VScroll.SetValue(position);
        p_.maschine.Steuerungsfamilie =
            static_cast<std::int16_t>(comm::FamilieDerPosition(position));
        f_.FamilienLabelZeigen();
    }
    void EinzelsteuerungMenueZeigen() override { ++einzelMenue; }
    void NeuZeichnen(bool an) override { neuZeichnenAus += an ? -1 : 1; }
    void MaschinenbildAktualisieren() override { ++maschinenbild; }
    void OfflineTestmodusUmschalten() override { ++offlineUmgeschaltet; }

    int einzelMenue = 0;
    int neuZeichnenAus = 0;  // offs minus ons: 0 once every routine switched it on again
    int maschinenbild = 0;
    int offlineUmgeschaltet = 0;

private:
    Testhauptfenster& f_;
    state::Programm& p_;
};

class DetectionTest : public EngineTest {
protected:
    explicit DetectionTest(sim::Family familie = sim::Family::Standard,
                           std::optional<int> typ = std::nullopt)
        : EngineTest(familie, {}, typ) {
        routinen.beiHybridVerbinden = [this] { erkennung.HybridVerbinden(); };
    }

    // The family scroll bar as a person leaves it before clicking (no link to reset yet).
    void FamilieWaehlen(int position) { erkennungsfenster.FamilienwahlSetzen(position); }
    void Klick() { erkennung.DisplayComputerKlick(); }

    // The machine behind the CAN route once the library has started it.
    void CanMaschineMit(std::function<void(sim::Machine&)> einrichten) {
        loop.When([this] { return canMaschine != nullptr; },
                  [this, einrichten] { einrichten(canMaschine->maschine); });
    }
    void QtrvMaschineMit(std::function<void(sim::Machine&)> einrichten) {
        loop.When([this] { return qtrvMaschine != nullptr; },
                  [this, einrichten] { einrichten(qtrvMaschine->maschine); });
    }
    std::string Zustand() const { return fenster->Label_on_offline.Caption(); }
    bool KanalOffen() { return kanal.getComOpen(); }

    // From now on every change of the channel's open state, with its time.
    struct Kanalwechsel {
        std::int64_t ms;
        bool offen;
    };
    void KanalBeobachten() {
        const bool offen = KanalOffen();
        loop.When([this, offen] { return KanalOffen() != offen; },
                  [this] {
                      kanalwechsel.push_back({Now(), KanalOffen()});
                      KanalBeobachten();
                  });
    }
    std::vector<Kanalwechsel> kanalwechsel;
    // From now on every time the seconds counter is set back to 0 (a routine starting a timed
    // wait, a drop), not counting its wrap.
    void SekundenBeobachten() {
        const std::int16_t stand = p.protokoll.Sekunden;
        loop.When([this, stand] { return p.protokoll.Sekunden != stand; },
                  [this, stand] {
                      if (p.protokoll.Sekunden == 0 && stand != comm::SekundenHoechstwert)
                          sekundenNull.push_back(Now());
                      SekundenBeobachten();
                  });
    }
    std::vector<std::int64_t> sekundenNull;
    // The time detection gave up, once it has.
    void AufgabeBeobachten() {
        loop.When([this] { return p.erkennung.ErkennungTimeout == state::kWahr; },
                  [this] { aufgegebenMs = Now(); });
    }
    std::int64_t aufgegebenMs = -1;

    TestErkennungsfenster erkennungsfenster{*fenster, p};
    comm::Maschinenerkennung erkennung{
        comm::Erkennungsanschluesse{p, engine, kanal, *fenster, erkennungsfenster, loop}};
};

}  // namespace enginetest
