/*
 * Drives the window where a machine type and a module are picked before a parameter editor opens.
 * A click in either list stores the choice in the shared p_.auswahl, loads and paints the matching
 * picture pair, and ends in OkFreigeben. Leeren puts that shared state back to nothing chosen. For
 * the ok step, AbbildVorbereiten readies the editor's values for the module type and EditorZeigen
 * swaps this window for the editor.
 */
#include "parameter/module_selection.h"

#include <algorithm>

#include "comm/mode_control.h"
#include "parameter/frm_parameter_modul.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/picture_pairs.h"
#include "state/programm.h"
#include "ui/text_fitting.h"

namespace parameter {

using namespace state;

Modulauswahl::Modulauswahl(ui::App& app, shell::Anwendung& anwendung, const char* formName,
                           const char* abbruchName)
    : Auswahlfenster(app, anwendung, formName, abbruchName) {}

void Modulauswahl::Auswahl_Anordnen() {
    if (State() == ui::WindowState::Minimized) return;
    const Anordnung masse = Masse();
    const ui::Twips breite = ScaleWidth(), hoehe = ScaleHeight();
    LogoUndKnoepfe(breite, hoehe);

    // The machine-type list shows its entries whole: a type's name may be longer than the
    // family's width.
    const ui::Twips maschinenBreite =
        ui::ClosedListWidth(Application().Metrics(), Maschinentyp, masse.maschinenBreite);
    // The widths are set before the moves, because the centring below reads them back.
    Maschinentyp.SetWidth(maschinenBreite);
    LabelMaschinentyp.SetWidth(maschinenBreite);
    // The share divides the free height: with a window 5000 high, a label 200 high and a share of
    // 0.1, the label's top is 480.
    LabelMaschinentyp.SetTop((hoehe - LabelMaschinentyp.Height()) * masse.maschinenAnteil);
    Maschinentyp.Move((breite - Maschinentyp.Width()) / 2,
                      LabelMaschinentyp.Top() + LabelMaschinentyp.Height() + 10);
    // The label follows its list in a second step: the list needed the label's top first, and the
    // label now needs the list's left edge.
    LabelMaschinentyp.Move(Maschinentyp.Left(), LabelMaschinentyp.Top(), Maschinentyp.Width(),
                           LabelMaschinentyp.Height());
    // The picture 100 left of the label, and inside the window: where the room is narrower than
    // its box, the box takes the room (the pictures are smaller than the box).
    const ui::Twips bildRechts = std::max<ui::Twips>(LabelMaschinentyp.Left() - 100, 0);
    // A label at 60 would put the right edge at -40; the lower bound makes it 0, so the box
    // shrinks to width 0 instead of going negative.
    const ui::Twips bildBreite = std::min(kMaschinenbildBreite, bildRechts);
    DisplayMaschine.Move(bildRechts - bildBreite, LabelMaschinentyp.Top(), bildBreite,
                         DisplayMaschine.Height());

    Modultyp.SetWidth(masse.modulBreite);
    LabelModultyp.SetWidth(masse.modulBreite);
    LabelModultyp.SetTop((hoehe - LabelModultyp.Height()) * 0.45);
    Modultyp.Move((breite - Modultyp.Width()) / 2,
                  LabelModultyp.Top() + LabelModultyp.Height() + 10);
    LabelModultyp.Move(Modultyp.Left(), LabelModultyp.Top(), Modultyp.Width(),
                       LabelModultyp.Height());
    DisplayModule.Move(LabelModultyp.Left() + LabelModultyp.Width() + 100, LabelModultyp.Top());
}

void Modulauswahl::PaarLaden(ui::ControlArray<ui::PictureBox>& paar, const std::string& ordner,
                             const std::string& datei) {
    if (datei.rfind('.') == std::string::npos) return;  // no picture: the pair keeps what it held
    shell::BildpaarLaden(a_, paar, ordner, datei);
}

bool Modulauswahl::PortOffen() { return a_.Umgebung().KanalOffen(); }

void Modulauswahl::Leeren() {
    ok.SetEnabled(false);
    Abbruch.SetEnabled(true);
    p_.auswahl.MaschinenTypAuswahl = -1;
    p_.auswahl.ModulTypIndex = -1;
    DisplayMaschine.Cls();
    DisplayModule.Cls();
}

void Modulauswahl::PasstSetzen() {
    Parameterauswahl& w = p_.auswahl;
    // Nachfragen in the editor puts an extra question before a write as long as this is not kWahr.
    w.MaschinenTypPasst =
        w.MaschinenTypAuswahl == p_.maschine.Maschinentyp && PortOffen() ? kWahr : kFalsch;
}

void Modulauswahl::Abweisen() {
    // Withdrawn before the message waits, so code that reads the choice meanwhile finds none.
    p_.auswahl.MaschinenTypAuswahl = -1;
    a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine, Text(40, 1));
    a_.Meldung().MeldungAusblenden();
    (void)Unload(ui::UnloadMode::FormCode);
}

void Modulauswahl::EditorZeigen(ui::Form& editor, bool listeGut) {
    if (listeGut) {
        Hide();
        // The editor's OnQueryUnload shows the frames again when it finds them hidden.
        a_.Umgebung().RahmenVerbergen();
        editor.Show();
        return;
    }
    a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(15, 6));
    a_.Meldung().MeldungAusblenden();
}

void Modulauswahl::AbbildVorbereiten(frmparameter_modul& editor, std::uint8_t typ, bool merken) {
    // Before anything of the opening: a write of this block that the line cut is said again.
    (void)a_.Laeufe().BeimOeffnen(editor.Name(), typ);
    if (Gesetzt(p_.abbilder.ModulGeladen[typ])) {
        editor.ModultypDefine();
    } else {
        // Without this note the next opening loads the defaults again and replaces what the image
        // held.
        if (merken) p_.abbilder.ModulGeladen[typ] = kWahr;
        editor.StandardLoad();
    }
    // Reset on both paths, so a write asks for confirmation until something, such as a value file
    // that was read, marks the image valid.
    p_.abbilder.ParameterGueltig[typ] = kFalsch;
}

void Modulauswahl::Maschinentyp_Click() {
    const int eintrag = Maschinentyp.ListIndex();
    // No selection stays -1 and is not shifted by the base: with a base of 5, entry 2 becomes type
    // 7.
    p_.auswahl.MaschinenTypAuswahl =
        static_cast<std::int16_t>(eintrag < 0 ? -1 : eintrag + Typbasis());
    PasstSetzen();
    MaschineGewaehlt();
    shell::BildpaarMalen(DisplayMaschine, PictureMaschine);
    OkFreigeben();
}

void Modulauswahl::Modultyp_Click() {
    Parameterauswahl& w = p_.auswahl;
    w.ModulTypIndex = static_cast<std::int16_t>(Modultyp.ListIndex());
    // Leaves before -1 could index the mapping; the module type and its picture stay as they were.
    if (w.ModulTypIndex < 0) return;
    w.ModulTyp = ModulTypVon(w.ModulTypZuordnung[static_cast<std::size_t>(w.ModulTypIndex)]);
    PaarLaden(PictureModule, "Grafik\\Module\\", Modulbild(w.ModulTyp));
    shell::BildpaarMalen(DisplayModule, PictureModule);
    OkFreigeben();
}

}  // namespace parameter
