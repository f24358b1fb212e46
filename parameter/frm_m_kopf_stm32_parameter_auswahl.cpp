#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"

#include <vector>

#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "parameter/parameter_list_reader.h"
#include "parameter/stm32_module_table.h"
#include "shell/application.h"
#include "shell/code_page.h"
#include "shell/frm_service.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

constexpr int kAdressen = 20;

// A text in the PC's ANSI code page, without a terminating zero; a character it lacks
// becomes "?".
std::vector<std::uint8_t> AnsiBytes(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t zeichen = c;
        std::size_t laenge = 1;
        if (c >= 0xF0) {
            laenge = 4;
            zeichen = c & 0x07;
        } else if (c >= 0xE0) {
            laenge = 3;
            zeichen = c & 0x0F;
        } else if (c >= 0xC0) {
            laenge = 2;
            zeichen = c & 0x1F;
        }
        for (std::size_t k = 1; k < laenge && i + k < text.size(); ++k)
            zeichen = (zeichen << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += laenge;
        std::uint8_t byte = '?';
        if (zeichen < 0x80) {
            byte = static_cast<std::uint8_t>(zeichen);
        } else {
            for (int b = 0x80; b <= 0xFF; ++b)
                if (shell::ZeichenVon(static_cast<std::uint8_t>(b), shell::Codepage::Windows1252) ==
                    zeichen)
                    byte = static_cast<std::uint8_t>(b);
        }
        bytes.push_back(byte);
    }
    return bytes;
}

const std::string& Modellname(const Programm& p, int basis, int index) {
    const auto i = static_cast<std::size_t>(index);
    switch (basis) {
        case 100: return p.maschine.TypNamenZW_Medium[i];
        case 170: return p.maschine.TypNamenT470K[i];
        case 150: return p.maschine.TypNamenT350K[i];
        default: return p.maschine.TypNamenT24KL[i];
    }
}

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

int M_KopfSTM32_Parameter_Auswahl::Basis() const { return Stm32Typbasis(p_).value_or(-1); }

void M_KopfSTM32_Parameter_Auswahl::OnActivate() {
    if (!Aktivieren()) return;
    const int typ = p_.maschine.Maschinentyp;
    const bool offen = a_.Fenster<shell::frmService>().getComOpen();
    const bool zugelassen = Gesetzt(p_.verbindung.OfflineTestmode) || typ == 150 ||
                            typ == 151 || typ == 160 || typ == 170 || typ == 171 ||
                            (typ >= 100 && typ <= 115 && offen);
    if (!zugelassen) {
        p_.auswahl.MaschinenTypAuswahl = -1;
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine, Text(40, 1));
        a_.Meldung().MeldungAusblenden();
        (void)Unload(ui::UnloadMode::FormCode);
        return;
    }
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(typ);
    Einpassen();
    Auswahl_Fuellen();
    Auswahl_Anordnen();
}

void M_KopfSTM32_Parameter_Auswahl::Auswahl_Fuellen() {
    Parameterauswahl& w = p_.auswahl;
    ok.SetEnabled(false);
    Abbruch.SetEnabled(true);
    w.MaschinenTypAuswahl = -1;
    w.ModulTypIndex = -1;
    DisplayMaschine.Cls();
    DisplayModule.Cls();
    const bool offen = a_.Fenster<shell::frmService>().getComOpen();
    const int verbunden = p_.maschine.Maschinentyp;

    Maschinentyp.SetEnabled(false);
    Maschinentyp.Clear();
    const int basis = Basis();
    if (basis >= 0) {
        for (int i = 1; i <= Modellanzahl(basis); ++i)
            Maschinentyp.AddItem(Modellname(p_, basis, i));
        if (offen || Gesetzt(p_.verbindung.OfflineTestmode)) {
            w.MaschinenTypAuswahl = static_cast<std::int16_t>(verbunden);
            Maschinentyp.SetListIndex(verbunden - basis);  // runs the machine-type choice
        }
    }
    w.MaschinenTypPasst = w.MaschinenTypAuswahl == verbunden && offen ? kWahr : kFalsch;

    Modultyp.Clear();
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

void M_KopfSTM32_Parameter_Auswahl::Maschinentyp_Click() {
    Parameterauswahl& w = p_.auswahl;
    const int basis = Basis();
    if (basis < 0 || Maschinentyp.ListIndex() < 0) return;
    w.MaschinenTypAuswahl = static_cast<std::int16_t>(Maschinentyp.ListIndex() + basis);
    w.MaschinenTypPasst = w.MaschinenTypAuswahl == p_.maschine.Maschinentyp &&
                                  a_.Fenster<shell::frmService>().getComOpen()
                              ? kWahr
                              : kFalsch;
    PaarLaden(PictureMaschine, "Grafik\\Maschinen\\", Stm32Maschinenbild(w.MaschinenTypAuswahl));
    Malen(DisplayMaschine, PictureMaschine);
    OkFreigeben();
}

void M_KopfSTM32_Parameter_Auswahl::Modultyp_Click() {
    Parameterauswahl& w = p_.auswahl;
    w.ModulTypIndex = static_cast<std::int16_t>(Modultyp.ListIndex());
    if (w.ModulTypIndex < 0) return;
    w.ModulTyp =
        static_cast<std::uint8_t>(w.ModulTypZuordnung[static_cast<std::size_t>(w.ModulTypIndex)]);
    PaarLaden(PictureModule, "Grafik\\Module\\", Stm32Modulbild(p_, w.ModulTyp));
    Malen(DisplayModule, PictureModule);
    OkFreigeben();
}

void M_KopfSTM32_Parameter_Auswahl::ok_Click() {
    Parameterauswahl& w = p_.auswahl;
    const std::uint8_t typ = w.ModulTyp;
    M_KopfSTM32_Parameter_Modul& editor = a_.Fenster<M_KopfSTM32_Parameter_Modul>();
    editor.Status("", frmparameter_modul::kGrau);
    editor.Info.SetCaption("");
    if (typ == 2) {
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(45, 6));
        a_.Meldung().MeldungAusblenden();
        return;
    }
    const int basis = Basis();
    if ((a_.Fenster<shell::frmService>().getComOpen() || Gesetzt(p_.verbindung.OfflineTestmode)) &&
        basis >= 0) {
        Maschinentyp.SetListIndex(p_.maschine.Maschinentyp - basis);
        w.MaschinenTypAuswahl = static_cast<std::int16_t>(p_.maschine.Maschinentyp);
    } else {
        w.MaschinenTypAuswahl = -1;
    }
    const Stm32Liste liste = Stm32Parameterliste(p_, typ);
    if (liste.name.empty()) {
        // No list: no defaults are loaded and no file is made.
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(15, 6));
        a_.Meldung().MeldungAusblenden();
        return;
    }
    if (Gesetzt(p_.abbilder.ModulGeladen[typ])) {
        editor.ModultypDefine();
    } else {
        if (!Gesetzt(p_.verbindung.OfflineTestmode)) p_.abbilder.ModulGeladen[typ] = kWahr;
        editor.StandardLoad();
    }
    p_.abbilder.ParameterGueltig[typ] = kFalsch;

    if (Gesetzt(p_.verbindung.QtrvAktiv)) {
        (void)a_.Qtrv().QTRV_Dll_ClearParameterIndex();
        for (const auto& [index, datei] : Stm32Registrierungen(p_)) {
            const std::vector<std::uint8_t> pfad = AnsiBytes(ListenPfad(p_, "", datei) + "@");
            (void)a_.Qtrv().QTRV_Dll_ExtendParameterIndex(pfad, index);
        }
    }
    editor.SetCaption(Text(liste.titelIndex, liste.titelGruppe));
    w.CrcAnzahl = typ == 1 ? 263 : 32;
    w.ParameterAnzahl = liste.parameterAnzahl;

    Leseauftrag auftrag;
    auftrag.art = Listenart::KopfSTM32;
    auftrag.parameterAnzahl = w.ParameterAnzahl;
    auftrag.crcAnzahl = w.CrcAnzahl;
    auftrag.modulTyp = typ;
    if (ListeLesen(a_, ListenPfad(p_, liste.ordner, liste.name), auftrag).ok) {
        Hide();
        shell::frmService& haupt = a_.Fenster<shell::frmService>();
        haupt.Frame_on_offline.SetVisible(false);
        haupt.FrameToolbox.SetVisible(false);
        if (w.ParameterAnzahl < 33) w.ParameterAnzahl = 33;
        w.LeseAnzahlGesamt = liste.leseAnzahl;
        editor.Show();
        return;
    }
    a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(15, 6));
    a_.Meldung().MeldungAusblenden();
}

}  // namespace parameter
