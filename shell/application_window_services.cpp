/*
 * Carries out what the service windows ask of the program by passing each request on to the
 * Anwendung behind a_: to its message box, its settings, its engine services or the controls of
 * the main window. Nothing is cached here, so each answer is the state at the moment of the call.
 * Requests to the main window look it up anew through one helper, which creates the window when it
 * does not exist yet.
 */
#include "shell/application_window_services.h"

#include "shell/application.h"
#include "shell/frm_service.h"
#include "shell/message_box.h"
#include "shell/settings_keys.h"
#include "shell/settings_write.h"

namespace shell {

namespace {

// Even a mere query such as KanalOffen can therefore build the main window. While that window's
// constructor is still running, the call throws std::logic_error instead.
frmService& HauptfensterDerAnwendung(Anwendung& a) { return a.Fenster<frmService>(); }

}  // namespace

state::Programm& Anwendungsumgebung::P() { return a_.P(); }
ui::Loop& Anwendungsumgebung::Loop() { return a_.Loop(); }
platform::vendor::DlnexLibrary& Anwendungsumgebung::Dlnex() { return a_.Dlnex(); }
platform::vendor::QtrvLibrary& Anwendungsumgebung::Qtrv() { return a_.Qtrv(); }
void Anwendungsumgebung::SpracheLaden() { a_.SpracheLaden(); }

bool Anwendungsumgebung::JaNeinFragen(const std::string& text) {
    return a_.Meldung().JaNeinFragen(Farbart::Keine, text).Ja();
}
// Goes through MeldungAnzeigen, while the summary, OK and error messages below go through
// AufOkWarten; HinweisAusblenden is the counterpart that takes a message away.
void Anwendungsumgebung::Hinweis(const std::string& text) {
    a_.Meldung().MeldungAnzeigen(Knopfart::Keine, Farbart::Hellgruen, text);
}
void Anwendungsumgebung::HinweisAusblenden() { a_.Meldung().MeldungAusblenden(); }
void Anwendungsumgebung::Zusammenfassung(const std::string& text) {
    a_.Meldung().AufOkWarten(Knopfart::Keine, Farbart::Keine, text);
}
void Anwendungsumgebung::OkMeldung(const std::string& text) {
    a_.Meldung().AufOkWarten(Knopfart::Ok, Farbart::Keine, text);
}
void Anwendungsumgebung::Fehler(const std::string& text) {
    a_.Meldung().AufOkWarten(Knopfart::Keine, Farbart::Hellrot, text);
}

std::string Anwendungsumgebung::EinstellungLesen(std::string_view schluessel) {
    return a_.Einstellungen().GetSetting(einstellung::kAnwendung, einstellung::kSektion,
                                         schluessel);
}
Einstellungsspeicherung Anwendungsumgebung::EinstellungenSpeichern(
    std::span<const Einstellungswert> werte) {
    // The shell:: is needed: inside this class the plain name finds the member itself, which hides
    // the free function.
    return shell::EinstellungenSpeichern(a_.Einstellungen(), werte);
}

void Anwendungsumgebung::HilfeDateiSetzen(const std::string& datei) {
    frmService& h = HauptfensterDerAnwendung(a_);
    h.CommonDialog1.SetHelpFile(datei);
    h.CommonDialog1.SetHelpCommand(3);
}
void Anwendungsumgebung::RahmenZeigen() {
    frmService& h = HauptfensterDerAnwendung(a_);
    h.Frame_on_offline.SetVisible(true);
    h.FrameToolbox.SetVisible(true);
}
void Anwendungsumgebung::RahmenVerbergen() {
    frmService& h = HauptfensterDerAnwendung(a_);
    h.Frame_on_offline.SetVisible(false);
    h.FrameToolbox.SetVisible(false);
}
// Reading one frame is enough as long as both are switched together, as RahmenZeigen and
// RahmenVerbergen do.
bool Anwendungsumgebung::RahmenSichtbar() {
    return HauptfensterDerAnwendung(a_).Frame_on_offline.Visible();
}
void Anwendungsumgebung::OfflineModusUmschalten() {
    // Calls the menu's click handler directly, so the switch runs within this call and takes the
    // same path as the menu entry.
    HauptfensterDerAnwendung(a_).mnuofflinemode_Click();
}
void Anwendungsumgebung::FamilienwahlFreigeben(bool an) {
    a_.Fensterdienste().FamilienwahlFreigeben(an);
}

std::int64_t Anwendungsumgebung::PollIntervall() {
    return HauptfensterDerAnwendung(a_).Timer2.Interval();
}
void Anwendungsumgebung::PollIntervallSetzen(std::int64_t ms) {
    HauptfensterDerAnwendung(a_).Timer2.SetInterval(ms);
}
void Anwendungsumgebung::PollTaktSchalten(bool an) {
    HauptfensterDerAnwendung(a_).Timer2.SetEnabled(an);
}
void Anwendungsumgebung::AntwortWaechterSchalten(bool an) {
    a_.Fensterdienste().AntwortTimerSchalten(an);
}
void Anwendungsumgebung::AntwortWaechterIntervallSetzen(std::int64_t ms) {
    // The interval is set on the main window's Timer1 directly, whereas switching the watch on and
    // off goes through Fensterdienste().
    HauptfensterDerAnwendung(a_).Timer1.SetInterval(ms);
}
void Anwendungsumgebung::EngineZyklusSchalten(bool an) {
    a_.Fensterdienste().ZyklusTimerSchalten(an);
}

bool Anwendungsumgebung::KanalOffen() { return HauptfensterDerAnwendung(a_).getComOpen(); }
void Anwendungsumgebung::KanalOffenSetzen(bool offen) {
    HauptfensterDerAnwendung(a_).setComOpen(offen);
}
// Sets the counts of both directions to 0, input first, and leaves the open state of the channel
// as it is.
void Anwendungsumgebung::KanalPufferLeeren() {
    frmService& h = HauptfensterDerAnwendung(a_);
    h.setComInBufferCount(0);
    h.setComOutBufferCount(0);
}

void Anwendungsumgebung::SymbolLaden(const std::string& systemPfad) {
    a_.Fensterdienste().SymbolLaden(systemPfad);
}

}  // namespace shell
