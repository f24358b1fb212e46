#pragma once
// The combined error archive of the hybrid module and the STM32 head: fifteen records of the
// head and all its modules in one block, read at once; a clear writes the first record's two
// leading bytes.
#include <memory>
#include <string>

#include "status/archive_window.h"
#include "status/combined_archive_decoding.h"

namespace status {

class Kombiarchivfenster : public Fehlerarchivfenster {
public:
    enum class Familie { Hybridmodul, Stm32Kopf };

    Kombiarchivfenster(ui::App& app, std::string name, shell::Fensterumgebung& umgebung,
                       Familie familie);

    void KombiArchivLesen() { RefreshButton_Click(); }
    void KombiArchivLayout();
    // The block reader of the family.
    void HybridmodulArchivLesen();
    void Stm32KopfArchivLesen();

    int SimulationsZaehler = 0;
    int SimulationsModulart = 0;  // STM32 head: module kind of the last simulated row

protected:
    int Hilfekontext() const override { return 340; }
    double Hoehenanteil() const override { return 0.90; }
    void GitterAnlegen() override;
    void BeiAktivierung() override { SimulationsZaehler = 0; }
    void Layout() override { KombiArchivLayout(); }
    std::string Lesetext() const override;
    void Einlesen() override;
    void ZeilenLeeren() override;
    Loeschergebnis Loeschen() override;
    void SchliessenWarten() override { AufAnfrageWarten(0); }

private:
    std::uint8_t Modul() const { return familie_ == Familie::Hybridmodul ? 0 : 1; }
    // Reads the block; none when the read ended without data.
    bool BlockLesen(std::array<KombiEintrag, kKombiEintraege>& eintraege);
    void ZeileSchreiben(int zeile, const KombiZeile& z);

    Familie familie_;
};

}  // namespace status
