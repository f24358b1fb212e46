#pragma once
// The supervisor password dialog: enter mode takes the password and unlocks the supervisor's
// menus; change mode takes a new password twice and stores its hash.
//
// The typed text lives only in the two text boxes: the check and the change go through
// Anwendung::Passwort() (a salted hash), and both boxes are emptied whenever the dialog is
// shown or closes, so no password stays in the hidden dialog.
#include <string>

#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace shell {

class Anwendung;

class frmPassworteingabe final : public ui::Form {
public:
    frmPassworteingabe(ui::App& app, Anwendung& anwendung);

    ui::Label Label1{*this, "Label1"};
    ui::Label Label11{*this, "Label11"};
    ui::Label Label2{*this, "Label2"};
    ui::TextBox Passwort1{*this, "Passwort1"};
    ui::TextBox Passwort2{*this, "Passwort2"};
    ui::CommandButton ok{*this, "ok"};
    ui::CommandButton Abbruch{*this, "Abbruch"};

    void ok_Click();
    void Abbruch_Click();

    // The dialog has been activated since it was last shown.
    bool Aktiviert = false;

protected:
    void Design() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void Auslegen();
    void Eingaben();
    void Leeren();
    void Annehmen();
    void Schliessen();
    // Shows a result and waits until the box is closed.
    void Melden(const std::string& text);

    Anwendung& a_;
    state::Programm& p_;
};

}  // namespace shell
