#include "factory/frm_hybrid_werkparameter.h"

#include "comm/command_codes.h"
#include "comm/single_service_mode.h"
#include "shell/application.h"
#include "state/programm.h"

namespace factory {

using namespace state;

namespace {

constexpr std::size_t kHybridWoerter = 78;
constexpr std::uint8_t kHybridAlteSoftware = 18;  // up to this head version: no service mode

constexpr Blockmodell kHybridWerkModelle[] = {
    {10, "hybrid\\t23k\\", "t23k"},
    {11, "hybrid\\zw23_17\\", "zw2317"},
    {12, "hybrid\\zw23_17KQaezt\\", "zw2317KQaezt"},
};

}  // namespace

hybridWerkparameter::hybridWerkparameter(ui::App& app, shell::Anwendung& anwendung)
    : Einzelblockfenster(app, anwendung, "hybridWerkparameter", kHybridWerkModelle, 10) {}

bool hybridWerkparameter::TypPasst(int maschinentyp) const {
    return maschinentyp >= 10 && maschinentyp <= 12;
}

void hybridWerkparameter::NachPruefung() {
    P().abbilder.HybridParameterAnzahl = static_cast<std::int16_t>(kHybridWoerter);
}

std::size_t hybridWerkparameter::Blocklaenge() const { return 2 * kHybridWoerter; }

platform::Bytes hybridWerkparameter::DateiInhalt(const Werkmodul& /*m*/) {
    platform::Bytes bytes;
    for (std::size_t i = 0; i < kHybridWoerter; ++i) {
        const auto wort = static_cast<std::uint16_t>(P().abbilder.HybridWerte[i]);
        bytes.push_back(static_cast<std::uint8_t>(wort & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(wort >> 8));
    }
    return bytes;
}

void hybridWerkparameter::DateiUebernehmen(const Werkmodul& /*m*/, const platform::Bytes& bytes) {
    for (std::size_t i = 0; i < kHybridWoerter; ++i)
        P().abbilder.HybridWerte[i] = bytes[2 * i] + 256 * bytes[2 * i + 1];
}

bool hybridWerkparameter::ModulblockLesen(const Werkmodul& m) {
    if (!Lesen(comm::KommandoHybridLesenAnfrage, m.adresse, kBlockAdresse,
               static_cast<std::int32_t>(Blocklaenge()))) {
        return false;
    }
    const auto& d = P().postfach.LeseDaten;
    DateiUebernehmen(m, platform::Bytes(d.begin(), d.begin() + 2 * kHybridWoerter));
    return true;
}

bool hybridWerkparameter::ArchivDateiWrite(const Werkmodul& m) {
    if (Gesetzt(P().verbindung.OfflineTestmode)) return true;
    return Schreiben(comm::KommandoHybridSchreibenAnfrage, m.adresse, kBlockAdresse,
                     DateiInhalt(m));
}

bool hybridWerkparameter::ServicemodusBetreten(bool /*archivieren*/) {
    Programm& p = P();
    if (p.module.SingleModulVersion[0] <= kHybridAlteSoftware) return !Vorbei();
    if (!Gesetzt(p.modus.ServiceModusAktiv)) {
        Status(Text(11, 1) + " " + Text(40, 2), kGruen);
        ModusWechsel = true;
        comm::HybridServiceModusEin(p, A().Loop());
        ModusWechsel = false;
    }
    // The routine sets the flag only when its write was acknowledged: otherwise no module.
    return Gesetzt(p.modus.ServiceModusAktiv) && !Vorbei();
}

void hybridWerkparameter::ServicemodusVerlassen() {
    Programm& p = P();
    // Also after Abbruch or the window's close: the run ends, the service mode goes with it.
    if (!A().Umgebung().KanalOffen() || !Gesetzt(p.modus.ServiceModusAktiv)) return;
    // Older software is left by no write, and then no normal mode ever comes to wait for.
    if (comm::HybridServiceModusAus(p, A().Loop())) AufModusWarten(p.modus.ModusNormal);
}

}  // namespace factory
