/*
 * Shows the hybrid controller's errors in a single grid and clears them in the controller.
 * GitterAnlegen creates that grid at index 0, which layout, reading and emptying all rely on.
 * HybridArchivLesen fetches the block from the head address and decodes it, or takes simulated
 * entries when offline. Loeschen writes zeros over the same block and gives the line free again.
 */
#include "status/frm_hybrid_error_archiv.h"

#include <array>

#include "shell/application.h"
#include "state/programm.h"
#include "comm/mailbox_sharing.h"

namespace status {

using namespace state;

namespace {

// One more than the entries, for the heading in row 0.
constexpr int kHybridZeilen = kHybridEintraege + 1;
constexpr std::array<int, 5> kHybridKoepfe{0, 1, 2, 3, 4};
// Column 2, which receives the error code, has a share of 0; the other four add up to 99.
constexpr std::array<int, 5> kHybridProzent{8, 26, 0, 20, 45};

}  // namespace

hybridErrorArchiv::hybridErrorArchiv(ui::App& app, shell::Anwendung& anwendung)
    : hybridErrorArchiv(app, anwendung.Umgebung()) {}

hybridErrorArchiv::hybridErrorArchiv(ui::App& app, shell::Fensterumgebung& umgebung)
    : Fehlerarchivfenster(app, "hybridErrorArchiv", umgebung) {}

void hybridErrorArchiv::GitterAnlegen() {
    ui::Frame& f = FrameErrortabelle.Add(0);
    ErrorTabelle.Add(0).SetContainer(&f);
    LabelErrorTabelle.Add(0).SetContainer(&f);
}

void hybridErrorArchiv::BeiAktivierung() {
    SimulationsZaehler = 0;
    // Only an activation before the layout exists resets the tester stop; later ones leave it
    // alone. The simulation counter restarts each time.
    if (!LayoutErstellt()) P().tester.TesterStop = kFalsch;
}

void hybridErrorArchiv::HybridArchivLayout() {
    EinzelLayout(90, kHybridKoepfe, kHybridProzent, kHybridZeilen, 600, "  " + Text(10, 2) + "  ");
}

std::string hybridErrorArchiv::Lesetext() const {
    return Text(1, 12) + " " + Text(10, 2) + " " + Text(3, 12);
}

void hybridErrorArchiv::HybridArchivLesen() {
    const Programm& p = P();
    // If the read fails, the rows keep what they showed.
    if (!ArchivLesen(25, p.module.KopfAdresse, kHybridArchivAdresse, kHybridArchivLaenge, false))
        return;
    // Offline the mailbox buffer is not looked at, as it holds no answer from a machine.
    const HybridArchiv archiv =
        Offline() ? HybridSimulation(SimulationsZaehler)
                  : HybridEintraege(std::span(p.postfach.LeseDaten.data(), kHybridArchivLaenge));
    const auto zeilen = HybridZeilen(archiv);
    ui::FlexGrid& g = ErrorTabelle[0];
    for (std::size_t j = 0; j < zeilen.size(); ++j) {
        const int zeile = static_cast<int>(j) + 1;
        g.SetTextMatrix(zeile, 3, zeilen[j].zeitstempel);
        g.SetTextMatrix(zeile, 2, zeilen[j].code);
        g.SetTextMatrix(zeile, 1, Zelle(zeilen[j].bezeichnung));
        g.SetTextMatrix(zeile, 4, Zelle(zeilen[j].fehlertext));
    }
}

void hybridErrorArchiv::ZeilenLeeren() {
    for (int z = 1; z < kHybridZeilen; ++z) {
        for (int s = 1; s < 5; ++s) ErrorTabelle[0].SetTextMatrix(z, s, "");
    }
}

Loeschergebnis hybridErrorArchiv::Loeschen() {
    Programm& p = P();
    const std::array<std::uint8_t, kHybridArchivLaenge> nullen{};
    const Loeschergebnis ergebnis =
        ArchivSchreiben(27, p.module.KopfAdresse, kHybridArchivAdresse, nullen, 27, 28, false);
    // The result is kept in a variable so that the line is released whether or not the write
    // succeeded.
    comm::LeitungFreigeben(p);
    return ergebnis;
}

// The clear shows nothing in the status line unless it failed.
void hybridErrorArchiv::NachLoeschen(bool ja, Loeschergebnis ergebnis) {
    if (ja && !Offline() && ergebnis != Loeschergebnis::Fertig) FehlschlagZeigen();
}

}  // namespace status
