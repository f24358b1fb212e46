#pragma once
// Option buttons whose captions come from the language file: widened to show the caption whole
// beside the indicator, within the room their frame gives, measured by the program's text
// metrics.
#include "ui/basic_controls.h"

namespace tester {

// Between a frame's edge (or a label's text) and the options beside it.
inline constexpr ui::Twips kOptionsInnenrand = 60;

// The width an option needs for its caption and indicator.
ui::Twips OptionBreiteFuerText(const ui::OptionButton& option);
// The width a label's caption takes on one line.
ui::Twips BeschriftungBreite(const ui::Label& label);

// An option and the place it may take: its design left and width, and how far left it may move.
struct Optionsplatz {
    ui::OptionButton& option;
    ui::Twips links;
    ui::Twips breite;
};

// Options side by side in a row that ends at `rechts`: each at least `breite` and as wide as its
// caption needs; while the row fits they keep their places, else the row moves left (never left
// of `grenze`) so that its last option ends at `rechts`.
void OptionenNebeneinander(std::initializer_list<Optionsplatz> reihe, ui::Twips rechts,
                           ui::Twips grenze);

}  // namespace tester
