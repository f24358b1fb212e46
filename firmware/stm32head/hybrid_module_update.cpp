/*
 * Sets up the head download window for a hybrid-module machine and leaves the run itself to
 * KopfDownload. HybridmodulUpdateInit fills the type list with its one entry; choosing it sets
 * ModellOrdner, from which both the file list and the path of the download are built. Start_Click
 * then clears the loaded marks, locks the window and starts the run with kHybridkopf.
 */
#include "firmware/stm32head/hybrid_module_update.h"

#include "shell/application.h"
#include "state/programm.h"
#include "ui/text_fitting.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kFalsch;

// Without the version rule there is a single pass and no switch image. The type check only adds a
// text and does not refuse a machine of another type.
const Kopfeinstellung kHybridkopf{.versionsregel = false,
                                  .aktivitaetsbalken = false,
                                  .immerTakt50 = true,
                                  .offlineAnzeigen = false,
                                  .maschinentypPruefen = true};

}  // namespace

M_Hybridmodul_SoftwareUpdate::M_Hybridmodul_SoftwareUpdate(ui::App& app,
                                                           shell::Anwendung& anwendung)
    : Kopffenster(app, anwendung, "M_Hybridmodul_SoftwareUpdate") {
    start.OnClick = [this] { Start_Click(); };
    Maschinentyp.OnClick = [this] { Maschinentyp_Click(); };
}

void M_Hybridmodul_SoftwareUpdate::Layout() {
    Downloadrahmen::Layout();
    if (State() == ui::WindowState::Minimized) return;
    // The frame is 400 high and starts 600 above the output window, which leaves a gap of 200.
    FrameSkipBlock.Move(Outputwindow.Left(), Outputwindow.Top() - 200 - 400, 4000, 400);
    FrameSkipBlock.SetVisible(true);
    // The option fills its frame, so that its sentence is read in full.
    AuswahlSkipBlock.Move(120, 100, FrameSkipBlock.Width() - 240, 240);
    AuswahlSkipBlock.SetValue(0);
    AuswahlSkipBlock.SetVisible(true);
    TyplisteEinpassen();
    LinkeSpalteOrdnen({&FrameSkipBlock});
}

void M_Hybridmodul_SoftwareUpdate::TyplisteEinpassen() {
    // The right edge is taken before the width changes. A list at 3000 with width 2000 that needs
    // 2600 moves to 2400 and still ends at 5000.
    const ui::Twips rechts = Maschinentyp.Left() + Maschinentyp.Width();
    const ui::Twips breite =
        ui::ClosedListWidth(Application().Metrics(), Maschinentyp, Maschinentyp.Width());
    Maschinentyp.Move(rechts - breite, Maschinentyp.Top(), breite, Maschinentyp.Height());
    LabelMaschinentyp.Move(Maschinentyp.Left(), LabelMaschinentyp.Top(), breite,
                           LabelMaschinentyp.Height());
}

void M_Hybridmodul_SoftwareUpdate::HybridmodulUpdateInit() {
    InitBeginnen();
    UpdateFile.SetEnabled(true);
    Maschinentyp.Clear();
    Maschinentyp.AddItem(T(1, 2) + "  [" + p_.maschine.TypNamenHybridmodul[1] + "]");
    TyplisteEinpassen();
    if (Gesetzt(p_.verbindung.OfflineTestmode) || u_.KanalOffen()) {
        // Type 50 becomes entry 0 and is selected. Another type leaves the list without a
        // selection, though its difference is stored.
        p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(p_.maschine.Maschinentyp - 50);
        if (p_.auswahl.MaschinenTypAuswahl == 0) Maschinentyp.SetListIndex(0);
    } else {
        // Without an open channel or offline test mode there is no machine to derive a choice
        // from; -1 matches a list with nothing selected.
        p_.auswahl.MaschinenTypAuswahl = -1;
    }
    Maschinentyp.SetEnabled(true);
}

void M_Hybridmodul_SoftwareUpdate::Maschinentyp_Click() {
    const int index = Maschinentyp.ListIndex();
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(index);
    if (index == 0) {
        // Must be set before the path is built below; KopfDownload joins the same folder again
        // when it opens the file.
        p_.auswahl.ModellOrdner = "hybridmodul\\Hybridmaschine_1\\";
        BildMalen("Grafik\\Maschinen\\", "hybridmodulmaschine_1_40.jpg");
    }
    UpdateFile.SetPath(p_.pfade.MaschinendatenPfad + p_.auswahl.ModellOrdner + "firmware\\");
    UpdateFile.SetVisible(true);
    Outputwindow.SetVisible(true);
    UpdateFile_Click();
}

void M_Hybridmodul_SoftwareUpdate::Start_Click() {
    for (int t = 0; t <= 19; ++t)
        p_.abbilder.ModulGeladen[static_cast<std::size_t>(t)] = state::kFalsch;
    FuerLaufSperren();
    FirmwareDownloadHybridmodul();
}

void M_Hybridmodul_SoftwareUpdate::FirmwareDownloadHybridmodul() { KopfDownload(kHybridkopf); }

}  // namespace firmware
