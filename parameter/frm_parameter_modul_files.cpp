// The module kind's defaults and the bytes of a value file taken into the image.
#include "parameter/default_parameter_tables.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/value_file_names.h"
#include "parameter/value_files.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

constexpr std::size_t kBlock = 32;

// Rows 0..31 of the current module from a file's bytes; the machine copy becomes unknown, so
// the next write sends the block.
void frmparameter_modul::DateiUebernehmen(const std::vector<std::uint8_t>& bytes) {
    const std::size_t m = ModulTyp();
    for (std::size_t i = 0; i < kBlock; ++i) p_.abbilder.ParameterWerte[i][m] = bytes[i];
    p_.abbilder.MaschinenkopieBekannt[m] = kFalsch;
}

bool frmparameter_modul::StandardLoad() {
    DateiwerteVergessen();
    StandardUebernommen = true;
    StandardLaden();
    if (StandardUebernommen) DateiwerteNotieren();
    return StandardUebernommen;
}

void frmparameter_modul::StandardLaden() {
    const std::uint64_t start = Schliessungen();
    const std::uint8_t typ = ModulTyp();
    p_.auswahl.ModellOrdner = StandardModellOrdner(p_.auswahl.MaschinenTypAuswahl);
    Rootpfad = parameter::Rootpfad(p_.auswahl.ModellOrdner);
    Dateiendung = StandardDateiendung(p_, typ == 9 ? 1 : typ);
    const std::string datei = StandardDateiPfad(p_);
    const Wertdateilesung lesung = WertdateiLesen(a_, datei, kBlock);
    if (lesung.stand == Wertdateistand::Gelesen) {
        DateiUebernehmen(lesung.bytes);
    } else {
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine, Text(16, 6),
                                 [this, start] { return Beendet(start); });
        if (Beendet(start)) {
            Status("", kGrau);
            return;
        }
        // The defaults go into the image and, once, into the file.
        const platform::FileError fehler = StandardwerteSchreiben(p_, a_, datei);
        p_.abbilder.MaschinenkopieBekannt[typ] = kFalsch;
        if (!StandarddateiFehlerMelden(fehler, start)) return;
    }
    Status(Text(20, 6), kHellgruen);
}

}  // namespace parameter
