#pragma once
// What the engine and the mode routines use of the main window (comm::Fensterdienste): the
// poll-tick timer, the byte channel's input, the family label, two menus and the caption.
#include "comm/engine_hooks.h"

namespace shell {

class Anwendung;

class HauptfensterDienste final : public comm::Fensterdienste {
public:
    explicit HauptfensterDienste(Anwendung& anwendung) : a_(anwendung) {}

    std::int32_t PollIntervall() const override;
    void PollIntervallSetzen(std::int32_t ms) override;
    void PollTaktNeuStarten() override;
    void EingangLeeren() override;
    void FamilienLabelZeigen() override;
    void FamilienLabelRahmenAnpassen() override;
    void ServiceMenueFreigeben() override;
    void SeriennummerMenueZeigen() override;
    void TitelNeuAufbauen() override;

private:
    Anwendung& a_;
};

}  // namespace shell
