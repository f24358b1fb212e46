#include "parameter/frm_m_hybridmodul_parameter_auswahl.h"

#include "parameter/frm_m_hybridmodul_parameter_modul.h"
#include "parameter/hybrid_module_table.h"
#include "parameter/parameter_list_reader.h"
#include "shell/application.h"
#include "shell/frm_service.h"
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
    if (!Gesetzt(p_.verbindung.OfflineTestmode) &&
        !(p_.maschine.Maschinentyp == kTyp && a_.Fenster<shell::frmService>().getComOpen())) {
        p_.auswahl.MaschinenTypAuswahl = -1;
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine, Text(40, 1));
        a_.Meldung().MeldungAusblenden();
        (void)Unload(ui::UnloadMode::FormCode);
        return;
    }
    p_.auswahl.MaschinenTypAuswahl = p_.maschine.Maschinentyp;
    Einpassen();
    Auswahl_Fuellen();
    Auswahl_Anordnen();
}

void M_Hybridmodul_Parameter_Auswahl::Auswahl_Fuellen() {
    Parameterauswahl& w = p_.auswahl;
    ok.SetEnabled(false);
    Abbruch.SetEnabled(true);
    w.MaschinenTypAuswahl = -1;
    w.ModulTypIndex = -1;
    DisplayMaschine.Cls();
    DisplayModule.Cls();
    const bool offen = a_.Fenster<shell::frmService>().getComOpen();
    const std::int16_t verbunden = p_.maschine.Maschinentyp;

    Maschinentyp.Clear();
    Maschinentyp.AddItem(p_.maschine.TypNamenHybridmodul[1]);
    if (Gesetzt(p_.verbindung.OfflineTestmode) || offen) {
        w.MaschinenTypAuswahl = verbunden;
        if (verbunden == kTyp) Maschinentyp.SetListIndex(verbunden - kTyp);
    }
    w.MaschinenTypPasst = w.MaschinenTypAuswahl == verbunden && offen ? kWahr : kFalsch;

    Modultyp.Clear();
    std::size_t eintrag = 0;
    for (int adresse = 0; adresse <= kLetztesModul; ++adresse) {
        if (!Gesetzt(p_.module.ModulVorhanden[static_cast<std::size_t>(adresse)])) continue;
        Modultyp.AddItem(HybridmodulEintrag(p_, adresse).eintrag);
        w.ModulTypZuordnung[eintrag++] = static_cast<std::int16_t>(adresse);
    }
}

void M_Hybridmodul_Parameter_Auswahl::Maschinentyp_Click() {
    Parameterauswahl& w = p_.auswahl;
    if (Maschinentyp.ListIndex() < 0) return;
    w.MaschinenTypAuswahl = static_cast<std::int16_t>(Maschinentyp.ListIndex() + kTyp);
    w.MaschinenTypPasst = w.MaschinenTypAuswahl == p_.maschine.Maschinentyp &&
                                  a_.Fenster<shell::frmService>().getComOpen()
                              ? kWahr
                              : kFalsch;
    if (w.MaschinenTypAuswahl == kTyp) {
        PaarLaden(PictureMaschine, "Grafik\\Maschinen\\", "hybridmodulmaschine_1_40.jpg");
        Malen(DisplayMaschine, PictureMaschine);
    }
    OkFreigeben();
}

void M_Hybridmodul_Parameter_Auswahl::Modultyp_Click() {
    Parameterauswahl& w = p_.auswahl;
    w.ModulTypIndex = static_cast<std::int16_t>(Modultyp.ListIndex());
    if (w.ModulTypIndex < 0) return;
    w.ModulTyp =
        static_cast<std::uint8_t>(w.ModulTypZuordnung[static_cast<std::size_t>(w.ModulTypIndex)]);
    PaarLaden(PictureModule, "Grafik\\Module\\", HybridmodulEintrag(p_, w.ModulTyp).bild);
    Malen(DisplayModule, PictureModule);
    OkFreigeben();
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
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(15, 6));
        a_.Meldung().MeldungAusblenden();
        return;
    }
    if (Gesetzt(p_.abbilder.ModulGeladen[typ])) {
        editor.ModultypDefine();
    } else {
        p_.abbilder.ModulGeladen[typ] = kWahr;
        editor.StandardLoad();
    }
    p_.abbilder.ParameterGueltig[typ] = kFalsch;
    editor.SetCaption(Text(modul.titel, 6));
    w.ParameterAnzahl = modul.saetze;

    Leseauftrag auftrag;
    auftrag.art = Listenart::Hybridmodul;
    auftrag.parameterAnzahl = w.ParameterAnzahl;
    auftrag.modulTyp = typ;
    if (ListeLesen(a_, ListenPfad(p_, "hybridmodul\\", modul.liste), auftrag).ok) {
        Hide();
        shell::frmService& haupt = a_.Fenster<shell::frmService>();
        haupt.Frame_on_offline.SetVisible(false);
        haupt.FrameToolbox.SetVisible(false);
        editor.Show();
        return;
    }
    a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(15, 6));
    a_.Meldung().MeldungAusblenden();
}

}  // namespace parameter
