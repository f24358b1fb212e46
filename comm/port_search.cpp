#include "comm/port_search.h"

#include <cstdint>

#include "comm/command_codes.h"
#include "comm/engine.h"
#include "comm/engine_context.h"
#include "comm/engine_reception.h"
#include "comm/engine_services.h"
#include "comm/main_window_timers.h"
#include "comm/serial_component.h"
#include "platform/serial_port.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace comm {

using namespace state;

namespace {

constexpr std::int32_t SondeWatchdogMs = 500;

class Portsuche {
public:
    explicit Portsuche(const Portsuchanschluesse& a) : a_(a), p_(a.programm) {}

    Portsuchergebnis Suchen() {
        if (a_.engine.PortsucheLaeuft()) return {.abgebrochen = true};
        p_.postfach.KommAbbruch = 0;
        alterPort_ = a_.seriell.CommPort();
        // A connection left open would wait for ever on a port the search closes.
        const bool verbunden =
            (p_.verbindung.Online == 1 && !Gesetzt(p_.verbindung.OfflineTestmode)) ||
            a_.kanal.getComOpen();
        if (verbunden) a_.engine.VerbindungTrennen();
        p_.protokoll.AntwortEmpfangen = 0;
        p_.protokoll.SendePufferLeer = kFalsch;

        Anmeldung angemeldet(*this);
        for (int n = platform::SerialPort::kFirstPort; n <= platform::SerialPort::kLastPort &&
                                                       ergebnis_.gefunden == 0 && !beendet_;
             ++n) {
            if (a_.portZeigen) a_.portZeigen(n);
            if (PortPruefen(n)) ergebnis_.gefunden = n;
        }
        if (beendet_) return {.abgebrochen = true};
        WatchdogZuruecksetzen();
        if (ergebnis_.gefunden == 0) {
            Schliessen();
            (void)a_.seriell.SetCommPort(alterPort_);
        }
        return ergebnis_;
    }

private:
    // The engine can end the search while it runs; the registration goes with the search, also
    // when a wait unwinds at program end.
    class Anmeldung {
    public:
        explicit Anmeldung(Portsuche& s) : s_(s) {
            s_.a_.engine.Intern().PortsucheBeenden = [&s] { s.VonAussenBeenden(); };
        }
        ~Anmeldung() {
            if (!s_.beendet_) s_.a_.engine.Intern().PortsucheBeenden = nullptr;
        }
        Anmeldung(const Anmeldung&) = delete;
        Anmeldung& operator=(const Anmeldung&) = delete;

    private:
        Portsuche& s_;
    };

    // After every probe the search may have been ended from outside: then it stops at once.
    bool PortPruefen(int n) {
        bool gefunden = Oeffnen(n) && Sonde(false, KommandoStatusAbfrage);
        if (beendet_) return false;
        Schliessen();
        if (!gefunden && Oeffnen(n) && Sonde(true, KommandoDownloadEnde)) {
            // The greeting reaches the machine before its port is closed.
            (void)Sonde(true, KommandoAnmeldung);
            gefunden = true;
        }
        if (beendet_) return false;
        Schliessen();
        return gefunden;
    }

    // Each probe leaves the answer watchdog at the short interval of a probe's end; the link
    // opened after the search needs the interval it starts with, or the first missed answer
    // fires the watchdog again before its retry can go out. An end from outside sets it back
    // before the routine that ended the search goes on, which may set its own.
    void WatchdogZuruecksetzen() {
        a_.fenster.AntwortIntervallSetzen(hauptfenstertakt::kAntwortWaechterMs);
    }

    // A link routine or the dialog's cancel ends the search inside its probe wait.
    void VonAussenBeenden() {
        beendet_ = true;
        if (Gesetzt(p_.protokoll.PortSucheProbe)) SondeBeenden(p_, a_.fenster, kFalsch);
        WatchdogZuruecksetzen();
        Schliessen();
        (void)a_.seriell.SetCommPort(alterPort_);
        if (a_.beendet) a_.beendet();
    }

    // Port n with the channel open on it; a port held elsewhere gets a second try.
    bool Oeffnen(int n) {
        if (a_.seriell.SetCommPort(n) != 0) return false;
        a_.kanal.setComOpen(true);
        if (a_.kanal.ComFehler() == platform::comm_error::kPortAlreadyOpen) {
            a_.kanal.setComOpen(false);
            a_.kanal.setComOpen(true);
            if (a_.kanal.ComFehler() != 0) ergebnis_.portBelegt = true;
        }
        return a_.kanal.getComOpen();
    }

    void Schliessen() {
        if (a_.kanal.getComOpen()) a_.kanal.setComOpen(false);
    }

    // One probe telegram through the engine, on the port just opened; true when a valid
    // answer came.
    bool Sonde(bool einzelsteuerung, std::uint8_t kommando) {
        Protokollzustand& pz = p_.protokoll;
        p_.postfach.KommFehler = 0;
        p_.verbindung.SinglesteuerungModus = einzelsteuerung ? kWahr : kFalsch;
        p_.postfach.Kommando = kommando;
        pz.PortSucheAntwort = kFalsch;
        a_.fenster.AntwortTimerSchalten(false);
        a_.fenster.AntwortIntervallSetzen(SondeWatchdogMs);
        a_.kanal.setComInBufferCount(0);
        a_.kanal.setComOutBufferCount(0);
        pz.PortSucheProbe = kWahr;
        a_.loop.WaitUntil([this, &pz] { return beendet_ || !Gesetzt(pz.PortSucheProbe); });
        return !beendet_ && Gesetzt(pz.PortSucheAntwort);
    }

    const Portsuchanschluesse& a_;
    state::Programm& p_;
    Portsuchergebnis ergebnis_;
    int alterPort_ = 0;
    bool beendet_ = false;
};

}  // namespace

Portsuchergebnis PortsDurchsuchen(const Portsuchanschluesse& a) { return Portsuche(a).Suchen(); }

}  // namespace comm
