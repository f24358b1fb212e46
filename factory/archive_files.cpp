#include "factory/archive_files.h"

#include <span>

#include "comm/checksum.h"
#include "parameter/value_files.h"
#include "platform/host_files.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace factory {

Dateiinhalt ModuldateiLesen(const shell::Anwendung& a, const std::string& pfad,
                            const Dateiform& form) {
    parameter::Wertdateilesung lesung = parameter::WertdateiLesen(a, pfad, form.groesse);
    if (lesung.stand != parameter::Wertdateistand::Gelesen || form.groesse == 0) return {};
    if (form.pruefsumme) {
        const std::size_t n = form.groesse - 1;
        const std::span<const std::uint8_t> block(lesung.bytes.data(), n);
        if (comm::PruefsummeUeber(block) != lesung.bytes[n]) {
            return {Dateilesung::PruefsummeFalsch, {}};
        }
    }
    return {Dateilesung::Gelesen, std::move(lesung.bytes)};
}

bool ModuldateiSchreiben(shell::Anwendung& a, const std::string& pfad,
                         const platform::Bytes& inhalt) {
    // Any file in the way is asked about, also one that cannot be read or is empty.
    if (platform::PathExists(a.HostPfad(pfad))) {
        const std::string& frage = a.P().texte.Texte[15][10];
        const bool ja = a.Meldung().JaNeinFragen(shell::Farbart::Keine, frage).Ja();
        a.Meldung().MeldungAusblenden();
        if (!ja) return false;
    }
    return parameter::WertdateiSchreiben(a, pfad, inhalt).ok();
}

}  // namespace factory
