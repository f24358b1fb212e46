// The editor's life cycle, layout, buttons and public members.
#include "parameter/frm_parameter_modul.h"

#include <initializer_list>

#include "parameter/frm_parameter_auswahl.h"
#include "parameter/value_file_names.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

frmparameter_modul::frmparameter_modul(ui::App& app, shell::Anwendung& anwendung)
    : frmparameter_modul(app, anwendung, "frmparameter_modul") {}

frmparameter_modul::frmparameter_modul(ui::App& app, shell::Anwendung& anwendung,
                                       const char* formName)
    : Form(app, formName), a_(anwendung), p_(anwendung.P()) {
    ReadMaschine.OnClick = [this] { ReadMaschine_Click(); };
    ReadDatei.OnClick = [this] { ReadDatei_Click(); };
    ReadStandard.OnClick = [this] { ReadStandard_Click(); };
    WriteMaschine.OnClick = [this] { WriteMaschine_Click(); };
    WriteDatei.OnClick = [this] { WriteDatei_Click(); };
    Abbruch.OnClick = [this] { Abbruch_Click(); };
    Tabelle.OnRowColChange = [this] { Tabelle_RowColChange(); };
    Tabelle.OnKeyDown = [this](int& taste, int shift) { Tabelle_KeyDown(taste, shift); };
    Tabelle.OnMouseDown = [this](int b, int s, ui::Twips x, ui::Twips y) {
        Tabelle_MouseDown(b, s, x, y);
    };
    Tabelle.OnMouseMove = [this](int b, int s, ui::Twips x, ui::Twips y) {
        Tabelle_MouseMove(b, s, x, y);
    };
}

void frmparameter_modul::Design() {
    SetCaption("Modulparameter");
    ReadMaschine.SetCaption("Parameter aus Maschine lesen");
    ReadDatei.SetCaption("Parameter aus Datei lesen");
    ReadStandard.SetCaption("Standard- parameter übernehmen");
    WriteMaschine.SetCaption("Parameter nach Maschine schreiben");
    WriteDatei.SetCaption("Parameter nach Datei schreiben");
    Abbruch.SetCaption("Abbruch");
    for (ui::CommandButton* b :
         {&ReadMaschine, &ReadDatei, &ReadStandard, &WriteMaschine, &WriteDatei, &Abbruch})
        b->SetFont({"Arial", 9.75, true});
    Statuszeile.SetAlignment(ui::Align::Center);
    Statuszeile.SetBackColor(kGrau);
    Info.SetBackColor(kGrau);
    headline.SetCaption("Modulparameter");
    headline.SetAutoSize(true);
    headline.SetFont({"Arial", 12, true});
    // Closing and cancelling are not reset here: a wait of the closed window may still be on
    // the stack and must see them.
    Aktiviert = false;
    Positioniert = false;
    VorgangLaeuft = false;
    WartetAufServicemodus = false;
    Dateiendung.clear();
    Rootpfad.clear();
    LetzteZeile = 32;
    SichtbareZeilen = 0;
    ZeilenHoehe = 0;
    GesicherterText.clear();
}

std::string frmparameter_modul::Text(int index, int gruppe) const {
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

std::uint8_t frmparameter_modul::ModulTyp() const { return p_.auswahl.ModulTyp; }

bool frmparameter_modul::PortOffen() { return a_.Fenster<shell::frmService>().getComOpen(); }

void frmparameter_modul::Status(const std::string& text, ui::Color farbe) {
    Statuszeile.SetCaption(text);
    Statuszeile.SetBackColor(farbe);
}

void frmparameter_modul::OnActivate() {
    if (Aktiviert && Gesetzt(p_.meldung.AktivierungUnterdruecken)) {
        p_.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    Aktiviert = true;
    SetHelpContextID(60);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &ReadMaschine, &ReadDatei, &ReadStandard, &WriteMaschine, &WriteDatei, &Abbruch,
             &Statuszeile, &Info, &headline})
        c->SetFontName("Arial");
    WartetAufServicemodus = false;
    Schliessen = false;
    Abgebrochen = false;
    VorgangLaeuft = false;
    p_.beschriftungen.AnwendenAuf(*this);
    if (Positioniert) return;
    if (State() != ui::WindowState::Minimized) {
        Positioniert = true;
        const ui::Twips breite = Application().ScreenWidth() * 0.95 / p_.shell.SkalierungX;
        const ui::Twips hoehe = Application().ScreenHeight() * 0.92 / p_.shell.SkalierungY;
        Move((Application().ScreenWidth() - breite) / 2, (Application().ScreenHeight() - hoehe) / 2,
             breite, hoehe);
    }
    LetzteZeile = ZeilenBestimmen();
    ObjektePositionieren();
    Tabelle_Vorbereiten();
    ReadMaschine_Click();
}

void frmparameter_modul::OnResize() { ObjektePositionieren(); }

void frmparameter_modul::ObjektePositionieren() {
    if (State() == ui::WindowState::Minimized) return;
    const ui::Twips breite = ScaleWidth();
    const ui::Twips hoehe = ScaleHeight();
    constexpr ui::Twips kStatusHoehe = 300;
    Statuszeile.Move(0, hoehe - kStatusHoehe - 20, breite * 0.7, kStatusHoehe);
    Info.Move(breite * 0.7, hoehe - kStatusHoehe - 20, breite * 0.3, kStatusHoehe);
    Info.SetCaption("");
    Info.SetBackColor(kGrau);
    constexpr ui::Twips kKnopfBreite = 1800, kKnopfHoehe = 750;
    const ui::Twips oben = (hoehe - kKnopfHoehe - kStatusHoehe) * 0.98;
    const ui::Twips frei = breite - kKnopfBreite;
    const std::pair<ui::CommandButton*, double> knoepfe[] = {
        {&ReadMaschine, 0.01},  {&ReadDatei, 0.16},  {&ReadStandard, 0.31},
        {&WriteMaschine, 0.46}, {&WriteDatei, 0.61}, {&Abbruch, 0.99}};
    for (const auto& [knopf, anteil] : knoepfe)
        knopf->Move(frei * anteil, oben, kKnopfBreite, kKnopfHoehe);
}

void frmparameter_modul::AktionenSperren() {
    for (ui::CommandButton* b :
         {&ReadMaschine, &ReadDatei, &ReadStandard, &WriteMaschine, &WriteDatei})
        b->SetEnabled(false);
}

void frmparameter_modul::AktionenFreigeben() {
    const bool offen = PortOffen();
    ReadMaschine.SetEnabled(offen);
    WriteMaschine.SetEnabled(offen);
    ReadDatei.SetEnabled(true);
    ReadStandard.SetEnabled(true);
    WriteDatei.SetEnabled(!dateiGesperrt_);
    Abbruch.SetEnabled(true);
}

void frmparameter_modul::Abbruch_Click() {
    Abgebrochen = true;
    if (!WartetAufServicemodus && !VorgangLaeuft) {
        if (!maschinenVorgang_) p_.postfach.Beschaeftigt = kFalsch;
        Unload();
        return;
    }
    if (maschinenVorgang_) {
        // The transfer still runs: its routine ends it when its wait ends.
        return;
    }
    p_.postfach.Beschaeftigt = kFalsch;
    for (ui::CommandButton* b :
         {&ReadMaschine, &ReadDatei, &ReadStandard, &WriteMaschine, &WriteDatei, &Abbruch})
        b->SetEnabled(true);
    if (Visible()) Tabelle.SetFocus();
    VorgangLaeuft = false;
}

void frmparameter_modul::OnQueryUnload(bool& /*cancel*/, ui::UnloadMode /*mode*/) {
    Aktiviert = false;
    Schliessen = true;
    ++schliessungen_;
    if (!maschinenVorgang_) p_.postfach.Beschaeftigt = kFalsch;
    shell::frmService& haupt = a_.Fenster<shell::frmService>();
    if (!haupt.Frame_on_offline.Visible() && !Gesetzt(p_.meldung.AlleFormsEntladen)) {
        Positioniert = false;
        AuswahlZeigen();
        haupt.Frame_on_offline.SetVisible(true);
        haupt.FrameToolbox.SetVisible(true);
    }
    // Closing is never cancelled: the window is unloaded and the next opening starts afresh.
}

std::int16_t frmparameter_modul::ZeilenBestimmen() const {
    return Gesetzt(p_.entwickler.AsynchronFahrmodulLesen) ? 199 : 32;
}

void frmparameter_modul::AuswahlZeigen() { a_.Fenster<frmparameter_auswahl>().Show(); }

std::uint8_t frmparameter_modul::CrcParameter(std::uint8_t modulTyp) const {
    return parameter::CrcParameter(p_, modulTyp);
}

void frmparameter_modul::ModultypDefine() {
    const std::uint8_t typ = ModulTyp();
    const std::string endung = StandardDateiendung(p_, typ == 9 ? 1 : typ);
    if (!endung.empty()) Dateiendung = endung;
    // The chooser needs its root folder also when the defaults were loaded before.
    Rootpfad = parameter::Rootpfad(p_.auswahl.ModellOrdner);
}

}  // namespace parameter
