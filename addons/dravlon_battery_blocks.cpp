/*
 * Packs one battery row of the table into the serial or CAN block, and unpacks the head's answer
 * to compare it with a row. Both builders start from a zeroed array, lay name, ID and values, and
 * put the checksum in last because it sums the bytes already laid. The read-back begins two bytes
 * before the serial block, so block byte n is answer byte n + 2.
 */
#include "addons/dravlon_battery_blocks.h"

#include <algorithm>

#include "comm/checksum.h"

namespace addons {

namespace {

constexpr std::size_t kDravlonNameKurz = 14;
constexpr std::size_t kDravlonNameLang = 16;
// The CAN block's values of 4 bytes (value numbers).
constexpr int kDravlonLangeWerte[] = {5, 7, 16};

template <std::size_t N>
void DravlonLegen(std::array<std::uint8_t, N>& b, std::size_t an, std::uint32_t wert,
                  std::size_t breite) {
    // Low byte first: 300 (0x012C) at width 2 gives 0x2C, 0x01. The width must not pass 4, as a
    // 32-bit value cannot be shifted by 32.
    for (std::size_t i = 0; i < breite; ++i) b[an + i] = static_cast<std::uint8_t>(wert >> (8 * i));
}

template <std::size_t N>
void DravlonNameLegen(std::array<std::uint8_t, N>& b, const std::string& name, std::size_t laenge) {
    for (std::size_t i = 0; i < laenge; ++i)
        b[i] = static_cast<std::uint8_t>(i < name.size() ? name[i] : ' ');
}

// Checksum at N - 2 over the type code and the bytes before it; the type code at N - 1.
template <std::size_t N>
void DravlonAbschliessen(std::array<std::uint8_t, N>& b, std::uint8_t typ) {
    std::int32_t summe = typ;
    for (std::size_t i = 0; i < N - 2; ++i) summe += b[i];
    b[N - 2] = comm::Checksumme(summe);
    b[N - 1] = typ;
}

std::string DravlonOhneRaender(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    // A name of blanks alone ends here; substr would throw on npos.
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

std::array<std::uint8_t, kDravlonSerienblock> DravlonSerienblock(const Dravlonbatterietabelle& t,
                                                                 int zeile, bool mitId) {
    const auto r = static_cast<std::size_t>(zeile);
    std::array<std::uint8_t, kDravlonSerienblock> b{};
    DravlonNameLegen(b, t.DravlonBatterieName[r], mitId ? kDravlonNameKurz : kDravlonNameLang);
    if (mitId) DravlonLegen(b, kDravlonNameKurz, static_cast<std::uint32_t>(t.DravlonBatterieId[r]), 2);
    // The values have 16..59 to themselves, room for 22 words; one more would run into the
    // checksum at 60.
    for (std::size_t v = 0; v < kDravlonBatteriewerte; ++v)
        DravlonLegen(b, 16 + 2 * v, static_cast<std::uint32_t>(t.DravlonBatterieWert[r][v]), 2);
    DravlonAbschliessen(b, t.DravlonBatterieTyp[r]);
    return b;
}

std::array<std::uint8_t, kDravlonCanblock> DravlonCanblock(const Dravlonbatterietabelle& t,
                                                           int zeile, bool mitId) {
    const auto r = static_cast<std::size_t>(zeile);
    std::array<std::uint8_t, kDravlonCanblock> b{};
    DravlonNameLegen(b, t.DravlonBatterieName[r], kDravlonNameKurz);
    // Byte 14 is skipped and keeps its 0 from b{}.
    DravlonLegen(b, 15, mitId ? static_cast<std::uint32_t>(t.DravlonBatterieId[r]) : 0, 4);
    // The position is carried along because the widths differ: values 1..4 lie at 19..26, value 5
    // takes 27..30, value 6 starts at 31.
    std::size_t an = 19;
    for (int v = 1; v <= kDravlonBatteriewerte; ++v) {
        const std::size_t breite =
            std::find(std::begin(kDravlonLangeWerte), std::end(kDravlonLangeWerte), v) !=
                    std::end(kDravlonLangeWerte)
                ? 4
                : 2;
        DravlonLegen(b, an, static_cast<std::uint32_t>(t.DravlonBatterieWert[r][static_cast<std::size_t>(v - 1)]),
                     breite);
        an += breite;
    }
    DravlonAbschliessen(b, t.DravlonBatterieTyp[r]);
    return b;
}

DravlonRuecklesung DravlonRuecklesen(const std::uint8_t* a, bool mitId) {
    DravlonRuecklesung r;
    r.typ = a[1];
    const std::size_t laenge = mitId ? kDravlonNameKurz : kDravlonNameLang;
    r.name.assign(reinterpret_cast<const char*>(a + 2), laenge);
    if (mitId) r.id = a[16] | a[17] << 8;
    for (std::size_t v = 0; v < kDravlonBatteriewerte; ++v) r.werte[v] = a[18 + 2 * v] | a[19 + 2 * v] << 8;
    std::int32_t summe = 0;
    // Byte 1 adds the type code as DravlonAbschliessen does, so with a 0 in byte 0 the sum equals
    // that of the written block.
    for (std::size_t i = 0; i < 62; ++i) summe += a[i];
    r.pruefsummeRichtig = comm::Checksumme(summe) == a[62];
    return r;
}

bool DravlonBatteriePasst(const Dravlonbatterietabelle& t, int zeile, const DravlonRuecklesung& r,
                          bool mitId) {
    const auto z = static_cast<std::size_t>(zeile);
    std::string tabellenname = t.DravlonBatterieName[z];
    // The ID variant carries 14 characters, so a longer table name must be cut alike to match. The
    // checksum result in r is not part of this comparison.
    if (mitId) tabellenname = tabellenname.substr(0, kDravlonNameKurz);
    return DravlonOhneRaender(r.name) == DravlonOhneRaender(tabellenname) &&
           r.typ == t.DravlonBatterieTyp[z] && r.werte == t.DravlonBatterieWert[z] &&
           (!mitId || r.id == t.DravlonBatterieId[z]);
}

}  // namespace addons
