/*
 * Carries a print result out of a modal show: Ausdrucken stores the window and a Failed result,
 * then Show blocks while OnActivate prints, overwrites that result and hides the form.
 */
#include "diagnostics/frm_druckform.h"

#include "shell/application.h"
#include "state/programm.h"

namespace diagnostics {

Druckform::Druckform(ui::App& app, shell::Anwendung& anwendung)
    : Form(app, "Druckform"), a_(anwendung) {}

void Druckform::Design() { SetCaption("Ausdruck"); }

ui::PrintResult Druckform::Ausdrucken(const ui::Form& fenster) {
    vorlage_ = &fenster;
    // A page whose window never came up went nowhere.
    gedruckt_ = {ui::PrintTarget::Failed, {}};
    Show(ui::ShowMode::Modal);
    vorlage_ = nullptr;
    return gedruckt_;
}

void Druckform::OnActivate() {
    // A further activation finds vorlage_ cleared and prints nothing, so one call gives one page.
    if (vorlage_ == nullptr) return;
    const ui::App& app = Application();
    Move(0, 0, app.ScreenWidth(), app.ScreenHeight());
    Screenshot.Move(0, 0, ScaleWidth(), ScaleHeight());
    gedruckt_ = Application().Print(*vorlage_, ui::PrintArea::WholeWindow);
    vorlage_ = nullptr;
    a_.P().meldung.AktivierungUnterdruecken = state::kWahr;
    Hide();
}

}  // namespace diagnostics
