/*
 * Lets the bus-configuration views work on the running program by forwarding each request to the
 * application or to its main window. The adapter holds nothing but a reference, so state, loop and
 * libraries stay the application's own.
 */
#include "status/application_environment.h"

#include "shell/application.h"
#include "shell/frm_service.h"

namespace status {

namespace {

class Programmansicht final : public Ansichtsumgebung {
public:
    explicit Programmansicht(shell::Anwendung& a) : a_(a) {}

    state::Programm& P() override { return a_.P(); }
    ui::Loop& Loop() override { return a_.Loop(); }
    void RahmenZeigen() override {
        // The main window is looked up anew at each call, so no pointer to it is kept between
        // calls.
        shell::frmService& h = a_.Fenster<shell::frmService>();
        h.Frame_on_offline.SetVisible(true);
        h.FrameToolbox.SetVisible(true);
    }
    void PollTaktSetzen(std::int32_t ms) override {
        a_.Fenster<shell::frmService>().Timer2.SetInterval(ms);
    }
    void HilfeDateiSetzen(const std::string& datei) override {
        shell::frmService& h = a_.Fenster<shell::frmService>();
        h.CommonDialog1.SetHelpFile(datei);
        h.CommonDialog1.SetHelpCommand(3);
    }
    platform::vendor::DlnexLibrary& Dlnex() override { return a_.Dlnex(); }
    platform::vendor::QtrvLibrary& Qtrv() override { return a_.Qtrv(); }

private:
    shell::Anwendung& a_;
};

}  // namespace

// The caller owns the adapter, which must not outlive `anwendung`.
std::unique_ptr<Ansichtsumgebung> Programmumgebung(shell::Anwendung& anwendung) {
    return std::make_unique<Programmansicht>(anwendung);
}

}  // namespace status
