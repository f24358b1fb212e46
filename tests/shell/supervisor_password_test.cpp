// The supervisor password is kept only as salted hashes; the master password has a setting of
// its own; a clear-text value from an older settings file is rewritten as its hash.
#include "shell/supervisor_password.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "shell/settings_keys.h"
#include "tests/platform/temp_folder.h"

namespace {

using shell::Passwortpruefung;
using shell::Supervisorpasswort;
namespace einstellung = shell::einstellung;

// Runs the supervisor password object against a real settings store in a temporary folder. Tests
// seed or read raw settings through Setzen and Lesen, call BeimStartLesen, which fills in or
// converts the stored values, and then check entries with Pruefen. A second object on the same
// store stands for a program restart, so whatever it knows must have come from the settings.
class SupervisorPasswordTest : public ::testing::Test {
protected:
    std::string Lesen(std::string_view schluessel) {
        return store.GetSetting(einstellung::kAnwendung, einstellung::kSektion, schluessel);
    }
    void Setzen(std::string_view schluessel, std::string_view wert) {
        (void)store.SaveSetting(einstellung::kAnwendung, einstellung::kSektion, schluessel, wert);
    }

    // Declaration order matters: the store is built from the folder's path and the password object
    // from the store, and destruction runs in reverse.
    TempFolder home;
    platform::SettingsStore store{home.path() / "settings"};
    Supervisorpasswort passwort{store, shell::Hashkosten::Minimal()};
};

TEST_F(SupervisorPasswordTest, FirstStartWritesTwoHashesOfTheMasterPassword) {
    const std::string hash = passwort.BeimStartLesen();
    EXPECT_EQ(hash, Lesen(einstellung::kSupervisorPasswort));
    const std::string master = Lesen(einstellung::kMasterPasswort);
    EXPECT_TRUE(Supervisorpasswort::IstHash(hash));
    EXPECT_TRUE(Supervisorpasswort::IstHash(master));
    EXPECT_NE(hash, master);  // salted
    // Both hashes match this entry here, and the answer is Supervisor: that role wins over Master.
    EXPECT_EQ(passwort.Pruefen("wexna"), Passwortpruefung::Supervisor);
    EXPECT_EQ(passwort.Pruefen("Wexna"), Passwortpruefung::Abgelehnt);
    EXPECT_EQ(passwort.Pruefen(""), Passwortpruefung::Abgelehnt);

    // A second start keeps the hashes.
    Supervisorpasswort zweiter(store, shell::Hashkosten::Minimal());
    // Hashing again would draw a new salt and give a different string, so equality proves that the
    // stored value was kept.
    EXPECT_EQ(zweiter.BeimStartLesen(), hash);
    EXPECT_EQ(Lesen(einstellung::kMasterPasswort), master);
}

TEST_F(SupervisorPasswordTest, ChangingThePasswordKeepsTheMasterPassword) {
    std::string programmKopie = passwort.BeimStartLesen();
    // An empty new password is refused with false. A successful change also replaces the caller's
    // copy with the new hash, as checked below.
    EXPECT_FALSE(passwort.Aendern("", programmKopie));
    EXPECT_TRUE(passwort.Aendern("geheim 7", programmKopie));
    EXPECT_EQ(programmKopie, Lesen(einstellung::kSupervisorPasswort));
    EXPECT_EQ(Lesen(einstellung::kSupervisorPasswort).find("geheim"), std::string::npos);
    EXPECT_EQ(passwort.Pruefen("geheim 7"), Passwortpruefung::Supervisor);
    // The supervisor hash no longer matches the first password, but the untouched master hash
    // does, so the same entry now counts as Master.
    EXPECT_EQ(passwort.Pruefen("wexna"), Passwortpruefung::Master);
    EXPECT_EQ(passwort.Pruefen("geheim"), Passwortpruefung::Abgelehnt);

    Supervisorpasswort nachNeustart(store, shell::Hashkosten::Minimal());
    nachNeustart.BeimStartLesen();
    EXPECT_EQ(nachNeustart.Pruefen("geheim 7"), Passwortpruefung::Supervisor);
}

TEST_F(SupervisorPasswordTest, AClearTextValueIsRewrittenAsItsHash) {
    Setzen(einstellung::kSupervisorPasswort, "alt123");
    Setzen(einstellung::kMasterPasswort, "meister");
    passwort.BeimStartLesen();
    EXPECT_TRUE(Supervisorpasswort::IstHash(Lesen(einstellung::kSupervisorPasswort)));
    EXPECT_TRUE(Supervisorpasswort::IstHash(Lesen(einstellung::kMasterPasswort)));
    EXPECT_EQ(passwort.Pruefen("alt123"), Passwortpruefung::Supervisor);
    EXPECT_EQ(passwort.Pruefen("meister"), Passwortpruefung::Master);
    // The built-in first-start password is not accepted once both settings hold values of their
    // own.
    EXPECT_EQ(passwort.Pruefen("wexna"), Passwortpruefung::Abgelehnt);
}

TEST_F(SupervisorPasswordTest, TheRefusedValueIsRefusedEvenWhenStored) {
    Setzen(einstellung::kSupervisorPasswort, "QRT-M");
    Setzen(einstellung::kMasterPasswort, "QRT-M");
    passwort.BeimStartLesen();
    // The value sits in both settings, so a match through either role would show up here.
    EXPECT_EQ(passwort.Pruefen("QRT-M"), Passwortpruefung::Abgelehnt);
}

}  // namespace
