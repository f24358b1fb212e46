/*
 * Reads, shows and clears the error archive of a compact controller through the hooks of the base
 * window. The route in use decides between the long and the short archive, and with it the
 * address, length, commands and number of rows. BeiAktivierung fixes the address;
 * KompaktArchivLesen then sends the answer through the decoding functions into the grid, and
 * Loeschen writes zeros to the same place.
 */
#include "status/compact_archive_window.h"

#include <array>
#include <vector>

#include "comm/mailbox_sharing.h"
#include "comm/single_service_mode.h"
#include "state/programm.h"

namespace status {

using namespace state;

namespace {

constexpr std::array<int, 5> kKompaktKoepfe{0, 2, 1, 3, 4};
// The five shares add up to 100, so a wider column has to take its share from another one.
constexpr std::array<int, 5> kKompaktProzent{7, 7, 24, 20, 42};

}  // namespace

Kompaktarchivfenster::Kompaktarchivfenster(ui::App& app, std::string name,
                                           shell::Fensterumgebung& umgebung, Familie familie)
    : Fehlerarchivfenster(app, std::move(name), umgebung), familie_(familie) {}

void Kompaktarchivfenster::GitterAnlegen() {
    ui::Frame& f = FrameErrortabelle.Add(0);
    ErrorTabelle.Add(0).SetContainer(&f);
    LabelErrorTabelle.Add(0).SetContainer(&f);
}

bool Kompaktarchivfenster::Lang() const { return Gesetzt(P().verbindung.CanGewuenscht); }

std::optional<KompaktSpalten> Kompaktarchivfenster::Spalten() const {
    const int typ = P().maschine.Maschinentyp;
    return familie_ == Familie::Dravlon ? DravlonSpalten(typ) : Stm32KompaktSpalten(typ);
}

void Kompaktarchivfenster::BeiAktivierung() {
    // The read and the clear take the address from here but ask Lang() afresh for command and
    // length, so these agree only while the route stays as it was at activation.
    ArchivAdresse = Lang() ? kLangarchivAdresse : kKurzarchivAdresse;
    SimulationsZaehler = 0;
    if (!LayoutErstellt()) P().tester.TesterStop = kFalsch;
}

void Kompaktarchivfenster::KompaktArchivLayout() {
    const bool lang = Lang();
    // One row more than there are records, 17 or 7, because row 0 is kept for the headings and the
    // records start in row 1.
    EinzelLayout(90, kKompaktKoepfe, kKompaktProzent,
                 (lang ? kLangarchivEintraege : kKurzarchivEintraege) + 1, lang ? 250 : 600,
                 "  " + Text(12, 2) + "  ");
}

std::string Kompaktarchivfenster::Lesetext() const {
    return Text(1, 12) + " " + Text(12, 2) + " " + Text(3, 12);
}

void Kompaktarchivfenster::KompaktArchivLesen() {
    const Programm& p = P();
    const bool lang = Lang();
    const int anzahl = lang ? kLangarchivLaenge : kKurzarchivLaenge;
    if (!ArchivLesen(lang ? 5 : 7, p.module.KopfAdresse, ArchivAdresse, anzahl, false)) return;
    ui::FlexGrid& g = ErrorTabelle[0];
    if (g.Rows() < 2) return;
    const auto eintraege = KompaktEintraege(
        std::span(p.postfach.LeseDaten.data(), static_cast<std::size_t>(anzahl)), lang);
    // The colour applies to the selected cell, so row 1, column 4 is selected first. It turns red
    // with a message when the write index is out of range, and white again at the next good read.
    g.SetRow(1);
    g.SetCol(4);
    if (!eintraege) {
        g.SetCellBackColor(kArchivRot);
        g.SetTextMatrix(1, 4, Text(7, 12));
        return;
    }
    g.SetCellBackColor(kArchivWeiss);
    const auto spalten = Spalten();
    for (std::size_t j = 0; j < eintraege->size() && static_cast<int>(j) + 1 < g.Rows(); ++j) {
        KompaktEintrag e = (*eintraege)[j];
        // Offline the codes are counted up instead: a first read of six rows shows 1 to 6, the
        // next one 7 to 12, until an activation sets the counter back to 0.
        if (Offline()) e.code = ++SimulationsZaehler;
        const KompaktZeile z = KompaktArchivZeile(e, spalten);
        const int zeile = static_cast<int>(j) + 1;
        g.SetTextMatrix(zeile, 3, z.zeitstempel);
        g.SetTextMatrix(zeile, 1, z.code);
        g.SetTextMatrix(zeile, 2, Zelle(z.bezeichnung));
        g.SetTextMatrix(zeile, 4, Zelle(z.fehlertext));
    }
}

// Empties columns 1 to 4 of the record rows and takes back the red that a bad write index left in
// row 1; column 0 is not touched.
void Kompaktarchivfenster::ZeilenLeeren() {
    ui::FlexGrid& g = ErrorTabelle[0];
    const int zeilen = Lang() ? kLangarchivEintraege : kKurzarchivEintraege;
    for (int z = 1; z <= zeilen && z < g.Rows(); ++z) {
        for (int s = 1; s < 5; ++s) {
            g.SetTextMatrix(z, s, "");
            g.SetRow(z);
            g.SetCol(s);
            g.SetCellBackColor(kArchivWeiss);
        }
    }
}

Loeschergebnis Kompaktarchivfenster::Loeschen() {
    Programm& p = P();
    ui::Loop& loop = U().Loop();
    if (!Gesetzt(p.modus.ServiceModusAktiv)) {
        StatusText(Text(11, 1) + " " + Text(40, 2));
        comm::DravlonServiceModusEin(p, loop);
    }
    StatusText(Text(5, 12));
    const std::uint8_t kopf = p.module.KopfAdresse;
    Loeschergebnis ergebnis;
    if (Lang()) {
        // The long archive has no write index: one write zeroes all sixteen records.
        const std::vector<std::uint8_t> nullen(kLangarchivLaenge, 0);
        ergebnis = ArchivSchreiben(11, kopf, ArchivAdresse, nullen, 11, 14, false);
    } else {
        const std::array<std::uint8_t, 1> index{};
        // The index is written first, and the records follow only when that write has ended as
        // Fertig; otherwise they stay as they were and its result is returned.
        ergebnis = ArchivSchreiben(13, kopf, ArchivAdresse, index, 11, 14, false);
        if (ergebnis == Loeschergebnis::Fertig) {
            // The 30 bytes behind the index byte, from address 160 on: six records of five bytes.
            const std::vector<std::uint8_t> nullen(kKurzarchivLaenge - 1, 0);
            ergebnis = ArchivSchreiben(13, kopf, ArchivAdresse + 1, nullen, 11, 14, false);
        }
    }
    // Reached after a failed write too, so that the controller is not left in service mode while
    // the channel is still open.
    if (U().KanalOffen() && Gesetzt(p.modus.ServiceModusAktiv))
        comm::DravlonServiceModusAus(p, loop);
    comm::LeitungFreigeben(p);
    return ergebnis;
}

}  // namespace status
