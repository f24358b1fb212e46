#pragma once
// The error archive of the Dravlon and STM32 compact controllers: the short archive on the
// serial route, the long one on the CAN route; cleared inside the Dravlon service mode.
#include <memory>
#include <optional>
#include <string>

#include "status/archive_window.h"
#include "status/compact_archive_decoding.h"

namespace status {

class Kompaktarchivfenster : public Fehlerarchivfenster {
public:
    enum class Familie { Dravlon, Stm32Kompakt };

    Kompaktarchivfenster(ui::App& app, std::string name, shell::Fensterumgebung& umgebung,
                         Familie familie);

    void KompaktFehlerarchivLesen() { RefreshButton_Click(); }
    void KompaktArchivLesen();
    void KompaktArchivLayout();

    std::int32_t ArchivAdresse = kKurzarchivAdresse;
    int SimulationsZaehler = 0;

protected:
    int Hilfekontext() const override { return 540; }
    double Hoehenanteil() const override { return 0.65; }
    void GitterAnlegen() override;
    void BeiAktivierung() override;
    void Layout() override { KompaktArchivLayout(); }
    std::string Lesetext() const override;
    void Einlesen() override { KompaktArchivLesen(); }
    void ZeilenLeeren() override;
    Loeschergebnis Loeschen() override;
    void SchliessenWarten() override { AufAnfrageWarten(0); }

private:
    bool Lang() const;
    std::optional<KompaktSpalten> Spalten() const;

    Familie familie_;
};

}  // namespace status
