#pragma once
// STM32_Kompakt_Werkparameter: the STM32 compact controller (machine types 40 and 41). Its
// block is 128 bytes at addresses 16..143 of the head node, moved in two chunks of 64 bytes: 5
// and 11 over the CAN route, 7 and 13 over the serial port. Activation hands the model's
// parameter list to the CAN library when that route is active. Stm32KompaktServiceModusEin
// gives up after 10 s: outside the offline test mode no module is then handled. Every run that
// asked for service mode leaves it by the controller's command word, however it ended (done,
// Abbruch, the window closed), also when the controller had not yet reported it.
#include "factory/single_block_window.h"

namespace factory {

class STM32_Kompakt_Werkparameter final : public Einzelblockfenster {
public:
    STM32_Kompakt_Werkparameter(ui::App& app, shell::Anwendung& anwendung);

protected:
    bool TypPasst(int maschinentyp) const override;
    void NachPruefung() override;
    std::size_t Blocklaenge() const override;
    bool ModulblockLesen(const Werkmodul& m) override;
    bool ArchivDateiWrite(const Werkmodul& m) override;
    bool ServicemodusBetreten(bool archivieren) override;
    void ServicemodusVerlassen() override;

private:
    bool serviceAngefordert_ = false;
};

}  // namespace factory
