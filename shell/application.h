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
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/calendar.h"
#include "platform/host_env.h"
#include "platform/settings_store.h"
#include "platform/vendor/dlnex_library.h"
#include "platform/vendor/qtrv_library.h"
#include "shell/caption_branches.h"
#include "shell/application_window_services.h"
#include "shell/connect_notice.h"
#include "shell/engine_binding.h"
#include "shell/message_box.h"
#include "shell/settings_write.h"
#include "shell/supervisor_password.h"
#include "shell/unfinished_runs.h"
#include "shell/window_registry.h"
#include "ui/app.h"
#include "ui/form_factory.h"

namespace state {
struct Programm;
}

namespace comm {
class Maschinenerkennung;
}

namespace shell {

using state::Programm;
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
    // The writes on their way and those the line cut (unfinished_runs.h).
    Schreiblaeufe& Laeufe() { return schreiblaeufe_; }
    // What the engine, the answer handlers and the detection use of the main window.
    EngineFensterdienste& Fensterdienste() { return fensterdienste_; }
    // What the service windows use of the program and the main window (window_services.h).
    Fensterumgebung& Umgebung() { return umgebung_; }
    // The protocol engine on the main window, created with the engine's first use.
    Kommunikation& Verbindung();
    // Machine detection and the single-controller connects, on the engine.
    comm::Maschinenerkennung& Erkennung();

    // --- the window store ---
    // Every window of the program, created on first use as F(App(), *this) and kept for the
    // run: unloading resets a window but never frees it, because windows are unloaded from
    // inside other windows' handlers while their own waits are still on the stack. The windows
    // go in reverse order of creation when the program object goes.
    template <class F>
    F& Fenster();
    template <class F>
    bool Erstellt() const {
        return Gefunden(typeid(F)) != nullptr;
    }
    // Registers window F under the name the system gives it (see window_registry.h).
    template <class F>
    void FensterRegistrieren(std::string name) {
        verzeichnis_.FensterEintragen(
            std::move(name), [this]() -> ui::Form& { return Fenster<F>(); },
            [this] { return Erstellt<F>(); });
    }
    Fensterverzeichnis& Verzeichnis() { return verzeichnis_; }
    // The caption groups a folder applies itself, registered like its windows
    // (caption_branches.h); the language loading hands them to the parser.
    Beschriftungszweige& Zweige() { return zweige_; }

    // --- the state store ---
    // The state that one window family alone shares (the tester slot table, the parameter
    // lists ...): declared in that family's folder, held here, one per type. Created on first
    // use as Z{} and kept for the run, so every program has its own and every test's Anwendung
    // starts fresh; it goes after the windows, whose handlers use it. Z needs no constructor
    // arguments and is never copied out: take it by reference.
    template <class Z>
    Z& Zustand();

    // Today's date: the host's, unless a test fixed its own calendar.
    platform::CalendarDate Heute() const {
        return kalender_ ? kalender_() : platform::LocalToday();
    }
    void KalenderSetzen(platform::Calendar kalender) { kalender_ = std::move(kalender); }

    // The link is about to end on purpose (program end, the disconnecting click, the family
    // scroll bar, the offline test mode, the port search): windows that run against the
    // machine finish with it first, and a connect notice still waiting goes. Not raised inside
    // an engine cycle, where nothing goes out.
    void VerbindungsendeAbonnieren(std::function<void()> beobachter) {
        verbindungsende_.push_back(std::move(beobachter));
    }
    void VerbindungsendeAnkuendigen() {
        verbindungsaufbau_.Abbrechen();
        for (const auto& beobachter : verbindungsende_) beobachter();
    }
    // A connect found its machine, before any window may post: work owed to the machine from a
    // link that was lost (a tester's outputs left on) goes out first. A connect routine that
    // returns asks for the notice; it comes once the family and the type are known
    // (connect_notice.h), and each observer runs its work through the handler door with its
    // own window.
    void VerbindungsaufbauAbonnieren(std::function<void()> beobachter) {
        verbindungsaufbau_.Abonnieren(std::move(beobachter));
    }
    void VerbindungsaufbauMelden() { verbindungsaufbau_.Anfordern(); }
    // The session of the link that connect opened (connect_notice.h).
    std::uint64_t Verbindungssitzung() const { return verbindungsaufbau_.Sitzung(); }

    // A system path ("C:\Quorvell\...") on the host.
    std::string HostPfad(std::string_view systemPfad) const;

    // Applies the language Sprache (language_loading.cpp) and stores it in "Landes-Sprache"
    // (cleared when its file is missing); a failure when the setting is left naming another
    // language than the next start should use. When its file is refused (missing, empty or
    // malformed) on a change of language, the language applied before is applied and stored
    // again.
    Einstellungsspeicherung SpracheAnwenden();
    // The same where a failure to store has nothing to tell: a window's activation applies
    // the language in force again.
    void SpracheLaden();
    // The flag click: another language than the one applied is loaded; a choice that cannot
    // be stored is told.
    void SpracheWaehlen(int index);

    // "Software-Version" as it was stored before start-up rewrote it.
    const std::string& GespeicherteSoftwareVersion() const { return gespeicherteVersion_; }
    void SetGespeicherteSoftwareVersion(std::string v) { gespeicherteVersion_ = std::move(v); }

private:
    // One application of Sprache: the flag, the setting, the folders and, with `dateiLesen`, its
    // file. How much of the file was taken: all of it, or it was refused before or after some of
    // its records replaced texts; what became of the setting, and whether any write of it went
    // in at all.
    enum class Dateiuebernahme { Ganz, NichtsGelesen, TeilsGelesen };
    struct Sprachanwendung {
        Dateiuebernahme datei = Dateiuebernahme::Ganz;
        Einstellungsspeicherung gespeichert;
        bool eingetragen = false;
    };
    Sprachanwendung SpracheEinmalAnwenden(bool dateiLesen);

    ui::App& app_;
    platform::HostEnv env_;
    std::unique_ptr<Programm> programm_;
    platform::SettingsStore einstellungen_;
    platform::vendor::DlnexLibrary& dlnex_;
    platform::vendor::QtrvLibrary& qtrv_;
    Supervisorpasswort passwort_;
    std::unique_ptr<Meldungen> meldungen_;
    Schreiblaeufe schreiblaeufe_{*this};
    EngineFensterdienste fensterdienste_{*this};
    Anwendungsumgebung umgebung_{*this};
    Fensterverzeichnis verzeichnis_;
    Beschriftungszweige zweige_;
    std::string gespeicherteVersion_;
    platform::Calendar kalender_;
    std::vector<std::function<void()>> verbindungsende_;
    Verbindungsaufbaumeldung verbindungsaufbau_{*programm_, app_.MessageLoop(),
                                                [this] { return umgebung_.KanalOffen(); }};
    int beschriftungsBeobachter_ = 0;
    std::unique_ptr<Kommunikation> kommunikation_;
    // Detection and the connect routines on the engine; goes before it.
    std::unique_ptr<Erkennungsanbindung> erkennung_;
    // The family states (Zustand<Z>), before the windows so that they go after them.
    std::vector<std::pair<std::type_index, std::unique_ptr<void, void (*)(void*)>>> zustaende_;

    ui::Form* Gefunden(const std::type_info& typ) const;
    void Aufnehmen(const std::type_info& typ, std::unique_ptr<ui::Form> fenster);
    // Declared last: the windows go first (their handlers use everything above).
    std::vector<std::pair<std::type_index, std::unique_ptr<ui::Form>>> fenster_;
    std::vector<std::type_index> imBau_;  // windows whose constructor runs
};

template <class F>
F& Anwendung::Fenster() {
    static_assert(std::is_base_of_v<ui::Form, F>, "the store holds windows");
    if (ui::Form* f = Gefunden(typeid(F))) return static_cast<F&>(*f);
    const std::type_index typ(typeid(F));
    for (const std::type_index& t : imBau_) {
        if (t == typ) throw std::logic_error("a window asked for itself while it was built");
    }
    imBau_.push_back(typ);
    std::unique_ptr<F> neu;
    try {
        neu = ui::MakeForm<F>(app_, *this);
    } catch (...) {
        imBau_.pop_back();
        throw;
    }
    imBau_.pop_back();
    F& fenster = *neu;
    Aufnehmen(typeid(F), std::move(neu));
    return fenster;
}

template <class Z>
Z& Anwendung::Zustand() {
    const std::type_index typ(typeid(Z));
    for (auto& [t, zustand] : zustaende_) {
        if (t == typ) return *static_cast<Z*>(zustand.get());
    }
    std::unique_ptr<void, void (*)(void*)> neu(new Z{}, [](void* z) { delete static_cast<Z*>(z); });
    Z& zustand = *static_cast<Z*>(neu.get());
    zustaende_.emplace_back(typ, std::move(neu));
    return zustand;
}

}  // namespace shell
