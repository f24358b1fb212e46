// The frame of the factory-parameter windows: activation, layout, Abbruch and closing, the
// output lines and the machine helpers the families share.
#include "factory/factory_window.h"

#include <algorithm>

#include "comm/mailbox_sharing.h"
#include "comm/engine.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/picture_pairs.h"
#include "state/programm.h"
#include "ui/app.h"
#include "ui/loop.h"

namespace factory {

using namespace state;

namespace {
// The logo box: the sample logo is 100 x 100 pixels, 15 twips each.
constexpr ui::Twips kWerkLogoBreite = 1500;
constexpr ui::Twips kWerkLogoHoehe = 1500;
}  // namespace

Werkparameterfenster::Werkparameterfenster(ui::App& app, shell::Anwendung& anwendung,
                                           const char* name)
    : Form(app, name), a_(anwendung), p_(anwendung.P()) {
    Command.Wire(
        [this](ui::CommandButton& b, int i) { b.OnClick = [this, i] { Command_Click(i); }; });
    Abbruch.OnClick = [this] { Abbruch_Click(); };
}

void Werkparameterfenster::Design() {
    SetCaption("Form1");
    static constexpr const char* kBefehle[] = {"Werkseinstellungen laden",
                                               "archivierte Maschinenparameter laden",
                                               "Maschinenparameter archivieren"};
    // A button's index is its Befehl value, so the captions must keep that order.
    for (int i = 0; i < 3; ++i) Command.Add(i).SetCaption(kBefehle[i]);
    Abbruch.SetCaption("Abbruch");
    Statuszeile.SetAlignment(ui::Align::Center);
    Statuszeile.SetBorderStyle(ui::Border::FixedSingle);
    Statuszeile.SetBackColor(ui::Rgb(128, 128, 128));
    OutputWindow.SetLocked(true);
    for (int i = 0; i < 2; ++i) PictureLogo.Add(i).SetVisible(false);
    for (ui::PictureBox* bild : {&PictureLogo[0], &PictureLogo[1], &DisplayLogo}) {
        bild->SetBorderStyle(ui::Border::None);
        bild->Move(0, 0, kWerkLogoBreite, kWerkLogoHoehe);
    }
    DisplayLogo.SetAutoRedraw(true);
    Aktiviert = false;
    ModusWechsel = false;
    ArchivPfad.clear();
}

const std::string& Werkparameterfenster::Text(int index, int gruppe) const {
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

// Abbruch counts here but not in LaufVorbei: a stopped run has to end, yet its window is still
// there to take text.
bool Werkparameterfenster::Vorbei() const {
    return Gesetzt(p_.werkparameter.WerkparameterAbbruch) || LaufVorbei();
}

bool Werkparameterfenster::LaufVorbei() const {
    return laeuft_ && befehlslauf_ && befehlslauf_->Over();
}

void Werkparameterfenster::Status(const std::string& text, ui::Color farbe) {
    // The stop flag is not asked here, or Abbruch_Click could not show its own message during a
    // run.
    if (LaufVorbei()) return;
    Statuszeile.SetBackColor(farbe);
    Statuszeile.SetCaption(text);
}

void Werkparameterfenster::AusgabeZeile(const std::string& text, ui::Color farbe) {
    if (LaufVorbei()) return;
    const int start = OutputWindow.Length();
    OutputWindow.SetSelStart(start);
    OutputWindow.SetSelLength(0);
    // The break goes in front of the text, so the first line has none and no empty line trails the
    // last.
    OutputWindow.SetSelText(start != 0 ? "\r" + text : text);
    // The new text is selected again from the old end, so the colour falls on it and not on
    // earlier lines.
    OutputWindow.SetSelStart(start);
    OutputWindow.SetSelLength(OutputWindow.Length() - start);
    OutputWindow.SetSelColor(farbe);
    OutputWindow.SetSelStart(OutputWindow.Length());
    OutputWindow.SetSelLength(0);
}

void Werkparameterfenster::OnActivate() {
    // One activation is swallowed and the flag used up. Schliessen clears Aktiviert as it sets the
    // flag, so a later opening of this window is not caught here and is set up in full.
    if (Aktiviert && Gesetzt(p_.meldung.AktivierungUnterdruecken)) {
        p_.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    // A run in its waits keeps the type and the stop flag it started with.
    if (laeuft_) return;
    Aktiviert = true;
    // A stop left over from earlier use would make Vorbei true before a run had begun.
    p_.werkparameter.WerkparameterAbbruch = kFalsch;
    a_.Umgebung().HilfeDateiSetzen(p_.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    SetHelpContextID(Hilfekontext());
    a_.Umgebung().SpracheLaden();
    p_.beschriftungen.AnwendenAuf(*this);
    shell::BildpaarLaden(a_, PictureLogo, "Grafik\\", "parameterlogo.jpg");
    if (State() != ui::WindowState::Minimized) {
        const ui::App& app = Application();
        // 80 percent of the screen, divided by the scale: a width of 19200 at scale 1 gives 15360
        // and a left edge of (19200 - 15360) / 2 = 1920.
        const ui::Twips b = static_cast<ui::Twips>(app.ScreenWidth() * 0.8 / p_.shell.SkalierungX);
        const ui::Twips h = static_cast<ui::Twips>(app.ScreenHeight() * 0.8 / p_.shell.SkalierungY);
        Move((app.ScreenWidth() - b) / 2, (app.ScreenHeight() - h) / 2, b, h);
    }
    const bool offline = Gesetzt(p_.verbindung.OfflineTestmode);
    // Offline takes whatever type is set, without asking for the channel or TypPasst.
    if (offline || (a_.Umgebung().KanalOffen() && TypPasst(p_.maschine.Maschinentyp))) {
        typ_ = p_.maschine.Maschinentyp;
        p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(typ_);
        NachPruefung();
        return;
    }
    typ_ = -1;
    p_.auswahl.MaschinenTypAuswahl = -1;
    Ablehnen();
}

void Werkparameterfenster::Ablehnen() {
    a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine, Text(40, 1));
    a_.Meldung().MeldungAusblenden();
    Schliessen();
}

void Werkparameterfenster::Schliessen() {
    p_.meldung.AktivierungUnterdruecken = kWahr;
    Aktiviert = false;
    Unload();
}

void Werkparameterfenster::Abbruch_Click() {
    // Set in either case. While a command runs or a mode change is awaited the window stays open,
    // and the work ends where it next tests Vorbei; only an idle window closes at once.
    p_.werkparameter.WerkparameterAbbruch = kWahr;
    if (!ModusWechsel && !laeuft_) {
        Schliessen();
        return;
    }
    Status(Text(12, 16), kRot);
}

void Werkparameterfenster::OnQueryUnload(bool& /*cancel*/, ui::UnloadMode /*mode*/) {
    // cancel is not touched, so a run does not hold the window open; it only learns that it has to
    // stop.
    if (laeuft_) p_.werkparameter.WerkparameterAbbruch = kWahr;
}

void Werkparameterfenster::OnUnload(bool& /*cancel*/) {
    if (laeuft_) p_.werkparameter.WerkparameterAbbruch = kWahr;
    Aktiviert = false;
    ModusWechsel = false;
}

void Werkparameterfenster::OnResize() {
    if (State() == ui::WindowState::Minimized) return;
    Auslegen();
}

void Werkparameterfenster::Auslegen() {
    const ui::Twips b = ScaleWidth();
    const ui::Twips h = ScaleHeight();
    const auto anteil = [](ui::Twips t, double f) { return static_cast<ui::Twips>(t * f); };

    // The logo pair 50 from the right edge and 200 from the top, the display in its place.
    for (int i = 0; i < 2; ++i) PictureLogo[i].Move(b - 50 - kWerkLogoBreite, 200);
    DisplayLogo.Move(PictureLogo[0].Left(), PictureLogo[0].Top(), PictureLogo[0].Width(),
                     PictureLogo[0].Height());
    shell::BildpaarMalen(DisplayLogo, PictureLogo);

    Statuszeile.SetFont({"Arial", 12});
    const ui::Twips statusHoehe = anteil(h, 0.04);
    Statuszeile.Move(0, h - statusHoehe - 20, b, statusHoehe);

    ui::CommandButton& laden = Command[0];
    laden.SetFont({"Arial", 12});
    laden.Move((b - 3500) / 2, anteil(h, 0.15), 3500, 1500);
    // At h = 10000 the first button runs from 1500 to 3000 and the second row starts 600 lower, at
    // 3600.
    const ui::Twips zweiteOben = laden.Top() + laden.Height() + anteil(h, 0.06);
    for (int i = 1; i < 3; ++i) Command[i].SetFont({"Arial", 10});
    Command[1].Move(anteil(b, 0.10), zweiteOben, 2500, 975);
    Command[2].Move(anteil(b, 0.90) - 2500, zweiteOben, 2500, 975);

    Abbruch.SetFont({"Arial", 10});
    // Worked upwards from the status bar, which must be placed first: at h = 10000 its top is
    // 9580, so Abbruch ends 400 above it at 9180.
    const ui::Twips abbruchOben = Statuszeile.Top() - anteil(h, 0.04) - Abbruch.Height();
    const ui::Twips ausgabeLinks = anteil(b, 0.25);
    const ui::Twips ausgabeBreite = anteil(b, 0.50);
    const ui::Twips rechtsFrei = b - (ausgabeLinks + ausgabeBreite);
    // Centred in the strip right of the output: at b = 12000 that strip is 3000 wide from 9000, so
    // a button 1500 wide starts at 9750.
    Abbruch.Move(ausgabeLinks + ausgabeBreite + (rechtsFrei - Abbruch.Width()) / 2, abbruchOben);

    OutputWindow.SetFont({"Arial", 10});
    const ui::Twips ausgabeOben = zweiteOben + 975 + anteil(h, 0.06);
    const ui::Twips ausgabeUnten = abbruchOben - anteil(h, 0.04);
    // The output fills what the second row and Abbruch leave between them; in a low window that
    // can turn negative, and the height is then 0.
    OutputWindow.Move(ausgabeLinks, ausgabeOben, ausgabeBreite,
                      std::max<ui::Twips>(ausgabeUnten - ausgabeOben, 0));
    // A resize during a run leaves the button states alone.
    if (!laeuft_) KnoepfePruefen();
}

// --- machine helpers ---

void Werkparameterfenster::GemeinsameFelderSetzen(const Werkmodul& m) {
    // Taken from lauf_, because the shared fields may have changed while the run was waiting.
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(lauf_.typ);
    p_.auswahl.ModulTyp = m.adresse;
    p_.auswahl.ModellOrdner = lauf_.modellOrdner;
}

bool Werkparameterfenster::Lesen(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                                 std::int32_t anzahl) {
    // Offline there are no bytes to hand out, so a read fails, while Schreiben reports success and
    // lets a loading run go through.
    if (Gesetzt(p_.verbindung.OfflineTestmode)) return false;
    comm::LeitungBelegen(p_);
    const comm::Postergebnis gepostet = comm::LesenPosten(p_, code, modul, adresse, anzahl);
    comm::Warteergebnis warte = comm::Warteergebnis::Abgebrochen;
    if (gepostet == comm::Postergebnis::Gepostet) {
        warte = comm::KommandoAbwarten(
            p_, a_.Loop(),
            {comm::Kommandocodes::MitFolgeschritten(code), &p_.postfach.LeseFertig, {}});
    }
    // Reached on both paths, so the line taken above is given back even when the request was not
    // posted and warte still says Abgebrochen.
    comm::LeitungFreigeben(p_);
    return warte == comm::Warteergebnis::Fertig;
}

bool Werkparameterfenster::Schreiben(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                                     const platform::Bytes& daten) {
    if (Gesetzt(p_.verbindung.OfflineTestmode)) return true;
    comm::LeitungBelegen(p_);
    const comm::Postergebnis gepostet = comm::SchreibenPosten(p_, code, modul, adresse, daten);
    comm::Warteergebnis warte = comm::Warteergebnis::Abgebrochen;
    if (gepostet == comm::Postergebnis::Gepostet) {
        warte = comm::KommandoAbwarten(
            p_, a_.Loop(),
            {comm::Kommandocodes::MitFolgeschritten(code), &p_.postfach.SchreibFertig, {}});
    }
    comm::LeitungFreigeben(p_);
    return warte == comm::Warteergebnis::Fertig;
}

// flag must be the program's own field, since its address is watched during the wait. The outcome
// is not returned, so a caller that needs it tests the flag afterwards. ModusWechsel makes
// Abbruch_Click keep the window open meanwhile.
void Werkparameterfenster::AufModusWarten(const std::int16_t& flag) {
    ModusWechsel = true;
    comm::KommandoAbwarten(
        p_, a_.Loop(), {comm::Kommandocodes::OhnePruefung(), &flag, [this] { return Vorbei(); }});
    ModusWechsel = false;
}

std::string Werkparameterfenster::ArchivWurzel() const {
    // No separator is put after modellOrdner, so a folder name has to bring its own trailing
    // backslash. This path is relative, while Werksordner puts MaschinendatenPfad in front.
    return "maschinendaten\\" + lauf_.modellOrdner + "modulparameter\\";
}

std::string Werkparameterfenster::Werksordner() const {
    return p_.pfade.MaschinendatenPfad + lauf_.modellOrdner + "modulparameter\\";
}

bool Werkparameterfenster::ServicemodusBetreten(bool /*archivieren*/) {
    return StandardServicemodusBetreten();
}

void Werkparameterfenster::ServicemodusVerlassen() { StandardServicemodusVerlassen(); }

bool Werkparameterfenster::StandardServicemodusBetreten() {
    if (!Gesetzt(p_.modus.ServiceModusAktiv)) {
        Status(Text(11, 1) + " " + Text(40, 2), kGruen);
        comm::ServiceModusEin(p_);
        AufModusWarten(p_.modus.ServiceModusAktiv);
    }
    // Both are tested because the wait also ends on Abbruch or a closed window, and the mode may
    // come up together with a stop.
    return Gesetzt(p_.modus.ServiceModusAktiv) && !Vorbei();
}

void Werkparameterfenster::StandardServicemodusVerlassen() {
    // Also after Abbruch or the window's close (the wait for normal mode then ends at once); a
    // link given up takes nothing.
    const bool erreichbar = Gesetzt(p_.verbindung.OfflineTestmode) || a_.Umgebung().KanalOffen();
    if (!erreichbar) return;
    comm::ServiceModusAus(a_.Verbindung().Engine().Umgebung());
    // Whether normal mode was reached is not checked; the function returns the same either way.
    AufModusWarten(p_.modus.ModusNormal);
}

}  // namespace factory
