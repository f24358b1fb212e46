/*
 * Moves parameter blocks between the controller, the image in memory and the bytes of a file, one
 * module at a time. IstLader splits the work: the head goes through the base window's helpers,
 * while the charger is handled here in column 2 of ParameterWerte. A load enters service mode for
 * the head, asks again in VorModul before the charger, and leaves it after the last module.
 * serviceAngefordert_ links these three steps, so that leaving does not depend on the controller's
 * report alone.
 */
#include "factory/frm_dravlon_werkparameter.h"

#include <utility>

#include "comm/command_codes.h"
#include "comm/single_service_mode.h"
#include "parameter/value_file_names.h"
#include "shell/application.h"
#include "state/programm.h"

namespace factory {

using namespace state;

namespace {

constexpr std::size_t kDravlonKopfblock = 128;
constexpr std::uint8_t kLaderKnoten = 2;
constexpr std::size_t kLaderblock = 32;  // and its checksum byte
constexpr int kDravlonMitLader = 35;
constexpr int kDravlonLangerAnfang = 33;  // its first segment takes address 20 as well
constexpr std::int32_t kLetzteAdresse = 16 + static_cast<std::int32_t>(kDravlonKopfblock) - 1;

constexpr Blockmodell kDravlonWerkModelle[] = {
    {30, "dravlon\\t13n\\", "t13n"}, {31, "dravlon\\t13f\\", "t13f"},
    {32, "dravlon\\t17f\\", "t17f"}, {33, "dravlon\\t19k\\", "t19k"},
    {34, "dravlon\\t21f\\", "t21f"}, {35, "dravlon\\t310f\\", "t310f"},
};

// The charger's files have a checksum byte; the head's none.
bool IstLader(const Werkmodul& m) { return m.form.pruefsumme != Pruefsummenbyte::Keines; }

}  // namespace

dravlonWerkparameter::dravlonWerkparameter(ui::App& app, shell::Anwendung& anwendung)
    : Einzelblockfenster(app, anwendung, "dravlonWerkparameter", kDravlonWerkModelle, 12) {}

// The filter keeps segments that end below 143, the block's last address. The ones listed end at
// 19 (20 for type 33), 47, 110 and, with CAN, 142, so they all pass; one that reached 143 would be
// dropped without a message.
std::vector<dravlonWerkparameter::Segment> dravlonWerkparameter::Kopfsegmente(int typ, bool can) {
    std::vector<Segment> alle{{16, typ == kDravlonLangerAnfang ? 5 : 4}, {22, 26}, {50, 61}};
    if (can) alle.push_back({110, 33});
    std::vector<Segment> gesendet;
    for (const Segment& s : alle)
        if (s.adresse > 0 && s.adresse + s.anzahl - 1 < kLetzteAdresse) gesendet.push_back(s);
    return gesendet;
}

bool dravlonWerkparameter::TypPasst(int maschinentyp) const {
    return maschinentyp >= 30 && maschinentyp <= 35;
}

void dravlonWerkparameter::NachPruefung() {
    P().werkparameter.DravlonWerkparameterAnzahl = static_cast<std::int16_t>(kDravlonKopfblock);
}

std::size_t dravlonWerkparameter::Blocklaenge() const { return kDravlonKopfblock; }

std::vector<Werkmodul> dravlonWerkparameter::Module(Befehl /*befehl*/) const {
    std::vector<Werkmodul> module{Kopf()};
    // Only type 35 gets a second module. Its demanded checksum is also what IstLader goes by, so
    // this form decides which branch the methods below take.
    if (Lauf().typ == kDravlonMitLader)
        module.push_back(
            {kLaderKnoten, Text(6, 2) + " ", "lad", {kLaderblock + 1, Pruefsummenbyte::Verlangt}});
    return module;
}

platform::Bytes dravlonWerkparameter::DateiInhalt(const Werkmodul& m) {
    if (!IstLader(m)) return Einzelblockfenster::DateiInhalt(m);
    platform::Bytes bytes;
    for (std::size_t i = 0; i <= kLaderblock; ++i)
        bytes.push_back(P().abbilder.ParameterWerte[i][kLaderKnoten]);
    return bytes;
}

void dravlonWerkparameter::DateiUebernehmen(const Werkmodul& m, const platform::Bytes& bytes) {
    if (!IstLader(m)) {
        Einzelblockfenster::DateiUebernehmen(m, bytes);
        return;
    }
    for (std::size_t i = 0; i <= kLaderblock; ++i)
        P().abbilder.ParameterWerte[i][kLaderKnoten] = bytes[i];
}

bool dravlonWerkparameter::ModulblockLesen(const Werkmodul& m) {
    if (!IstLader(m)) return KompaktLesen(comm::KommandoLesenAnfrage, 0, kDravlonKopfblock);
    Programm& p = P();
    if (!Lesen(comm::KommandoLesenAnfrage, kLaderKnoten, kBlockAdresse, kLaderblock + 1))
        return false;
    const auto& d = p.postfach.LeseDaten;
    // The block has to be in the image before the check, since BlockPruefsumme is given only the
    // node and the length 32. Its result is compared with byte 32 as received; on a mismatch the
    // image already holds the new bytes.
    DateiUebernehmen(m, platform::Bytes(d.begin(), d.begin() + kLaderblock + 1));
    return parameter::BlockPruefsumme(p, kLaderKnoten, kLaderblock) ==
           p.abbilder.ParameterWerte[kLaderblock][kLaderKnoten];
}

bool dravlonWerkparameter::ArchivDateiWrite(const Werkmodul& m) {
    Programm& p = P();
    if (Gesetzt(p.verbindung.OfflineTestmode)) return true;
    if (IstLader(m)) {
        platform::Bytes daten = DateiInhalt(m);
        // The file form has 33 bytes; the cut leaves the checksum byte out of the write.
        daten.resize(kLaderblock);
        return Schreiben(comm::KommandoSchreibenAnfrage, kLaderKnoten, kBlockAdresse, daten);
    }
    // Segments carry machine addresses, KompaktSchreiben wants offsets into the block: address 22
    // becomes offset 6. The first failure ends the write, with the earlier segments already sent.
    for (const Segment& s : Kopfsegmente(Lauf().typ, Gesetzt(p.verbindung.CanGewuenscht))) {
        if (!KompaktSchreiben(comm::KommandoSchreibenAnfrage,
                              static_cast<std::size_t>(s.adresse - kBlockAdresse),
                              static_cast<std::size_t>(s.anzahl))) {
            return false;
        }
    }
    return true;
}

bool dravlonWerkparameter::ServicemodusBetreten(bool archivieren) {
    Programm& p = P();
    if (Gesetzt(p.modus.ServiceModusAktiv)) return !Vorbei();
    Status(Text(11, 1) + " " + Text(40, 2), kGruen);
    if (!archivieren) {
        // The head alone: the charger's node follows before its block.
        p.auswahl.ModulTyp = 0;
        // Set before the call, because a stop can end the wait with ServiceModusAktiv still unset,
        // and ServicemodusVerlassen must then still know of the request.
        serviceAngefordert_ = true;
        comm::DravlonServiceModusEin(p, A().Loop(), [this] { return Vorbei(); });
    }
    return !Vorbei();
}

void dravlonWerkparameter::VorModul(const Werkmodul& m, bool archivieren) {
    if (!IstLader(m) || archivieren) return;
    Programm& p = P();
    // The flag may still stand for the head's service mode. It is cleared and the shared fields
    // are set to the charger before the new request goes out.
    p.modus.ServiceModusAktiv = kFalsch;
    GemeinsameFelderSetzen(m);
    Status(Text(11, 1) + " " + Text(40, 2), kGruen);
    serviceAngefordert_ = true;
    comm::DravlonServiceModusEin(p, A().Loop(), [this] { return Vorbei(); });
}

void dravlonWerkparameter::ServicemodusVerlassen() {
    Programm& p = P();
    const bool erreichbar = Gesetzt(p.verbindung.OfflineTestmode) || A().Umgebung().KanalOffen();
    // Also after Abbruch or the window's close: the run ends, the service mode goes with it.
    const bool angefordert = std::exchange(serviceAngefordert_, false);
    // Either sign is enough to leave. The request is already cleared at this point, so an
    // unreachable controller does not carry it into the next run.
    if (!erreichbar || !(angefordert || Gesetzt(p.modus.ServiceModusAktiv))) return;
    // ModulTyp is the last module's: after the charger its node leaves first.
    comm::DravlonServiceModusAus(p, A().Loop());
    AufModusWarten(p.modus.ModusNormal);
}

}  // namespace factory
