// The on-board charger behind the STM32 head: one 64 KB image as 1024 blocks of 215 and the end
// block, then the head's own check at address 900.
#include <algorithm>
#include <string_view>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/engine.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "firmware/frame/download_frame.h"
#include "firmware/frame/restart_greeting.h"
#include "firmware/stm32head/module_transfer_steps.h"
#include "firmware/stm32head/module_transfers.h"
#include "firmware/image/download_image_format.h"
#include "shell/application.h"
#include "shell/program_end.h"
#include "state/programm.h"
#include "ui/controls.h"

namespace firmware {

namespace {

using namespace stm32modul;
using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

// Exactly 1024 blocks of 64 bytes.
constexpr std::size_t kLaderBytes = 65536;
constexpr int kLaderBloecke = 1024;
constexpr std::size_t kKennungBei = 0xF8;
constexpr std::string_view kLaderKennung = "DAVLader";
constexpr std::int32_t kPruefAdresse = 900;
constexpr int kPruefSekunden = 9;

// The length is tested first, so the comparison at 0xF8 stays inside the data. A longer file
// passes, but only its first 65536 bytes are sent.
bool LaderAbbild(const platform::Bytes& abbild) {
    return abbild.size() >= kLaderBytes &&
           std::equal(kLaderKennung.begin(), kLaderKennung.end(), abbild.begin() + kKennungBei);
}

}  // namespace

// Tests the file, selects the module, sends the blocks and then checks the result. Failures after
// the transfer has begun meet in UpdateAbbruch and are cleaned up in one place near the end; only
// a refused file returns earlier, before the transfer is marked as running.
bool DavLaderDownload(shell::Anwendung& a, Anfragefenster& f) {
    state::Programm& p = a.P();
    auto& post = p.postfach;
    const bool offline = Offline(a);
    a.Umgebung().PollIntervallSetzen(50);
    p.firmware.UpdateAbbruch = kFalsch;

    const platform::Bytes abbild = DateiLesen(a, p.firmware.UpdateModulDatei);
    if (!LaderAbbild(abbild)) {
        f.MeldungAbwarten(Text(a, 22, 7));
        a.Umgebung().PollIntervallSetzen(kAbbruchTakt);
        f.ZiellisteSperren();
        return false;
    }
    f.UebertragungSetzen(true);
    f.Ausgabe(Text(a, 49, 7), kBlau);

    // Together these tell an untouched charger from a half-written one: first block taken but end
    // block not means part of an image.
    bool ersterQuittiert = false;
    bool endeQuittiert = false;
    if (ModulWaehlen(a, 147, p.modus.OnboardladerUpdateModus)) {
        comm::LeitungBelegen(p);
        for (int k = 0; k <= kLaderBloecke && !Abgebrochen(a); ++k) {
            // The end block carries the last data block again.
            const int quelle = std::min(k, kLaderBloecke - 1);
            // 0xAAAA marks the end block; the data blocks carry their own number.
            const std::uint16_t adresse =
                k < kLaderBloecke ? static_cast<std::uint16_t>(k) : 0xAAAA;
            firmware::DownloadBlock block;
            // Low byte first: block 258 (0x0102) begins with 02 01 and takes its data from offset
            // 16512. The end block begins with AA AA and takes offset 65472.
            block[0] = static_cast<std::uint8_t>(adresse);
            block[1] = static_cast<std::uint8_t>(adresse >> 8);
            std::copy_n(abbild.begin() + 64 * quelle, 64, block.begin() + 2);
            const comm::Postergebnis gepostet =
                comm::BlockPosten(p, stm32modul::kBlockbefehl, k, block);
            if (offline) {
                f.Fortschritt(k, kLaderBloecke);
                comm::FertigmeldungenSetzen(p, {comm::Fertigmeldung::BlockQuittiert});
            } else if (gepostet != comm::Postergebnis::Gepostet) {
                p.firmware.UpdateAbbruch = kWahr;
            }
            while (!Gesetzt(post.BlockQuittiert) && !Abgebrochen(a)) {
                f.Fortschritt(k, kLaderBloecke);
                a.Loop().DoEvents();
            }
            // Leaves before the marks below, so they stand only for acknowledged blocks.
            if (!Gesetzt(post.BlockQuittiert)) break;
            if (k == 0) ersterQuittiert = true;
            if (k == kLaderBloecke) endeQuittiert = true;
        }
    }

    bool pruefungFehlgeschlagen = false;
    if (!Abgebrochen(a)) {
        f.PanelSetzen("Spalte1", Text(a, 50, 7));
        f.PanelSetzen("Spalte2", "");
        f.PanelSetzen("Spalte3", "");
        f.Ausgabe(Text(a, 50, 7), kBlau);
        comm::LeitungFreigeben(p);
        if (!offline) SekundenAbwarten(a, kPruefSekunden);
        const bool qtrv = Gesetzt(p.verbindung.QtrvGewuenscht);
        // Over the QTRV route no check is read back; there the acknowledged end block decides.
        bool bestanden = offline || (qtrv && endeQuittiert);
        if (!offline && !qtrv && !Abgebrochen(a)) {
            comm::LeitungBelegen(p);
            if (comm::LesenPosten(p, comm::KommandoLesen16Anfrage, 1, kPruefAdresse, 2) ==
                comm::Postergebnis::Gepostet)
                comm::KommandoAbwarten(p, a.Loop(),
                                       {comm::Kommandocodes::OhnePruefung(), &post.LeseFertig,
                                        [&a] { return Abgebrochen(a); }});
            // The wait can also end by an abort, so the data counts only with LeseFertig set. Bit
            // 0 of the first byte means passed.
            bestanden = Gesetzt(post.LeseFertig) && (post.LeseDaten[0] & 1) != 0;
        }
        if (!bestanden) {
            // Noted before the abort mark is set, because afterwards a failed check and a
            // cancelled run would look alike. It selects text 51 instead of 9.
            pruefungFehlgeschlagen = !Abgebrochen(a);
            p.firmware.UpdateAbbruch = kWahr;
        }
    }
    comm::LeitungFreigeben(p);

    if (Abgebrochen(a)) {
        stm32modul::BlockbefehlEntfernen(a);
        p.firmware.ZapiUpdateLaeuft = kFalsch;
        a.Umgebung().PollIntervallSetzen(kAbbruchTakt);
        f.PanelSetzen("Spalte1", Text(a, 9, 7));
        f.PanelSetzen("Spalte2", "");
        f.PanelSetzen("Spalte3", "");
        f.Ausgabe(Text(a, pruefungFehlgeschlagen ? 51 : 9, 7), kBlau);
        // The charger has lost its old firmware and holds no new one that works.
        if (pruefungFehlgeschlagen || (ersterQuittiert && !endeQuittiert))
            AbbildUnvollstaendigMelden(a, f);
        // Closed only after the incomplete image has been reported.
        VerbindungSchliessen(a);
        f.StartSperren();
        f.UebertragungSetzen(false);
        return false;
    }

    // On this route the run ends with the program itself, so the window's buttons are locked and
    // the closing message is awaited first.
    if (Gesetzt(p.verbindung.QtrvGewuenscht)) {
        // Written to its end: an earlier cut of the charger is mended before the program ends.
        a.Laeufe().Vollstaendig();
        if (!offline) VerbindungSchliessen(a);
        f.UebertragungSetzen(false);
        f.FertigUndAbbruchSperren();
        f.MeldungAbwarten(Text(a, 18, 7));
        shell::ProgrammBeenden(a);
    }
    NachNeustartBegruessen(a.Umgebung(), 10000);
    f.PanelSetzen("Spalte1", Text(a, 10, 7));
    f.PanelSetzen("Spalte2", "");
    f.PanelSetzen("Spalte3", "");
    f.Ausgabe(Text(a, 10, 7), kBlau);
    f.Ausgabe(Text(a, 27, 7), kBlau);
    f.FertigFreigeben();
    f.StartSperren();
    f.UebertragungSetzen(false);
    return true;
}

}  // namespace firmware
