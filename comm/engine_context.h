#pragma once
// What every step of the engine cycle works on: the shared state, the main window, the byte
// channel, the message box, the two libraries and the clock, and the few things the engine
// keeps to itself between cycles. The steps live in engine_*.cpp, one job per file.
#include <cstdint>
#include <string>
#include <vector>

#include "comm/answer_services.h"
#include "comm/engine_services.h"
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
