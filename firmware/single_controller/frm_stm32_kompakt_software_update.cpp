/*
 * Runs the shared download window for a single target, the STM32 compact controller. A click on
 * the list records the machine type before the shared click handling and then decides whether the
 * start button is usable. Layout lets the base window place everything first and then adjusts
 * widths, type sizes and the message panel.
 */
#include "firmware/single_controller/frm_stm32_kompakt_software_update.h"

#include <algorithm>

#include "state/programm.h"

namespace firmware {

namespace {

// Equals the type base of this window's list, 40, plus index 0 of its one model.
constexpr std::int16_t kStm32KompaktTyp = 40;

}  // namespace

STM32_Kompakt_SoftwareUpdate::STM32_Kompakt_SoftwareUpdate(ui::App& app,
                                                           shell::Anwendung& anwendung)
    : Modulladefenster(app, anwendung, Stm32KompaktFirmware()) {
    Maschinentyp.OnClick = [this] { ListeGeklickt(); };
}

void STM32_Kompakt_SoftwareUpdate::ListeGeklickt() {
    // The one entry is the STM32 compact controller, online as well.
    if (Maschinentyp.ListIndex() == 0) p_.maschine.Maschinentyp = kStm32KompaktTyp;
    Maschinentyp_Click();
    // Checked after the shared handling, so the button follows the file selected at that point;
    // with none selected it stays disabled.
    start.SetEnabled(!UpdateFile.FileName().empty());
    abbruch.SetEnabled(true);
}

void STM32_Kompakt_SoftwareUpdate::Layout() {
    Modulladefenster::Layout();
    if (State() == ui::WindowState::Minimized) return;
    const ui::Twips w = ScaleWidth();
    Maschinentyp.SetFontSize(10);
    // The wider list keeps its right edge at 95 % of the width, as the frame places it.
    const ui::Twips breite = static_cast<ui::Twips>(w * 0.55);
    // With a width of 10000 the list is 5500 wide and starts at 9500 - 5500 = 4000.
    const ui::Twips links = static_cast<ui::Twips>(w * 0.95) - breite;
    LabelMaschinentyp.Move(links, LabelMaschinentyp.Top(), breite, LabelMaschinentyp.Height());
    Maschinentyp.Move(links, Maschinentyp.Top(), breite, Maschinentyp.Height());
    UpdateFile.SetFontSize(10);
    UpdateFile.SetLeft(static_cast<ui::Twips>(w * 0.5));
    UpdateFile.SetWidth(static_cast<ui::Twips>(w * 0.48));
    Meldungsrahmen.SetHeight(Meldungsrahmen.Height() + 300);
    Meldungsfenster.SetHeight(static_cast<ui::Twips>(Meldungsrahmen.Height() * 0.75));
    MeldungOkButton.SetTop(Meldungsrahmen.Height() - 800);
    MeldungOkButton.SetFontSize(10);
    FrameSkipBlock.Move(Outputwindow.Left(),
                        std::max<ui::Twips>(Outputwindow.Top() - 200 - FrameSkipBlock.Height(), 0));
    FrameSkipBlock.SetVisible(false);
    AuswahlSkipBlock.SetValue(1);
}

bool STM32_Kompakt_SoftwareUpdate::BootloaderModus() const {
    // The Dravlon download window sets this same flag when its STM32 entry is started.
    return state::Gesetzt(p_.maschine.Stm32KompaktBootloaderModus);
}

}  // namespace firmware
