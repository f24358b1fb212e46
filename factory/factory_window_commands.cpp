// The three commands of the factory-parameter windows: the service-mode frame around the module
// loop, the files, the lines and the final status.
#include <set>

#include "factory/factory_window.h"
#include "parameter/file_findings.h"
#include "shell/application.h"
#include "shell/frm_file_save_open.h"
#include "shell/unfinished_runs.h"
#include "state/programm.h"

namespace factory {

using namespace state;

namespace {

constexpr std::int64_t kWerkPollArbeit = 50;
constexpr std::int64_t kWerkPollRuhe = 500;

// A module's name as its lines carry it, without the blanks that follow it there.
std::string WerkmodulnameOhneRand(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}  // namespace

// Offline test mode allows a command with no channel and no matching machine. Otherwise typ_ must
// be set, the channel open and Maschinentyp equal to typ_.
bool Werkparameterfenster::BefehlZulaessig() const {
    if (Gesetzt(p_.verbindung.OfflineTestmode)) return true;
    return typ_ >= 0 && a_.Umgebung().KanalOffen() && p_.maschine.Maschinentyp == typ_;
}

// laeuft_ turns away a second click while a run is going. The index becomes a Befehl by a plain
// cast, so the button order and the values of Befehl have to agree.
void Werkparameterfenster::Command_Click(int index) {
    if (laeuft_ || index < 0 || index > 2) return;
    if (!BefehlZulaessig()) {
        Ablehnen();
        return;
    }
    if (!LaufVorhanden()) return;
    OutputWindow.SetText("");
    OutputWindow.SetSelStart(0);
    OutputWindow.SetSelLength(0);
    for (int i = 0; i < 3; ++i) Command[i].SetEnabled(false);
    // A stop ends the run it stopped; the next command starts afresh.
    p_.werkparameter.WerkparameterAbbruch = kFalsch;
    laeuft_ = true;
    befehlslauf_.emplace(*this);
    // Type and folder are fixed here for the whole run, before Ausfuehren needs them:
    // OrdnerWaehlen hands on the folder, and dravlonWerkparameter's Module and ArchivDateiWrite
    // read the type back.
    lauf_ = Werklauf{typ_, ModellOrdner(typ_), {}};
    Ausfuehren(static_cast<Befehl>(index));
    const bool noch = befehlslauf_->Current();
    laeuft_ = false;
    if (noch) {
        for (int i = 0; i < 3; ++i) Command[i].SetEnabled(true);
        KnoepfePruefen();
    }
}

void Werkparameterfenster::Ausfuehren(Befehl befehl) {
    switch (befehl) {
        case Befehl::Werkseinstellungen: Laden(befehl); break;
        case Befehl::ArchivLaden:
            if (const auto ordner = OrdnerWaehlen("AOpen", 15)) {
                ArchivPfad = *ordner;
                Laden(befehl);
            }
            break;
        case Befehl::Archivieren:
            if (const auto ordner = OrdnerWaehlen("AWrite", 18)) {
                ArchivPfad = *ordner;
                ParameterArchivieren();
            }
            break;
    }
}

std::optional<std::string> Werkparameterfenster::OrdnerWaehlen(const char* modus, int abbruchText) {
    p_.auswahl.ModellOrdner = lauf_.modellOrdner;
    const std::string ergebnis = a_.Fenster<shell::File_SaveOpen>().FileSaveOpen(
        modus, "*", 0, p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner, ArchivWurzel());
    // A run that ended while the dialog was open returns without a status; only a cancelled
    // choice, marked by the result ABBRUCH, shows one in yellow.
    if (Vorbei()) return std::nullopt;
    if (ergebnis == "ABBRUCH") {
        Status(Text(abbruchText, 16), kGelb);
        return std::nullopt;
    }
    return ergebnis;
}

// A file that is not Gelesen returns false before DateiUebernehmen, which indexes the bytes by the
// module's layout, so the image keeps its values.
bool Werkparameterfenster::DateiLesen(const Werkmodul& m, const std::string& pfad) {
    const Dateiinhalt inhalt = ModuldateiLesen(a_, pfad, m.form);
    if (inhalt.stand != Dateilesung::Gelesen) return false;
    GemeinsameFelderSetzen(m);
    DateiUebernehmen(m, inhalt.bytes);
    return true;
}

std::string Werkparameterfenster::Archivdatei(const Werkmodul& m) const {
    return "archiv." + m.endung;
}

// Looks over the archive before anything is sent. Each file extension is checked once, a missing
// file raises no question, and wrong sizes or checksums are gathered into one question. True means
// there was nothing to ask, or the technician agreed and the run is not over.
bool Werkparameterfenster::ArchivFreigegeben() {
    std::vector<std::string> befunde;
    std::set<std::string> endungen;
    for (const Werkmodul& m : lauf_.module) {
        if (!endungen.insert(m.endung).second) continue;
        const Archivpruefung pruefung = ArchivdateiPruefen(a_, ArchivPfad + Archivdatei(m), m.form);
        std::string befund;
        // The continue belongs to the for loop, so a fitting or missing file skips the append
        // below. For a charger file of 32 bytes where the form asks for 33, the finding reads 32,
        // text 21, 33.
        switch (pruefung.befund) {
            case Archivbefund::Passt:
            case Archivbefund::Fehlt: continue;
            case Archivbefund::Groesse:
                befund = std::to_string(pruefung.groesse) + " " + Text(21, 16) + " " +
                         std::to_string(m.form.groesse);
                break;
            case Archivbefund::Pruefsumme: befund = Text(22, 16); break;
        }
        std::string name = m.name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        befunde.push_back(Archivdatei(m) + " (" + name + "): " + befund);
    }
    if (befunde.empty()) return true;
    return parameter::TrotzdemSchreiben(a_, parameter::Befundliste(Text(20, 16), befunde),
                                        [this] { return Vorbei(); }) &&
           !Vorbei();
}

void Werkparameterfenster::Laden(Befehl befehl) {
    const bool archiv = befehl == Befehl::ArchivLaden;
    const std::string& erstesWort = Text(archiv ? 2 : 1, 16);
    Status("", kGruen);
    // The module list comes first because ArchivFreigegeben goes through it; a refusal there
    // returns before the poll interval or the service mode is touched.
    lauf_.module = Module(befehl);
    // An archive whose files do not fit and that the technician does not want goes nowhere.
    if (archiv && !ArchivFreigegeben()) {
        Status(Text(23, 16), kGelb);
        return;
    }
    a_.Umgebung().PollIntervallSetzen(kWerkPollArbeit);
    const bool bereit = ServicemodusBetreten(false);
    bool erfolg = bereit;
    std::set<std::string> endungen;
    // Module by module: a drop of the line between the first and the last leaves the machine
    // with part of the archive (shell/unfinished_runs.h).
    shell::Schreiblaufwache schreiblauf(
        a_.Laeufe(), {state::Schreiblaufart::Werkarchiv, Name(), static_cast<std::int16_t>(befehl),
                      Caption(), state::Zaehlart::Modul, 0,
                      static_cast<std::int32_t>(lauf_.module.size())});
    std::int32_t modulNr = 0;
    for (const Werkmodul& m : lauf_.module) {
        // Without readiness the loop ends before the first write, and a stop takes effect here,
        // between modules; the steps after the loop run in both cases.
        if (!bereit || Vorbei()) break;
        schreiblauf.Teil(++modulNr, Caption() + " - " + WerkmodulnameOhneRand(m.name));
        const std::string kopf = erstesWort + " " + Text(3, 16) + " " + m.name;
        VorModul(m, false);
        Status(kopf + Text(4, 16), kGruen);
        // In an archive load a file goes to the first module with its extension; a later one gets
        // text 7 and spoils the overall result. Factory files may serve several modules: both
        // hybrid-module chargers take standard.lad.
        const bool doppelt = archiv && !endungen.insert(m.endung).second;
        const std::string pfad =
            archiv ? ArchivPfad + Archivdatei(m) : Werksordner() + "standard." + m.endung;
        // 7 stands until the file has been read, 6 means written and 19 that the write failed.
        // Anything but 6 makes erfolg false for good, yet the next modules are still tried.
        int ende = 7;
        if (!doppelt && DateiLesen(m, pfad)) {
            GemeinsameFelderSetzen(m);
            ende = ArchivDateiWrite(m) ? 6 : 19;
        }
        AusgabeZeile(kopf + Text(ende, 16), kBlau);
        erfolg = erfolg && ende == 6;
    }
    if (erfolg && !Vorbei()) schreiblauf.Vollstaendig();
    a_.Umgebung().PollIntervallSetzen(kWerkPollRuhe);
    ServicemodusVerlassen();
    Abschluss(erfolg, archiv ? 13 : 10, archiv ? 14 : 11);
}

void Werkparameterfenster::ParameterArchivieren() {
    Status("", kGruen);
    a_.Umgebung().PollIntervallSetzen(kWerkPollArbeit);
    lauf_.module = Module(Befehl::Archivieren);
    const bool bereit = ServicemodusBetreten(true);
    bool erfolg = bereit;
    std::set<std::string> endungen;
    for (const Werkmodul& m : lauf_.module) {
        if (!bereit || Vorbei()) break;
        const std::string kopf = m.name + Text(3, 16) + " ";
        Status(kopf + Text(5, 16), kGruen);
        VorModul(m, true);
        // A second module with an extension already seen is not read, so it cannot replace the
        // first one's file; it is reported with text 9.
        bool archiviert = endungen.insert(m.endung).second;
        if (archiviert) {
            GemeinsameFelderSetzen(m);
            // Closed during the read: the window's archive folder went with it, so no question
            // and no file for that module (a stop keeps the module in hand).
            archiviert = ModulblockLesen(m) && !LaufVorbei() &&
                         ModuldateiSchreiben(a_, ArchivPfad + "." + m.endung, DateiInhalt(m));
        }
        AusgabeZeile(kopf + Text(archiviert ? 8 : 9, 16), kBlau);
        erfolg = erfolg && archiviert;
    }
    a_.Umgebung().PollIntervallSetzen(kWerkPollRuhe);
    ServicemodusVerlassen();
    Abschluss(erfolg, 16, 17);
}

// A stop after the last module still gives the yellow text, because Vorbei is asked once more
// here.
void Werkparameterfenster::Abschluss(bool erfolg, int gut, int schlecht) {
    const bool alles = erfolg && !Vorbei();
    Status(Text(alles ? gut : schlecht, 16), alles ? kGruen : kGelb);
}

}  // namespace factory
