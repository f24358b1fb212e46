#pragma once
// Writing the tool's settings (the section "Einstellungen" of settings_keys.h). Every write says
// whether it was stored: the store writes its file whole or not at all, so a write that fails
// (a full disk, a folder that takes no file) leaves every key as it was. The result cannot be
// dropped unseen; a caller that gets a failure tells the technician, with the text below, and
// does not go on as if the value were kept.
#include <span>
#include <string>
#include <string_view>

#include "platform/file_error.h"
#include "platform/settings_store.h"

namespace state {
struct Programm;
}

namespace shell {

// A key and the value to store under it.
using Einstellungswert = platform::SettingValue;

// What became of a write: stored, or not with the store's error number.
struct [[nodiscard]] Einstellungsspeicherung {
    platform::FileError fehler;
    bool Gespeichert() const { return fehler.ok(); }
};

// Stores the keys in one write: all of them, or none.
Einstellungsspeicherung EinstellungenSpeichern(platform::SettingsStore& store,
                                               std::span<const Einstellungswert> werte);
Einstellungsspeicherung EinstellungSpeichern(platform::SettingsStore& store,
                                             std::string_view schluessel, std::string_view wert);

// What the technician reads when a write failed: (64, 1) with the error number, and `folge` on
// a line of its own when given.
std::string Einstellungsfehlertext(const state::Programm& p, const Einstellungsspeicherung& s,
                                   std::string_view folge = {});
// Its second line where the value stays in force for this run only: (65, 1).
const std::string& NurBisProgrammende(const state::Programm& p);

}  // namespace shell
