/*
 * Carries out the service requests as sequences that block their caller while the loop waits for
 * the machine. Schreiben and Lesen post into the shared mailbox and return when the request has
 * ended; read bytes are then in postfach.LeseDaten, and KommAbbruch tells whether the request was
 * cut. Plain writes go through EinfacheSchreibfolge. The STM32 and Dravlon counter resets have
 * their own order of steps, because service mode must be on before their requests are posted.
 */
#include "shell/special_functions.h"

#include <array>
#include <string>
#include <vector>

#include "comm/mailbox_sharing.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "comm/single_service_mode.h"
#include "platform/vendor/dlnex_library.h"
#include "shell/library_path.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace shell {

using namespace state;

namespace {
constexpr std::uint8_t kSchreiben16 = 11;  // 16-bit write
constexpr std::uint8_t kSchreiben8 = 13;   // 8-bit write
constexpr std::uint8_t kLesen8 = 7;        // 8-bit read
}  // namespace

// Both indexes are checked by at(), so a wrong number throws instead of reading past the table.
// Text(6, 13) reads Texte[6][13].
const std::string& Spezialfunktionen::Text(int index, int gruppe) const {
    return p_.texte.Texte.at(static_cast<std::size_t>(index)).at(static_cast<std::size_t>(gruppe));
}

bool Spezialfunktionen::Abgebrochen() const { return p_.postfach.KommAbbruch == 1; }

// The line is taken before posting and given back after the wait, whatever its outcome, so no
// return may be put between the two. The offline test mode counts as success here, because a
// simulated write leaves no data for the caller to use.
bool Spezialfunktionen::Schreiben(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                                  std::span<const std::uint8_t> daten) {
    Kommandopostfach& m = p_.postfach;
    comm::LeitungBelegen(p_);
    comm::SchreibenPosten(p_, code, modul, adresse, daten);
    const comm::Warteergebnis e = comm::KommandoAbwarten(
        p_, loop_, {comm::Kommandocodes::MitFolgeschritten(code), &m.SchreibFertig, {}});
    comm::LeitungFreigeben(p_);
    return e == comm::Warteergebnis::Fertig || e == comm::Warteergebnis::OfflineTestmodus;
}

// Unlike Schreiben, the offline test mode gives false: no answer has arrived, so LeseDaten must
// not be taken as the result of this read.
bool Spezialfunktionen::Lesen(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                              std::int16_t anzahl) {
    Kommandopostfach& m = p_.postfach;
    comm::LesenPosten(p_, code, modul, adresse, anzahl);
    return comm::KommandoAbwarten(
               p_, loop_, {comm::Kommandocodes::MitFolgeschritten(code), &m.LeseFertig, {}}) ==
           comm::Warteergebnis::Fertig;
}

// Anything but a yes ends the routine before a request is posted. The info is hidden before the
// result is shown, as the result waits for the technician. After an abort the result text is left
// out.
void Spezialfunktionen::EinfacheSchreibfolge(const std::string& frage, const std::string& info,
                                             std::uint8_t code, std::uint8_t modul,
                                             std::int32_t adresse,
                                             std::span<const std::uint8_t> daten,
                                             const std::string& ergebnis) {
    if (!d_.Frage(frage)) return;
    d_.Info(info);
    Schreiben(code, modul, adresse, daten);
    d_.InfoAusblenden();
    if (!Abgebrochen()) d_.Ergebnis(ergebnis);
}

void Spezialfunktionen::WartungszaehlerRuecksetzen() {
    // Six bytes make three 16-bit values, low byte first. They stay 0 unless the supervisor is
    // active; then each value takes the developer setting: low 10 and high 2 give 10, 2, 10, 2,
    // 10, 2, which is 522 three times.
    std::array<std::uint8_t, 6> daten{};
    if (Gesetzt(p_.shell.SupervisorAktiv)) {
        for (std::size_t i = 0; i < daten.size(); i += 2) {
            daten[i] = p_.entwickler.WartungResetLow;
            daten[i + 1] = p_.entwickler.WartungResetHigh;
        }
    }
    EinfacheSchreibfolge(Text(6, 13), Text(7, 13), kSchreiben16, 0, 561, daten, Text(8, 13));
}

void Spezialfunktionen::HybridmodulWartungszaehlerRuecksetzen() {
    // Two 16-bit values: the first stays 0 even for the supervisor, and only the second takes the
    // developer setting.
    std::array<std::uint8_t, 4> daten{};
    if (Gesetzt(p_.shell.SupervisorAktiv)) {
        daten[2] = p_.entwickler.WartungResetLow;
        daten[3] = p_.entwickler.WartungResetHigh;
    }
    EinfacheSchreibfolge(Text(6, 13), Text(7, 13), kSchreiben16, 0, 600, daten, Text(8, 13));
}

void Spezialfunktionen::KopfStm32WartungszaehlerRuecksetzen() {
    if (!d_.Frage(Text(6, 13))) return;
    const Modusflags& modus = p_.modus;
    if (!Gesetzt(modus.ServiceModusAktiv)) {
        comm::ServiceModusEin(p_);
        // Service mode comes with the next status answers; a lost link ends the wait too.
        loop_.WaitUntil([&] {
            return Gesetzt(modus.ServiceModusAktiv) || Abgebrochen() || p_.verbindung.Online == 0;
        });
        // Without service mode nothing is written. The info is not yet on screen at this point, so
        // there is nothing to hide.
        if (!Gesetzt(modus.ServiceModusAktiv)) return;
    }
    d_.Info(Text(7, 13));
    static constexpr std::array<std::uint8_t, 3> kNullen{};
    Schreiben(kSchreiben16, 1, 600, kNullen);
    // Runs after a failed write as well, and also when service mode was already on before this
    // routine began.
    d_.ServiceModusAus();
    d_.InfoAusblenden();
    if (!Abgebrochen()) d_.Ergebnis(Text(8, 13));
}

void Spezialfunktionen::DravlonWartungszaehlerRuecksetzen() {
    // The address to read depends on the connection: 139 over CAN, otherwise 126. The write below
    // goes to 122 in both cases.
    const std::int32_t leseAdresse = Gesetzt(p_.verbindung.CanAktiv) ? 139 : 126;
    if (!d_.Frage(Text(6, 13))) return;
    d_.Info(Text(7, 13));
    if (!Gesetzt(p_.modus.ServiceModusAktiv)) comm::DravlonServiceModusEin(p_, loop_);

    static constexpr const char* kListen[] = {"Parameter_T13N", "Parameter_T13F",
                                              "Parameter_T17F", "Parameter_T19K",
                                              "Parameter_T21F", "Parameter_T310F"};
    const int typ = p_.maschine.Maschinentyp;
    // The range check keeps the index inside the six names: type 32 takes kListen[2] and gives a
    // path ending in Parameter_T17F_CAN.txt. For a type outside 30 to 35 the list chosen earlier
    // stays in force.
    if (typ >= 30 && typ <= 35) {
        p_.auswahl.DravlonParameterliste = p_.pfade.SprachPfad + p_.sprache.SprachOrdner +
                                           "Parameterlisten\\Dravlon\\" + kListen[typ - 30] +
                                           "_CAN." + "txt";
    }
    if (Gesetzt(p_.verbindung.CanAktiv)) {
        // When no bytes come back for the path, the library still gets its two calls, with an
        // empty description.
        const std::vector<std::uint8_t> bytes =
            BibliotheksPfad(p_.auswahl.DravlonParameterliste).value_or(std::vector<std::uint8_t>{});
        d_.Dlnex().DLNEX_ConvClearParameterList();
        d_.Dlnex().DLNEX_ConvAddParameterDescription(bytes, 0);
    }

    const std::uint8_t kopf = p_.module.KopfAdresse;
    const bool gelesen = Lesen(kLesen8, kopf, leseAdresse, 2);
    if (Abgebrochen()) {
        d_.InfoAusblenden();
        return;
    }
    // Offline nothing was read, and nothing is written either.
    if (gelesen || Gesetzt(p_.verbindung.OfflineTestmode)) {
        // The two bytes just read are written back behind two zero bytes: an answer of 5 and 1 is
        // sent as 0, 0, 5, 1.
        const std::array<std::uint8_t, 4> daten{0, 0, p_.postfach.LeseDaten[0],
                                                p_.postfach.LeseDaten[1]};
        Schreiben(kSchreiben8, kopf, 122, daten);
    }
    // Switching off needs the machine, so it is skipped when the channel is closed or service mode
    // is not on.
    if (d_.KanalOffen() && Gesetzt(p_.modus.ServiceModusAktiv))
        comm::DravlonServiceModusAus(p_, loop_);
    d_.InfoAusblenden();
    if (!Abgebrochen()) d_.Ergebnis(Text(8, 13));
}

void Spezialfunktionen::KopfStm32EepromStandard() {
    static constexpr std::array<std::uint8_t, 2> kNullen{};
    EinfacheSchreibfolge(Text(16, 5), Text(15, 5), kSchreiben16, 1, 700, kNullen, Text(13, 5));
}

void Spezialfunktionen::DravlonEepromStandard() {
    static constexpr std::array<std::uint8_t, 2> kBefehl{64, 101};
    EinfacheSchreibfolge(Text(16, 5), Text(11, 13), kSchreiben8, p_.module.KopfAdresse, 2, kBefehl,
                         Text(12, 13));
}

void Spezialfunktionen::RfidTagKopieren() {
    // Only the STM32 head has the copy function at module 1, address 405.
    if (p_.maschine.Steuerungsfamilie != 5) return;
    // Checked before the question, so the technician is not asked to confirm a copy that cannot
    // start.
    if (p_.verbindung.Online != 1) {
        d_.NichtVerbunden(Text(1, 1));
        return;
    }
    if (!d_.Frage("RFID Schlüssel kopieren?")) return;
    d_.Info("RFID-Tag wird kopiert, Displayanweisungen beachten");
    static constexpr std::array<std::uint8_t, 2> kNullen{};
    Schreiben(kSchreiben16, 1, 405, kNullen);
    // No result box follows: the info has already sent the technician to the machine's display.
    d_.InfoAusblenden();
}

}  // namespace shell
