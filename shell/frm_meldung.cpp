/*
 * Connects the message box window to Meldungen: clicks, close requests and finished unloads go
 * there with no decision taken here. The window itself sets its fixed look and fetches its
 * captions on load.
 */
#include "shell/frm_meldung.h"

#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace shell {

using namespace state;

frmMeldung::frmMeldung(ui::App& app, Anwendung& anwendung)
    : Form(app, "frmMeldung"),
      meldungen_(anwendung.Meldung()),
      beschriftungen_(anwendung.P().beschriftungen) {
    // The index i travels with the click, so Meldungen can tell ok (0), yes (1) and no (2) apart.
    Button.Wire([this](ui::CommandButton& b, int i) {
        b.OnClick = [this, i] { meldungen_.KnopfGeklickt(i); };
    });
}

void frmMeldung::Design() {
    SetCaption("");
    SetBorderStyle(ui::FormBorder::FixedToolWindow);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetFont({"Arial", 12, true});

    Hintergrund.SetVisible(false);
    Hintergrund.SetStretch(true);

    Labelmeldung.SetFont({"Arial", 12, true});
    Labelmeldung.SetAlignment(ui::Align::Center);
    Labelmeldung.SetAutoSize(true);
    Labelmeldung.SetBackColor(ui::syscolor::kButtonFace);
    Labelmeldung.SetForeColor(ui::syscolor::kButtonText);

    static constexpr const char* kBeschriftung[] = {"ok", "ja", "no"};
    // Index and caption order belong together, as the click handler reports the index. Each button
    // starts hidden and disabled.
    for (int i = 0; i < 3; ++i) {
        ui::CommandButton& b = Button.Add(i);
        b.SetCaption(kBeschriftung[i]);
        b.SetFont({"Arial", 12, true});
        b.SetVisible(false);
        b.SetEnabled(false);
    }
}

// The button captions of the language file (unloading set them back to the design).
void frmMeldung::OnLoad() { beschriftungen_.AnwendenAuf(*this); }

void frmMeldung::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    meldungen_.SchliessenAngefordert(cancel);
}

// A cancelled unload leaves the window in place, so Meldungen is told only when it really goes.
void frmMeldung::OnUnload(bool& cancel) {
    if (!cancel) meldungen_.Entladen();
}

}  // namespace shell
