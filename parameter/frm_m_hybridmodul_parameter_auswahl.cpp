/*
 * Leads from a connected hybrid machine to the editor of one of its modules. Activation turns away
 * a machine that does not fit, filling the selection records which bus address stands behind each
 * listed module, and ok prepares the editor before showing it. The steps share the selection state
 * in p_.auswahl: the machine type has to be there before the picture is chosen, and the module
 * type before ok is handled.
 */
#include "parameter/frm_m_hybridmodul_parameter_auswahl.h"

#include "parameter/frm_m_hybridmodul_parameter_modul.h"
#include "parameter/hybrid_module_table.h"
#include "parameter/parameter_list_reader.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

constexpr int kTyp = 50;
constexpr int kLetztesModul = 13;

}  // namespace

M_Hybridmodul_Parameter_Auswahl::M_Hybridmodul_Parameter_Auswahl(ui::App& app,
                                                                 shell::Anwendung& anwendung)
    : Modulauswahl(app, anwendung, "M_Hybridmodul_Parameter_Auswahl", "abbruch") {}

void M_Hybridmodul_Parameter_Auswahl::OnActivate() {
    if (!Aktivieren()) return;
    // The offline test mode admits any machine type without a connection; otherwise type 50 and an
    // open port are both required.
    if (!Gesetzt(p_.verbindung.OfflineTestmode) &&
        !(p_.maschine.Maschinentyp == kTyp && PortOffen())) {
        Abweisen();
        return;
    }
    p_.auswahl.MaschinenTypAuswahl = p_.maschine.Maschinentyp;
    Oeffnen();
}

void M_Hybridmodul_Parameter_Auswahl::Auswahl_Fuellen() {
    Parameterauswahl& w = p_.auswahl;
    Leeren();
    Maschinentyp.Clear();
    Maschinentyp.AddItem(p_.maschine.TypNamenHybridmodul[1]);
    if (Gesetzt(p_.verbindung.OfflineTestmode) || PortOffen()) {
        w.MaschinenTypAuswahl = p_.maschine.Maschinentyp;
        // The list holds a single name, hence index 0; with another type nothing is selected.
        if (w.MaschinenTypAuswahl == kTyp) Maschinentyp.SetListIndex(0);
    }
    PasstSetzen();

    Modultyp.Clear();
    // Counts listed modules, not addresses: with 0, 3 and 5 present, entries 0, 1 and 2 map to
    // addresses 0, 3 and 5.
    std::size_t eintrag = 0;
    for (int adresse = 0; adresse <= kLetztesModul; ++adresse) {
        if (!Gesetzt(p_.module.ModulVorhanden[static_cast<std::size_t>(adresse)])) continue;
        Modultyp.AddItem(HybridmodulEintrag(p_, adresse).eintrag);
        w.ModulTypZuordnung[eintrag++] = static_cast<std::int16_t>(adresse);
    }
}

void M_Hybridmodul_Parameter_Auswahl::MaschineGewaehlt() {
    if (p_.auswahl.MaschinenTypAuswahl == kTyp)
        PaarLaden(PictureMaschine, "Grafik\\Maschinen\\", "hybridmodulmaschine_1_40.jpg");
}

std::string M_Hybridmodul_Parameter_Auswahl::Modulbild(std::uint8_t modulTyp) const {
    return HybridmodulEintrag(p_, modulTyp).bild;
}

void M_Hybridmodul_Parameter_Auswahl::ok_Click() {
    Parameterauswahl& w = p_.auswahl;
    const std::uint8_t typ = w.ModulTyp;
    M_Hybridmodul_Parameter_Modul& editor = a_.Fenster<M_Hybridmodul_Parameter_Modul>();
    editor.Status("", frmparameter_modul::kGrau);
    editor.Info.SetCaption("");
    const Hybridmodul modul = HybridmodulEintrag(p_, typ);
    if (modul.liste.empty()) {
        // No list: no defaults are loaded and no file is made.
        EditorZeigen(editor, false);
        return;
    }
    AbbildVorbereiten(editor, typ);
    editor.SetCaption(Text(modul.titel, 6));
    w.ParameterAnzahl = modul.saetze;

    Leseauftrag auftrag;
    auftrag.art = Listenart::Hybridmodul;
    auftrag.parameterAnzahl = w.ParameterAnzahl;
    auftrag.modulTyp = typ;
    // A list that cannot be read still leads to EditorZeigen, with false, just as a module without
    // a list does.
    EditorZeigen(editor, ListeLesen(a_, ListenPfad(p_, "hybridmodul\\", modul.liste), auftrag).ok);
}

}  // namespace parameter
