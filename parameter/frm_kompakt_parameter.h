#pragma once
// kompaktParameter: the compact controller's editor (family 2, machine types 20 and 21). The
// area from address 16 is read at once with 7; the parameter block and up to four further
// blocks are written with 13, each only when it changed. The block's checksum byte is kept in
// the image and never written. A controller up to software 32 is switched by the technician,
// prompted before the first block and after the write.
#include "parameter/single_editor.h"

namespace parameter {

class kompaktParameter final : public Einzeleditor {
public:
    kompaktParameter(ui::App& app, shell::Anwendung& anwendung);

    int BereichsLaenge = 66;  // bytes read from address 16

protected:
    int HilfeKontext() const override { return 460; }
    void TypEinrichten() override;
    Modelldateien Dateien() const override;
    Leseauftrag Listenauftrag() const override;
    int Pruefsummenzeile() const override;
    int LetzteZeile() const override { return BereichsLaenge; }
    int Gitterzeilen() const override { return 100; }
    std::size_t Dateilaenge() const override {
        return static_cast<std::size_t>(Pruefsummenzeile());
    }
    int Speicheranzahl() const override { return 32; }
    Standardfehlt BeiFehlendemStandard() const override { return Standardfehlt::Anlegen; }
    void StandardwerteAnlegen() override;
    std::vector<Stueck> Lesestuecke() const override;
    std::vector<Stueck> Schreibstuecke() const override;
    bool GelesenStimmt() const override;
    bool ServiceVorVergleich(std::uint64_t start) override;
    void VorErstemStueck() override;
    void NachErfolg() override;
    void ServiceNachSchreiben() override;
};

}  // namespace parameter
