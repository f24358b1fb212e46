#include "platform/settings_ini.h"

#include <optional>

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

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
            if (i + 2 > line.size()) return std::nullopt;
            const int hi = HexDigit(line[i]), lo = HexDigit(line[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A quoted token that must be followed by nothing but blanks, or the trimmed bare rest.
std::optional<std::string> TakeLastToken(std::string_view rest) {
    rest = Trim(rest);
    if (rest.empty() || rest.front() != '"') return std::string(rest);
    auto token = TakeQuoted(rest);
    if (!token || !Trim(rest).empty()) return std::nullopt;
    return token;
}

std::optional<std::string> ParseSectionLine(std::string_view line) {
    line.remove_prefix(1);  // '['
    line = Trim(line);
    if (!line.empty() && line.front() == '"') {
        auto name = TakeQuoted(line);
        line = Trim(line);
        if (!name || line != "]") return std::nullopt;
        return name;
    }
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos || !Trim(line.substr(close + 1)).empty()) return std::nullopt;
    return std::string(Trim(line.substr(0, close)));
}

std::optional<std::pair<std::string, std::string>> ParseEntryLine(std::string_view line) {
    std::string key;
    if (line.front() == '"') {
        auto quoted = TakeQuoted(line);
        if (!quoted) return std::nullopt;
        key = std::move(*quoted);
        line = Trim(line);
        if (line.empty() || line.front() != '=') return std::nullopt;
        line.remove_prefix(1);
    } else {
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        key = std::string(Trim(line.substr(0, eq)));
        if (key.empty()) return std::nullopt;
        line.remove_prefix(eq + 1);
    }
    auto value = TakeLastToken(line);
    if (!value) return std::nullopt;
    return std::make_pair(std::move(key), std::move(*value));
}

}  // namespace

IniDocument ParseIni(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    IniDocument document;
    IniSection* current = nullptr;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            auto name = ParseSectionLine(line);
            if (!name) {
                current = nullptr;  // entries of a section we cannot name are not guessed at
                continue;
            }
            document.push_back({std::move(*name), {}});
            current = &document.back();
        } else if (current) {
            if (auto entry = ParseEntryLine(line)) current->entries.push_back(std::move(*entry));
        }
    }
    return document;
}

std::string FormatIni(const IniDocument& document) {
    std::string out = "; Settings of the service tool. Values in double quotes use backslash escapes.\n";
    for (const IniSection& section : document) {
        out += "\n[" + Token(section.name, true) + "]\n";
        for (const auto& [key, value] : section.entries) {
            out += Token(key, true) + "=" + Token(value, false) + "\n";
        }
    }
    return out;
}

}  // namespace platform
