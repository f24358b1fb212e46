#include "shell/application.h"

#include "platform/host_path.h"
#include "shell/detection_binding.h"
#include "shell/engine_binding.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "state/programm.h"

namespace shell {

Anwendung::Anwendung(ui::App& app, platform::HostEnv env, platform::vendor::DlnexLibrary& dlnex,
                     platform::vendor::QtrvLibrary& qtrv, Hashkosten passwortKosten)
    : app_(app),
      env_(std::move(env)),
      programm_(std::make_unique<Programm>()),
      einstellungen_(platform::SettingsStore::ForHome(env_)),
      dlnex_(dlnex),
      qtrv_(qtrv),
      passwort_(einstellungen_, passwortKosten),
      meldungen_(std::make_unique<Meldungen>(*this)) {
    programm_->fenstermodell = &app_;
    // Picture and icon files are named as the system names them.
    app_.SetPathResolver(
        [env = env_](const std::string& datei) { return platform::HostPath(env, datei).string(); });
    // Every caption the language file writes reaches the window at once when it exists.
    beschriftungsBeobachter_ = programm_->beschriftungen.Abonnieren(state::FormularSchreiber(app_));
    // What a cut download or archive load left in the machine is said before anything else.
    VerbindungsaufbauAbonnieren([this] { schreiblaeufe_.BeimVerbinden(); });
}

Anwendung::~Anwendung() {
    programm_->beschriftungen.Abbestellen(beschriftungsBeobachter_);
    // The windows go before the engine and the state their handlers use, the newest first.
    erkennung_.reset();
    while (!fenster_.empty()) fenster_.pop_back();
}

void Anwendung::Start() { Fenster<frmService>().Show(ui::ShowMode::Modeless); }

ui::Form* Anwendung::Gefunden(const std::type_info& typ) const {
    for (const auto& [t, fenster] : fenster_) {
        if (t == typ) return fenster.get();
    }
    return nullptr;
}

void Anwendung::Aufnehmen(const std::type_info& typ, std::unique_ptr<ui::Form> fenster) {
    fenster_.emplace_back(typ, std::move(fenster));
}

Kommunikation& Anwendung::Verbindung() {
    if (!kommunikation_) kommunikation_ = std::make_unique<Kommunikation>(*this);
    return *kommunikation_;
}

comm::Maschinenerkennung& Anwendung::Erkennung() {
    if (!erkennung_) erkennung_ = std::make_unique<Erkennungsanbindung>(*this);
    return erkennung_->Erkennung();
}

std::string Anwendung::HostPfad(std::string_view systemPfad) const {
    return platform::HostPath(env_, systemPfad).string();
}

}  // namespace shell
