#pragma once
// The button that Enter clicks now, which the view draws with the default frame: the focused
// command button, else the form's Default button. The frame follows the focus as Tab moves it,
// so that what Enter answers is always the button that looks it (Form::PressKey clicks the
// same; Form::SetFocusTo marks the Default button changed as the focus comes and goes).
#include "ui/basic_controls.h"
#include "ui/form.h"

namespace ui {

inline CommandButton* EnterButton(const Form& form) {
    Control* focus = form.ActiveControl();
    if (focus != nullptr && focus->Kind() == ControlKind::CommandButton)
        return static_cast<CommandButton*>(focus);
    return form.DefaultButton();
}

}  // namespace ui
