/*
 * Lets the user arm and disarm measured-value recording by writing into a shared
 * tester::Messwertaufzeichnung; no record file is opened here. Design creates and wires the
 * controls, and the first activation then fills in the texts, arranges the window around them and
 * resets the base name. After that the event handlers write straight into the shared object: the
 * options set the raster, the name box the file name, the two buttons the armed flag. aktiviert_
 * limits the set-up to one run per loading, and frequenzSetzen_ separates the code's own writes to
 * the number box from typing.
 */
#include "diagnostics/frm_messwertaufzeichnung.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "shell/application.h"
#include "shell/number_text.h"
#include "state/programm.h"
#include "tester/recording_settings.h"

namespace diagnostics {

using namespace state;

namespace {

constexpr double kHoechsteZahl = 3000;  // ten times it still fits the raster
constexpr ui::Color kKnopfGruen = ui::Rgb(0, 255, 0);
constexpr ui::Color kKnopfGelb = ui::Rgb(255, 255, 0);
constexpr const char* kGrundname = "MwDatei";
constexpr int kOptionJederWert = 0;
constexpr int kOptionEinHertz = 1;
constexpr int kOptionRaster = 2;
constexpr int kKnopfAktivieren = 0;
constexpr int kKnopfDeaktivieren = 1;
constexpr ui::Twips kNamenfeldOben = 850;
// Message (42, 11): what the testers add to the typed name.
constexpr struct { std::size_t index, gruppe; } kDateizusatzText{42, 11};

}  // namespace

// Both references point into state owned by `anwendung`, which must therefore outlive the window.
// Only the single controls are wired here; the members of the control arrays exist once Design has
// added them and are wired there.
frmMesswertaufzeichnung::frmMesswertaufzeichnung(ui::App& app, shell::Anwendung& anwendung)
    : Form(app, "frmMesswertaufzeichnung"),
      aufzeichnung_(anwendung.Zustand<tester::Messwertaufzeichnung>()),
      texte_(anwendung.P().texte) {
    Frequenz.OnChange = [this] { Frequenz_Change(); };
    Dateiname.OnChange = [this] { Dateiname_Change(); };
    ok.OnClick = [this] { ok_Click(); };
}

void frmMesswertaufzeichnung::Design() {
    SetCaption("Start Messwertaufzeichnung");
    SetBorderStyle(ui::FormBorder::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    Move(0, 0, 7200, 6000);
    FrameFrequenz.Move(0, 0, 6400, 1900);
    LabelFrequenz.SetCaption("Aufzeichnugsfrequenz");
    LabelFrequenz.Move(200, 150, 6000, 250);
    LabelFrequenz.SetAlignment(ui::Align::Center);
    static constexpr const char* kOptionen[] = {"maximale Aufzeichnungsrate",
                                                "maximal 1Hz/Messwert", "Zeitraster * 10"};
    for (int i = 0; i < 3; ++i) {
        ui::OptionButton& o = f_Option.Add(i);
        // The array is declared without a container, so each button is put into the frame here;
        // the positions below count from the frame's corner.
        o.SetContainer(&FrameFrequenz);
        o.SetCaption(kOptionen[i]);
        o.Move(300, 500 + 420 * i, 2900, 300);
    }
    f_Option.Wire(
        [this](ui::OptionButton& b, int i) { b.OnClick = [this, i] { f_Option_Click(i); }; });
    Frequenz.Move(3300, 1340, 900, 300);
    Sekunden.Move(4300, 1380, 1800, 250);
    FrameDateiname.Move(0, 0, 6400, 1500);
    LabelDateiname.SetCaption("Name der Aufzeichnungsdatei");
    LabelDateiname.SetAutoSize(true);
    LabelDateizusatz.SetFont({"Arial", 7, false});
    LabelDateizusatz.SetWordWrap(true);
    LabelDateizusatz.SetAutoSize(true);
    LabelDateizusatz.SetTop(450);
    Dateiname.Move(0, 850, 3500, 300);
    static constexpr const char* kKnoepfe[] = {"Messwertaufzeichnung aktivieren",
                                               "Messwertaufzeichnung deaktivieren"};
    for (int i = 0; i < 2; ++i) {
        ui::CommandButton& c = Command.Add(i);
        c.SetCaption(kKnoepfe[i]);
        c.SetStyle(1);
        // The colours tell the two buttons apart, which matters because they later take turns at
        // the same spot.
        c.SetBackColor(i == kKnopfAktivieren ? kKnopfGruen : kKnopfGelb);
        c.Move(0, 0, 3600, 450);
    }
    Command.Wire(
        [this](ui::CommandButton& b, int i) { b.OnClick = [this, i] { Command_Click(i); }; });
    ok.SetCaption("ok");
    ok.SetStyle(1);
    ok.SetBackColor(kKnopfGruen);
    ok.Move(0, 0, 900, 450);
    // A fresh loading has to go through the full set-up in OnActivate again.
    aktiviert_ = false;
}

// Places everything from current sizes, so the note's caption must be set before the call: the
// height of the auto-sized note decides where the name box goes. With a note 300 high the box
// stays at 850 (450 + 300 + 100); at 600 it moves down to 1150.
void frmMesswertaufzeichnung::Auslegen() {
    const ui::Twips h = ScaleHeight();
    const ui::Twips b = ScaleWidth();
    FrameFrequenz.Move((b - FrameFrequenz.Width()) / 2, h * 5 / 100, FrameFrequenz.Width(),
                       FrameFrequenz.Height());
    FrameDateiname.Move(FrameFrequenz.Left(), FrameFrequenz.Top() + FrameFrequenz.Height() + 500,
                        FrameFrequenz.Width(), FrameDateiname.Height());
    const ui::Twips fb = FrameDateiname.Width();
    LabelDateiname.SetLeft((fb - LabelDateiname.Width()) / 2);
    LabelDateiname.SetTop(150);
    LabelDateizusatz.SetLeft(fb / 100);
    // The width comes before the height is read below, since the wrapped note gets its number of
    // lines from it.
    LabelDateizusatz.SetWidth(fb * 98 / 100);
    // The name box below the note, however many lines the note takes.
    Dateiname.Move((fb - Dateiname.Width()) / 2,
                   std::max<ui::Twips>(kNamenfeldOben,
                                       LabelDateizusatz.Top() + LabelDateizusatz.Height() + 100),
                   Dateiname.Width(), Dateiname.Height());
    // Both command buttons get the same place; KnoepfeZeigen shows one of them at a time.
    const ui::Twips knopfOben = FrameDateiname.Top() + FrameDateiname.Height() + 500;
    for (int i = 0; i < 2; ++i)
        Command[i].Move((b - Command[i].Width()) / 2, knopfOben, Command[i].Width(),
                        Command[i].Height());
    // The ok button ends half a left margin beyond the frame: with a client width of 7200 the
    // frame runs from 400 to 6800 and the button ends at 7000. Its lower edge lines up with the
    // command buttons.
    const ui::Twips rechts = FrameDateiname.Left() + fb + FrameDateiname.Left() / 2;
    ok.Move(rechts - ok.Width(), knopfOben + Command[0].Height() - ok.Height(), ok.Width(),
            ok.Height());
}

void frmMesswertaufzeichnung::OnActivate() {
    if (aktiviert_) return;
    aktiviert_ = true;
    LabelDateizusatz.SetCaption(texte_.Texte[kDateizusatzText.index][kDateizusatzText.gruppe]);
    Auslegen();
    Sekunden.SetCaption("");
    // Written directly as well, so the shared name is reset whether or not setting the text raises
    // a change.
    aufzeichnung_.MesswertDateiname = kGrundname;
    Dateiname.SetText(kGrundname);
    KnoepfeZeigen();
}

void frmMesswertaufzeichnung::KnoepfeZeigen() {
    // Read from the shared state, not from the last click, so a recording armed before the window
    // opened shows the deactivate button at once.
    const bool scharf = Gesetzt(aufzeichnung_.MesswertAufzeichnungAktiv);
    Command[kKnopfAktivieren].SetVisible(!scharf);
    Command[kKnopfDeaktivieren].SetVisible(scharf);
}

void frmMesswertaufzeichnung::OnUnload(bool& /*cancel*/) { aktiviert_ = false; }

// --- numbers ----------------------------------------------------------------------------------

double frmMesswertaufzeichnung::Zahl(const std::string& text) { return shell::Val(text); }

std::string frmMesswertaufzeichnung::Zahlentext(double zahl) { return shell::ZahlText(zahl); }

// Walks the text once, skipping blanks wherever they stand. "-", "." and "+0.5" pass; "5-",
// "1.2.3", "1e3" and a text of blanks do not.
bool frmMesswertaufzeichnung::ZahlImEntstehen(const std::string& text) {
    bool zeichen = false;  // a sign, digit or point seen
    bool punkt = false;
    for (const char c : text) {
        if (c == ' ') continue;
        if ((c == '-' || c == '+') && !zeichen) {
            zeichen = true;
        } else if (c >= '0' && c <= '9') {
            zeichen = true;
        } else if (c == '.' && !punkt) {
            // A point counts as a character seen, so no sign may follow it.
            zeichen = punkt = true;
        } else {
            return false;
        }
    }
    return zeichen;
}

// Turns 2.5 into 25, 0.25 into 2 and 0.75 into 8. There is no range check here: the caller must
// keep ten times the number within 16 bits, as f_Option_Click does with its limit of 3000 (30000
// against 32767).
std::int16_t frmMesswertaufzeichnung::Raster(double zahl) {
    // Halves go to the even neighbour, as the default rounding does.
    return static_cast<std::int16_t>(std::nearbyint(10.0 * zahl));
}

// --- events -----------------------------------------------------------------------------------

void frmMesswertaufzeichnung::f_Option_Click(int index) {
    if (index == kOptionJederWert) {
        aufzeichnung_.MesswertRaster = 0;
    } else if (index == kOptionEinHertz) {
        aufzeichnung_.MesswertRaster = 1;
    } else if (index == kOptionRaster) {
        // An entry of 2.5 gives raster 25, is written back as " 2.5" and shows "( 25 s)". An entry
        // of 3001 is treated as 0 throughout. The other two options leave the box and the seconds
        // label as they were.
        double zahl = Zahl(Frequenz.Text());
        // Out of range (a negative interval means nothing): the box is emptied.
        if (zahl > kHoechsteZahl || zahl < 0) zahl = 0;
        aufzeichnung_.MesswertRaster = Raster(zahl);
        // Without the flag, the change raised by SetText would run Frequenz_Change and unselect
        // the option just chosen.
        frequenzSetzen_ = true;
        Frequenz.SetText(Zahlentext(zahl));
        frequenzSetzen_ = false;
        Sekunden.SetCaption("(" + Zahlentext(10.0 * zahl) + " s)");
    }
}

void frmMesswertaufzeichnung::Frequenz_Change() {
    if (frequenzSetzen_) return;
    // The number and the selected option no longer belong together. The raster itself keeps its
    // last value until an option is clicked.
    for (int i = 0; i < 3; ++i) f_Option[i].SetValue(false);
    // Only a text that is no number becomes " 0": "0" and "0." are a number being typed, and
    // rewriting them turned "0.5" into "5 0". The caret stays behind the "0", where the next
    // key goes on.
    const std::string& text = Frequenz.Text();
    // "abc" has the value 0 and cannot become a number, so it is replaced; "5x" stays, because its
    // leading number is 5. The test against " 0" leaves the replacement itself alone.
    if (Zahl(text) == 0 && text != " 0" && !ZahlImEntstehen(text)) {
        frequenzSetzen_ = true;
        Frequenz.SetText(" 0");
        Frequenz.SetSelStart(Frequenz.Length());
        frequenzSetzen_ = false;
    }
}

void frmMesswertaufzeichnung::Dateiname_Change() {
    // Runs at each change of the text, so the shared name follows the typing without waiting for
    // ok.
    aufzeichnung_.MesswertDateiname = Dateiname.Text();
}

void frmMesswertaufzeichnung::Command_Click(int index) {
    // The testers' record file counts as closed: no line goes into it any more, and while
    // recording is armed the next wrap opens a new one.
    aufzeichnung_.MesswertDateiOffen = kFalsch;
    const bool scharf = index == kKnopfAktivieren;
    aufzeichnung_.MesswertAufzeichnungAktiv = scharf ? kWahr : kFalsch;
    // Must follow the write above, since it picks the button from the armed flag.
    KnoepfeZeigen();
}

// Closes the window and leaves the recording as it is; arming and disarming happen in
// Command_Click alone.
void frmMesswertaufzeichnung::ok_Click() { Unload(); }

}  // namespace diagnostics
