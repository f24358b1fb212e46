// The Dravlon add-on window: its model rows, reading on both routes with the battery-block
// poll, identification of the battery, and the write sequence.
#include "addons/dravlon_addons.h"

#include <algorithm>
#include <cctype>

#include "addons/dravlon_battery_blocks.h"
#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/seconds_counter.h"
#include "comm/single_service_mode.h"
#include "platform/vendor/dlnex_library.h"
#include "shell/application.h"
#include "shell/library_path.h"
#include "state/programm.h"
#include "ui/form_run.h"
#include "ui/loop.h"

namespace addons {

using namespace state;

namespace {

// What differs between machine types. `flag` counts from 1 and is lowered by one to index
// DravlonBatterieModell.
struct Dravlonmodell {
    int typ;
    const char* name;       // of the parameter list
    int flag;               // table flag that offers a battery (1..5)
    int buerstenEintraege;  // 0: no brush row
};

constexpr std::int32_t kDravlonTypAdresse = 18;
constexpr std::int32_t kDravlonCanTypAdresse = 21;
// Written with a type code to ask for its block, then read at the same address by BlockAbfragen.
constexpr std::int32_t kDravlonBlockAnfrage = 190;
constexpr std::int32_t kDravlonBlockSeriell = 192;
constexpr std::int32_t kDravlonBlockCan = 512;
// Starts where the first part ends: 512 + 64 = 576. The three constants must change together.
constexpr std::int32_t kDravlonBlockCanRest = 576;
constexpr std::size_t kDravlonCanErsterTeil = 64;
constexpr std::int32_t kDravlonRundumAdresse = 16;
constexpr std::uint8_t kDravlonBit1 = 0x02;
constexpr int kDravlonPollGrenze = 10;  // seconds
constexpr int kDravlonLetzterStart = 63;

// Rows: 0 battery, 1 display mode, 2 beacon, 3 brush.
constexpr int kZeileBatterie = 0;
constexpr int kZeileAnzeige = 1;
constexpr int kZeileRundum = 2;
constexpr int kZeileBuerste = 3;

// Known batteries' pictures by their table name in capitals (types 30..34, type 35).
struct DravlonAddonBild {
    const char* name;
    const char* name35;
    const char* bild;
};
// An entry matches only in capitals and without trailing blanks, the form Batteriebild brings the
// table name into; beyond 16 characters it could not match, as the name column allows no more.
constexpr DravlonAddonBild kDravlonAddonBilder[] = {
    {"EXIDE GF12105V", "EXIDE GF12105V", "exide_gf12105v"},
    {"HOPPECKE TB115", "HOPPEC. TB115", "hoppecke_tb115"},
    {"EXIDE GF1270V", "EXIDE GF1270V", "exide_gf1270v"},
    {"HOPPECKE TB80", "HOPPEC. TB80", "hoppecke_tb80"},
    {"EXIDE FF12080WET", "EXIDE FF12080W", "Exide_FF12080Wet"},
    {"HOPPECKE 6TB170", "HOPPEC. 6TB170", "hoppecke_6tb170"},
    {"EXIDE GF06180V", "EXIDE GF06180V", "exide_gf06180v"},
    {"EXIDE GF06240V", "EXIDE GF06240V", "exide_gf06240v"},
    {"EXIDE FT06180WET", "EXIDE FT06180W", "exide_ft06180Wet"},
    {"DISCOVER EV12A-A", "DISCOVER EV12A-A", "Discover EV12A-A"},
    {"DISCOVER EV 506-", "DISCOVER EV 506-", "Discover EV 506"},
    {"DISCOVER EVGT6A", "DISCOVER EVGT6A", "Discover EVGT6A"},
    {"TROJAN 27TMX", "TROJAN 27TMX", "Trojan27TMX"},
    {"TROJAN T145", "TROJAN T145", "Trojan T145"},
    {"TROJAN T-105", "TROJAN T-105", "Trojan T-105"},
    {"TROJAN TE35", "TROJAN TE35", "TrojanTE35"},
};

// Types 32 and 33 share flag 3 and so are offered the same batteries; 33 alone has no brush row.
constexpr Dravlonmodell kDravlonModelle[] = {
    {30, "Parameter_T13N", 1, 3}, {31, "Parameter_T13F", 2, 3}, {32, "Parameter_T17F", 3, 3},
    {33, "Parameter_T19K", 3, 0}, {34, "Parameter_T21F", 4, 3}, {35, "Parameter_T310F", 5, 2},
};

// An unknown type gets the entry for type 30, so callers need no test for a missing model.
const Dravlonmodell& DravlonModell(int typ) {
    for (const auto& m : kDravlonModelle)
        if (m.typ == typ) return m;
    return kDravlonModelle[0];
}

}  // namespace

dravlonAddons::dravlonAddons(ui::App& app, shell::Anwendung& anwendung)
    : Anbausatzfenster(app, anwendung, "dravlonAddons") {}

bool dravlonAddons::Can() const { return Gesetzt(P().verbindung.CanGewuenscht); }

// The condition binds as (Can() or type >= 34): type 31 gives 80 on the serial route and 86 on
// CAN, type 34 gives 86 on both.
int dravlonAddons::Buerstenadresse() const {
    return Can() || P().maschine.Maschinentyp >= 34 ? 86 : 80;
}

int dravlonAddons::Anzeigeadresse() const { return P().maschine.Maschinentyp == 35 ? 84 : 93; }

// Only the battery table decides the result; what the library answers to the parameter list is
// dropped. BatterieIdVariante is kept because the block built for writing and the one read back
// must use the layout of the table loaded.
bool dravlonAddons::TabelleLesen() {
    Programm& p = P();
    const Dravlonmodell& m = DravlonModell(p.maschine.Maschinentyp);
    p.datei.AktPfad = p.pfade.SprachPfad + p.sprache.SprachOrdner + "Parameterlisten\\Dravlon\\";
    if (Gesetzt(p.verbindung.CanAktiv)) {
        (void)A().Dlnex().DLNEX_ConvClearParameterList();
        if (const auto b = shell::BibliotheksPfad(p.datei.AktPfad + m.name + "_CAN.txt"))
            (void)A().Dlnex().DLNEX_ConvAddParameterDescription(*b, 0);
    }
    BatterieIdVariante =
        addons::BatterieIdVariante(p.module.SingleModulVersion[0], p.maschine.Maschinentyp);
    return BatterieListeDravlonLesen(A(), Tabelle);
}

// Filters the table by the model's flag and keeps the way back: entry k of the battery list stands
// for table row BatterieIndex[k]. With flags in rows 0, 3 and 4, entries 0, 1 and 2 lead to those
// rows. Identification, picture and writing go through this index, so list and index must grow
// together.
void dravlonAddons::ModellZeilen(int typ) {
    const Dravlonmodell& m = DravlonModell(typ);
    Anbausatzzustand& t = P().anbausaetze;
    t.BatterieAnzahl = 0;
    std::vector<std::string> namen;
    for (int r = 0; r < Tabelle.Zeilen; ++r) {
        if (Tabelle.DravlonBatterieModell[static_cast<std::size_t>(r)]
                                         [static_cast<std::size_t>(m.flag - 1)] == 0 ||
            t.BatterieAnzahl >= t.BatterieIndex.size())
            continue;
        t.BatterieIndex[t.BatterieAnzahl++] = static_cast<std::uint8_t>(r);
        namen.push_back(Tabelle.DravlonBatterieName[static_cast<std::size_t>(r)]);
    }
    ZeileFuellen(kZeileBatterie, 45, namen, "addon_batterie");
    ZeileFuellen(kZeileAnzeige, 140, {Text(141, 15), Text(142, 15)}, "addon_battanzmode");
    ZeileFuellen(kZeileRundum, 123, {Text(130, 15), Text(131, 15)}, "addon_rundum");
    buerste_ = m.buerstenEintraege > 0;
    if (buerste_) {
        std::vector<std::string> b;
        for (int e = 0; e < m.buerstenEintraege; ++e) b.push_back(Text(133 + e, 15));
        ZeileFuellen(kZeileBuerste, 132, b, "AddonBrush_129");
    } else {
        // The hidden row takes no part in reading or writing.
        AuswahlAddon[kZeileBuerste].SetValue(0);
    }
}

void dravlonAddons::Init_T13N() { ModellZeilen(30); }
void dravlonAddons::Init_T13F() { ModellZeilen(31); }
void dravlonAddons::Init_T17F() { ModellZeilen(32); }
void dravlonAddons::Init_T19K() { ModellZeilen(33); }
void dravlonAddons::Init_T21F() { ModellZeilen(34); }
void dravlonAddons::Init_T310F() { ModellZeilen(35); }

void dravlonAddons::ZeilenFuellen() { ModellZeilen(P().maschine.Maschinentyp); }

// A failed read returns false and leaves `ziel` as it was. The lengths differ by route and
// address, but only the first byte received is used.
bool dravlonAddons::ByteLesen(int adresse, std::uint8_t& ziel) {
    Programm& p = P();
    if (Gesetzt(p.verbindung.OfflineTestmode)) return true;  // the byte held counts
    const bool gelesen = Can() ? Lesen(comm::KommandoLesen16Anfrage, p.module.KopfAdresse, adresse,
                                       adresse == kDravlonRundumAdresse ? 2 : 1)
                               : Lesen(comm::KommandoLesenAnfrage, p.module.KopfAdresse, adresse, 2);
    if (gelesen) ziel = p.postfach.LeseDaten[0];
    return gelesen;
}

// On Gezeigt the block is still in LeseDaten, and the caller must decode it before another read
// replaces it. The line is taken anew in each round and not freed here; ZustandLesen frees it for
// every outcome.
dravlonAddons::Blockabfrage dravlonAddons::BlockAbfragen(const ui::FormRun& lauf) {
    Programm& p = P();
    comm::Sekundenzaehlung sekunden(p.protokoll.Sekunden2);
    const auto vorbei = [&] { return Stopp || lauf.Over() || p.postfach.KommAbbruch == 1; };
    while (true) {
        // A close between two reads ends the poll before the next one goes out.
        if (vorbei()) return Blockabfrage::Abgebrochen;
        comm::LeitungBelegen(p);
        const bool gelesen = Lesen(comm::KommandoLesenAnfrage, p.module.KopfAdresse,
                                   kDravlonBlockAnfrage, kDravlonRueckleseLaenge);
        if (vorbei()) return Blockabfrage::Abgebrochen;
        if (gelesen && p.postfach.LeseDaten[1] == Batterietyp) return Blockabfrage::Gezeigt;
        // Tested after the read, so a block that arrives at the limit still counts.
        if (sekunden.Vergangen() >= kDravlonPollGrenze) return Blockabfrage::Grenze;
        A().Loop().DoEvents();
    }
}

// The flag is asked first, so paths on which the mode is already off can call this too.
void dravlonAddons::ServicemodusVerlassen() {
    if (Gesetzt(P().modus.ServiceModusAktiv)) comm::DravlonServiceModusAus(P(), A().Loop());
}

// Reads step by step and tests for an end between the exchanges, because a close or a lost link
// can come in while one runs. The bytes read stay in the members: AnbausatzSchreiben later changes
// single bits in them.
void dravlonAddons::ZustandLesen() {
    Programm& p = P();
    const bool offline = Gesetzt(p.verbindung.OfflineTestmode);
    laeuft_ = true;
    abgebrochen_ = false;
    const ui::FormRun lauf(*this);
    const auto vorbei = [&] { return Stopp || lauf.Over() || p.postfach.KommAbbruch == 1; };
    // A closed window shows nothing more; the busy flag and the service mode are given back.
    const auto ende = [this, &p, &lauf] {
        comm::LeitungFreigeben(p);
        abgebrochen_ = true;
        if (lauf.Current()) Status(Text(5, 15), kAddonHellrot);
        ServicemodusVerlassen();
        // Falls last, so a close that comes in while service mode is being left does not leave it
        // a second time.
        laeuft_ = false;
    };
    Status("", kAddonHellgruen);
    // Matters on the serial route: without the present type, a block is not used to choose a
    // battery.
    bool typGelesen = offline;
    if (!Can()) {
        comm::LeitungBelegen(p);
        typGelesen = ByteLesen(kDravlonTypAdresse, Batterietyp);
    }
    if (vorbei()) return ende();
    if (!Gesetzt(p.modus.ServiceModusAktiv)) {
        Status(Text(11, 1) + " " + Text(40, 2), kAddonHellgruen);
        comm::DravlonServiceModusEin(p, A().Loop());
        if (vorbei()) return ende();
    }
    Status(Text(6, 15), kAddonHellgruen);
    // When online, the poll further down finds out whether the request took effect, so the write's
    // own result is dropped.
    if (!Can() && !Stopp) {
        const std::uint8_t typ[] = {Batterietyp};
        (void)Schreiben(comm::KommandoSchreibenAnfrage, p.module.KopfAdresse, kDravlonBlockAnfrage, typ);
    }
    // Asks only the flag, so a service mode already on when the reading began is ended here as
    // well.
    ServicemodusVerlassen();
    if (vorbei()) return ende();
    const bool rundum = ByteLesen(kDravlonRundumAdresse, Rundumbyte);
    if (vorbei()) return ende();
    const bool buerste = buerste_ && ByteLesen(Buerstenadresse(), Buerstenbyte);
    if (vorbei()) return ende();
    const bool anzeige = ByteLesen(Anzeigeadresse(), Anzeigebyte);
    if (vorbei()) return ende();
    bool rot = false;
    if (!Can() && !offline) {
        const Blockabfrage a = BlockAbfragen(lauf);
        if (a == Blockabfrage::Abgebrochen) return ende();
        comm::LeitungFreigeben(p);
        A().Umgebung().PollIntervallSetzen(500);
        if (a == Blockabfrage::Grenze) {
            rot = true;
        } else {
            const DravlonRuecklesung r = DravlonRuecklesen(p.postfach.LeseDaten.data(), BatterieIdVariante);
            Batterietyp = r.typ;
            if (!r.pruefsummeRichtig) {
                rot = true;
            } else if (typGelesen) {
                const Anbausatzzustand& t = p.anbausaetze;
                // The first fitting entry wins. When none fits, no battery is selected and the
                // line does not turn red.
                for (int k = 0; k < t.BatterieAnzahl; ++k)
                    if (DravlonBatteriePasst(Tabelle, t.BatterieIndex[static_cast<std::size_t>(k)], r,
                                             BatterieIdVariante)) {
                        Waehlen(kZeileBatterie, k);
                        break;
                    }
            }
        }
        if (rot) Status(Text(5, 15), kAddonHellrot);
    }
    // The same bit is read with opposite sense in two rows: set, it selects entry 1 for the beacon
    // and entry 0 for the display mode; AnbausatzSchreiben mirrors this.
    if (rundum) Waehlen(kZeileRundum, (Rundumbyte & kDravlonBit1) ? 1 : 0);
    if (buerste && Buerstenbyte < ComboAddon[kZeileBuerste].ListCount())
        Waehlen(kZeileBuerste, Buerstenbyte);
    if (anzeige) Waehlen(kZeileAnzeige, (Anzeigebyte & kDravlonBit1) ? 0 : 1);
    ZustandGelesen = rundum && anzeige;
    Status(Text(7, 15), rot ? kAddonHellrot : kAddonGrau);
    laeuft_ = false;
}

void dravlonAddons::AuswahlFreigeben() {
    if (abgebrochen_ || P().postfach.KommAbbruch == 1) return;
    ComboAddon[kZeileBatterie].SetEnabled(P().anbausaetze.BatterieAnzahl > 0);
    ComboAddon[kZeileAnzeige].SetEnabled(true);
    ComboAddon[kZeileRundum].SetEnabled(true);
    ComboAddon[kZeileBuerste].SetEnabled(buerste_);
    CommandAktivieren.SetEnabled(HakenregelFrei(false));
}

// Goes from the list entry through BatterieIndex to the table name and looks that up in the column
// for the machine type. A name not listed gives one built from the entry number, such as
// Batt_Typ_2; an entry out of range gives an empty name, on which ZeileGewaehlt loads nothing.
std::string dravlonAddons::Batteriebild(int eintrag) const {
    const Anbausatzzustand& t = P().anbausaetze;
    if (eintrag < 0 || eintrag >= t.BatterieAnzahl) return {};
    std::string name = Tabelle.DravlonBatterieName[t.BatterieIndex[static_cast<std::size_t>(eintrag)]];
    // Removes the padding to 16. For a name of blanks alone, npos + 1 wraps to 0 and the whole
    // text goes.
    name.erase(name.find_last_not_of(' ') + 1);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool t35 = P().maschine.Maschinentyp == 35;
    for (const DravlonAddonBild& b : kDravlonAddonBilder)
        if (name == (t35 ? b.name35 : b.name)) return b.bild;
    return "Batt_Typ_" + std::to_string(eintrag);
}

void dravlonAddons::ZeileGewaehlt(int zeile) {
    if (zeile != kZeileBatterie) return;
    const std::string bild = Batteriebild(ComboAddon[zeile].ListIndex());
    if (!bild.empty()) ZeilenbildLaden(zeile, P().pfade.BatterieGrafikPfad, bild);
}

bool dravlonAddons::WriteParameterblock() {
    return addons::WriteParameterblock(P(), A().Loop(), Eintraege, kDravlonLetzterStart,
                                       Wertbreite::Byte, [this] { return Gestoppt(); });
}

// `zeile` is a table row, not a list entry. On CAN the block goes out in two writes, and the
// second is sent only after an acknowledged first one and without a stop, so false can also mean
// that the first part was written.
bool dravlonAddons::BatterieblockSchreiben(int zeile) {
    const std::uint8_t kopf = P().module.KopfAdresse;
    if (!Can()) {
        const auto b = DravlonSerienblock(Tabelle, zeile, BatterieIdVariante);
        return Schreiben(comm::KommandoSchreibenAnfrage, kopf, kDravlonBlockSeriell, b);
    }
    const auto b = DravlonCanblock(Tabelle, zeile, BatterieIdVariante);
    const std::span<const std::uint8_t> alle(b);
    return Schreiben(comm::KommandoSchreiben16Anfrage, kopf, kDravlonBlockCan,
                     alle.first(kDravlonCanErsterTeil)) &&
           !Stopp &&
           Schreiben(comm::KommandoSchreiben16Anfrage, kopf, kDravlonBlockCanRest,
                     alle.subspan(kDravlonCanErsterTeil));
}

// The writes hang on `ok`, so the first failure skips the rest, yet the result, the leaving of
// service mode and the busy flag at the end are reached in each case.
void dravlonAddons::AnbausatzSchreiben() {
    Programm& p = P();
    laeuft_ = true;
    if (!Gesetzt(p.modus.ServiceModusAktiv)) comm::DravlonServiceModusEin(p, A().Loop());
    const Anbausatzzustand& t = p.anbausaetze;
    // -1 stands for no battery to write: the block and the type code are then skipped, the entry
    // list is not.
    int r = -1;
    const int k = ComboAddon[kZeileBatterie].ListIndex();
    if (Angehakt(kZeileBatterie) && k >= 0 && k < t.BatterieAnzahl)
        r = t.BatterieIndex[static_cast<std::size_t>(k)];
    bool ok = !Stopp;
    if (ok && r >= 0) ok = BatterieblockSchreiben(r);
    if (ok && !Stopp) {
        const std::uint8_t auftrag =
            Can() ? comm::KommandoSchreiben16Anfrage : comm::KommandoSchreibenAnfrage;
        const std::uint8_t kopf = p.module.KopfAdresse;
        Eintraege = {};
        // Changes one bit of the byte read earlier and keeps the others: 0x05 becomes 0x07 when
        // set, 0x07 becomes 0x05 when cleared.
        const auto bit1 = [](std::uint8_t b, bool setzen) {
            return static_cast<std::uint8_t>(setzen ? (b | kDravlonBit1) : (b & ~kDravlonBit1));
        };
        if (Angehakt(kZeileRundum))
            Eintraege[0] = {bit1(Rundumbyte, ComboAddon[kZeileRundum].ListIndex() == 1),
                            kDravlonRundumAdresse, kopf, auftrag};
        // A negative list index is raised to 0, so a ticked row without a choice writes the first
        // entry.
        if (buerste_ && Angehakt(kZeileBuerste))
            Eintraege[1] = {static_cast<std::uint16_t>(std::max(0, ComboAddon[kZeileBuerste].ListIndex())),
                            Buerstenadresse(), kopf, auftrag};
        if (Angehakt(kZeileAnzeige))
            Eintraege[2] = {bit1(Anzeigebyte, ComboAddon[kZeileAnzeige].ListIndex() == 0),
                            Anzeigeadresse(), kopf, auftrag};
        ok = WriteParameterblock();
    }
    // The type code follows only a written list: after a failed block it stays as it was.
    if (ok && r >= 0 && !Stopp) {
        const std::uint8_t typ[] = {Tabelle.DravlonBatterieTyp[static_cast<std::size_t>(r)]};
        ok = Can() ? Schreiben(comm::KommandoSchreiben16Anfrage, p.module.KopfAdresse,
                               kDravlonCanTypAdresse, typ)
                   : Schreiben(comm::KommandoSchreibenAnfrage, p.module.KopfAdresse,
                               kDravlonTypAdresse, typ);
    }
    // A stop during the last write counts as failure even when that write was acknowledged.
    Ergebnis(ok && !Stopp);
    ServicemodusVerlassen();
    laeuft_ = false;
}

void dravlonAddons::OnQueryUnload(bool& cancel, ui::UnloadMode mode) {
    Anbausatzfenster::OnQueryUnload(cancel, mode);
    // A reading or a write still running leaves service mode itself at its end.
    if (!laeuft_) ServicemodusVerlassen();
}

}  // namespace addons
