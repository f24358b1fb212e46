#pragma once
// What every step of the engine cycle works on: the shared state, the main window, the byte
// channel, the message box, the two libraries and the clock, and the few things the engine
// keeps to itself between cycles. The steps live in engine_*.cpp, one job per file.
#include <cstdint>
#include <string>
#include <vector>

#include "comm/answer_services.h"
#include "comm/engine_services.h"
#include "comm/request_builders.h"
#include "comm/telegram.h"
#include "platform/clock.h"
#include "platform/vendor/dlnex_library.h"
#include "platform/vendor/qtrv_library.h"
#include "state/programm.h"

namespace comm {

// The engine clock Timer3: a cycle every millisecond while the engine has something to do, and
// every ZyklusRuheMs while it rests (nothing in flight, no poll tick pending). The poll tick and
// going online wake it at once; what else a window posts without a tick (41, a probe) waits at
// most ZyklusRuheMs. So an idle program wakes a hundred times a second instead of a thousand.
inline constexpr std::int32_t ZyklusMs = 1;
inline constexpr std::int32_t ZyklusRuheMs = 10;

// The engine's collaborators; all outlive the engine.
struct Engineanschluesse {
    state::Programm& programm;
    Hauptfensterdienste& fenster;
    Bytekanal& kanal;
    Meldungsdienste& meldungen;
    platform::vendor::DlnexLibrary& dlnex;
    platform::vendor::QtrvLibrary& qtrv;
    Verbindungsroutinen& routinen;
    const platform::Clock& uhr;  // its 32-bit tick is the system millisecond clock
};

// Kept by the engine between cycles, seen by no window.
struct Engineintern {
    Sendetelegramm Telegramm;            // the request being sent
    std::uint8_t AntwortPruefsumme = 0;  // checksum computed over the received answer

    // --- timing of the cycle (the unsigned 32-bit millisecond tick, which wraps to 0) ---
    std::uint32_t ZeitJetzt = 0;        // millisecond tick at the start of the cycle
    std::uint32_t ZeitAntwort = 0;      // tick of the last answer; 0 after the tick wrapped
    std::uint32_t ZeitSeitAntwort = 0;  // ZeitJetzt - ZeitAntwort

    // --- busy limit and the connection drop ---
    std::int16_t MaxBusy = 0;         // busy limit, recomputed after every evaluated answer
    std::int16_t MaxBusyAnzeige = 0;  // largest BusyZaehler seen, for the status bar
    state::VbBool QtrvSuche = state::kFalsch;      // second-library route open, type not yet known
    state::VbBool OnlineSitzung = state::kFalsch;  // opened by going online, drop not yet shown
    std::int16_t EntladeZaehler = 0;  // windows unloaded in the current connection drop

    // The normal request while the 7-bit frame of it is in flight (the answer checks need it).
    Puffer NormalKopie{};
    bool SiebenBitGesendet = false;
    bool StatusBlinker = false;         // flips after every completed answer
    bool ZeitAntwortGesetzt = false;    // ZeitAntwort has a value
    std::uint32_t StartbyteFehler = 0;  // answers with a wrong start byte since going online

    // Reused text buffers of the status bar, so that a cycle allocates nothing.
    std::string Text1, Text2;
};

struct Enginekontext {
    explicit Enginekontext(const Engineanschluesse& a)
        : p(a.programm),
          fenster(a.fenster),
          kanal(a.kanal),
          meldungen(a.meldungen),
          dlnex(a.dlnex),
          qtrv(a.qtrv),
          routinen(a.routinen),
          uhr(a.uhr),
          umgebung{a.programm, a.fenster, a.routinen} {
        intern.Text1.reserve(256);
        intern.Text2.reserve(256);
    }

    state::Programm& p;
    Hauptfensterdienste& fenster;
    Bytekanal& kanal;
    Meldungsdienste& meldungen;
    platform::vendor::DlnexLibrary& dlnex;
    platform::vendor::QtrvLibrary& qtrv;
    Verbindungsroutinen& routinen;
    const platform::Clock& uhr;
    Kommunikationsumgebung umgebung;  // what the answer handlers get
    Engineintern intern;

    // Text (index, 1) of the text table, or of another group.
    const std::string& Text(int index, int gruppe = 1) const {
        return p.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
    }
};

}  // namespace comm
