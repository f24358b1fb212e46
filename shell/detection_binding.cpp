#include "shell/detection_binding.h"

#include "comm/link_routines.h"
#include "comm/single_service_mode.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "state/programm.h"

namespace shell {

void ErkennungFensterdienste::FamilienwahlSetzen(int position) {
    frmService& f = a_.Hauptfenster();
    // The change handler resets the link; a routine that has just found its machine moves the
    // scroll bar without it and shows the family itself.
    auto beiAenderung = std::move(f.VScroll.OnChange);
    f.VScroll.OnChange = nullptr;
    f.VScroll.SetValue(position);
    f.VScroll.OnChange = std::move(beiAenderung);
    a_.P().maschine.Steuerungsfamilie = static_cast<std::int16_t>(comm::FamilieDerPosition(position));
    f.FamilienLabelZeigen();
    f.HauptfensterAufbauen();
}

void ErkennungFensterdienste::EinzelsteuerungMenueZeigen() {
    frmService& f = a_.Hauptfenster();
    f.mnusingle.SetVisible(true);
    f.mnusingle.SetEnabled(true);
}

void ErkennungFensterdienste::NeuZeichnen(bool an) { a_.Hauptfenster().SetRedraw(an); }

void ErkennungFensterdienste::MaschinenbildAktualisieren() {
    Aufrufen(a_.Hooks().MaschinenbildZyklus);
}

Erkennungsanbindung::Erkennungsanbindung(Anwendung& anwendung)
    : a_(anwendung),
      kommunikation_(anwendung.Verbindung()),
      fenster_(anwendung),
      erkennungsfenster_(anwendung) {
    Kommunikation& k = kommunikation_;
    erkennung_ = std::make_unique<comm::Maschinenerkennung>(comm::Erkennungsanschluesse{
        anwendung.P(), k.Engine(), anwendung.Hauptfenster().Kanal(), fenster_, erkennungsfenster_,
        anwendung.Loop()});
    Nachruestungen& hooks = anwendung.Hooks();
    erkennung_->offlineTestmodusUmschalten = [&hooks] { Aufrufen(hooks.mnuofflinemode_Click); };
    comm::Maschinenerkennung& e = *erkennung_;
    hooks.DisplayComputer_Click = [&e] { e.DisplayComputerKlick(); };
    k.Routinen().HybridVerbinden = [&e] { e.HybridVerbinden(); };
    Programm& p = anwendung.P();
    ui::Loop& loop = anwendung.Loop();
    k.Routinen().DravlonServiceModusAus = [&p, &loop] { comm::DravlonServiceModusAus(p, loop); };
}

Erkennungsanbindung::~Erkennungsanbindung() {
    // No call that could create the main window again: this runs while the program is taken down.
    a_.Hooks().DisplayComputer_Click = nullptr;
    Kommunikation& k = kommunikation_;
    k.Routinen().HybridVerbinden = nullptr;
    k.Routinen().DravlonServiceModusAus = nullptr;
}

}  // namespace shell
