/*
 * Connects the error-archive windows to the running application: state, loop and message box come
 * from the application itself, help file and channel state from its main window.
 */
#include "status/archive_environment.h"

#include "shell/application.h"
#include "shell/frm_service.h"
#include "shell/message_box.h"

namespace status {

namespace {

class Programmarchiv final : public Archivumgebung {
public:
    explicit Programmarchiv(shell::Anwendung& a) : a_(a) {}

    state::Programm& P() override { return a_.P(); }
    ui::Loop& Loop() override { return a_.Loop(); }
    void HilfeDateiSetzen(const std::string& datei) override {
        shell::frmService& h = a_.Fenster<shell::frmService>();
        h.CommonDialog1.SetHelpFile(datei);
        h.CommonDialog1.SetHelpCommand(3);
    }
    bool JaNeinFragen(const std::string& text) override {
        return a_.Meldung().JaNeinFragen(shell::Farbart::Keine, text).Ja();
    }
    // Asked of the main window at each call, because a stored answer would go stale once the
    // channel opens or closes.
    bool KanalOffen() override { return a_.Fenster<shell::frmService>().getComOpen(); }

private:
    shell::Anwendung& a_;
};

}  // namespace

// The caller owns the result and must drop it before `anwendung` goes.
std::unique_ptr<Archivumgebung> ArchivProgrammumgebung(shell::Anwendung& anwendung) {
    return std::make_unique<Programmarchiv>(anwendung);
}

}  // namespace status
