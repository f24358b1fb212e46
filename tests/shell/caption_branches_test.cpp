// The caption groups a folder applies itself: a registered branch gets the group's records and
// answers which indexes it knows; without one the group changes nothing.
#include "shell/caption_branches.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "state/programm.h"

namespace {

using shell::Beschriftungsergebnis;

// A branch that takes index 5 only and records what reached it.
struct Zweigprotokoll {
    std::vector<std::pair<int, std::string>> angewendet;
    std::vector<int> gefragt;

    // Both callables capture this, so the record must stay alive and in place for as long as a
    // registry holding its branch is used.
    shell::Beschriftungszweig Zweig(int bekannterIndex) {
        return {[this, bekannterIndex](state::Programm&, int index, const std::string& text) {
                    // The text is recorded before the index is compared, so a refused record shows
                    // up too: with branch 5, the call with 6 and "sechs" is kept and then answered
                    // Ignoriert.
                    angewendet.emplace_back(index, text);
                    return index == bekannterIndex ? Beschriftungsergebnis::Angewendet
                                                   : Beschriftungsergebnis::Ignoriert;
                },
                [this, bekannterIndex](int index) {
                    gefragt.push_back(index);
                    return index == bekannterIndex;
                }};
    }
};

TEST(CaptionBranchesTest, GroupElevenWithoutABranchChangesNothing) {
    auto p = std::make_unique<state::Programm>();
    const shell::Beschriftungszweige leer;
    EXPECT_EQ(leer.Zweig(11), nullptr);
    for (int index : {1, 10, 50, 200, 500}) {
        EXPECT_EQ(shell::BeschriftungAnwenden(*p, leer, 11, index, "x"),
                  Beschriftungsergebnis::Ignoriert)
            << index;
        EXPECT_FALSE(shell::IndexBekannt(leer, 11, index)) << index;
    }
    // The answer Ignoriert alone would not show that nothing was written, so the table heading and
    // the number of stored captions are checked as well.
    EXPECT_TRUE(p->texte.TabellenKopf[0].empty());
    EXPECT_EQ(p->beschriftungen.Anzahl(), 0u);
}

TEST(CaptionBranchesTest, TheRegisteredBranchTakesTheGroupsRecords) {
    auto p = std::make_unique<state::Programm>();
    Zweigprotokoll protokoll;
    shell::Beschriftungszweige zweige;
    zweige.ZweigEintragen(11, protokoll.Zweig(5));

    EXPECT_EQ(shell::BeschriftungAnwenden(*p, zweige, 11, 5, "fuenf"),
              Beschriftungsergebnis::Angewendet);
    EXPECT_EQ(shell::BeschriftungAnwenden(*p, zweige, 11, 6, "sechs"),
              Beschriftungsergebnis::Ignoriert);
    EXPECT_TRUE(shell::IndexBekannt(zweige, 11, 5));
    EXPECT_FALSE(shell::IndexBekannt(zweige, 11, 6));
    // The other groups keep the shell's tables; a group without a table stays a bad record.
    EXPECT_EQ(shell::BeschriftungAnwenden(*p, zweige, 12, 17, "h7"),
              Beschriftungsergebnis::Ignoriert);
    EXPECT_EQ(shell::BeschriftungAnwenden(*p, zweige, 2, 5, "zwei"), Beschriftungsergebnis::Fehler);
    EXPECT_FALSE(shell::IndexBekannt(zweige, 2, 5));

    // The refused index 6 is listed because the branch sees each group 11 record. The records of
    // groups 12 and 2 are absent, so they did not go through it.
    const std::vector<std::pair<int, std::string>> erwartet{{5, "fuenf"}, {6, "sechs"}};
    EXPECT_EQ(protokoll.angewendet, erwartet);
    // Two entries for three IndexBekannt calls: the question about group 2 never reached the
    // branch, and applying a record does not ask it.
    EXPECT_EQ(protokoll.gefragt, (std::vector<int>{5, 6}));
}

TEST(CaptionBranchesTest, ASecondRegistrationReplacesTheFirst) {
    auto p = std::make_unique<state::Programm>();
    Zweigprotokoll alt, neu;
    shell::Beschriftungszweige zweige;
    zweige.ZweigEintragen(11, alt.Zweig(5));
    zweige.ZweigEintragen(11, neu.Zweig(7));
    EXPECT_EQ(shell::BeschriftungAnwenden(*p, zweige, 11, 7, "sieben"),
              Beschriftungsergebnis::Angewendet);
    // Index 5 was known only to the replaced branch. A lookup that still fell back to that branch
    // would answer true here.
    EXPECT_FALSE(shell::IndexBekannt(zweige, 11, 5));
    EXPECT_TRUE(alt.angewendet.empty());
    EXPECT_EQ(neu.angewendet.size(), 1u);
}

}  // namespace
