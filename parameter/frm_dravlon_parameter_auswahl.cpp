#include "parameter/frm_dravlon_parameter_auswahl.h"

#include <initializer_list>

#include "comm/engine.h"
#include "comm/mode_control.h"
#include "parameter/frm_dravlon_parameter.h"
#include "parameter/parameter_list_reader.h"
#include "parameter/picture_pairs.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "shell/message_box.h"
#include "shell/not_yet_realized.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

constexpr std::uint8_t kSteuerung = 1;
constexpr std::uint8_t kLademodul = 2;

std::string Aufruf(const char* fenster, const char* routine) {
    return std::string(fenster) + "." + routine;
}

}  // namespace

DravlonParameter_Auswahl::DravlonParameter_Auswahl(ui::App& app, shell::Anwendung& anwendung)
    : Form(app, "DravlonParameter_Auswahl"), a_(anwendung), p_(anwendung.P()) {
    Maschinentyp.OnClick = [this] { Maschinentyp_Click(); };
    Modultyp.OnClick = [this] { Modultyp_Click(); };
    ok.OnClick = [this] { ok_Click(); };
    Abbruch.OnClick = [this] { Abbruch_Click(); };
}

void DravlonParameter_Auswahl::Design() {
    SetCaption("Modulparameter");
    Maschinentyp.SetStyle(2);
    Modultyp.SetStyle(2);
    LabelMaschinentyp.SetCaption("Maschinentyp");
    LabelModultyp.SetCaption("Modul auswählen");
    for (ui::Label* l : {&LabelMaschinentyp, &LabelModultyp}) {
        l->SetAlignment(ui::Align::Center);
        l->SetBorderStyle(ui::Border::FixedSingle);
    }
    ok.SetCaption("ok");
    Abbruch.SetCaption("Abbruch");
    for (ui::CommandButton* b : {&ok, &Abbruch}) b->SetFont({"Arial", 9.75, true});
    for (auto* paar : {&PictureMaschine, &PictureModule, &PictureLogo})
        for (int i = 0; i < 2; ++i) paar->Add(i).SetVisible(false);
    for (ui::PictureBox* d : {&DisplayMaschine, &DisplayModule, &DisplayLogo}) {
        d->SetAutoRedraw(true);
        d->SetBorderStyle(ui::Border::None);
    }
    DisplayLogo.Move(0, 0, 1500, 600);
    Aktiviert = false;
}

std::string DravlonParameter_Auswahl::Text(int index, int gruppe) const {
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

void DravlonParameter_Auswahl::OnActivate() {
    if (Aktiviert && Gesetzt(p_.meldung.AktivierungUnterdruecken)) {
        p_.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    Aktiviert = true;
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
    BildpaarLaden(a_, PictureLogo, "Grafik\\", "parameterlogo.jpg");
    Auswahl_Fuellen();
    Auswahl_Anordnen();
}

void DravlonParameter_Auswahl::OnResize() { Auswahl_Anordnen(); }

void DravlonParameter_Auswahl::Auswahl_Fuellen() {
    Parameterauswahl& w = p_.auswahl;
    ok.SetEnabled(false);
    Abbruch.SetEnabled(true);
    DisplayMaschine.Cls();
    DisplayModule.Cls();
    w.ModulTypIndex = -1;
    Maschinentyp.Clear();
    Modultyp.Clear();
    Maschinentyp.SetEnabled(true);
    Maschinentyp.AddItem(p_.maschine.TypNamenDravlon[6]);
    Maschinentyp.SetListIndex(0);  // runs the machine-type choice
    w.MaschinenTypAuswahl = 0;
    std::size_t eintrag = 0;
    for (std::size_t adresse = 0; adresse <= 19; ++adresse) {
        if (!Gesetzt(p_.module.ModulVorhanden[adresse])) continue;
        if (adresse == kSteuerung) Modultyp.AddItem(Text(12, 2));
        if (adresse == kLademodul) Modultyp.AddItem(Text(6, 2));
        if (adresse == kSteuerung || adresse == kLademodul)
            w.ModulTypZuordnung[eintrag++] = static_cast<std::int16_t>(adresse);
    }
}

void DravlonParameter_Auswahl::Auswahl_Anordnen() {
    if (State() == ui::WindowState::Minimized) return;
    const ui::Twips breite = ScaleWidth(), hoehe = ScaleHeight();
    DisplayLogo.Move(breite - 50 - DisplayLogo.Width(), 200);
    BildpaarMalen(DisplayLogo, PictureLogo);
    constexpr ui::Twips kKnopfB = 1250, kKnopfH = 600;
    ok.Move((breite - kKnopfB) * 0.1, (hoehe - kKnopfH) * 0.94, kKnopfB, kKnopfH);
    Abbruch.Move((breite - kKnopfB) * 0.9, (hoehe - kKnopfH) * 0.94, kKnopfB, kKnopfH);
    constexpr ui::Twips kComboB = 3000;
    LabelMaschinentyp.SetTop((hoehe - LabelMaschinentyp.Height()) * 0.12);
    Maschinentyp.Move((breite - kComboB) / 2,
                      LabelMaschinentyp.Top() + LabelMaschinentyp.Height() + 10, kComboB,
                      Maschinentyp.Height());
    LabelMaschinentyp.Move(Maschinentyp.Left(), LabelMaschinentyp.Top(), kComboB,
                           LabelMaschinentyp.Height());
    DisplayMaschine.Move(800, 500, 2200, 2200);
    LabelModultyp.SetTop((hoehe - LabelModultyp.Height()) * 0.45);
    Modultyp.Move((breite - kComboB) / 2, LabelModultyp.Top() + LabelModultyp.Height() + 10,
                  kComboB, Modultyp.Height());
    LabelModultyp.Move(Modultyp.Left(), LabelModultyp.Top(), kComboB, LabelModultyp.Height());
    DisplayModule.Move(LabelModultyp.Left() + LabelModultyp.Width() + 100, LabelModultyp.Top(),
                       2200, 2200);
}

void DravlonParameter_Auswahl::OkFreigeben() {
    ok.SetEnabled(p_.auswahl.MaschinenTypAuswahl != -1 && p_.auswahl.ModulTypIndex != -1);
}

void DravlonParameter_Auswahl::Maschinentyp_Click() {
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(Maschinentyp.ListIndex());
    if (p_.auswahl.MaschinenTypAuswahl == 0)
        BildpaarLaden(a_, PictureMaschine, "Grafik\\Maschinen\\", "t310f.jpg");
    BildpaarMalen(DisplayMaschine, PictureMaschine);
    OkFreigeben();
}

void DravlonParameter_Auswahl::Modultyp_Click() {
    Parameterauswahl& w = p_.auswahl;
    w.ModulTypIndex = static_cast<std::int16_t>(Modultyp.ListIndex());
    if (w.ModulTypIndex < 0) return;
    w.ModulTyp =
        static_cast<std::uint8_t>(w.ModulTypZuordnung[static_cast<std::size_t>(w.ModulTypIndex)]);
    if (w.ModulTyp == kSteuerung)
        BildpaarLaden(a_, PictureModule, "Grafik\\Module\\", "steuerung_t310f_150.jpg");
    if (w.ModulTyp == kLademodul)
        BildpaarLaden(a_, PictureModule, "Grafik\\Module\\", "lademodul_T310F.jpg");
    BildpaarMalen(DisplayModule, PictureModule);
    OkFreigeben();
}

void DravlonParameter_Auswahl::ok_Click() {
    ok.SetEnabled(false);
    Aktiviert = false;
    p_.auswahl.ModulTypIndex = -1;
    DravlonParameter& steuerung = a_.Fenster<DravlonParameter>();
    steuerung.Status("", DravlonParameter::kGrau);
    steuerung.Info.SetCaption("");
    if (p_.auswahl.ModulTyp == kSteuerung) {
        // The selection stays visible behind the editor.
        steuerung.Show();
        return;
    }
    Lademodul();
}

void DravlonParameter_Auswahl::Lademodul() {
    shell::Fensterverzeichnis& v = a_.Verzeichnis();
    if (!v.Registriert(kLademodulEditor)) {
        shell::NochNichtRealisiert(a_);
        return;
    }
    Parameterauswahl& w = p_.auswahl;
    w.MaschinenTypPasst = kWahr;
    (void)v.Aufrufen(Aufruf(kLademodulEditor, "StatusLeeren"));
    if (Gesetzt(p_.abbilder.ModulGeladen[kLademodul])) {
        (void)v.Aufrufen(Aufruf(kLademodulEditor, "ModultypDefine"));
    } else {
        p_.abbilder.ModulGeladen[kLademodul] = kWahr;
        (void)v.Aufrufen(Aufruf(kLademodulEditor, "StandardLoad"));
    }
    p_.abbilder.ParameterGueltig[kLademodul] = kFalsch;
    (void)v.Beschriften(kLademodulEditor, Text(8, 6));
    w.CrcAnzahl = 32;
    w.ParameterAnzahl = Gesetzt(p_.shell.SupervisorAktiv) ? 239 : 32;
    Leseauftrag auftrag;
    auftrag.art = Listenart::DravlonLademodul;
    auftrag.parameterAnzahl = w.ParameterAnzahl;
    auftrag.crcAnzahl = 32;
    auftrag.modulTyp = kLademodul;
    p_.datei.ListeOk = kWahr;
    if (ListeLesen(a_, ListenPfad(p_, "module\\", "LademodulTCE_Parameter"), auftrag).ok) {
        Hide();
        shell::frmService& haupt = a_.Fenster<shell::frmService>();
        haupt.Frame_on_offline.SetVisible(false);
        haupt.FrameToolbox.SetVisible(false);
        if (w.ParameterAnzahl <= 32) w.ParameterAnzahl = 33;
        w.LeseAnzahlGesamt = w.ParameterAnzahl;
        (void)v.Zeigen(kLademodulEditor, ui::ShowMode::Modeless);
        return;
    }
    a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(15, 6));
    a_.Meldung().MeldungAusblenden();
}

void DravlonParameter_Auswahl::Abbruch_Click() { (void)Unload(ui::UnloadMode::FormCode); }

void DravlonParameter_Auswahl::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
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
