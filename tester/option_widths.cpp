#include "tester/option_widths.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/app.h"

namespace tester {

namespace {

// The indicator, the gap to the text and the focus frame around it, as the view draws them.
constexpr ui::Twips kIndikatorUndRand = 28 * ui::kTwipsPerPixel;
// Between two options of a row.
constexpr ui::Twips kLuecke = 100;

}  // namespace

ui::Twips OptionBreiteFuerText(const ui::OptionButton& option) {
    const ui::TextFont& font = option.Font();
    const std::string text = ui::ShownCaption(option.Caption(), true);
    return option.Application().Metrics().TextWidth(text, font.size, font.bold) +
           kIndikatorUndRand;
}

ui::Twips BeschriftungBreite(const ui::Label& label) {
    const ui::TextFont& font = label.Font();
    const std::string text = ui::ShownCaption(label.Caption(), label.UseMnemonic());
    return label.Application().Metrics().TextWidth(text, font.size, font.bold);
}

void OptionenNebeneinander(std::initializer_list<Optionsplatz> reihe, ui::Twips rechts,
                           ui::Twips grenze) {
    // The design places, each option pushed right of the one before where it grew.
    std::vector<ui::Twips> lefts, breiten;
    ui::Twips ende = grenze;
    for (const Optionsplatz& p : reihe) {
        const ui::Twips links = lefts.empty() ? p.links : std::max(p.links, ende + kLuecke);
        breiten.push_back(std::max(p.breite, OptionBreiteFuerText(p.option)));
        lefts.push_back(links);
        ende = links + breiten.back();
    }
    const ui::Twips zurueck =
        std::min(std::max<ui::Twips>(0, ende - rechts), std::max<ui::Twips>(0, lefts[0] - grenze));
    std::size_t i = 0;
    for (const Optionsplatz& p : reihe) {
        p.option.SetLeft(lefts[i] - zurueck);
        p.option.SetWidth(breiten[i]);
        ++i;
    }
}

}  // namespace tester
