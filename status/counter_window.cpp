/*
 * Builds, lays out, activates and closes the window that the counter windows derive from. The
 * derived Design adds the rows, and the first activation of an opening applies the captions and
 * then calls the derived Einrichten, which sizes the window and lays out the rows. Closing waits
 * for a running read, gives the line back and normally hides the window. Aktiviert and
 * LayoutErstellt carry the state between these steps; closing clears both, so the next showing is
 * set up afresh.
 */
#include "status/counter_window.h"

#include "state/programm.h"
#include "ui/app.h"
#include "ui/loop.h"
#include "comm/mailbox_sharing.h"

namespace status {

using namespace state;

namespace {

constexpr int kHilfekontext = 80;

constexpr ui::Twips kUeberschriftOben = 480;
constexpr ui::Twips kAuswahlLinks = 600;
constexpr ui::Twips kZeilenLinks = 1320;
constexpr ui::Twips kZeilenOben = 1800;
constexpr ui::Twips kZeilenAbstand = 1200;
constexpr ui::Twips kZeilenBreite = 7700;
constexpr ui::Twips kZeilenHoehe = 735;
constexpr ui::Twips kBeschriftungLinks = 120;
constexpr ui::Twips kBeschriftungOben = 280;
constexpr ui::Twips kKastenOben = 240;
constexpr ui::Twips kKastenHoehe = 375;
constexpr ui::Twips kStundenBreite = 1000;
constexpr ui::Twips kEinheitAbstand = 30;
constexpr ui::Twips kKastenAbstand = 100;
constexpr ui::Twips kStatusHoehe = 375;
constexpr ui::Twips kZaehlerKnopfBreite = 2775;
constexpr ui::Twips kZaehlerKnopfHoehe = 375;
constexpr ui::Twips kKnopfUeberStatus = 1200;

const ui::TextFont kArial12{"Arial", 12};

}  // namespace

Zaehlerfenster::Zaehlerfenster(ui::App& app, std::string name, shell::Fensterumgebung& umgebung)
    : Form(app, std::move(name)), umgebung_(umgebung) {
    Abbruch.OnClick = [this] { Abbruch_Click(); };
}

const std::string& Zaehlerfenster::Text(int index, int gruppe) const {
    return umgebung_.P()
        .texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

void Zaehlerfenster::Status(ui::Color farbe, const std::string& text) {
    LabelStatus.SetBackColor(farbe);
    LabelStatus.SetCaption(text);
}

void Zaehlerfenster::Design() {
    SetCaption("Betriebsstundenzähler");
    SetBorderStyle(ui::FormBorder::FixedSingle);
    SetMaxButton(false);
    LabelHeadline.SetCaption("Betriebsstundenzähler bearbeiten");
    LabelHeadline.SetAlignment(ui::Align::Center);
    LabelStatus.SetAlignment(ui::Align::Center);
    LabelStatus.SetBackColor(kStatusGrau);
    Restaurieren.SetCaption("Restaurieren");
    Abbruch.SetCaption("Abbruch");
    Abbruch.SetCancel(true);
    Aktiviert = false;
    LayoutErstellt = false;
}

void Zaehlerfenster::ZeilenEntwerfen(int zeilen, const char* minutenEinheit) {
    for (int i = 0; i < zeilen; ++i) {
        // The controls of a row sit in the frame of that row, which is why the layout can give
        // every row the same inner coordinates and move only the frame.
        ui::Frame& rahmen = FrameBS.Add(i);
        LabelBS.Add(i).SetContainer(&rahmen);
        TextBoxStunden.Add(i).SetContainer(&rahmen);
        ui::Label& stunden = LabelStd.Add(i);
        stunden.SetContainer(&rahmen);
        stunden.SetCaption("h:");
        TextBoxMinuten.Add(i).SetContainer(&rahmen);
        ui::Label& minuten = LabelMin.Add(i);
        minuten.SetContainer(&rahmen);
        minuten.SetCaption(minutenEinheit);
    }
}

// Uses the current width of the label, so its caption, font and automatic size must be in place
// before the call.
ui::Twips Zaehlerfenster::Rechts(const ui::Label& label) {
    return label.Left() + label.Width() + kKastenAbstand;
}

void Zaehlerfenster::Kasten(ui::TextBox& box, ui::Twips links, ui::Twips breite) {
    box.Move(links, kKastenOben, breite, kKastenHoehe);
    box.SetFont(kArial12);
    box.SetBorderStyle(ui::Border::FixedSingle);
}

// The box must already be placed, because the label takes its position from the right edge of the
// box.
void Zaehlerfenster::Einheit(ui::Label& label, const ui::TextBox& box) {
    label.SetFont(kArial12);
    label.SetAutoSize(true);
    label.Move(box.Left() + box.Width() + kEinheitAbstand, kKastenOben);
}

void Zaehlerfenster::Einpassen(double breite, double hoehe) {
    const ui::App& app = Application();
    // The scale divides the share of the screen: 0.65 at a scale of 1.25 gives 0.52 of the screen
    // width. Move then puts half of the remaining space on each side.
    const ui::Twips b = app.ScreenWidth() * breite / P().shell.SkalierungX;
    const ui::Twips h = app.ScreenHeight() * hoehe / P().shell.SkalierungY;
    Move((app.ScreenWidth() - b) / 2, (app.ScreenHeight() - h) / 2, b, h);
}

void Zaehlerfenster::ZeilenAuslegen(int zeilen, ui::Twips stundenLinks) {
    LabelHeadline.SetWordWrap(true);
    LabelHeadline.SetAutoSize(false);
    LabelHeadline.Move(0, kUeberschriftOben, ScaleWidth(), LabelHeadline.Height());
    LabelHeadline.SetBackColor(kUeberschriftGelb);
    LabelHeadline.SetFont({"Arial", 16});
    // Automatic size returns only once the width and the font are set, so it works from the final
    // font.
    LabelHeadline.SetAutoSize(true);

    // Fills the gap left of the rows, 1320 - 600 = 720 twips wide. The height is only carried over
    // here; the Dravlon window sets it later from its last visible selector.
    FrameAuswahl.Move(kAuswahlLinks, kZeilenOben, kZeilenLinks - kAuswahlLinks,
                      FrameAuswahl.Height());
    for (int i = 0; i < zeilen; ++i) {
        // Row i starts at 1800 + i * 1200, so row 2 is at 4200. A frame is 735 high, which leaves
        // 465 twips to the next one.
        FrameBS[i].Move(kZeilenLinks, kZeilenOben + i * kZeilenAbstand, kZeilenBreite,
                        kZeilenHoehe);
        FrameBS[i].SetBorderStyle(ui::Border::FixedSingle);
        ui::Label& beschriftung = LabelBS[i];
        beschriftung.SetFont(kArial12);
        beschriftung.SetAutoSize(true);
        beschriftung.Move(kBeschriftungLinks, kBeschriftungOben);
        // Works from left to right, each step reading the edge of the control placed before it.
        // With the hours box at 4500 and 1000 wide, its unit label starts at 5530.
        Kasten(TextBoxStunden[i], stundenLinks, kStundenBreite);
        Einheit(LabelStd[i], TextBoxStunden[i]);
        Kasten(TextBoxMinuten[i], Rechts(LabelStd[i]), 500);
        Einheit(LabelMin[i], TextBoxMinuten[i]);
    }

    // Measured from the lower edge of the window, so the window must have its final size before
    // the rows are laid out. The buttons in turn hang from the top of this label.
    LabelStatus.Move(0, ScaleHeight() - kStatusHoehe, ScaleWidth(), kStatusHoehe);
    const ui::Twips knopfOben = LabelStatus.Top() - kKnopfUeberStatus;
    Restaurieren.SetEnabled(false);
    Restaurieren.Move(kZeilenLinks, knopfOben, kZaehlerKnopfBreite, kZaehlerKnopfHoehe);
    // Aligns the right edge of the button with that of the rows: 1320 + 7700 - 2775 = 6245.
    Abbruch.Move(kZeilenLinks + kZeilenBreite - kZaehlerKnopfBreite, knopfOben, kZaehlerKnopfBreite,
                 kZaehlerKnopfHoehe);
    Abbruch.SetFont(Restaurieren.Font());
}

void Zaehlerfenster::OnActivate() {
    Programm& p = P();
    // The request to suppress an activation is used up by one activation, and only by a window
    // that is already active. A first activation runs in full and leaves the flag as it is.
    if (Aktiviert && Gesetzt(p.meldung.AktivierungUnterdruecken)) {
        p.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    Aktiviert = true;
    U().HilfeDateiSetzen(p.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    SetHelpContextID(kHilfekontext);
    VorBeschriftung();
    U().SpracheLaden();
    // Must come before Einrichten, since the layout measures labels whose width depends on their
    // captions.
    p.beschriftungen.AnwendenAuf(*this);
    if (!LayoutErstellt) {
        // Set before the call, because the set-up may wait in the event loop, as the live read
        // does; another activation arriving meanwhile must not start a second set-up.
        LayoutErstellt = true;
        Einrichten();
    }
    Status(kStatusGrau, "");
}

void Zaehlerfenster::Abbruch_Click() { Unload(); }

void Zaehlerfenster::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    Programm& p = P();
    Aktiviert = false;
    // A read of this window (an archive run, the live read) finishes first.
    U().Loop().WaitUntil([this] { return !LeseLaeuft(); });
    LayoutErstellt = false;
    // Released only after the wait, so that no other window takes the line while a read of this
    // one still uses the mailbox.
    comm::LeitungFreigeben(p);
    // Unless all windows are being unloaded, the unload is cancelled and turned into hiding. The
    // object and its controls survive for the next opening.
    if (!Gesetzt(p.meldung.AlleFormsEntladen)) {
        cancel = true;
        Hide();
    }
}

}  // namespace status
