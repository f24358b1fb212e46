/*
 * Copies operating-hour counters from the machine into the settings store and tells the user the
 * outcome. ZaehlerArchivieren works in three stages: it reads the records one after another
 * through the shared mailbox, stores the texts together, and then shows either the summary or an
 * error box. Nothing is stored before the last read has been answered, so a failure in between
 * leaves the earlier archive whole.
 */
#include "status/counter_archive.h"

#include <string>
#include <vector>

#include "comm/mailbox_sharing.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "shell/settings_keys.h"
#include "shell/settings_write.h"
#include "shell/window_services.h"
#include "state/programm.h"
#include "status/counter_text.h"

namespace status {

using namespace state;

namespace {

constexpr std::int16_t kRecordLaenge = 3;  // minutes, hours low, hours high

// The label of a counter in the summary.
const std::string& Beschriftung(const Programm& p, std::string_view schluessel) {
    // Only the Cleanmodul key has a label of its own; a new key would appear under the other
    // label.
    return schluessel == shell::einstellung::kBsCleanmodul ? p.texte.Texte[4][13]
                                                           : p.texte.Texte[2][13];
}

}  // namespace

const Zaehlerlesung kStandardArchiv[2] = {
    {0, 512, 5, shell::einstellung::kBsKopfCpu},
    {2, 45, 7, shell::einstellung::kBsCleanmodul},
};
const Zaehlerlesung kStm32Archiv[1] = {
    {1, 620, 5, shell::einstellung::kBsKopfCpu},
};

void ZaehlerArchivieren(shell::Fensterumgebung& u, std::span<const Zaehlerlesung> lesungen,
                        bool schlusszeile) {
    Programm& p = u.P();
    Kommandopostfach& m = p.postfach;
    u.Hinweis(p.texte.Texte[1][13]);

    // Runs parallel to lesungen: entry i is the text of record i, which the storing and the
    // summary below rely on.
    std::vector<std::string> staende;
    for (const Zaehlerlesung& l : lesungen) {
        comm::LeitungBelegen(p);
        comm::LesenPosten(p, l.kommando, l.modul, l.adresse, kRecordLaenge);
        const comm::Warteergebnis e = comm::KommandoAbwarten(
            p, u.Loop(), {comm::Kommandocodes::MitFolgeschritten(l.kommando), &m.LeseFertig, {}});
        comm::LeitungFreigeben(p);
        // The done flag is cleared after each read; left set, it would make the wait for the next
        // record end at once with the old bytes.
        comm::FertigmeldungenLoeschen(p, {comm::Fertigmeldung::Lesen});
        if (e == comm::Warteergebnis::OfflineTestmodus) {
            staende.push_back(Zaehlertext(0, 0, 0));
        } else if (e == comm::Warteergebnis::Fertig) {
            // The bytes are turned into text here because the next read uses the same buffer.
            staende.push_back(Zaehlertext(m.LeseDaten[0], m.LeseDaten[1], m.LeseDaten[2]));
        } else {
            // Texts of earlier records are dropped as well: if the second read fails, the first
            // value is not stored either.
            u.HinweisAusblenden();
            return;
        }
    }
    // Offline this default result stands unchanged, and the summary appears only because
    // Gespeichert() holds for it.
    shell::Einstellungsspeicherung archiv;
    if (!Gesetzt(p.verbindung.OfflineTestmode)) {
        std::vector<shell::Einstellungswert> werte;
        for (std::size_t i = 0; i < lesungen.size(); ++i)
            werte.push_back({lesungen[i].schluessel, staende[i]});
        archiv = u.EinstellungenSpeichern(werte);
    }

    u.HinweisAusblenden();
    // Not stored: every value read stands in the box, so that the technician can note it down,
    // each marked as not archived, and the box says why.
    const std::string zeilenende = archiv.Gespeichert() ? "" : p.texte.Texte[9][16];
    std::string zusammenfassung;
    for (std::size_t i = 0; i < lesungen.size(); ++i) {
        zusammenfassung += "    " + Beschriftung(p, lesungen[i].schluessel) + "  " + staende[i] +
                           "    " + zeilenende + "\r\r";
    }
    if (!archiv.Gespeichert()) {
        u.Fehler(zusammenfassung + "    " + shell::Einstellungsfehlertext(p, archiv));
        return;
    }
    if (schlusszeile) zusammenfassung += "    " + p.texte.Texte[5][13] + "    ";
    u.Zusammenfassung(zusammenfassung);
}

}  // namespace status
