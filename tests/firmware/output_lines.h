#pragma once
// The lines of a download window's output window as the technician reads them: each line's text
// and the one colour it is drawn in (none when parts of it differ). Lines are separated by a
// carriage return; the separator belongs to the line after it.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/text_controls.h"

namespace testsupport {

struct Ausgabezeile {
    std::string text;
    std::optional<ui::Color> farbe;  // none: the line is drawn in more than one colour
    friend bool operator==(const Ausgabezeile&, const Ausgabezeile&) = default;
    friend void PrintTo(const Ausgabezeile& z, std::ostream* os) {
        *os << "\"" << z.text << "\" in ";
        if (z.farbe) {
            *os << "0x" << std::hex << *z.farbe << std::dec;
        } else {
            *os << "several colours";
        }
    }
};

inline std::vector<Ausgabezeile> Ausgabezeilen(const ui::RichTextBox& box) {
    std::vector<Ausgabezeile> zeilen;
    bool neu = true;
    auto farbeDazu = [&zeilen, &neu](ui::Color c) {
        Ausgabezeile& z = zeilen.back();
        if (neu) {
            z.farbe = c;
            neu = false;
        } else if (z.farbe && *z.farbe != c) {
            z.farbe.reset();
        }
    };
    zeilen.push_back({});
    for (const ui::TextRun& run : box.Runs()) {
        for (char ch : run.text) {
            if (ch == '\r') {
                zeilen.push_back({});
                neu = true;
            }
            farbeDazu(run.color);
            if (ch != '\r') zeilen.back().text += ch;
        }
    }
    if (box.Runs().empty()) zeilen.clear();
    return zeilen;
}

}  // namespace testsupport
