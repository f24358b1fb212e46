// The capture routines of the bus monitor: the table set-up and the snapshot loop, shared by
// every decode; the rule set is chosen by family and command set.
#include <algorithm>
#include <cstdio>

#include "comm/command_codes.h"
#include "diagnostics/frm_bus_spy.h"
#include "shell/application.h"
#include "state/programm.h"

namespace diagnostics {

using namespace state;

namespace {

constexpr int kBusSpyUeberlaufGrenze = 720;  // BusmonDiffKomm above it: telegrams were lost
constexpr std::int64_t kBusSpyRuhetakt = 500;
constexpr const char* kBusSpyKoepfe[7] = {"offset", "common", "Busprotokoll", "", "Quelle", "", ""};
constexpr ui::Twips kBusSpyBreiten[4] = {400, 950, 2000, 1200};  // columns 3..6

std::string BusSpyZahl(long n) { return (n < 0 ? "" : " ") + std::to_string(n); }

// Upper case without padding: 10 gives "A", 255 gives "FF". The buffer takes seven digits, far
// more than a byte needs.
std::string BusSpyHex(int wert) {
    char puffer[8];
    std::snprintf(puffer, sizeof puffer, "%X", static_cast<unsigned>(wert));
    return puffer;
}

}  // namespace

// The single-control mode is asked first and therefore wins over family 4.
Busmonregel BusSpy::Regel() const {
    if (Gesetzt(p_.verbindung.SinglesteuerungModus)) return Busmonregel::Single;
    if (p_.maschine.Steuerungsfamilie == 4) return Busmonregel::Hybridmodul;
    return Busmonregel::Standard;
}

// Gathered anew for each decode, so a check box or an address changed while the window yields
// counts from the next snapshot or record on.
Busmonumfeld BusSpy::Umfeld() const {
    Busmonumfeld u;
    u.familie = p_.maschine.Steuerungsfamilie;
    u.kopfUntertyp = p_.maschine.KopfUntertyp;
    u.modulAdresse = p_.module.ModulAdresse;
    u.online = Online();
    for (int r = 0; r < 10; ++r)
        u.gitterWerte[static_cast<std::size_t>(r)] = MSFlexModuladresseArchivdatei.TextMatrix(r, 1);
    for (int i = 0; i < 7; ++i) u.trigger[static_cast<std::size_t>(i)] = StopTrigger[i].Value() == 1;
    return u;
}

void BusSpy::Zelle(int zeile, int spalte, const std::string& text) {
    // Compared in place: a snapshot looks at every cell of the ring.
    if (TabelleBusmon.Cell(zeile, spalte).text == text) return;
    TabelleBusmon.SetTextMatrix(zeile, spalte, text);
    ++zellschreibungen_;
}

// The colour is set through the grid's current cell, so a change moves the grid's row and column.
// Callers must not count on a position they set earlier.
void BusSpy::Hintergrund(int zeile, int spalte, std::optional<ui::Color> farbe) {
    if (TabelleBusmon.Cell(zeile, spalte).back == farbe) return;
    TabelleBusmon.SetRow(zeile);
    TabelleBusmon.SetCol(spalte);
    TabelleBusmon.SetCellBackColor(farbe.value_or(0));
    ++zellschreibungen_;
}

void BusSpy::TabelleEinrichten() {
    folgeSnapshot_ = false;
    ui::FlexGrid& t = TabelleBusmon;
    t.SetColAlignment(0, ui::grid_align::kLeftCenter);
    t.SetColAlignment(1, ui::grid_align::kLeftCenter);
    t.SetColAlignment(2, ui::grid_align::kCenterCenter);
    t.SetColAlignment(3, ui::grid_align::kCenterCenter);
    for (int c = 3; c < 7; ++c) t.SetColWidth(c, kBusSpyBreiten[c - 3]);
    for (int c = 0; c < 7; ++c) Zelle(0, c, kBusSpyKoepfe[c]);
    for (int r = 0; r < kRingLaenge; ++r) {
        Zelle(r + 1, 0, BusSpyZahl(r));
        Zelle(r + 1, 1, std::string(kRollentexte[static_cast<std::size_t>(r % kTelegrammLaenge)]));
        if (r % kTelegrammLaenge == 0)
            for (int c = 0; c < 3; ++c) Hintergrund(r + 1, c, kFarbeGrau);
        Hintergrund(r + 1, 5, kFarbeWeiss);
    }
    // The first cycle time is measured from here, as no snapshot has arrived yet.
    vorigeAnkunft_ = Application().MessageLoop().clock().NowMs();
    snapshotAnstehend_ = false;
    // Drawing held here must be released on every way out: Auswertung does it after its loop,
    // SnapshotAuswerten when a trigger ends the capture.
    if (StopTrigger[kOnlineAktualisierung].Value() != 1) t.SetRedraw(false);
}

// Source and hex colour belong to a whole telegram and are written only in its first row: with
// six-byte telegrams, rows 1, 7, 13 and so on. The viewer passes the length of its record as
// anzahl, a capture the whole ring.
void BusSpy::ZeilenSchreiben(const std::array<std::uint8_t, kRingLaenge>& anzeige,
                             const Ringzellen& zellen, int anzahl) {
    for (int r = 0; r < anzahl; ++r) {
        const Busmonzelle& z = zellen[static_cast<std::size_t>(r)];
        const int zeile = r + 1;
        if (r % kTelegrammLaenge == 0) {
            Zelle(zeile, 4, z.quelle);
            Hintergrund(zeile, 2, z.hexFarbe);
        }
        Zelle(zeile, 5, z.bedeutung);
        Hintergrund(zeile, 5, z.markiert ? kFarbeHellgrau : kFarbeWeiss);
        Zelle(zeile, 2, BusSpyHex(anzeige[static_cast<std::size_t>(r)]));
    }
}

// A stop mark takes precedence over the ring pointer; after the loop it counts only if trigger
// pairs were found. The pointer is shown with some rows above it: 100 scrolls to row 96. A pointer
// of 4 would give row 0, the heading, so the result is raised to 1.
void BusSpy::ZuMarkeRollen(bool ausSchleife) {
    const std::string stop = Buspointer[1].Caption();
    const std::string zeiger = Buspointer[0].Caption();
    int zeile = 1;
    if (!stop.empty() && (!ausSchleife || Buspointer[3].Caption() != "0")) {
        zeile = static_cast<int>(Textzahl(stop)) + 1;
    } else if (!zeiger.empty()) {
        const long wert = Textzahl(zeiger);
        if (ausSchleife ? wert >= 4 : (wert >= 4 && wert <= 718)) zeile = static_cast<int>(wert - 4);
    }
    TabelleBusmon.SetTopRow(std::max(zeile, 1));
}

void BusSpy::Auswertung() {
    if (Regel() == Busmonregel::Hybridmodul)
        StopTrigger[kStopZeitscheibe].SetCaption("Stop nach Parameter lesen");
    TabelleEinrichten();
    ui::Loop& loop = Application().MessageLoop();
    aufzeichnungLaeuft_ = true;
    for (;;) {
        const std::uint8_t k = p_.postfach.Kommando;
        // Any of the three block codes in the mailbox means that the read chain is still running;
        // another code ends the capture unless a trigger is pending.
        const bool leseKette = k == comm::KommandoBusmonitorBlock1 ||
                               k == comm::KommandoBusmonitorBlock2 ||
                               k == comm::KommandoBusmonitorBlock3;
        if (exitAnforderung_ || !((leseKette && !stopAnforderung_) || busSpyTrigger_)) break;
        // Ankunft has already asked for the next snapshot when this one is decoded. The loop does
        // not yield in between, so SnapshotAuswerten copies the ring before DoEvents runs again.
        if (snapshotAnstehend_ && SnapshotAuswerten()) {
            aufzeichnungLaeuft_ = false;
            return;
        }
        while (!Gesetzt(p_.postfach.BusmonSnapshotFertig) && !stopAnforderung_ && !exitAnforderung_)
            loop.DoEvents();
        Ankunft();
    }
    aufzeichnungLaeuft_ = false;
    TabelleBusmon.SetRedraw(true);
    ZuMarkeRollen(true);
    if (exitAnforderung_) archiv_.Schliessen();
}

void BusSpy::Ankunft() {
    snapshotAnstehend_ = true;
    // Taken back before the next read is requested, so that the flag can only stand for a snapshot
    // still to come.
    p_.postfach.BusmonSnapshotFertig = kFalsch;
    if (!stopAnforderung_ && !exitAnforderung_ && !busSpyTrigger_) {
        // The next snapshot is fetched as soon as this one is decoded.
        Kommando(comm::KommandoBusmonitorBlock1);
    } else {
        Kommando(0);
        PollTick(kBusSpyRuhetakt);
    }
    const std::int64_t jetzt = Application().MessageLoop().clock().NowMs();
    zykluszeit_ = static_cast<std::int32_t>(jetzt - vorigeAnkunft_);
    vorigeAnkunft_ = jetzt;
    ++zyklusZaehler_;
    // The end shown is that of the snapshot decoded last; the one that has just arrived gets its
    // own in SnapshotAuswerten.
    Buspointer[0].SetCaption(BusSpyZahl(snapshotEnde_));
    Buspointer[2].SetCaption(BusSpyZahl(zyklusZaehler_));
    if (zyklusZaehler_ > 1) {
        Buspointer[5].SetCaption(std::to_string(zykluszeit_));
        if (zykluszeit_ > Textzahl(Buspointer[6].Caption()))
            Buspointer[6].SetCaption(std::to_string(zykluszeit_));
    }
    // Moves the arrival time to the row after the ring's end. An end of 100 is row 101, so the
    // time goes into row 102; an end of 719 wraps round to row 1.
    Zelle((snapshotEndeVorher_ + 1) % kRingLaenge + 1, 6, "");
    Zelle((snapshotEnde_ + 1) % kRingLaenge + 1, 6, BusSpyZahl(static_cast<long>(jetzt)));
    snapshotEndeVorher_ = snapshotEnde_;
}

bool BusSpy::SnapshotAuswerten() {
    snapshotAnstehend_ = false;
    // The raw copy must be taken before the loop below overwrites the mailbox ring with display
    // values, because the archive record is built from it.
    std::copy_n(p_.postfach.BusmonPuffer.begin(), kRingLaenge, pufferAlt_.begin());
    Ringzellen zellen;
    marken_.ausgeloest = false;
    Dekodieren(Regel(), Umfeld(), pufferAlt_, zellen, marken_);
    std::array<std::uint8_t, kRingLaenge> anzeige{};
    for (int r = 0; r < kRingLaenge; ++r) {
        anzeige[static_cast<std::size_t>(r)] = zellen[static_cast<std::size_t>(r)].anzeige;
        // The ring image shows the kept source values; the archive keeps the raw bytes.
        p_.postfach.BusmonPuffer[static_cast<std::size_t>(r)] = anzeige[static_cast<std::size_t>(r)];
        Zelle(r + 1, 3, "");
    }
    ZeilenSchreiben(anzeige, zellen, kRingLaenge);
    if (marken_.stopPointer) Buspointer[1].SetCaption(std::to_string(*marken_.stopPointer));
    Buspointer[3].SetCaption(std::to_string(marken_.triggerpaare));
    if (marken_.ausgeloest) busSpyTrigger_ = true;

    snapshotEnde_ = SnapshotEnde(p_.postfach.BusmonPointer);
    // The first snapshot after TabelleEinrichten has no predecessor, so its byte difference says
    // nothing about lost telegrams. From the second on, 720 new bytes still fit the ring, while
    // 721 count as an overflow.
    if (folgeSnapshot_) {
        if (p_.postfach.BusmonDiffKomm > kBusSpyUeberlaufGrenze) {
            ueberlaufErkannt_ = true;
            ++ueberlaufZaehler_;
            Buspointer[4].SetCaption(BusSpyZahl(ueberlaufZaehler_));
        }
        if (p_.postfach.BusmonDiffKomm > Textzahl(Buspointer[7].Caption()))
            Buspointer[7].SetCaption(BusSpyZahl(p_.postfach.BusmonDiffKomm));
    } else {
        folgeSnapshot_ = true;
    }
    // The record is built from the previous archive end and the new snapshot end, so archivEnde_
    // may move on only afterwards. The overflow flag is cleared here too and marks just the record
    // that follows the loss.
    if (archiv_.Offen() &&
        !archiv_.Anhaengen(Archivsatz(pufferAlt_, archivEnde_, snapshotEnde_, ueberlaufErkannt_)))
        ArchivNichtSchreibbar();
    archivEnde_ = snapshotEnde_;
    ueberlaufErkannt_ = false;

    // This stop looks at the communication state and not at the decoded bytes. It comes after the
    // append, so the snapshot that ends the capture is in the archive as well.
    if (StopTrigger[kStopModulfehler].Value() == 1 &&
        (p_.postfach.KommFehler != 0 || p_.postfach.BusyZaehler > 0))
        busSpyTrigger_ = true;
    if (!busSpyTrigger_) return false;
    Stopbutton_Click();
    ZuMarkeRollen(false);
    TabelleBusmon.SetRedraw(true);
    return true;
}

}  // namespace diagnostics
