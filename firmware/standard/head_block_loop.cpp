#include "firmware/standard/head_block_loop.h"

#include <algorithm>

#include "comm/mailbox_posting.h"
#include "shell/application.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

bool Blockbefehl(std::uint8_t code) {
    return code == 210 || code == 211 || code == 212 || code == 214 || code == 215;
}

}  // namespace

bool SeiteLeer(const platform::Bytes& abbild, const platform::DownloadPass& pass, std::size_t k) {
    const std::size_t von = pass.start + platform::kBlockBytes * k;
    const std::size_t bis =
        std::min({von + platform::kBlockBytes * kSeitenBloecke,
                  pass.start + platform::kBlockBytes * pass.blocks, abbild.size()});
    if (von >= bis) return true;
    return std::all_of(abbild.begin() + static_cast<std::ptrdiff_t>(von),
                       abbild.begin() + static_cast<std::ptrdiff_t>(bis),
                       [](std::uint8_t b) { return b == 0xFF; });
}

void BlockbefehlEntfernen(shell::Anwendung& anwendung) {
    state::Programm& p = anwendung.P();
    anwendung.Loop().WaitUntil([&p] {
        return p.postfach.KommandoGesendet == 0 || p.verbindung.Online != 1 ||
               Gesetzt(p.verbindung.OfflineTestmode);
    });
    if (Blockbefehl(p.postfach.Kommando)) comm::KommandoPosten(p, 0);
}

bool KopfBloeckeSenden(shell::Anwendung& anwendung, Anfragefenster& f,
                       const platform::Bytes& abbild, const platform::DownloadPass& pass,
                       std::uint8_t befehl, const Blockschleife& einstellung) {
    state::Programm& p = anwendung.P();
    auto& post = p.postfach;
    const bool offline = Gesetzt(p.verbindung.OfflineTestmode);
    auto abgebrochen = [&p] { return Gesetzt(p.firmware.UpdateAbbruch); };
    const int gesamt = static_cast<int>(pass.blocks);
    bool leer = false;
    for (int k = 0; k <= gesamt && !abgebrochen(); ++k) {
        const auto index = static_cast<std::size_t>(k);
        if (k == 1 && einstellung.qtrvTakt > 0 && Gesetzt(p.verbindung.QtrvGewuenscht)) {
            shell::Fensterumgebung& umgebung = anwendung.Umgebung();
            if (umgebung.PollIntervall() > einstellung.qtrvTakt)
                umgebung.PollIntervallSetzen(einstellung.qtrvTakt);
        }
        if (k < gesamt && index % kSeitenBloecke == 0) leer = SeiteLeer(abbild, pass, index);
        const platform::DownloadBlock block = platform::BlockOf(abbild, pass, index);
        std::copy(block.begin(), block.end(), post.BlockDaten.begin());
        post.BlockNr = static_cast<std::int16_t>(k);
        if (offline) {
            post.BlockQuittiert = kWahr;
            if (einstellung.offlineAnzeigen) f.Fortschritt(k, gesamt);
            continue;
        }
        if (k < gesamt && leer && einstellung.leereSeitenUeberspringen) continue;
        post.BlockQuittiert = kFalsch;
        if (comm::KommandoPosten(p, befehl) != comm::Postergebnis::Gepostet)
            p.firmware.UpdateAbbruch = kWahr;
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
