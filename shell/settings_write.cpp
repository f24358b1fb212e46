/*
 * Passes settings to the store under the tool's one title and section and words a failed write for
 * the technician.
 */
#include "shell/settings_write.h"

#include "shell/file_error_text.h"
#include "shell/settings_keys.h"
#include "state/programm.h"

namespace shell {

Einstellungsspeicherung EinstellungenSpeichern(platform::SettingsStore& store,
                                               std::span<const Einstellungswert> werte) {
    return {store.SaveSettings(einstellung::kAnwendung, einstellung::kSektion, werte)};
}

Einstellungsspeicherung EinstellungSpeichern(platform::SettingsStore& store,
                                             std::string_view schluessel, std::string_view wert) {
    // A one-element list sends the single key through the same path as a group, so title and
    // section are set in one place.
    const Einstellungswert einer[] = {{schluessel, wert}};
    return EinstellungenSpeichern(store, einer);
}

std::string Einstellungsfehlertext(const state::Programm& p, const Einstellungsspeicherung& s,
                                   std::string_view folge) {
    std::string text = MitFehlernummer(p.texte.Texte[64][1], s.fehler);
    // An empty folge adds no line break, so the message does not end in a blank second line.
    if (!folge.empty()) text += "\n" + std::string(folge);
    return text;
}

const std::string& NurBisProgrammende(const state::Programm& p) { return p.texte.Texte[65][1]; }

}  // namespace shell
