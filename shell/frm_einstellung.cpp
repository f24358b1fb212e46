/*
 * Lets the user set the serial port by hand or by search, and stores it. A click in the list or on
 * the search button only disarms or arms SucheAngefordert; the port itself is touched when OK is
 * pressed, which either runs the search or sets the chosen port on the serial component of the
 * frmService channel. Both ways hand the resulting port to Speichern, and a failed write is told
 * but does not undo the port. Cancel, a completed OK and the close box all end a running search
 * and clear Aktiviert, so that the next activation fills the dialog afresh.
 */
#include "shell/frm_einstellung.h"

#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "comm/engine.h"
#include "comm/port_search.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "shell/picture_over_mask.h"
#include "shell/settings_keys.h"
#include "shell/settings_write.h"
#include "state/programm.h"
#include "ui/form_run.h"

namespace shell {

using namespace state;

namespace {

// List entry n - 1 stands for port n, so this number bounds both the filling of the list and each
// index computed from a stored or earlier port.
constexpr int kPorts = 16;

// The message line shows its state by colour: grey for idle or armed, yellow while a port is
// tried, light green for a port found, light red for a port that could not be set or a search
// without result.
constexpr ui::Color kGrau = ui::Rgb(192, 192, 192);
constexpr ui::Color kGelb = ui::Rgb(255, 255, 0);
constexpr ui::Color kHellgruen = ui::Rgb(128, 255, 128);
constexpr ui::Color kHellrot = ui::Rgb(255, 144, 128);

constexpr ui::Twips kKnopfBreite = 1250;
constexpr ui::Twips kKnopfHoehe = 800;
constexpr ui::Twips kZeilenHoehe = 400;
constexpr ui::Twips kPortBreite = 4000;
constexpr ui::Twips kPortRahmenHoehe = 2500;
constexpr ui::Twips kRand = 200;

// A number as a number-to-text conversion writes it: a leading blank for the sign.
std::string MitVorzeichenstelle(int zahl) { return " " + std::to_string(zahl); }

}  // namespace

// The handlers capture this, and a_ and p_ are references, so the application object and its
// program state must outlive the dialog.
frmEinstellung::frmEinstellung(ui::App& app, Anwendung& anwendung)
    : Form(app, "frmEinstellung"), a_(anwendung), p_(anwendung.P()) {
    comPort.OnClick = [this] { comPort_Click(); };
    autosearch.OnClick = [this] { autosearch_Click(); };
    ok.OnClick = [this] { ok_Click(); };
    Abbruch.OnClick = [this] { Abbruch_Click(); };
}

void frmEinstellung::Design() {
    SetCaption("Einstellungen der Schnittstelle");
    SetBorderStyle(ui::FormBorder::Sizable);
    LabelComPort.SetCaption("Serielle Schnittstelle");
    LabelComPort.SetAlignment(ui::Align::Center);
    LabelComPort.SetBackColor(kGrau);
    LabelComPort.SetFont({"Arial", 12, true});
    FrameCom.SetBorderStyle(ui::Border::None);
    comPort.SetStyle(2);
    comPort.SetFont({"Arial", 12, false});
    autosearch.SetCaption("automatische Schnittstellen- erkennung");
    ok.SetCaption("OK");
    ok.SetDefault(true);
    Abbruch.SetCaption("Abbrechen");
    meldungszeile.SetAlignment(ui::Align::Center);
    meldungszeile.SetBackColor(kGrau);
    meldungszeile.SetFont({"Arial", 10, true});
    meldungszeile.SetCaption("");
    rs232label.SetCaption("RS232");
    usbLabel.SetCaption("USB");
    for (ui::Label* l : {&rs232label, &usbLabel}) {
        l->SetAutoSize(true);
        l->SetFont({"Arial", 10, true});
    }
    for (ui::ControlArray<ui::PictureBox>* paar :
         {&PictureLogo, &PictureNotebook, &PictureMaschine, &PictureModule}) {
        // Both elements of each pair must exist before the layout, which indexes [0] and [1]
        // directly, even for the machine pair that BilderLaden does not fill.
        for (int i = 0; i < 2; ++i) paar->Add(i).SetVisible(false);
    }
    for (ui::PictureBox* bild : {&DisplayLogo, &DisplayNotebook, &DisplayMaschine, &DisplayModule,
                                 &PictureRS232, &PictureUSB}) {
        bild->SetBorderStyle(ui::Border::None);
        bild->SetBackColor(ui::syscolor::kButtonFace);
    }
    SucheAngefordert = false;
    PortBelegt = false;
    Aktiviert = false;
}

// --- load, activation, layout ----------------------------------------------------------------

void frmEinstellung::OnLoad() {
    // Only a normal window is sized and centred. With a screen 15360 wide and a scale of 1 the
    // dialog gets 12288 and its left edge lands at (15360 - 12288) / 2 = 1536. Move reads Width()
    // and Height(), so both are set before it.
    if (State() == ui::WindowState::Normal) {
        SetWidth(static_cast<ui::Twips>(Application().ScreenWidth() * 0.8 / p_.shell.SkalierungX));
        SetHeight(
            static_cast<ui::Twips>(Application().ScreenHeight() * 0.85 / p_.shell.SkalierungY));
        Move((Application().ScreenWidth() - Width()) / 2,
             (Application().ScreenHeight() - Height()) / 2);
    }
    // The pictures come first because Auslegen also paints the masked pairs into their Display
    // boxes.
    BilderLaden();
    Auslegen();
}

void frmEinstellung::OnActivate() {
    // The suppress flag counts only when the dialog is already active; a flag left set from
    // elsewhere cannot keep the first activation from filling the list. Clearing it here lets it
    // swallow one activation and no more.
    if (Aktiviert && Gesetzt(p_.meldung.AktivierungUnterdruecken)) {
        // A mere re-activation (back from the message box).
        p_.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    Aktiviert = true;
    frmService& h = a_.Fenster<frmService>();
    h.CommonDialog1.SetHelpFile(p_.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    h.CommonDialog1.SetHelpCommand(3);
    SetHelpContextID(10);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &autosearch, &ok, &Abbruch, &LabelComPort, &rs232label, &usbLabel})
        c->SetFontName("Arial");
    p_.beschriftungen.AnwendenAuf(*this);
    // Back to the dialog while its search runs: the search and what it shows stay.
    if (!Suchmaschine().PortsucheLaeuft()) LoadAktEinstellungen();
}

void frmEinstellung::OnResize() { Auslegen(); }

// The pictures that belong to the dialog itself; the machine pair comes from the picture cycle.
void frmEinstellung::BilderLaden() {
    const std::string& grafik = p_.pfade.GrafikPfad;
    BildLaden(PictureLogo[0], grafik + "logo.jpg");
    BildLaden(PictureLogo[1], grafik + "logoMask.jpg");
    BildLaden(PictureNotebook[0], grafik + "notebook.jpg");
    BildLaden(PictureNotebook[1], grafik + "notebookMask.jpg");
    BildLaden(PictureModule[0], grafik + "Module\\servicemodul_200.jpg");
    BildLaden(PictureModule[1], grafik + "Module\\servicemodul_200Mask.jpg");
    BildLaden(PictureRS232, grafik + "kabel_rs232.jpg");
    BildLaden(PictureUSB, grafik + "kabel_usb.jpg");
}

// A file missing from the install tree leaves the box as it was.
void frmEinstellung::BildLaden(ui::PictureBox& bild, const std::string& systemPfad) {
    // The error_code form keeps a failing file query from throwing; it then yields false and no
    // picture is set. The check needs the host path, while SetPicture is given the system path.
    std::error_code fehler;
    if (std::filesystem::is_regular_file(a_.HostPfad(systemPfad), fehler))
        bild.SetPicture(systemPfad);
}

void frmEinstellung::Auslegen() {
    // An unloaded or minimized window is left alone; OnLoad and OnResize both come back here.
    // Positions are then built one on the other by reading back Top, Left, Width and Height, so
    // the order of the Move calls matters.
    if (!Loaded() || State() == ui::WindowState::Minimized) return;
    const ui::Twips breite = ScaleWidth();
    const ui::Twips hoehe = ScaleHeight();

    // Logo at the top right.
    DisplayLogo.Move(breite - 3000 - kRand, kRand, 3000, 1500);

    // The port choice in the middle of the upper part.
    LabelComPort.Move((breite - kPortBreite) / 2, 0.08 * hoehe, kPortBreite, kZeilenHoehe);
    FrameCom.Move((breite - kPortBreite) / 2, LabelComPort.Top() + LabelComPort.Height(),
                  kPortBreite, kPortRahmenHoehe);
    // The list is a child of FrameCom, so its coordinates count from the frame: 800 from the left
    // and 2400 wide in a frame of 4000.
    comPort.Move(0.2 * kPortBreite, 300, 0.6 * kPortBreite, comPort.Height());

    // Notebook, cables, service module and machine in a row.
    const ui::Twips reihe = FrameCom.Top() + FrameCom.Height() + 300;
    // With a client width of 12000 the notebook starts at 480 and ends at 3480, the cables start
    // at 3680, the module at 6130 and the machine at 9330, ending at 11580.
    DisplayNotebook.Move(0.04 * breite, reihe, 3000, 2250);
    const ui::Twips kabelLinks = DisplayNotebook.Left() + DisplayNotebook.Width() + kRand;
    rs232label.Move(kabelLinks, reihe + 100);
    PictureRS232.Move(kabelLinks, rs232label.Top() + rs232label.Height() + 60, 2250, 600);
    usbLabel.Move(kabelLinks, PictureRS232.Top() + PictureRS232.Height() + 300);
    PictureUSB.Move(kabelLinks, usbLabel.Top() + usbLabel.Height() + 60, 2250, 600);
    DisplayModule.Move(kabelLinks + 2250 + kRand, reihe, 3000, 2250);
    DisplayMaschine.Move(DisplayModule.Left() + DisplayModule.Width() + kRand, reihe, 2250, 2250);

    // Buttons: the search on the left, OK in the middle, cancel on the right.
    const ui::Twips knopfOben = 0.85 * hoehe - kKnopfHoehe / 2;
    // The button centres lie at 10, 50 and 90 percent of the width. The search button is half as
    // wide again as the others, hence its offset of 0.75 instead of half a button width.
    ok.Move((breite - kKnopfBreite) / 2, knopfOben, kKnopfBreite, kKnopfHoehe);
    Abbruch.Move(0.9 * breite - kKnopfBreite / 2, knopfOben, kKnopfBreite, kKnopfHoehe);
    autosearch.Move(0.1 * breite - 0.75 * kKnopfBreite, knopfOben, 1.5 * kKnopfBreite, kKnopfHoehe);
    meldungszeile.Move(0, 0.97 * hoehe - kZeilenHoehe, breite, kZeilenHoehe);

    // The boxes are cleared before painting because this runs on each resize and would otherwise
    // paint over the earlier picture.
    for (auto [ziel, paar] :
         {std::pair{&DisplayLogo, &PictureLogo}, std::pair{&DisplayNotebook, &PictureNotebook},
          std::pair{&DisplayMaschine, &PictureMaschine},
          std::pair{&DisplayModule, &PictureModule}}) {
        ziel->Cls();
        UeberMaskeMalen(*ziel, (*paar)[0], (*paar)[1]);
    }
}

// --- the dialog's routines -------------------------------------------------------------------

void frmEinstellung::LoadAktEinstellungen() {
    autosearch.SetEnabled(true);
    SucheAngefordert = false;
    Melden(kGrau, "");
    comPort.Clear();
    for (int n = 1; n <= kPorts; ++n) comPort.AddItem("Com" + std::to_string(n));
    // The port comes from the serial component, not from the stored setting, so the list shows
    // what is in use. A port outside 1..16 selects no entry.
    const int port = a_.Fenster<frmService>().Kanal().Seriell().CommPort();
    if (port >= 1 && port <= kPorts) comPort.SetListIndex(port - 1);
    comPort.SetVisible(true);
}

// Picking a port by hand takes back an armed search, so that the next OK uses the list again.
void frmEinstellung::comPort_Click() {
    SucheAngefordert = false;
    Melden(kGrau, "");
    autosearch.SetEnabled(true);
}

// Nothing is searched yet. The button stays off until a click in the list, a refill of the dialog
// or a cancelled search turns it on again.
void frmEinstellung::autosearch_Click() {
    Melden(kGrau, Text(2, 3));
    SucheAngefordert = true;
    autosearch.SetEnabled(false);
}

void frmEinstellung::ok_Click() {
    // An armed search goes before the list. SchnittstelleSuchen clears the flag, so a second OK
    // accepts the port that the list shows by then.
    if (SucheAngefordert) {
        SchnittstelleSuchen();
        return;
    }
    frmService& h = a_.Fenster<frmService>();
    comm::SeriellesBauteil& seriell = h.Kanal().Seriell();
    const int neuerPort = comPort.ListIndex() + 1;
    const int alterPort = seriell.CommPort();
    // An unchanged port is neither closed nor reopened, but it is still stored below. List index
    // 4, "Com5", gives port 5.
    if (neuerPort != alterPort) {
        const bool warOffen = h.getComOpen();
        if (warOffen) h.setComOpen(false);
        bool gelungen = seriell.SetCommPort(neuerPort) == 0;
        // Reopening is the real test of the new port: it needs both a zero error and an open line.
        // If the line was closed before, the result of SetCommPort decides alone.
        if (gelungen && warOffen) {
            h.setComOpen(true);
            gelungen = h.ComFehler() == 0 && h.getComOpen();
        }
        if (!gelungen) {
            Melden(kHellrot, Text(1, 3));
            (void)seriell.SetCommPort(alterPort);
            return;
        }
    }
    const Einstellungsspeicherung gespeichert = Speichern(seriell.CommPort());
    if (!gespeichert.Gespeichert()) {
        SpeicherfehlerMelden(gespeichert);
        if (!Visible()) return;  // closed meanwhile
    }
    Schliessen();
}

void frmEinstellung::Abbruch_Click() { Schliessen(); }

void frmEinstellung::SchnittstelleSuchen() {
    if (Suchmaschine().PortsucheLaeuft()) return;  // one search at a time
    a_.VerbindungsendeAnkuendigen();
    SucheAngefordert = false;
    PortBelegt = false;
    frmService& h = a_.Fenster<frmService>();
    comm::Kanalrouten& kanal = h.Kanal();
    const int alterPort = kanal.Seriell().CommPort();
    // The result is declared outside the block so that the form run and the input lock have ended
    // before the list and the message line show the outcome.
    comm::Portsuchergebnis ergebnis;
    {
        // Meanwhile only cancel and the close box take a click: both end the search.
        const ui::FormRun lauf(*this);
        const ui::InputLock sperre(lauf, {&ok, &autosearch, &comPort});
        // The first callback names the port being tried, with two blanks as in "COM  5", since the
        // number brings its own leading blank; the second empties the line.
        ergebnis = comm::PortsDurchsuchen(
            {p_, kanal, kanal.Seriell(), a_.Fensterdienste(), Suchmaschine(), a_.Loop(),
             [this](int port) { Melden(kGelb, "COM " + MitVorzeichenstelle(port)); },
             [this] { Melden(kGrau, ""); }});
    }
    if (ergebnis.abgebrochen) {
        // Nothing stored; the port there was is set again and may be searched anew.
        autosearch.SetEnabled(true);
        return;
    }
    // Kept for the message at the end: a search without result tells apart a port that was
    // occupied from no machine at all.
    PortBelegt = ergebnis.portBelegt;
    if (ergebnis.gefunden != 0) {
        // The choice is set before the message, because comPort_Click blanks the message line. For
        // port 3 the list goes to index 2, "3" is stored and the line ends in " 3".
        comPort.SetListIndex(ergebnis.gefunden - 1);
        const Einstellungsspeicherung gespeichert = Speichern(ergebnis.gefunden);
        std::string zeile = Text(4, 3) + MitVorzeichenstelle(ergebnis.gefunden);
        if (gespeichert.Gespeichert()) zeile += " " + Text(5, 3);  // "(gespeichert)"
        Melden(kHellgruen, zeile);
        if (!gespeichert.Gespeichert()) SpeicherfehlerMelden(gespeichert);
        return;
    }
    // Nothing was found, so the list goes back to the port that was set before the search.
    if (alterPort >= 1 && alterPort <= kPorts) comPort.SetListIndex(alterPort - 1);
    Melden(kHellrot, PortBelegt ? Text(6, 3) : Text(3, 3));
}

// --- helpers ---------------------------------------------------------------------------------

void frmEinstellung::Melden(ui::Color farbe, const std::string& text) {
    meldungszeile.SetBackColor(farbe);
    meldungszeile.SetCaption(text);
}

Einstellungsspeicherung frmEinstellung::Speichern(int port) {
    // The setting is written as a bare decimal such as "5", without the leading blank used in the
    // message line.
    return a_.Umgebung().EinstellungSpeichern(einstellung::kComAnschluss, std::to_string(port));
}

// The port is set all the same: it holds until the program ends.
void frmEinstellung::SpeicherfehlerMelden(const Einstellungsspeicherung& gespeichert) {
    a_.Umgebung().Fehler(Einstellungsfehlertext(p_, gespeichert, NurBisProgrammende(p_)));
}

const std::string& frmEinstellung::Text(int index, int gruppe) const {
    // This dialog's texts are in group 3. The result refers into the table itself, and both
    // indexes must lie inside it, as a negative one would turn into a huge index.
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

comm::Protokollengine& frmEinstellung::Suchmaschine() { return a_.Verbindung().Engine(); }

void frmEinstellung::Schliessen() {
    // A search may still be running inside SchnittstelleSuchen; ending it makes that call return
    // as cancelled. The dialog is unloaded only while all forms are being unloaded, and otherwise
    // hidden with its controls kept.
    Suchmaschine().PortsucheBeenden();  // cancel and close store nothing
    Aktiviert = false;
    if (Gesetzt(p_.meldung.AlleFormsEntladen)) {
        Unload();
    } else {
        Hide();
    }
}

void frmEinstellung::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    Suchmaschine().PortsucheBeenden();
    Aktiviert = false;
    // The close box only hides the dialog. The unload goes through when all forms are being
    // unloaded, which is also the case in which Schliessen calls Unload.
    if (!Gesetzt(p_.meldung.AlleFormsEntladen)) {
        cancel = true;
        Hide();
    }
}

}  // namespace shell
