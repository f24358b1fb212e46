/*
 * Makes the shell's windows and special functions callable by name. Registering runs none of the
 * functions: it stores a callable for each name. When a routine is called,
 * SpezialfunktionAusfuehren builds a Programmdienste on the stack, and the callable builds a
 * Spezialfunktionen around it and runs the chosen method. Both objects are gone when the routine
 * returns, so whatever must outlast a run has to be in the Programm or the application.
 */
#include "shell/shell_windows.h"

#include <memory>
#include <string>

#include "comm/engine.h"
#include "comm/mode_control.h"
#include "shell/application.h"
#include "shell/frm_einstellung.h"
#include "shell/frm_passworteingabe.h"
#include "shell/frm_service.h"
#include "shell/special_functions.h"

namespace shell {

namespace {

// The special functions' surroundings in the running program.
class Programmdienste final : public Spezialdienste {
public:
    explicit Programmdienste(Anwendung& a) : a_(a) {}

    bool Frage(const std::string& text) override {
        return a_.Meldung().JaNeinFragen(Farbart::Keine, text).Ja();
    }
    void Info(const std::string& text) override {
        a_.Meldung().MeldungAnzeigen(Knopfart::Keine, Farbart::Hellgruen, text);
    }
    void InfoAusblenden() override { a_.Meldung().MeldungAusblenden(); }
    void Ergebnis(const std::string& text) override {
        a_.Meldung().AufOkWarten(Knopfart::Keine, Farbart::Keine, text);
    }
    void NichtVerbunden(const std::string& text) override {
        a_.Meldung().AufOkWarten(Knopfart::Ok, Farbart::Keine, text);
    }
    void Fehler(const std::string& text) override { a_.Umgebung().Fehler(text); }
    // Takes the engine's surroundings, where switching on in special_functions.cpp needs just the
    // Programm.
    void ServiceModusAus() override { comm::ServiceModusAus(a_.Verbindung().Engine().Umgebung()); }
    bool KanalOffen() override { return a_.Fenster<frmService>().getComOpen(); }
    Einstellungsspeicherung EinstellungenSpeichern(
        std::span<const Einstellungswert> werte) override {
        return a_.Umgebung().EinstellungenSpeichern(werte);
    }
    platform::vendor::DlnexLibrary& Dlnex() override { return a_.Dlnex(); }

private:
    Anwendung& a_;
};

}  // namespace

void SpezialfunktionAusfuehren(
    Anwendung& a, const std::function<void(state::Programm&, ui::Loop&, Spezialdienste&)>& rumpf) {
    // The services live only until rumpf returns, so rumpf must finish its work before returning
    // and keep no reference to them.
    Programmdienste dienste(a);
    rumpf(a.P(), a.Loop(), dienste);
}

void ShellFensterRegistrieren(Anwendung& anwendung) {
    anwendung.FensterRegistrieren<frmEinstellung>("frmEinstellung");
    anwendung.FensterRegistrieren<frmPassworteingabe>("frmPassworteingabe");

    // The callables are used after this function has returned, so they carry the application's
    // address; the application must outlive its directory entries.
    Anwendung* a = &anwendung;
    // Turns a member function pointer into a callable without arguments. The pointer is captured
    // by value in both lambdas, since the parameter f is gone by the time the routine runs.
    auto routine = [a](void (Spezialfunktionen::*f)()) {
        return [a, f] {
            SpezialfunktionAusfuehren(
                *a, [f](state::Programm& p, ui::Loop& loop, Spezialdienste& dienste) {
                    Spezialfunktionen funktionen(p, loop, dienste);
                    (funktionen.*f)();
                });
        };
    };
    // The menus find a routine by this exact string, so renaming a method leaves the menu working,
    // while changing the string needs the same change there.
    Fensterverzeichnis& v = anwendung.Verzeichnis();
    v.RoutineEintragen("WartungszaehlerRuecksetzen",
                       routine(&Spezialfunktionen::WartungszaehlerRuecksetzen));
    v.RoutineEintragen("HybridmodulWartungszaehlerRuecksetzen",
                       routine(&Spezialfunktionen::HybridmodulWartungszaehlerRuecksetzen));
    v.RoutineEintragen("KopfStm32WartungszaehlerRuecksetzen",
                       routine(&Spezialfunktionen::KopfStm32WartungszaehlerRuecksetzen));
    v.RoutineEintragen("DravlonWartungszaehlerRuecksetzen",
                       routine(&Spezialfunktionen::DravlonWartungszaehlerRuecksetzen));
    v.RoutineEintragen("KopfStm32EepromStandard",
                       routine(&Spezialfunktionen::KopfStm32EepromStandard));
    v.RoutineEintragen("DravlonEepromStandard", routine(&Spezialfunktionen::DravlonEepromStandard));
    v.RoutineEintragen("RfidTagKopieren", routine(&Spezialfunktionen::RfidTagKopieren));
}

}  // namespace shell
