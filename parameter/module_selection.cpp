#include "parameter/module_selection.h"

#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "comm/mode_control.h"
#include "parameter/frm_parameter_modul.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "shell/message_box.h"
#include "shell/picture_over_mask.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

Modulauswahl::Modulauswahl(ui::App& app, shell::Anwendung& anwendung, const char* formName,
                           const char* abbruchName)
    : Form(app, formName), Abbruch(*this, abbruchName), a_(anwendung), p_(anwendung.P()) {
    Maschinentyp.OnClick = [this] { Maschinentyp_Click(); };
    Modultyp.OnClick = [this] { Modultyp_Click(); };
    ok.OnClick = [this] { ok_Click(); };
    Abbruch.OnClick = [this] { Abbruch_Click(); };
    Maschinentyp.OnLostFocus = [this] { Auswahl_Anordnen(); };
    Modultyp.OnLostFocus = [this] { Auswahl_Anordnen(); };
}

void Modulauswahl::Design() {
    SetCaption("Modulparameter");
    SetMaxButton(false);
    Maschinentyp.SetStyle(2);
    Modultyp.SetStyle(2);
    LabelMaschinentyp.SetCaption("Maschinentyp");
    LabelModultyp.SetCaption("Modul auswählen");
    ok.SetCaption("ok");
    Abbruch.SetCaption("Abbruch");
    for (ui::CommandButton* b : {&ok, &Abbruch}) b->SetFont({"Arial", 9.75, true});
    for (auto* paar : {&PictureMaschine, &PictureModule, &PictureLogo})
        for (int i = 0; i < 2; ++i) paar->Add(i).SetVisible(false);
    for (ui::PictureBox* d : {&DisplayMaschine, &DisplayModule, &DisplayLogo}) {
        d->SetAutoRedraw(true);
        d->SetBorderStyle(ui::Border::None);
    }
    DisplayMaschine.Move(0, 0, 3000, 2000);
    DisplayModule.Move(0, 0, 2250, 2250);
    DisplayLogo.Move(0, 0, 1500, 600);
    Aktiviert = false;
}

std::string Modulauswahl::Text(int index, int gruppe) const {
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

bool Modulauswahl::Aktivieren() {
    if (Aktiviert && Gesetzt(p_.meldung.AktivierungUnterdruecken)) {
        p_.meldung.AktivierungUnterdruecken = kFalsch;
        return false;
    }
    Aktiviert = true;
    return true;
}

void Modulauswahl::Oeffnen() {
    Einpassen();
    Auswahl_Fuellen();
    Auswahl_Anordnen();
}

void Modulauswahl::Einpassen() {
    SetHelpContextID(60);
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&ok, &Abbruch, &LabelMaschinentyp, &LabelModultyp})
        c->SetFontName("Arial");
    p_.beschriftungen.AnwendenAuf(*this);
    if (State() != ui::WindowState::Minimized) {
        const ui::Twips breite = Application().ScreenWidth() * 0.6 / p_.shell.SkalierungX;
        const ui::Twips hoehe = Application().ScreenHeight() * 0.7 / p_.shell.SkalierungY;
        Move((Application().ScreenWidth() - breite) / 2, (Application().ScreenHeight() - hoehe) / 2,
             breite, hoehe);
    }
    PaarLaden(PictureLogo, "Grafik\\", "parameterlogo.jpg");
}

void Modulauswahl::OnResize() { Auswahl_Anordnen(); }

void Modulauswahl::Auswahl_Anordnen() {
    if (State() == ui::WindowState::Minimized) return;
    const Anordnung masse = Masse();
    const ui::Twips breite = ScaleWidth(), hoehe = ScaleHeight();
    DisplayLogo.Move(breite - 50 - DisplayLogo.Width(), 200);
    Malen(DisplayLogo, PictureLogo);
    constexpr ui::Twips kKnopfB = 1250, kKnopfH = 600;
    ok.Move((breite - kKnopfB) * 0.1, (hoehe - kKnopfH) * 0.94, kKnopfB, kKnopfH);
    Abbruch.Move((breite - kKnopfB) * 0.9, (hoehe - kKnopfH) * 0.94, kKnopfB, kKnopfH);

    Maschinentyp.SetWidth(masse.maschinenBreite);
    LabelMaschinentyp.SetWidth(masse.maschinenBreite);
    LabelMaschinentyp.SetTop((hoehe - LabelMaschinentyp.Height()) * masse.maschinenAnteil);
    Maschinentyp.Move((breite - Maschinentyp.Width()) / 2,
                      LabelMaschinentyp.Top() + LabelMaschinentyp.Height() + 10);
    LabelMaschinentyp.Move(Maschinentyp.Left(), LabelMaschinentyp.Top(), Maschinentyp.Width(),
                           LabelMaschinentyp.Height());
    DisplayMaschine.Move(LabelMaschinentyp.Left() - 100 - DisplayMaschine.Width(),
                         LabelMaschinentyp.Top());

    Modultyp.SetWidth(masse.modulBreite);
    LabelModultyp.SetWidth(masse.modulBreite);
    LabelModultyp.SetTop((hoehe - LabelModultyp.Height()) * 0.45);
    Modultyp.Move((breite - Modultyp.Width()) / 2,
                  LabelModultyp.Top() + LabelModultyp.Height() + 10);
    LabelModultyp.Move(Modultyp.Left(), LabelModultyp.Top(), Modultyp.Width(),
                       LabelModultyp.Height());
    DisplayModule.Move(LabelModultyp.Left() + LabelModultyp.Width() + 100, LabelModultyp.Top());
}

void Modulauswahl::PaarLaden(ui::ControlArray<ui::PictureBox>& paar, const std::string& ordner,
                             const std::string& datei) {
    const std::string wurzel = p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner + ordner;
    const std::size_t punkt = datei.rfind('.');
    if (punkt == std::string::npos) return;  // no picture: the pair keeps what it held
    const std::string maske = datei.substr(0, punkt) + "Mask" + datei.substr(punkt);
    int i = 0;
    for (const std::string& name : {datei, maske}) {
        const std::string pfad = wurzel + name;
        std::error_code fehler;
        paar[i++].SetPicture(std::filesystem::is_regular_file(a_.HostPfad(pfad), fehler) ? pfad
                                                                                         : "");
    }
}

void Modulauswahl::Malen(ui::PictureBox& ziel, ui::ControlArray<ui::PictureBox>& paar) {
    ziel.Cls();
    // A missing picture leaves the box empty.
    if (!paar[0].Picture().empty() && !paar[1].Picture().empty())
        shell::UeberMaskeMalen(ziel, paar[0], paar[1]);
}

void Modulauswahl::OkFreigeben() {
    ok.SetEnabled(p_.auswahl.MaschinenTypAuswahl != -1 && p_.auswahl.ModulTypIndex != -1);
}

bool Modulauswahl::PortOffen() { return a_.Fenster<shell::frmService>().getComOpen(); }

void Modulauswahl::Leeren() {
    ok.SetEnabled(false);
    Abbruch.SetEnabled(true);
    p_.auswahl.MaschinenTypAuswahl = -1;
    p_.auswahl.ModulTypIndex = -1;
    DisplayMaschine.Cls();
    DisplayModule.Cls();
}

void Modulauswahl::PasstSetzen() {
    Parameterauswahl& w = p_.auswahl;
    w.MaschinenTypPasst =
        w.MaschinenTypAuswahl == p_.maschine.Maschinentyp && PortOffen() ? kWahr : kFalsch;
}

void Modulauswahl::Abweisen() {
    p_.auswahl.MaschinenTypAuswahl = -1;
    a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine, Text(40, 1));
    a_.Meldung().MeldungAusblenden();
    (void)Unload(ui::UnloadMode::FormCode);
}

void Modulauswahl::EditorZeigen(ui::Form& editor, bool listeGut) {
    if (listeGut) {
        Hide();
        shell::frmService& haupt = a_.Fenster<shell::frmService>();
        haupt.Frame_on_offline.SetVisible(false);
        haupt.FrameToolbox.SetVisible(false);
        editor.Show();
        return;
    }
    a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(15, 6));
    a_.Meldung().MeldungAusblenden();
}

void Modulauswahl::AbbildVorbereiten(frmparameter_modul& editor, std::uint8_t typ, bool merken) {
    if (Gesetzt(p_.abbilder.ModulGeladen[typ])) {
        editor.ModultypDefine();
    } else {
        if (merken) p_.abbilder.ModulGeladen[typ] = kWahr;
        editor.StandardLoad();
    }
    p_.abbilder.ParameterGueltig[typ] = kFalsch;
}

void Modulauswahl::Maschinentyp_Click() {
    const int eintrag = Maschinentyp.ListIndex();
    p_.auswahl.MaschinenTypAuswahl =
        static_cast<std::int16_t>(eintrag < 0 ? -1 : eintrag + Typbasis());
    PasstSetzen();
    MaschineGewaehlt();
    Malen(DisplayMaschine, PictureMaschine);
    OkFreigeben();
}

void Modulauswahl::Modultyp_Click() {
    Parameterauswahl& w = p_.auswahl;
    w.ModulTypIndex = static_cast<std::int16_t>(Modultyp.ListIndex());
    if (w.ModulTypIndex < 0) return;
    w.ModulTyp = ModulTypVon(w.ModulTypZuordnung[static_cast<std::size_t>(w.ModulTypIndex)]);
    PaarLaden(PictureModule, "Grafik\\Module\\", Modulbild(w.ModulTyp));
    Malen(DisplayModule, PictureModule);
    OkFreigeben();
}

void Modulauswahl::Abbruch_Click() { (void)Unload(ui::UnloadMode::FormCode); }

void Modulauswahl::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    Aktiviert = false;
    if (p_.verbindung.Online == 1 && !Gesetzt(p_.meldung.AlleFormsEntladen) &&
        !Gesetzt(p_.modus.ModusNormal)) {
        comm::ServiceModusAus(a_.Verbindung().Engine().Umgebung());
    }
    if (!Gesetzt(p_.meldung.AlleFormsEntladen)) {
        cancel = true;
        Hide();
    }
}

}  // namespace parameter
