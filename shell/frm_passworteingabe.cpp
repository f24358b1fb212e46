/*
 * Runs the supervisor dialog in one of two modes, chosen by PasswortAendern. The first activation
 * after a showing empties the boxes, applies captions, sizes the window and shows the controls of
 * the mode. ok_Click then checks or changes the password, and after a successful check Annehmen
 * unlocks the menus of frmService. Every way of closing empties the boxes and resets Aktiviert, so
 * the next showing is set up afresh; the window is only hidden unless AlleFormsEntladen is set.
 */
#include "shell/frm_passworteingabe.h"

#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "shell/application.h"
#include "shell/frm_service.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace shell {

using namespace state;

frmPassworteingabe::frmPassworteingabe(ui::App& app, Anwendung& anwendung)
    : Form(app, "frmPassworteingabe"), a_(anwendung), p_(anwendung.P()) {
    ok.OnClick = [this] { ok_Click(); };
    Abbruch.OnClick = [this] { Abbruch_Click(); };
    // Return confirms at once when entering a password; in change mode it moves on to the second
    // box, whose own Return confirms.
    Passwort1.OnKeyPress = [this](int& taste) {
        if (taste != ui::vk::kReturn) return;
        taste = 0;
        if (!Gesetzt(p_.shell.PasswortAendern)) {
            ok_Click();
        } else if (Passwort2.Visible()) {
            Passwort2.SetFocus();
        }
    };
    Passwort2.OnKeyPress = [this](int& taste) {
        if (taste != ui::vk::kReturn) return;
        taste = 0;
        ok_Click();
    };
}

void frmPassworteingabe::Design() {
    SetCaption("Supervisor");
    SetBorderStyle(ui::FormBorder::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    Label1.SetCaption("Supervisor Passwort eingeben");
    Label11.SetCaption("neues Passwort");
    Label2.SetCaption("Passworteingabe wiederholen");
    for (ui::Label* l : {&Label1, &Label11, &Label2}) {
        l->SetAutoSize(true);
        l->SetFont({"Arial", 10, true});
    }
    for (ui::TextBox* t : {&Passwort1, &Passwort2}) {
        t->SetPasswordChar("*");
        t->SetText("");
        t->SetHeight(300);
    }
    ok.SetCaption("ok");
    Abbruch.SetCaption("ABBRUCH");
    Aktiviert = false;
}

void frmPassworteingabe::OnActivate() {
    // Aktiviert stays set until the dialog closes, so the setup below runs once per showing.
    // Repeating it on return from a message would empty the boxes and move the window again.
    if (Aktiviert) {
        // A mere re-activation (back from the message box).
        p_.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    Aktiviert = true;
    Leeren();
    SetHelpContextID(100);
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&ok, &Abbruch, &Label1, &Label11, &Label2})
        c->SetFontName("Arial");
    // Must come before Auslegen: the labels size themselves to their captions, and the boxes are
    // placed by the label heights.
    p_.beschriftungen.AnwendenAuf(*this);
    const bool aendern = Gesetzt(p_.shell.PasswortAendern);
    // Share of the screen height; change mode needs room for a second label and box. With a screen
    // height of 12000 twips and SkalierungY 1.25 the window becomes 3840 high, or 2400 when only
    // entering.
    const double hoehe = aendern ? 0.4 : 0.25;
    if (State() == ui::WindowState::Normal) {
        SetWidth(static_cast<ui::Twips>(Application().ScreenWidth() * 0.4 / p_.shell.SkalierungX));
        SetHeight(
            static_cast<ui::Twips>(Application().ScreenHeight() * hoehe / p_.shell.SkalierungY));
        // Centring uses the width and height just set, so it has to follow them.
        Move((Application().ScreenWidth() - Width()) / 2,
             (Application().ScreenHeight() - Height()) / 2);
    }
    Label1.SetVisible(!aendern);
    Label11.SetVisible(aendern);
    Label2.SetVisible(aendern);
    Passwort2.SetVisible(aendern);
    if (Visible()) Passwort1.SetFocus();
    Auslegen();
}

void frmPassworteingabe::OnResize() { Auslegen(); }

// Places ok and Abbruch 200 twips above and below the middle, 300 from the right edge. With an
// inner height of 3000, ok runs from 900 to 1300 and Abbruch from 1700 to 2100. A minimized window
// is left alone.
void frmPassworteingabe::Auslegen() {
    if (State() == ui::WindowState::Minimized) return;
    const ui::Twips mitte = ScaleHeight() / 2;
    const ui::Twips breite = 1100, hoehe = 400;
    const ui::Twips links = ScaleWidth() - 300 - breite;
    ok.Move(links, mitte - 200 - hoehe, breite, hoehe);
    Abbruch.Move(links, mitte + 200, breite, hoehe);
    Label1.Move(600, 600);
    // Shares its place with Label1, since only one of the two is visible in either mode.
    Label11.Move(600, 600);
    Passwort1.Move(600, Label1.Top() + Label1.Height() + 300, 2500, Passwort1.Height());
    Label2.Move(600, mitte + 600);
    Passwort2.Move(600, Label2.Top() + Label2.Height() + 300, 2500, Passwort2.Height());
}

void frmPassworteingabe::Leeren() {
    Passwort1.SetText("");
    Passwort2.SetText("");
}

void frmPassworteingabe::Melden(const std::string& text) {
    a_.Meldung().AufOkWarten(Knopfart::Keine, Farbart::Keine, text);
}

// Reads the mode again on each click. A refused entry or a failed change keeps the dialog open
// with empty boxes for another try; success closes it.
void frmPassworteingabe::ok_Click() {
    if (!Gesetzt(p_.shell.PasswortAendern)) {
        if (a_.Passwort().Pruefen(Passwort1.Text()) != Passwortpruefung::Abgelehnt) {
            Leeren();
            Annehmen();
            Schliessen();
            return;
        }
        // Emptied before the message, which waits for the user, so the typed text does not stay in
        // the box meanwhile.
        Leeren();
        Melden(p_.texte.Texte[13][9]);  // wrong
        if (Visible()) Passwort1.SetFocus();
        return;
    }
    // Change mode: the old password stays in force unless the new hash was stored. Each refusal
    // says its own cause: the technician retypes after a mismatch, but not after a failed store.
    const bool gleich = !Passwort1.Text().empty() && Passwort1.Text() == Passwort2.Text();
    // An empty or differing entry never reaches Aendern, because && stops at gleich. Both values
    // must be worked out before Leeren wipes the boxes.
    const bool gespeichert =
        gleich && a_.Passwort().Aendern(Passwort1.Text(), p_.shell.SupervisorPasswort);
    Leeren();
    if (gespeichert) {
        Melden(p_.texte.Texte[14][9]);  // changed
        Schliessen();
        return;
    }
    // Not stored, or the two entries are empty or differ.
    Melden(gleich ? p_.texte.Texte[16][9] : p_.texte.Texte[15][9]);
    if (Visible()) Passwort1.SetFocus();
}

// Marks the supervisor as active and opens the menus in frmService. The item for entering the
// password is disabled and the one for editing it enabled.
void frmPassworteingabe::Annehmen() {
    p_.shell.SupervisorAktiv = kWahr;
    frmService& h = a_.Fenster<frmService>();
    const std::string symbol =
        p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner + "Grafik\\supervisor.ico";
    // With the error code a failed lookup yields false instead of throwing, so the unlocking below
    // still runs.
    std::error_code fehler;
    // A missing icon keeps the one there was.
    if (std::filesystem::is_regular_file(a_.HostPfad(symbol), fehler)) h.SetIcon(symbol);
    h.mnupasswortenter.SetEnabled(false);
    h.mnupasswortedit.SetEnabled(true);
    h.mnudisplayedit.SetEnabled(true);
    h.mnuhexkonv.SetVisible(true);
    h.mnuhexkonv.SetEnabled(true);
    for (ui::Menu* m : {&h.mnuhexkonvkopfcpu, &h.mnuHexKonvHybridKopfModul,
                        &h.mnuhexkonvservicemodul, &h.mnuhexkonvMFMmodul, &h.mnuhexkonvcleanmodul,
                        &h.mnuhexkonvzapifahrmodul, &h.mnuhybridkonvert, &h.mnukompaktkonvert})
        m->SetEnabled(true);
    for (ui::Menu* m : {&h.mnusafety, &h.mnusingle, &h.mnuDebug, &h.mnutesteingaben}) {
        m->SetEnabled(true);
        m->SetVisible(true);
    }
    // The RFID items appear only for Steuerungsfamilie 5.
    if (p_.maschine.Steuerungsfamilie == 5) {
        h.mnuKopieRFID.SetVisible(true);
        h.mnuGenRfidTag.SetEnabled(true);
        h.mnuGenRfidTag.SetVisible(true);
    }
}

void frmPassworteingabe::Abbruch_Click() { Schliessen(); }

// Common end for ok and Abbruch. Resetting Aktiviert is what makes the next activation do the full
// setup.
void frmPassworteingabe::Schliessen() {
    Leeren();
    Aktiviert = false;
    if (Gesetzt(p_.meldung.AlleFormsEntladen)) {
        Unload();
    } else {
        Hide();
    }
}

// A close request is turned into hiding, unless AlleFormsEntladen lets the unload go ahead. The
// boxes are emptied in both cases.
void frmPassworteingabe::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    Leeren();
    Aktiviert = false;
    if (!Gesetzt(p_.meldung.AlleFormsEntladen)) {
        cancel = true;
        Hide();
    }
}

}  // namespace shell
