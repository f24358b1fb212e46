#pragma once
// The message box window. Its layout and its answers are handled by Meldungen (message_box.h);
// the window only holds the controls and passes its events on.
#include "ui/controls.h"

namespace state {
class Beschriftungsspeicher;
}

namespace shell {

class Anwendung;
class Meldungen;

class frmMeldung final : public ui::Form {
public:
    frmMeldung(ui::App& app, Anwendung& anwendung);

    // A picture behind the text (only the "not yet realized" notice uses it).
    ui::Image Hintergrund{*this, "Hintergrund"};
    ui::Label Labelmeldung{*this, "Labelmeldung"};
    // 0 OK, 1 yes, 2 no.
    ui::ControlArray<ui::CommandButton> Button{*this, "Button"};

protected:
    void Design() override;
    void OnLoad() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;
    void OnUnload(bool& cancel) override;

private:
    Meldungen& meldungen_;
    const state::Beschriftungsspeicher& beschriftungen_;
};

}  // namespace shell
