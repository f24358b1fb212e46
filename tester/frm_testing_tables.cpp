/*
 * Works out from the constant tables and the connected machine how the grid rows appear, and which
 * output gates the statistics of a slot. Analogarten and Digitalarten give one row kind per slot,
 * 50 and 25 of them, and Unbenutzt turns both lists into the not-in-use marks. TorVon stands apart
 * from these and needs just the machine kind and the slot.
 */
#include "tester/frm_testing_tables.h"

namespace tester::standard {

namespace {
constexpr int kAnalog = 50;
constexpr int kDigital = 25;
}  // namespace

// The slot must be 0 or more: -1 fills the free places of the slot lists and would match one of
// them.
Tor TorVon(bool typ2, int slot) {
    if (!typ2 && slot >= 17 && slot < 20) return {Tor::Art::Hub, slot - 17};
    const auto suchen = [slot](const auto& antriebe) -> Tor {
        for (std::size_t i = 0; i < antriebe.size(); ++i) {
            // Frame 10 of kAntriebeA also lists slot 13 but is Nie; that slot belongs to frame 0.
            if (antriebe[i].wann == Wann::Nie) continue;
            for (std::int8_t s : antriebe[i].slots)
                if (s == slot) return {Tor::Art::Antrieb, static_cast<int>(i)};
        }
        return {};
    };
    return typ2 ? suchen(kAntriebeB) : suchen(kAntriebeA);
}

std::vector<Zeilenart> Analogarten(const state::Programm& p) {
    std::vector<Zeilenart> a(kAnalog, Zeilenart::Fueller);
    if (p.maschine.Maschinentyp == 2) {
        for (std::size_t s = 0; s < kAnalogB.size(); ++s) a[s] = Zeilenart::Benannt;
        return a;
    }
    for (std::size_t s = 0; s < kAnalogA.size(); ++s) {
        const Wann w = kAnalogA[s].wann;
        // Slots 34 and 35 keep their blank rows on this screen.
        a[s] = w == Wann::Nie ? Zeilenart::Leer
                              : (Gilt(p, w) ? Zeilenart::Benannt : Zeilenart::Versteckt);
    }
    return a;
}

std::vector<Zeilenart> Digitalarten(const state::Programm& p) {
    std::vector<Zeilenart> d(kDigital, Zeilenart::Fueller);
    const bool b = p.maschine.Maschinentyp == 2;
    for (std::size_t k = 0; k < kDigitalA.size(); ++k) {
        const Wann w = b ? kDigitalB[k].wann : kDigitalA[k].wann;
        d[k] = Gilt(p, w) ? Zeilenart::Benannt : Zeilenart::Versteckt;
    }
    return d;
}

std::vector<bool> Unbenutzt(const std::vector<Zeilenart>& analog,
                            const std::vector<Zeilenart>& digital) {
    std::vector<bool> u(76, false);
    // A blank row such as slot 34 counts as unused too. The digital marks follow from index 50.
    for (std::size_t s = 0; s < analog.size(); ++s) u[s] = analog[s] != Zeilenart::Benannt;
    for (std::size_t k = 0; k < digital.size(); ++k) u[50 + k] = digital[k] != Zeilenart::Benannt;
    return u;
}

}  // namespace tester::standard
