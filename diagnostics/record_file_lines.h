#pragma once
// Reading a measured-value record file line by line, as the evaluation window does.
//
// Messwertzeilenleser reads the file in 64 KiB blocks and never holds it whole. It opens regular
// files only (no FIFO, no device). A line ends at the first CR or LF or at the end of the file;
// empty lines (the LF of a CR LF pair, blank lines, leading line ends) are skipped, and so is a
// line of more than 1 KiB, which no tester writes. Position() is the file offset just past the
// last line returned (its ending byte included), so seeking back to it resumes with the next
// line.
//
// MesswertsatzLesen splits "code,type,raw,time": code, type and raw are decimal numbers, leading
// and trailing blanks ignored; the time is the fourth field as it stands. A line with fewer than
// four fields, or whose code, type or raw is not a number in 32-bit range, is damaged: nothing.
// The sign rule: type 2 above 32767 is negative with magnitude 65536 - raw, type 1 above 127 is
// negative with magnitude 256 - raw; everything else is its raw value.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagnostics {

struct Messwertsatz {
    std::int32_t code = 0;
    std::int32_t typ = 0;
    std::int64_t betrag = 0;  // magnitude after the sign rule
    bool negativ = false;
    std::string_view zeit;  // within the line read; copy it before reading the next one
};

std::optional<Messwertsatz> MesswertsatzLesen(std::string_view zeile);
// Only the code field; the cheap path of page searches. Nothing for a damaged line.
std::optional<std::int32_t> MesswertcodeLesen(std::string_view zeile);
// " 5" for a non-negative record, "- 5" for a negative one.
std::string Werttext(const Messwertsatz& satz);

class Messwertzeilenleser {
public:
    Messwertzeilenleser() = default;
    ~Messwertzeilenleser();
    Messwertzeilenleser(const Messwertzeilenleser&) = delete;
    Messwertzeilenleser& operator=(const Messwertzeilenleser&) = delete;

    // Opens a host path; false (and closed) when it cannot be opened.
    bool Oeffnen(const std::string& hostPfad);
    void Schliessen();
    bool Offen() const { return datei_ != nullptr; }

    // The next non-empty line, without its ending; false at the end of the file.
    bool NaechsteZeile(std::string_view& zeile);
    std::uint64_t Position() const { return position_; }
    void Suchen(std::uint64_t position);

private:
    bool Nachfuellen();

    std::FILE* datei_ = nullptr;
    std::vector<char> puffer_;
    std::size_t lesestelle_ = 0;  // next unread byte in puffer_
    std::size_t fuellung_ = 0;
    std::uint64_t pufferAnfang_ = 0;  // file offset of puffer_[0]
    std::uint64_t position_ = 0;
    std::string zeile_;  // a line that crossed a block border
};

}  // namespace diagnostics
