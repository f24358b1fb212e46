#include "shell/program_start.h"

#include <charconv>
#include <cmath>
#include <string>

#include "comm/mode_control.h"
#include "platform/host_files.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "shell/outside_program.h"
#include "shell/settings_keys.h"
#include "shell/settings_write.h"
#include "state/programm.h"

namespace shell {

using namespace state;

namespace {

constexpr std::string_view kVerzeichnisFehlt =
    "Verzeichnisstruktur nicht korrekt erzeugt, Programm wird beendet!";

// The numeric value of a setting as the system reads it: leading blanks, an optional sign,
// digits; anything else ends the number, and no digits read as 0.
long Zahlwert(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long wert = 0;
    std::from_chars(text.data(), text.data() + text.size(), wert);
    return wert;
}

std::string Lesen(Anwendung& a, std::string_view schluessel) {
    return a.Einstellungen().GetSetting(einstellung::kAnwendung, einstellung::kSektion, schluessel);
}

// The start writes back what is in force. The first write that fails is kept in `erste`, to
// be told once the texts are loaded.
void Schreiben(Anwendung& a, Einstellungsspeicherung& erste, std::string_view schluessel,
               std::string_view wert) {
    const Einstellungsspeicherung s = EinstellungSpeichern(a.Einstellungen(), schluessel, wert);
    if (erste.Gespeichert()) erste = s;
}

void PfadeSetzen(Installationspfade& pfade) {
    pfade.LaufwerkPfad = "C:\\";
    pfade.BasisOrdner = "Quorvell\\Zorvik_Service\\";
    const std::string wurzel = pfade.LaufwerkPfad + pfade.BasisOrdner;
    pfade.SprachPfad = wurzel + "language\\";
    pfade.MaschinendatenPfad = wurzel + "maschinendaten\\";
    pfade.HilfePfad = wurzel + "Hilfe\\language\\";
    pfade.GrafikPfad = wurzel + "Grafik\\";
    pfade.ToolbarGrafikPfad = wurzel + "Grafik\\Toolbar\\";
    pfade.MaschinenGrafikPfad = wurzel + "Grafik\\Maschinen\\";
    pfade.BatterieGrafikPfad = pfade.GrafikPfad + "Batterie\\";
}

void FensterGroesse(Anwendung& a, frmService& fenster) {
    Shellzustand& s = a.P().shell;
    const double breite = a.App().ScreenWidth();
    const double hoehe = a.App().ScreenHeight();
    s.SkalierungX = static_cast<float>(breite / 15360.0);
    s.SkalierungY = static_cast<float>(hoehe / 11520.0);
    // 0.95 x 15360 by 0.85 x 11520 twips on every screen.
    const double b = std::round(0.95 * breite / s.SkalierungX);
    const double h = std::round(0.85 * hoehe / s.SkalierungY);
    fenster.Move((breite - b) / 2, (hoehe - h) / 2, b, h);
}

// The port of the setting; a value the serial component refuses keeps port 1.
void ComAnschluss(Anwendung& a, frmService& fenster, Einstellungsspeicherung& erste) {
    const std::string wert = Lesen(a, einstellung::kComAnschluss);
    if (wert.empty()) {
        fenster.MSComm1.SetCommPort(1);
        Schreiben(a, erste, einstellung::kComAnschluss, "1");
        return;
    }
    if (fenster.MSComm1.SetCommPort(static_cast<int>(Zahlwert(wert))) != 0) {
        fenster.MSComm1.SetCommPort(1);
    }
}

// Language 0..17 of the setting; an index without a language (a hand-edited setting) is 0.
std::uint8_t Landessprache(Anwendung& a) {
    const long wert = Zahlwert(Lesen(a, einstellung::kLandesSprache));
    return wert >= 0 && wert <= 17 ? static_cast<std::uint8_t>(wert) : 0;
}

void SchnittstelleVorbereiten(frmService& fenster) {
    platform::SerialPort& port = fenster.MSComm1;
    port.SetSettings("38400,N,8,1");
    port.SetHandshaking(platform::Handshaking::None);
    port.SetInputLen(512);
    fenster.setComInBufferCount(0);
    port.SetOutBufferSize(512);
    fenster.setComOutBufferCount(0);
    port.SetRThreshold(0);
    port.SetSThreshold(0);
}

}  // namespace

void ProgrammStart(Anwendung& a) {
    Programm& p = a.P();
    frmService& fenster = a.Fenster<frmService>();

    a.App().SetTitle(std::string(einstellung::kAnwendung));

    Einstellungsspeicherung startSpeicherung;
    const std::string version = Lesen(a, einstellung::kSoftwareVersion);
    a.SetGespeicherteSoftwareVersion(version);
    if (version != einstellung::kVersion)
        Schreiben(a, startSpeicherung, einstellung::kSoftwareVersion, einstellung::kVersion);

    fenster.TimerZyklus.SetEnabled(false);
    PfadeSetzen(p.pfade);

    VerzeichnisstrukturPruefen(a);
    if (p.shell.ProgrammEnde == 1) return;

    FensterGroesse(a, fenster);
    try {
        fenster.SetIcon(p.pfade.GrafikPfad + "Icon.ICO");
    } catch (const ui::Error&) {
        // the window keeps the system's icon
    }
    ComAnschluss(a, fenster, startSpeicherung);
    // What a write the line cut before this start left in the machine is told again.
    a.Laeufe().Laden();
    p.sprache.Sprache = Landessprache(a);
    p.shell.SupervisorPasswort = a.Passwort().BeimStartLesen();
    p.maschine.Steuerungsfamilie = 0;
    SchnittstelleVorbereiten(fenster);
    comm::ModusFlagsLoeschen(p);

    p.sprache.SpracheGeladen = 255;
    const Einstellungsspeicherung sprache = a.SpracheAnwenden();
    if (startSpeicherung.Gespeichert()) startSpeicherung = sprache;
    if (!startSpeicherung.Gespeichert() && p.shell.ProgrammEnde != 1) {
        // Settings that cannot be stored: told once, and the program runs on with what it read.
        a.Umgebung().Fehler(Einstellungsfehlertext(p, startSpeicherung));
    }

    if (p.shell.SkalierungX < 1 || p.shell.SkalierungY < 1) {
        // A screen smaller than 1024 x 768 pixels: warn once and run on.
        a.Meldung().AufOkWarten(Knopfart::Keine, Farbart::Hellrot, p.texte.Texte[33][1]);
    }

    // The machine-type name tables are constant data of the shared state (machine_identity.h).
    p.maschine.MaschinentypName.clear();
    p.maschine.Maschinentyp = -1;
    fenster.TimerZyklus.SetEnabled(true);
    fenster.Timer3.SetInterval(1);
    fenster.Timer3.SetEnabled(true);
}

void VerzeichnisstrukturPruefen(Anwendung& a) {
    Programm& p = a.P();
    const std::string hilfe = a.HostPfad(p.pfade.HilfePfad);
    const platform::FileError fehler = platform::MakeDir(hilfe);
    if (fehler.number == platform::file_error::kPathFileAccess) return;  // it exists
    if (fehler.ok()) (void)platform::RemoveDir(hilfe);
    p.shell.ProgrammEnde = 1;
    a.Meldung().AufOkWarten(Knopfart::Keine, Farbart::Hellrot, std::string(kVerzeichnisFehlt));
}

std::int32_t VerzeichnisstrukturErzeugen(Anwendung& a) {
    Programm& p = a.P();
    const platform::FileError fehler =
        platform::MakeDir(a.HostPfad(p.pfade.HilfePfad + "englisch\\"));
    if (fehler.number == platform::file_error::kPathFileAccess &&
        a.GespeicherteSoftwareVersion() == einstellung::kVersion) {
        return 0;
    }
    const std::string einzug(45, ' ');
    a.App().MsgBox(
        "erstmaliger Start des Serviceprogrammes:   die Verzeichnisstruktur muß erzeugt "
        "werden!\n\ndazu im folgenden Fenster:\n" +
        einzug + "1. Button 'Extrahieren' drücken\n" + einzug +
        "2. nach erfolgreicher Extrahierung Button 'ok' drücken\n" + einzug +
        "3. Button 'Schließen' drücken\n\nwichtig: keine anderen Button betätigen und keine "
        "Änderungen an den vorgegebenen Einstellungen vornehmen !!");
    // Below the install root only: never a program of the current folder.
    const std::string wurzel = p.pfade.LaufwerkPfad + p.pfade.BasisOrdner;
    std::int32_t ergebnis = ShellUndWarten(a, {wurzel + "qy_stam.exe"}, 4, true);
    if (ergebnis != 0) ergebnis = ShellUndWarten(a, {wurzel + "support\\qy_stam.exe"}, 4, true);
    return ergebnis;
}

}  // namespace shell
