#pragma once
// The error archive of the hybrid controller: the last four errors the head keeps in its RAM,
// newest first, cleared in one write.
#include <memory>

#include "status/archive_window.h"
#include "status/hybrid_archive_decoding.h"

namespace shell {
class Anwendung;
}

namespace status {

class hybridErrorArchiv final : public Fehlerarchivfenster {
public:
    hybridErrorArchiv(ui::App& app, shell::Anwendung& anwendung);
    hybridErrorArchiv(ui::App& app, shell::Fensterumgebung& umgebung);

    void HybridFehlerarchivLesen() { RefreshButton_Click(); }
    void HybridArchivLesen();
    void HybridArchivLayout();

    int SimulationsZaehler = 0;

protected:
    int Hilfekontext() const override { return 340; }
    double Hoehenanteil() const override { return 0.55; }
    void GitterAnlegen() override;
    void BeiAktivierung() override;
    void Layout() override { HybridArchivLayout(); }
    std::string Lesetext() const override;
    void Einlesen() override { HybridArchivLesen(); }
    void ZeilenLeeren() override;
    Loeschergebnis Loeschen() override;
    void NachLoeschen(bool ja, Loeschergebnis ergebnis) override;
};

}  // namespace status
