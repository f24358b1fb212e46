// The STM32 add-on windows' hand-over of their parameter lists to the libraries, per head kind
// and window, and what a window shows when it is opened again after a write: the machine's new
// battery, read back from the simulated head, charger or controller.
#include "addons/stm32_addon_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "addons/stm32_addon_kinds.h"
#include "tests/addons/stm32_addon_rig.h"

namespace {

using addontest::Ladesatz;
using addontest::Stm32AddonRig;
using IndexBytes = std::vector<std::uint8_t>;

// One expected call: the module and the list below "Parameterlisten\".
using Indexaufruf = std::pair<std::int64_t, std::string>;

// One row of the index tests. The list in erweitert is compared element by element with the
// recorded calls, so its entries stand in the order in which the window hands them over, and an
// empty list means that no list may be handed over.
struct Indexfall {
    const char* name;
    int typ;
    int kopfart;   // 0: the one the simulated head of the type reports
    int loeschen;  // QTRV_Dll_ClearParameterIndex calls
    std::vector<Indexaufruf> erweitert;
};

// Turns the recorded extend calls into module and path pairs. The library gets the path as bytes
// in its first argument and the module in its second. The language folder is cut off so that the
// cases stay independent of the rig's paths; a path that lies elsewhere fails the expectation and
// is kept whole, so the comparison shows it too.
std::vector<Indexaufruf> AddonIndexAufrufe(Stm32AddonRig& rig) {
    std::vector<Indexaufruf> aufrufe;
    const std::string vorne =
        rig.P().pfade.SprachPfad + rig.P().sprache.SprachOrdner + "Parameterlisten\\";
    for (const auto& c : rig.qtrv.Log().Named("QTRV_Dll_ExtendParameterIndex")) {
        const auto& b = std::get<IndexBytes>(c.args[0]);
        std::string pfad(b.begin(), b.end());
        EXPECT_TRUE(pfad.starts_with(vorne)) << pfad;
        if (pfad.starts_with(vorne)) pfad.erase(0, vorne.size());
        aufrufe.emplace_back(std::get<std::int64_t>(c.args[1]), pfad);
    }
    return aufrufe;
}

// Opens the window F on a fresh rig and compares what the libraries were handed. The rig is built
// per case because the call logs accumulate. A failed ASSERT returns from this helper only, so the
// caller still goes on to its next case.
template <class F>
void IndexPruefen(const Indexfall& f) {
    SCOPED_TRACE(f.name);
    Stm32AddonRig rig{sim::Family::Stm32Head, f.typ};
    rig.Verbinden();
    // No simulated head of the medium types reports another kind: the detected one is changed.
    if (f.kopfart != 0) rig.P().maschine.KopfUntertyp = static_cast<std::uint8_t>(f.kopfart);
    // No battery table is laid out here, so the message with text 4, 9 can come up while the
    // window opens. Its closing has to be arranged before Oeffnen, not after it.
    rig.SchliessenWenn(rig.T(4, 9));
    rig.Oeffnen();
    ASSERT_TRUE(rig.A().Fenster<F>().Visible());
    // The count is exact: a second clearing fails as well, and 0 demands that the window leaves
    // the index uncleared.
    EXPECT_EQ(rig.qtrv.Log().Named("QTRV_Dll_ClearParameterIndex").size(),
              static_cast<std::size_t>(f.loeschen));
    EXPECT_EQ(AddonIndexAufrufe(rig), f.erweitert);
    const auto& alle = rig.qtrv.Log().Calls();
    // Looks for the earliest index call of either name. Comparing counts and lists alone would not
    // notice a clearing that comes after the lists and so throws them away.
    const auto erster = std::ranges::find_if(alle, [](const auto& c) {
        return c.name == "QTRV_Dll_ClearParameterIndex" ||
               c.name == "QTRV_Dll_ExtendParameterIndex";
    });
    if (f.loeschen > 0 && erster != alle.end()) {
        EXPECT_EQ(erster->name, "QTRV_Dll_ClearParameterIndex") << "cleared before it is extended";
    }
    // A head's lists go to the QTRV library; the CAN library must not be given any of them.
    EXPECT_TRUE(rig.dlnex.Log().Named("DLNEX_ConvAddParameterDescription").empty());
}

// The type decides the detected head kind, and the kind decides the lists. The last case runs type
// 100, detected as kind 3, with the kind overwritten by 1: the index is still cleared once, but no
// list follows.
TEST(Stm32AddonIndexTest, TheMediumWindowLoadsTheListsOfItsHeadKind) {
    const std::vector<Indexaufruf> akku{
        {1, "Modul_STM32\\Systemparameter_KopfCpuSTM32_MFM_Bat.txt@"},
        {3, "Mfm\\MFM_Parameter_Fahr.txt@"},
        {4, "Mfm\\MFM_Parameter_Clean_Bat.txt@"},
        {5, "Mfm\\MFM_Parameter_Hub_Bat.txt@"},
        {6, "module\\hubmodulparameter.txt@"},
        {7, "module\\LademodulDAV_Parameter.txt@"}};
    // The combustion types differ in the list of module 3 alone. For type 112 the argument
    // MFM_Parameter_Power_LPG gives "Mfm\MFM_Parameter_Power_LPG.txt@", while modules 4 and 5
    // share the same hub list.
    const auto verbrenner = [](const char* power) {
        return std::vector<Indexaufruf>{{1, "Modul_STM32\\Systemparameter_KopfCpuSTM32_MFM.txt@"},
                                        {3, std::string("Mfm\\") + power + ".txt@"},
                                        {4, "Mfm\\MFM_Parameter_Hub.txt@"},
                                        {5, "Mfm\\MFM_Parameter_Hub.txt@"}};
    };
    for (const Indexfall& f : {
             Indexfall{"kind 2, type 107", 107, 0, 1, akku},
             Indexfall{"kind 3, type 100", 100, 0, 1, verbrenner("MFM_Parameter_Power")},
             Indexfall{"kind 3, diesel 105", 105, 0, 1, verbrenner("MFM_Parameter_Power_Diesel")},
             Indexfall{"kind 3, LPG 112", 112, 0, 1, verbrenner("MFM_Parameter_Power_LPG")},
             Indexfall{"kind 1 on type 100: cleared only", 100, 1, 1, {}},
         })
        IndexPruefen<addons::M_KopfSTM32_Addons>(f);
}

// Of the three model windows the T350K clears the index once before its lists; the T24KL and the
// T470K are expected to extend it without clearing, hence their 0.
TEST(Stm32AddonIndexTest, TheModelWindowsLoadTheirListsTheT350KAfterClearing) {
    // Types 150 and 151 differ in module 3 only, so the file name is the parameter. Modules 7 and
    // 8 are two entries with the same list, and both calls are expected.
    const auto t350k = [](const char* fahr) {
        return std::vector<Indexaufruf>{{1, "Modul_STM32\\Systemparameter_KopfCpuSTM32_T350K.txt@"},
                                        {3, std::string("module\\") + fahr + ".txt@"},
                                        {5, "module\\cleanmodulparameter.txt@"},
                                        {7, "module\\hubmodulparameter.txt@"},
                                        {8, "module\\hubmodulparameter.txt@"},
                                        {12, "module\\LademodulDAV_Parameter.txt@"}};
    };
    IndexPruefen<addons::M_KopfSTM32_Addons_T350K>(
        {"T350K 150", 150, 0, 1, t350k("fahrmodulparameter")});
    IndexPruefen<addons::M_KopfSTM32_Addons_T350K>(
        {"T350K 151", 151, 0, 1, t350k("DualPMFahrmodulParameter")});
    IndexPruefen<addons::M_KopfSTM32_Addons_T24KL>(
        {"T24KL 160",
         160,
         0,
         0,
         {{1, "Modul_STM32\\Systemparameter_KopfCpuSTM32_T24KL.txt@"},
          {3, "Mfm\\MFM_Parameter_Fahr.txt@"},
          {4, "Mfm\\MFM_Parameter_Clean_Bat.txt@"},
          {5, "Mfm\\MFM_Parameter_Hub_Bat.txt@"},
          {7, "module\\LademodulDAV_Parameter.txt@"}}});
    IndexPruefen<addons::M_KopfSTM32_Addons_T470K>(
        {"T470K 170", 170, 0, 0, {{1, "Modul_STM32\\Systemparameter_KopfCpuSTM32_T470K.txt@"}}});
}

// The STM32 compact controller hands its list to the CAN library, only while the CAN route is
// on (the window opened in the offline test mode, the route flag set as the connect sets it).
TEST(Stm32AddonIndexTest, TheCompactWindowHandsItsListToTheCanLibraryOnTheCanRoute) {
    for (const bool can : {true, false}) {
        SCOPED_TRACE(can ? "CAN route" : "serial route");
        Stm32AddonRig rig{sim::Family::Stm32Compact, 40};
        rig.Kompakttabelle("1;\"SAMPLE A\";1;0;0;0;0;0;0;0;0;0\n");
        rig.A().Start();
        rig.P().verbindung.OfflineTestmode = state::kWahr;
        rig.P().verbindung.CanAktiv = can ? state::kWahr : state::kFalsch;
        rig.P().maschine.Maschinentyp = 40;
        // Emptied after the start, so the calls gathered below come from showing the window.
        rig.dlnex.Log().Clear();
        auto& w = rig.A().Fenster<addons::STM32_Kompakt_Addons>();
        w.Show();
        rig.loop.DoEvents();
        ASSERT_TRUE(w.Visible());
        // Keeps the names of the parameter calls in their order and passes over other calls to the
        // CAN library, which do not matter here.
        std::vector<std::string> namen;
        for (const auto& c : rig.dlnex.Log().Calls())
            if (c.name.find("Parameter") != std::string::npos) namen.push_back(c.name);
        EXPECT_TRUE(rig.qtrv.Log().Named("QTRV_Dll_ExtendParameterIndex").empty());
        if (!can) {
            EXPECT_TRUE(namen.empty());
            // On the serial route neither library may get a list, so there is no path left to look
            // at.
            continue;
        }
        // Comparing the whole vector checks the order too: the old list is cleared first, then
        // exactly one description is added.
        EXPECT_EQ(namen, (std::vector<std::string>{"DLNEX_ConvClearParameterList",
                                                   "DLNEX_ConvAddParameterDescription"}));
        const auto liste = rig.dlnex.Log().Named("DLNEX_ConvAddParameterDescription");
        // Has to be an ASSERT, because the next lines read element 0.
        ASSERT_EQ(liste.size(), 1u);
        const auto& b = std::get<IndexBytes>(liste[0].args[0]);
        EXPECT_EQ(std::string(b.begin(), b.end()),
                  rig.P().pfade.SprachPfad + rig.P().sprache.SprachOrdner +
                      "Parameterlisten\\Kompakt_STM32\\Parameter_TV1216.txt@");
        EXPECT_EQ(std::get<std::int64_t>(liste[0].args[1]), 0);
    }
}

}  // namespace

namespace {

using WiederBytes = std::vector<std::uint8_t>;

// Five offered records with blocks of their own (byte i = 16 n + i, the code in 25, 26); the
// second is the charger's block as the simulated charger holds it.
std::string WiederLadetabelle(const WiederBytes& lader) {
    // Builds 32 bytes that differ from record to record: for n = 4, byte 3 is 4 * 16 + 3 = 67. The
    // largest value, 5 * 16 + 31 = 111, fits a byte.
    const auto block = [](int n, int typ) {
        WiederBytes b(32);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(n * 16 + i);
        b[25] = static_cast<std::uint8_t>(typ);
        b[26] = 0;
        return b;
    };
    // The charger's record takes its code from its own block, low byte first: 7 in byte 25 and 0
    // in byte 26 give 7. Code and block of a record must agree, or the window could not recognise
    // the charger's battery.
    return Ladesatz(3, "SAMPLE A", block(1, 3)) +
           Ladesatz(lader[25] | lader[26] << 8, "SAMPLE B", lader) +
           Ladesatz(4, "SAMPLE C", block(3, 4)) + Ladesatz(12, "SAMPLE D", block(4, 12)) +
           Ladesatz(5, "SAMPLE E", block(5, 5));
}

// One window of the reopening test. The position in waehlen has to differ from the one preselected
// at the first opening, which the helper asserts.
struct Wiederfall {
    const char* name;
    sim::Family familie;
    int typ;
    std::uint8_t lademodul;  // 0: none
    int waehlen;             // the list position activated
};

// Activates another battery, closes, opens again: the window reads the machine again and
// preselects the battery it now holds.
template <class F>
void WiederOeffnen(const Wiederfall& f) {
    SCOPED_TRACE(f.name);
    Stm32AddonRig rig{f.familie, f.typ};
    WiederBytes lader(32, 0);
    if (f.lademodul != 0) {
        const auto b = rig.M().Module(f.lademodul).Read8(0, 32);
        lader.assign(b.begin(), b.end());
    } else {
        // Without a charger the second record is a block of zeros with code 7, a code that none of
        // the other four records uses.
        lader[25] = 7;
    }
    rig.Ladetabelle(WiederLadetabelle(lader));
    // Both tables are laid out for each window, since the helper serves those with the charger
    // table and the compact one alike. Position 2 of this table is code 9.
    rig.Kompakttabelle(
        "1;\"SAMPLE A\";1;0;0;0;0;0;0;0;0;0\n7;\"SAMPLE B\";1;0;0;0;0;0;0;0;0;0\n"
        "9;\"SAMPLE C\";1;0;0;0;0;0;0;0;0;0\n");
    rig.Verbinden();
    rig.Oeffnen();
    F& w = rig.A().Fenster<F>();
    ASSERT_TRUE(w.Visible());
    ASSERT_TRUE(w.Frameaddon[0].Visible());
    // If the position were already selected, the check after reopening would pass without any
    // write having taken effect.
    ASSERT_NE(w.ComboAddon[0].ListIndex(), f.waehlen);
    w.ComboAddon[0].SelectItemByUser(f.waehlen);
    ASSERT_TRUE(w.CommandAktivieren.Enabled());
    w.CommandAktivieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
    w.CommandAbbruch.ClickByUser();
    // The second opening must not start while a command from the first is still pending in the
    // mailbox.
    rig.loop.WaitUntil([&] { return rig.P().postfach.Kommando == 0; });
    ASSERT_FALSE(w.Visible());

    // From here on the request log holds the second opening alone, so a request found in it proves
    // that the window did not just show its old values.
    rig.M().ClearLogs();
    rig.Oeffnen();
    ASSERT_TRUE(w.Visible());
    EXPECT_FALSE(rig.M().Requests().empty()) << "read again";
    if (f.familie == sim::Family::Stm32Compact) {  // its 16-bit read goes out as 29
        // The address stands in data bytes 1 and 2, low byte first: 95 and 0 make 95. The size is
        // tested first, so that short requests are not indexed past their end.
        EXPECT_TRUE(std::ranges::any_of(rig.M().Requests(), [](const auto& r) {
            return r.command == 29 && r.data.size() >= 3 && r.data[1] + 256 * r.data[2] == 95;
        }));
    }
    EXPECT_EQ(w.ComboAddon[0].ListIndex(), f.waehlen);
}

// The chosen positions are codes 12 on the T350K, 5 on the T24KL, 12 on the T470K and 9 on the
// compact controller. The T350K's charger is module 12 and the T24KL's is module 7; the other two
// hold the code themselves and have no charger block to read.
TEST(Stm32AddonReopeningTest, ReopeningShowsTheActivatedBattery) {
    WiederOeffnen<addons::M_KopfSTM32_Addons_T350K>(
        {"T350K 150", sim::Family::Stm32Head, 150, 12, 3});
    WiederOeffnen<addons::M_KopfSTM32_Addons_T24KL>(
        {"T24KL 160", sim::Family::Stm32Head, 160, 7, 4});
    WiederOeffnen<addons::M_KopfSTM32_Addons_T470K>(
        {"T470K 170", sim::Family::Stm32Head, 170, 0, 3});
    WiederOeffnen<addons::STM32_Kompakt_Addons>(
        {"compact 40", sim::Family::Stm32Compact, 40, 0, 2});
}

}  // namespace
