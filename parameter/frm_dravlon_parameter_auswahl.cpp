/*
 * Lets the user pick one of the two modules of the machine and opens the editor for it. Filling
 * the lists also records which bus address each list entry stands for; a click on an entry turns
 * it back into the address in ModulTyp, and OK branches on that. The controller's editor is a
 * window class known here, while the charger's is reached through the window directory by name.
 * That second path must therefore prepare the program state and read the parameter list itself
 * before the editor is shown.
 */
#include "parameter/frm_dravlon_parameter_auswahl.h"

#include "parameter/frm_dravlon_parameter.h"
#include "parameter/parameter_list_reader.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/not_yet_realized.h"
#include "shell/picture_pairs.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

// These bus addresses also serve as the module type and as the index into the per-module arrays.
constexpr std::uint8_t kSteuerung = 1;
constexpr std::uint8_t kLademodulAdresse = 2;

// Joins window and routine with a dot, the form in which the directory is asked to call a routine.
std::string Aufruf(const char* fenster, const char* routine) {
    return std::string(fenster) + "." + routine;
}

}  // namespace

DravlonParameter_Auswahl::DravlonParameter_Auswahl(ui::App& app, shell::Anwendung& anwendung)
    : Auswahlfenster(app, anwendung, "DravlonParameter_Auswahl") {}

void DravlonParameter_Auswahl::Design() {
    Auswahlfenster::Design();
    for (ui::Label* l : {&LabelMaschinentyp, &LabelModultyp}) {
        l->SetAlignment(ui::Align::Center);
        l->SetBorderStyle(ui::Border::FixedSingle);
    }
}

void DravlonParameter_Auswahl::Auswahl_Fuellen() {
    Parameterauswahl& w = p_.auswahl;
    ok.SetEnabled(false);
    Abbruch.SetEnabled(true);
    DisplayMaschine.Cls();
    DisplayModule.Cls();
    w.ModulTypIndex = -1;
    Maschinentyp.Clear();
    Modultyp.Clear();
    Maschinentyp.SetEnabled(true);
    Maschinentyp.AddItem(p_.maschine.TypNamenDravlon[6]);
    // Comes after the pictures were cleared, since the choice it triggers paints the machine
    // picture again.
    Maschinentyp.SetListIndex(0);  // runs the machine-type choice
    w.MaschinenTypAuswahl = 0;
    // Counts list entries, not addresses. If only the charger is present, entry 0 maps to address
    // 2; with both modules, entries 0 and 1 map to 1 and 2.
    std::size_t eintrag = 0;
    for (std::size_t adresse = 0; adresse <= 19; ++adresse) {
        if (!Gesetzt(p_.module.ModulVorhanden[adresse])) continue;
        if (adresse == kSteuerung) Modultyp.AddItem(Text(12, 2));
        if (adresse == kLademodulAdresse) Modultyp.AddItem(Text(6, 2));
        if (adresse == kSteuerung || adresse == kLademodulAdresse)
            w.ModulTypZuordnung[eintrag++] = static_cast<std::int16_t>(adresse);
    }
}

void DravlonParameter_Auswahl::Auswahl_Anordnen() {
    if (State() == ui::WindowState::Minimized) return;
    const ui::Twips breite = ScaleWidth(), hoehe = ScaleHeight();
    LogoUndKnoepfe(breite, hoehe);
    constexpr ui::Twips kComboB = 3000;
    // Each label and its combo box are placed in three steps: the label's top, the box beneath it,
    // then the label again with the box's left edge and width.
    LabelMaschinentyp.SetTop((hoehe - LabelMaschinentyp.Height()) * 0.12);
    Maschinentyp.Move((breite - kComboB) / 2,
                      LabelMaschinentyp.Top() + LabelMaschinentyp.Height() + 10, kComboB,
                      Maschinentyp.Height());
    LabelMaschinentyp.Move(Maschinentyp.Left(), LabelMaschinentyp.Top(), kComboB,
                           LabelMaschinentyp.Height());
    DisplayMaschine.Move(800, 500, 2250, 2250);  // the 150-pixel machine pictures
    LabelModultyp.SetTop((hoehe - LabelModultyp.Height()) * 0.45);
    Modultyp.Move((breite - kComboB) / 2, LabelModultyp.Top() + LabelModultyp.Height() + 10,
                  kComboB, Modultyp.Height());
    LabelModultyp.Move(Modultyp.Left(), LabelModultyp.Top(), kComboB, LabelModultyp.Height());
    DisplayModule.Move(LabelModultyp.Left() + LabelModultyp.Width() + 100, LabelModultyp.Top(),
                       2200, 2200);
}

void DravlonParameter_Auswahl::Maschinentyp_Click() {
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(Maschinentyp.ListIndex());
    if (p_.auswahl.MaschinenTypAuswahl == 0)
        shell::BildpaarLaden(a_, PictureMaschine, "Grafik\\Maschinen\\", "t310f.jpg");
    shell::BildpaarMalen(DisplayMaschine, PictureMaschine);
    OkFreigeben();
}

void DravlonParameter_Auswahl::Modultyp_Click() {
    Parameterauswahl& w = p_.auswahl;
    w.ModulTypIndex = static_cast<std::int16_t>(Modultyp.ListIndex());
    // An empty choice is -1, which would become a huge index in the conversion below.
    if (w.ModulTypIndex < 0) return;
    w.ModulTyp =
        static_cast<std::uint8_t>(w.ModulTypZuordnung[static_cast<std::size_t>(w.ModulTypIndex)]);
    if (w.ModulTyp == kSteuerung)
        shell::BildpaarLaden(a_, PictureModule, "Grafik\\Module\\", "steuerung_t310f_150.jpg");
    if (w.ModulTyp == kLademodulAdresse)
        shell::BildpaarLaden(a_, PictureModule, "Grafik\\Module\\", "lademodul_T310F.jpg");
    shell::BildpaarMalen(DisplayModule, PictureModule);
    OkFreigeben();
}

void DravlonParameter_Auswahl::ok_Click() {
    ok.SetEnabled(false);
    Aktiviert = false;
    // Only the list index is reset; ModulTyp keeps the chosen address and decides below which
    // editor opens.
    p_.auswahl.ModulTypIndex = -1;
    DravlonParameter& steuerung = a_.Fenster<DravlonParameter>();
    steuerung.Status("", DravlonParameter::kGrau);
    steuerung.Info.SetCaption("");
    if (p_.auswahl.ModulTyp == kSteuerung) {
        // The selection stays visible behind the editor.
        steuerung.Show();
        return;
    }
    Lademodul();
}

// The state set here is shared with the charger's editor, so the order counts: status and module
// data first, then the limits for the list, and the window only after the list was read.
void DravlonParameter_Auswahl::Lademodul() {
    shell::Fensterverzeichnis& v = a_.Verzeichnis();
    if (!v.Registriert(kLademodulEditor)) {
        shell::NochNichtRealisiert(a_);
        return;
    }
    Parameterauswahl& w = p_.auswahl;
    w.MaschinenTypPasst = kWahr;
    (void)v.Aufrufen(Aufruf(kLademodulEditor, "StatusLeeren"));
    // The flag separates the first visit, which runs StandardLoad, from later ones, which run
    // ModultypDefine instead.
    if (Gesetzt(p_.abbilder.ModulGeladen[kLademodulAdresse])) {
        (void)v.Aufrufen(Aufruf(kLademodulEditor, "ModultypDefine"));
    } else {
        p_.abbilder.ModulGeladen[kLademodulAdresse] = kWahr;
        (void)v.Aufrufen(Aufruf(kLademodulEditor, "StandardLoad"));
    }
    // Cleared on every visit, so the image does not count as valid merely because it did in an
    // earlier one.
    p_.abbilder.ParameterGueltig[kLademodulAdresse] = kFalsch;
    (void)v.Beschriften(kLademodulEditor, Text(8, 6));
    w.CrcAnzahl = 32;
    w.ParameterAnzahl = Gesetzt(p_.shell.SupervisorAktiv) ? 239 : 32;
    Leseauftrag auftrag;
    auftrag.art = Listenart::DravlonLademodul;
    auftrag.parameterAnzahl = w.ParameterAnzahl;
    auftrag.crcAnzahl = 32;
    auftrag.modulTyp = kLademodulAdresse;
    // Set before the reading starts, so an earlier failure does not linger in the flag.
    p_.datei.ListeOk = kWahr;
    if (ListeLesen(a_, ListenPfad(p_, "module\\", "LademodulTCE_Parameter"), auftrag).ok) {
        Hide();
        a_.Umgebung().RahmenVerbergen();
        // The reader was given 32; only afterwards is the count raised to 33, which
        // LeseAnzahlGesamt then takes over. The 239 of supervisor mode stays as it is.
        if (w.ParameterAnzahl <= 32) w.ParameterAnzahl = 33;
        w.LeseAnzahlGesamt = w.ParameterAnzahl;
        (void)v.Zeigen(kLademodulEditor, ui::ShowMode::Modeless);
        return;
    }
    // Without a list the editor is not shown, and the selection window stays where it is.
    a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(15, 6));
    a_.Meldung().MeldungAusblenden();
}

}  // namespace parameter
