#pragma once
// The search for the serial port a machine is connected to: COM1 to COM16 in turn, each with the
// status poll of the standard set as probe A and, when nothing valid came back, the download end
// 254 of the single-controller set as probe B, both through the engine's probe mode. A port that
// answers probe B hears the greeting 230 before it is closed.
//
// The search opens and closes the ports itself through the channel and reads the serial
// component's error after each open: a port held by another program (8005 on two opens in a
// row) only changes what the caller reports when nothing is found. A connection that is open at
// the start is taken down first, so that nothing waits on a port the search has closed. The
// search ends with the channel closed, no probe pending, the mailbox empty and the answer
// watchdog back at the interval it starts with (a probe leaves it short); the port number is the
// one found, else the one there was.
//
// One search at a time: a second one is refused while one runs. A running search is ended from
// outside through the engine (Protokollengine::PortsucheBeenden): every link routine does so
// first, a connect, disconnect or family change, and so does the settings dialog's cancel. The
// search then closes its port at once, sets the old port number back and stores nothing; when
// its wait returns it touches neither channel nor port again, since the routine that ended it
// may have opened the channel since.
#include <functional>

namespace state {
struct Programm;
}

namespace ui {
class Loop;
}

namespace comm {

class Bytekanal;
class Hauptfensterdienste;
class Protokollengine;
class SeriellesBauteil;

struct Portsuchanschluesse {
    state::Programm& programm;
    Bytekanal& kanal;
    SeriellesBauteil& seriell;                 // the component behind the channel's serial route
    Hauptfensterdienste& fenster;              // the answer watchdog
    Protokollengine& engine;                   // going offline; its cycle runs the probes
    ui::Loop& loop;                            // each probe waits here, yielding
    std::function<void(int port)> portZeigen;  // the port about to be tried
    std::function<void()> beendet;             // ended from outside, before its wait returns
};

struct Portsuchergebnis {
    int gefunden = 0;          // the port that answered, 0 when none did
    bool portBelegt = false;   // a port was held by another program
    bool abgebrochen = false;  // ended from outside, or refused as another search ran
};

Portsuchergebnis PortsDurchsuchen(const Portsuchanschluesse& a);

}  // namespace comm
