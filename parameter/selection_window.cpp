/*
 * Runs the common life of a selection window: activation sizes it, has the derived class fill and
 * arrange its lists, and closing normally only hides it. Aktiviert links the two ends: activation
 * sets it, closing clears it, so the next opening runs in full again. The choices themselves live
 * in the shared program state, from which the ok button's enabling is derived.
 */
#include "parameter/selection_window.h"

#include <initializer_list>

#include "comm/engine.h"
#include "comm/mode_control.h"
#include "shell/application.h"
#include "shell/picture_pairs.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

Auswahlfenster::Auswahlfenster(ui::App& app, shell::Anwendung& anwendung, const char* name)
    : Auswahlfenster(app, anwendung, name, "Abbruch") {}

Auswahlfenster::Auswahlfenster(ui::App& app, shell::Anwendung& anwendung, const char* name,
                               const char* abbruchName)
    : Form(app, name), Abbruch(*this, abbruchName), a_(anwendung), p_(anwendung.P()) {
    // The handlers call virtual methods when the event fires, so the derived window's versions
    // run.
    Maschinentyp.OnClick = [this] { Maschinentyp_Click(); };
    Modultyp.OnClick = [this] { Modultyp_Click(); };
    ok.OnClick = [this] { ok_Click(); };
    Abbruch.OnClick = [this] { Abbruch_Click(); };
    Maschinentyp.OnLostFocus = [this] { Auswahl_Anordnen(); };
    Modultyp.OnLostFocus = [this] { Auswahl_Anordnen(); };
}

void Auswahlfenster::Design() {
    SetCaption("Modulparameter");
    SetMaxButton(false);
    Maschinentyp.SetStyle(2);
    Modultyp.SetStyle(2);
    LabelMaschinentyp.SetCaption("Maschinentyp");
    LabelModultyp.SetCaption("Modul auswählen");
    ok.SetCaption("ok");
    Abbruch.SetCaption("Abbruch");
    for (ui::CommandButton* b : {&ok, &Abbruch}) b->SetFont({"Arial", 9.75, true});
    // Elements 0 and 1 stay hidden because they are only the sources; the Display boxes show the
    // painted result.
    for (auto* paar : {&PictureMaschine, &PictureModule, &PictureLogo})
        for (int i = 0; i < 2; ++i) paar->Add(i).SetVisible(false);
    for (ui::PictureBox* d : {&DisplayMaschine, &DisplayModule, &DisplayLogo}) {
        d->SetAutoRedraw(true);
        d->SetBorderStyle(ui::Border::None);
    }
    DisplayMaschine.Move(0, 0, kMaschinenbildBreite, 2000);
    DisplayModule.Move(0, 0, 2250, 2250);
    DisplayLogo.Move(0, 0, 1500, 1500);  // the 100-pixel logo
    Aktiviert = false;
}

std::string Auswahlfenster::Text(int index, int gruppe) const {
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

void Auswahlfenster::OnActivate() {
    if (!Aktivieren()) return;
    Oeffnen();
}

bool Auswahlfenster::Aktivieren() {
    // The suppress flag is used up by the one re-activation it skips. On a first activation it is
    // neither honoured nor cleared, so a newly opened window is still filled.
    if (Aktiviert && Gesetzt(p_.meldung.AktivierungUnterdruecken)) {
        p_.meldung.AktivierungUnterdruecken = kFalsch;
        return false;
    }
    Aktiviert = true;
    return true;
}

void Auswahlfenster::Oeffnen() {
    Einpassen();
    Auswahl_Fuellen();
    Auswahl_Anordnen();
}

void Auswahlfenster::Einpassen() {
    SetHelpContextID(60);
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&ok, &Abbruch, &LabelMaschinentyp, &LabelModultyp})
        c->SetFontName("Arial");
    p_.beschriftungen.AnwendenAuf(*this);
    // A minimized window keeps its place. Otherwise a screen 19200 wide with SkalierungX 1.5 gives
    // 19200 * 0.6 / 1.5 = 7680, placed at (19200 - 7680) / 2 = 5760.
    if (State() != ui::WindowState::Minimized) {
        const ui::Twips breite = Application().ScreenWidth() * 0.6 / p_.shell.SkalierungX;
        const ui::Twips hoehe = Application().ScreenHeight() * 0.7 / p_.shell.SkalierungY;
        Move((Application().ScreenWidth() - breite) / 2, (Application().ScreenHeight() - hoehe) / 2,
             breite, hoehe);
    }
    shell::BildpaarLaden(a_, PictureLogo, "Grafik\\", "parameterlogo.jpg");
}

void Auswahlfenster::OnResize() { Auswahl_Anordnen(); }

void Auswahlfenster::LogoUndKnoepfe(ui::Twips breite, ui::Twips hoehe) {
    DisplayLogo.Move(breite - 50 - DisplayLogo.Width(), 200);
    shell::BildpaarMalen(DisplayLogo, PictureLogo);
    constexpr ui::Twips kKnopfB = 1250, kKnopfH = 600;
    // The factors 0.1 and 0.9 act on the free width, which keeps the side margins equal: at breite
    // 10000, ok starts at 875 and Abbruch at 7875, ending 875 before the edge.
    ok.Move((breite - kKnopfB) * 0.1, (hoehe - kKnopfH) * 0.94, kKnopfB, kKnopfH);
    Abbruch.Move((breite - kKnopfB) * 0.9, (hoehe - kKnopfH) * 0.94, kKnopfB, kKnopfH);
}

void Auswahlfenster::OkFreigeben() {
    // -1 stands for no choice; 0 is a valid one.
    ok.SetEnabled(p_.auswahl.MaschinenTypAuswahl != -1 && p_.auswahl.ModulTypIndex != -1);
}

void Auswahlfenster::Abbruch_Click() { (void)Unload(ui::UnloadMode::FormCode); }

// The mode is ignored, so every way of closing is treated alike. Service mode is left only while
// online, outside normal mode and when not all forms are being unloaded.
void Auswahlfenster::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    Aktiviert = false;
    if (p_.verbindung.Online == 1 && !Gesetzt(p_.meldung.AlleFormsEntladen) &&
        !Gesetzt(p_.modus.ModusNormal)) {
        comm::ServiceModusAus(a_.Verbindung().Engine().Umgebung());
    }
    // Cancelling the unload keeps the form and its controls for the next showing; when all forms
    // are unloaded, the close goes through.
    if (!Gesetzt(p_.meldung.AlleFormsEntladen)) {
        cancel = true;
        Hide();
    }
}

}  // namespace parameter
