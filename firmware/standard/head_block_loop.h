#pragma once
// The block loop of the head updates: every block of the image's passes with one block command,
// each waited for until acknowledged or aborted, progress shown in the requesting window. The
// STM32 and hybrid-module heads use the same loop with their differences as settings.
#include <cstdint>

#include "firmware/frame/download_frame.h"
#include "firmware/image/download_image_format.h"
#include "platform/host_files.h"

namespace shell {
class Anwendung;
}

namespace firmware {

struct Blockschleife {
    // A page of 32 blocks that is all 0xFF costs no telegram (the end block always goes).
    bool leereSeitenUeberspringen = false;
    // Offline, every block is shown once before it counts as acknowledged.
    bool offlineAnzeigen = false;
    // Over the second library's route the poll tick drops to this from the second block (0: kept).
    int qtrvTakt = 0;
};

inline constexpr std::size_t kSeitenBloecke = 32;

// True when the page of 32 blocks that begins at block k of the pass holds only 0xFF.
bool SeiteLeer(const platform::Bytes& abbild, const firmware::DownloadPass& pass, std::size_t k);

// Sends the blocks of `pass` and its end block with `befehl`; true when the end block was
// acknowledged. After an abort no block command is left in the mailbox.
bool KopfBloeckeSenden(shell::Anwendung& anwendung, Anfragefenster& fenster,
                       const platform::Bytes& abbild, const firmware::DownloadPass& pass,
                       std::uint8_t befehl, const Blockschleife& einstellung);

// A block command still posted is taken out once no telegram is in flight.
void BlockbefehlEntfernen(shell::Anwendung& anwendung);

}  // namespace firmware
