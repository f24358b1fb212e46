// The single-controller editor's defaults and the bytes of a value file. A file must hold the
// whole block; a shorter one changes nothing and stays.
#include "parameter/single_editor.h"
#include "parameter/value_file_names.h"
#include "parameter/value_files.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

// The file's bytes into the image; the machine copy becomes unknown, so the next write sends
// what the file brought.
void Einzeleditor::DateiUebernehmen(const std::vector<std::uint8_t>& bytes) {
    // ByteSetzen ignores an index beyond the image, so surplus bytes are dropped instead of
    // written past its end.
    for (std::size_t i = 0; i < bytes.size(); ++i) ByteSetzen(static_cast<int>(i), bytes[i]);
    // The write refuses to start unless every byte it would send is marked here, so values from a
    // file must be marked just like values read from the machine.
    Belegen(0, static_cast<int>(bytes.size()));
    p_.abbilder.MaschinenkopieBekannt[ModulTyp()] = kFalsch;
}

// Returns true when the image holds defaults, either read from the standard file or generated and
// saved under the same name. A false return means the run was ended, saving did not go through, or
// the image was cleared.
bool Einzeleditor::StandardLoad() {
    DateiwerteVergessen();
    // Taken before any message is shown, so that Beendet(start) can notice an ending that came
    // while a message was waiting.
    const std::uint64_t start = Schliessungen();
    // The load may run inside another operation, so the flag's former value is kept and put back
    // on each way out.
    const bool warVorgang = VorgangLaeuft;
    VorgangLaeuft = true;
    const Modelldateien modell = Dateien();
    // Without a folder from Dateien() the previously chosen model folder and extension stay in
    // force for the path built below.
    if (!modell.ordner.empty()) {
        p_.auswahl.ModellOrdner = modell.ordner;
        Dateiendung = modell.endung;
    }
    Rootpfad = parameter::Rootpfad(p_.auswahl.ModellOrdner);
    const std::string datei = p_.pfade.MaschinendatenPfad + p_.auswahl.ModellOrdner +
                              "modulparameter\\standard." + Dateiendung;
    const std::size_t laenge = Dateilaenge();
    const Wertdateilesung lesung = WertdateiLesen(a_, datei, laenge);
    bool genommen = lesung.stand == Wertdateistand::Gelesen;
    if (genommen) {
        DateiUebernehmen(lesung.bytes);
        Status(Text(20, 6), kHellgruen);
    } else if (BeiFehlendemStandard() == Standardfehlt::Anlegen) {
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine, Text(16, 6),
                                 [this, start] { return Beendet(start); });
        a_.Meldung().MeldungAusblenden();
        // Checked before anything is generated: ending the run at this message leaves both the
        // image and the file as they were.
        if (Beendet(start)) {
            Status("", kGrau);
            VorgangLaeuft = warVorgang;
            return false;
        }
        StandardwerteAnlegen();
        Belegen(0, static_cast<int>(laenge));
        platform::Bytes inhalt;
        for (std::size_t i = 0; i < laenge; ++i) inhalt.push_back(Byte(static_cast<int>(i)));
        const platform::FileError fehler = WertdateiSchreiben(a_, datei, inhalt);
        // The generated values need not match what the machine holds, so the next write must treat
        // all pieces as changed.
        p_.abbilder.MaschinenkopieBekannt[ModulTyp()] = kFalsch;
        if (!StandarddateiFehlerMelden(fehler, start)) {
            VorgangLaeuft = warVorgang;
            return false;
        }
        Status(Text(20, 6), kHellgruen);
        genommen = true;
    } else {
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Keine, Text(15, 6),
                                 [this, start] { return Beendet(start); });
        a_.Meldung().MeldungAusblenden();
        if (Beendet(start)) Status("", kGrau);
        // No defaults: an empty image that nobody may take for valid values.
        for (int i = 0; i < Leerlaenge(); ++i) {
            ByteSetzen(i, 0);
            MaschinenbyteSetzen(i, 0);
        }
        // With no byte marked, Belegt fails and WriteMaschine_Click stops before it asks for
        // service mode, so these zeros are not sent.
        BelegungVergessen();
        p_.abbilder.MaschinenkopieBekannt[ModulTyp()] = kFalsch;
        p_.abbilder.ParameterGueltig[ModulTyp()] = kFalsch;
    }
    VorgangLaeuft = warVorgang;
    if (genommen) DateiwerteNotieren();
    return genommen;
}

}  // namespace parameter
