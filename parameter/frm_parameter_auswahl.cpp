/*
 * Fills the two lists of the selection window and, on ok, prepares and shows the editor for the
 * chosen module. The machine-type list is filled first, and a known type is preselected, which
 * sets the model folder and the picture. The module list then gets an entry for each module
 * present plus one for the operating values, and ModulTypZuordnung records what each entry stands
 * for. The shared state is p_.auswahl: ok_Click takes ModulTyp from it, reads the matching
 * parameter list and passes the outcome to EditorZeigen.
 */
#include "parameter/frm_parameter_auswahl.h"

#include "parameter/frm_parameter_modul.h"
#include "parameter/parameter_list_reader.h"
#include "parameter/value_file_names.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

// Lies outside the bus addresses 0..9, so it cannot collide with a module's entry in
// ModulTypZuordnung.
constexpr std::int16_t kBetriebsEintrag = 100;

struct Maschinenbild {
    const char* bild;
    const char* maske;
};
// Indexed directly by MaschinenTypAuswahl, so the order must follow the machine types 0..3.
constexpr Maschinenbild kMaschinenbilder[] = {
    {"tv260_470_40.jpg", "tv260_470_40Mask.jpg"},
    {"dorvanix_40.jpg", "dorvanix_40Mask.jpg"},
    {"zw310_350_40.jpg", "zw310_350_40Mask.jpg"},
    {"tv470_40.jpg", "tv470_40Mask.jpg"},
};

// The picture of a module type, without its folder and ".jpg".
std::string Modulbildname(const Programm& p, std::uint8_t typ) {
    // Type 9 shares the picture of type 1, and for both the variant at address 1 decides. An
    // unlisted type gives an empty name.
    switch (typ) {
        case 0: return "kopf_cpu_150";
        case 1:
        case 9:
            return p.module.ModulVarianteNachAdresse[1] == 2 ? "dozodozmodul_150" : "fahrmodul_150";
        case 2:
        case 3: return "cleanmodul_150";
        case 4:
        case 5: return "hubmodul_150";
        case 6: return "zubehoermodul_150";
        case 7: return "lademodul_150";
        case 8: return "servicemodul_150";
        case kBetriebswerte: return "kopf_cpu_top_150";
        default: return "";
    }
}

// The editor's caption text (n, 6) of a module type.
int Titelnummer(std::uint8_t typ) {
    switch (typ) {
        case 0: return 1;
        case 1:
        case 9: return 2;
        case kBetriebswerte: return 10;
        default: return typ + 1;  // 2..8 -> 3..9
    }
}

}  // namespace

frmparameter_auswahl::frmparameter_auswahl(ui::App& app, shell::Anwendung& anwendung)
    : Modulauswahl(app, anwendung, "frmparameter_auswahl", "Abbruch") {}

void frmparameter_auswahl::Auswahl_Fuellen() {
    Parameterauswahl& w = p_.auswahl;
    Leeren();
    const bool offen = PortOffen();

    Maschinentyp.Clear();
    for (int i = 1; i <= 4; ++i)
        Maschinentyp.AddItem(p_.maschine.TypNamenStandard[static_cast<std::size_t>(i)]);
    const std::int16_t verbunden = p_.maschine.Maschinentyp;
    // The connected type is preselected only with an open port or in offline test mode, and only
    // in 0..3; otherwise the list keeps no preselection from here.
    if ((Gesetzt(p_.verbindung.OfflineTestmode) || offen) && verbunden >= 0 && verbunden <= 3) {
        w.MaschinenTypAuswahl = verbunden;
        Maschinentyp.SetListIndex(verbunden);  // runs the machine-type choice
    }
    // An open port is required here, so offline test mode alone never counts as a match.
    w.MaschinenTypPasst = w.MaschinenTypAuswahl == verbunden && offen ? kWahr : kFalsch;

    Modultyp.Clear();
    std::size_t eintrag = 0;
    for (std::size_t adresse = 0; adresse <= 9; ++adresse) {
        // Absent modules take no entry, so list index and address drift apart. With modules 0, 1
        // and 6 present, entries 0, 1, 2 map to 0, 1, 6 and entry 3 to 100.
        if (!Gesetzt(p_.module.ModulVorhanden[adresse])) continue;
        std::string text;
        switch (adresse) {
            case 0: text = Text(1, 5); break;
            case 1: text = Text(2, 2); break;
            case 2: text = Text(3, 2) + "-1"; break;
            case 3: text = Text(3, 2) + "-2"; break;
            case 4: text = Text(4, 2) + "-1"; break;
            case 5: text = Text(4, 2) + "-2"; break;
            case 6: text = Text(5, 2); break;
            case 7: text = Text(6, 2); break;
            case 8: text = Text(7, 2); break;
            case 9: text = Text(2, 2) + "-2"; break;
            default: break;
        }
        Modultyp.AddItem(text);
        w.ModulTypZuordnung[eintrag++] = static_cast<std::int16_t>(adresse);
    }
    Modultyp.AddItem(Text(2, 5));
    w.ModulTypZuordnung[eintrag] = kBetriebsEintrag;
}

void frmparameter_auswahl::MaschineGewaehlt() {
    Parameterauswahl& w = p_.auswahl;
    // The range check protects the index into the four-entry picture table.
    if (w.MaschinenTypAuswahl >= 0 && w.MaschinenTypAuswahl <= 3) {
        w.ModellOrdner = StandardModellOrdner(w.MaschinenTypAuswahl);
        const Maschinenbild& b = kMaschinenbilder[w.MaschinenTypAuswahl];
        PaarLaden(PictureMaschine, "Grafik\\Maschinen\\", b.bild);
    }
}

std::uint8_t frmparameter_auswahl::ModulTypVon(std::int16_t zuordnung) const {
    return zuordnung == kBetriebsEintrag ? kBetriebswerte : static_cast<std::uint8_t>(zuordnung);
}

std::string frmparameter_auswahl::Modulbild(std::uint8_t modulTyp) const {
    return Modulbildname(p_, modulTyp) + ".jpg";
}

void frmparameter_auswahl::ok_Click() {
    Parameterauswahl& w = p_.auswahl;
    const std::uint8_t typ = w.ModulTyp;
    frmparameter_modul& editor = a_.Fenster<frmparameter_modul>();
    editor.Status("", frmparameter_modul::kGrau);
    editor.Info.SetCaption("");
    AbbildVorbereiten(editor, typ);
    editor.SetCaption(Text(Titelnummer(typ), 6));
    w.ParameterAnzahl = typ == kBetriebswerte ? 1 : 32;

    const Standardliste liste = StandardListe(p_, typ);
    Leseauftrag auftrag;
    auftrag.art = Listenart::Standard;
    auftrag.parameterAnzahl = w.ParameterAnzahl;
    auftrag.modulTyp = typ;
    auftrag.klemmen = StandardKlemmen(p_, typ);
    const bool gut =
        !liste.name.empty() && ListeLesen(a_, ListenPfad(p_, liste.ordner, liste.name), auftrag).ok;
    EditorZeigen(editor, gut);
}

}  // namespace parameter
