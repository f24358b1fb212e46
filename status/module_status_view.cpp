/*
 * Draws one panel per entry of the module table and keeps its status rows current. Aufbauen writes
 * captions, revision, variant and preset words; Schleife then goes through the panels, taking the
 * masks from the address table and the bits from the shared status bytes, and calls NeuAnstossen
 * only when the pass is over. Both rely on the module addresses being packed from index 0, because
 * a 0 ends the list.
 */
#include "status/module_status_view.h"

#include <utility>

#include "state/programm.h"

namespace status {

using namespace state;

namespace {
constexpr std::uint8_t kVariante2 = 2;
}  // namespace

Modulstatusansicht::Modulstatusansicht(ui::App& app, std::string name,
                                       shell::Fensterumgebung& umgebung,
                                       std::span<const Statusmodul> tabelle,
                                       std::uint8_t vergleichsadresse)
    : Buskonfigurationsansicht(app, std::move(name), umgebung),
      tabelle_(tabelle),
      vergleichsadresse_(vergleichsadresse) {}

bool Modulstatusansicht::Aufbauen() {
    const Modultabelle& m = P().module;
    AllesVerbergen();
    const std::array<std::string, 5> beschriftungen{Text(3, 4), Text(4, 4), Text(5, 4), Text(6, 4),
                                                    Text(7, 4)};
    // The module table has ten panels' worth of slots to show; further entries are dropped.
    for (int s = 0; s < kPanels && m.ModulAdresse[static_cast<std::size_t>(s)] != 0; ++s) {
        const auto i = static_cast<std::size_t>(s);
        PanelZeigen(s, beschriftungen);
        Zelltext(s, 0, Revisionstext(m.ModulVersion[i]));
        Zelltext(s, 1, HexText(m.ModulVariante[i]));
        const Statusmodul* modul = Finden(tabelle_, m.ModulAdresse[i]);
        // An unlisted address keeps its panel with revision and variant, and building goes on;
        // Schleife, however, ends its pass at such a panel.
        if (modul == nullptr) continue;
        PanelBeschriften(s, Text(modul->text, 2) + modul->zusatz);
        // StatusZeile only colours NurGruen cells, so their words have to be written here.
        if (modul->vorbelegung != Vorbelegung::Keine) {
            Zelltext(s, 2, Text(1, 4));
            Zelltext(s, 3, Text(1, 4));
        }
        if (modul->vorbelegung == Vorbelegung::Festmodul) Zelltext(s, 4, Text(2, 4));
    }
    return m.ModulAdresse[0] != 0;
}

void Modulstatusansicht::Schleife() {
    const Modultabelle& m = P().module;
    int s = 0;
    int aufbau = Aufbauten();
    for (;;) {
        if (!WartenBisFaellig()) return;
        // A new build (the view was activated again) starts the pass anew.
        if (Aufbauten() != aufbau) {
            aufbau = Aufbauten();
            s = 0;
        }
        // The kPanels test comes first so that the slot after the last panel is not read as an
        // address.
        const bool listenende = s == kPanels || m.ModulAdresse[static_cast<std::size_t>(s)] == 0;
        if (!listenende && PanelAuffrischen(s)) {
            ++s;
            continue;
        }
        // A pass cut short at an unlisted address leaves the height alone, since s is then not the
        // number of modules. Four modules give 0.6, seven 0.8, eight or more 1.0.
        if (listenende && !Minimiert()) {
            HoeheAnpassen(s < 5 ? 0.6 : s < 8 ? 0.8 : 1.0);
        }
        // A minimised window tries the end of the pass again until it is restored.
        if (Minimiert()) continue;
        NeuAnstossen();
        s = 0;
    }
}

bool Modulstatusansicht::VariantenAbweichung() const {
    const auto& v = P().module.ModulVarianteNachAdresse;
    // True when exactly one side has variant 2: 2 against 1 deviates, 1 against 3 does not.
    return (v[0] == kVariante2) != (v[vergleichsadresse_] == kVariante2);
}

bool Modulstatusansicht::PanelAuffrischen(int s) {
    const Programm& p = P();
    const Statusmodul* modul = Finden(tabelle_, p.module.ModulAdresse[static_cast<std::size_t>(s)]);
    if (modul == nullptr) return false;
    // Only a build sets the variant cell back to white.
    if (modul->variantenvergleich && VariantenAbweichung()) Zellfarbe(s, 1, kHellrot);
    bool bedingung = true;
    // Address 2 of the standard table shows a red "no" in row 2 while this version is 0, even with
    // its bit set. Rows 3 and 4 ignore the condition.
    if (modul->cleanmodul == 1) bedingung = p.module.Cleanmodul1Version != 0;
    if (modul->cleanmodul == 2) bedingung = p.module.Cleanmodul2Version != 0;
    StatusZeile(s, 2, modul->zeile2, p.modus.StatB2, bedingung);
    StatusZeile(s, 3, modul->zeile3, p.modus.StatB3, true);
    StatusZeile(s, 4, modul->zeile4, p.modus.StatB4, true);
    return true;
}

void Modulstatusansicht::StatusZeile(int s, int zeile, const Statusbit& bit,
                                     std::uint8_t statusbyte, bool bedingung) {
    if (bit.art == Zellart::NurGruen) {
        Zellfarbe(s, zeile, kHellgruen);
        return;
    }
    const bool gesetzt = bit.art == Zellart::Bit && (statusbyte & bit.maske) != 0 && bedingung;
    const std::string& ja = Text(1, 4);
    const std::string& nein = Text(2, 4);
    // A set bit is good news only in row 2. In row 3 it turns a green "yes" into a red "no", in
    // row 4 a green "no" into a red "yes".
    switch (zeile) {
        case 2: Zelle(s, zeile, gesetzt ? ja : nein, gesetzt ? kHellgruen : kHellrot); break;
        case 3: Zelle(s, zeile, gesetzt ? nein : ja, gesetzt ? kHellrot : kHellgruen); break;
        default: Zelle(s, zeile, gesetzt ? ja : nein, gesetzt ? kHellrot : kHellgruen); break;
    }
}

}  // namespace status
