/*
 * Finds the display name of a measured-value code in two steps. The lower-cased file name is first
 * reduced to a model name through the key table, then that model name selects a channel table,
 * which is searched for the code. Whatever fails on the way ends in a generic name built from the
 * number, so a caller gets a non-empty text for any input. All tables are constant, and the
 * lookups keep nothing between calls.
 */
#include "diagnostics/channel_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string_view>

namespace diagnostics {

namespace {

struct KanalnamenEintrag {
    std::int32_t code;
    // UTF-8 text with the non-ASCII bytes written as escapes. A literal is split after an escape
    // when a hex digit follows, as in "\xB0" "C]", because the escape would otherwise swallow the
    // C.
    const char* name;
};

// Standard tester on the machines of the keys "tv260470" and "dorvanix".
constexpr KanalnamenEintrag kKanalnamenA[] = {
    {150, "Batteriespannung [mV]"},
    {151, "Strom Fahrmotor [A]"},
    {152, "Strom B\xC3\xBCrste [A]"},
    {153, "Strom Turbine [A]"},
    {154, "Strom HM B\xC3\xBCrstenkopf [A]"},
    {155, "Strom HM Saugbalken [A]"},
    {156, "Strom HM KehrKopf VKW [A]"},
    {157, "Strom B\xC3\xBCrste VKW [A]"},
    {158, "Strom Seitenbesen VKW [A]"},
    {159, "Strom Sauggebl\xC3\xA4se VKW [A]"},
    {160, "Temperatur Fahrmodul [\xC2\xB0" "C]"},
    {161, "Temperatur Cleanmodul-1 [\xC2\xB0" "C]"},
    {162, "Temperatur Hubmodul-1 [\xC2\xB0" "C]"},
    {163, "Temperatur Zubeh\xC3\xB6rmodul [\xC2\xB0" "C]"},
    {164, "Temperatur Cleanmodul-2 [\xC2\xB0" "C]"},
    {165, "Temperatur Hubmodul-2 [\xC2\xB0" "C]"},
    {166, "Gas-Poti Spannung [V]"},
    {167, "Strom L\xC3\xBC" "fter [A]"},
    {168, "Strom Walze-1 [A]"},
    {169, "Strom Walze-2 [A]"},
    {170, "Digitalwerte-1 [Bit]"},
    {171, "Digitalwerte-2 [Bit]"},
    {175, "Batterie Ladezustand [%]"},
    {176, "Betriebsminuten Fahrmotor [min]"},
    {177, "Betriebsminuten Bremse [min]"},
    {178, "Last-Spannung [V]"},
    {179, "Bus-Spannung [V]"},
    {180, "Motor-Spannung [Vrms]"},
    {181, "Boost-Spannung [Vrms]"},
    {182, "Feld Frequenz [Hz]"},
    {183, "Encoder Frequenz [Hz]"},
    {184, "Slip Frequenz [Hz]"},
    {185, "Brems-Strom [A]"},
    {186, "Temperatur Motor [\xC2\xB0" "C]"},
    {187, "Geschwindigkeit [km/h]"},
    {188, "Fahrgeber Enable Schalter [Dig]"},
};

// The sweeper of the key "zw310350".
constexpr KanalnamenEintrag kKanalnamenB[] = {
    {150, "Batteriespannung [mV]"},
    {151, "Strom Fahrmotor [A]"},
    {152, "Strom Kehrwalze [A]"},
    {153, "Strom Turbine [A]"},
    {154, "Strom rechter SB [A]"},
    {155, "Strom linker SB [A]"},
    {160, "Temperatur Fahrmodul [\xC2\xB0" "C]"},
    {161, "Temperatur Cleanmodul [\xC2\xB0" "C]"},
    {163, "Temperatur Zubeh\xC3\xB6rmodul [\xC2\xB0" "C]"},
    {166, "Gas-Poti Spannung [V]"},
    {167, "Strom L\xC3\xBC" "fter [A]"},
    {170, "Digitalwerte-1 [Bit]"},
    {171, "Digitalwerte-2 [Bit]"},
};

// The Dravlon compact controllers (keys "t13", "t17", "t21").
constexpr KanalnamenEintrag kKanalnamenC[] = {
    {128, "Fahrgeberpoti [%]"},
    {129, "Batteriespannung [1/10V]"},
    {131, "Fahrmotorstrom [A]"},
    {132, "Strom Kehrwalze [A]"},
    {133, "Strom Saugturbine [A]"},
    {134, "Geschwindigkeit [0,1 km/h]"},
    {135, "Digitalwerte"},
    {136, "T0 [\xC2\xB0" "C]"},
    {137, "T1 [\xC2\xB0" "C]"},
    {138, "T2 [\xC2\xB0" "C]"},
    {139, "T3 [\xC2\xB0" "C]"},
    {140, "PWM Turbine [%]"},
    {148, "Sonar1 []"},
    {149, "Sonar2 []"},
};

struct Modellschluessel {
    // Must be lower case, since it is compared with the lower-cased file name.
    std::string_view schluessel;  // searched in the file name, first match wins
    std::string_view modellname;
};

// Row order decides when a name holds several keys, not their position in the name:
// "t13_dorvanix.txt" matches the "dorvanix" row first and gets table A.
constexpr Modellschluessel kModellschluessel[] = {
    {"tv260470", "mwdateitv260470.txt"}, {"dorvanix", "mwdateidorvanix.txt"},
    {"zw310350", "mwdateizw310350.txt"}, {"t13", "mwdateidravlon.txt"},
    {"t17", "mwdateidravlon.txt"},       {"t21", "mwdateidravlon.txt"},
};

struct Modelltabelle {
    std::string_view modellname;
    std::span<const KanalnamenEintrag> tabelle;
};

// Joined to the key table by the exact model name, so both spellings must agree; a mismatch would
// leave that model's codes with generic names. Two models share table A.
const Modelltabelle kModelltabellen[] = {
    {"mwdateitv260470.txt", kKanalnamenA},
    {"mwdateidorvanix.txt", kKanalnamenA},
    {"mwdateizw310350.txt", kKanalnamenB},
    {"mwdateidravlon.txt", kKanalnamenC},
};

std::string KanalnameKlein(std::string_view text) {
    // Works on a copy, byte by byte. The lambda takes unsigned char because std::tolower is
    // undefined for negative values, which bytes of umlauts can be where char is signed.
    std::string klein(text);
    std::transform(klein.begin(), klein.end(), klein.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return klein;
}

}  // namespace

std::string KanalnameNachDatei(const std::string& dateiname, std::int32_t code) {
    std::string modell = KanalnameKlein(dateiname);
    for (const Modellschluessel& m : kModellschluessel) {
        // Without a hit, modell keeps the whole lower-cased file name, which is how
        // "mwdateidravlon.txt", holding none of the keys, still finds its table below.
        if (modell.find(m.schluessel) != std::string::npos) {
            modell = std::string(m.modellname);
            break;
        }
    }
    for (const Modelltabelle& t : kModelltabellen) {
        if (t.modellname != modell) continue;
        for (const KanalnamenEintrag& e : t.tabelle) {
            if (e.code == code) return e.name;
        }
        break;
    }
    // The blank stands where a minus sign would: -5 gives "Messwertindex-5".
    return "Messwertindex" + std::string(code < 0 ? "" : " ") + std::to_string(code);
}

}  // namespace diagnostics
