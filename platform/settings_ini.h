#pragma once
// The text format of a settings file (UTF-8, meant to be read and edited by a person):
//
//   ; Settings of the service tool. Values in double quotes use backslash escapes.
//   [Einstellungen]
//   Software-Version=V8.2
//   COM-Anschluß=3
//   BS-KopfCpu=" 12h 5m"
//
// A section name, key or value is written bare when it reads back unchanged: no leading or
// trailing blank, no control character, none of the characters " \ ; # and, for section names
// and keys, none of = [ ] and not empty. Anything else goes in double quotes with the escapes
// \\ \" \n \r \t and \xHH (other control characters). On reading, blanks around bare text are
// trimmed, lines starting with ';' or '#' are comments, a comment may follow the ']' of a
// section header, a "\r" before the line end and a leading byte-order mark are ignored.
//
// A hand-edited file with a typo loses that line only, and not even from the file: every line
// is written back byte for byte unless the store changes its value, so comments and lines that
// do not parse (an entry without '=', keys before the first section) survive every save. A
// header that does not parse (`[Einstellungen` or `[Einstellungen] x`) still opens the section
// it names as far as it can be read, the text up to ']' or a comment, so the keys below it
// stay readable where the person meant them, and a save never moves them elsewhere.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class IniDocument {
public:
    static IniDocument Parse(std::string_view text);
    std::string Format() const;

    // The value of a key; sections and keys match regardless of letter case, and when a
    // hand-edited file repeats them the last one wins. nullptr when missing.
    const std::string* Find(std::string_view section, std::string_view key) const;
    // Changes the value in the line that counts, or adds the key behind the last key of its
    // section, or a new section at the end.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key, and a section header left with nothing under it; false
    // when the key was not there.
    bool Remove(std::string_view section, std::string_view key);
    // Removes the section: its headers, keys, comments and blank lines. Lines that do not parse
    // stay, and so does a header that does not parse. False when there was no such section.
    bool RemoveSection(std::string_view section);

private:
    enum class Kind {
        Blank,
        Comment,
        Unparsed,  // kept as it stands and never read
        Header,    // `name` is the section it opens
        Entry,     // `name` and `value` are its key and value
    };
    struct Line {
        Kind kind;
        std::string text;  // as in the file, without the line end
        std::string end;   // the line end as in the file: "\n", "\r\n", or none on the last line
        std::string name;
        std::string value;
        bool exact = true;  // a header that parsed as it stands
    };

    // Builds the lookup tables once per change of the lines: linear in the file's size.
    void Index();
    // The lines of the block that a header opens: [header, end).
    std::size_t BlockEnd(std::size_t header) const;
    // Erases the lines at the given (ascending) positions.
    void Erase(const std::vector<std::size_t>& positions);
    // Inserts a line of the file's own line end at `at`; the line before it gets one too.
    void Insert(std::size_t at, Kind kind, std::string text, std::string_view name = {},
                std::string_view value = {});

    std::vector<Line> lines_;
    bool byteOrderMark_ = false;
    std::string lineEnd_ = "\n";  // of new lines: the file's first line end
    // Folded section and key -> the line whose value counts.
    std::unordered_map<std::string, std::size_t> keys_;
    // Folded section -> the header of its last block.
    std::unordered_map<std::string, std::size_t> sections_;
};

}  // namespace platform
