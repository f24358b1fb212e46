/*
 * Supplies the type-specific part of a single-controller parameter editor: which bytes are read
 * and written, which files and list belong to the machine type, and how a received block is
 * checked. The methods hang together through CrcAnzahl and BereichsLaenge, which TypEinrichten
 * takes from a table row. The list request, the read piece and the checksum comparison use these
 * values, so TypEinrichten has to run first after a change of type. The remaining hooks switch
 * service mode or prompt the technician, depending on one shared flag.
 */
#include "parameter/frm_kompakt_parameter.h"

#include <array>

#include "comm/single_service_mode.h"
#include "shell/application.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

constexpr std::uint8_t kKompaktLesen = 7;
constexpr std::uint8_t kKompaktSchreiben = 13;

// crcAnzahl is both the number of parameter bytes and the index of the checksum byte behind them.
// Type 20 has parameters in bytes 0 to 31, the checksum in byte 32, and a read area of bytes 0 to
// 65.
struct KompaktModell {
    int typ;
    int crcAnzahl;
    int bereich;
    const char* liste;
    const char* ordner;
    const char* endung;
};
constexpr KompaktModell kKompaktModelle[] = {
    {20, 32, 66, "Parameter_TV1318", "kompakt\\tv13_18\\", "tv1318"},
    {21, 42, 85, "Parameter_TV1213", "kompakt\\tv12_13\\", "tv1213"},
};

// Null for a type outside the table; both callers test for it.
const KompaktModell* KompaktModellVon(int typ) {
    for (const KompaktModell& m : kKompaktModelle)
        if (m.typ == typ) return &m;
    return nullptr;
}

// The built-in defaults of the parameter block.
constexpr std::array<std::uint8_t, 32> kStandard20{
    10, 100, 45,  30,  12, 12, 15,  10, 110, 123, 130, 136, 140, 158, 7, 0,
    84, 180, 185, 236, 10, 18, 216, 18, 72,  12,  27,  170, 10,  9,   0, 0};
constexpr std::array<std::uint8_t, 42> kStandard21{
    9,   100, 60, 9, 100, 60,  10,  84, 64,  15, 23, 12, 70, 15,  15, 30, 10, 110, 125, 132, 137,
    148, 158, 7,  0, 128, 182, 230, 10, 216, 18, 72, 12, 90, 176, 5,  9,  10, 13,  80,  60,  100};

}  // namespace

kompaktParameter::kompaktParameter(ui::App& app, shell::Anwendung& anwendung)
    : Einzeleditor(app, anwendung, "kompaktParameter") {}

// An unknown type changes neither value, so those of the previous type stay in force.
void kompaktParameter::TypEinrichten() {
    if (const KompaktModell* m = KompaktModellVon(p_.auswahl.MaschinenTypAuswahl)) {
        p_.auswahl.CrcAnzahl = static_cast<std::int16_t>(m->crcAnzahl);
        BereichsLaenge = m->bereich;
    }
}

int kompaktParameter::Pruefsummenzeile() const { return p_.auswahl.CrcAnzahl; }

Einzeleditor::Modelldateien kompaktParameter::Dateien() const {
    const KompaktModell* m = KompaktModellVon(p_.auswahl.MaschinenTypAuswahl);
    if (!m) return {};
    return {m->ordner, m->endung, ListenPfad(p_, "Kompakt\\", m->liste)};
}

Leseauftrag kompaktParameter::Listenauftrag() const {
    Leseauftrag a;
    a.art = Listenart::Kompakt;
    a.bereich = BereichsLaenge;
    a.crcAnzahl = Pruefsummenzeile();
    return a;
}

// Replaces the parameter bytes alone: each array is as long as its type's crcAnzahl, so the
// checksum byte and the blocks behind it keep their content.
void kompaktParameter::StandardwerteAnlegen() {
    const int typ = p_.auswahl.MaschinenTypAuswahl;
    auto& werte = p_.abbilder.KompaktWerte;
    if (typ == 20) std::copy(kStandard20.begin(), kStandard20.end(), werte.begin());
    if (typ == 21) std::copy(kStandard21.begin(), kStandard21.end(), werte.begin());
}

std::vector<Einzeleditor::Stueck> kompaktParameter::Lesestuecke() const {
    // Type 21 reads 85 bytes, addresses 16 to 100, into image bytes 0 to 84.
    return {{0, BereichsLaenge, 16, kKompaktLesen}};
}

// Image byte i lies at address 16 + i. The checksum byte and the gaps are never written, nor a
// byte the read does not cover (type 21's block 5 ends at byte 84).
std::vector<Einzeleditor::Stueck> kompaktParameter::Schreibstuecke() const {
    // bis is inclusive: block(34, 41) covers 8 bytes at address 50.
    auto block = [](int von, int bis) {
        return Stueck{von, bis - von + 1, 16 + von, kKompaktSchreiben};
    };
    // Type 21 leaves out bytes 42, 43, 52, 53, 57 and 70 to 73; byte 42 is its checksum.
    if (p_.auswahl.MaschinenTypAuswahl == 21)
        return {block(0, 41), block(44, 51), block(54, 56), block(58, 69), block(74, 84)};
    return {block(0, 31), block(34, 41), block(44, 53), block(58, 65)};
}

bool kompaktParameter::GelesenStimmt() const {
    return CrcParameter() == Maschinenbyte(Pruefsummenzeile());
}

// Returns true whether or not service mode was reached. VorErstemStueck and NachErfolg test the
// flag again and prompt the technician if it is not set.
bool kompaktParameter::ServiceVorVergleich(std::uint64_t /*start*/) {
    if (Gesetzt(p_.modus.ServiceModusAktiv)) return true;
    Status(Text(11, 1) + " " + Text(40, 2), Statuszeile.BackColor());
    comm::KompaktServiceModusEin(p_, a_.Loop());
    return true;
}

void kompaktParameter::VorErstemStueck() {
    if (!Gesetzt(p_.modus.ServiceModusAktiv)) Hinweis(Text(2, 14));
}

void kompaktParameter::NachErfolg() {
    if (!Gesetzt(p_.modus.ServiceModusAktiv)) Hinweis(Text(1, 14));
}

void kompaktParameter::ServiceNachSchreiben() {
    if (Gesetzt(p_.modus.ServiceModusAktiv)) comm::KompaktServiceModusAus(p_, a_.Loop());
}

}  // namespace parameter
