#pragma once
// The guard against an error that escapes a window's handler once the main window is up: it is
// written to the error output, that window goes through its normal close (a tester switches
// its outputs off and leaves test mode), and the message box names the window. The program
// stays open and keeps its link. While one such box is open, later errors are written and
// their windows closed, but no second box stacks on it.
//
// main() sets it in after the start; before that an error still ends the program with its
// message.
#include <exception>
#include <ostream>
#include <string>

#include "shell/application.h"
#include "shell/frm_service.h"
#include "state/programm.h"
#include "ui/app.h"
#include "ui/form.h"
#include "ui/loop.h"

namespace shell {

class Fehlerwaechter {
public:
    Fehlerwaechter(Anwendung& anwendung, std::ostream& fehlerausgabe)
        : a_(anwendung), ausgabe_(fehlerausgabe) {
        a_.App().SetHandlerErrorGuard(
            [this](ui::Form& fenster, const std::exception& e) { Melden(fenster, e.what()); });
    }
    ~Fehlerwaechter() { a_.App().SetHandlerErrorGuard({}); }
    Fehlerwaechter(const Fehlerwaechter&) = delete;
    Fehlerwaechter& operator=(const Fehlerwaechter&) = delete;

    void Melden(ui::Form& fenster, const std::string& fehler) {
        // The name before the close, which resets the window.
        const std::string name = fenster.Name();
        ausgabe_ << "zorvik-service: error in window " << name << ": " << fehler << std::endl;
        Schliessen(fenster);
        if (meldungOffen_) return;
        const auto& texte = a_.P().texte.Texte;
        const std::string text = texte[kFehlerImFenster][kMeldungsgruppe] + " " + name + ":\n" +
                                 fehler + "\n" + texte[kFensterGeschlossen][kMeldungsgruppe];
        meldungOffen_ = true;
        struct Zurueck {
            bool& offen;
            ~Zurueck() { offen = false; }
        } zurueck{meldungOffen_};
        a_.Meldung().AufOkWarten(Knopfart::Ok, Farbart::Hellrot, text);
    }

private:
    static constexpr int kFehlerImFenster = 62;
    static constexpr int kFensterGeschlossen = 63;
    static constexpr int kMeldungsgruppe = 1;

    void Schliessen(ui::Form& fenster) {
        // The main window is the program: it stays.
        if (a_.Erstellt<frmService>() && &fenster == &a_.Fenster<frmService>()) return;
        if (!fenster.Loaded()) return;
        try {
            fenster.Unload(ui::UnloadMode::FormControlMenu);
        } catch (const ui::ExitRequested&) {
            throw;
        } catch (const std::exception& e) {
            ausgabe_ << "zorvik-service: closing " << fenster.Name() << " failed: " << e.what()
                     << std::endl;
        }
    }

    Anwendung& a_;
    std::ostream& ausgabe_;
    bool meldungOffen_ = false;
};

}  // namespace shell
