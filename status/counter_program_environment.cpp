/*
 * Connects the counter windows to the running program by passing each call of the Zaehlerumgebung
 * interface on to the application object. Message box, settings store, service window and library
 * are fetched from the application at every call, so the adapter holds no state but the reference
 * to it. Callers get it through Zaehlerprogrammumgebung and see only the interface.
 */
#include "status/counter_program_environment.h"

#include "shell/application.h"
#include "shell/frm_service.h"
#include "shell/message_box.h"
#include "shell/settings_keys.h"

namespace status {

namespace {

class Programmzaehlerumgebung final : public Zaehlerumgebung {
public:
    explicit Programmzaehlerumgebung(shell::Anwendung& a) : a_(a) {}

    state::Programm& P() override { return a_.P(); }
    ui::Loop& Loop() override { return a_.Loop(); }
    void SpracheLaden() override { a_.SpracheLaden(); }
    void HilfeDateiSetzen(const std::string& datei) override {
        // The help dialog belongs to the service window; this sets its file and command but does
        // not open it.
        shell::frmService& h = a_.Fenster<shell::frmService>();
        h.CommonDialog1.SetHelpFile(datei);
        h.CommonDialog1.SetHelpCommand(3);
    }
    void Hinweis(const std::string& text) override {
        // Returns while the notice is still showing, so the caller has to take it down with
        // HinweisAusblenden; Zusammenfassung, in contrast, waits for the user.
        a_.Meldung().MeldungAnzeigen(shell::Knopfart::Keine, shell::Farbart::Hellgruen, text);
    }
    void HinweisAusblenden() override { a_.Meldung().MeldungAusblenden(); }
    void Zusammenfassung(const std::string& text) override {
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine, text);
    }
    std::string EinstellungLesen(std::string_view schluessel) override {
        return a_.Einstellungen().GetSetting(shell::einstellung::kAnwendung,
                                             shell::einstellung::kSektion, schluessel);
    }
    void EinstellungSpeichern(std::string_view schluessel, const std::string& wert) override {
        (void)a_.Einstellungen().SaveSetting(shell::einstellung::kAnwendung,
                                             shell::einstellung::kSektion, schluessel, wert);
    }
    bool KanalOffen() override { return a_.Fenster<shell::frmService>().getComOpen(); }
    platform::vendor::DlnexLibrary& Dlnex() override { return a_.Dlnex(); }

private:
    shell::Anwendung& a_;
};

}  // namespace

// The caller owns the result, which refers to the application and so must not outlive it.
std::unique_ptr<Zaehlerumgebung> Zaehlerprogrammumgebung(shell::Anwendung& anwendung) {
    return std::make_unique<Programmzaehlerumgebung>(anwendung);
}

}  // namespace status
