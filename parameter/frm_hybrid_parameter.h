#pragma once
// hybridParameter: the hybrid controller's editor (family 1, machine types 10..12). The 78
// parameter words lie at address 16 of the head node, read with 25 and written with 27 as one
// block; six rows are shown relative to word 30. A head from software 19 on is put into service
// mode around a write.
#include "parameter/single_editor.h"

namespace parameter {

class hybridParameter final : public Einzeleditor {
public:
    hybridParameter(ui::App& app, shell::Anwendung& anwendung);

protected:
    int HilfeKontext() const override { return 360; }
    void TypEinrichten() override;
    Modelldateien Dateien() const override;
    Leseauftrag Listenauftrag() const override;
    bool Woerter() const override { return true; }
    int LetzteZeile() const override { return 78; }
    int Gitterzeilen() const override { return 100; }
    std::size_t Dateilaenge() const override { return 156; }
    int Speicheranzahl() const override { return 32; }
    Standardfehlt BeiFehlendemStandard() const override { return Standardfehlt::Anlegen; }
    void StandardwerteAnlegen() override;
    std::vector<Stueck> Lesestuecke() const override;
    std::vector<Stueck> Schreibstuecke() const override;
    bool Skaliert(int zeile) const override;
    bool ServiceVorVergleich(std::uint64_t start) override;
    void ServiceNachSchreiben() override;
};

}  // namespace parameter
