#pragma once
// STM32_Kompakt_Parameter: the STM32 compact controller's editor (family 6, machine type 40).
// The 128-byte block from address 16 is read in two chunks and written in two 64-byte writes
// after the controller reported service mode, which is asked for once the questions before a
// write were answered yes; its checksum byte (128) stays in the image. Service mode is left
// when the window closes.
#include "parameter/single_editor.h"

namespace parameter {

class STM32_Kompakt_Parameter final : public Einzeleditor {
public:
    STM32_Kompakt_Parameter(ui::App& app, shell::Anwendung& anwendung);

protected:
    int HilfeKontext() const override { return 460; }
    void TypEinrichten() override;
    Modelldateien Dateien() const override;
    Leseauftrag Listenauftrag() const override;
    void ListeGelesen() override;
    int Pruefsummenzeile() const override { return 128; }
    int LetzteZeile() const override { return ListenZeilen; }
    int Gitterzeilen() const override { return ListenZeilen + 2; }
    std::size_t Dateilaenge() const override { return 128; }
    int Speicheranzahl() const override { return 128; }
    Standardfehlt BeiFehlendemStandard() const override { return Standardfehlt::Leeren; }
    int Leerlaenge() const override { return 129; }
    std::vector<Stueck> Lesestuecke() const override;
    std::vector<Stueck> Schreibstuecke() const override;
    bool AlleStueckeSenden() const override { return true; }
    std::optional<Stueck> Zaehlerstueck() const override;
    bool ServiceVorVergleich(std::uint64_t start) override;
    void BeimSchliessen() override;

private:
    bool serviceAngefordert_ = false;  // this opening asked the controller for service mode
};

}  // namespace parameter
