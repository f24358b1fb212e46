#pragma once
// The channels of the measured-value evaluation: one record file sorted into at most three
// channels by code, each shown as a page of up to 500 records with its statistics.
//
// Lesen reads the file once: the first three codes get a channel (later codes are ignored),
// each channel counts its records and takes sum, maximum and minimum of their magnitudes, and its
// first page is filled. Indexes and counts are 32-bit and above, so a day's recording pages.
// While reading, every channel keeps the file position at each 500th of its records (a sparse
// index, a few kilobytes for a day): a page move back, and a selection, start from the nearest
// such point instead of from the file start. The file itself is never held in memory.
//
// A selection (Auswaehlen) takes a channel's records start..end, both counted in the channel's
// own records; it sets the statistics over that range and pages within it. A file that cannot be
// opened changes nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/record_file_lines.h"

namespace diagnostics {

constexpr int kKanaele = 3;
constexpr std::int64_t kSeitenzeilen = 500;

struct Tabellenzeile {
    std::string index;  // number text with its sign blank; all three empty for an empty row
    std::string zeit;
    std::string wert;
};

struct Kanal {
    bool KanalBelegt = false;
    std::int32_t KanalKennung = 0;
    std::string KanalName;
    std::int64_t KanalAnzahl = 0;
    std::int64_t KanalSumme = 0;
    std::int64_t KanalMaximum = 0;
    std::int64_t KanalMinimum = 0;
    std::int64_t KanalZeilen = 0;
    std::int64_t KanalSeitenIndex = 0;  // index of the page's first record
    std::int64_t KanalAuswahlAnfang = 0;
    std::int64_t KanalAuswahlEnde = 0;  // 0: no selection applied
    std::vector<Tabellenzeile> Seite;   // always 500 rows

    // Positions past every 500th record of the whole file: marken[k] lies just before record
    // 500 (k + 1); and the position of the page shown and of the selection's first record.
    std::vector<std::uint64_t> marken;
    std::uint64_t seitenStart = 0;
    std::uint64_t auswahlStart = 0;
};

class Auswertekanaele {
public:
    // Opens and reads the file; false when it cannot be opened (then nothing changes).
    bool Lesen(const std::string& hostPfad, const std::string& dateiname);
    void Schliessen() { leser_.Schliessen(); }

    const Kanal& K(int i) const { return kanaele_[static_cast<std::size_t>(i)]; }
    // The mean of the magnitudes, rounded to two decimals (halves to even).
    double Mittelwert(int i) const;

    // Page moves within the whole file or the applied selection; false where there is none.
    bool SeiteVor(int i);
    bool SeiteZurueck(int i);
    // Applies start..end (both included, the channel's own record indexes); false when end is
    // not below the count or start not below end (then nothing changes).
    bool Auswaehlen(int i, std::int64_t anfang, std::int64_t ende);

private:
    Kanal& Km(int i) { return kanaele_[static_cast<std::size_t>(i)]; }
    // The file position from which the channel's record `index` is the next of its records.
    std::uint64_t PositionVor(int i, std::int64_t index);
    // Fills the page from record `index` at `position`; the end of the range bounds it.
    void SeiteFuellen(int i, std::int64_t index, std::uint64_t position);
    std::int64_t Bereichsende(const Kanal& k) const;

    Messwertzeilenleser leser_;
    std::array<Kanal, kKanaele> kanaele_{};
};

}  // namespace diagnostics
