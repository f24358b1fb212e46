/*
 * Shows the modules on the STM32 head's bus, one panel per address, and keeps their states
 * current. Aufbauen builds the panels through BusAnzeigeUntertyp, which first fetches the head's
 * version and then writes the cells that stay fixed. Schleife afterwards refreshes one panel per
 * due tick through ModulAuffrischen. Both go through the module address list in the shared program
 * state, which ends at the first address 0, and panel number and list index are the same. The head
 * class selects the table that gives each address its caption and status bits.
 */
#include "status/frm_m_kopf_stm32_modulkonfig.h"

#include <span>

#include "comm/mailbox_posting.h"
#include "comm/mailbox_sharing.h"
#include "comm/mailbox_waiting.h"
#include "platform/vendor/qtrv_library.h"
#include "shell/application.h"
#include "state/programm.h"

namespace status {

using namespace state;

namespace {
constexpr std::uint8_t kLesenSechzehn = 5;  // 16-bit address read
constexpr std::int32_t kVersionsblock = 630;
// Bytes 0 and 1 go to the head's row in the module table, bytes 2 to 11 to the version bytes in
// the status.
constexpr int kVersionsbytes = 12;
constexpr int kRevisionsauswahl = 3;
}  // namespace

M_KopfSTM32_Modulkonfig::M_KopfSTM32_Modulkonfig(ui::App& app, shell::Anwendung& anwendung)
    : M_KopfSTM32_Modulkonfig(app, anwendung.Umgebung()) {}

M_KopfSTM32_Modulkonfig::M_KopfSTM32_Modulkonfig(ui::App& app, shell::Fensterumgebung& umgebung)
    : Buskonfigurationsansicht(app, "M_KopfSTM32_Modulkonfig", umgebung) {}

void M_KopfSTM32_Modulkonfig::Design() {
    Buskonfigurationsansicht::Design();
    SetCaption("Modulbuskonfiguration");
}

// The faster polling lasts as long as the window; BeimSchliessen has to set the normal rate again.
void M_KopfSTM32_Modulkonfig::BeiAktivierung() { U().PollIntervallSetzen(kSchnellerTakt); }

void M_KopfSTM32_Modulkonfig::BeimSchliessen() { U().PollIntervallSetzen(kNormalerTakt); }

bool M_KopfSTM32_Modulkonfig::Aufbauen() {
    const int klasse = P().maschine.KopfUntertyp;
    // A class without a module table is turned down before anything is read or drawn.
    if (KopfModule(klasse).empty()) return false;
    return BusAnzeigeUntertyp(klasse);
}

void M_KopfSTM32_Modulkonfig::VersionsblockLesen() {
    Programm& p = P();
    Kommandopostfach& pf = p.postfach;
    // Activated again while another window talks to the machine: the view keeps the block it
    // has rather than take that window's request away.
    if (comm::LeitungBelegt(p)) return;
    // From here on the line must be released on every path, so there is no return before
    // LeitungFreigeben.
    comm::LeitungBelegen(p);
    const comm::Postergebnis gepostet =
        comm::LesenPosten(p, kLesenSechzehn, kKopfAdresse, kVersionsblock, kVersionsbytes);
    // Starts as aborted, so a command that could not be posted is treated like a missing answer
    // and is not waited for.
    comm::Warteergebnis ergebnis = comm::Warteergebnis::Abgebrochen;
    if (gepostet != comm::Postergebnis::Unzulaessig) {
        ergebnis = comm::KommandoAbwarten(
            p, U().Loop(),
            {comm::Kommandocodes::MitFolgeschritten(kLesenSechzehn), &pf.LeseFertig, {}});
    }
    comm::LeitungFreigeben(p);
    // The read flag is cleared even without an answer, so that a later wait does not take it for
    // its own.
    comm::FertigmeldungenLoeschen(p, {comm::Fertigmeldung::Lesen});
    // Only an answer fills the block; otherwise the view keeps what it had.
    if (ergebnis != comm::Warteergebnis::Fertig) return;
    Modultabelle& m = p.module;
    // The length test comes before the access, as a full list has no closing 0. Only the first row
    // with the head's address is filled.
    for (std::size_t s = 0; s < m.ModulAdresse.size() && m.ModulAdresse[s] != 0; ++s) {
        if (m.ModulAdresse[s] != kKopfAdresse) continue;
        m.ModulVersion[s] = pf.LeseDaten[0];
        m.ModulVariante[s] = pf.LeseDaten[1];
        break;
    }
    for (std::size_t i = 2; i < kVersionsbytes; ++i) p.status.KopfVersionsbyte[i] = pf.LeseDaten[i];
}

bool M_KopfSTM32_Modulkonfig::BusAnzeigeUntertyp(int klasse) {
    Programm& p = P();
    const bool bibliothek = Gesetzt(p.verbindung.QtrvGewuenscht);
    const bool offline = Gesetzt(p.verbindung.OfflineTestmode);
    // Revision source. Every class reads the head's version block when the second library is
    // not wanted, so the head's row shows this machine's bytes.
    if (klasse == 1 && bibliothek && !offline) {
        // Zeroed first because the call's result is ignored: if it fills nothing, the head shows
        // zeros and not an older revision.
        revision_ = {};
        (void)U().Qtrv().QTRV_Dll_ConvGetSWRevision(kRevisionsauswahl, revision_);
    } else if (!bibliothek) {
        VersionsblockLesen();
    }
    // Hidden only after the version read, which may wait for the machine; until then the old
    // panels stay up.
    AllesVerbergen();
    const std::span<const Kopfmodul> tabelle = KopfModule(klasse);
    const Modultabelle& m = p.module;
    const std::string& ja = Text(1, 4);
    const std::string& nein = Text(2, 4);
    for (int b = 0; b < kPanels && m.ModulAdresse[static_cast<std::size_t>(b)] != 0; ++b) {
        const auto s = static_cast<std::size_t>(b);
        const std::uint8_t adresse = m.ModulAdresse[s];
        const bool kopf = adresse == kKopfAdresse;
        // The second heading differs only in the first panel, and only when the library is not
        // wanted.
        PanelZeigen(b, {Text(3, 4), b == 0 && !bibliothek ? Text(10, 4) : Text(4, 4), Text(5, 4),
                        Text(6, 4), Text(7, 4)});
        std::string version = Revisionstext(m.ModulVersion[s]);
        // The head's version has three sources: the block just read as a dotted pair, the
        // library's three-part revision for class 1, or the plain revision text used for the other
        // modules.
        if (kopf && !bibliothek) {
            version = Punktiert(m.ModulVersion[s], m.ModulVariante[s]);
        } else if (kopf && klasse == 1) {
            version = Punktiert(revision_[0], revision_[1]) + "." + std::to_string(revision_[2]);
        }
        Zelltext(b, 0, version);
        // The head's variant byte is already part of its version above, so this cell shows bytes 2
        // and 3 of the block instead.
        Zelltext(b, 1,
                 kopf && !bibliothek
                     ? Punktiert(p.status.KopfVersionsbyte[2], p.status.KopfVersionsbyte[3])
                     : std::to_string(m.ModulVariante[s]));
        const Kopfmodul* modul = Finden(tabelle, adresse);
        // An address missing from the class table keeps its panel with version and variant, but
        // gets no caption or states here.
        if (modul == nullptr) continue;
        if (modul->text != 0) PanelBeschriften(b, Text(modul->text, 2) + modul->zusatz);
        // The service row must be completed here, since ModulAuffrischen leaves it alone. The
        // head's error cell is left to the refresh.
        if (kopf || adresse == kServiceAdresse) {
            Zelle(b, 2, ja, kHellgruen);
            Zelle(b, 3, ja, kHellgruen);
        }
        if (adresse == kServiceAdresse) Zelle(b, 4, nein, kHellgruen);
    }
    return m.ModulAdresse[0] != 0;
}

void M_KopfSTM32_Modulkonfig::Schleife() {
    const Modultabelle& m = P().module;
    int c = 0;
    int aufbau = Aufbauten();
    for (;;) {
        // The only way out of the loop; each pass handles at most one panel.
        if (!WartenBisFaellig()) return;
        // After a rebuild the panels may stand for other modules, so the sweep starts again at the
        // first.
        if (Aufbauten() != aufbau) {
            aufbau = Aufbauten();
            c = 0;
        }
        // The count is tested first so that the list is not read at index kPanels.
        const bool ende = c == kPanels || m.ModulAdresse[static_cast<std::size_t>(c)] == 0;
        if (!ende) {
            const Kopfmodul* modul = Finden(KopfModule(P().maschine.KopfUntertyp),
                                            m.ModulAdresse[static_cast<std::size_t>(c)]);
            if (modul != nullptr && ModulAuffrischen(c, *modul)) {
                ++c;
                continue;
            }
        }
        // At the end of the list c is the number of panels: up to four give 0.6, five to seven
        // 0.8, more the full height. Six modules give 0.8.
        if (ende && !Minimiert()) HoeheAnpassen(c < 5 ? 0.6 : c < 8 ? 0.8 : 1.0);
        // Minimised, no new sweep is armed until the window is restored.
        if (Minimiert()) continue;
        NeuAnstossen();
        c = 0;
    }
}

bool M_KopfSTM32_Modulkonfig::Bit(const std::array<std::uint8_t, 4>& bild, int bit) const {
    // A negative number stands for no bit and gives false. Bit 13 is byte 1, mask 1 << 5; numbers
    // above 31 would reach past the four bytes.
    return bit >= 0 && (bild[static_cast<std::size_t>(bit / 8)] & (1U << (bit % 8))) != 0;
}

bool M_KopfSTM32_Modulkonfig::ModulAuffrischen(int c, const Kopfmodul& modul) {
    const Modultabelle& m = P().module;
    const std::string& ja = Text(1, 4);
    const std::string& nein = Text(2, 4);
    // Each path returns true, which moves Schleife on to the next panel; the service row simply
    // has nothing to refresh.
    if (modul.adresse == kServiceAdresse) return true;
    const bool fehler = Bit(m.ModulFehlerAktiv, modul.fehler);
    if (modul.adresse == kKopfAdresse) {
        Zelle(c, 2, ja, kHellgruen);
        Zelle(c, 3, ja, kHellgruen);
        Zelle(c, 4, fehler ? ja : nein, fehler ? kHellrot : kHellgruen);
        return true;
    }
    // For modules marked versionNoetig the status bit alone is not enough: a version other than 0
    // must also be known for the address.
    const bool komm = Bit(m.ModulStatusKomm, modul.komm) &&
                      (!modul.versionNoetig || m.ModulVersionNachAdresse[modul.adresse] != 0);
    Zelle(c, 2, komm ? ja : nein, komm ? kHellgruen : kHellrot);
    // This bit works the other way round from the communication bit: set means red and no, clear
    // means green and yes.
    const bool konfig = Bit(m.ModulStatusKonfig, modul.konfig);
    Zelle(c, 3, konfig ? nein : ja, konfig ? kHellrot : kHellgruen);
    if (!fehler) {
        Zelle(c, 4, nein, kHellgruen);
    } else if (Gesetzt(m.FehlerNummernKomplett)) {
        // The number is shown only once the error numbers are complete; until then an active error
        // reads as a plain yes. It is looked up by the module's k, not by the panel number.
        Zelle(c, 4, std::to_string(m.ModulFehlerNummer[static_cast<std::size_t>(modul.k)]),
              kHellrot);
    } else {
        Zelle(c, 4, ja, kHellrot);
    }
    return true;
}

}  // namespace status
