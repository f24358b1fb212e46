/*
 * Loads the controller's EEPROM defaults after two confirmations, saving the counters first. The
 * reads share one mailbox and run while the line is held; their texts go to the settings in one
 * write, and only then is the load command posted and waited for. A cancel is checked between the
 * steps, so a late one skips what is left. The registration makes the sequence callable by name.
 */
#include "status/eeprom_defaults.h"

#include <string>
#include <vector>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "shell/application.h"
#include "shell/settings_keys.h"
#include "shell/settings_write.h"
#include "state/programm.h"
#include "status/counter_text.h"
#include "ui/loop.h"

namespace status {

using state::Gesetzt;
using state::kFalsch;
using state::Kommandopostfach;
using state::kWahr;

void Eepromstandard::EepromStandardLaden() {
    if (!d_.Frage(Text(10, 5) + "\r" + Text(11, 5))) return;
    if (!d_.Frage(Text(12, 5))) return;
    d_.Info(Text(14, 5));

    Kommandopostfach& m = p_.postfach;
    comm::LeitungBelegen(p_);
    const bool kopfGelesen = Lesen(comm::KommandoLesen16Anfrage, 0, 512, 3);
    // The text is built at once because the next read uses the same LeseDaten. It is built after a
    // failed read too; kopfGelesen decides whether it is kept.
    const std::string kopfText = Zaehlertext(m.LeseDaten[0], m.LeseDaten[1], m.LeseDaten[2]);
    const bool cleanmodul = Gesetzt(p_.module.ModulVorhanden[2]);
    // Stays false without the module or after a cancel, which keeps the stored clean module value
    // untouched.
    bool cleanGelesen = false;
    std::string cleanText;
    if (cleanmodul && !Abgebrochen()) {
        cleanGelesen = Lesen(comm::KommandoLesenAnfrage, 2, 45, 3);
        cleanText = Zaehlertext(m.LeseDaten[0], m.LeseDaten[1], m.LeseDaten[2]);
    }
    comm::LeitungFreigeben(p_);
    // The archive that the restore windows write back: each key only from its own read, both
    // in one write. The defaults would erase the counters: without their archive nothing is
    // loaded.
    std::vector<shell::Einstellungswert> archiv;
    if (cleanmodul && kopfGelesen) archiv.push_back({shell::einstellung::kBsKopfCpu, kopfText});
    if (cleanGelesen) archiv.push_back({shell::einstellung::kBsCleanmodul, cleanText});
    if (!archiv.empty()) {
        const shell::Einstellungsspeicherung s = d_.EinstellungenSpeichern(archiv);
        if (!s.Gespeichert()) {
            d_.InfoAusblenden();
            d_.Fehler(shell::Einstellungsfehlertext(p_, s, Text(17, 5)));
            // Returns before the load command is posted, so after a failed save the counters in
            // the machine are still there.
            return;
        }
    }

    d_.InfoAusblenden();
    d_.Info(Text(15, 5));
    const bool offline = Gesetzt(p_.verbindung.OfflineTestmode);
    // Offline test mode posts no command and therefore has nothing to wait for.
    if (!Abgebrochen() && !offline) {
        comm::KommandoPosten(p_, comm::KommandoEepromStandardwerteAnfrage);
        // The engine chains 10 until the controller reports the load finished, then empties
        // the mailbox.
        loop_.WaitUntil([&] {
            // A cancel ends the wait only in the result phase; while the request itself still
            // stands in the mailbox, the wait goes on. Any other command code ends it.
            return !(m.Kommando == comm::KommandoEepromStandardwerteAnfrage ||
                     (m.Kommando == comm::KommandoEepromStandardwerteErgebnis && !Abgebrochen()));
        });
    }
    d_.InfoAusblenden();
    if (!Abgebrochen() && p_.verbindung.Online == 1) d_.Ergebnis(Text(13, 5));
}

void EepromStandardRegistrieren(shell::Anwendung& anwendung) {
    // The registered routine keeps this pointer, so the application must outlive its entry. The
    // Eepromstandard object is made anew for each call.
    shell::Anwendung* a = &anwendung;
    anwendung.Verzeichnis().RoutineEintragen("EepromStandardLaden", [a] {
        shell::SpezialfunktionAusfuehren(
            *a, [](state::Programm& p, ui::Loop& loop, shell::Spezialdienste& dienste) {
                Eepromstandard(p, loop, dienste).EepromStandardLaden();
            });
    });
}

}  // namespace status
