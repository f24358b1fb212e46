/*
 * Lays out ten captioned grids joined by arrows and runs a derived view's build and refresh loop
 * from inside the activation event. Activation clears the stop flag, then BusAnzeige calls
 * Aufbauen and, if that asks for a refresh and no loop is on the stack yet, Schleife.
 * WartenBisFaellig pumps events until AnzeigeFaellig is set; NeuAnstossen clears that flag and
 * arms the timer whose tick sets it again. The stop flag lives in the program-wide state rather
 * than in the window, so Gestoppt reads it afresh at each test.
 */
#include "status/bus_view_skeleton.h"

#include <utility>

#include "state/programm.h"
#include "ui/error.h"
#include "ui/loop.h"
#include "ui/text_fitting.h"

namespace status {

using namespace state;

namespace {

// Panel 0 at the top centre, panels 1..9 below it in three rows of three.
constexpr ui::Twips kPanelBreite = 3000;
constexpr ui::Twips kPanelHoehe = 1700;
// Columns step by 3660 and rows by 2300, so panels of 3000 by 1700 leave gaps of 660 and 600 twips
// for the arrows. Larger panels would eat into those gaps.
constexpr ui::Twips kSpalteLinks[3] = {600, 4260, 7920};
constexpr ui::Twips kZeileOben[3] = {2500, 4800, 7100};
constexpr ui::Twips kPanel0Oben = 200;
// Panel 0 names the controller in a larger font than the modules below it.
double PanelSchriftgroesse(int k) { return k == 0 ? 12.0 : 9.75; }
// A panel's caption is drawn 7 px in, with 2 px of room either side, and keeps a few pixels from
// the far edge.
constexpr ui::Twips kBeschriftungsrand = 13 * ui::kTwipsPerPixel;

struct Punkt {
    ui::Twips x, y;
};

// Panel 5 gives (5 - 1) % 3 = 1 and (5 - 1) / 3 = 1, the middle column at 4260 and the row at
// 4800. Panel 0 must be caught first: -1 % 3 is -1 in C++ and would index before the array.
ui::Twips PanelLinks(int k) { return k == 0 ? kSpalteLinks[1] : kSpalteLinks[(k - 1) % 3]; }
ui::Twips PanelOben(int k) { return k == 0 ? kPanel0Oben : kZeileOben[(k - 1) / 3]; }

constexpr ui::Twips kLogoRand = 50;
constexpr ui::Twips kLogoOben = 200;
constexpr ui::Twips kKnopfHoehe = 600;
constexpr ui::Twips kKnopfBreite = 1250;

}  // namespace

Buskonfigurationsansicht::Buskonfigurationsansicht(ui::App& app, std::string name,
                                                   shell::Fensterumgebung& umgebung)
    : Form(app, std::move(name)), umgebung_(umgebung) {
    Abbruch.OnClick = [this] { Abbruch_Click(); };
    TimerZyklus.OnTimer = [this] { TimerZyklus_Timer(); };
}

void Buskonfigurationsansicht::Design() {
    SetBorderStyle(ui::FormBorder::Sizable);
    for (int k = 0; k < kPanels; ++k) {
        ui::Frame& panel = Frame_Modul.Add(k);
        panel.Move(PanelLinks(k), PanelOben(k), kPanelBreite, kPanelHoehe);
        panel.SetFont({"Arial", PanelSchriftgroesse(k), true});
        ui::FlexGrid& grid = MSFlexGrid.Add(k);
        grid.SetContainer(&panel);
        // The grid is 2880 by 1360 inside its frame: five rows of 270 take 1350, and the columns
        // of 1500 and 1320 leave 60 twips spare.
        grid.Move(60, 280, kPanelBreite - 120, kPanelHoehe - 340);
        grid.SetRows(5);
        grid.SetCols(2);
        grid.SetFixedRows(0);
        grid.SetFixedCols(1);
        for (int r = 0; r < 5; ++r) grid.SetRowHeight(r, 270);
        grid.SetColWidth(0, 1500);
        grid.SetColWidth(1, kPanelBreite - 120 - 1500 - 60);
    }
    PfeileEntwerfen();
    TimerZyklus.SetInterval(500);
    TimerZyklus.SetEnabled(false);
    Abbruch.SetCaption("zurück");
    // Both boxes stay hidden and only serve as sources; LogoPositionieren paints them into
    // DisplayLogo.
    for (int i = 0; i < 2; ++i) {
        ui::PictureBox& bild = PictureLogo.Add(i);
        bild.SetVisible(false);
        bild.SetBorderStyle(ui::Border::None);
        bild.Move(0, 0, 1500, 900);
    }
    DisplayLogo.SetBorderStyle(ui::Border::None);
    Aktiviert = kFalsch;
    AnzeigeFaellig = kFalsch;
}

void Buskonfigurationsansicht::PfeileEntwerfen() {
    ui::ControlArray<ui::Line>* stuecke[] = {&Line1, &Line2, &Line3, &Line4, &Line5};
    for (int k = 0; k + 1 < kPanels; ++k) {
        // Within a row the arrow runs from the right edge across; to the next row it runs
        // from the bottom edge down and over to the top of the next panel.
        const bool quer = k > 0 && (k - 1) / 3 == k / 3;
        Punkt a, b, m1, m2, richtung;
        // Panel 1 to 2 stays in row 0 and runs across; panel 3 to 4 goes from row 0 to row 1 and
        // runs down. The test k > 0 is needed because (0 - 1) / 3 truncates to 0 and would count
        // panel 0 as part of the first row.
        if (quer) {
            a = {PanelLinks(k) + kPanelBreite, PanelOben(k) + kPanelHoehe / 2};
            b = {PanelLinks(k + 1), a.y};
            m1 = {a.x + (b.x - a.x) / 3, a.y};
            m2 = {a.x + 2 * (b.x - a.x) / 3, a.y};
            richtung = {1, 0};
        } else {
            a = {PanelLinks(k) + kPanelBreite / 2, PanelOben(k) + kPanelHoehe};
            b = {PanelLinks(k + 1) + kPanelBreite / 2, PanelOben(k + 1)};
            // The bend lies halfway between the rows. From panel 3 to 4 the arrow starts at (9420,
            // 4200), drops to 4500, runs left to x = 2100 and ends at the top edge, 4800.
            const ui::Twips mitte = (a.y + b.y) / 2;
            m1 = {a.x, mitte};
            m2 = {b.x, mitte};
            richtung = {0, 1};
        }
        // The two head strokes start 150 twips behind the tip and 90 to either side of the shaft.
        // Swapping x and y of the direction gives the sideways offset, so one formula serves both
        // directions.
        const Punkt quer1{b.x - 150 * richtung.x - 90 * richtung.y,
                          b.y - 150 * richtung.y - 90 * richtung.x};
        const Punkt quer2{b.x - 150 * richtung.x + 90 * richtung.y,
                          b.y - 150 * richtung.y + 90 * richtung.x};
        // The order matches Line1 to Line5: three shaft pieces, then the two head strokes.
        const std::pair<Punkt, Punkt> teile[] = {
            {a, m1}, {m1, m2}, {m2, b}, {quer1, b}, {quer2, b}};
        for (int t = 0; t < 5; ++t) {
            ui::Line& linie = stuecke[t]->Add(k);
            linie.SetPoints(teile[t].first.x, teile[t].first.y, teile[t].second.x,
                            teile[t].second.y);
            linie.SetBorderColor(0x000000);
            linie.SetBorderWidth(2);
        }
    }
}

const std::string& Buskonfigurationsansicht::Text(int index, int gruppe) const {
    return P().texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

bool Buskonfigurationsansicht::Gestoppt() const { return P().status.ModulKonfigAbbruch != 0; }

// --- activation ---------------------------------------------------------------------------

void Buskonfigurationsansicht::OnActivate() {
    Programm& p = P();
    // A set suppress flag swallows just one activation, and only in a view that is already active.
    // On a first activation the flag stays set and the view is built as usual.
    if (Gesetzt(Aktiviert) && Gesetzt(p.meldung.AktivierungUnterdruecken)) {
        p.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    // The build of this view waits for its read: it finishes and its loop starts then.
    if (aufbauLaeuft_) return;
    Aktiviert = kWahr;
    BeiAktivierung();
    U().HilfeDateiSetzen(p.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    SetHelpContextID(Hilfekontext());
    // Closing leaves the flag at 1, so it has to be cleared before BusAnzeige; otherwise the first
    // WartenBisFaellig would return false at once.
    p.status.ModulKonfigAbbruch = 0;
    p.beschriftungen.AnwendenAuf(*this);
    if (State() == ui::WindowState::Normal) {
        const ui::Twips schirmB = Application().ScreenWidth();
        const ui::Twips schirmH = Application().ScreenHeight();
        // Size comes before position, since Move centres with the new Width and Height. With a
        // screen 15360 wide and a scale of 1, the window becomes 11520 wide and starts at 1920.
        SetWidth(schirmB * 0.75 / p.shell.SkalierungX);
        SetHeight(schirmH * Aktivierungshoehe() / p.shell.SkalierungY);
        Move((schirmB - Width()) / 2, (schirmH - Height()) / 2);
    }
    Abbruch.SetFontName("Arial");
    for (int k = 0; k < SchriftPanels(); ++k) Frame_Modul[k].SetFontName("Arial");
    LogoLaden();
    // Must stay last: the call can remain in the refresh loop until the view is stopped, so a
    // statement after it would run only then.
    BusAnzeige();
}

void Buskonfigurationsansicht::BusAnzeige() {
    aufbauLaeuft_ = true;
    bool weiter = false;
    try {
        ++aufbauten_;
        weiter = Aufbauen();
    } catch (...) {
        // Without this reset a failed build would leave the flag set, and OnActivate would turn
        // away every later activation.
        aufbauLaeuft_ = false;
        throw;
    }
    aufbauLaeuft_ = false;
    // A running loop (this activation came while it waited) carries on with the new panels.
    if (!weiter || schleifeLaeuft_) return;
    schleifeLaeuft_ = true;
    // Clears the flag when Schleife returns and also when it throws. Left set, it would keep later
    // activations from starting a loop.
    struct Ende {
        bool& flag;
        ~Ende() { flag = false; }
    } ende{schleifeLaeuft_};
    Schleife();
}

void Buskonfigurationsansicht::LogoLaden() {
    if (!PictureLogo[0].Picture().empty()) return;
    const std::string ordner = P().pfade.GrafikPfad;
    try {
        PictureLogo[0].SetPicture(ordner + "buslogo.jpg");
        PictureLogo[1].SetPicture(ordner + "buslogomask.jpg");
    } catch (const ui::Error&) {
        // Without the pictures the view shows no logo; nothing else depends on it.
        PictureLogo[0].SetPicture("");
        PictureLogo[1].SetPicture("");
    }
}

// --- the refresh pace -----------------------------------------------------------------------

bool Buskonfigurationsansicht::WartenBisFaellig() {
    ui::Loop& loop = U().Loop();
    // The flag is tested after DoEvents, so events are handled once per pass even if the next one
    // is already due.
    do {
        if (Gestoppt()) return false;
        loop.DoEvents();
    } while (!Gesetzt(AnzeigeFaellig));
    // The stop flag may have been set during the same DoEvents that made the pass due, so it is
    // tested once more.
    return !Gestoppt();
}

// The interval counts from the end of a pass, so a slow pass delays the next one instead of
// letting ticks pile up.
void Buskonfigurationsansicht::NeuAnstossen() {
    AnzeigeFaellig = kFalsch;
    TimerZyklus.SetEnabled(true);
}

void Buskonfigurationsansicht::TimerZyklus_Timer() {
    // The tick only raises the flag and leaves the work to the waiting loop, so it cannot start a
    // pass inside a running one.
    AnzeigeFaellig = kWahr;
    TimerZyklus.SetEnabled(false);
}

void Buskonfigurationsansicht::HoeheAnpassen(double faktor) {
    // A maximised or minimised window keeps the size the user gave it.
    if (State() != ui::WindowState::Normal) return;
    const ui::Twips schirmH = Application().ScreenHeight();
    // With a screen height of 12000, a factor of 0.8 and a scale of 1 the height becomes 9120 and
    // the top 1440.
    SetHeight(schirmH * 0.95 * faktor / P().shell.SkalierungY);
    SetTop((schirmH - Height()) / 2);
    LogoPositionieren();
}

// --- panels ---------------------------------------------------------------------------------

void Buskonfigurationsansicht::AllesVerbergen() {
    TimerZyklus.SetEnabled(false);
    // With the timer stopped, a cleared flag would keep WartenBisFaellig waiting until the stop
    // flag ended it. Set, it lets the pass after a rebuild start without delay.
    AnzeigeFaellig = kWahr;
    for (int k = 0; k < kPanels; ++k) {
        Frame_Modul[k].SetVisible(false);
        MSFlexGrid[k].SetVisible(false);
        if (k + 1 < kPanels) VerbindungZeigen(k, false);
    }
}

void Buskonfigurationsansicht::VerbindungZeigen(int k, bool an) {
    for (ui::ControlArray<ui::Line>* stueck : {&Line1, &Line2, &Line3, &Line4, &Line5})
        (*stueck)[k].SetVisible(an);
}

void Buskonfigurationsansicht::PanelZeigen(int k, const std::array<std::string, 5>& texte) {
    Frame_Modul[k].SetVisible(true);
    ui::FlexGrid& grid = MSFlexGrid[k];
    grid.SetVisible(true);
    // The arrow into panel k has index k - 1; panel 0 has none leading to it.
    if (k > 0) VerbindungZeigen(k - 1, true);
    for (int r = 0; r < 5; ++r) grid.SetTextMatrix(r, 0, texte[static_cast<std::size_t>(r)]);
    grid.SetColWidth(0, 1500);
    for (int r = 0; r < 5; ++r) ui::FitCellFont(grid, r, 0);
    grid.SetColAlignment(0, ui::grid_align::kLeftCenter);
    grid.SetColAlignment(1, ui::grid_align::kCenterCenter);
    // Only the value cell of row 1 is set back to white here; the colours of the other rows stay
    // until the view sets them.
    Zellfarbe(k, 1, kWeiss);
}

void Buskonfigurationsansicht::PanelBeschriften(int k, const std::string& text) {
    ui::Frame& panel = Frame_Modul[k];
    panel.SetCaption(text);
    ui::TextFont entwurf = panel.Font();
    // Fitting starts from the design size, not from the current one, so a caption shrunk for a
    // long text can grow again for a short one.
    entwurf.size = PanelSchriftgroesse(k);
    panel.SetFontSize(ui::FittingFontSize(Application().Metrics(), text, entwurf,
                                          panel.Width() - kBeschriftungsrand, 0, false));
}

void Buskonfigurationsansicht::Zelltext(int k, int zeile, const std::string& text) {
    MSFlexGrid[k].SetTextMatrix(zeile, 1, text);
}

void Buskonfigurationsansicht::Zellfarbe(int k, int zeile, ui::Color farbe) {
    ui::FlexGrid& grid = MSFlexGrid[k];
    // The colour goes to the grid's current cell, so row and column are selected first. This moves
    // the grid's selection.
    grid.SetRow(zeile);
    grid.SetCol(1);
    grid.SetCellBackColor(farbe);
}

void Buskonfigurationsansicht::Zelle(int k, int zeile, const std::string& text, ui::Color farbe) {
    Zelltext(k, zeile, text);
    Zellfarbe(k, zeile, farbe);
}

// --- layout and closing ---------------------------------------------------------------------

void Buskonfigurationsansicht::OnResize() { BeiGroessenaenderung(); }

void Buskonfigurationsansicht::LogoPositionieren() {
    if (Minimiert()) return;
    ui::PictureBox& logo = PictureLogo[0];
    const ui::Twips links = ScaleWidth() - logo.Width() - kLogoRand;
    logo.Move(links, kLogoOben);
    PictureLogo[1].Move(links, kLogoOben);
    DisplayLogo.Move(links, kLogoOben, logo.Width(), logo.Height());
    // The raster operations below combine with what is already in the box, so the previous logo
    // has to be wiped first.
    DisplayLogo.Cls();
    if (!logo.Picture().empty()) {
        // The picture over its mask, so the logo stands on a transparent ground.
        DisplayLogo.PaintPicture(PictureLogo[1], 0, 0, -1, -1, ui::RasterOp::MergePaint);
        // MergePaint ORs the inverted mask into the ground: black mask areas turn white, white
        // ones keep the ground. SrcAnd then puts the picture's colours on the white. In the
        // reverse order the mask would whiten the logo just painted.
        DisplayLogo.PaintPicture(logo, 0, 0, -1, -1, ui::RasterOp::SrcAnd);
    }
    // The button sits at a share of the free space, so it follows each resize: a client width of
    // 11250 gives (11250 - 1250) * 90 / 100 = 9000.
    Abbruch.Move((ScaleWidth() - kKnopfBreite) * 90 / 100, (ScaleHeight() - kKnopfHoehe) * 96 / 100,
                 kKnopfBreite, kKnopfHoehe);
}

void Buskonfigurationsansicht::Abbruch_Click() {
    P().status.ModulKonfigAbbruch = 1;
    Unload();
}

void Buskonfigurationsansicht::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    Programm& p = P();
    // Makes the next activation count as a first one, which the suppress flag cannot swallow.
    Aktiviert = kFalsch;
    // Every close ends the refresh: a hidden view must not go on polling.
    p.status.ModulKonfigAbbruch = 1;
    U().RahmenZeigen();
    BeimSchliessen();
    if (!Gesetzt(p.meldung.AlleFormsEntladen)) {
        // The close becomes a hide, so panels and loaded logo are kept for the next showing. Only
        // when AlleFormsEntladen is set does the unload go through.
        cancel = true;
        Hide();
    }
}

}  // namespace status
