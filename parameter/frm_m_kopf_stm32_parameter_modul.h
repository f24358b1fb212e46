#pragma once
// M_KopfSTM32_Parameter_Modul: the parameter editor of the STM32 head family. The head's block
// (module 1, 264 bytes, 16-bit commands 5 and 11) or a bus module's (33 bytes, 8-bit commands 7
// and 13 at its bus address); also the charger (node 2) of the Dravlon type 35, reached from
// address 16 in the single-controller command set. Values are shown by head class: class 1 (and
// the charger) (x - o) * f, classes 2 and 3 x * f + o.
#include "parameter/module_block_editor.h"

namespace parameter {

class M_KopfSTM32_Parameter_Modul final : public Blockeditor {
public:
    M_KopfSTM32_Parameter_Modul(ui::App& app, shell::Anwendung& anwendung);

    void StandardLaden() override;
    void ModultypDefine() override;

    std::vector<Stueck> Lesestuecke() const override;
    std::vector<Stueck> Schreibstuecke() const override;

    // The default file was exactly CrcPosition bytes long.
    bool OhneCrc = false;

protected:
    std::int16_t ZeilenBestimmen() const override;
    bool OhneParameter() const override;
    void ServiceModusAnfordern() override;
    void RahmenZurueck() override;
    bool Sonderzeilen() const override;
    double AnzeigeWert(int zeile) const override;
    double GrenzeAnzeige(int zeile, double roh) const override;
    double RohAusEingabe(int zeile, double eingabe) const override;
    void Angenommen(int /*zeile*/) override {}
    bool PruefsummeLesen() const override { return !Kopf(); }
    void VorSchreiben() override;
    bool Nachschreiben() override;

private:
    bool Kopf() const { return ModulTyp() == 1 && !DravlonLader(); }
    bool DravlonLader() const;
    // Head classes 2 and 3 scale x * f + o; class 1 and the charger (x - o) * f.
    bool MitOffsetAddiert() const;
    // Folder, Dateiendung, CrcPosition and Rootpfad of the current module.
    std::string OrdnerSetzen();
};

}  // namespace parameter
