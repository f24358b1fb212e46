// The single-controller editor's life cycle, layout, buttons and closing.
#include "parameter/single_editor.h"

#include <initializer_list>

#include "parameter/editor_grid.h"
#include "parameter/value_file_names.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

Einzeleditor::Einzeleditor(ui::App& app, shell::Anwendung& anwendung, const char* name)
    : Form(app, name), a_(anwendung), p_(anwendung.P()) {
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

void Einzeleditor::Design() {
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
    // Closing and cancelling stay: a wait of the closed window may still be on the stack.
    Aktiviert = false;
    Positioniert = false;
    VorgangLaeuft = false;
    WartetAufServicemodus = false;
    HinweisOffen = false;
    Dateiendung.clear();
    Rootpfad.clear();
    ListenZeilen = 0;
    SichtbareZeilen = 0;
    ZeilenHoehe = 0;
    GesicherterText.clear();
}

std::string Einzeleditor::Text(int index, int gruppe) const {
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

bool Einzeleditor::PortOffen() { return a_.Fenster<shell::frmService>().getComOpen(); }

void Einzeleditor::Status(const std::string& text, ui::Color farbe) {
    Statuszeile.SetCaption(text);
    Statuszeile.SetBackColor(farbe);
}

void Einzeleditor::OnActivate() {
    if (HinweisOffen) return;
    Parameterauswahl& w = p_.auswahl;
    const bool offen = PortOffen();
    w.MaschinenTypAuswahl =
        offen || Gesetzt(p_.verbindung.OfflineTestmode) ? p_.maschine.Maschinentyp : -1;
    w.MaschinenTypPasst =
        offen && p_.maschine.Maschinentyp == w.MaschinenTypAuswahl ? kWahr : kFalsch;
    TypEinrichten();
    if (Aktiviert && Gesetzt(p_.meldung.AktivierungUnterdruecken)) {
        p_.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    const bool erstes = !Aktiviert;
    Aktiviert = true;
    SetHelpContextID(HilfeKontext());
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
    if (erstes) {
        // The validity flag is this editor's own: not what another window left in it.
        w.ModulTyp = 1;
        p_.abbilder.ParameterGueltig[1] = kFalsch;
    }
    Status("", kGrau);
    StandardLoad();
    ObjektePositionieren();
    Tabelle_Vorbereiten();
    ReadMaschine_Click();
}

void Einzeleditor::OnResize() { ObjektePositionieren(); }

void Einzeleditor::ObjektePositionieren() {
    if (State() == ui::WindowState::Minimized) return;
    EditorAnordnen(ScaleWidth(), ScaleHeight(), Statuszeile, Info,
                   {ReadMaschine, ReadDatei, ReadStandard, WriteMaschine, WriteDatei, Abbruch});
}

void Einzeleditor::AktionenSperren() {
    for (ui::CommandButton* b :
         {&ReadMaschine, &ReadDatei, &ReadStandard, &WriteMaschine, &WriteDatei})
        b->SetEnabled(false);
}

void Einzeleditor::AktionenFreigeben() {
    const bool offen = PortOffen();
    ReadMaschine.SetEnabled(offen);
    WriteMaschine.SetEnabled(offen);
    ReadDatei.SetEnabled(true);
    ReadStandard.SetEnabled(true);
    WriteDatei.SetEnabled(!dateiGesperrt_);
    Abbruch.SetEnabled(true);
}

void Einzeleditor::WieAbbruch() {
    for (ui::CommandButton* b :
         {&ReadMaschine, &ReadDatei, &ReadStandard, &WriteMaschine, &WriteDatei, &Abbruch})
        b->SetEnabled(true);
    if (Visible()) Tabelle.SetFocus();
    VorgangLaeuft = false;
}

void Einzeleditor::Abbruch_Click() {
    Abgebrochen = true;
    if (!WartetAufServicemodus && !VorgangLaeuft) {
        if (!maschinenVorgang_) p_.postfach.Beschaeftigt = kFalsch;
        Unload();
        return;
    }
    // A transfer still runs: its routine ends it when its wait ends.
    if (maschinenVorgang_) return;
    p_.postfach.Beschaeftigt = kFalsch;
    WieAbbruch();
}

void Einzeleditor::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    if (HinweisOffen) {
        // The technician answers the prompt first.
        cancel = true;
        p_.meldung.AktivierungUnterdruecken = kWahr;
        return;
    }
    a_.Meldung().MeldungAusblenden();
    Aktiviert = false;
    Schliessen = true;
    ++schliessungen_;
    if (!maschinenVorgang_) p_.postfach.Beschaeftigt = kFalsch;
    shell::frmService& haupt = a_.Fenster<shell::frmService>();
    if (!haupt.Frame_on_offline.Visible() && !Gesetzt(p_.meldung.AlleFormsEntladen)) {
        haupt.Frame_on_offline.SetVisible(true);
        haupt.FrameToolbox.SetVisible(true);
    }
    Positioniert = false;
    BeimSchliessen();
    // The window is unloaded; the next opening starts afresh.
}

std::uint8_t Einzeleditor::CrcParameter() const {
    return KompaktPruefsumme(p_, Pruefsummenzeile());
}

void Einzeleditor::Hinweis(const std::string& text) {
    HinweisOffen = true;
    Abbruch.SetEnabled(false);
    // Closing the box shows it anew: only OK ends the prompt.
    while (a_.Meldung().AufOkWarten(shell::Knopfart::Ok, shell::Farbart::Gelb, text).antwort !=
               shell::antwort::kOk &&
           !Gesetzt(p_.meldung.AlleFormsEntladen)) {
    }
    Abbruch.SetEnabled(true);
    HinweisOffen = false;
    a_.Meldung().MeldungAusblenden();
}

}  // namespace parameter
