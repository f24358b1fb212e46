// The add-on frame's activation, layout, rows, choosing, outcome and closing.
#include "addons/addon_window.h"

#include <algorithm>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_sharing.h"
#include "comm/mailbox_waiting.h"
#include "platform/host_files.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/picture_over_mask.h"
#include "state/programm.h"
#include "ui/app.h"
#include "ui/form_run.h"
#include "ui/loop.h"

namespace addons {

using namespace state;

namespace {

// Upper limits for the window: Auslegen takes the smaller of these and the scaled screen size, so
// a small screen gets a smaller window.
constexpr ui::Twips kFensterBreite = 15360;
constexpr ui::Twips kFensterHoehe = 11520;
constexpr ui::Twips kKopfLinks = 1000;
constexpr ui::Twips kKopfHoehe = 400;
constexpr ui::Twips kBildOben = 80;
constexpr ui::Twips kStatusHoehe = 400;
constexpr ui::Twips kKnopfBreite = 1800;
constexpr ui::Twips kKnopfHoehe = 700;
const ui::TextFont kAddonArial12{"Arial", 12};

// The requests an add-on window posts, with their second steps: the close waits for them.
const comm::Kommandocodes kAddonLesecodes = comm::Kommandocodes::Liste(
    {comm::KommandoLesen16Anfrage, comm::KommandoLesen16Ergebnis, comm::KommandoLesenAnfrage,
     comm::KommandoLesenErgebnis, comm::KommandoHybridLesenAnfrage,
     comm::KommandoHybridLesenErgebnis});
const comm::Kommandocodes kAddonSchreibcodes = comm::Kommandocodes::Liste(
    {comm::KommandoSchreiben16Anfrage, comm::KommandoSchreiben16Ergebnis,
     comm::KommandoSchreibenAnfrage, comm::KommandoSchreibenErgebnis,
     comm::KommandoHybridSchreibenAnfrage, comm::KommandoHybridSchreibenErgebnis});

}  // namespace

Anbausatzfenster::Anbausatzfenster(ui::App& app, shell::Anwendung& anwendung, const char* name)
    : Form(app, name), a_(anwendung), p_(anwendung.P()) {
    // A virtual call in this constructor would still reach the frame's own MitAuswahl, so the tick
    // handler is wired for every family; Design later adds tick boxes only where the family wants
    // them.
    CommandAktivieren.OnClick = [this] { CommandAktivieren_Click(); };
    CommandAbbruch.OnClick = [this] { CommandAbbruch_Click(); };
    ComboAddon.Wire([this](ui::ComboBox& c, int i) {
        c.OnClick = [this, i] { ComboAddon_Click(i); };
        // Opening a list takes away the light green of an earlier choice; FreigabeSetzen or a
        // click on the window colours it again.
        c.OnDropDown = [this, i] { ComboAddon[i].SetBackColor(ui::Rgb(255, 255, 255)); };
    });
    AuswahlAddon.Wire(
        [this](ui::CheckBox& c, int i) { c.OnClick = [this, i] { AuswahlAddon_Click(i); }; });
}

// Both indices must lie within Texte; the casts would turn a negative one into a huge position.
// Pairs such as (3,9) in the comments are given in this order.
std::string Anbausatzfenster::Text(int index, int gruppe) const {
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

void Anbausatzfenster::Status(const std::string& text, ui::Color farbe) {
    LabelStatus.SetCaption(text);
    LabelStatus.SetBackColor(farbe);
}

// Creates the elements of the control arrays, which the later steps index without checking, and
// resets the flags so that the first activation does the full layout.
void Anbausatzfenster::Design() {
    SetCaption("Form1");
    SetBorderStyle(ui::FormBorder::FixedSingle);
    SetMaxButton(false);
    LabelHeadline.SetCaption("Label1");
    LabelKopfAddon.SetCaption("Anbausatz");
    LabelKopfCombo.SetCaption("Aktivierung/Deaktivierung");
    for (int i = 0; i < kAddonZeilen; ++i) {
        ui::Frame& rahmen = Frameaddon.Add(i);
        rahmen.SetVisible(false);
        for (auto* feld : {&PictureAddon, &PictureMask, &DisplayAddon})
            feld->Add(i).SetContainer(&rahmen);
        PictureAddon[i].SetVisible(false);
        PictureMask[i].SetVisible(false);
        ui::Label& name = LabelAddon.Add(i);
        name.SetContainer(&rahmen);
        name.SetCaption("Anbausatz " + std::to_string(i + 1));
        // The list gets no container, unlike the row's other controls. It therefore has its own
        // visibility and is placed in window coordinates.
        ui::ComboBox& liste = ComboAddon.Add(i);
        liste.SetStyle(2);
        liste.SetVisible(false);
        liste.SetEnabled(false);
        if (MitAuswahl()) AuswahlAddon.Add(i).SetContainer(&rahmen);
    }
    LabelStatus.SetCaption("Statuszeile");
    CommandAktivieren.SetCaption("Aktivieren");
    CommandAbbruch.SetCaption("Abbruch");
    AddonVScroll.SetVisible(false);
    AddonVScroll.SetEnabled(false);
    Aktiviert = false;
    Ausgelegt = false;
    Gesperrt = false;
    ZustandGelesen = false;
}

bool Anbausatzfenster::Gestoppt() const {
    return Stopp || (NutztAddonsAbbruch() && Gesetzt(p_.anbausaetze.AddonsAbbruch));
}

// The first activation lays out, reads the table and fills the rows; every activation that passes
// the guards then clears the selections and reads the machine. Reads run the loop while they wait,
// so the window can be closed or activated again in the middle of this method.
void Anbausatzfenster::OnActivate() {
    if (Gesperrt) return;
    // The flag swallows a single activation and is used up here. It counts only once the window is
    // active, so a leftover flag cannot suppress the first layout.
    if (Aktiviert && Gesetzt(p_.meldung.AktivierungUnterdruecken)) {
        p_.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    // Activated again while a write of this window or another window's request waits: the
    // re-read would take that request away, so the window stays as it is.
    if (Aktiviert && comm::LeitungBelegt(p_)) return;
    // Set before any read, so that an activation arriving while a step below waits counts as a
    // repeat and meets the guards above.
    Aktiviert = true;
    // Nothing of the design or of the last visit stays on the line while the opening reads or
    // waits on a box.
    Status("", kAddonGrau);
    const ui::FormRun lauf(*this);
    // Closing leaves this flag and Stopp set. Without both resets Gestoppt would still report the
    // previous close and AuswahlFreigeben would be skipped.
    if (NutztAddonsAbbruch()) p_.anbausaetze.AddonsAbbruch = kFalsch;
    a_.Umgebung().HilfeDateiSetzen(p_.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    SetHelpContextID(Hilfekontext());
    Stopp = false;
    a_.Umgebung().SpracheLaden();
    // Captions come after the language is loaded and before the layout, because Auslegen centres
    // the headline by the width its text gives it.
    p_.beschriftungen.AnwendenAuf(*this);
    if (!Ausgelegt) {
        // Set before the table is read, so a repeated activation during that wait does not lay out
        // twice. A failed read takes it back, and the next activation tries again.
        Ausgelegt = true;
        p_.tester.TesterStop = kFalsch;
        Auslegen();
        if (!TabelleLesen()) {
            Ausgelegt = false;
            Hide();
            a_.Meldung().AufOkWarten(Knopfart::Ok, Farbart::Keine, Text(3, 9));
            a_.Meldung().MeldungAusblenden();
            return;
        }
        // Closed while a read after the table waited: nothing more is laid out or read.
        if (lauf.Over()) return;
        // ZeileFuellen takes its pictures from AktPfad, so the folder must be set before the rows
        // are filled.
        p_.datei.AktPfad = p_.pfade.ToolbarGrafikPfad;
        ZeilenFuellen();
        // Shrinking counts the visible rows and so needs them filled. It also moves the lower
        // edge, which is why the status line and buttons are placed again afterwards.
        Schrumpfen();
        UntenAuslegen();
    }
    ZustandGelesen = false;
    // A reading that identifies nothing leaves no selection, not the one of an earlier reading.
    auslegen_ = true;
    // Hidden lists are cleared too. Meanwhile auslegen_ keeps ComboAddon_Click from treating the
    // change as a choice.
    for (int i = 0; i < kAddonZeilen; ++i) ComboAddon[i].SetListIndex(-1);
    auslegen_ = false;
    ZustandLesen();
    if (!Gestoppt()) AuswahlFreigeben();
}

void Anbausatzfenster::Auslegen() {
    const ui::App& app = Application();
    // With scaling 1 and a screen 20000 wide, the window is 15360 wide and starts at (20000 -
    // 15360) / 2 = 2320; on a screen 12000 wide it takes all 12000 and starts at 0.
    const ui::Twips breite = std::min(kFensterBreite, app.ScreenWidth() / p_.shell.SkalierungX);
    const ui::Twips hoehe = std::min(kFensterHoehe, app.ScreenHeight() / p_.shell.SkalierungY);
    Move((app.ScreenWidth() - breite) / 2, (app.ScreenHeight() - hoehe) / 2, breite, hoehe);
    const ui::Twips w = ScaleWidth();

    LabelHeadline.SetFont(kAddonArial12);
    LabelHeadline.SetAlignment(ui::Align::Center);
    LabelHeadline.SetBackColor(kAddonGelb);
    LabelHeadline.SetAutoSize(true);
    LabelHeadline.Move((w - LabelHeadline.Width()) / 2, 300);

    FrameKopf.SetBorderStyle(ui::Border::None);
    FrameKopf.Move(kKopfLinks, LabelHeadline.Top() + LabelHeadline.Height() + 600,
                   w - 100 - kKopfLinks, kKopfHoehe);
    // The rows take their width from this label and the lists take theirs from the next one. For w
    // = 15000 the head row is 13900 wide, this label runs from 200 to 9200, and the list column
    // starts at 9600 with a width of 4100.
    LabelKopfAddon.Move(200, 0, 0.6 * w, kKopfHoehe);
    LabelKopfCombo.Move(
        LabelKopfAddon.Left() + LabelKopfAddon.Width() + 400, 0,
        FrameKopf.Width() - (LabelKopfAddon.Left() + LabelKopfAddon.Width() + 400) - 200,
        kKopfHoehe);
    for (ui::Label* kopf : {&LabelKopfAddon, &LabelKopfCombo}) {
        kopf->SetFont(kAddonArial12);
        kopf->SetAlignment(ui::Align::Center);
        kopf->SetBackColor(kAddonKopfGrau);
    }

    const Zeilenmasse m = Masse();
    const ui::Twips kopfUnten = FrameKopf.Top() + FrameKopf.Height();
    for (int i = 0; i < kAddonZeilen; ++i) {
        ui::Frame& rahmen = Frameaddon[i];
        rahmen.SetBorderStyle(ui::Border::FixedSingle);
        rahmen.SetVisible(false);
        // With the default measures the rows start 300, 2700, 5100 and 7500 below the head row,
        // since each takes 2000 plus a gap of 400.
        rahmen.Move(FrameKopf.Left() + LabelKopfAddon.Left(),
                    kopfUnten + m.oben + i * (m.hoehe + m.abstand), LabelKopfAddon.Width(),
                    m.hoehe);
        // All three boxes cover the same area, so the picture drawn through its mask in
        // DisplayAddon lands where the row's picture belongs.
        for (auto* feld : {&PictureAddon, &PictureMask, &DisplayAddon})
            (*feld)[i].Move(0, kBildOben, m.hoehe, m.hoehe - kBildOben);
        DisplayAddon[i].SetAutoRedraw(true);
        ui::Label& name = LabelAddon[i];
        name.SetFont(kAddonArial12);
        name.SetAlignment(ui::Align::Left);
        name.SetBackColor(kAddonGrau);
        name.SetWordWrap(true);
        const ui::Twips links = m.hoehe + 200;
        name.Move(links, 0, LabelKopfAddon.Width() - links - 200, name.Height());
        name.SetAutoSize(true);
        // Centred only after AutoSize, because the height must be final. The list and the tick box
        // below take their position from this top.
        name.SetTop((m.hoehe - name.Height()) / 2);
        ui::ComboBox& liste = ComboAddon[i];
        liste.SetEnabled(false);
        liste.SetVisible(false);
        liste.SetFont({"Courier", 11});
        // The name's top counts from the row frame and the list's from the window, so the frame's
        // top is added to bring both to the same height.
        liste.Move(FrameKopf.Left() + LabelKopfCombo.Left(), rahmen.Top() + name.Top(),
                   LabelKopfCombo.Width(), liste.Height());
        if (MitAuswahl()) {
            ui::CheckBox& haken = AuswahlAddon[i];
            // Every row starts ticked. Setting the tick under auslegen_ keeps AuswahlAddon_Click
            // from changing the button or the status line.
            auslegen_ = true;
            haken.Move(name.Left(), name.Top() + name.Height() + 100, name.Width(), 300);
            haken.SetValue(1);
            auslegen_ = false;
        }
    }
    AddonVScroll.SetVisible(false);
    AddonVScroll.SetEnabled(false);
    AddonVScroll.SetMin(0);
    AddonVScroll.SetMax(1);
    AddonVScroll.SetValue(0);
    AddonVScroll.Move((FrameKopf.Left() - 375) / 2, Frameaddon[0].Top(), 375,
                      Frameaddon[2].Top() + Frameaddon[2].Height() - Frameaddon[0].Top());
    UntenAuslegen();
}

// Counts filled rows from the top and stops at the first hidden one, so families must fill without
// gaps. By the default rule one filled row of height 2000 takes 2 * 2000 = 4000 off the window,
// and three or more take nothing.
void Anbausatzfenster::Schrumpfen() {
    int n = 0;
    while (n < kAddonZeilen && Frameaddon[n].Visible()) ++n;
    SetHeight(Height() - SchrumpfZeilen(n) * Frameaddon[0].Height());
}

// Works upwards from the lower edge: with an inner height of 9000 the status line starts at 8600
// and the buttons at 8600 - 400 - 700 = 7500. It can run again after any change of height, but
// each run disables CommandAktivieren.
void Anbausatzfenster::UntenAuslegen() {
    const ui::Twips w = ScaleWidth();
    LabelStatus.SetFont(kAddonArial12);
    LabelStatus.SetAlignment(ui::Align::Center);
    LabelStatus.SetBackColor(kAddonGrau);
    LabelStatus.Move(0, ScaleHeight() - kStatusHoehe, w, kStatusHoehe);
    const ui::Twips knopfOben = LabelStatus.Top() - 400 - kKnopfHoehe;
    CommandAbbruch.SetFont(kAddonArial12);
    CommandAbbruch.Move(
        FrameKopf.Left() + LabelKopfCombo.Left() + (LabelKopfCombo.Width() - kKnopfBreite) / 2,
        knopfOben, kKnopfBreite, kKnopfHoehe);
    CommandAktivieren.SetFont(kAddonArial12);
    const ui::Twips nameLinks = Frameaddon[0].Left() + LabelAddon[0].Left();
    CommandAktivieren.Move(nameLinks + (LabelAddon[0].Width() - kKnopfBreite) / 2, knopfOben,
                           kKnopfBreite, kKnopfHoehe);
    CommandAktivieren.SetEnabled(false);
}

void Anbausatzfenster::ZeileFuellen(int zeile, int beschriftung,
                                    const std::vector<std::string>& auswahl,
                                    const std::string& bild, const std::string& maske) {
    // This visibility marks the row as filled: Schrumpfen, HakenregelFrei and the focus choice in
    // FreigabeSetzen all go by it.
    Frameaddon[zeile].SetVisible(true);
    ui::ComboBox& liste = ComboAddon[zeile];
    liste.Clear();
    liste.SetVisible(true);
    LabelAddon[zeile].SetCaption(Text(beschriftung, kAddonTextgruppe));
    for (const std::string& t : auswahl) liste.AddItem(t);
    ZeilenbildLaden(zeile, p_.datei.AktPfad, bild, maske);
}

void Anbausatzfenster::ZeilenbildLaden(int zeile, const std::string& ordner,
                                       const std::string& bild, const std::string& maske) {
    // A picture missing from the install tree leaves the row without one.
    const auto laden = [this](ui::PictureBox& box, const std::string& pfad) {
        // Only the existence check uses the host path; the box itself is given the program path.
        box.SetPicture(platform::IsFile(a_.HostPfad(pfad)) ? pfad : "");
    };
    laden(PictureAddon[zeile], ordner + bild + ".jpg");
    // The folder is joined without a separator and must bring its own. With no mask given,
    // "addon_batterie" is paired with "addon_batterie_mask.jpg".
    laden(PictureMask[zeile], ordner + (maske.empty() ? bild + "_mask" : maske) + ".jpg");
    // The old drawing is wiped first, so nothing of it remains around or in place of the new
    // picture.
    DisplayAddon[zeile].Cls();
    shell::UeberMaskeMalen(DisplayAddon[zeile], PictureAddon[zeile], PictureMask[zeile],
                           Bildmass());
}

// Runs the click handling itself for a real entry, so a preselection goes through the same hook
// and enable rule as a user's choice. With -1 the selection is only removed and the button stays
// as it was.
void Anbausatzfenster::Waehlen(int zeile, int eintrag) {
    ComboAddon[zeile].SetListIndex(eintrag);
    if (eintrag >= 0) ComboAddon_Click(zeile);
}

// The family's hook runs first, so the enable rule already sees whatever the hook changed.
void Anbausatzfenster::ComboAddon_Click(int zeile) {
    if (Gesperrt || auslegen_) return;
    ZeileGewaehlt(zeile);
    FreigabeSetzen(zeile);
}

// Hidden rows, unticked rows and rows with a disabled list do not count. If no row counts, the
// result is true after a list choice and false after a tick change. Needs a family with
// MitAuswahl, since the tick boxes exist only there.
bool Anbausatzfenster::HakenregelFrei(bool haken) const {
    bool frei = true;
    bool einer = false;
    for (int i = 0; i < kAddonZeilen; ++i) {
        const ui::ComboBox& liste = ComboAddon[i];
        if (!Frameaddon[i].Visible() || AuswahlAddon[i].Value() != 1 || !liste.Enabled()) continue;
        einer = true;
        if (liste.ListIndex() < 0) frei = false;
    }
    return frei && (!haken || einer);
}

void Anbausatzfenster::AuswahlAddon_Click(int zeile) {
    if (Gesperrt || auslegen_ || !Aktiviert) return;
    CommandAktivieren.SetEnabled(HakenregelFrei(true));
    (void)zeile;
    // Clears the text of an earlier outcome but keeps its colour.
    Status("", LabelStatus.BackColor());
}

void Anbausatzfenster::FreigabeSetzen(int zeile) {
    if (Regel() == Freigaberegel::Haken) {
        CommandAktivieren.SetEnabled(HakenregelFrei(false) &&
                                     (!WahlVerlangtHaken() || AuswahlAddon[0].Value() == 1));
        if (ComboAddon[zeile].ListIndex() >= 0) ComboAddon[zeile].SetBackColor(kAddonHellgruen);
        Status("", LabelStatus.BackColor());
        // Focus looks at all visible rows, ticked or not. With row 0 ticked and chosen and row 1
        // unticked and empty, CommandAktivieren is enabled, yet the focus goes to CommandAbbruch.
        bool alleGewaehlt = true;
        for (int i = 0; i < kAddonZeilen; ++i)
            if (Frameaddon[i].Visible() && ComboAddon[i].ListIndex() < 0) alleGewaehlt = false;
        if (!alleGewaehlt) {
            if (CommandAbbruch.CanTakeFocus()) CommandAbbruch.SetFocus();
        } else if (CommandAktivieren.CanTakeFocus()) {
            CommandAktivieren.SetFocus();
        }
        return;
    }
    // Stays true for the rule Immer, and also for a Zeilenanzahl of 0. With Zeilenanzahl 2, rows 0
    // and 1 both need a selection.
    bool frei = true;
    if (Regel() == Freigaberegel::Zeilenanzahl)
        for (int i = 0; i < Zeilenanzahl && i < kAddonZeilen; ++i)
            frei = frei && ComboAddon[i].ListIndex() >= 0;
    CommandAktivieren.SetEnabled(frei);
    if (ComboAddon[zeile].ListIndex() >= 0) ComboAddon[zeile].SetBackColor(kAddonHellgruen);
    if (frei && CommandAktivieren.CanTakeFocus())
        CommandAktivieren.SetFocus();
    else if (Regel() == Freigaberegel::Zeilenanzahl && CommandAbbruch.CanTakeFocus())
        CommandAbbruch.SetFocus();
}

void Anbausatzfenster::OnClick() {
    if (Gesperrt) return;
    for (ui::ComboBox* liste : ComboAddon.Items())
        if (liste->Enabled() && liste->ListIndex() >= 0) liste->SetBackColor(kAddonHellgruen);
    if (CommandAbbruch.CanTakeFocus()) CommandAbbruch.SetFocus();
}

// Offline test mode counts as not completed here, whereas Schreiben reports it as success: nothing
// was read that a preselection could rest on.
bool Anbausatzfenster::Lesen(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                             std::int32_t anzahl, bool zusatzAddonsAbbruch) {
    const comm::Postergebnis gepostet = comm::LesenPosten(p_, code, modul, adresse, anzahl);
    if (gepostet == comm::Postergebnis::OfflineTestmodus) return false;
    if (gepostet != comm::Postergebnis::Gepostet) return false;
    const comm::Warteergebnis w = comm::KommandoAbwarten(
        p_, a_.Loop(),
        {comm::Kommandocodes::MitFolgeschritten(code), &p_.postfach.LeseFertig,
         [this, zusatzAddonsAbbruch] {
             return zusatzAddonsAbbruch && Gesetzt(p_.anbausaetze.AddonsAbbruch);
         }});
    return w == comm::Warteergebnis::Fertig;
}

bool Anbausatzfenster::Schreiben(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                                 std::span<const std::uint8_t> daten) {
    // While the line is held, OnActivate leaves an active window alone. Every path must reach the
    // release below, or later activations would be turned away.
    comm::LeitungBelegen(p_);
    const comm::Postergebnis r = comm::SchreibenPosten(p_, code, modul, adresse, daten);
    bool ok = r == comm::Postergebnis::OfflineTestmodus;
    if (r == comm::Postergebnis::Gepostet)
        ok = comm::KommandoAbwarten(
                 p_, a_.Loop(),
                 {comm::Kommandocodes::MitFolgeschritten(code), &p_.postfach.SchreibFertig, {}}) ==
             comm::Warteergebnis::Fertig;
    comm::LeitungFreigeben(p_);
    return ok;
}

void Anbausatzfenster::CommandAktivieren_Click() {
    if (Gesperrt) return;
    Status(Text(1, 15), kAddonHellgruen);
    // Disabled before the write starts, because the loop keeps running while it waits and a second
    // click would start a second write.
    CommandAktivieren.SetEnabled(false);
    AnbausatzSchreiben();
}

// A write cut short by closing gets no verdict, only an empty grey line.
void Anbausatzfenster::Ergebnis(bool alleQuittiert) {
    if (Stopp) {
        Status("", kAddonGrau);
        return;
    }
    if (alleQuittiert)
        Status(Text(3, 15), kAddonGrau);
    else
        Status(Text(5, 15), kAddonHellrot);
}

// Must not be nested, as the inner call would unlock the window under the outer prompt. The wait
// also ends when all forms are being unloaded; otherwise the prompt would hold up the program's
// end.
void Anbausatzfenster::Hinweis(const std::string& text) {
    Gesperrt = true;
    CommandAbbruch.SetEnabled(false);
    // Closing the box shows it anew: only OK ends the prompt.
    while (a_.Meldung().AufOkWarten(Knopfart::Ok, Farbart::Gelb, text).antwort !=
               shell::antwort::kOk &&
           !Gesetzt(p_.meldung.AlleFormsEntladen)) {
    }
    CommandAbbruch.SetEnabled(true);
    Gesperrt = false;
    a_.Meldung().MeldungAusblenden();
}

void Anbausatzfenster::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    if (Gesperrt && !Gesetzt(p_.meldung.AlleFormsEntladen)) {
        // OnActivate returns on the lock before it looks at this flag, so the flag lasts until the
        // first activation after the prompt and spares that one a new reading.
        p_.meldung.AktivierungUnterdruecken = kWahr;
        cancel = true;
        return;
    }
    a_.Meldung().MeldungAusblenden();
    comm::LeitungFreigeben(p_);
    if (NutztAddonsAbbruch()) p_.anbausaetze.AddonsAbbruch = kWahr;
    // The stop flags are set before the wait below, so that reads and family steps still waiting
    // can see them and finish.
    Stopp = true;
    // The window closes by hiding: the runs waiting in it are over all the same.
    EndRuns();
    // A request of the window still in flight settles first, so the next post overwrites none.
    a_.Loop().WaitUntil([this] {
        // Only a pending code from the two lists whose completion flag is unset keeps the close
        // waiting; another window's command lets it through at once.
        const Kommandopostfach& m = p_.postfach;
        if (m.KommAbbruch == 1 || Gesetzt(p_.verbindung.OfflineTestmode)) return true;
        const bool lesen = kAddonLesecodes.Enthaelt(m.Kommando);
        const bool schreiben = kAddonSchreibcodes.Enthaelt(m.Kommando);
        return !(lesen && !Gesetzt(m.LeseFertig)) && !(schreiben && !Gesetzt(m.SchreibFertig));
    });
    Aktiviert = false;
    p_.meldung.AktivierungUnterdruecken = kFalsch;
    Ausgelegt = false;
    // An ordinary close is turned into hiding, so the window object and its controls live on, and
    // the cleared flags make the next showing lay out and read the table anew. Only unloading all
    // forms lets the unload proceed.
    if (!Gesetzt(p_.meldung.AlleFormsEntladen)) {
        cancel = true;
        Hide();
    }
}

}  // namespace addons
