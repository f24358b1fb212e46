/*
 * Supplies the shared single editor with the hybrid controller's particulars: model files, one
 * block to read and write, and service mode around a write. The image consists of 16-bit words,
 * while the pieces are counted in bytes, so each length is twice the number of words. Service mode
 * is entered before the comparison and left after the write.
 */
#include "parameter/frm_hybrid_parameter.h"

#include <algorithm>

#include "comm/single_service_mode.h"
#include "shell/application.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

constexpr int kWoerter = 78;
constexpr std::uint8_t kLesen = 25;
constexpr std::uint8_t kSchreiben = 27;
constexpr std::int32_t kAdresse = 16;

struct HybridModell {
    int typ;
    const char* ordner;
    const char* endung;
    const char* liste;
};
constexpr HybridModell kHybridModelle[] = {
    {10, "hybrid\\t23k\\", "t23k", "Parameter_T23K"},
    {11, "hybrid\\zw23_17\\", "zw2317", "Parameter_ZW23_17"},
    {12, "hybrid\\zw23_17KQaezt\\", "zw2317KQaezt", "Parameter_ZW23_17KQaezt"},
};

// Gives nullptr for a type outside 10..12, and Dateien then returns empty names.
const HybridModell* HybridModellVon(int typ) {
    for (const HybridModell& m : kHybridModelle)
        if (m.typ == typ) return &m;
    return nullptr;
}

}  // namespace

hybridParameter::hybridParameter(ui::App& app, shell::Anwendung& anwendung)
    : Einzeleditor(app, anwendung, "hybridParameter") {}

void hybridParameter::TypEinrichten() { p_.abbilder.HybridParameterAnzahl = kWoerter; }

Einzeleditor::Modelldateien hybridParameter::Dateien() const {
    const HybridModell* m = HybridModellVon(p_.auswahl.MaschinenTypAuswahl);
    if (!m) return {};
    return {m->ordner, m->endung, ListenPfad(p_, "Hybrid\\", m->liste)};
}

Leseauftrag hybridParameter::Listenauftrag() const {
    Leseauftrag a;
    a.art = Listenart::Hybrid;
    return a;
}

void hybridParameter::StandardwerteAnlegen() {
    for (int i = 0; i < kWoerter; ++i) p_.abbilder.HybridWerte[static_cast<std::size_t>(i)] = 0;
}

std::vector<Einzeleditor::Stueck> hybridParameter::Lesestuecke() const {
    return {{0, 2 * kWoerter, kAdresse, kLesen}};
}

// Only words the read covers are written: a 79th list record takes no entry.
std::vector<Einzeleditor::Stueck> hybridParameter::Schreibstuecke() const {
    // A shorter list shortens the write: 40 rows send 80 bytes, while the read always fetches all
    // 156.
    return {{0, 2 * std::min(ListenZeilen, kWoerter), kAdresse, kSchreiben}};
}

bool hybridParameter::Skaliert(int zeile) const {
    return (zeile >= 10 && zeile <= 13) || zeile == 31 || zeile == 32;
}

bool hybridParameter::ServiceVorVergleich(std::uint64_t /*start*/) {
    // Software 18 and older is written without service mode, and a mode already on is not
    // requested again.
    if (p_.module.SingleModulVersion[0] > 18 && p_.modus.ServiceModusAktiv != kWahr) {
        Status(Text(11, 1) + " " + Text(40, 2), Statuszeile.BackColor());
        comm::HybridServiceModusEin(p_, a_.Loop());
    }
    // The result of the switch is not looked at, so the comparison goes ahead in either case.
    return true;
}

void hybridParameter::ServiceNachSchreiben() {
    // Tests the flag rather than the software version, so service mode switched on earlier is
    // ended here as well.
    if (Gesetzt(p_.modus.ServiceModusAktiv)) comm::HybridServiceModusAus(p_, a_.Loop());
}

}  // namespace parameter
