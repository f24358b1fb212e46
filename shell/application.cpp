#include "shell/application.h"

#include "platform/host_path.h"
#include "shell/detection_binding.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "shell/engine_binding.h"
#include "state/programm.h"

namespace shell {

using namespace state;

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
    // Picture and icon files are named as the system names them.
    app_.SetPathResolver([env = env_](const std::string& datei) {
        return platform::HostPath(env, datei).string();
    });
    // Every caption the language file writes reaches the window at once when it exists.
    beschriftungsBeobachter_ = programm_->beschriftungen.Abonnieren(FormularSchreiber(app_));
}

Anwendung::~Anwendung() {
    programm_->beschriftungen.Abbestellen(beschriftungsBeobachter_);
    // Detection unbinds its hooks first; the windows go before the state their handlers use.
    erkennung_.reset();
    hauptfenster_.reset();
    meldungsfenster_.reset();
}

void Anwendung::Start() { Hauptfenster().Show(ui::ShowMode::Modeless); }

frmService& Anwendung::Hauptfenster() {
    if (!hauptfenster_) {
        hauptfenster_ = ui::MakeForm<frmService>(app_, *this);
        // The engine binds the window's timers before anything can start them.
        kommunikation_ = std::make_unique<Kommunikation>(*this);
        erkennung_ = std::make_unique<Erkennungsanbindung>(*this);
    }
    return *hauptfenster_;
}

Kommunikation& Anwendung::Verbindung() {
    Hauptfenster();
    return *kommunikation_;
}

frmMeldung& Anwendung::Meldungsfenster() {
    if (!meldungsfenster_) {
        meldungsfenster_ = ui::MakeForm<frmMeldung>(app_, *meldungen_, programm_->beschriftungen);
    }
    return *meldungsfenster_;
}

bool Anwendung::HauptfensterGeladen() const {
    return hauptfenster_ != nullptr && hauptfenster_->Loaded();
}

ui::Form* Anwendung::HauptfensterFormular() const { return hauptfenster_.get(); }

std::string Anwendung::HostPfad(std::string_view systemPfad) const {
    return platform::HostPath(env_, systemPfad).string();
}

}  // namespace shell
