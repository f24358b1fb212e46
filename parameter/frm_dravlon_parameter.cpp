/*
 * Supplies the shared single editor with what is particular to the Dravlon controller: file names,
 * list options, the pieces to read and write, and the service mode around a write. Machine type,
 * route (CAN or serial) and supervisor mode decide nearly everything, and they are looked up in
 * the program state at each call. ParameterLaenge is the exception: it is settled in
 * TypEinrichten, and the read pieces and the segment check both depend on it. Controller addresses
 * start at 16, so an image offset is the address less 16.
 */
#include "parameter/frm_dravlon_parameter.h"

#include "comm/live_counters.h"
#include "comm/single_service_mode.h"
#include "shell/application.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

struct Modell {
    int typ;
    const char* liste;
    const char* ordner;
    const char* endung;
};
constexpr Modell kModelle[] = {
    {30, "Parameter_T13N", "t13n\\", "t13n"}, {31, "Parameter_T13F", "t13f\\", "t13f"},
    {32, "Parameter_T17F", "t17f\\", "t17f"}, {33, "Parameter_T19K", "t19k\\", "t19k"},
    {34, "Parameter_T21F", "t21f\\", "t21f"}, {35, "Parameter_T310F", "t310f\\", "t310f"},
};

// Gives nullptr for a type outside 30..35; the callers test for it and then hand back empty names.
const Modell* ModellVon(int typ) {
    for (const Modell& m : kModelle)
        if (m.typ == typ) return &m;
    return nullptr;
}

// A run of bytes by controller address, not by image offset. The gaps between the runs are
// addresses that a write leaves alone.
struct Segment {
    std::int32_t adresse;
    int anzahl;
};
// Segments 4..6 of the serial route need supervisor mode.
constexpr Segment kCan[] = {{16, 4}, {22, 26}, {50, 61}, {110, 33}, {144, 64}, {208, 48}};
constexpr Segment kSeriell[] = {{16, 1}, {19, 29}, {50, 61}, {110, 18}, {159, 30}, {190, 64}};

}  // namespace

DravlonParameter::DravlonParameter(ui::App& app, shell::Anwendung& anwendung)
    : Einzeleditor(app, anwendung, "DravlonParameter") {}

void DravlonParameter::TypEinrichten() {
    if (ModellVon(p_.auswahl.MaschinenTypAuswahl)) p_.auswahl.CrcAnzahl = 32;
    // Once the window is active the length stays, even if supervisor mode or the route changes, so
    // grid and pieces keep matching the image.
    if (!Aktiviert)
        ParameterLaenge =
            Gesetzt(p_.shell.SupervisorAktiv) || Gesetzt(p_.verbindung.CanGewuenscht) ? 238 : 128;
}

Einzeleditor::Modelldateien DravlonParameter::Dateien() const {
    const Modell* m = ModellVon(p_.auswahl.MaschinenTypAuswahl);
    if (!m) return {};
    const std::string liste =
        Gesetzt(p_.verbindung.CanGewuenscht) ? CanListe() : ListenPfad(p_, "Dravlon\\", m->liste);
    return {std::string("dravlon\\") + m->ordner, m->endung, liste};
}

std::string DravlonParameter::CanListe() const {
    const Modell* m = ModellVon(p_.auswahl.MaschinenTypAuswahl);
    return m ? ListenPfad(p_, "Dravlon\\", std::string(m->liste) + "_CAN") : "";
}

Leseauftrag DravlonParameter::Listenauftrag() const {
    Leseauftrag a;
    a.art = Listenart::Dravlon;
    a.crcAnzahl = 32;
    a.canGewuenscht = Gesetzt(p_.verbindung.CanGewuenscht);
    return a;
}

// The CAN library reads the descriptions from the CAN list itself.
void DravlonParameter::ListeGelesen() {
    CanListenPfad = CanListe();
    p_.auswahl.DravlonParameterliste = CanListenPfad;
    CanListeUebergeben(CanListenPfad);
}

std::vector<Einzeleditor::Stueck> DravlonParameter::Lesestuecke() const {
    const std::uint8_t code = Lesecode();
    std::vector<Stueck> stuecke;
    // 128 bytes give two chunks of 64; 238 bytes give three of 64 and one of 46, at addresses 16,
    // 80, 144 and 208.
    for (int von = 0; von < ParameterLaenge; von += 64)
        stuecke.push_back({von, std::min(64, ParameterLaenge - von), 16 + von, code});
    return stuecke;
}

// Only segments that lie within the image go out: the sixth CAN segment (image bytes
// 192..239) reaches beyond the 238 bytes and is never sent.
std::vector<Einzeleditor::Stueck> DravlonParameter::Schreibstuecke() const {
    const bool can = Gesetzt(p_.verbindung.CanGewuenscht);
    const std::uint8_t code = Schreibcode();
    std::vector<Stueck> stuecke;
    for (int i = 0; i < 6; ++i) {
        Segment s = can ? kCan[i] : kSeriell[i];
        // Type 33 takes one byte more, addresses 16..20. The segment is a copy, so the table
        // itself stays unchanged.
        if (can && i == 0 && p_.maschine.Maschinentyp == 33) s.anzahl = 5;
        if (!can && i >= 3 && !Gesetzt(p_.shell.SupervisorAktiv)) continue;
        const int von = s.adresse - 16;
        // The last serial segment just fits: 190 - 16 + 64 = 238. With an image of 128 bytes the
        // segment at 159 is already left out, since 143 + 30 = 173.
        if (von + s.anzahl > ParameterLaenge) continue;
        stuecke.push_back({von, s.anzahl, s.adresse, code});
    }
    return stuecke;
}

// Segments 3 and 4 of either route reach into the counters at 110.
std::optional<Einzeleditor::Stueck> DravlonParameter::Zaehlerstueck() const {
    // The length follows the connected machine's type, not the selected one, because the number of
    // counters depends on it.
    return Stueck{comm::LiveZaehlerAdresse - 16,
                  comm::LiveZaehlerLaenge * comm::LiveZaehlerAnzahl(p_.maschine.Maschinentyp),
                  comm::LiveZaehlerAdresse, Lesecode()};
}

// In supervisor mode rows 176..191 show their byte as a character.
std::string DravlonParameter::Einheit(int zeile) const {
    if (Gesetzt(p_.shell.SupervisorAktiv) && zeile >= 176 && zeile <= 191) {
        const std::uint8_t b = Byte(zeile);
        // Only printable ASCII, 32..126, is shown; other bytes give an empty unit instead of a
        // control character.
        return b >= 32 && b < 127 ? std::string(1, static_cast<char>(b)) : std::string();
    }
    return Einzeleditor::Einheit(zeile);
}

void DravlonParameter::VorErstemStueck() {
    // With service mode already on, neither the message nor the switch is repeated.
    if (Gesetzt(p_.modus.ServiceModusAktiv)) return;
    Status(Text(11, 1) + " " + Text(40, 2), Statuszeile.BackColor());
    // The write goes on whatever the controller reports.
    comm::DravlonServiceModusEin(p_, a_.Loop());
}

void DravlonParameter::ServiceNachSchreiben() {
    // Looks only at the flag, so a mode that was on before the write is ended here too.
    if (Gesetzt(p_.modus.ServiceModusAktiv)) comm::DravlonServiceModusAus(p_, a_.Loop());
}

}  // namespace parameter
