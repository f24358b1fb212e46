// The transfers of the service-module update: the passes of blocks with 212, the waits between
// them and the end steps.
#include <algorithm>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mode_control.h"
#include "firmware/servicemodule/frm_servicemodul_update.h"
#include "shell/application.h"
#include "shell/unfinished_runs.h"
#include "state/programm.h"

namespace firmware {

namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

constexpr std::uint8_t kBlockbefehl = comm::KommandoFirmwareblock;

}  // namespace

void frmServicemodulUpdate::ServicemodulDownload() {
    start.SetEnabled(false);
    Fertig.SetEnabled(false);
    Maschinentyp.SetEnabled(false);
    abbruch.SetEnabled(true);
    Fortschrittsbalken = std::string(50, ' ');
    Uebertragung = true;
    if (art_ == ImageKind::ServiceCan) {
        ServicemodulDownloadCan();
    } else {
        UebertragungOhneCan();
    }
}

void frmServicemodulUpdate::EngineZyklus() { a_.Verbindung().Engine().KommunikationsZyklus(); }

bool frmServicemodulUpdate::Durchgang(const firmware::DownloadPass& pass) {
    const state::Kommandopostfach& post = p_.postfach;
    const bool offline = Gesetzt(p_.verbindung.OfflineTestmode);
    const int gesamt = static_cast<int>(pass.blocks);
    for (int n = 0; n <= gesamt && !Abgebrochen(); ++n) {
        const firmware::DownloadBlock block =
            firmware::BlockOf(abbild_, pass, static_cast<std::size_t>(n));
        const comm::Postergebnis gepostet = comm::BlockPosten(p_, kBlockbefehl, n, block);
        if (offline) {
            comm::FertigmeldungenSetzen(p_, {comm::Fertigmeldung::BlockQuittiert});
        } else {
            if (gepostet != comm::Postergebnis::Gepostet) p_.firmware.UpdateAbbruch = kWahr;
            // Sent at once, not at the next poll tick.
            p_.protokoll.PollFlag = 1;
            EngineZyklus();
        }
        while (!Gesetzt(post.BlockQuittiert) && !Abgebrochen()) {
            FortschrittAnzeigen(n, gesamt);
            a_.Loop().DoEvents();
            EngineZyklus();
        }
    }
    if (!Abgebrochen()) return true;
    BlockbefehlEntfernen();
    return false;
}

void frmServicemodulUpdate::BlockbefehlEntfernen() {
    a_.Loop().WaitUntil([this] {
        return p_.postfach.KommandoGesendet == comm::KommandoKeins || !u_.KanalOffen() ||
               Gesetzt(p_.verbindung.OfflineTestmode);
    });
    if (p_.postfach.Kommando == kBlockbefehl) comm::KommandoPosten(p_, comm::KommandoKeins);
}

void frmServicemodulUpdate::UebertragungOhneCan() {
    a_.Loop().WaitUntil(
        [this] { return p_.postfach.Kommando == comm::KommandoKeins || Abgebrochen(); });
    // With the update mode already on at the start nothing has opened the route yet.
    RouteOeffnen();
    u_.PollIntervallSetzen(50);
    u_.PollTaktSchalten(false);
    u_.EngineZyklusSchalten(false);
    AusgabeZeile(T(32, 7), kBlau);
    const std::vector<firmware::DownloadPass> passes = firmware::PassesOf(art_, abbild_);
    if (!BootloaderDurchgang) SekundenWarten(2, 2, T(8, 7));
    if (BootloaderDurchgang && !Abgebrochen()) {
        AusgabeZeile(T(39, 7), kBlau);
        comm::LeitungBelegen(p_);
        MeldungAbwarten(T(4, 14));
        // The engine's signal is cleared here; a user's abort stands.
        if (!nutzerAbbruch_) p_.firmware.UpdateAbbruch = kFalsch;
        if (!Durchgang(passes[0])) {
            Ende(false);
            return;
        }
        AusgabeZeile(T(41, 7), kBlau);
        PanelSetzen("Spalte1", T(25, 7) + " " + T(6, 7));
        Fortschrittsbalken = std::string(50, ' ');
        SekundenWarten(6, 6, T(8, 7));
        BootloaderDurchgang = false;
        p_.modus.ServicemodulUpdateModus = kFalsch;
        if (!Abgebrochen()) {
            ServicemodulUpdateMode_On();
            u_.EngineZyklusSchalten(true);
            a_.Loop().WaitUntil(
                [this] { return Gesetzt(p_.modus.ServicemodulUpdateModus) || Abgebrochen(); });
        }
    }
    if (Abgebrochen()) {
        Ende(false);
        return;
    }
    AusgabeZeile(T(40, 7), kBlau);
    comm::LeitungBelegen(p_);
    Ende(Durchgang(passes.back()));
}

void frmServicemodulUpdate::ServicemodulDownloadCan() {
    SekundenWarten(3, 2, "");
    // The module restarts into its update: the route goes down for a while.
    RouteSchliessen();
    p_.postfach.FehlerZaehler = 0;
    comm::ModusFlagsLoeschen(p_);
    u_.FamilienwahlFreigeben(true);
    p_.protokoll.Sekunden = 0;
    u_.AntwortWaechterSchalten(false);
    u_.PollTaktSchalten(false);
    p_.protokoll.PollFlag = 0;
    comm::AnfrageZuruecknehmen(p_);
    SekundenWarten(8, 8, "");
    if (Abgebrochen()) {
        Ende(false);
        return;
    }
    RouteOeffnen();
    u_.PollTaktSchalten(true);
    AusgabeZeile(T(40, 7), kBlau);
    comm::LeitungBelegen(p_);
    const std::vector<firmware::DownloadPass> passes = firmware::PassesOf(art_, abbild_);
    Ende(Durchgang(passes.front()), true);
}

void frmServicemodulUpdate::NeustartHinweis() {
    // The module writes its flash now: it must stay plugged in.
    Meldungsrahmen.SetBackColor(kRot);
    Meldungsfenster.SetBackColor(kRot);
    Meldungsfenster.SetCaption("please don't remove the service-module for the next 10s!");
    MeldungOkButton.SetVisible(false);
    Meldungsrahmen.SetVisible(true);
    int zaehler = 0;
    std::int16_t notiert = p_.protokoll.Sekunden2;
    a_.Loop().WaitUntil([this, &zaehler, &notiert] {
        if (p_.protokoll.Sekunden2 != notiert) {
            notiert = p_.protokoll.Sekunden2;
            ++zaehler;
        }
        return zaehler >= kHinweisSekunden || !Loaded();
    });
    Meldungsrahmen.SetBackColor(kGelb);
    Meldungsfenster.SetBackColor(kGelb);
    Meldungsfenster.SetCaption("");
    Meldungsrahmen.SetVisible(false);
    MeldungOkButton.SetVisible(true);
}

void frmServicemodulUpdate::Ende(bool fertig, bool can) {
    u_.PollIntervallSetzen(500);
    u_.PollTaktSchalten(true);
    u_.EngineZyklusSchalten(true);
    // Else the main menus stay dead.
    comm::LeitungFreigeben(p_);
    p_.firmware.ServicemodulUpdateLaeuft = kFalsch;
    Uebertragung = false;
    RouteSchliessen();
    if (fertig && can) NeustartHinweis();
    PanelSetzen("Spalte1", T(fertig ? 10 : 9, 7));
    PanelSetzen("Spalte2", "");
    PanelSetzen("Spalte3", "");
    // Written to its end: a cut run of this window stands no more.
    if (fertig) FertigFreigeben();
    AusgabeZeile(T(fertig ? 10 : 9, 7), kBlau);
    // Stopped by the technician after a block went out: the module holds no whole image (a cut
    // line has told its own run already).
    if (!fertig && nutzerAbbruch_ && a_.Laeufe().Laeuft(Name()))
        AbbildUnvollstaendigMelden(a_, *this);
    p_.modus.ServicemodulUpdateModus = kFalsch;
    start.SetEnabled(false);
    abbruch.SetEnabled(true);
    UebertragungLaeuft = false;
}

}  // namespace firmware
