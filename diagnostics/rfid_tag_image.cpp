/*
 * Turns the raw bytes of a tag image into the captions an editor shows, computes the record's
 * check byte and packs or unpacks the level and language that share byte 16. The constant tables
 * are indexed by byte offset, option index or enum value, so the order of their entries is part of
 * the logic. The check byte is made in two steps: CrcPufferFuellen gathers the covered bytes and
 * TagCrcBerechnen runs the CRC over them. Nothing here keeps state between calls, and after
 * changing a record byte the caller has to compute the check byte again.
 */
#include "diagnostics/rfid_tag_image.h"

namespace diagnostics {

namespace {

constexpr std::uint16_t kCrcAStart = 0x6363;
// The reflected form belongs with the right shift in TagCrcBerechnen; a left-shifting loop would
// need 0x1021.
constexpr std::uint16_t kCrcAPolynom = 0x8408;  // x^16 + x^12 + x^5 + 1, reflected
// Index 3 is skipped because BCC0 sits between UID2 and UID3.
constexpr std::array<int, 7> kUidBytes{0, 1, 2, 4, 5, 6, 7};
constexpr std::uint8_t kStufenMaske = 0x07;
// Multiplying by 8 moves a value past the three bits of kStufenMaske, so factor and mask must
// change together.
constexpr int kSprachFaktor = 8;

constexpr std::array<const char*, TagDatenAnfang> kKopfNamen{
    "UID0", "UID1",     "UID2",  "BCC0",  "UID3", "UID4", "UID5", "UID6",
    "BCC1", "Internal", "LOCK0", "LOCK1", "OTP0", "OTP1", "OTP2", "OTP3"};

// Entry 0 belongs to byte 16, entry 12 to byte 28.
constexpr std::array<const char*, 13> kKonfigNamen{
    "USER = 5 / Language", "PCB-Version low",    "PCB-Version high",   "Maschinen-Typ",
    "Maschinen-Option 1",  "Maschinen-Option 2", "Maschinen-Option 3", "Maschinen-Option 4",
    "Maschinen-Option 5",  "Maschinen-Option 6", "Maschinen-Option 7", "Maschinen-Option 8",
    "Maschinen-Option 9"};

// Bytes 17 .. 26 of a user tag: two rights bytes per machine group.
constexpr std::array<const char*, 5> kGruppenNamen{"T13/17/21", "TxxK", "T350K", "ZW-Medium-Range",
                                                   "ZWxxK"};

// Entries must stand in the order of the enum Rechte, since RechtebyteVon uses its value as the
// index. Within an entry, caption i names bit i.
constexpr std::array<Rechtebyte, RechtebyteAnzahl> kRechtebytes{{
    {"Right -1- T350K",
     21,
     {"Bit 0: Global Release", "Bit 1: Arbeitsgeschwindigkeit", "Bit 2: Bürstendrehzahl",
      "Bit 3: Sauggebläse-Drehzahl", "Bit 4: Seitenbesen", "Bit 5: Bürstenanpressdruck",
      "Bit 6: Wassermenge", "Bit 7: Reinigungsmittel-Menge"}},
    {"Right -2-T350K",
     22,
     {"Bit 0: Rundumleuchte ", "Bit 1: Hupe", "Bit 2: Sprühsaugen", "Bit 3: Tankspülung",
      "Bit 4:", "Bit 5:", "Bit 6:", "Bit 7:"}},
    {"Right -1- ZW Medium Range",
     23,
     {"Bit 0: Global Release", "Bit 1: Kehrlevel", "Bit 2: Staublevel",
      "Bit 3: Arbeitslicht on/off", "Bit 4: Arbeitslicht (un)lock", "Bit 5: Rundumleuchte on/off",
      "Bit 6: Rundumleuchte Modi", "Bit 7: Fahrgeschwindigkeit"}},
    {"Right -2- ZW Medium Range",
     24,
     {"Bit 0: Global Release II", "Bit 1: Arbeitsgeschwindigkeit", "Bit 2: Sauggebläse-Drehzahl",
      "Bit 3: Seitenbesen-Drehzahl", "Bit 4:Tageszähler-Reset", "Bit 5: ", "Bit 6:", "Bit 7: "}},
}};

}  // namespace

// Fills the buffer exactly: 23 record bytes plus 7 UID bytes make 30. The writes are not
// range-checked, so TagCrcPufferLaenge must grow with either part. The order matters too, as the
// CRC depends on it.
CrcPuffer CrcPufferFuellen(const Tagabbild& tag) {
    CrcPuffer puffer{};
    std::size_t i = 0;
    for (int b = TagDatenAnfang; b <= TagDatenEnde; ++b) puffer[i++] = tag[b];
    for (int b : kUidBytes) puffer[i++] = tag[static_cast<std::size_t>(b)];
    return puffer;
}

std::uint8_t TagCrcBerechnen(const Tagabbild& tag) {
    std::uint16_t crc = kCrcAStart;
    for (std::uint8_t byte : CrcPufferFuellen(tag)) {
        for (int bit = 0; bit < 8; ++bit) {
            // Bits enter lowest first: bit number "bit" of the byte is compared with the lowest
            // CRC bit before the shift drops it.
            const bool verschieden = ((crc ^ (byte >> bit)) & 1U) != 0;
            crc = static_cast<std::uint16_t>(crc >> 1);
            if (verschieden) crc ^= kCrcAPolynom;
        }
    }
    return static_cast<std::uint8_t>(crc & 0xFFU);
}

std::string TagByteName(int byte) {
    if (byte < 0 || byte >= TagLaenge) return "";
    if (byte < TagDatenAnfang) return kKopfNamen[static_cast<std::size_t>(byte)];
    // The remainder folds the second copy onto the first: byte 40 gives 24 % 24 = 0, so "DATA0",
    // and byte 63 gives 23, which is the check byte like 39.
    const int imSatz = (byte - TagDatenAnfang) % TagSpiegelAbstand;
    if (imSatz + TagDatenAnfang == TagCrcByte) return "CRC";
    return "DATA" + std::to_string(imSatz);
}

// The second copy is not folded back here: byte 40 gives index 24, beyond the table, and gets no
// label.
std::string KonfigTagName(int byte) {
    const int i = byte - TagDatenAnfang;
    if (i < 0 || i >= static_cast<int>(kKonfigNamen.size())) return "";
    return kKonfigNamen[static_cast<std::size_t>(i)];
}

std::string BenutzerTagName(int byte) {
    if (byte == TagDatenAnfang) return "USER = 1-5 / Language";
    // Two bytes share a label: 17 and 18 give 0, 25 and 26 give 4, and 27 gives 5, past the end.
    // The test for low bytes below must stay ahead of the table access, because byte 14 would give
    // index -1.
    const int i = (byte - TagDatenAnfang - 1) / 2;
    if (byte <= TagDatenAnfang || i >= static_cast<int>(kGruppenNamen.size())) return "";
    return kGruppenNamen[static_cast<std::size_t>(i)];
}

// For example 0x0B has 3 in its low bits and yields option 2.
std::optional<int> TagStufe(std::uint8_t byte16) {
    const int stufe = byte16 & kStufenMaske;
    if (stufe < 1 || stufe > TagStufen) return std::nullopt;
    return stufe - 1;
}

std::optional<int> TagSprache(std::uint8_t byte16) {
    // The division drops the level bits: 0x0B gives 1, while 0xA0 gives 20 and has no caption.
    const int sprache = byte16 / kSprachFaktor;
    if (sprache >= TagSprachen) return std::nullopt;
    return sprache;
}

// Takes the option index, not the level, hence the + 1: 0x0B with k = 4 becomes 0x08 + 5 = 0x0D. k
// is not checked; 7 would add 8 and carry into the language bits.
std::uint8_t MitTagStufe(std::uint8_t byte16, int k) {
    return static_cast<std::uint8_t>((byte16 & ~kStufenMaske & 0xFF) + k + 1);
}

// 0x0B with k = 19 becomes 3 + 152 = 0x9B, so the level 3 survives.
std::uint8_t MitTagSprache(std::uint8_t byte16, int k) {
    return static_cast<std::uint8_t>((byte16 & kStufenMaske) + kSprachFaktor * k);
}

const std::array<const char*, TagStufen>& TagStufenNamen() {
    static constexpr std::array<const char*, TagStufen> namen{
        "Operator (User)", "Supervisor (Vorarbeiter)", "Service", "Entwicklung", "Konfiguration"};
    return namen;
}

const std::array<const char*, TagSprachen>& TagSprachenNamen() {
    // The captions count from 1 but the stored value from 0: "Sprache 2: Deutsch" is value 1 in
    // byte 16.
    static constexpr std::array<const char*, TagSprachen> namen{"Sprache 1: Englisch",
                                                                "Sprache 2: Deutsch",
                                                                "Sprache 3: Französisch",
                                                                "Sprache 4: Spanisch",
                                                                "Sprache 5: Italienisch",
                                                                "Sprache 6: Portugiesisch",
                                                                "Sprache 7: Niederländisch",
                                                                "Sprache 8: Norwegisch",
                                                                "Sprache 9: Schwedisch",
                                                                "Sprache 10: Dänisch",
                                                                "Sprache 11: Finnisch",
                                                                "Sprache 12: Polnisch",
                                                                "Sprache 13: Ungarisch",
                                                                "Sprache 14: Rumänisch",
                                                                "Sprache 15: Tschechisch ",
                                                                "Sprache 16: Türkisch",
                                                                "Sprache 17: Griechisch",
                                                                "Sprache 18: Russisch",
                                                                "Sprache 19: ",
                                                                "Sprache 20:"};
    return namen;
}

const Rechtebyte& RechtebyteVon(Rechte r) { return kRechtebytes[static_cast<std::size_t>(r)]; }

}  // namespace diagnostics
