// Value files and defaults: reading and saving a file through the chooser, taking over the
// module kind's defaults.
#include "parameter/default_parameter_tables.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/value_file_names.h"
#include "shell/application.h"
#include "shell/frm_file_save_open.h"
#include "shell/message_box.h"
#include "shell/value_files.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

constexpr std::size_t kBlock = 32;

// Rows 0..31 of the current module from a file's bytes; the machine copy becomes unknown, so
// the next write sends the block.
void Uebernehmen(Programm& p, const platform::Bytes& bytes) {
    const std::size_t m = p.auswahl.ModulTyp;
    for (std::size_t i = 0; i < kBlock; ++i) p.abbilder.ParameterWerte[i][m] = bytes[i];
    p.abbilder.MaschinenkopieBekannt[m] = kFalsch;
}

}  // namespace

void frmparameter_modul::StandardLoad() {
    const std::uint64_t start = schliessungen_;
    const std::uint8_t typ = ModulTyp();
    p_.auswahl.ModellOrdner = StandardModellOrdner(p_.auswahl.MaschinenTypAuswahl);
    Rootpfad = parameter::Rootpfad(p_.auswahl.ModellOrdner);
    Dateiendung = StandardDateiendung(p_, typ == 9 ? 1 : typ);
    const std::string datei = StandardDateiPfad(p_);
    const shell::Wertdateilesung lesung = shell::WertdateiLesen(a_, datei, kBlock);
    if (lesung.stand == shell::Wertdateistand::Gelesen) {
        Uebernehmen(p_, lesung.bytes);
    } else {
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine, Text(16, 6),
                                 [this, start] { return Beendet(start); });
        if (Beendet(start)) {
            Status("", kGrau);
            return;
        }
        // The defaults go into the image and, once, into the file.
        (void)StandardwerteSchreiben(p_, a_, datei);
        p_.abbilder.MaschinenkopieBekannt[typ] = kFalsch;
    }
    Status(Text(20, 6), kHellgruen);
}

void frmparameter_modul::ReadStandard_Click() {
    Abgebrochen = false;
    VorgangLaeuft = true;
    Status("", kGrau);
    AktionenSperren();
    StandardUebernommen = true;
    StandardLoad();
    TabelleFuellen();
    if (StandardUebernommen)
        a_.Meldung().MeldungAnzeigen(shell::Knopfart::Keine, shell::Farbart::Keine, Text(14, 6));
    AktionenFreigeben();
    VorgangLaeuft = false;
}

std::string frmparameter_modul::DateiVorgangBeginnen(const char* modus, int anzahl) {
    Status("", kGrau);
    AktionenSperren();
    Abgebrochen = false;
    VorgangLaeuft = true;
    return a_.Fenster<shell::File_SaveOpen>().FileSaveOpen(
        modus, Dateiendung, anzahl, p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner, Rootpfad);
}

void frmparameter_modul::DateiVorgangBeenden() {
    AktionenFreigeben();
    if (Visible()) Tabelle.SetFocus();
    VorgangLaeuft = false;
}

void frmparameter_modul::ReadDatei_Click() {
    const std::uint64_t start = schliessungen_;
    const std::string pfad = DateiVorgangBeginnen("Open", 0);
    if (pfad != "ABBRUCH" && !WertdateiUebernehmen(pfad, start)) return;
    DateiVorgangBeenden();
}

bool frmparameter_modul::WertdateiUebernehmen(const std::string& pfad, std::uint64_t start) {
    const shell::Wertdateilesung lesung =
        pfad.empty() ? shell::Wertdateilesung{} : shell::WertdateiLesen(a_, pfad, kBlock);
    if (lesung.stand == shell::Wertdateistand::Gelesen) {
        Uebernehmen(p_, lesung.bytes);
        Status(Text(25, 6), kHellgruen);
        TabelleFuellen();
        p_.abbilder.ParameterGueltig[ModulTyp()] = kWahr;
        dateiGesperrt_ = false;
    } else {
        // A short or missing file stays as it is; the image too.
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(15, 6),
                                 [this, start] { return Beendet(start); });
    }
    return true;
}

void frmparameter_modul::WriteDatei_Click() {
    const std::string ergebnis = DateiVorgangBeginnen("Save", Dateianzahl());
    if (ergebnis == "ok") {
        Status(Text(26, 6), kHellgruen);
    } else {
        Status(Text(43, 6), kHellrot);
    }
    DateiVorgangBeenden();
}

}  // namespace parameter
