// The main window laid out for the controller family: head, flags, the left panel with the
// family frame, computer and machine pictures, the toolbox with the family's icons, the banner.
#include <cmath>
#include <initializer_list>

#include "shell/application.h"
#include "shell/frm_service.h"
#include "shell/language_table.h"
#include "shell/picture_over_mask.h"
#include "state/programm.h"

namespace shell {

using namespace state;

namespace {

constexpr ui::Color kGrau128 = ui::Rgb(128, 128, 128);
constexpr ui::Color kGrau192 = ui::Rgb(192, 192, 192);
constexpr ui::Color kLabelGelb = ui::Rgb(255, 255, 0);

// The icon files of the tools 0..7.
constexpr const char* kWerkzeugsymbole[] = {
    "busmonitor.jpg",
    "diagnose.jpg",
    "testermode.jpg",
    "addons.jpg",
    "modulparameterauswahl.jpg",
    "standardparameter.jpg",
    "displaytexte.jpg",
    "download.jpg",
};

// Holds back the window's repainting while a layout runs.
class ZeichnenAufhalten {
public:
    // The former redraw state is kept rather than assumed to be on, so a layout that runs while
    // painting is already held back leaves it held back afterwards.
    explicit ZeichnenAufhalten(ui::Form& f) : f_(f), vorher_(f.Redraw()) { f_.SetRedraw(false); }
    ~ZeichnenAufhalten() { f_.SetRedraw(vorher_); }
    ZeichnenAufhalten(const ZeichnenAufhalten&) = delete;
    ZeichnenAufhalten& operator=(const ZeichnenAufhalten&) = delete;

private:
    ui::Form& f_;
    bool vorher_;
};

}  // namespace

// Picks the layout by the controller family. Families 4 and 5 share the standard layout of family
// 0, but only 0 sets the help context here. A family outside 0..6 leaves the window as it stands.
void frmService::HauptfensterAufbauen() {
    switch (p_.maschine.Steuerungsfamilie) {
        case 0:
            HauptfensterStandard();
            SetHelpContextID(1);
            break;
        case 1: HauptfensterHybrid(); break;
        case 2: HauptfensterKompakt(); break;
        case 3: HauptfensterDravlon(); break;
        case 4:
        case 5: HauptfensterStandard(); break;
        case 6: HauptfensterStm32Kompakt(); break;
        default: break;
    }
}

// The full layout: it alone places the head, the left panel, the flags and the banner. The other
// family layouts swap menus, pictures and tools on the geometry set here, so they rely on an
// earlier run. A minimized window is left before anything changes, its menus included.
void frmService::HauptfensterStandard() {
    if (State() == ui::WindowState::Minimized) return;
    MenueStandardEin();
    MenueHybridAus();
    MenueKompaktAus();
    MenueDravlonAus();
    MenueStm32KompaktAus();
    ZeichnenAufhalten aufhalten(*this);

    const ui::Twips breite = ScaleWidth();
    const ui::Twips hoehe = ScaleHeight();

    // Head strip.
    Framehead.Move(0, 0.08 * hoehe, breite, 1100);
    ImageHead.Move(0, 0, breite, 1100);
    ImageHead.SetPicture(Grafik("head.jpg"));

    // Left panel.
    const ui::Twips panelOben = Framehead.Top() + Framehead.Height() + 30;
    Frame_on_offline.SetBorderStyle(ui::Border::None);
    Frame_on_offline.Move(0.01 * breite, panelOben, 0.48 * breite, 0.93 * (hoehe - panelOben));
    // Read back after the move, because everything inside the panel is placed as a share of its
    // size.
    const ui::Twips pb = Frame_on_offline.Width();
    const ui::Twips ph = Frame_on_offline.Height();

    FrameSteuerung.SetBackColor(kGrau128);
    FrameSteuerung.Move(0, 200, pb, FrameSteuerung.Height());
    Steuerung.SetFont({"Arial", 12, true});
    Steuerung.SetAlignment(ui::Align::Center);
    Steuerung.SetWordWrap(true);
    Steuerung.SetAutoSize(true);
    // The 380 taken off the width leaves room for the 300 wide scroll bar and a margin of 80. With
    // pb = 4800 the caption runs from 1440 to 4420 and the bar ends at 4720.
    Steuerung.Move(0.3 * pb, 80, 0.7 * pb - 380, Steuerung.Height());
    LabelSteuerung.SetFontSize(12);
    LabelSteuerung.SetAlignment(ui::Align::Center);
    LabelSteuerung.SetWordWrap(true);
    LabelSteuerung.SetWidth(0.3 * pb);
    LabelSteuerung.SetBackColor(state::Gesetzt(p_.shell.OnlineSimulationMode) ? kLabelGelb
                                                                              : kGrau128);
    // Must come before the centring below, since it sets the heights of both the frame and the
    // label. The frame is then 160 higher than the label, which puts the label at 80, level with
    // the caption.
    FamilienLabelZeigen();
    LabelSteuerung.Move(0, (FrameSteuerung.Height() - LabelSteuerung.Height()) / 2);
    VScroll.SetMax(4);

    Label_on_offline.Move(0, 0.99 * (ph - 400), pb, 400);
    Label_on_offline.SetBackColor(kGrau192);
    Label_on_offline.SetAlignment(ui::Align::Center);
    Label_on_offline.SetFontSize(16);
    Label_on_offline.SetForeColor(ui::Rgb(0, 0, 0));
    Label_on_offline.SetBorderStyle(ui::Border::None);

    // Machine picture: the picture over its mask.
    const ui::Twips mb = 0.33 * pb;
    const ui::Twips mh = 0.35 * ph;
    // The offsets are shares of the space left beside the picture, so it stays inside the panel at
    // every size. With pb = 4800 it is 1584 wide and starts at 3055.
    const ui::Twips ml = 0.95 * (pb - mb);
    const ui::Twips mo = 0.6 * (ph - mh);
    PictureMaschine[0].Move(ml, mo, mb, mh);
    PictureMaschine[1].Move(ml, mo, mb, mh);
    DisplayMaschine.Move(ml, mo, mb, mh);
    PictureMaschine[0].SetPicture(p_.pfade.MaschinenGrafikPfad + "tv260_470_150Pixel.jpg");
    PictureMaschine[1].SetPicture(p_.pfade.MaschinenGrafikPfad + "tv260_470_150PixelMask.jpg");
    // Cleared first, because the painting below combines with what the box already holds.
    DisplayMaschine.Cls();
    UeberMaskeMalen(DisplayMaschine, PictureMaschine[0], PictureMaschine[1]);

    // Computer picture.
    for (ui::PictureBox* bild : DisplayComputer.Items()) {
        bild->Move(0.05 * pb, 0.28 * ph, 0.59 * pb, 0.64 * ph);
        bild->SetBorderStyle(ui::Border::None);
    }
    ComputerbildLaden();

    // Language flags in one row above the head.
    for (int i = 0; i < kFlaggen; ++i) {
        ui::Frame& rahmen = Frame_Language[i];
        // A step of 800 with frames 700 wide leaves gaps of 100, so the third flag (i = 2) starts
        // 1600 right of the first. The row ends 130 above the head strip.
        rahmen.Move(Frame_on_offline.Left() + i * 800, Framehead.Top() - 730, 700, 600);
        ui::Image& flagge = ImageFlagge[i];
        flagge.SetStretch(true);
        flagge.Move(100, 190, 500, 300);
        // Each index below kFlaggen needs its row in the language table, as the result is used
        // without a test.
        flagge.SetPicture(p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner + "Grafik\\language\\" +
                          std::string(SprachzeileVon(i)->flagge));
    }

    // Needs the left panel in its final place, because the toolbox takes its position and size
    // from it.
    ToolboxPlatzieren();
    // Comes before the banner, which lines up with the left edge of tool 0.
    WerkzeugeAuslegen({0, 1, 2, 3, 4, 5, 6, 7});

    // Banner under the toolbox.
    const ui::Twips bannerLinks = FrameToolbox.Left() + tool[0].Left();
    // The tool grid ends about 100 above the lower edge of the toolbox, so starting 80 above that
    // edge puts the banner just below the last row.
    const ui::Twips bannerOben = FrameToolbox.Top() + FrameToolbox.Height() - 80;
    for (ui::PictureBox* banner : Bannerbild.Items())
        banner->Move(bannerLinks, bannerOben, 4000, 240);
    Bannerbild[1].SetPicture(Grafik("banner.jpg"));
    Bannerbild[0].Cls();
    // The AND operation leaves the background unchanged wherever the banner picture is white.
    Bannerbild[0].PaintPicture(Bannerbild[1], 0, 0, -1, -1, ui::RasterOp::SrcAnd);

    // Set last, so it is reached only after a complete layout, not after the early return for a
    // minimized window.
    p_.shell.LayoutFertig = kWahr;
}

void frmService::HauptfensterHybrid() {
    MenueHybridEin();
    MenueStandardAus();
    MenueKompaktAus();
    MenueDravlonAus();
    MenueStm32KompaktAus();
    ComputerbildLaden();
    FamilienLabelZeigen();
    ToolboxPlatzieren();
    WerkzeugeAuslegen({0, 1, 2, 3, 4, 5, 6, 7});
}

void frmService::HauptfensterKompakt() {
    // Has to run before MenueKompaktEin: the two compact groups share four menu items, and
    // switching the other group off afterwards would hide them again.
    MenueStm32KompaktAus();
    MenueKompaktEin();
    MenueStandardAus();
    MenueHybridAus();
    MenueDravlonAus();
    ComputerbildLaden();
    FamilienLabelZeigen();
    ToolboxPlatzieren();
    // Tools 1 and 2 are left out. They stay hidden, but their cells stay empty, as the others do
    // not move up.
    WerkzeugeAuslegen({0, 3, 4, 5, 6, 7});
}

void frmService::HauptfensterDravlon() {
    MenueHybridAus();
    MenueStandardAus();
    MenueKompaktAus();
    MenueDravlonEin();
    MenueStm32KompaktAus();
    ComputerbildLaden();
    FamilienLabelZeigen();
    ToolboxPlatzieren();
    WerkzeugeAuslegen({0, 1, 2, 3, 4, 5, 6, 7});
}

void frmService::HauptfensterStm32Kompakt() {
    MenueKompaktAus();
    MenueStandardAus();
    MenueHybridAus();
    MenueDravlonAus();
    // Comes after MenueKompaktAus for the same reason as in HauptfensterKompakt: the shared items
    // must end up visible.
    MenueStm32KompaktEin();
    ComputerbildLaden();
    FamilienLabelZeigen();
    ToolboxPlatzieren();
    WerkzeugeAuslegen({0, 1, 2, 3, 4, 5, 7});
}

// A family without an entry in the name list keeps the former caption, but the frame is fitted in
// either case.
void frmService::FamilienLabelZeigen() {
    const int familie = p_.maschine.Steuerungsfamilie;
    if (familie >= 0 && familie < static_cast<int>(p_.texte.SteuerungsNamen.size())) {
        Steuerung.SetCaption(p_.texte.SteuerungsNamen[static_cast<std::size_t>(familie)]);
    }
    FamilienrahmenAnpassen();
}

// The caption wraps and sizes itself, so a longer family name makes it higher. Frame, label and
// scroll bar follow it: at top 80 and height 600 the frame becomes 760 high. Call this after each
// change of the caption.
void frmService::FamilienrahmenAnpassen() {
    FrameSteuerung.SetHeight(Steuerung.Top() + Steuerung.Height() + 80);
    LabelSteuerung.SetHeight(Steuerung.Height());
    VScroll.Move(Steuerung.Left() + Steuerung.Width(), Steuerung.Top(), 300, Steuerung.Height());
}

void frmService::ComputerbildLaden() {
    DisplayComputer[1].SetPicture(Grafik("computer_260.jpg"));
    DisplayComputer[2].SetPicture(Grafik("computermask_260.jpg"));
    Strichline.SetPicture(Grafik("linie.jpg"));
    // Needs the picture and mask loaded above, and clears box 0 before it paints. The line is
    // therefore added afterwards, or it would be wiped out.
    ComputerbildZeichnen();
    DisplayComputer[0].PaintPicture(Strichline, 600, 100, -1, -1, ui::RasterOp::SrcAnd);
}

void frmService::ComputerbildZeichnen() {
    // The offline test mode shows the switch as on whatever Online holds. Without it only the
    // exact value 1 does.
    const bool an = state::Gesetzt(p_.verbindung.OfflineTestmode) || p_.verbindung.Online == 1;
    ui::PictureBox& bild = DisplayComputer[0];
    bild.Cls();
    UeberMaskeMalen(bild, DisplayComputer[1], DisplayComputer[2]);
    onlinebutton[0].SetPicture(Grafik(an ? "on.jpg" : "off.jpg"));
    bild.PaintPicture(onlinebutton[0], 1200, 1600, 800, 800, ui::RasterOp::SrcAnd);
}

void frmService::ToolboxPlatzieren() {
    FrameToolbox.SetBorderStyle(ui::Border::None);
    // With a window 10000 wide the panel covers 100 to 4900 and the toolbox 5100 to 9996, so the
    // factor 1.02 still just fits.
    FrameToolbox.Move(ScaleWidth() / 2 + Frame_on_offline.Left(), Frame_on_offline.Top(),
                      1.02 * Frame_on_offline.Width(), Frame_on_offline.Height());
}

// Hides every tool, places the whole 3 by 3 grid and then shows only the listed ones, so nothing
// remains of the former family. The list may hold 0 to 7 only: the ninth cell has no icon file.
void frmService::WerkzeugeAuslegen(std::initializer_list<int> symbole) {
    for (int i = 0; i < kWerkzeuge; ++i) {
        tool[i].SetVisible(false);
        tool[i].SetEnabled(false);
    }
    // The 600 stands for four gaps of 150. A toolbox 4896 wide gives cells of 1432, the last
    // column running from 3314 to 4746, which leaves 150 at the right.
    const ui::Twips breite = std::floor((FrameToolbox.Width() - 600) / 3);
    const ui::Twips hoehe = std::floor((FrameToolbox.Height() - 600) / 3);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int i = 3 * r + c;
            tool[i].Move(c * (breite + 150) + 150, r * (hoehe + 150) + 200, breite, hoehe);
            Imagetool[i].SetStretch(true);
            Imagetool[i].Move(0, 0, breite, 0.85 * hoehe);
            ui::Label& text = Labeltool[i];
            text.Move(0, 0.85 * hoehe, breite, 0.15 * hoehe);
            text.SetAlignment(ui::Align::Center);
            text.SetBorderStyle(ui::Border::FixedSingle);
            text.SetBackColor(kLabelGelb);
            text.SetFont({"Arial", 11, true});
        }
    }
    for (int i : symbole) {
        Imagetool[i].SetPicture(p_.pfade.ToolbarGrafikPfad + kWerkzeugsymbole[i]);
        tool[i].SetBorderStyle(ui::Border::FixedSingle);
        tool[i].SetVisible(true);
        tool[i].SetEnabled(true);
    }
}

}  // namespace shell
