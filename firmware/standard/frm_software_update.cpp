/*
 * Takes an update from the choice of target and file to the restart notice, for the head and for
 * two kinds of module. The chosen target sets the folder and the chosen file frees the start
 * button. Start_Click then tests the image, switches the machine's mode and hands over to one of
 * three send routines. They share abbild_, which Start_Click fills, and learn of an abort through
 * the flag UpdateAbbruch. For module runs, HubAnfrage decides which file is sent and which window
 * reports. The line is reserved just before the blocks and released right after them.
 */
#include "firmware/standard/frm_software_update.h"

#include <algorithm>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "firmware/frame/restart_greeting.h"
#include "firmware/image/firmware_image.h"
#include "firmware/standard/head_block_loop.h"
#include "shell/application.h"
#include "shell/picture_pairs.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

// One row per entry of the target list, in the list's order: 0 to 3 are head types, 4 the
// Cleanmodul, 5 the drive module. Maschinentyp_Click uses the list index as the row number, so
// this table and the entries added in SoftwareUpdateInit must change together.
struct Ziel {
    // Relative to MaschinendatenPfad and closed with a backslash, because the paths are built by
    // plain joining with "firmware\" behind it.
    const char* ordner;
    const char* bildordner;
    const char* bild;
};
const Ziel kZiele[] = {
    {"Modul_PIC18\\tv260_470\\", "Grafik\\Maschinen\\", "tv260_470_150pixel.jpg"},
    {"Modul_PIC18\\T330K\\", "Grafik\\Maschinen\\", "dorvanix_150pixel.jpg"},
    {"Modul_PIC18\\zw310_350\\", "Grafik\\Maschinen\\", "zw310_350_150pixel.jpg"},
    {"Modul_PIC18\\t470k\\", "Grafik\\Maschinen\\", "tv470_150pixel.jpg"},
    {"module\\cleanmodul\\", "Grafik\\Module\\", "cleanmodul_150.jpg"},
    {"module\\zapi_dozodoz\\", "Grafik\\Module\\", "dozodozmodul_150.jpg"},
};

// Bit 5 of StatB0, tested by itself whatever the other bits hold.
constexpr std::uint8_t kStatB0ModulFehler = 0x20;

}  // namespace

// The button hands Start_Click no extra step, so a start from this window goes from the file tests
// straight on to the machine.
frmSoftwareUpdate::frmSoftwareUpdate(ui::App& app, shell::Anwendung& anwendung)
    : Downloadrahmen(app, anwendung, "frmSoftwareUpdate") {
    start.OnClick = [this] { Start_Click(); };
    Maschinentyp.OnClick = [this] { Maschinentyp_Click(); };
}

void frmSoftwareUpdate::Design() {
    Downloadrahmen::Design();
    Maschinentyp.SetStyle(2);
}

// The flags are read afresh on each call, so the answer changes as soon as a run clears its flag.
// A routine that needs one window for its whole run keeps the reference it got from Anfrager at
// the start.
bool frmSoftwareUpdate::HubAnfrage() const {
    const state::Firmwarezustand& f = p_.firmware;
    return Gesetzt(f.UpdateCleanmodul1) || Gesetzt(f.UpdateCleanmodul2) ||
           Gesetzt(f.UpdateZapiAsynchron) || Gesetzt(f.UpdateZapiDualPM);
}

// A set flag without a hub falls back to this window. The hub is only pointed to, not owned, so it
// has to outlive the run.
Anfragefenster& frmSoftwareUpdate::Anfrager() {
    return HubAnfrage() && hub_ != nullptr ? *hub_ : static_cast<Anfragefenster&>(*this);
}

void frmSoftwareUpdate::SoftwareUpdateInit() {
    InitBeginnen();
    // Start disabled the file list; reopened, the window takes a new start.
    UpdateFile.SetEnabled(true);
    // Emptied first, since the window can be initialised again and the entries would then appear
    // twice.
    Maschinentyp.Clear();
    // The names are read from 1 to 4 while the list counts from 0: name 1 becomes entry 0, name 4
    // becomes entry 3.
    for (int i = 1; i <= 4; ++i)
        Maschinentyp.AddItem(T(1, 2) + "  [" + p_.maschine.TypNamenStandard[i] + "]");
    Maschinentyp.AddItem(T(3, 2) + "   (>=V3.0!)");
    const bool offline = Gesetzt(p_.verbindung.OfflineTestmode);
    // The drive module's entry is optional and therefore comes last: leaving it out shifts no
    // other index.
    if (offline ||
        (p_.module.ModulVarianteNachAdresse[1] == 2 && Gesetzt(p_.module.ModulVorhanden[1])))
        Maschinentyp.AddItem(T(9, 2));
    if (offline || u_.KanalOffen()) {
        int index = p_.maschine.Maschinentyp;
        // An update mode that is already active outranks the machine type: with type 1 and
        // CleanmodulUpdateModus set, entry 4 is preselected.
        if (Gesetzt(p_.modus.CleanmodulUpdateModus))
            index = 4;
        else if (Gesetzt(p_.modus.ZapiUpdateModus))
            index = 5;
        p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(index);
        // The range test matters for index 5, which is in the list only if the drive module's
        // entry was added above.
        if (index >= 0 && index < Maschinentyp.ListCount()) Maschinentyp.SetListIndex(index);
    } else {
        p_.auswahl.MaschinenTypAuswahl = -1;
    }
    Maschinentyp.SetEnabled(true);
}

// Fills the module table as a connected machine of the chosen type would, so the offline test mode
// has something to work on. Index 4 and an empty selection (-1) change nothing; index 5 changes
// only the two variant fields.
void frmSoftwareUpdate::OfflineSimulieren(int index) {
    state::Modultabelle& m = p_.module;
    auto vorhanden = [&m](std::initializer_list<int> an) {
        for (int a = 0; a <= 20; ++a) {
            // Module 3 is left alone because umschalten needs its previous state; cleared here, it
            // would come out present after each pick.
            if (a == 3) continue;
            m.ModulVorhanden[a] = kFalsch;
        }
        for (int a : an) m.ModulVorhanden[a] = kWahr;
    };
    auto adressen = [&m](std::initializer_list<int> liste) {
        int i = 0;
        for (int a : liste) m.ModulAdresse[i++] = static_cast<std::uint8_t>(a);
    };
    // Flips module 3 on each pick of type 0 or 3, so that repeated picks show the machine with and
    // without it. If it was present, address slot 7 goes from 3 to 0 and the count from 7 to 6.
    // The count leaves out the leading address 15: 6, 1, 2, 8, 4 and 5 make six.
    auto umschalten = [&m] {
        const bool war = Gesetzt(m.ModulVorhanden[3]);
        m.ModulVorhanden[3] = war ? kFalsch : kWahr;
        m.ModulAdresse[7] = war ? 0 : 3;
        m.ModulAnzahl = war ? 6 : 7;
    };
    const char* namen[] = {"TV/X 260/470 K/J", "T330K", "ZW 310/350 K BAT", "T470K"};
    if (index >= 0 && index <= 3) {
        p_.maschine.Maschinentyp = static_cast<std::int16_t>(index);
        p_.maschine.MaschinentypName = namen[index];
    }
    switch (index) {
        case 0:
        case 3:
            // Slot 7 is handed its own value here; umschalten sets it afterwards.
            adressen({15, 6, 1, 2, 8, 4, 5, m.ModulAdresse[7], 0});
            vorhanden({0, 1, 2, 4, 5, 6, 8});
            umschalten();
            m.ModulVariante[2] = index == 0 ? 1 : 2;
            m.ModulVarianteNachAdresse[1] = index == 0 ? 1 : 2;
            break;
        case 1:
            adressen({15, 6, 1, 2, 8, 4, 0, 0, 0});
            vorhanden({0, 1, 2, 4, 6, 8});
            m.ModulVorhanden[3] = kFalsch;
            // Again without the leading 15: the addresses 6, 1, 2, 8 and 4 make five.
            m.ModulAnzahl = 5;
            m.ModulVariante[2] = 0;
            m.ModulVarianteNachAdresse[1] = 0;
            break;
        case 2:
            adressen({15, 6, 1, 2, 8, 0, 0, 0, 0});
            vorhanden({0, 1, 2, 6, 8});
            m.ModulVorhanden[3] = kFalsch;
            m.ModulAnzahl = 4;
            m.ModulVariante[2] = 0;
            m.ModulVarianteNachAdresse[1] = 0;
            break;
        case 5:
            m.ModulVarianteNachAdresse[1] = 2;
            m.ModulVariante[2] = 2;
            break;
        default: break;
    }
}

// Brings everything that depends on the target up to date: the selection, the offline table, the
// picture and the folder of the file list. The closing call of UpdateFile_Click is needed because
// the start button's conditions depend on the target as well as on the file.
void frmSoftwareUpdate::Maschinentyp_Click() {
    const int index = Maschinentyp.ListIndex();
    p_.auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(index);
    if (Gesetzt(p_.verbindung.OfflineTestmode)) OfflineSimulieren(index);
    DisplayMaschine.Cls();
    // An index outside the table, such as -1 for no selection, keeps the previous folder and path.
    if (index >= 0 && index < static_cast<int>(std::size(kZiele))) {
        const Ziel& z = kZiele[index];
        p_.auswahl.ModellOrdner = z.ordner;
        shell::BildpaarLaden(a_, PictureMaschine, z.bildordner, z.bild);
        shell::BildpaarMalen(DisplayMaschine, PictureMaschine);
        UpdateFile.SetPath(p_.pfade.MaschinendatenPfad + z.ordner + "firmware\\");
    }
    UpdateFile.SetVisible(true);
    Outputwindow.SetVisible(true);
    UpdateFile_Click();
}

// Frees the start button only when a file is selected and the module table does not speak against
// the target: target 4 needs module 2 to be present. The cancel button is freed in either case.
void frmSoftwareUpdate::UpdateFile_Click() {
    const state::Modultabelle& m = p_.module;
    const int ziel = p_.auswahl.MaschinenTypAuswahl;
    bool frei = UpdateFile.ListIndex() >= 0;
    if (frei && ziel == 4 && !Gesetzt(m.ModulVorhanden[2])) frei = false;
    // Only a module 1 that is present with another variant blocks target 5; an absent one does
    // not.
    if (frei && Gesetzt(m.ModulVorhanden[1]) && m.ModulVarianteNachAdresse[1] != 2 && ziel == 5)
        frei = false;
    start.SetEnabled(frei);
    abbruch.SetEnabled(true);
}

// The hub supplies its file name complete. Otherwise the name is joined from the same parts as the
// list's path in Maschinentyp_Click, and the two must stay alike or the file shown is not the file
// read.
std::string frmSoftwareUpdate::AktDatei() const {
    if (HubAnfrage()) return p_.firmware.UpdateModulDatei;
    return p_.pfade.MaschinendatenPfad + p_.auswahl.ModellOrdner + "firmware\\" +
           UpdateFile.FileName();
}

bool frmSoftwareUpdate::DateiPruefen(ImageKind art, platform::Bytes& abbild, bool imBootlader) {
    // Read only: a missing or empty file is refused like a short one, and nothing is created or
    // deleted.
    const auto gelesen = platform::ReadFileBytes(a_.HostPfad(AktDatei()));
    abbild = gelesen.value;
    // The boot loader writes whatever arrives into the head from 0x1600 on; the length alone
    // lets a drive module's image through.
    const int ziel = p_.auswahl.MaschinenTypAuswahl;
    // A hub request or an empty selection (-1) is no head target, so with the head in its boot
    // loader either one is refused.
    const bool kopfziel = !HubAnfrage() && ziel >= 0 && ziel <= 3;
    const bool fuerBootlader =
        !imBootlader || (kopfziel && firmware::TraegtKennung(ImageKind::HeadPic, abbild));
    if (gelesen.ok() && firmware::Accepts(art, abbild) && fuerBootlader) return true;
    DateiAblehnen();
    return false;
}

void frmSoftwareUpdate::DateiAblehnen() { VorDemSendenAblehnen(Anfrager(), T(22, 7), false); }

// Image and module must lie on the same side of version 53: a module at 50 takes an image at 52
// but refuses one at 53. A module version of 0 passes without comparison. Each of the two modules
// has its own refusal text, and the first mismatch ends the test.
bool frmSoftwareUpdate::CleanmodulVersionPruefen(const platform::Bytes& abbild) {
    const int version = CleanmodulAbbildVersion(abbild);
    auto passt = [version](int modul) { return modul == 0 || (modul < 53) == (version < 53); };
    const std::pair<int, int> pruefungen[] = {{p_.module.Cleanmodul1Version, 45},
                                              {p_.module.Cleanmodul2Version, 46}};
    for (const auto& [modul, text] : pruefungen) {
        if (passt(modul)) continue;
        Anfragefenster& f = Anfrager();
        f.AusgabeLeeren();
        f.MeldungAbwarten(T(text, 7));
        f.ZiellisteSperren();
        u_.PollIntervallSetzen(kAbbruchTakt);
        return false;
    }
    return true;
}

// Works in two halves. Up to the optional step only the file and the operator are consulted, so
// each return there leaves the machine as it was. After that the transfer is marked as running,
// and each early end has to clear the mark itself.
void frmSoftwareUpdate::Start_Click(const std::function<bool()>& nachDerPruefung) {
    state::Firmwarezustand& fw = p_.firmware;
    const bool hub = HubAnfrage();
    // An active boot mode rules out a module run, whatever the target; DateiPruefen then refuses
    // anything but a head image.
    const bool modul =
        !Gesetzt(p_.modus.BootModusAktiv) && (p_.auswahl.MaschinenTypAuswahl > 3 || hub);
    const bool clean = Gesetzt(fw.UpdateCleanmodul1) || Gesetzt(fw.UpdateCleanmodul2) ||
                       (!hub && p_.auswahl.MaschinenTypAuswahl == 4);
    FuerLaufSperren();
    // A mark left from an earlier abort would end the waits and the block loop at once.
    fw.UpdateAbbruch = kFalsch;

    // The file first: a refusal asks nothing of the machine.
    const ImageKind art = !modul  ? ImageKind::HeadPic
                          : clean ? ImageKind::Cleanmodul
                                  : ImageKind::Zapi;
    if (!DateiPruefen(art, abbild_, Gesetzt(p_.modus.BootModusAktiv))) return;
    if (art == ImageKind::Cleanmodul && !CleanmodulVersionPruefen(abbild_)) return;
    const std::string datei = AktDatei();
    // Only the name behind the last backslash is passed on. Without a backslash, npos + 1 wraps to
    // 0 and the whole name is kept.
    if (!AbbildFreigegeben(art, abbild_, datei.substr(datei.find_last_of('\\') + 1), Anfrager()))
        return;
    if (nachDerPruefung && !nachDerPruefung()) return;
    p_.abbilder.ModulGeladen.fill(kFalsch);
    // On the head path this is the window itself: a hub request either makes a module run or has
    // already been refused in boot mode.
    Anfragefenster& f = Anfrager();
    f.UebertragungSetzen(true);

    auto abgebrochen = [&fw] { return Gesetzt(fw.UpdateAbbruch); };
    auto warten = [this, &abgebrochen](const state::VbBool* flag) {
        return comm::KommandoAbwarten(p_, a_.Loop(),
                                      {comm::Kommandocodes::OhnePruefung(), flag, abgebrochen});
    };

    if (modul) {
        comm::ServiceModusEin(p_);
        f.PanelSetzen("Spalte1", T(27, 7));
        f.Ausgabe(T(27, 7), kBlau);
        warten(&p_.modus.ServiceModusAktiv);
        // The wait also ends on an abort, so its return alone does not prove that the service mode
        // is on.
        if (!Gesetzt(p_.modus.ServiceModusAktiv) || abgebrochen()) {
            Abgebrochen(f);
            ServiceModusVerlassen();
            f.UebertragungSetzen(false);
            return;
        }
        if (clean) {
            fw.CleanmodulUpdateLaeuft = kWahr;
            SendFirmwareUpdateCleanmodul();
        } else {
            fw.ZapiUpdateLaeuft = kWahr;
            SendFirmwareUpdateDozOdoz();
        }
        return;
    }

    // A head already in its boot loader skips the type change and the mode request and goes
    // straight to the blocks.
    if (!Gesetzt(p_.modus.BootModusAktiv)) {
        const int ziel = p_.auswahl.MaschinenTypAuswahl;
        if (p_.maschine.Maschinentyp != ziel) {
            PanelSetzen("Spalte1", T(26, 7));
            AusgabeZeile(T(26, 7), kBlau);
            if (Gesetzt(p_.verbindung.OfflineTestmode)) {
                const char* namen[] = {"TV/X 260/470 K/J", "T330K", "ZW 310/350 K BAT"};
                p_.maschine.Maschinentyp = static_cast<std::int16_t>(ziel);
                if (ziel >= 0 && ziel <= 2) p_.maschine.MaschinentypName = namen[ziel];
            } else {
                // The defaults count as loaded only after a wait that emptied the mailbox
                // online and was not aborted.
                comm::KommandoPosten(p_, comm::KommandoEepromStandardwerteAnfrage);
                // No flag is given: the wait lasts as long as the mailbox holds command 9 or 10.
                comm::KommandoAbwarten(
                    p_, a_.Loop(),
                    {comm::Kommandocodes::OhnePruefung(), nullptr, [this, &abgebrochen] {
                         const std::uint8_t k = p_.postfach.Kommando;
                         return (k != 9 && k != 10) || abgebrochen();
                     }});
                if (abgebrochen() || p_.verbindung.Online != 1 || p_.postfach.KommAbbruch == 1) {
                    Abgebrochen(*this);
                    UebertragungLaeuft = false;
                    return;
                }
                // Remembered until the restart: it lengthens the wait there and adds the red
                // notice.
                fw.EepromGeloescht = kWahr;
            }
        }
        PanelSetzen("Spalte1", T(27, 7));
        AusgabeZeile(T(27, 7), kBlau);
        // The result is kept so that a failed wait can tell whether the request had gone out at
        // all.
        const bool gepostet = BootModusAnfordern(p_);
        warten(&p_.modus.BootModusAktiv);
        if (!Gesetzt(p_.modus.BootModusAktiv) || abgebrochen()) {
            // A head that took 233 has restarted into its boot loader and stays there, though
            // no block has gone yet: it must be loaded again.
            const bool imBootloader = BootloaderAngefordert(a_, gepostet);
            Abgebrochen(*this);
            if (imBootloader)
                ImBootloaderGelassenMelden(
                    a_, *this,
                    Downloadlauf(
                        static_cast<int>(PassesOf(ImageKind::HeadPic, abbild_).front().blocks)));
            UebertragungLaeuft = false;
            return;
        }
    }
    FirmwareDownloadKopfCpu();
}

void frmSoftwareUpdate::ServiceModusVerlassen() {
    if (p_.verbindung.Online != 1 || Gesetzt(p_.modus.ModusNormal)) return;
    comm::ServiceModusAus(a_.Verbindung().Engine().Umgebung());
    // UpdateAbbruch is left out of the condition on purpose of order: this runs after an abort,
    // when the mark may still be set and would end the wait at once. A lost connection ends it
    // instead.
    comm::KommandoAbwarten(p_, a_.Loop(),
                           {comm::Kommandocodes::OhnePruefung(), &p_.modus.ModusNormal,
                            [this] { return p_.verbindung.Online != 1; }});
}

// The passes go out in order and the first one that fails ends the run. The empty settings mean
// that blank pages are sent too and the poll tick stays as it is.
bool frmSoftwareUpdate::BloeckeSenden(const platform::Bytes& abbild, ImageKind art,
                                      std::uint8_t befehl) {
    Anfragefenster& f = Anfrager();
    for (const firmware::DownloadPass& pass : firmware::PassesOf(art, abbild)) {
        if (!KopfBloeckeSenden(a_, f, abbild, pass, befehl, {})) return false;
    }
    return true;
}

// An abort while block 0 is still waiting gives false; at block 1 it gives true, even
// unacknowledged, because block 1 is posted only after block 0 was taken. Offline nothing reaches
// a machine.
bool frmSoftwareUpdate::BlockGenommen() const {
    const state::Kommandopostfach& post = p_.postfach;
    return !Gesetzt(p_.verbindung.OfflineTestmode) &&
           (post.BlockNr > 0 || Gesetzt(post.BlockQuittiert));
}

// Shared by aborts before and during the blocks, so the line is released here even if this run
// never reserved it. The busy mark is left to the caller.
void frmSoftwareUpdate::Abgebrochen(Anfragefenster& f, bool unvollstaendig) {
    u_.PollIntervallSetzen(kAbbruchTakt);
    f.PanelSetzen("Spalte1", T(9, 7));
    f.PanelSetzen("Spalte2", "");
    f.PanelSetzen("Spalte3", "");
    f.Ausgabe(T(9, 7), kBlau);
    if (unvollstaendig) AbbildUnvollstaendigMelden(a_, f);
    // Else the main menus stay dead.
    comm::LeitungFreigeben(p_);
    f.StartSperren();
}

void frmSoftwareUpdate::NeustartNachErfolg(Anfragefenster& f, int wartezeit) {
    NachNeustartBegruessen(u_, wartezeit);
    f.PanelSetzen("Spalte1", T(10, 7));
    f.PanelSetzen("Spalte2", "");
    f.PanelSetzen("Spalte3", "");
    f.Ausgabe(T(10, 7), kBlau);
    f.Ausgabe(T(27, 7), kBlau);
    // Cleared as it is reported, so the notice appears once. The caller must therefore work out
    // its waiting time before calling.
    if (Gesetzt(p_.firmware.EepromGeloescht)) {
        p_.firmware.EepromGeloescht = kFalsch;
        f.Ausgabe(T(28, 7), kRot);
    }
    f.FertigFreigeben();
    f.StartSperren();
}

void frmSoftwareUpdate::FirmwareDownloadKopfCpu() {
    u_.PollIntervallSetzen(RahmendatenVon("frmSoftwareUpdate").downloadTakt);
    Fortschrittsbalken = std::string(50, ' ');
    AusgabeZeile(T(29, 7), kBlau);
    comm::LeitungBelegen(p_);
    abbildEndeByte_ = AbbildEndeByte(abbild_);
    const bool fertig = BloeckeSenden(abbild_, ImageKind::HeadPic,
                                      Gesetzt(p_.modus.BootloaderEinschritt) ? 212 : 210);
    comm::LeitungFreigeben(p_);
    if (!fertig) {
        // The head stays in its boot loader: it must be loaded again.
        Abgebrochen(*this, !Gesetzt(p_.verbindung.OfflineTestmode));
    } else {
        // Without loaded defaults the wait is 10000; with them it is 20000 if the image's end byte
        // is 0xBF and 35000 otherwise.
        const int wartezeit = !Gesetzt(p_.firmware.EepromGeloescht) ? 10000
                              : abbildEndeByte_ == 0xBF             ? 20000
                                                                    : 35000;
        NeustartNachErfolg(*this, wartezeit);
    }
    UebertragungLaeuft = false;
}

// For family 5 this takes two steps: the request must be taken by the head, then the mode flag
// must appear. An abort in the first step is not returned there, but the second wait sees the same
// mark and ends as well.
bool frmSoftwareUpdate::ModulUpdateModusAbwarten(bool cleanmodul) {
    // Family 0: the service mode that Start asked for is all the module needs.
    if (p_.maschine.Steuerungsfamilie != 5) return true;
    auto abgebrochen = [this] { return Gesetzt(p_.firmware.UpdateAbbruch); };
    const comm::Kommandocodes beliebig = comm::Kommandocodes::OhnePruefung();
    if (!Gesetzt(p_.verbindung.OfflineTestmode)) {
        // Set before the request is posted, so that the request finds its code; the head's answer
        // is awaited as a return to 0.
        p_.tester.TesterKommando = cleanmodul ? 148 : 149;
        comm::KommandoPosten(p_, comm::KommandoTestfunktionAnfrage);
        comm::KommandoAbwarten(p_, a_.Loop(), {beliebig, nullptr, [this, &abgebrochen] {
                                                   return p_.tester.TesterKommando == 0 ||
                                                          abgebrochen();
                                               }});
    }
    const state::VbBool* modus =
        cleanmodul ? &p_.modus.CleanmodulUpdateModus : &p_.modus.ZapiUpdateModus;
    const comm::Warteergebnis e =
        comm::KommandoAbwarten(p_, a_.Loop(), {beliebig, modus, [this, &abgebrochen] {
                                                   // The head reports that the module cannot
                                                   // take its update.
                                                   if (p_.modus.StatB0 & kStatB0ModulFehler)
                                                       p_.firmware.UpdateAbbruch = kWahr;
                                                   return abgebrochen();
                                               }});
    // Other unsuccessful ends of the wait are turned into the same mark, so that the return value
    // and later tests need to look at one flag only.
    if (e == comm::Warteergebnis::Abgebrochen || e == comm::Warteergebnis::Abgewiesen)
        p_.firmware.UpdateAbbruch = kWahr;
    return !abgebrochen();
}

void frmSoftwareUpdate::SendFirmwareUpdateCleanmodul() {
    Anfragefenster& f = Anfrager();
    state::Firmwarezustand& fw = p_.firmware;
    u_.PollIntervallSetzen(RahmendatenVon("frmSoftwareUpdate").downloadTakt);
    Fortschrittsbalken = std::string(50, ' ');
    const bool familie5 = p_.maschine.Steuerungsfamilie == 5;
    // The two Cleanmodul places in the module table depend on the family: 5 and 6 in family 5,
    // otherwise 2 and 3.
    const int a1 = familie5 ? 5 : 2;
    const int a2 = familie5 ? 6 : 3;
    const state::Modultabelle& m = p_.module;
    // A present module is announced with version 0 or above 48: 48 itself gets no line, 49 does.
    if (Gesetzt(m.ModulVorhanden[a1]) && (m.Cleanmodul1Version == 0 || m.Cleanmodul1Version > 48))
        f.Ausgabe(T(30, 7), kBlau);
    if (Gesetzt(m.ModulVorhanden[a2]) && (m.Cleanmodul2Version == 0 || m.Cleanmodul2Version > 48))
        f.Ausgabe(T(31, 7), kBlau);
    const bool bereit = ModulUpdateModusAbwarten(true);
    comm::LeitungBelegen(p_);
    // If the update mode was not reached, the short-circuit keeps any block from being posted.
    const bool fertig = bereit && BloeckeSenden(abbild_, ImageKind::Cleanmodul, 214);
    comm::LeitungFreigeben(p_);
    if (!fertig) {
        fw.CleanmodulUpdateLaeuft = kFalsch;
        // BlockGenommen reads the mailbox, which may still hold values of an earlier run; it
        // counts only if this run got as far as sending.
        Abgebrochen(f, bereit && BlockGenommen());
        ServiceModusVerlassen();
    } else {
        if (Gesetzt(p_.verbindung.OfflineTestmode)) {
            p_.modus.CleanmodulUpdateModus = kFalsch;
            p_.modus.ZapiUpdateModus = kFalsch;
        }
        NeustartNachErfolg(f, 10000);
    }
    f.UebertragungSetzen(false);
}

// Follows the same course as the Cleanmodul run with its own command and flags. The window is
// fetched once at the start and used to the end.
void frmSoftwareUpdate::SendFirmwareUpdateDozOdoz() {
    Anfragefenster& f = Anfrager();
    state::Firmwarezustand& fw = p_.firmware;
    u_.PollIntervallSetzen(RahmendatenVon("frmSoftwareUpdate").downloadTakt);
    Fortschrittsbalken = std::string(50, ' ');
    const bool bereit = ModulUpdateModusAbwarten(false);
    f.Ausgabe(T(44, 7), kBlau);
    comm::LeitungBelegen(p_);
    const bool fertig = bereit && BloeckeSenden(abbild_, ImageKind::Zapi, 215);
    comm::LeitungFreigeben(p_);
    if (!fertig) {
        fw.ZapiUpdateLaeuft = kFalsch;
        Abgebrochen(f, bereit && BlockGenommen());
        // Cleared only after the abort has been shown: HubAnfrage reads this flag, and from here
        // on Anfrager may name another window.
        fw.UpdateZapiDualPM = kFalsch;
        ServiceModusVerlassen();
    } else {
        if (Gesetzt(p_.verbindung.OfflineTestmode)) p_.modus.ModusNormal = kWahr;
        NeustartNachErfolg(f, 10000);
    }
    f.UebertragungSetzen(false);
}

}  // namespace firmware
