#pragma once
// The error archive of the standard family: one grid per module position of the head's archive
// area, read slot by slot for the present modules, cleared as a whole in seven writes.
#include <array>
#include <memory>

#include "status/archive_window.h"
#include "status/standard_archive_decoding.h"

namespace shell {
class Anwendung;
}

namespace status {

class frmErrorArchiv final : public Fehlerarchivfenster {
public:
    static constexpr int kGitter = 8;
    static constexpr int kZaehler = 9;

    frmErrorArchiv(ui::App& app, shell::Anwendung& anwendung);
    frmErrorArchiv(ui::App& app, shell::Fensterumgebung& umgebung);

    void FehlerarchivLesen();
    void ArchivLayout();

    // One per slot reader; the two drive readers count apart.
    std::array<int, kZaehler> SimulationsZaehler{};

protected:
    int Hilfekontext() const override { return 40; }
    double Hoehenanteil() const override { return 0.98; }
    void GitterAnlegen() override;
    void BeiAktivierung() override { SimulationsZaehler.fill(0); }
    void Layout() override { ArchivLayout(); }
    std::string Lesetext() const override;
    void Einlesen() override { FehlerarchivLesen(); }
    void ZeilenLeeren() override;
    Loeschergebnis Loeschen() override;
    void NachLoeschen(bool ja, Loeschergebnis ergebnis) override;
    void SchliessenWarten() override { AufAnfrageWarten(3); }

private:
    // The slot reader of one row of the slot table, with its simulation counter.
    void ArchivSlotLesen(const ArchivSlot& slot, int zaehler);
};

}  // namespace status
