/*
 * Holds a settings file as a list of its lines, so that an edit touches just the lines concerned
 * and the rest is written back as it was read. Parse cuts the text into lines, classifies each and
 * stores its decoded name and value beside the raw text; Format joins the raw text again. Two
 * tables map folded names to positions in that list and serve Find and Set. Positions shift when
 * lines come or go, so each insertion or erasure must be followed by Index before the next lookup.
 */
#include "platform/settings_ini.h"

#include <algorithm>
#include <optional>

#include "platform/case_fold.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// Where char is signed, a UTF-8 byte of 0x80 or above is negative; without the cast it would count
// as a control character and umlauts would be written as escapes.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Must agree with the parsing functions: text passed as bare here has to read back unchanged. An
// empty value may be bare, since "key=" reads as empty, and a value may hold '=' because an entry
// is split at its first one.
bool CanBeBare(std::string_view text, bool isName) {
    if (isName && text.empty()) return false;
    if (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back()))) return false;
    for (char c : text) {
        if (IsControl(c) || c == '"' || c == '\\' || c == ';' || c == '#') return false;
        if (isName && (c == '=' || c == '[' || c == ']')) return false;
    }
    return true;
}

std::string Quote(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (IsControl(c)) {
                    const auto b = static_cast<unsigned char>(c);
                    // Two digits in every case, as TakeQuoted expects: byte 0x1B has the halves 1
                    // and 11 and becomes \x1B.
                    out += "\\x";
                    out += kHex[b >> 4];
                    out += kHex[b & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string Token(std::string_view text, bool isName) {
    return CanBeBare(text, isName) ? std::string(text) : Quote(text);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted token at the start of `line` (which begins with '"') and removes it from line.
std::optional<std::string> TakeQuoted(std::string_view& line) {
    std::string out;
    std::size_t i = 1;
    while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
            // The line is shortened only on success, to start right behind the closing quote; on
            // failure the caller's view is unchanged.
            line.remove_prefix(i);
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= line.size()) return std::nullopt;
        const char e = line[i++];
        switch (e) {
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'x': {
                // Exactly two digits are consumed, so "\x41B" reads as 4 * 16 + 1 = 65, an "A",
                // followed by a plain "B".
                if (i + 2 > line.size()) return std::nullopt;
                const int hi = HexDigit(line[i]), lo = HexDigit(line[i + 1]);
                if (hi < 0 || lo < 0) return std::nullopt;
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            // An unknown escape fails the whole token, so the line is kept as unparsed instead of
            // being read with a guessed value.
            default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// A quoted token that must be followed by nothing but blanks, or the trimmed bare rest.
std::optional<std::string> TakeLastToken(std::string_view rest) {
    rest = TrimBlanks(rest);
    // Only a quote in first place starts a quoted token. In a bare value backslashes and
    // semicolons are ordinary characters, so C:\temp;x is read as it stands.
    if (rest.empty() || rest.front() != '"') return std::string(rest);
    auto token = TakeQuoted(rest);
    if (!token || !TrimBlanks(rest).empty()) return std::nullopt;
    return token;
}

// True when nothing but blanks or a comment follows.
bool EndsCleanly(std::string_view rest) {
    rest = TrimBlanks(rest);
    return rest.empty() || rest.front() == ';' || rest.front() == '#';
}

struct Header {
    std::string name;
    bool exact;  // false: the line does not parse, the name is read as far as it can be
};

// A line starting with '['.
Header ParseHeader(std::string_view line) {
    // Tries a complete quoted name first. If that fails, or the name is bare, it searches for the
    // ']' and takes what stands before it. A name comes back in either case, and exact tells
    // whether the line was well formed.
    const std::string_view rest = TrimBlanks(line.substr(1));
    const bool quoted = !rest.empty() && rest.front() == '"';
    if (quoted) {
        std::string_view after = rest;
        if (auto name = TakeQuoted(after)) {
            after = TrimBlanks(after);
            const bool closed = !after.empty() && after.front() == ']';
            // The test of closed comes first because substr(1) would throw on an empty rest.
            return {std::move(*name), closed && EndsCleanly(after.substr(1))};
        }
    }
    // A bare name may hold ';' and '#': only what follows the ']' can be a comment. Without a
    // ']' the name ends at a comment.
    const std::size_t close = rest.find(']');
    // "[Main] x" gives the name "Main" with exact false, because text other than a comment follows
    // the bracket. "[Main ; note" has no bracket, so the name ends at the ';' and is trimmed to
    // "Main".
    const bool exact =
        !quoted && close != std::string_view::npos && EndsCleanly(rest.substr(close + 1));
    std::string_view name = TrimBlanks(
        rest.substr(0, close != std::string_view::npos ? close : rest.find_first_of(";#")));
    if (quoted) {
        // A broken quote around the name is not part of it.
        name.remove_prefix(1);
        if (!name.empty() && name.back() == '"') name.remove_suffix(1);
    }
    return {std::string(TrimBlanks(name)), exact};
}

std::optional<std::pair<std::string, std::string>> ParseEntryLine(std::string_view line) {
    std::string key;
    // The caller passes trimmed text that is not empty, so front() is valid. A quoted key is
    // decoded before the '=' is looked for and may therefore contain one; a bare key ends at the
    // first '='.
    if (line.front() == '"') {
        auto quoted = TakeQuoted(line);
        if (!quoted) return std::nullopt;
        key = std::move(*quoted);
        line = TrimBlanks(line);
        if (line.empty() || line.front() != '=') return std::nullopt;
        line.remove_prefix(1);
    } else {
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        key = std::string(TrimBlanks(line.substr(0, eq)));
        // An empty key is accepted only in quotes, which is also how Token writes it.
        if (key.empty()) return std::nullopt;
        line.remove_prefix(eq + 1);
    }
    auto value = TakeLastToken(line);
    if (!value) return std::nullopt;
    return std::make_pair(std::move(key), std::move(*value));
}

// Folded section and key in one lookup key; the length keeps "ab"+"c" apart from "a"+"bc".
std::string LookupKey(std::string_view foldedSection, std::string_view key) {
    // The section must arrive folded already, while the key is folded here. With sizes 2 and 1 the
    // two pairs above start with "2:" and "1:" and cannot collide.
    return std::to_string(foldedSection.size()) + ':' + std::string(foldedSection) + FoldCase(key);
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument document;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
        document.byteOrderMark_ = true;
    }
    bool inSection = false;
    bool endSeen = false;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view raw = text.substr(0, newline);
        std::string_view end = newline == std::string_view::npos ? "" : "\n";
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
            // Moves the '\r' from the text to the line end. For "a\r\n" raw is now "a" and the end
            // covers two characters; for a last line "a\r" it covers just the '\r'. Text and end
            // together still hold each byte, which Format relies on.
            end = text.substr(raw.size(), end.size() + 1);
        }
        text.remove_prefix(raw.size() + end.size());
        // A lone '\r' at the end of the text does not count as the file's line end.
        if (!endSeen && !end.empty() && end.back() == '\n') {
            document.lineEnd_ = std::string(end);
            endSeen = true;
        }
        // Starts as Unparsed, so an entry before the first header, or one that ParseEntryLine
        // rejects, keeps its raw text and gets no name that a lookup could find.
        Line line{Kind::Unparsed, std::string(raw), std::string(end), {}, {}};
        const std::string_view content = TrimBlanks(raw);
        if (content.empty()) {
            line.kind = Kind::Blank;
        } else if (content.front() == ';' || content.front() == '#') {
            line.kind = Kind::Comment;
        } else if (content.front() == '[') {
            Header header = ParseHeader(content);
            line.kind = Kind::Header;
            line.name = std::move(header.name);
            line.exact = header.exact;
            inSection = true;
        } else if (inSection) {
            if (auto entry = ParseEntryLine(content)) {
                line.kind = Kind::Entry;
                line.name = std::move(entry->first);
                line.value = std::move(entry->second);
            }
        }
        document.lines_.push_back(std::move(line));
    }
    document.Index();
    return document;
}

std::string IniDocument::Format() const {
    std::string out = byteOrderMark_ ? "\xEF\xBB\xBF" : "";
    for (const Line& line : lines_) out += line.text + line.end;
    return out;
}

void IniDocument::Index() {
    keys_.clear();
    sections_.clear();
    std::string section;  // folded
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Header) {
            section = FoldCase(line.name);
            // Later lines overwrite earlier ones, both here and for the keys, which is how the
            // last duplicate wins.
            sections_[section] = i;
        } else if (line.kind == Kind::Entry) {
            keys_[LookupKey(section, line.name)] = i;
        }
    }
}

std::size_t IniDocument::BlockEnd(std::size_t header) const {
    std::size_t end = header + 1;
    while (end < lines_.size() && lines_[end].kind != Kind::Header) ++end;
    return end;
}

void IniDocument::Erase(const std::vector<std::size_t>& positions) {
    std::size_t next = 0, kept = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Needs ascending positions without duplicates. After a repeated one, next would stay on a
        // position already passed and nothing further would be erased.
        if (next < positions.size() && positions[next] == i) {
            ++next;
            continue;
        }
        if (kept != i) lines_[kept] = std::move(lines_[i]);
        ++kept;
    }
    lines_.resize(kept);
    Index();
}

const std::string* IniDocument::Find(std::string_view section, std::string_view key) const {
    const auto it = keys_.find(LookupKey(FoldCase(section), key));
    // The pointer leads into lines_ and is good only until the document is next changed.
    return it == keys_.end() ? nullptr : &lines_[it->second].value;
}

void IniDocument::Insert(std::size_t at, Kind kind, std::string text, std::string_view name,
                         std::string_view value) {
    // A last line without a newline would otherwise run together with the inserted one. The tables
    // are left stale here, so the caller has to call Index after its last insertion.
    if (at > 0 && lines_[at - 1].end.find('\n') == std::string::npos) lines_[at - 1].end = lineEnd_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  Line{kind, std::move(text), lineEnd_, std::string(name), std::string(value)});
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string folded = FoldCase(section);
    if (const auto it = keys_.find(LookupKey(folded, key)); it != keys_.end()) {
        Line& line = lines_[it->second];
        line.value = std::string(value);
        line.text =
            Token(line.name, true) + "=" + Token(value, false);  // the key keeps its spelling
        // No line moved and no name changed, so both tables still hold and need no rebuild.
        return;
    }
    std::string entry = Token(key, true) + "=" + Token(value, false);
    if (const auto it = sections_.find(folded); it != sections_.end()) {
        // Behind the last key of the section's last block (or its header), before the blank
        // lines and comments that lead to the next section.
        std::size_t at = it->second;
        const std::size_t end = BlockEnd(at);
        // With the header at 4, keys at 5 and 6 and a comment at 7, at ends as 6 and the new key
        // goes in at 7, pushing the comment down.
        for (std::size_t i = at + 1; i < end; ++i) {
            if (lines_[i].kind == Kind::Entry) at = i;
        }
        Insert(at + 1, Kind::Entry, std::move(entry), key, value);
    } else {
        if (lines_.empty()) {
            Insert(
                0, Kind::Comment,
                "; Settings of the service tool. Values in double quotes use backslash escapes.");
        }
        // The list is not empty at this point, so back() is valid. A new document gets the
        // comment, a blank line, the header and the key.
        if (lines_.back().kind != Kind::Blank) Insert(lines_.size(), Kind::Blank, "");
        Insert(lines_.size(), Kind::Header, "[" + Token(section, true) + "]", section);
        Insert(lines_.size(), Kind::Entry, std::move(entry), key, value);
    }
    Index();
}

// Goes through all blocks of the section instead of using the table, which knows just the last
// duplicate: erasing that one alone would bring an earlier value back to light.
bool IniDocument::Remove(std::string_view section, std::string_view key) {
    const std::string folded = FoldCase(section);
    const std::string foldedKey = FoldCase(key);
    std::vector<std::size_t> gone;
    for (std::size_t h = 0; h < lines_.size(); h = BlockEnd(h)) {
        if (lines_[h].kind != Kind::Header || FoldCase(lines_[h].name) != folded) continue;
        const std::size_t end = BlockEnd(h);
        std::vector<std::size_t> keys, blanks;
        bool othersLeft = false;
        for (std::size_t i = h + 1; i < end; ++i) {
            const Line& line = lines_[i];
            if (line.kind == Kind::Entry && FoldCase(line.name) == foldedKey) {
                keys.push_back(i);
            } else if (line.kind == Kind::Blank) {
                blanks.push_back(i);
            } else {
                // Another key, a comment or an unparsed line keeps the header in place.
                othersLeft = true;
            }
        }
        gone.insert(gone.end(), keys.begin(), keys.end());
        // A header that parsed and lost its last key goes, with its blank lines.
        if (!keys.empty() && !othersLeft && lines_[h].exact) {
            gone.push_back(h);
            gone.insert(gone.end(), blanks.begin(), blanks.end());
            if (end == lines_.size()) {
                // The last section: no blank lines left at the end of the file either.
                for (std::size_t i = h; i > 0 && lines_[i - 1].kind == Kind::Blank; --i)
                    gone.push_back(i - 1);
            }
        }
    }
    if (gone.empty()) return false;
    // Erase needs sorted, unique positions, and the steps above provide neither. With a header,
    // key and blank at 0 to 2 and the same section's header and key at 3 and 4, the blocks add 1,
    // 0, 2 and then 4, 3, 2.
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    Erase(gone);
    return true;
}

bool IniDocument::RemoveSection(std::string_view section) {
    const std::string folded = FoldCase(section);
    std::vector<std::size_t> gone;
    // Kept apart from gone, because a section with a malformed header and only unparsed lines
    // exists but has nothing to erase; the result is still true.
    bool found = false;
    for (std::size_t h = 0; h < lines_.size(); h = BlockEnd(h)) {
        if (lines_[h].kind != Kind::Header || FoldCase(lines_[h].name) != folded) continue;
        found = true;
        const std::size_t end = BlockEnd(h);
        if (lines_[h].exact) gone.push_back(h);
        for (std::size_t i = h + 1; i < end; ++i) {
            if (lines_[i].kind != Kind::Unparsed) gone.push_back(i);
        }
        // With the last block's header gone, the blank lines that set it off from the text before
        // would be left at the end of the file.
        if (lines_[h].exact && end == lines_.size()) {
            for (std::size_t i = h; i > 0 && lines_[i - 1].kind == Kind::Blank; --i)
                gone.push_back(i - 1);
        }
    }
    if (!found) return false;
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    Erase(gone);
    return true;
}

}  // namespace platform
