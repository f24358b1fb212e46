/*
 * Fills one grid with the fifteen records of the combined archive and clears that archive, for
 * either of two head families. Einlesen picks the path by family; both read through BlockLesen,
 * swap in simulated records when offline, then decode record r and write it to row r + 1. The
 * simulation counters outlive a single read, so the test codes carry on where the last read
 * stopped.
 */
#include "status/combined_archive_window.h"

#include <array>

#include "state/programm.h"
#include "status/combined_archive_simulation.h"
#include "comm/mailbox_sharing.h"

namespace status {

using namespace state;

namespace {

// One heading row above the fifteen records; data rows therefore start at 1.
constexpr int kZeilen = kKombiEintraege + 1;
constexpr int kSpalten = 7;
constexpr std::array<int, kSpalten> kKoepfe{0, 5, 2, 1, 3, 6, 4};
constexpr std::array<int, kSpalten> kProzent{4, 16, 5, 17, 10, 10, 35};

}  // namespace

Kombiarchivfenster::Kombiarchivfenster(ui::App& app, std::string name,
                                       shell::Fensterumgebung& umgebung, Familie familie)
    : Fehlerarchivfenster(app, std::move(name), umgebung), familie_(familie) {}

void Kombiarchivfenster::GitterAnlegen() {
    ui::Frame& f = FrameErrortabelle.Add(0);
    ErrorTabelle.Add(0).SetContainer(&f);
    LabelErrorTabelle.Add(0).SetContainer(&f);
}

void Kombiarchivfenster::KombiArchivLayout() {
    const std::string name = familie_ == Familie::Hybridmodul ? Text(10, 2) : Text(1, 2);
    EinzelLayout(96, kKoepfe, kProzent, kZeilen, 400, "    " + name + "    ");
}

std::string Kombiarchivfenster::Lesetext() const {
    return Text(1, 12) + " " + Text(12, 2) + " " + Text(3, 12);
}

void Kombiarchivfenster::Einlesen() {
    if (familie_ == Familie::Hybridmodul)
        HybridmodulArchivLesen();
    else
        Stm32KopfArchivLesen();
}

bool Kombiarchivfenster::BlockLesen(std::array<KombiEintrag, kKombiEintraege>& eintraege) {
    // On failure the records stay untouched and the callers return without writing, so the grid
    // keeps its contents.
    if (!ArchivLesen(5, Modul(), kKombiArchivAdresse, kKombiArchivLaenge, true)) return false;
    // The span limits decoding to the 90 bytes of this archive, and the values are copied out of
    // the shared mailbox buffer.
    eintraege = KombiEintraege(std::span(P().postfach.LeseDaten.data(), kKombiArchivLaenge));
    return true;
}

void Kombiarchivfenster::HybridmodulArchivLesen() {
    std::array<KombiEintrag, kKombiEintraege> eintraege{};
    if (!BlockLesen(eintraege)) return;
    // The block is read offline too, and its times remain in the simulated rows.
    if (Offline()) eintraege = HybridmodulSimulation(eintraege, SimulationsZaehler);
    for (std::size_t r = 0; r < eintraege.size(); ++r)
        ZeileSchreiben(static_cast<int>(r) + 1, HybridmodulZeile(eintraege[r]));
}

void Kombiarchivfenster::Stm32KopfArchivLesen() {
    std::array<KombiEintrag, kKombiEintraege> eintraege{};
    if (!BlockLesen(eintraege)) return;
    const Programm& p = P();
    // Offline() is asked once, so simulation and decoding agree: simulated codes of module 1 must
    // not have 100 taken off.
    const Stm32KopfArt art{p.maschine.KopfUntertyp, Gesetzt(p.maschine.TypGruppeT24KL),
                           p.module.ModulVarianteNachAdresse[3], Offline()};
    if (art.offline)
        eintraege = Stm32KopfSimulation(eintraege, art.kopfUntertyp, SimulationsZaehler,
                                        SimulationsModulart);
    for (std::size_t r = 0; r < eintraege.size(); ++r)
        ZeileSchreiben(static_cast<int>(r) + 1, Stm32KopfZeile(eintraege[r], art));
}

void Kombiarchivfenster::ZeileSchreiben(int zeile, const KombiZeile& z) {
    ui::FlexGrid& g = ErrorTabelle[0];
    // Columns 1 to 6 are all written, empty texts included, so a row cannot mix two reads.
    g.SetTextMatrix(zeile, 1, Zelle(z.modul));
    g.SetTextMatrix(zeile, 5, z.zusatzwert);
    g.SetTextMatrix(zeile, 4, z.zeitstempel);
    g.SetTextMatrix(zeile, 2, z.code);
    g.SetTextMatrix(zeile, 3, Zelle(z.bezeichnung));
    g.SetTextMatrix(zeile, 6, Zelle(z.fehlertext));
}

void Kombiarchivfenster::ZeilenLeeren() {
    ui::FlexGrid& g = ErrorTabelle[0];
    // Rows() is tested as well, since the grid may hold fewer than sixteen rows.
    for (int z = 1; z < kZeilen && z < g.Rows(); ++z) {
        for (int s = 1; s < kSpalten; ++s) {
            g.SetTextMatrix(z, s, "");
            g.SetRow(z);
            g.SetCol(s);
            g.SetCellBackColor(kArchivWeiss);
        }
    }
}

Loeschergebnis Kombiarchivfenster::Loeschen() {
    Programm& p = P();
    StatusText(Text(5, 12));
    // Module kind and code of the first record.
    const std::array<std::uint8_t, 2> nullen{};
    const Loeschergebnis ergebnis =
        ArchivSchreiben(11, Modul(), kKombiArchivAdresse, nullen, 11, 12, false);
    // Runs whether or not the write succeeded, so the result is stored first and returned
    // afterwards.
    comm::LeitungFreigeben(p);
    return ergebnis;
}

}  // namespace status
