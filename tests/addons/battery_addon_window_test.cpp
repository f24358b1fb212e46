// The text of a battery list entry: capacity, maker and category in their columns, and a blank
// between the maker and the category even when the maker fills its column or runs past it.
#include "addons/battery_addon_window.h"

#include <gtest/gtest.h>

#include "state/programm.h"

namespace {

TEST(BatteryEntryTextTest, TheMakerAndTheCategoryNeverRunTogether) {
    const struct {
        int kapazitaet;
        const char* hersteller;
        const char* text;
    } faelle[] = {
        {80, "Kurz", " 80 Ah  Kurz        Vlies"},
        {320, "Zwoelf Zeich", " 320Ah  Zwoelf Zeich Vlies"},
        {320, "SAMPLE Heavy Duty", " 320Ah  SAMPLE Heavy Duty Vlies"},
    };
    state::Programm p;
    p.texte.BatterieKategorieText[2] = "Vlies";
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.hersteller);
        p.anbausaetze.BatterieKapazitaet[0] = f.kapazitaet;
        p.anbausaetze.BatterieHersteller[0] = f.hersteller;
        p.anbausaetze.BatterieKategorie[0] = 2;
        EXPECT_EQ(addons::Batterieanbausatzfenster::Batterietext(p, 0), f.text);
    }
}

}  // namespace
