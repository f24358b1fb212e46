#include "shell/message_box.h"

#include <algorithm>
#include <limits>

#include "shell/application.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace shell {

using namespace state;

namespace {

constexpr ui::Twips kMeldungKnopfHoehe = 500;
constexpr ui::Twips kMeldungKnopfBreite = 1800;
// Room left between the box and the screen's edges, for the window frame and a margin.
constexpr ui::Twips kMeldungBildschirmrand = 1200;

// The window in front of all others but the box: the one the box belongs to.
ui::Form* FensterUnterDerBox(ui::App& app, const ui::Form& box) {
    for (ui::Form* fenster : app.FormsInZOrder()) {
        if (fenster != &box) return fenster;
    }
    return nullptr;
}

// Background of the text by colour kind; false for kinds that keep the colour.
bool FarbeZuArt(Farbart farbArt, ui::Color& farbe) {
    switch (farbArt) {
        case Farbart::Grau: farbe = ui::Rgb(192, 192, 192); return true;
        case Farbart::Gelb: farbe = ui::Rgb(255, 255, 0); return true;
        case Farbart::Hellgruen: farbe = ui::Rgb(128, 255, 128); return true;
        case Farbart::Hellrot: farbe = ui::Rgb(255, 144, 128); return true;
        default: return false;
    }
}

}  // namespace

Meldungen::Meldungen(Anwendung& anwendung) : a_(anwendung) {}

Meldungen::~Meldungen() {
    if (wiederZeigen_ != 0) a_.App().MessageLoop().Cancel(wiederZeigen_);
    if (hinweisObenhalten_ != 0) a_.App().MessageLoop().Cancel(hinweisObenhalten_);
}

// --- the routines of the box ----------------------------------------------------------------

int Meldungen::MeldungAnzeigen(Knopfart knopfArt, Farbart farbArt, const std::string& text) {
    a_.P().meldung.MeldungFehlerAktiv = kFalsch;
    (void)Neu(knopfArt, farbArt, text, Warteart::Keine, {});
    Zeigen(Besitzer(), true);
    return 0;
}

void Meldungen::HinweisBisOk(Farbart farbArt, const std::string& text) {
    a_.P().meldung.MeldungFehlerAktiv = kFalsch;
    (void)Neu(Knopfart::Ok, farbArt, text, Warteart::BisOk, {});
    HinweisObenHalten();
    // While every window is being unloaded it comes once they are.
    if (state::Gesetzt(a_.P().meldung.AlleFormsEntladen)) {
        NachDemEntladenZeigen();
        return;
    }
    Zeigen(Besitzer(), true);
}

bool Meldungen::HinweisHaeltDieBox() const {
    const AufrufPtr besitzer = Besitzer();
    return besitzer && besitzer->warteart == Warteart::BisOk;
}

void Meldungen::MeldungAusblenden() {
    std::erase_if(stapel_, [](const AufrufPtr& a) { return a->warteart == Warteart::Keine; });
    try {
        Auffrischen();
    } catch (const ui::Error&) {
        // taking the box down never fails the caller
    }
}

Meldungsergebnis Meldungen::AufOkWarten(Knopfart knopfArt, Farbart farbArt, const std::string& text,
                                        const Endebedingung& ende,
                                        const Meldungsdarstellung& darstellung) {
    a_.P().meldung.MeldungFehlerAktiv = kFalsch;
    AufrufPtr aufruf = Neu(knopfArt, farbArt, text, Warteart::Ok, darstellung);
    Zeigen(Besitzer(), true);
    return Warten(aufruf, ende);
}

Meldungsergebnis Meldungen::JaNeinFragen(Farbart farbArt, const std::string& text,
                                         const Endebedingung& ende) {
    a_.P().meldung.MeldungFehlerAktiv = kFalsch;
    AufrufPtr aufruf = Neu(Knopfart::JaNein, farbArt, text, Warteart::JaNein, {});
    Zeigen(Besitzer(), true);
    Meldungsergebnis ergebnis = Warten(aufruf, ende);
    if (ergebnis.antwort == antwort::kKeine) {
        // closed, or ended by the caller's condition: counts as no
        ergebnis.antwort = antwort::kNein;
        a_.P().meldung.MeldungAntwort = antwort::kNein;
    }
    return ergebnis;
}

// --- events of the window -------------------------------------------------------------------

void Meldungen::KnopfGeklickt(int index) {
    a_.P().meldung.MeldungAntwort = static_cast<std::int16_t>(index + 1);
    const AufrufPtr aufruf = angezeigt_;
    if (!aufruf) return;
    aufruf->antwort = index + 1;
    // A waiting caller takes the box down itself; a box nobody waits for goes with its button.
    if (Wartet(*aufruf)) return;
    Entfernen(aufruf);
    Auffrischen();
}

void Meldungen::SchliessenAngefordert(bool& abbrechen) {
    Meldungszustand& m = a_.P().meldung;
    m.MeldungGeschlossen = kWahr;
    const bool alleEntladen = state::Gesetzt(m.AlleFormsEntladen);
    if (const AufrufPtr aufruf = angezeigt_) {
        // Unloading every window is no answer to a notice that stays until its OK.
        if (!(alleEntladen && aufruf->warteart == Warteart::BisOk)) {
            aufruf->geschlossen = true;
            if (!Wartet(*aufruf)) Entfernen(aufruf);
        }
    }
    if (alleEntladen) {
        m.AktivierungUnterdruecken = kWahr;
        return;
    }
    abbrechen = true;
    Auffrischen();
}

void Meldungen::Entladen() {
    a_.P().meldung.MeldungGeschlossen = kWahr;
    if (NurBleibendeBehalten()) NachDemEntladenZeigen();
}

bool Meldungen::NurBleibendeBehalten() {
    // Every pending call ends as closed, but a notice that stays until its OK.
    std::vector<AufrufPtr> bleibende;
    for (const AufrufPtr& a : stapel_) {
        if (a->warteart == Warteart::BisOk && Offen(*a))
            bleibende.push_back(a);
        else
            a->geschlossen = true;
    }
    stapel_ = std::move(bleibende);
    angezeigt_.reset();
    return !stapel_.empty();
}

void Meldungen::NachDemEntladenZeigen() {
    if (wiederZeigen_ != 0) return;
    // Looked at in every turn: shown in the middle of the unloading, the box would be unloaded
    // again.
    wiederZeigen_ = a_.App().MessageLoop().When(
        [this] { return !state::Gesetzt(a_.P().meldung.AlleFormsEntladen); },
        [this] {
            wiederZeigen_ = 0;
            try {
                Auffrischen();
            } catch (const ui::Error&) {
                // a box that cannot be shown is left to the next call
            }
        });
}

// --- the call stack -------------------------------------------------------------------------

Meldungen::AufrufPtr Meldungen::Neu(Knopfart knopfArt, Farbart farbArt, const std::string& text,
                                    Warteart warteart, const Meldungsdarstellung& darstellung) {
    // A notice that nobody waits for is replaced for good.
    std::erase_if(stapel_, [](const AufrufPtr& a) { return a->warteart == Warteart::Keine; });
    auto aufruf = std::make_shared<Aufruf>();
    aufruf->knopfArt = knopfArt;
    aufruf->text = text;
    aufruf->darstellung = darstellung;
    aufruf->farbeGesetzt = FarbeZuArt(farbArt, aufruf->farbe);
    aufruf->warteart = warteart;
    stapel_.push_back(aufruf);
    return aufruf;
}

bool Meldungen::Offen(const Aufruf& a) {
    if (a.geschlossen) return false;
    switch (a.warteart) {
        case Warteart::Ok: return a.antwort != antwort::kOk;
        case Warteart::JaNein: return a.antwort == antwort::kKeine;
        case Warteart::Keine: return true;
        case Warteart::BisOk: return true;  // its OK takes it off the stack
    }
    return true;
}

void Meldungen::Entfernen(const AufrufPtr& aufruf) {
    std::erase(stapel_, aufruf);
    if (angezeigt_ == aufruf) angezeigt_.reset();
}

bool Meldungen::Auffrischen() {
    const AufrufPtr aufruf = Besitzer();  // Zeigen may change the stack
    if (!aufruf) {
        BoxAusblenden();
        return false;
    }
    if (aufruf != angezeigt_ || !a_.Fenster<frmMeldung>().Visible()) Zeigen(aufruf, false);
    return angezeigt_ == aufruf && a_.Fenster<frmMeldung>().Visible();
}

Meldungen::AufrufPtr Meldungen::Besitzer() const {
    const auto bleibt = std::find_if(stapel_.begin(), stapel_.end(), [](const AufrufPtr& a) {
        return a->warteart == Warteart::BisOk && Offen(*a);
    });
    if (bleibt != stapel_.end()) return *bleibt;
    for (auto it = stapel_.rbegin(); it != stapel_.rend(); ++it) {
        if (Offen(**it)) return *it;
    }
    return nullptr;
}

void Meldungen::BoxObenHalten() {
    if (!angezeigt_ || angezeigt_->warteart == Warteart::Keine || !Offen(*angezeigt_)) return;
    frmMeldung& box = a_.Fenster<frmMeldung>();
    ui::App& app = a_.App();
    // A modal window opened meanwhile keeps the input; the box does not cover it.
    if (!box.Visible() || (app.ModalForm() != nullptr && app.ModalForm() != &box)) return;
    const std::vector<ui::Form*> vorne = app.FormsInZOrder();
    if (vorne.empty() || vorne.front() == &box) return;
    box.SetOwner(FensterUnterDerBox(app, box));
    box.ZOrder(0);
}

void Meldungen::HinweisObenHalten() {
    // A window opened after the notice (the editor whose cut write it tells) must not cover it.
    if (hinweisObenhalten_ == 0)
        hinweisObenhalten_ = a_.App().MessageLoop().BeforeIdle([this] { BoxObenHalten(); });
}

void Meldungen::BoxAusblenden() {
    angezeigt_.reset();
    if (!a_.Erstellt<frmMeldung>() || !a_.Fenster<frmMeldung>().Visible()) return;
    // The window that gets the focus back must not repeat its activation work.
    a_.P().meldung.AktivierungUnterdruecken = kWahr;
    a_.Fenster<frmMeldung>().Hide();
}

Meldungsergebnis Meldungen::Warten(const AufrufPtr& aufruf, const Endebedingung& ende) {
    ui::Loop& loop = a_.App().MessageLoop();
    // In every turn, also in those of a window opened meanwhile, whose own waits run inside
    // this one (a person may open one from the main window while the box waits).
    struct Obenhalten {
        ui::Loop& loop;
        platform::CallbackId id;
        ~Obenhalten() { loop.Cancel(id); }
    } obenhalten{loop, loop.BeforeIdle([this] { BoxObenHalten(); })};
    try {
        while (Offen(*aufruf) && !(ende && ende())) loop.DoEvents();
    } catch (...) {
        std::erase(stapel_, aufruf);  // the program ends: leave the screen as it is
        throw;
    }
    Meldungsergebnis ergebnis;
    ergebnis.antwort = aufruf->antwort;
    ergebnis.geschlossen = aufruf->geschlossen;
    ergebnis.durchBedingung = Offen(*aufruf);

    Meldungszustand& m = a_.P().meldung;
    m.MeldungAntwort = static_cast<std::int16_t>(ergebnis.antwort);
    m.MeldungGeschlossen = ergebnis.geschlossen ? kWahr : kFalsch;
    Entfernen(aufruf);
    try {
        Auffrischen();
    } catch (const ui::Error&) {
        // taking the box down never fails the caller
    }
    return ergebnis;
}

// --- showing --------------------------------------------------------------------------------

void Meldungen::Zeigen(const AufrufPtr& aufruf, bool sprache) {
    Programm& p = a_.P();
    try {
        frmMeldung& box = a_.Fenster<frmMeldung>();
        Auslegen(*aufruf);
        p.meldung.MeldungAntwort = 0;
        p.meldung.MeldungGeschlossen = kFalsch;
        // The box belongs to the window it comes up above: it stays in front of that window,
        // however that window is raised later.
        box.SetOwner(FensterUnterDerBox(a_.App(), box));
        box.Show(ui::ShowMode::Modeless);
        angezeigt_ = aufruf;
        if (sprache && p.shell.ProgrammEnde != 1 && !state::Gesetzt(p.sprache.SprachdateiFehler)) {
            a_.SpracheLaden();
        }
        // The language load may have shown a box of its own in between.
        if (angezeigt_ != aufruf || !box.Visible()) return;
        for (int i : {2, 0}) {
            ui::CommandButton& knopf = box.Button[i];
            if (knopf.Visible() && knopf.Enabled()) {
                knopf.SetFocus();
                break;
            }
        }
    } catch (const ui::Error&) {
        Fehlerpfad();
    }
}

void Meldungen::Auslegen(Aufruf& a) {
    frmMeldung& box = a_.Fenster<frmMeldung>();
    ui::Label& label = box.Labelmeldung;

    label.SetCaption(a.text);
    label.SetAlignment(ui::Align::Center);
    label.SetAutoSize(true);
    label.SetFontName("Arial");
    label.SetFontSize(a.darstellung.schriftGroesse);
    label.SetBorderStyle(ui::Border::None);
    label.SetBackStyle(a.darstellung.textTransparent ? 0 : 1);
    label.SetForeColor(a.darstellung.textFarbe);

    for (ui::CommandButton* knopf : box.Button.Items()) {
        knopf->SetHeight(kMeldungKnopfHoehe);
        knopf->SetWidth(kMeldungKnopfBreite);
        knopf->SetEnabled(false);
        knopf->SetVisible(false);
        knopf->SetFontName("Arial");
        knopf->SetFontSize(12);
        knopf->SetCancel(false);
        knopf->SetDefault(false);
    }

    // A text wider than the screen allows is broken at its blanks, so that the box and its
    // buttons stay on the screen.
    label.SetWordWrap(false);
    const ui::Twips breitesteZeile = a_.App().ScreenWidth() - 1000 - kMeldungBildschirmrand;
    if (label.Width() > breitesteZeile) {
        label.SetWordWrap(true);  // before the width, which then keeps it
        label.SetWidth(breitesteZeile);
    }

    box.SetBorderStyle(ui::FormBorder::FixedToolWindow);
    box.SetHeight(label.Height() + 1400);
    box.SetWidth(label.Width() + 1000);
    label.SetTop((box.ScaleHeight() - label.Height()) / 2);
    label.SetLeft((box.ScaleWidth() - label.Width()) / 2);

    // Colour kind 0 shows the colour the label has now; a call shown again keeps the colour
    // it was first shown in.
    if (!a.farbeGesetzt) {
        a.farbe = label.BackColor();
        a.farbeGesetzt = true;
    }
    label.SetBackColor(a.farbe);

    if (a.knopfArt == Knopfart::Ok) {
        box.SetHeight(box.Height() + kMeldungKnopfHoehe + 100);
        ui::CommandButton& ok = box.Button[0];
        ok.Move((box.ScaleWidth() - kMeldungKnopfBreite) / 2,
                box.ScaleHeight() - kMeldungKnopfHoehe - 100);
        ok.SetVisible(true);
        ok.SetEnabled(true);
        ok.SetCancel(true);
    } else if (a.knopfArt == Knopfart::JaNein) {
        if (4 * kMeldungKnopfBreite > box.Width()) {
            box.SetWidth(4 * kMeldungKnopfBreite);
            label.SetLeft((box.ScaleWidth() - label.Width()) / 2);
        }
        box.SetHeight(box.Height() + kMeldungKnopfHoehe + 100);
        const ui::Twips top = box.ScaleHeight() - kMeldungKnopfHoehe - 100;
        const ui::Twips mitte = (box.ScaleWidth() - kMeldungKnopfBreite) / 2;
        ui::CommandButton& ja = box.Button[1];
        ja.Move(mitte - kMeldungKnopfBreite, top);
        ja.SetVisible(true);
        ja.SetEnabled(true);
        ui::CommandButton& nein = box.Button[2];
        nein.Move(mitte + kMeldungKnopfBreite, top);
        nein.SetVisible(true);
        nein.SetEnabled(true);
        nein.SetDefault(true);
    }

    ui::Image& bild = box.Hintergrund;
    if (a.darstellung.hintergrundBild.empty()) {
        bild.SetVisible(false);
        bild.SetPicture("");
    } else {
        bild.SetPicture(a.darstellung.hintergrundBild);
        bild.Move(0, 0, box.ScaleWidth(), box.ScaleHeight());
        bild.SetVisible(true);
    }

    ui::App& app = a_.App();
    box.Move(std::max<ui::Twips>(0, (app.ScreenWidth() - box.Width()) / 2),
             std::max<ui::Twips>(0, (app.ScreenHeight() - box.Height()) / 2));
}

// --- the error path -------------------------------------------------------------------------

void Meldungen::Fehlerpfad() {
    Meldungszustand& m = a_.P().meldung;
    if (state::Gesetzt(m.MeldungFehlerAktiv)) return;
    m.MeldungFehlerAktiv = kWahr;
    // Inside an unloading of every window (the lost link's) the flag stays its owner's.
    const bool schonEntladen = state::Gesetzt(m.AlleFormsEntladen);

    ui::App& app = a_.App();
    std::size_t naechster = 0;
    std::size_t vorherGeladen = std::numeric_limits<std::size_t>::max();
    for (;;) {
        const std::vector<ui::Form*> geladen = app.LoadedForms();
        if (geladen.size() <= 1) break;
        m.AlleFormsEntladen = kWahr;
        // The main window, the program's first window, stays.
        ui::Form* haupt = a_.Erstellt<frmService>() && a_.Fenster<frmService>().Loaded()
                              ? &a_.Fenster<frmService>()
                              : geladen.front();
        std::vector<ui::Form*> andere;
        for (ui::Form* f : geladen) {
            if (f != haupt) andere.push_back(f);
        }
        if (geladen.size() != vorherGeladen) naechster = 0;
        vorherGeladen = geladen.size();
        if (naechster >= andere.size()) break;  // every window left refused
        ui::Form* fenster = andere[naechster++];
        try {
            fenster->ZOrder(0);
            fenster->Unload();
        } catch (const ui::Error&) {
            // passed over
        }
    }
    // Once the windows are unloaded the flag goes: left standing, every window closed later
    // would skip its leave of a service mode, and a notice said later would wait for it for good.
    if (!schonEntladen) m.AlleFormsEntladen = kFalsch;
    if (a_.Erstellt<frmMeldung>() && a_.Fenster<frmMeldung>().Loaded()) return;
    // The waiting calls end as closed. A notice that must be read is not lost with them (a box
    // over a modal window fails to show, the cut of a download shown modal among them): it
    // comes up over the windows that are left, as after a real unload.
    if (!NurBleibendeBehalten()) return;
    try {
        Auffrischen();
    } catch (const ui::Error&) {
        // a box that cannot be shown is left to the next call
    }
}

}  // namespace shell
