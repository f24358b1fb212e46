#pragma once
// What every step of the engine cycle works on: the shared state, the main window, the byte
// channel, the message box, the two libraries and the clock, and the few things the engine
// keeps to itself between cycles. The steps live in engine_*.cpp, one job per file.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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

namespace ui {
class Loop;
}

namespace comm {

// The engine clock Timer3: a cycle every millisecond while the engine has something to do. When
// only outside events can move it on and the channel tells of arriving input, it sleeps: at
// rest until input, other loop work (a window's post, the seconds tick) or a flag that asks for
// a cycle; with a request in flight until the answer's bytes, the end of its line time, the
// watchdog or such a flag; at the latest ZyklusSchlafMs (engine_sleep_rules.h says when). The
// poll tick runs a cycle at once. On a channel that cannot tell (a library whose port the loop
// cannot watch), a resting engine looks every ZyklusRuheMs and a busy one every millisecond.
inline constexpr std::int32_t ZyklusMs = 1;
inline constexpr std::int32_t ZyklusRuheMs = 10;
inline constexpr std::int32_t ZyklusSchlafMs = 5000;

// While the request leaves the output the engine looks again when its last byte can have left
// at the earliest, each byte 10 bits at 38,400 baud (its answer, which comes after it, wakes
// the engine sooner).
inline constexpr std::int32_t LeitungBitsJeSekunde = 38400;
inline constexpr std::int32_t LeitungBitsJeByte = 10;
constexpr std::int32_t LeitungszeitMs(std::int32_t bytes) {
    return (bytes * LeitungBitsJeByte * 1000 + LeitungBitsJeSekunde - 1) / LeitungBitsJeSekunde;
}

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
    ui::Loop& loop;              // runs the engine's check before it sleeps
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
    std::int32_t AusstehendeBytes = 0;  // of the request, still in the output when last looked
    bool StatusBlinker = false;         // flips after every completed answer
    bool ZeitAntwortGesetzt = false;    // ZeitAntwort has a value
    std::uint32_t StartbyteFehler = 0;  // answers with a wrong start byte since going online

    // Reused text buffers of the status bar, so that a cycle allocates nothing.
    std::string Text1, Text2;
    // What the engine last wrote into each status bar panel: a text that did not change is not
    // handed to the window again (each write looks the window and the panel up). Valid while
    // the bar is at PanelStand, as the engine's writes left it; empty until the first write.
    std::array<std::optional<std::string>, StatuspanelAnzahl> PanelTexte;
    std::uint64_t PanelStand = 0;
    // What a panel's text was last built from: the numbers it shows (the first says which way
    // it was built) and the table's texts in it. A panel whose sources are as they were is not
    // built again; a steady poll changes two or three of the nine. Valid with PanelTexte.
    struct Panelquelle {
        static constexpr std::size_t kZahlen = 24;
        std::array<std::int64_t, kZahlen> zahlen{};
        std::size_t anzahl = 0;
        std::array<std::string, 2> texte;
    };
    std::array<std::optional<Panelquelle>, StatuspanelAnzahl> PanelQuellen;
    std::uint64_t PanelTexteGebaut = 0;  // panel texts built since the start
    // What the menus of families 0 and 4 were last set for, and the menus' stamp as that pass
    // left them: a cycle that finds both as they were leaves the menus alone.
    struct Menuegrundlage {
        std::int16_t familie = 0;
        bool gesperrt = false;  // boot mode or service-module update
        bool supervisor = false;
        std::uint64_t stand = 0;
        bool operator==(const Menuegrundlage&) const = default;
    };
    std::optional<Menuegrundlage> MenueGrundlage;

    // Set while a port search runs: ends it at once (comm/port_search.h).
    std::function<void()> PortsucheBeenden;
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
