/*
 * Turns the list of incomplete runs into one text and back. SchreiblaeufeAlsEinstellung joins
 * eight fields per run with tabs and the runs with line feeds; SchreiblaeufeAusEinstellung splits
 * along the same characters and hands each line to LaufLesen, which yields a run only if the
 * fields it checks are valid. Both directions share the name tables and rely on the same field
 * order, so changing either can make values already stored unreadable.
 */
#include "shell/unfinished_runs_setting.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

namespace shell {

using state::Schreiblauf;
using state::Schreiblaufart;
using state::Zaehlart;

namespace {

constexpr char kFeldTrenner = '\t';
constexpr char kZeilenTrenner = '\n';
constexpr std::size_t kFelder = 8;

// The names the setting gives the kinds: written out, so that a person can read the file.
constexpr std::array<std::pair<Schreiblaufart, std::string_view>, 3> kLaufartNamen{{
    {Schreiblaufart::Parameterblock, "Parameterblock"},
    {Schreiblaufart::Download, "Download"},
    {Schreiblaufart::Werkarchiv, "Werkarchiv"},
}};
constexpr std::array<std::pair<Zaehlart, std::string_view>, 4> kZaehlartNamen{{
    {Zaehlart::Teil, "Teil"},
    {Zaehlart::Block, "Block"},
    {Zaehlart::Modul, "Modul"},
    {Zaehlart::Prozent, "Prozent"},
}};

// A value absent from the table gives an empty name, and LaufLesen then refuses the line, since no
// table name is empty. A new kind therefore needs its table entry to survive a restart.
template <class E, std::size_t N>
std::string_view NameVon(const std::array<std::pair<E, std::string_view>, N>& tabelle, E wert) {
    for (const auto& [w, name] : tabelle)
        if (w == wert) return name;
    return {};
}

template <class E, std::size_t N>
std::optional<E> WertVon(const std::array<std::pair<E, std::string_view>, N>& tabelle,
                         std::string_view name) {
    for (const auto& [w, n] : tabelle)
        if (n == name) return w;
    return std::nullopt;
}

template <class Z>
std::optional<Z> ZahlLesen(std::string_view text) {
    Z zahl{};
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), zahl);
    // The whole field must be the number: "12x", " 5" and an empty field are refused, and so is
    // 40000 for the 16-bit target. "-1" is read.
    if (fehler != std::errc() || ende != text.data() + text.size()) return std::nullopt;
    return zahl;
}

// A field holds no separator: a caption with one keeps its words, a blank in its place.
std::string Feld(std::string_view text) {
    std::string feld(text);
    for (char& c : feld)
        if (c == kFeldTrenner || c == kZeilenTrenner || c == '\r') c = ' ';
    return feld;
}

// Empty pieces are kept, so n separators give n + 1 pieces, and a run whose last field is empty
// still counts eight. The views point into the characters behind `text`, which must outlive them.
std::vector<std::string_view> Teilen(std::string_view text, char trenner) {
    std::vector<std::string_view> teile;
    for (;;) {
        const std::size_t bei = text.find(trenner);
        teile.push_back(text.substr(0, bei));
        if (bei == std::string_view::npos) return teile;
        text.remove_prefix(bei + 1);
    }
}

std::optional<Schreiblauf> LaufLesen(std::string_view zeile) {
    const std::vector<std::string_view> f = Teilen(zeile, kFeldTrenner);
    if (f.size() != kFelder) return std::nullopt;
    const auto art = WertVon(kLaufartNamen, f[0]);
    const auto ziel = ZahlLesen<std::int16_t>(f[2]);
    const auto zaehlart = WertVon(kZaehlartNamen, f[3]);
    const auto teil = ZahlLesen<std::int32_t>(f[4]);
    const auto teile = ZahlLesen<std::int32_t>(f[5]);
    const auto abgebrochen = ZahlLesen<int>(f[6]);
    // The window must be named, because a run is looked up by it. The last field is left
    // unchecked, as `was` may be empty.
    if (!art || f[1].empty() || !ziel || !zaehlart || !teil || !teile || !abgebrochen ||
        (*abgebrochen != 0 && *abgebrochen != 1))
        return std::nullopt;
    Schreiblauf lauf;
    lauf.art = *art;
    lauf.fenster = std::string(f[1]);
    lauf.ziel = *ziel;
    lauf.zaehlart = *zaehlart;
    lauf.teil = *teil;
    lauf.teile = *teile;
    lauf.abgebrochen = *abgebrochen == 1;
    lauf.was = std::string(f[7]);
    return lauf;
}

}  // namespace

std::string SchreiblaeufeAlsEinstellung(const std::vector<Schreiblauf>& laeufe) {
    std::string wert;
    for (const Schreiblauf& l : laeufe) {
        // Each line holds seven tabs at least, so `wert` is empty only before the first run, and
        // no line feed ends the value.
        if (!wert.empty()) wert += kZeilenTrenner;
        const std::string felder[kFelder] = {std::string(NameVon(kLaufartNamen, l.art)),
                                             Feld(l.fenster),
                                             std::to_string(l.ziel),
                                             std::string(NameVon(kZaehlartNamen, l.zaehlart)),
                                             std::to_string(l.teil),
                                             std::to_string(l.teile),
                                             l.abgebrochen ? "1" : "0",
                                             Feld(l.was)};
        for (std::size_t i = 0; i < kFelder; ++i) {
            if (i > 0) wert += kFeldTrenner;
            wert += felder[i];
        }
    }
    return wert;
}

std::vector<Schreiblauf> SchreiblaeufeAusEinstellung(std::string_view wert) {
    std::vector<Schreiblauf> laeufe;
    if (wert.empty()) return laeufe;
    for (std::string_view zeile : Teilen(wert, kZeilenTrenner)) {
        if (std::optional<Schreiblauf> lauf = LaufLesen(zeile)) laeufe.push_back(std::move(*lauf));
    }
    return laeufe;
}

}  // namespace shell
