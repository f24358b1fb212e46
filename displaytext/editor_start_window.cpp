/*
 * Runs the common part of an editor's start window, where a machine type and a language are chosen
 * before ok. Design sets up the controls once, OnActivate loads language, captions and logo and
 * then prepares the selection, and FensterAnordnen places everything again on each resize. Closing
 * normally only hides the window, so Aktiviert records whether it has been activated since it was
 * last closed.
 */
#include "displaytext/editor_start_window.h"

#include <algorithm>
#include <initializer_list>

#include "displaytext/display_languages.h"
#include "platform/host_files.h"
#include "platform/host_path.h"
#include "shell/application.h"
#include "shell/picture_pairs.h"
#include "state/programm.h"

namespace displaytext {

namespace {
constexpr int kStartHilfekontext = 110;
}  // namespace

Editorstartfenster::Editorstartfenster(ui::App& app, shell::Anwendung& anwendung,
                                       const char* name)
    : Form(app, name), a_(anwendung), p_(anwendung.P()) {
    ListeMaschinentyp.OnClick = [this] { Maschinentyp_Click(); };
    ListeSprache.OnClick = [this] { Sprache_Click(); };
    ok.OnClick = [this] { ok_Click(); };
    Abbruch.OnClick = [this] { Abbruch_Click(); };
}

void Editorstartfenster::Design() {
    SetMaxButton(false);
    LabelMaschinentyp.SetCaption("Maschinentyp");
    LabelSprache.SetCaption("Sprache auswählen");
    ok.SetCaption("ok");
    Abbruch.SetCaption("Abbruch");
    ListeMaschinentyp.SetStyle(2);
    ListeSprache.SetStyle(2);
    for (ui::Label* l : {&LabelMaschinentyp, &LabelSprache}) {
        l->SetFont({"Arial", 9.75, true});
        l->SetAlignment(ui::Align::Center);
        l->SetHeight(300);
    }
    for (ui::CommandButton* b : {&ok, &Abbruch}) b->SetFont({"Arial", 9.75, true});
    // The picture pairs stay hidden as sources; BildpaarMalen paints from them into the Display
    // boxes.
    for (auto* paar : {&PictureMaschine, &PictureLogo})
        for (int i = 0; i < 2; ++i) paar->Add(i).SetVisible(false);
    for (ui::PictureBox* d : {&DisplayMaschine, &DisplayLogo}) {
        d->SetAutoRedraw(true);
        d->SetBorderStyle(ui::Border::None);
    }
    DisplayMaschine.Move(0, 0, 1800, 1800);  // the 120-pixel machine pictures
    // At the same 15 twips per pixel this is 100 pixels.
    DisplayLogo.Move(0, 0, 1500, 1500);
    ImageFlagge.Move(0, 0, 600, 400);
    ImageFlagge.SetStretch(true);
    ImageFlagge.SetVisible(false);
    Aktiviert = false;
}

void Editorstartfenster::OnActivate() {
    // The suppress flag counts only after a first activation and is used up here, so the following
    // activation runs in full again.
    if (Aktiviert && state::Gesetzt(p_.meldung.AktivierungUnterdruecken)) {
        p_.meldung.AktivierungUnterdruecken = state::kFalsch;
        return;
    }
    Aktiviert = true;
    a_.Umgebung().HilfeDateiSetzen(p_.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    SetHelpContextID(kStartHilfekontext);
    a_.Umgebung().SpracheLaden();
    p_.beschriftungen.AnwendenAuf(*this);
    if (State() != ui::WindowState::Minimized) {
        const ui::Twips breite =
            Application().ScreenWidth() * Breitenanteil() / p_.shell.SkalierungX;
        const ui::Twips hoehe = Application().ScreenHeight() * 0.7 / p_.shell.SkalierungY;
        // Half of the remaining space goes on each side: a screen height of 11520 at scale 1 gives
        // a height of 8064 and a top of 1728.
        Move((Application().ScreenWidth() - breite) / 2, (Application().ScreenHeight() - hoehe) / 2,
             breite, hoehe);
    }
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&ok, &Abbruch, &LabelMaschinentyp, &LabelSprache})
        c->SetFontName("Arial");
    shell::BildpaarLaden(a_, PictureLogo, "Grafik\\", "parameterlogo.jpg");
    // Must follow the loading of the logo, because FensterAnordnen also paints it.
    FensterAnordnen();
    AuswahlVorbereiten();
}

void Editorstartfenster::OnResize() { FensterAnordnen(); }

void Editorstartfenster::FensterAnordnen() {
    if (State() == ui::WindowState::Minimized) return;
    const ui::Twips breite = ScaleWidth();
    const ui::Twips hoehe = ScaleHeight();
    DisplayLogo.Move(breite - 50 - DisplayLogo.Width(), 200);
    shell::BildpaarMalen(DisplayLogo, PictureLogo);
    constexpr ui::Twips kKnopfB = 1250, kKnopfH = 500;
    // The factors apply to the free width, which keeps the outer margins equal: at 10000 wide,
    // 8750 is free, ok starts at 875 and Abbruch ends at 9125.
    ok.Move((breite - kKnopfB) * 0.1, (hoehe - kKnopfH) * 0.94, kKnopfB, kKnopfH);
    Abbruch.Move((breite - kKnopfB) * 0.9, (hoehe - kKnopfH) * 0.94, kKnopfB, kKnopfH);
    const ui::Twips links = ListenLinks(breite);
    LabelMaschinentyp.Move(links, hoehe * 0.10, kListenBreite, LabelMaschinentyp.Height());
    ListeMaschinentyp.Move(links, LabelMaschinentyp.Top() + LabelMaschinentyp.Height() + 10,
                           kListenBreite, ListeMaschinentyp.Height());
    LabelSprache.Move(links, hoehe * 0.45, kListenBreite, LabelSprache.Height());
    ListeSprache.Move(links, LabelSprache.Top() + LabelSprache.Height() + 10, kListenBreite,
                      ListeSprache.Height());
    // In a narrow window the picture stops at the left edge instead of moving out of view.
    DisplayMaschine.Move(std::max<ui::Twips>(0, links - BildAbstand() - DisplayMaschine.Width()),
                         LabelMaschinentyp.Top());
    ImageFlagge.Move(links + kListenBreite + 100,
                     LabelSprache.Top() + LabelSprache.Height() - ImageFlagge.Height());
    // Comes last, when the shared controls already have their new places.
    WeitereAnordnen(breite, hoehe);
}

// Offline test mode counts as a machine even without an open channel.
bool Editorstartfenster::MaschineDa() const {
    return state::Gesetzt(p_.verbindung.OfflineTestmode) || a_.Umgebung().KanalOffen();
}

void Editorstartfenster::Grundzustand() {
    ok.SetEnabled(false);
    Abbruch.SetEnabled(true);
    ImageFlagge.SetVisible(false);
    // Asks for the channel itself, not MaschineDa, so offline test mode alone does not keep the
    // machine picture.
    if (!a_.Umgebung().KanalOffen()) DisplayMaschine.Cls();
}

void Editorstartfenster::MaschineZeigen(const std::string& bild) {
    shell::BildpaarLaden(a_, PictureMaschine, "Grafik\\Maschinen\\", bild);
    shell::BildpaarMalen(DisplayMaschine, PictureMaschine);
}

void Editorstartfenster::FlaggeZeigen(int sprachindex) {
    const std::string pfad = FlaggenPfad(p_, sprachindex);
    // The file test needs the host path, while the control is given the program path.
    ImageFlagge.SetPicture(platform::IsFile(platform::HostPath(a_.Env(), pfad)) ? pfad : "");
    // Gives the same place as FensterAnordnen, where the label starts at the list's left edge and
    // has its width; change both together.
    ImageFlagge.Move(LabelSprache.Left() + LabelSprache.Width() + 100,
                     LabelSprache.Top() + LabelSprache.Height() - ImageFlagge.Height());
    ImageFlagge.SetVisible(true);
}

// The result is dropped because a refused unload is the normal case: OnQueryUnload cancels it and
// hides the window.
void Editorstartfenster::Abbruch_Click() { (void)Unload(ui::UnloadMode::FormCode); }

void Editorstartfenster::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    // Reset even when the window is only hidden, so the next activation does the full setup
    // whatever the suppress flag says.
    Aktiviert = false;
    if (!state::Gesetzt(p_.meldung.AlleFormsEntladen)) {
        cancel = true;
        Hide();
    }
}

}  // namespace displaytext
