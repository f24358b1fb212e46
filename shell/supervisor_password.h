#pragma once
// The supervisor password, kept as salted slow hashes (Argon2id through libsodium) and never
// in the clear.
//
// Two settings take part: "SV-PW", the password a supervisor chose, and "SV-PW-Master", the
// maker's master password. Both hold a hash; a missing one is written at start as the hash of
// the fixed master password, and a value still found in the clear (a settings file from an
// older version) is taken once and rewritten as its hash. One fixed value is always refused,
// whatever is stored; that rule is tested before any hash.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace shell {

// Cost of one hash. The program uses the interactive cost; tests use the minimum so that a
// hash takes microseconds. Verifying takes the cost stored in the hash itself.
struct Hashkosten {
    unsigned long long opslimit = 0;
    std::size_t memlimit = 0;

    static Hashkosten Interaktiv();
    static Hashkosten Minimal();
};

enum class Passwortpruefung { Abgelehnt, Supervisor, Master };

class Supervisorpasswort {
public:
    // Refused even when it is the stored password.
    static constexpr std::string_view kImmerAbgelehnt = "QRT-M";

    Supervisorpasswort(platform::SettingsStore& einstellungen, Hashkosten kosten);

    // Reads both settings at start, writing the default hash where a value is missing and
    // rewriting a clear-text value as its hash. Returns the supervisor hash (SupervisorPasswort).
    std::string BeimStartLesen();

    // The check of the password dialog.
    Passwortpruefung Pruefen(std::string_view eingabe) const;

    // The change mode of the password dialog: stores the hash of a new supervisor password.
    // An empty password is refused (false, nothing stored). On success `supervisorPasswort`
    // (the program's copy) receives the new hash.
    bool Aendern(std::string_view neu, std::string& supervisorPasswort);

    // A value that is one of our hashes (anything else in the settings counts as clear text).
    static bool IstHash(std::string_view wert);
    // A fresh salted hash of `passwort` at this object's cost; "" if hashing failed.
    std::string Hash(std::string_view passwort) const;

private:
    // Reads one key; missing → hash of `vorgabe`, clear text → its hash; writes what changed.
    std::string HashLesen(std::string_view schluessel, std::string_view vorgabe);
    static bool Passt(const std::string& hash, std::string_view eingabe);

    platform::SettingsStore& einstellungen_;
    Hashkosten kosten_;
    std::string supervisorHash_;
    std::string masterHash_;
};

}  // namespace shell
