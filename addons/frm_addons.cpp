/*
 * Turns raw parameter bytes of the standard controller's modules into kit rows, and the chosen
 * items back into bytes. ZustandLesen fills Abbild and marks in nutzbar_ which columns count,
 * AuswahlFreigeben decodes them into preselections, and AnbausatzSchreiben has EintraegeFuellen
 * build the list that it writes in service mode. The image is also the base of the written head
 * bytes, whose other bits are kept, so the read has to come first. Filling, decoding and encoding
 * branch alike on machine type and drive variant and have to be changed together.
 */
#include "addons/frm_addons.h"

#include <algorithm>
#include <cmath>

#include "comm/mailbox_sharing.h"
#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mode_control.h"
#include "comm/seconds_counter.h"
#include "shell/application.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace addons {

using namespace state;

namespace {

constexpr std::uint8_t kStandardKopf = 0;
constexpr std::uint8_t kStandardFahrmodul = 1;
constexpr std::uint8_t kStandardCleanmodul = 2;
constexpr int kStandardLetzterStart = 7;
constexpr int kServicemodusGrenzeSekunden = 10;

// What is read of each module: start address and count.
struct Modullesung {
    std::uint8_t modul;
    std::int32_t adresse;
    std::int32_t anzahl;
};
// The order is that of Abbild's columns. The head's read starts at 4, so addresses 5 and 6 are
// bytes 1 and 2 (H5, H6); in the other two columns index and address agree.
constexpr Modullesung kStandardLesungen[] = {
    {kStandardKopf, 4, 18}, {kStandardFahrmodul, 0, 33}, {kStandardCleanmodul, 0, 33}};

// The drive module's bytes of the other drives, per drive-row item.
constexpr int kFahrAdressen[] = {6, 7, 8, 2, 3, 12};
// One set per drive item, its columns in the order of kFahrAdressen: the second set puts 125 at
// address 6 and 224 at address 2. AuswahlFreigeben recognises the sets by these two addresses, so
// new values must still fit its limits 125 and 169.
constexpr std::uint8_t kFahrWerte[3][6] = {
    {125, 125, 70, 168, 98, 45}, {125, 125, 70, 224, 112, 62}, {180, 180, 120, 168, 98, 45}};

// Type 1's drive bytes 11 and 12 per item.
constexpr std::uint8_t kTyp1Fahrwerte[2][2] = {{40, 73}, {44, 77}};

// The side broom's bits 5 and 4 of head address 5, per item.
constexpr std::uint8_t kSeitenbesenBits[4] = {0x10, 0x20, 0x30, 0x00};

constexpr std::uint8_t kBitRundum = 0x01;
// Used in two head bytes: in address 6 for chemical dosing or, for type 2, to tell filter items 0
// and 1 apart; in address 5 of type 2 it is clear for filter item 2.
constexpr std::uint8_t kBitChemieFilter = 0x08;
constexpr std::uint8_t kBitLeise = 0x10;

std::uint8_t BitAus(std::uint8_t wert, std::uint8_t bit, bool setzen) {
    return static_cast<std::uint8_t>(setzen ? wert | bit : wert & ~bit);
}

}  // namespace

frmAddons::frmAddons(ui::App& app, shell::Anwendung& anwendung)
    : Anbausatzfenster(app, anwendung, "frmAddons") {}

bool frmAddons::Typ2() const { return P().maschine.Maschinentyp == 2; }

bool frmAddons::Asynchron() const { return P().module.ModulVarianteNachAdresse[1] == 2; }

Anbausatzfenster::Zeilenmasse frmAddons::Masse() const {
    if (Typ2()) return {2000, 400, 300};
    return {1500, 300, 200};
}

void frmAddons::AsynchronWerte(std::uint8_t byte25, std::uint8_t& a, std::uint8_t& b) {
    // 0 becomes 1 to avoid dividing by zero. Byte 25 = 40 gives A = 150 and B = 200; 80 gives 75
    // and 100. Below 40 B stays at 200, and below 30, where A would pass 200, A is 150. So both
    // fit a byte.
    const double x = byte25 == 0 ? 1 : byte25;
    // nearbyint rounds halves to the even neighbour.
    b = static_cast<std::uint8_t>(x >= 40 ? std::nearbyint(8000 / x) : 200);
    a = static_cast<std::uint8_t>(6000 / x <= 200 ? std::nearbyint(6000 / x) : 150);
}

void frmAddons::ZeilenFuellen() {
    const int typ = P().maschine.Maschinentyp;
    if (typ == 2) {
        Zeilenanzahl = 3;
        ZeileFuellen(0, 20, {Text(36, 15), Text(37, 15), Text(38, 15), Text(39, 15)},
                     "addon_sbesen");
        ZeileFuellen(1, 21, {Text(30, 15), Text(31, 15)}, "addon_rundum");
        ZeileFuellen(2, 22, {Text(40, 15), Text(41, 15), Text(42, 15)}, "addon_filter");
        return;
    }
    Zeilenanzahl = 4;
    std::vector<std::string> antrieb;
    if (typ == 1)
        antrieb = {Text(49, 15), Text(50, 15)};
    else if (Asynchron())
        antrieb = {Text(28, 15), Text(29, 15)};
    else if (P().module.ModulVarianteNachAdresse[1] == 1)
        antrieb = {Text(25, 15), Text(26, 15), Text(27, 15)};
    else
        antrieb = {Text(25, 15), Text(26, 15)};
    // The standard rows take the 96-pixel pictures over the kits' masks.
    const auto zeile96 = [this](int zeile, int beschriftung,
                                const std::vector<std::string>& auswahl, const std::string& bild) {
        ZeileFuellen(zeile, beschriftung, auswahl, bild + "_96Pixel", bild + "_mask");
    };
    zeile96(0, 10, antrieb, "addon_fahrantrieb");
    zeile96(1, 11, {Text(30, 15), Text(31, 15)}, "addon_rundum");
    zeile96(2, 12, {Text(33, 15), Text(34, 15)}, "addon_chemie");
    zeile96(3, typ == 1 ? 17 : 13, {Text(43, 15), Text(44, 15)}, "addon_lownoice");
}

void frmAddons::ZustandLesen() {
    Programm& p = P();
    Status(Text(6, 15), kAddonHellgruen);
    const bool offline = Gesetzt(p.verbindung.OfflineTestmode);
    for (int spalte = 0; spalte < 3; ++spalte) {
        const Modullesung& l = kStandardLesungen[spalte];
        // An absent module keeps its column; offline the image stays as it was.
        nutzbar_[static_cast<std::size_t>(spalte)] =
            offline || !Gesetzt(p.module.ModulVorhanden[l.modul]);
        if (!Gesetzt(p.module.ModulVorhanden[l.modul])) continue;
        comm::LeitungBelegen(p);
        const bool gelesen = Lesen(comm::KommandoLesenAnfrage, l.modul, l.adresse, l.anzahl);
        // Comes before the test of Stopp, so that a window closed during the read gives the line
        // back too.
        comm::LeitungFreigeben(p);
        A().Umgebung().PollIntervallSetzen(comm::PollTaktRuhe);
        if (Stopp) {
            Status("", kAddonGrau);
            return;
        }
        if (gelesen) {
            std::copy_n(p.postfach.LeseDaten.begin(), l.anzahl,
                        Abbild[static_cast<std::size_t>(spalte)].begin());
            nutzbar_[static_cast<std::size_t>(spalte)] = true;
        }
    }
    // One present module that could not be read online makes this false; AuswahlFreigeben still
    // decodes the columns that are usable.
    ZustandGelesen = nutzbar_[0] && nutzbar_[1] && nutzbar_[2];
    Status("", kAddonGrau);
}

void frmAddons::Vorwahl(int zeile, int eintrag, ui::Color farbe) {
    Waehlen(zeile, eintrag);
    ComboAddon[zeile].SetBackColor(farbe);
}

void frmAddons::AuswahlFreigeben() {
    const bool kopf = nutzbar_[0];
    const bool fahr = nutzbar_[1];
    for (int i = 0; i < Zeilenanzahl; ++i) {
        // A row that finds no match below stays at -1, and one such row keeps CommandAktivieren
        // disabled.
        ComboAddon[i].SetListIndex(-1);
        ComboAddon[i].SetEnabled(true);
    }
    if (Typ2()) {
        if (kopf) {
            // Example: address 5 = 0x28 gives 2, which equals 0x20 >> 4, so item 1 is preselected.
            const int besen = (H5() >> 4) & 0x03;  // bits 5, 4: 01 10 11 00 -> items 0..3
            for (int e = 0; e < 4; ++e)
                if (kSeitenbesenBits[e] >> 4 == besen) Vorwahl(0, e);
            Vorwahl(1, (H6() & kBitRundum) ? 0 : 1);
            // Address 5 decides first: with its bit clear it is item 2, whatever address 6 holds.
            Vorwahl(2, !(H5() & kBitChemieFilter) ? 2 : ((H6() & kBitChemieFilter) ? 0 : 1));
        }
    } else {
        if (kopf) {
            Vorwahl(1, (H6() & kBitRundum) ? 0 : 1);
            Vorwahl(2, (H6() & kBitChemieFilter) ? 0 : 1);
            Vorwahl(3, (H6() & kBitLeise) ? 0 : 1);
        }
        if (fahr) {
            std::array<std::uint8_t, 33>& f = Abbild[1];
            if (P().maschine.Maschinentyp == 1) {
                for (int e = 0; e < 2; ++e)
                    if (f[11] == kTyp1Fahrwerte[e][0] && f[12] == kTyp1Fahrwerte[e][1])
                        Waehlen(0, e);
            } else if (Asynchron()) {
                if (f[25] == 0) f[25] = 1;
                // Fills WertA and WertB, which EintraegeFuellen later writes to drive address 0,
                // and not just the preselection's limit.
                AsynchronWerte(f[25], WertA, WertB);
                // Up to 3 above A still counts as the first item: with A = 150, a byte 0 of 153
                // selects item 0, 154 item 1.
                Vorwahl(0, f[0] > WertA + 3 ? 1 : 0);
            } else if (f[2] >= 169) {
                // Address 2 has to be tested before address 6: the first two sets both hold 125
                // there, and 224 at address 2 marks the second. The third set (168 and 180) passes
                // both limits.
                Vorwahl(0, 1);
            } else if (f[6] <= 125) {
                Vorwahl(0, 0);
            } else if (P().module.ModulVarianteNachAdresse[1] == 1) {
                Vorwahl(0, 2);
            } else {
                // Address 6 is above 125 but the list has no third item, so nothing is selected.
                ComboAddon[0].SetBackColor(kAddonRot);
            }
        }
    }
    bool frei = true;
    for (int i = 0; i < Zeilenanzahl; ++i) frei = frei && ComboAddon[i].ListIndex() >= 0;
    CommandAktivieren.SetEnabled(frei);
}

void frmAddons::EintraegeFuellen() {
    // Emptied first, so that no entry of an earlier, longer list remains.
    Eintraege = {};
    const auto eintrag = [this](int i, std::uint8_t modul, int adresse, std::uint8_t wert) {
        Eintraege[static_cast<std::size_t>(i)] = {wert, adresse, modul,
                                                  comm::KommandoSchreibenAnfrage};
    };
    if (Typ2()) {
        const int filter = ComboAddon[2].ListIndex();
        // Starts from the byte as read, so bits without a row go back unchanged: 0x42 with the
        // beacon and filter item 0 becomes 0x4B.
        std::uint8_t h6 = BitAus(H6(), kBitRundum, Erste(1));
        h6 = BitAus(h6, kBitChemieFilter, filter == 0);
        eintrag(0, kStandardKopf, 6, h6);
        const int besen = std::max(ComboAddon[0].ListIndex(), 0);
        // Both broom bits are cleared first: going from 0x10 to 0x20, a plain OR would leave 0x30,
        // which is item 2.
        std::uint8_t h5 = static_cast<std::uint8_t>((H5() & ~0x30) | kSeitenbesenBits[besen]);
        h5 = BitAus(h5, kBitChemieFilter, filter != 2);
        eintrag(1, kStandardKopf, 5, h5);
        if (filter == 0 || filter == 1)
            eintrag(2, kStandardCleanmodul, 18, static_cast<std::uint8_t>(filter == 0 ? 2 : 3));
        return;
    }
    std::uint8_t h6 = BitAus(H6(), kBitRundum, Erste(1));
    h6 = BitAus(h6, kBitChemieFilter, Erste(2));
    h6 = BitAus(h6, kBitLeise, Erste(3));
    eintrag(0, kStandardKopf, 6, h6);
    eintrag(1, kStandardCleanmodul, 18, Erste(2) ? 1 : 0);
    const int antrieb = std::max(ComboAddon[0].ListIndex(), 0);
    if (P().maschine.Maschinentyp == 1) {
        eintrag(2, kStandardFahrmodul, 12, kTyp1Fahrwerte[antrieb == 1 ? 1 : 0][1]);
        eintrag(3, kStandardFahrmodul, 11, kTyp1Fahrwerte[antrieb == 1 ? 1 : 0][0]);
    } else if (Asynchron()) {
        eintrag(2, kStandardFahrmodul, 0, antrieb == 1 ? WertB : WertA);
    } else {
        // Item 2 counts only with variant 1, else set 0 is taken. The six values fill entries
        // 2..7, the rest of the eight.
        const int satz =
            antrieb == 2 && P().module.ModulVarianteNachAdresse[1] == 1 ? 2 : (antrieb == 1 ? 1 : 0);
        for (int k = 0; k < 6; ++k)
            eintrag(2 + k, kStandardFahrmodul, kFahrAdressen[k], kFahrWerte[satz][k]);
    }
}

bool frmAddons::ServicemodusAbwarten() {
    Programm& p = P();
    comm::ServiceModusEin(p);
    comm::Sekundenzaehlung sekunden(p.protokoll.Sekunden2);
    A().Loop().WaitUntil([&] {
        return Gesetzt(p.modus.ServiceModusAktiv) || p.postfach.KommAbbruch == 1 || Stopp ||
               sekunden.Vergangen() >= kServicemodusGrenzeSekunden;
    });
    // The flag decides, not what ended the wait: at the time limit without service mode this is
    // false, and a closed window gives false even with it on.
    return Gesetzt(p.modus.ServiceModusAktiv) && !Stopp;
}

void frmAddons::AnbausatzSchreiben() {
    Programm& p = P();
    EintraegeFuellen();
    bool ok = ServicemodusAbwarten();
    if (ok && !Stopp) {
        ok = WriteParameterblock(p, A().Loop(), Eintraege, kStandardLetzterStart,
                                 Wertbreite::Byte, [this] { return Stopp; });
        A().Umgebung().PollIntervallSetzen(comm::PollTaktRuhe);
    }
    if (Stopp)
        Status("", kAddonGrau);
    else
        Ergebnis(ok);
    // The hello takes the machine out of service mode on every ending, the window closed too.
    (void)comm::KommandoPosten(p, comm::KommandoAnmeldung);
}

}  // namespace addons
