/*
 * Shows the identification entries of a single controller and polls its error byte. Aufbauen fills
 * a panel for each shown entry; Schleife then hands over to HybridSchleife, which walks the
 * entries, or to EinzelSchleife, which reads the head and, where there is one, a second node. Both
 * loops use FehlerbyteLesen, which posts a read to the shared mailbox, waits for the answer and
 * writes row 4 of the panel. The kind in art_ decides layout, captions and loop.
 */
#include "status/single_controller_view.h"

#include <utility>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "platform/vendor/dlnex_library.h"
#include "state/programm.h"

namespace status {

using namespace state;

namespace {
constexpr std::uint8_t kHybridKennung = 128;
constexpr std::uint8_t kLesenAcht = 7;  // 8-bit address read
constexpr std::uint8_t kZweiterKnoten = 2;
constexpr std::uint8_t kFehlerbyteAdresse = 4;
constexpr std::uint8_t kHybridFehlerAdresse = 2;
constexpr int kEintraege = 5;  // entries of the identification table
constexpr int kCanRevisionsauswahl = 3;
// Module names of language group 2 that caption the panels.
constexpr int kNameHybrid = 10;
constexpr int kNameKompakt = 11;
constexpr int kNameDravlonKopf = 12;
constexpr int kNameLademodul = 6;
constexpr int kNameStm32Kompakt = 43;
}  // namespace

Einzelsteuerungsansicht::Einzelsteuerungsansicht(ui::App& app, std::string name,
                                                 shell::Fensterumgebung& umgebung, Einzelart art)
    : Buskonfigurationsansicht(app, std::move(name), umgebung), art_(art) {}

std::string Einzelsteuerungsansicht::Entwurfsbeschriftung(int i) {
    return i == 0 ? std::string() : "Modul" + std::to_string(i + 1);
}

void Einzelsteuerungsansicht::Design() {
    Buskonfigurationsansicht::Design();
    for (int k = 0; k < kPanels; ++k) PanelBeschriften(k, Entwurfsbeschriftung(k));
}

int Einzelsteuerungsansicht::Hilfekontext() const {
    switch (art_) {
        case Einzelart::Hybrid: return 320;
        case Einzelart::Kompakt: return 420;
        default: return 520;
    }
}

double Einzelsteuerungsansicht::Aktivierungshoehe() const {
    // The other kinds have at most three panels and open at 0.95 * 0.6 = 0.57.
    return art_ == Einzelart::Hybrid ? 0.95 : 0.95 * 0.6;
}

int Einzelsteuerungsansicht::Panelanzahl() const {
    switch (art_) {
        // SchriftPanels uses the full 7, while Aufbauen stops after the five entries of the
        // identification table.
        case Einzelart::Hybrid: return 7;
        case Einzelart::Kompakt: return 1;
        case Einzelart::Dravlon: return 3;
        case Einzelart::Stm32Kompakt: return 2;
    }
    return 1;
}

int Einzelsteuerungsansicht::SchriftPanels() const {
    return art_ == Einzelart::Hybrid ? Panelanzahl() : 1;
}

void Einzelsteuerungsansicht::BeiGroessenaenderung() {
    // The hybrid kind positions its logo in Aufbauen instead.
    if (art_ != Einzelart::Hybrid) LogoPositionieren();
}

bool Einzelsteuerungsansicht::CanRevision() const {
    return (art_ == Einzelart::Dravlon || art_ == Einzelart::Stm32Kompakt) &&
           Gesetzt(P().verbindung.CanAktiv);
}

bool Einzelsteuerungsansicht::Gezeigt(int i) const {
    const Modultabelle& m = P().module;
    const auto e = static_cast<std::size_t>(i);
    switch (art_) {
        case Einzelart::Hybrid: {
            // Hybrid entries count only as an unbroken run: with identifiers 128, 0, 128 just
            // entry 0 is shown. That is why Aufbauen may stop at the first gap.
            for (int j = 0; j <= i; ++j) {
                if (m.SingleModulKennung[static_cast<std::size_t>(j)] == 0) return false;
            }
            return true;
        }
        case Einzelart::Kompakt: return i == 0;
        // The range test runs before the type is read. Here each entry stands alone, so a gap does
        // not hide a later one.
        case Einzelart::Dravlon: return i <= 2 && m.SingleModulTyp[e] != 0;
        case Einzelart::Stm32Kompakt: return i <= 1 && m.SingleModulTyp[e] != 0;
    }
    return false;
}

std::string Einzelsteuerungsansicht::Beschriftung(int i) const {
    const Modultabelle& m = P().module;
    const auto e = static_cast<std::size_t>(i);
    switch (art_) {
        case Einzelart::Hybrid:
            if (m.SingleModulKennung[e] == kHybridKennung) return Text(kNameHybrid, 2);
            break;
        case Einzelart::Kompakt:
            if (m.SingleModulAdresse[0] == 1) return Text(kNameKompakt, 2);
            break;
        case Einzelart::Dravlon:
            if (m.SingleModulTyp[e] == 10) return Text(kNameDravlonKopf, 2);
            if (m.SingleModulTyp[e] == 7) return Text(kNameLademodul, 2);
            break;
        case Einzelart::Stm32Kompakt:
            if (m.SingleModulTyp[e] == 13) return Text(kNameStm32Kompakt, 2);
            break;
    }
    // An unrecognised entry falls back to the caption of its position: index 1 gives "Modul2",
    // index 0 an empty caption.
    return Entwurfsbeschriftung(i);
}

bool Einzelsteuerungsansicht::ZweitesModul() const {
    const Modultabelle& m = P().module;
    // Type 7 in the second entry switches on the second read in EinzelSchleife. The address only
    // has to be non-zero, since that read goes to kZweiterKnoten.
    return (art_ == Einzelart::Dravlon || art_ == Einzelart::Stm32Kompakt) &&
           m.SingleModulAdresse[1] != 0 && m.SingleModulTyp[1] == 7;
}

bool Einzelsteuerungsansicht::Aufbauen() {
    Programm& p = P();
    const Modultabelle& m = p.module;
    if (art_ == Einzelart::Hybrid && !Minimiert()) LogoPositionieren();
    // Offline nothing is fetched, and the panels show canRevision_ as it stands, zeros at first.
    if (CanRevision() && !Gesetzt(p.verbindung.OfflineTestmode)) {
        // The library's answer code is of no use here: an untouched buffer shows zeros.
        canRevision_ = {};
        (void)U().Dlnex().DLNEX_ConvGetSWRevision(kCanRevisionsauswahl, canRevision_);
    }
    AllesVerbergen();
    const std::array<std::string, 5> beschriftungen{Text(3, 4), Text(8, 4), Text(4, 4), Text(9, 4),
                                                    Text(7, 4)};
    for (int i = 0; i < kEintraege && i < Panelanzahl(); ++i) {
        if (!Gezeigt(i)) {
            if (art_ == Einzelart::Hybrid) break;
            continue;
        }
        const auto e = static_cast<std::size_t>(i);
        PanelZeigen(i, beschriftungen);
        // The CAN revision is a single value, so every shown panel repeats it; otherwise each
        // entry shows its own version.
        Zelltext(i, 0,
                 CanRevision() ? CanRevisionstext(canRevision_)
                               : Revisionstext(m.SingleModulVersion[e]));
        Zelltext(i, 1, std::to_string(m.SingleModulAdresse[e]));
        Zelltext(i, 2, std::to_string(m.SingleModulTyp[e]));
        Zelltext(i, 3, std::to_string(m.SingleMaschinenKennung[e]));
        // Row 4 gets no value during the build; the first successful read fills it.
        PanelBeschriften(i, Beschriftung(i));
    }
    // The compact kind shows panel 0 in any case, so a false result does not mean that no panel is
    // visible.
    if (art_ == Einzelart::Hybrid) return m.SingleModulKennung[0] != 0;
    return m.SingleModulAdresse[0] != 0;
}

void Einzelsteuerungsansicht::Schleife() {
    if (art_ == Einzelart::Hybrid) {
        HybridSchleife();
    } else {
        EinzelSchleife();
    }
}

void Einzelsteuerungsansicht::EinzelSchleife() {
    while (!Gestoppt()) {
        // False ends the loop for good, here and before the second read.
        if (!WartenBisFaellig()) return;
        // The head address is taken from the module table on each round, so a changed table takes
        // effect with the next read.
        FehlerbyteLesen(0, P().module.KopfAdresse, kFehlerbyteAdresse, 1);
        // Minimised, the next read follows at once.
        if (!Minimiert()) NeuAnstossen();
        if (!ZweitesModul()) continue;
        // The second node waits for a tick of its own, so with two nodes each is read on every
        // other tick, about once a second at 500 ms.
        if (!WartenBisFaellig()) return;
        FehlerbyteLesen(1, kZweiterKnoten, kFehlerbyteAdresse, 1);
        if (!Minimiert()) NeuAnstossen();
    }
}

void Einzelsteuerungsansicht::HybridSchleife() {
    const Modultabelle& m = P().module;
    int i = 0;
    int aufbau = Aufbauten();
    for (;;) {
        if (!WartenBisFaellig()) return;
        // After a rebuild the old index may point into a different list, so the pass starts again
        // at entry 0.
        if (Aufbauten() != aufbau) {
            aufbau = Aufbauten();
            i = 0;
        }
        if (i < kEintraege && m.SingleModulKennung[static_cast<std::size_t>(i)] != 0) {
            // Entries with another identifier are passed over without a read but still counted,
            // because i later sets the window height.
            if (m.SingleModulKennung[static_cast<std::size_t>(i)] == kHybridKennung)
                FehlerbyteLesen(i, kHybridKennung, kHybridFehlerAdresse, 2);
            ++i;
            continue;
        }
        // A minimised window polls nothing until it is restored.
        if (Minimiert()) continue;
        // Here i is the number of leading entries: one gives 0.6, two to four give 0.8, five give
        // 1.0.
        HoeheAnpassen(i < 2 ? 0.6 : i < 5 ? 0.8 : 1.0);
        NeuAnstossen();
        i = 0;
    }
}

void Einzelsteuerungsansicht::FehlerbyteLesen(int panel, std::uint8_t modul, std::uint8_t adresse,
                                              int anzahl) {
    Programm& p = P();
    Kommandopostfach& pf = p.postfach;
    // Takes the answer buffer as it is at the moment of the call, so on the bus it may run only
    // after the answer has arrived. Only byte 0 is decoded, even when the hybrid kind asks for two
    // bytes.
    const auto zelleSchreiben = [&] {
        const Zellinhalt z = Fehlerbytezelle(pf.LeseDaten[0], Text(1, 4), Text(2, 4));
        Zelle(panel, 4, z.text, z.farbe);
    };
    if (Gesetzt(p.verbindung.OfflineTestmode)) {
        // Nothing is posted (the fields are set all the same); the cell shows what the answer
        // buffer holds.
        comm::LesenPosten(p, kLesenAcht, modul, adresse, anzahl);
        zelleSchreiben();
        return;
    }
    // Another window's request is pending: this tick reads nothing.
    if (pf.Kommando != comm::KommandoKeins || Gesetzt(pf.Beschaeftigt)) return;
    // A refused post leaves the cell unchanged; the loop tries again on a later tick.
    if (comm::LesenPosten(p, kLesenAcht, modul, adresse, anzahl) != comm::Postergebnis::Gepostet)
        return;
    // The command in the mailbox can move on to follow-up steps while this read is being served.
    // Comparing with kLesenAcht alone would take such a step for a lost request and end the wait
    // early.
    const comm::Kommandocodes eigene = comm::Kommandocodes::MitFolgeschritten(kLesenAcht);
    // The abort test is evaluated during the wait and captures by reference, so it sees the
    // current mailbox; the locals it uses outlive the call.
    const comm::Warteergebnis ergebnis = comm::KommandoAbwarten(
        p, U().Loop(), {comm::Kommandocodes::OhnePruefung(), &pf.LeseFertig, [&] {
                            // A counted error, the stop flag, or the request gone from the mailbox.
                            return Gestoppt() || pf.FehlerZaehler != 0 ||
                                   !eigene.Enthaelt(pf.Kommando);
                        }});
    // Only the answer to this view's own read goes into the cell.
    if (ergebnis == comm::Warteergebnis::Fertig && pf.LeseModul == modul &&
        (pf.LeseAdresse & 0xFF) == adresse) {
        // LeseAdresse is compared by its low byte only, because `adresse` has 8 bits: 0x0104
        // matches 4. After an abort or a foreign answer the cell keeps its last value.
        zelleSchreiben();
    }
}

}  // namespace status
