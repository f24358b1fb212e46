/*
 * Carries one pass of an image to the head through the command mailbox, one block at a time,
 * posting the next only after the last was acknowledged. Before the end block there is one way
 * out, the flag UpdateAbbruch, and a refused post sets it too. The loop then waits for the line to
 * fall quiet and withdraws its command, so callers find no block left over.
 */
#include "firmware/standard/head_block_loop.h"

#include <algorithm>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "shell/application.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kWahr;

// BlockbefehlEntfernen withdraws only these codes; another command waiting in the mailbox stays.
bool Blockbefehl(std::uint8_t code) {
    return code == comm::KommandoFirmwareblockAnfrage ||
           code == comm::KommandoFirmwareblockErgebnis || code == comm::KommandoFirmwareblock ||
           code == comm::KommandoFirmwareblockCleanmodul ||
           code == comm::KommandoFirmwareblockWeiterleitung;
}

}  // namespace

bool SeiteLeer(const platform::Bytes& abbild, const firmware::DownloadPass& pass, std::size_t k) {
    const std::size_t von = pass.start + firmware::kBlockBytes * k;
    // The page is cut at the end of the pass and of the image: in a pass of 40 blocks, the page
    // from block 32 covers 8.
    const std::size_t bis =
        std::min({von + firmware::kBlockBytes * kSeitenBloecke,
                  pass.start + firmware::kBlockBytes * pass.blocks, abbild.size()});
    // A page wholly past the data counts as blank, and no iterator is formed beyond the image.
    if (von >= bis) return true;
    return std::all_of(abbild.begin() + static_cast<std::ptrdiff_t>(von),
                       abbild.begin() + static_cast<std::ptrdiff_t>(bis),
                       [](std::uint8_t b) { return b == 0xFF; });
}

void BlockbefehlEntfernen(shell::Anwendung& anwendung) {
    state::Programm& p = anwendung.P();
    anwendung.Loop().WaitUntil([&p] {
        // Without a connection no reply would end the telegram, so that ends the wait too.
        return p.postfach.KommandoGesendet == comm::KommandoKeins || p.verbindung.Online != 1 ||
               Gesetzt(p.verbindung.OfflineTestmode);
    });
    if (Blockbefehl(p.postfach.Kommando)) comm::KommandoPosten(p, comm::KommandoKeins);
}

bool KopfBloeckeSenden(shell::Anwendung& anwendung, Anfragefenster& f,
                       const platform::Bytes& abbild, const firmware::DownloadPass& pass,
                       std::uint8_t befehl, const Blockschleife& einstellung) {
    state::Programm& p = anwendung.P();
    const auto& post = p.postfach;
    const bool offline = Gesetzt(p.verbindung.OfflineTestmode);
    auto abgebrochen = [&p] { return Gesetzt(p.firmware.UpdateAbbruch); };
    const int gesamt = static_cast<int>(pass.blocks);
    bool leer = false;
    for (int k = 0; k <= gesamt && !abgebrochen(); ++k) {
        const auto index = static_cast<std::size_t>(k);
        // Stands before the skip below, so it takes effect even when the first page is blank. The
        // tick is only lowered, not raised.
        if (k == 1 && einstellung.qtrvTakt > 0 && Gesetzt(p.verbindung.QtrvGewuenscht)) {
            shell::Fensterumgebung& umgebung = anwendung.Umgebung();
            if (umgebung.PollIntervall() > einstellung.qtrvTakt)
                umgebung.PollIntervallSetzen(einstellung.qtrvTakt);
        }
        // Decided at each 32nd block and kept for the rest of that page.
        if (k < gesamt && index % kSeitenBloecke == 0) leer = SeiteLeer(abbild, pass, index);
        // An empty page goes out as nothing at all (the end block always goes).
        if (!offline && k < gesamt && leer && einstellung.leereSeitenUeberspringen) continue;
        const firmware::DownloadBlock block = firmware::BlockOf(abbild, pass, index);
        const comm::Postergebnis gepostet = comm::BlockPosten(p, befehl, k, block);
        if (offline) {
            comm::FertigmeldungenSetzen(p, {comm::Fertigmeldung::BlockQuittiert});
            if (einstellung.offlineAnzeigen) f.Fortschritt(k, gesamt);
            continue;
        }
        // A block that was not posted gets no acknowledgement; without the abort the wait below
        // would not end.
        if (gepostet != comm::Postergebnis::Gepostet) p.firmware.UpdateAbbruch = kWahr;
        while (!Gesetzt(post.BlockQuittiert) && !abgebrochen()) {
            f.Fortschritt(k, gesamt);
            anwendung.Loop().DoEvents();
        }
    }
    if (!abgebrochen()) return true;
    BlockbefehlEntfernen(anwendung);
    return false;
}

}  // namespace firmware
