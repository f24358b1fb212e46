/*
 * Reads, checks and writes one module's file by the size and checksum rule in its Dateiform.
 * ArchivdateiPruefen only reports what it finds, ModuldateiLesen hands out the bytes, and
 * ModuldateiSchreiben asks before it replaces a file. Reading and checking share one file reader
 * and one checksum test, so they judge the last byte alike.
 */
#include "factory/archive_files.h"

#include <span>

#include "comm/checksum.h"
#include "parameter/value_files.h"
#include "platform/host_files.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace factory {

namespace {

// The checksum byte at the end of a file's first `groesse` bytes fits the bytes before it.
bool PruefsummePasst(const platform::Bytes& bytes, std::size_t groesse) {
    // groesse must be at least 1, since 0 would wrap n round to a huge index; both callers rule
    // out 0 first.
    const std::size_t n = groesse - 1;
    return comm::PruefsummeUeber(std::span<const std::uint8_t>(bytes.data(), n)) == bytes[n];
}

}  // namespace

Dateiinhalt ModuldateiLesen(const shell::Anwendung& a, const std::string& pfad,
                            const Dateiform& form) {
    parameter::Wertdateilesung lesung = parameter::WertdateiLesen(a, pfad, form.groesse);
    // The default result means Fehlt, so a form of size 0 counts as a missing file.
    if (lesung.stand != parameter::Wertdateistand::Gelesen || form.groesse == 0) return {};
    if (form.pruefsumme == Pruefsummenbyte::Verlangt &&
        !PruefsummePasst(lesung.bytes, form.groesse))
        return {Dateilesung::PruefsummeFalsch, {}};
    return {Dateilesung::Gelesen, std::move(lesung.bytes)};
}

Archivpruefung ArchivdateiPruefen(const shell::Anwendung& a, const std::string& pfad,
                                  const Dateiform& form) {
    const parameter::Wertdateilesung lesung = parameter::WertdateiLesen(a, pfad, form.groesse);
    if (lesung.stand == parameter::Wertdateistand::Fehlt) return {};
    // The size is settled before the checksum, whose place depends on it: 40 bytes against a size
    // of 33 give Groesse with 40.
    if (lesung.groesse != form.groesse) return {Archivbefund::Groesse, lesung.groesse};
    if (form.pruefsumme != Pruefsummenbyte::Keines && form.groesse > 0 &&
        !PruefsummePasst(lesung.bytes, form.groesse))
        return {Archivbefund::Pruefsumme, lesung.groesse};
    return {Archivbefund::Passt, lesung.groesse};
}

bool ModuldateiSchreiben(shell::Anwendung& a, const std::string& pfad,
                         const platform::Bytes& inhalt) {
    // Any file in the way is asked about, also one that cannot be read or is empty.
    if (platform::PathExists(a.HostPfad(pfad))) {
        const std::string& frage = a.P().texte.Texte[15][10];
        const bool ja = a.Meldung().JaNeinFragen(shell::Farbart::Keine, frage).Ja();
        // Taken down before the answer is acted on, so the box goes on yes and on no.
        a.Meldung().MeldungAusblenden();
        if (!ja) return false;
    }
    return parameter::WertdateiSchreiben(a, pfad, inhalt).ok();
}

}  // namespace factory
