#pragma once
// The one reader of ";"-separated text files: language files, parameter lists, battery tables.
//
// A file is read whole into memory (Textdatei) and then field by field. Each field lands in the
// shared field state of state::Dateizustand:
// - FeldText: the field's bytes as they stand in the file (no decoding; one byte is one
//   character), double quotes removed, "@" inside quotes turned into a line feed;
// - FeldLaenge: the number of bytes in FeldText, at most 255;
// - FeldQuotiert: 1 when the field held at least one double quote;
// - ZeilenEnde: true when a line feed ended the field, i.e. the record.
// Byte rules: a double quote toggles quoted mode and is dropped (there is no escape); ";"
// outside quotes ends the field; a carriage return is dropped everywhere; a line feed ends the
// field and the record, inside quotes too; every other byte is kept.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>

#include "platform/file_error.h"
#include "platform/host_files.h"
#include "state/file_state.h"

namespace shell {

// An opened byte file: its bytes and the read position.
class Textdatei {
public:
    Textdatei() = default;
    explicit Textdatei(platform::Bytes bytes) : bytes_(std::move(bytes)) {}

    // Reads the file at a host path; 53 when it is missing, as the file helpers report, 75 when
    // it is no regular file (a FIFO, a device) and 7 when it is larger than kHoechstgroesse.
    static platform::FileResult<Textdatei> Oeffnen(const std::filesystem::path& hostPfad);

    // The largest file of this kind: a few thousand records of a few hundred bytes each fit
    // many times over.
    static constexpr std::size_t kHoechstgroesse = 2u << 20;

    std::size_t Laenge() const { return bytes_.size(); }
    std::string_view Inhalt() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }
    std::size_t Position() const { return position_; }
    // True once a read found no byte left (reading the last byte itself does not set it).
    bool Eof() const { return eof_; }
    // Back to the start, as after opening.
    void ZumAnfang() {
        position_ = 0;
        eof_ = false;
    }

    // The next byte, or false at the end of the file (and Eof() from then on).
    bool ByteLesen(std::uint8_t& byte);

private:
    platform::Bytes bytes_;
    std::size_t position_ = 0;
    bool eof_ = false;
};

enum class Feldlesung {
    Gelesen,    // a field was read; ZeilenEnde tells whether it ended its record
    DateiEnde,  // the end of the file was reached during this read: the field is incomplete
    ZuLang,     // a 256th character: reading the file must stop (the caller abandons its parse)
};

// Reads the next field of the file into the field state of `zustand`.
Feldlesung TextdateiFeldLesen(Textdatei& datei, state::Dateizustand& zustand);

// Field values as the readers of these files take them: leading blanks skipped, then an
// optional sign, digits, an optional "." with decimals and an optional exponent; a field that
// does not begin with a number reads as 0.
double FeldZahl(std::string_view feld);

}  // namespace shell
