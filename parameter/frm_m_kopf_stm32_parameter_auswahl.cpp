/*
 * Offers the modules of a head-controlled machine and opens the parameter editor for the chosen
 * one. Machine types are grouped by a base, which selects the name list; a type minus its base is
 * its row in that list. Filling the selection stores the bus address behind each listed module. ok
 * works from the module type in the shared selection state, sets the counts that the editor's
 * transfers depend on, and shows the editor last, when image and list have been prepared.
 */
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"

#include <algorithm>
#include <vector>

#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "parameter/parameter_list_reader.h"
#include "parameter/stm32_module_table.h"
#include "shell/application.h"
#include "shell/library_path.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

// Bus addresses 0 to 19 are looked at.
constexpr int kAdressen = 20;

// index counts from 1. The result refers into the program state and is not a copy.
const std::string& Modellname(const Programm& p, int basis, int index) {
    const auto i = static_cast<std::size_t>(index);
    switch (basis) {
        case 100: return p.maschine.TypNamenZW_Medium[i];
        case 170: return p.maschine.TypNamenT470K[i];
        case 150: return p.maschine.TypNamenT350K[i];
        default: return p.maschine.TypNamenT24KL[i];
    }
}

// The 16 names of base 100 cover types 100 to 115, the two of base 150 cover 150 and 151.
int Modellanzahl(int basis) {
    switch (basis) {
        case 100: return 16;
        case 170:
        case 150: return 2;
        default: return 1;
    }
}

}  // namespace

M_KopfSTM32_Parameter_Auswahl::M_KopfSTM32_Parameter_Auswahl(ui::App& app,
                                                             shell::Anwendung& anwendung)
    : Modulauswahl(app, anwendung, "M_KopfSTM32_Parameter_Auswahl", "abbruch") {}

int M_KopfSTM32_Parameter_Auswahl::Typbasis() const { return Stm32Typbasis(p_).value_or(-1); }

void M_KopfSTM32_Parameter_Auswahl::MaschineGewaehlt() {
    PaarLaden(PictureMaschine, "Grafik\\Maschinen\\",
              Stm32Maschinenbild(p_.auswahl.MaschinenTypAuswahl));
}

std::string M_KopfSTM32_Parameter_Auswahl::Modulbild(std::uint8_t modulTyp) const {
    return Stm32Modulbild(p_, modulTyp);
}

void M_KopfSTM32_Parameter_Auswahl::OnActivate() {
    if (!Aktivieren()) return;
    const int typ = p_.maschine.Maschinentyp;
    const bool offen = PortOffen();
    // Types 150, 151, 160, 170 and 171 are admitted even with the port closed, while 100 to 115
    // need it open. The offline test mode admits any type.
    const bool zugelassen = Gesetzt(p_.verbindung.OfflineTestmode) || typ == 150 || typ == 151 ||
                            typ == 160 || typ == 170 || typ == 171 ||
                            (typ >= 100 && typ <= 115 && offen);
    if (!zugelassen) {
        Abweisen();
        return;
    }
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(typ);
    Oeffnen();
}

void M_KopfSTM32_Parameter_Auswahl::Auswahl_Fuellen() {
    Parameterauswahl& w = p_.auswahl;
    Leeren();
    const int verbunden = p_.maschine.Maschinentyp;

    // The type follows from the connected machine, so the list shows it but cannot be operated.
    Maschinentyp.SetEnabled(false);
    Maschinentyp.Clear();
    const int basis = Typbasis();
    if (basis >= 0) {
        // Name i lands in row i - 1: type 171 with base 170 selects row 1, which holds name 2.
        for (int i = 1; i <= Modellanzahl(basis); ++i)
            Maschinentyp.AddItem(Modellname(p_, basis, i));
        if (PortOffen() || Gesetzt(p_.verbindung.OfflineTestmode)) {
            // Stored before the row is set, because the choice that this triggers needs the new
            // type: MaschineGewaehlt takes the picture from it.
            w.MaschinenTypAuswahl = static_cast<std::int16_t>(verbunden);
            Maschinentyp.SetListIndex(verbunden - basis);  // runs the machine-type choice
        }
    }
    PasstSetzen();

    Modultyp.Clear();
    // Moves on only with a listed module, which keeps ModulTypZuordnung in step with the rows of
    // Modultyp. A present address without an entry text takes up no slot.
    std::size_t eintrag = 0;
    for (int adresse = 0; adresse < kAdressen; ++adresse) {
        if (!Gesetzt(p_.module.ModulVorhanden[static_cast<std::size_t>(adresse)])) continue;
        const std::optional<std::string> text = Stm32Eintrag(p_, adresse);
        if (!text) continue;
        w.ModulTypZuordnung[eintrag++] = static_cast<std::int16_t>(adresse);
        Modultyp.AddItem(*text);
    }
    Abbruch.SetEnabled(true);
}

void M_KopfSTM32_Parameter_Auswahl::ok_Click() {
    Parameterauswahl& w = p_.auswahl;
    const std::uint8_t typ = w.ModulTyp;
    M_KopfSTM32_Parameter_Modul& editor = a_.Fenster<M_KopfSTM32_Parameter_Modul>();
    editor.Status("", frmparameter_modul::kGrau);
    editor.Info.SetCaption("");
    // Module type 2 gets a message instead of an editor, and nothing is loaded for it.
    if (typ == 2) {
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(45, 6));
        a_.Meldung().MeldungAusblenden();
        return;
    }
    const Stm32Liste liste = Stm32Parameterliste(p_, typ);
    if (liste.name.empty()) {
        // No list: no defaults are loaded and no file is made.
        EditorZeigen(editor, false);
        return;
    }
    const int basis = Typbasis();
    if ((PortOffen() || Gesetzt(p_.verbindung.OfflineTestmode)) && basis >= 0) {
        Maschinentyp.SetListIndex(p_.maschine.Maschinentyp - basis);
        w.MaschinenTypAuswahl = static_cast<std::int16_t>(p_.maschine.Maschinentyp);
    } else {
        // Without a connection or a type group no machine type may remain selected from before, so
        // -1 replaces it.
        w.MaschinenTypAuswahl = -1;
    }
    // In the offline test mode the defaults are loaded at every opening.
    AbbildVorbereiten(editor, typ, !Gesetzt(p_.verbindung.OfflineTestmode));

    // The index is cleared first, so that lists registered at an earlier opening do not mix with
    // those of the present class. A path that BibliotheksPfad cannot supply is passed on empty,
    // and the loop goes on.
    if (Gesetzt(p_.verbindung.QtrvAktiv)) {
        (void)a_.Qtrv().QTRV_Dll_ClearParameterIndex();
        for (const auto& [index, datei] : Stm32Registrierungen(p_)) {
            const std::vector<std::uint8_t> pfad = shell::BibliotheksPfad(ListenPfad(p_, "", datei))
                                                       .value_or(std::vector<std::uint8_t>{});
            (void)a_.Qtrv().QTRV_Dll_ExtendParameterIndex(pfad, index);
        }
    }
    editor.SetCaption(Text(liste.titelIndex, liste.titelGruppe));
    // The checksum position goes to the list reader in the request below: 263 for module type 1,
    // 32 for the others.
    w.CrcAnzahl = typ == 1 ? 263 : 32;
    w.ParameterAnzahl = liste.parameterAnzahl;

    Leseauftrag auftrag;
    auftrag.art = Listenart::KopfSTM32;
    auftrag.parameterAnzahl = w.ParameterAnzahl;
    auftrag.crcAnzahl = w.CrcAnzahl;
    auftrag.modulTyp = typ;
    const bool gut = ListeLesen(a_, ListenPfad(p_, liste.ordner, liste.name), auftrag).ok;
    // The count is raised only now, after the request was filled, so the reader worked with the
    // list's own count. 20 becomes 33, which is rows 0 to 32; 40 stays 40.
    if (gut) {
        // The checksum row 32 of a module is part of the table.
        w.ParameterAnzahl = std::max<std::int16_t>(w.ParameterAnzahl, 33);
        // The editor's Lesestuecke cuts this number of bytes into read pieces.
        w.LeseAnzahlGesamt = liste.leseAnzahl;
    }
    EditorZeigen(editor, gut);
}

}  // namespace parameter
