/*
 * Checks the channel name that KanalnameNachDatei derives from a file name and a numeric code. A
 * key is found anywhere in the file name, in upper or lower case, and selects the names for the
 * codes. Without a match the code itself is shown, with a blank in place of a plus sign.
 */
#include "diagnostics/channel_names.h"

#include <gtest/gtest.h>

#include <string>

namespace diagnosticstest {
namespace {

struct KanalnameFall {
    const char* datei;
    int code;
    const char* name;
};

// The degree sign is a literal of its own because the C after it would otherwise be read as
// another hex digit of the escape.
const KanalnameFall kKanalnameFaelle[] = {
    {"MwDateiTV260470.txt", 152, "Strom B\xC3\xBCrste [A]"},
    {"mwdateitv260470.TXT", 152, "Strom B\xC3\xBCrste [A]"},
    {"Test_tv260470_x.txt", 152, "Strom B\xC3\xBCrste [A]"},
    {"MwDatei_DORVANIX.txt", 188, "Fahrgeber Enable Schalter [Dig]"},
    {"MwDateiTV260470.txt", 173, "Messwertindex 173"},
    {"x_zw310350_t13.txt", 152, "Strom Kehrwalze [A]"},      // the earlier key wins
    {"x_zw310350_t13.txt", 128, "Messwertindex 128"},
    {"MwDatei_T13F_1312016.txt", 140, "PWM Turbine [%]"},
    {"MwDatei_T13F_1312016.txt", 130, "Messwertindex 130"},
    {"MwDatei_t21_1.txt", 149, "Sonar2 []"},
    {"MwDatei_T17N_1.txt", 136, "T0 [\xC2\xB0" "C]"},
    {"MwDatei.txt", 150, "Messwertindex 150"},
    {"mwdateidravlon.txt", 129, "Batteriespannung [1/10V]"},  // a model name without its key
    {"MwDatei.txt", 65535, "Messwertindex 65535"},
    {"MwDatei.txt", -5, "Messwertindex-5"},
};

TEST(ChannelNamesTest, KeysTablesAndFallbackByCase) {
    for (const KanalnameFall& f : kKanalnameFaelle) {
        EXPECT_EQ(diagnostics::KanalnameNachDatei(f.datei, f.code), f.name)
            << f.datei << " code " << f.code;
    }
}

}  // namespace
}  // namespace diagnosticstest
