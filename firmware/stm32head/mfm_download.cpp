/*
 * Loads a module in two parts, a boot loader from a fixed file and then the chosen firmware, as
 * blocks posted one at a time. Ausfuehren checks the files and then turns a loop in which Schritt
 * advances schritt_ and Anzeigen shows the progress, until MfmFertig or an abort ends it. Steps 2
 * and 3 send and confirm the boot loader, steps 5 and 6 the firmware, and the others wait or
 * finish. index_, blockadresse_ and endblock_ describe the current block for building, sending and
 * stepping back. Beenden closes any run that got past the file check.
 */
#include "firmware/stm32head/mfm_download.h"

#include <algorithm>

#include "comm/engine.h"
#include "comm/engine_status_bar.h"
#include "comm/mailbox_posting.h"
#include "firmware/frame/download_frame.h"
#include "firmware/image/download_image_format.h"
#include "firmware/stm32head/module_transfer_steps.h"
#include "firmware/stm32head/module_transfers.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/program_end.h"
#include "state/programm.h"
#include "ui/controls.h"

namespace firmware {

namespace {

using namespace stm32modul;
using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

constexpr std::size_t kFirmwareMindestens = 32768;
// Boot loader blocks are numbered from 0 and firmware blocks from here, so the address alone tells
// the two parts apart.
constexpr std::uint16_t kFirmwareErsteAdresse = 1024;
// Takes the place of the block address once the file is used up; the data bytes of such a block
// stay 0xFF.
constexpr std::uint16_t kEndblock = 0xAAAA;
constexpr int kAuswahlSekunden = 3;
// Both limits are tested with "greater than": the third refusal in a row or the 21st of the run
// sets the abort.
constexpr int kFolgeGrenze = 2;
constexpr int kGesamtGrenze = 20;

std::string Zahl(std::int64_t n) {
    std::string s;
    comm::ZahlAnhaengen(s, n);
    return s;
}

}  // namespace

MfmUebertragung::MfmUebertragung(shell::Anwendung& anwendung, Anfragefenster& fenster)
    : a_(anwendung), f_(fenster) {}

// Runs before the transfer is marked as running, so a refusal here returns from Ausfuehren without
// Beenden and has to leave nothing to undo.
bool MfmUebertragung::DateienPruefen() {
    state::Programm& p = a_.P();
    bootloader_ =
        DateiLesen(a_, p.pfade.MaschinendatenPfad + kMfmBasisOrdner + kMfmBootloaderDatei);
    if (bootloader_.empty()) {
        f_.MeldungAbwarten(Text(a_, 22, 7));
        p.firmware.UpdateAbbruch = kWahr;
        return false;
    }
    firmware_ = DateiLesen(a_, p.firmware.UpdateModulDatei);
    if (firmware_.size() < kFirmwareMindestens) {
        f_.MeldungAbwarten(Text(a_, 22, 7));
        a_.Umgebung().PollIntervallSetzen(kAbbruchTakt);
        f_.ZiellisteSperren();
        return false;
    }
    // Whole blocks only, a rest is not counted. The counts serve the progress shown; BlockBauen
    // finds the end of a file from its length in bytes.
    bootloaderBloecke_ = static_cast<int>(bootloader_.size() / firmware::kBlockBytes);
    firmwareBloecke_ = static_cast<int>(firmware_.size() / firmware::kBlockBytes);
    return true;
}

// Used on the QTRV route only; the serial route waits for the service mode in step 0 instead. The
// pause before the module is chosen ends early on an abort.
bool MfmUebertragung::Vorbereiten() {
    state::Programm& p = a_.P();
    if (!ServiceModusAbwarten(a_)) return false;
    p.protokoll.Sekunden = 0;
    a_.Loop().WaitUntil(
        [&p, this] { return p.protokoll.Sekunden >= kAuswahlSekunden || Abgebrochen(a_); });
    if (Abgebrochen(a_)) return false;
    return ModulWaehlen(a_, 146, p.modus.MfmUpdateModus);
}

bool MfmUebertragung::Ausfuehren() {
    state::Programm& p = a_.P();
    p.firmware.UpdateAbbruch = kFalsch;
    if (!DateienPruefen()) return false;
    f_.UebertragungSetzen(true);
    p.firmware.MfmUpdateLaeuft = kWahr;
    f_.PanelSetzen("Spalte1", Text(a_, 25, 7) + " " + Text(a_, 6, 7));
    MfmAblehnungenGesamt = 0;
    a_.Umgebung().PollIntervallSetzen(30);
    a_.Umgebung().AntwortWaechterIntervallSetzen(2000);
    // Read once, so that the steps and Beenden keep to the same route for the whole run.
    route_ = Gesetzt(p.verbindung.QtrvGewuenscht);
    if (route_) Vorbereiten();

    schritt_ = 0;
    gesehen_ = 0;
    while (!MfmFertig && !Abgebrochen(a_)) {
        // No step is taken while a telegram is out. DoEvents below still runs, so that an answer
        // or an abort can come in and release the loop.
        if (!Gesetzt(p.protokoll.TelegrammGesendet)) {
            TickZaehlen();
            Schritt();
            Anzeigen();
        }
        if (Offline(a_)) {
            // Every request counts as answered at once.
            comm::AnfrageZuruecknehmen(p);
            a_.Umgebung().PollTaktSchalten(false);
            comm::FertigmeldungenSetzen(
                p, {comm::Fertigmeldung::BlockQuittiert, comm::Fertigmeldung::Lesen,
                    comm::Fertigmeldung::Schreiben});
        }
        a_.Loop().DoEvents();
    }
    // A run that reached its last step counts as complete even if an abort arrives in the same
    // turn. The result is taken before Beenden, which clears MfmFertig.
    const bool abgebrochen = !MfmFertig;
    Beenden(abgebrochen);
    return !abgebrochen;
}

// Counts changes of Sekunden2, not elapsed time: a jump from 5 to 8 between two calls adds one
// tick. The pauses are therefore only as exact as the loop is quick.
void MfmUebertragung::TickZaehlen() {
    const std::int16_t jetzt = a_.P().protokoll.Sekunden2;
    if (jetzt == gesehen_) return;
    gesehen_ = jetzt;
    ++ticks_;
}

// A block is two address bytes, low byte first, followed by the data. Address 1025 (0x0401) goes
// out as 01 04. The fill with 0xFF pads a last block that the file does not fill.
firmware::DownloadBlock MfmUebertragung::BlockBauen(const platform::Bytes& datei) {
    firmware::DownloadBlock daten;
    std::fill(daten.begin() + 2, daten.end(), 0xFF);
    const std::size_t von = firmware::kBlockBytes * static_cast<std::size_t>(index_);
    // A file of exactly three blocks gives data for index 0 to 2 and the end block at index 3, so
    // an end block always follows the data as a block of its own.
    endblock_ = von >= datei.size();
    const std::uint16_t adresse = endblock_ ? kEndblock : blockadresse_;
    daten[0] = static_cast<std::uint8_t>(adresse);
    daten[1] = static_cast<std::uint8_t>(adresse >> 8);
    if (!endblock_) {
        const std::size_t n = std::min(firmware::kBlockBytes, datei.size() - von);
        std::copy_n(datei.begin() + static_cast<std::ptrdiff_t>(von), n, daten.begin() + 2);
    }
    return daten;
}

void MfmUebertragung::BlockSenden(const firmware::DownloadBlock& block) {
    state::Programm& p = a_.P();
    // The end block after the last counts as the last, as the display counts.
    const int gesamt = schritt_ <= 3 ? bootloaderBloecke_ : firmwareBloecke_;
    f_.BlockUnterwegs(std::min(index_ + 1, gesamt), gesamt);
    const comm::Postergebnis r = comm::BlockPosten(p, stm32modul::kBlockbefehl, index_, block);
    // A post that fails for these reasons ends the run, since no acknowledgement would follow it.
    // Offline it is ignored, because the loop sets the acknowledgement itself.
    if ((r == comm::Postergebnis::Abgebrochen || r == comm::Postergebnis::NichtOnline) &&
        !Offline(a_))
        p.firmware.UpdateAbbruch = kWahr;
}

// `zurueck` is the sending step to return to, 2 or 5, and also picks the first address of that
// part. True means that the refusal was dealt with and the caller must not look at the
// acknowledgement.
bool MfmUebertragung::Abgelehnt(int zurueck) {
    state::Programm& p = a_.P();
    if (!Gesetzt(p.postfach.BlockAbgelehnt)) return false;
    ++MfmAblehnungenGesamt;
    f_.PanelSetzen("Spalte1", Text(a_, 37, 7) + " " + Zahl(MfmAblehnungenGesamt));
    ++MfmAblehnungenInFolge;
    if (MfmAblehnungenInFolge > kFolgeGrenze || MfmAblehnungenGesamt > kGesamtGrenze)
        p.firmware.UpdateAbbruch = kWahr;
    // Goes back one block further than the refused one: a refusal at index 5 resumes at index 4.
    // Index and address must move together, or data would go to the wrong address. The first block
    // is simply repeated.
    if (index_ > 0) {
        --index_;
        --blockadresse_;
    } else {
        blockadresse_ = zurueck == 2 ? 0 : kFirmwareErsteAdresse;
    }
    schritt_ = zurueck;
    return true;
}

void MfmUebertragung::Schritt() {
    state::Programm& p = a_.P();
    const bool quittiert = Gesetzt(p.postfach.BlockQuittiert);
    switch (schritt_) {
        case 0:
            if (!route_ && !ServiceModusAbwarten(a_)) return;
            f_.PanelSetzen("Spalte1", Text(a_, 27, 7));
            f_.Ausgabe(Text(a_, 27, 7), kBlau);
            ticks_ = 0;
            limit_ = kVorBootloader;
            schritt_ = 1;
            break;
        case 1:
            if (ticks_ <= limit_) return;
            f_.Ausgabe(Text(a_, 34, 7), kBlau);
            index_ = 0;
            blockadresse_ = 0;
            schritt_ = 2;
            break;
        case 2:
            BlockSenden(BlockBauen(bootloader_));
            schritt_ = 3;
            break;
        case 3:
            // The refusal is tested first, so it wins if both flags are set. Index and address
            // move on only after an acknowledgement.
            if (Abgelehnt(2) || !quittiert) return;
            ersterQuittiert_ = true;
            MfmAblehnungenInFolge = 0;
            if (!endblock_) {
                ++index_;
                ++blockadresse_;
                schritt_ = 2;
                break;
            }
            f_.Ausgabe(Text(a_, 47, 7), kBlau);
            ticks_ = 0;
            limit_ = kVorFirmware;
            // Takes the present count as already seen, so the pause begins with the next change.
            gesehen_ = p.protokoll.Sekunden2;
            schritt_ = 4;
            break;
        case 4:
            if (ticks_ <= limit_) return;
            index_ = 0;
            MfmErstblockWarten = true;
            f_.Ausgabe(Text(a_, 48, 7), kBlau);
            blockadresse_ = kFirmwareErsteAdresse;
            // ticks_ is not restarted here, so this limit is counted from the end of the boot
            // loader and includes the pause of step 4.
            limit_ = kVorZweitemBlock;
            schritt_ = 5;
            break;
        case 5:
            // The skip option is ticked in this window: online every block goes out.
            BlockSenden(BlockBauen(firmware_));
            schritt_ = 6;
            break;
        case 6:
            if (Abgelehnt(5) || !quittiert) return;
            if (MfmErstblockWarten) {
                // The first firmware block is held here, though acknowledged, until the limit has
                // passed. That turn only clears the flag; a later turn through this step moves on
                // to the second block.
                if (ticks_ <= kVorZweitemBlock) return;
                index_ = 0;
                f_.Ausgabe(Text(a_, 47, 7), kBlau);
                MfmErstblockWarten = false;
                return;
            }
            MfmAblehnungenInFolge = 0;
            if (!endblock_) {
                ++index_;
                ++blockadresse_;
                schritt_ = 5;
                break;
            }
            // From here on an abort, for instance in the closing pause, is no longer told as an
            // incomplete image.
            firmwareEndeQuittiert_ = true;
            f_.Ausgabe(Text(a_, 10, 7), kBlau);
            ticks_ = 0;
            limit_ = kNachFirmware;
            gesehen_ = p.protokoll.Sekunden2;
            schritt_ = 7;
            break;
        case 7:
            if (ticks_ > limit_) schritt_ = 8;
            break;
        case 8: MfmFertig = true; break;
        default: break;
    }
}

void MfmUebertragung::Anzeigen() {
    // A negative value means that the current step has nothing to show, and the panels keep their
    // text.
    double prozent = -1;
    std::string spalte2;
    // The bar of the pause stays on through the first firmware block and also for the second,
    // address 1025. After that the block count takes over.
    const bool warten = schritt_ == 4 || schritt_ == 7 ||
                        ((schritt_ == 5 || schritt_ == 6) &&
                         (MfmErstblockWarten || blockadresse_ == kFirmwareErsteAdresse + 1));
    if (warten) {
        // Testing for the limit first also keeps a limit of 0 out of the division. 3 ticks of 12
        // give 25 percent.
        prozent = ticks_ >= limit_ ? 100.0 : 100.0 * ticks_ / limit_;
    } else if (schritt_ == 2 || schritt_ == 3 || schritt_ == 5 || schritt_ == 6) {
        const int gesamt = schritt_ <= 3 ? bootloaderBloecke_ : firmwareBloecke_;
        spalte2 = Text(a_, 7, 7) + " " + Zahl(index_) + "/" + Zahl(gesamt);
        prozent = gesamt > 0 ? std::min(100.0, 100.0 * index_ / gesamt) : 0.0;
    }
    if (prozent < 0) return;
    std::string balken(50, ' ');
    // Each cell stands for 2 percent: 25 fills the first 12 cells, since 25 is above 24 but not
    // above 26.
    for (int l = 1; l <= 50; ++l)
        if (prozent > 2.0 * l) balken[static_cast<std::size_t>(l - 1)] = '\x7F';
    f_.PanelSetzen("Spalte2", spalte2);
    f_.PanelSetzen("Spalte3",
                   balken + Zahl(static_cast<std::int64_t>(prozent)) + " %  " + Text(a_, 8, 7));
    // A lost connection is noticed here, in the turns that show progress. Offline, Online says
    // nothing about a line and is left out.
    if (a_.P().verbindung.Online == 0 && !Offline(a_)) f_.AbbruchAusloesen();
}

void MfmUebertragung::Beenden(bool abgebrochen) {
    state::Programm& p = a_.P();
    // Given up by the engine, the line is gone: the engine has told the cut and unloaded the
    // window, so there is neither a link to build again nor a status line to point to.
    const bool linkWeg =
        !Offline(a_) && p.verbindung.Online != 1 && p.postfach.KommAbbruch == 1;
    a_.Umgebung().PollIntervallSetzen(kAbbruchTakt);
    a_.Umgebung().AntwortWaechterIntervallSetzen(300);
    if (Offline(a_)) {
        comm::FertigmeldungenLoeschen(
            p, {comm::Fertigmeldung::Lesen, comm::Fertigmeldung::BlockQuittiert,
                comm::Fertigmeldung::Schreiben});
        p.modus.BootModusAktiv = kFalsch;
        p.verbindung.OfflineTestmode = kFalsch;
        // Switches the offline test mode on again with a fresh simulated machine.
        a_.Umgebung().OfflineModusUmschalten();
    } else if (abgebrochen) {
        stm32modul::BlockbefehlEntfernen(a_);
        f_.PanelSetzen("Spalte2", MfmAblehnungenInFolge <= kFolgeGrenze
                                      ? std::string()
                                      : Text(a_, 37, 7) + " " + Zahl(MfmAblehnungenGesamt));
        f_.PanelSetzen("Spalte1", Text(a_, 9, 7));
        f_.PanelSetzen("Spalte3", "");
        f_.Ausgabe(Text(a_, 9, 7), kBlau);
        // The module took blocks but not its whole firmware: it must be loaded again.
        if (ersterQuittiert_ && !firmwareEndeQuittiert_) AbbildUnvollstaendigMelden(a_, f_);
    } else {
        // The machine type and bus configuration known so far are dropped, since they were read
        // before the module got its new firmware.
        p.maschine.Maschinentyp = -1;
        p.module.BuskonfigGueltig = kFalsch;
        f_.PanelSetzen("Spalte1", Text(a_, 10, 7));
        f_.PanelSetzen("Spalte2", "");
        f_.PanelSetzen("Spalte3", "");
    }
    f_.StartSperren();
    MfmFertig = false;
    p.modus.BootModusAktiv = kFalsch;
    p.modus.DisplaytextModus = kFalsch;
    p.firmware.MfmUpdateLaeuft = kFalsch;

    shell::Fensterumgebung& umgebung = a_.Umgebung();
    if (route_) {
        VerbindungSchliessen(a_);
    } else if (MfmAblehnungenInFolge <= kFolgeGrenze && !Offline(a_) && !linkWeg) {
        if (!umgebung.KanalOffen()) umgebung.KanalOffenSetzen(true);
        // VerbindungAufbauen is called at least once: here when the channel is open, and below
        // when it could not be opened or is closed again after this call.
        if (umgebung.KanalOffen()) a_.Verbindung().Engine().VerbindungAufbauen();
        if (!umgebung.KanalOffen()) a_.Verbindung().Engine().VerbindungAufbauen();
    }
    if (!abgebrochen) f_.FertigFreigeben();
    f_.UebertragungSetzen(false);

    if (route_ && !abgebrochen) {
        // The module restarts with its new firmware: the text must be seen before the program
        // ends. A run cut or ended early leaves the program running, the cut told and kept for
        // the next connect, as on the serial route.
        f_.FertigUndAbbruchSperren();
        f_.MeldungAbwarten(Text(a_, 18, 7));
        shell::ProgrammBeenden(a_);
    }
    if (!linkWeg)
        a_.Meldung().AufOkWarten(state::Knopfart::Ok, state::Farbart::Gelb, Text(a_, 6, 14));
}

// The object lives for this one call, so no step, counter or file content is carried into the next
// run. The call returns only when the run is over, and true means that it reached its last step.
bool MfmDownload(shell::Anwendung& anwendung, Anfragefenster& fenster) {
    return MfmUebertragung(anwendung, fenster).Ausfuehren();
}

}  // namespace firmware
