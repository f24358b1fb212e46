/*
 * Builds a fixed main window, paints a masked picture into it and keeps a status bar at its lower
 * edge. Design creates the menu texts, the picture box and the panels from kPanels; OnLoad then
 * draws the picture. The exit entry unloads the form, and the unload handler asks the message loop
 * to end.
 */
#include "app/placeholder_main_window.h"

#include <algorithm>
#include <array>

#include "platform/host_files.h"
#include "platform/host_path.h"

namespace app {

namespace {

constexpr const char* kGrafikPfad = "C:\\Quorvell\\Zorvik_Service\\Grafik\\";
constexpr ui::Twips kStatusBarHeight = 345;

struct PanelSpec {
    const char* key;
    const char* toolTip;
    ui::Twips width;
};
// The panels of the main window's status bar, in order.
constexpr std::array<PanelSpec, 9> kPanels{{
    {"Status", "Kommunikationszustand", 1500},
    {"Mode", "aktueller Mode", 1500},
    {"StatB0", "interner Status Servicemodul", 1100},
    {"StatB1", "Kommunikationsstatus  Kopf-CPU mit Servicemodul ", 1100},
    {"StatB2", "Bitfeld Modulbereitschaft", 1100},
    {"StatB3", "Bitfeld Modulkommunikationsfehler", 1100},
    {"StatB4", "Bitfeld Modulfehler", 900},
    {"AnzKommWied", "Anzahl Kommunikationswiederholungen", 900},
    {"Message", "Informationen/Fehleranzeigen", 1440},
}};

}  // namespace

PlaceholderMainWindow::PlaceholderMainWindow(ui::App& app, platform::HostEnv env)
    : ui::Form(app, "frmService"), env_(std::move(env)) {}

void PlaceholderMainWindow::Design() {
    SetCaption("Zorvik Service");
    SetStartUpPosition(ui::StartUpPosition::CenterScreen);
    Move(0, 0, 12000, 8400);
    SetBackColor(ui::syscolor::kButtonFace);

    mnuFile.SetCaption("&Datei");
    mnuFileExit.SetCaption("&Beenden");
    mnuFileExit.OnClick = [this] { Unload(); };

    DisplayComputer.Move(600, 600, 3900, 3360);
    DisplayComputer.SetBackColor(ui::Rgb(255, 255, 255));
    DisplayComputer.SetBorderStyle(ui::Border::None);

    for (const PanelSpec& spec : kPanels) {
        ui::StatusPanel& panel = sbrStatus.AddPanel(spec.key);
        panel.SetToolTipText(spec.toolTip);
        panel.SetWidth(spec.width);
        // The starting width from the table also serves as the panel's minimum.
        panel.SetMinWidth(spec.width);
    }
    sbrStatus.Panel("Message").SetAutoSize(1);
}

void PlaceholderMainWindow::OnLoad() { DrawComputer(); }

// The computer picture over its mask, when the install tree has it.
void PlaceholderMainWindow::DrawComputer() {
    const std::string picture = std::string(kGrafikPfad) + "computer_260.jpg";
    const std::string mask = std::string(kGrafikPfad) + "computermask_260.jpg";
    // Both files are checked before anything is drawn, so a missing one leaves the box untouched.
    // The check needs the translated host path, while PaintPicture is given the Windows path.
    if (!platform::IsFile(platform::HostPath(env_, picture)) ||
        !platform::IsFile(platform::HostPath(env_, mask))) {
        return;
    }
    DisplayComputer.Cls();
    // The order matters. MergePaint ORs the inverted mask into the box, so black mask pixels turn
    // white and white ones leave the background. SrcAnd then lets the picture through on white:
    // 0xFF AND 0x40 gives 0x40. Reversed, the mask would wipe out the picture.
    DisplayComputer.PaintPicture(mask, 0, 0, -1, -1, ui::RasterOp::MergePaint);
    DisplayComputer.PaintPicture(picture, 0, 0, -1, -1, ui::RasterOp::SrcAnd);
}

void PlaceholderMainWindow::OnResize() {
    // The status bar lies along the bottom edge, as an aligned bar does.
    const ui::Twips top = std::max<ui::Twips>(0, ScaleHeight() - kStatusBarHeight);
    // With a height of 5000 the bar starts at 4655; below 345 it stays at 0 and extends past the
    // bottom edge.
    sbrStatus.Move(0, top, ScaleWidth(), kStatusBarHeight);
}

void PlaceholderMainWindow::OnUnload(bool& /*cancel*/) {
    // Closing the main window ends the program.
    Application().MessageLoop().RequestExit();
}

}  // namespace app
