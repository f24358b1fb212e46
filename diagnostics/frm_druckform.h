#pragma once
// The print window "Ausdruck" of the evaluation: shown modal once per printed page, its
// activation prints the given window as the screen shows it, whole and with its caption, through
// the App's print request (the default printer, else numbered PDF files in C:\Quorvell\), sets
// the shell's re-activation flag, so that the window getting the focus back does not redo its
// work, and hides itself, which ends the modal show. Nothing goes through the clipboard.
#include "ui/controls.h"

namespace shell {
class Anwendung;
}

namespace diagnostics {

class Druckform final : public ui::Form {
public:
    Druckform(ui::App& app, shell::Anwendung& anwendung);

    ui::PictureBox Screenshot{*this, "Screenshot"};

    // Shows the window modal and prints `fenster` on its activation; says where the page went.
    ui::PrintResult Ausdrucken(const ui::Form& fenster);

protected:
    void Design() override;
    void OnActivate() override;

private:
    shell::Anwendung& a_;
    const ui::Form* vorlage_ = nullptr;
    ui::PrintResult gedruckt_;
};

}  // namespace diagnostics
