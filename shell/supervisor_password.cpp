/*
 * Checks and changes the supervisor password against two hashes held in memory. BeimStartLesen
 * fills them from the settings and has to run before Pruefen, because an empty hash matches no
 * entry. Aendern replaces the supervisor hash only; the master hash keeps the value read at start.
 */
#include "shell/supervisor_password.h"

#include <sodium.h>
#include <stdexcept>

#include "shell/settings_keys.h"

namespace shell {

namespace {

// The maker's master password: the value "SV-PW-Master" (and a first "SV-PW") is hashed from.
constexpr std::string_view kMasterVorgabe = "wexna";

// sodium_init returns 1 when the library is already set up, so several objects may be constructed;
// only a negative value is a failure.
void SodiumBereit() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
}

}  // namespace

Hashkosten Hashkosten::Interaktiv() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

Hashkosten Hashkosten::Minimal() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

Supervisorpasswort::Supervisorpasswort(platform::SettingsStore& einstellungen, Hashkosten kosten)
    : einstellungen_(einstellungen), kosten_(kosten) {
    SodiumBereit();
}

bool Supervisorpasswort::IstHash(std::string_view wert) {
    return wert.starts_with("$argon2id$") || wert.starts_with("$argon2i$");
}

// Each call draws a new salt, so two hashes of one password differ and can't be compared as
// strings; Passt has to verify them. The result also carries its salt and cost.
std::string Supervisorpasswort::Hash(std::string_view passwort) const {
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, passwort.data(), passwort.size(), kosten_.opslimit,
                          kosten_.memlimit) != 0) {
        return {};  // out of memory: store nothing rather than the clear text
    }
    return hash;
}

bool Supervisorpasswort::Passt(const std::string& hash, std::string_view eingabe) {
    return !hash.empty() &&
           crypto_pwhash_str_verify(hash.c_str(), eingabe.data(), eingabe.size()) == 0;
}

std::string Supervisorpasswort::HashLesen(std::string_view schluessel, std::string_view vorgabe) {
    std::string wert =
        einstellungen_.GetSetting(einstellung::kAnwendung, einstellung::kSektion, schluessel);
    if (IstHash(wert)) return wert;
    const std::string hash = Hash(wert.empty() ? vorgabe : std::string_view(wert));
    // If hashing failed, the setting stays as it was and the next start tries again.
    if (!hash.empty()) {
        (void)einstellungen_.SaveSetting(einstellung::kAnwendung, einstellung::kSektion, schluessel,
                                         hash);
    }
    return hash;
}

std::string Supervisorpasswort::BeimStartLesen() {
    supervisorHash_ = HashLesen(einstellung::kSupervisorPasswort, kMasterVorgabe);
    masterHash_ = HashLesen(einstellung::kMasterPasswort, kMasterVorgabe);
    return supervisorHash_;
}

Passwortpruefung Supervisorpasswort::Pruefen(std::string_view eingabe) const {
    if (eingabe == kImmerAbgelehnt) return Passwortpruefung::Abgelehnt;
    // The supervisor hash is tried first, so an entry that fits both hashes counts as Supervisor.
    if (Passt(supervisorHash_, eingabe)) return Passwortpruefung::Supervisor;
    if (Passt(masterHash_, eingabe)) return Passwortpruefung::Master;
    return Passwortpruefung::Abgelehnt;
}

bool Supervisorpasswort::Aendern(std::string_view neu, std::string& supervisorPasswort) {
    if (neu.empty()) return false;
    std::string hash = Hash(neu);
    if (hash.empty()) return false;
    if (!einstellungen_
             .SaveSetting(einstellung::kAnwendung, einstellung::kSektion,
                          einstellung::kSupervisorPasswort, hash)
             .ok()) {
        return false;
    }
    // Memory changes only after the store has accepted the hash, so a failed write leaves the old
    // password valid. The copy must come before the move below, which empties hash.
    supervisorHash_ = hash;
    supervisorPasswort = std::move(hash);
    return true;
}

}  // namespace shell
