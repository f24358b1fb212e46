#pragma once
// M_Hybridmodul_Parameter_Modul: the parameter editor of the hybrid-module family (type 50).
// The head (module 0) is read in 64-byte pieces from 64 up and written in five pieces with
// 16-bit addresses; a module block is 33 bytes, 64 in supervisor mode, where the two hybrid
// modules also show their word area (HybridWerte) from row 64, which no write sends. A missing
// or short default file is made from the built-in defaults with its checksum.
#include "parameter/module_block_editor.h"

namespace parameter {

class M_Hybridmodul_Parameter_Modul final : public Blockeditor {
public:
    M_Hybridmodul_Parameter_Modul(ui::App& app, shell::Anwendung& anwendung);

    void StandardLaden() override;
    void ModultypDefine() override;

    std::vector<Stueck> Lesestuecke() const override;
    std::vector<Stueck> Schreibstuecke() const override;

protected:
    std::int16_t ZeilenBestimmen() const override;
    bool OhneParameter() const override { return ModulTyp() == 13; }
    void RahmenZurueck() override;
    bool SonderAnzeige() const override { return false; }
    double AnzeigeWert(int zeile) const override;
    std::string RohText(int zeile) const override;
    void Angenommen(int /*zeile*/) override {}

private:
    // A row of the word area of the two hybrid modules.
    bool Wortzeile(int zeile) const;
    // ModellOrdner, Rootpfad, Dateiendung and CrcPosition; the default file's path.
    std::string OrdnerSetzen();
    // StandardwerteAnlegen: the defaults and their checksum into the image and the file.
    platform::FileError StandardwerteAnlegen(const std::string& datei);
};

}  // namespace parameter
