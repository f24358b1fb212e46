#pragma once
// DravlonParameter: the Dravlon controller's editor (family 3, machine types 30..35). 128 bytes
// from address 16, or 238 on the CAN route or in supervisor mode, read in chunks of 64 with 5
// (CAN) or 7 (serial); written in the route's fixed segments with 11 or 13 once anything in
// them changed, after the controller was put into service mode. Rows may be 32 bits wide.
#include "parameter/single_editor.h"

namespace parameter {

class DravlonParameter final : public Einzeleditor {
public:
    DravlonParameter(ui::App& app, shell::Anwendung& anwendung);

    int ParameterLaenge = 128;  // fixed at the first activation after opening
    std::string CanListenPfad;

protected:
    int HilfeKontext() const override { return 560; }
    void TypEinrichten() override;
    Modelldateien Dateien() const override;
    Leseauftrag Listenauftrag() const override;
    void ListeGelesen() override;
    bool Mit32Bit() const override { return true; }
    int Pruefsummenzeile() const override { return 32; }
    int LetzteZeile() const override { return ParameterLaenge - 1; }
    int Gitterzeilen() const override { return ParameterLaenge + 2; }
    ui::Twips Gitterrand() const override { return 330; }
    std::size_t Dateilaenge() const override { return 128; }
    int Speicheranzahl() const override { return 128; }
    Standardfehlt BeiFehlendemStandard() const override { return Standardfehlt::Leeren; }
    int Leerlaenge() const override { return ParameterLaenge; }
    std::vector<Stueck> Lesestuecke() const override;
    std::vector<Stueck> Schreibstuecke() const override;
    bool AlleStueckeSenden() const override { return true; }
    std::optional<Stueck> Zaehlerstueck() const override;
    std::string Einheit(int zeile) const override;
    void VorErstemStueck() override;
    void ServiceNachSchreiben() override;

private:
    std::string CanListe() const;
};

}  // namespace parameter
