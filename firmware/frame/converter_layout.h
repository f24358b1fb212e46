#pragma once

#include <array>
#include <initializer_list>
#include <string>

#include "firmware/frame/activation_step.h"
#include "state/programm.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace firmware {

// The machine-data folder the converters start in: fixed, not built from the install-root
// settings.
inline const std::string kWurzel = "C:\\Quorvell\\Zorvik_Service\\maschinendaten";

// The converters' common frame: centred at 80 % by 60 % of the screen (unless minimized or
// maximized) with their four buttons spread along the bottom.
inline void KonverterRahmenAnordnen(ui::Form& fenster, const state::Programm& p,
                                    const std::array<ui::CommandButton*, 4>& knoepfe) {
    auto& app = fenster.Application();
    const ui::Twips breite = app.ScreenWidth() * 0.8 / p.shell.SkalierungX;
    const ui::Twips hoehe = app.ScreenHeight() * 0.6 / p.shell.SkalierungY;
    if (fenster.State() == ui::WindowState::Normal) {
        fenster.Move((app.ScreenWidth() - breite) / 2, (app.ScreenHeight() - hoehe) / 2, breite,
                     hoehe);
    }
    const ui::Twips w = fenster.ScaleWidth();
    const ui::Twips h = fenster.ScaleHeight();
    const double mitten[] = {0.15, 0.38, 0.62, 0.85};
    for (int i = 0; i < 4; ++i) {
        knoepfe[i]->Move(static_cast<ui::Twips>(w * mitten[i]) - 950,
                         static_cast<ui::Twips>(h * 0.8), 1900, 700);
    }
}

// The converters' activation: the shared first step, then their buttons and label in Arial.
inline void KonverterAktivieren(shell::Anwendung& a, ui::Form& fenster, bool& aktiviert,
                                std::initializer_list<ui::Control*> steuerelemente) {
    if (!AktivierungBeginnen(a, fenster, aktiviert, 0)) return;
    for (ui::Control* c : steuerelemente) c->SetFontName("Arial");
}

}  // namespace firmware
