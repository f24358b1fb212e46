#pragma once
// The running program: the shared state, the settings, the two maker libraries, the message
// box and the windows of the shell, on one form-model application.
//
// The real program builds one on the real clock and calls Start(); a test builds a fresh one
// on the virtual clock with library stand-ins and a folder of its own as $ZORVIK_HOME:
//
//     platform::HostEnv env(home);
//     shell::Anwendung anwendung(app, env, dlnex, qtrv);
//     anwendung.Start();   // loads frmService; its Load runs ProgrammStart
//     for (;;) loop.DoEvents();   // until ui::ExitRequested
//
// Ending the program is an exit request to the loop: every wait unwinds with
// ui::ExitRequested, which main() catches.
#include <memory>
#include <string>
#include <string_view>

#include "platform/host_env.h"
#include "platform/settings_store.h"
#include "platform/vendor/dlnex_library.h"
#include "platform/vendor/qtrv_library.h"
#include "shell/engine_binding.h"
#include "shell/message_box.h"
#include "shell/nachruestungen.h"
#include "shell/supervisor_password.h"
#include "ui/app.h"

namespace state {
struct Programm;
}

namespace shell {

using state::Programm;
class frmMeldung;
class frmService;
class Erkennungsanbindung;

class Anwendung {
public:
    Anwendung(ui::App& app, platform::HostEnv env, platform::vendor::DlnexLibrary& dlnex,
              platform::vendor::QtrvLibrary& qtrv,
              Hashkosten passwortKosten = Hashkosten::Interaktiv());
    ~Anwendung();
    Anwendung(const Anwendung&) = delete;
    Anwendung& operator=(const Anwendung&) = delete;

    // Loads and shows the main window; its Load event starts the program. Throws
    // ui::ExitRequested when the start-up ends the program (install tree or language missing).
    void Start();

    ui::App& App() const { return app_; }
    ui::Loop& Loop() const { return app_.MessageLoop(); }
    Programm& P() const { return *programm_; }
    const platform::HostEnv& Env() const { return env_; }
    platform::SettingsStore& Einstellungen() { return einstellungen_; }
    platform::vendor::DlnexLibrary& Dlnex() const { return dlnex_; }
    platform::vendor::QtrvLibrary& Qtrv() const { return qtrv_; }
    Supervisorpasswort& Passwort() { return passwort_; }
    Meldungen& Meldung() { return *meldungen_; }
    // Routines of later parts that the shell calls (empty until bound).
    Nachruestungen& Hooks() { return hooks_; }
    // What the engine and the mode routines use of the main window.
    EngineFensterdienste& Fensterdienste() { return fensterdienste_; }
    // The protocol engine on the main window (created with it).
    Kommunikation& Verbindung();

    // The windows, created on first use.
    frmService& Hauptfenster();
    frmMeldung& Meldungsfenster();
    bool HauptfensterErstellt() const { return hauptfenster_ != nullptr; }
    bool MeldungsfensterErstellt() const { return meldungsfenster_ != nullptr; }
    bool HauptfensterGeladen() const;
    ui::Form* HauptfensterFormular() const;

    // A system path ("C:\Quorvell\...") on the host.
    std::string HostPfad(std::string_view systemPfad) const;

    // Applies the language Sprache (language_loading.cpp).
    void SpracheLaden();
    // The flag click: another language than the one applied is loaded.
    void SpracheWaehlen(int index);

    // "Software-Version" as it was stored before start-up rewrote it.
    const std::string& GespeicherteSoftwareVersion() const { return gespeicherteVersion_; }
    void SetGespeicherteSoftwareVersion(std::string v) { gespeicherteVersion_ = std::move(v); }

private:
    ui::App& app_;
    platform::HostEnv env_;
    std::unique_ptr<Programm> programm_;
    platform::SettingsStore einstellungen_;
    platform::vendor::DlnexLibrary& dlnex_;
    platform::vendor::QtrvLibrary& qtrv_;
    Supervisorpasswort passwort_;
    std::unique_ptr<Meldungen> meldungen_;
    Nachruestungen hooks_;
    EngineFensterdienste fensterdienste_{*this};
    std::string gespeicherteVersion_;
    int beschriftungsBeobachter_ = 0;
    std::unique_ptr<Kommunikation> kommunikation_;
    // Detection and the connect routines on the engine; goes before it.
    std::unique_ptr<Erkennungsanbindung> erkennung_;
    // Declared last: the windows go first (their handlers use everything above).
    std::unique_ptr<frmMeldung> meldungsfenster_;
    std::unique_ptr<frmService> hauptfenster_;
};

}  // namespace shell
