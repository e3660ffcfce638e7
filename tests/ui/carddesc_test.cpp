/*
 * Checks the text ShowCardInfo builds for a card slot. The fixture fills the string table so that
 * every label prints as its own index (s0 to s400), and it names item 4 "Rope", so each expected
 * output shows which table entry a line uses. describe resets slot 7, applies one case's changes,
 * marks the slot known and asks for its description. text assembles the skill line and both
 * headings around the lines a case expects. A second test checks that slots not in the spellbook,
 * and ids out of range, give an empty string.
 */
#include "ui/carddesc.h"

#include "core/gamestate.h"
#include "support/testgame.h"

#include <functional>
#include <vector>

using namespace mf;

namespace {

class CardDescTest : public mf::test::GameTest {
protected:
    // Labels run from 0 to 400 inclusive, so any index the description code reads has a distinct,
    // visible text.
    CardDescTest()
    {
        GameState& g = G();
        for (int i = 0; i <= 400; ++i)
            g.strarr[i] = QString("s%1").arg(i);
        g.itms[4].overridename = "Rope";
    }
    // A known card with no effect and no cost, then the case's changes.
    static QString describe(const std::function<void(card&)>& set)
    {
        GameState& g = G();
        // Slot 7 is reset before each case, so fields set by an earlier case in the loop never
        // carry over.
        g.deck[7] = card{};
        // -1 gives the blank card no consumed item; the consumes cases set 4, or 5000, which is
        // out of the table.
        g.deck[7].consumes = -1;
        set(g.deck[7]);
        // Without the spellbook flag ShowCardInfo returns an empty string, as the second test
        // shows.
        g.player.spellbook[7] = true;
        return ShowCardInfo(7);
    }
};

// The skill line and both headings around the given effect and cost lines.
QString text(const QString& skill, const QString& effects, const QString& costs)
{
    // A section with nothing in it still gets a lone dash line: a blank card with skill 0 gives
    // text("s40", "-\r\n", "-\r\n").
    return "s210: " + skill + "\r\n\r\ns212\r\n" + effects + "\r\ns220\r\n" + costs;
}

TEST_F(CardDescTest, LinesFollowTheCardsNumbers)
{
    struct Case {
        const char* what;
        std::function<void(card&)> set;
        QString expected;
    };
    // Skill codes map 0 to s40, 1 to s41, 2 to s43 and 3 to s42, and any other code to an empty
    // name.
    const std::vector<Case> cases = {
        {"nothing at all", [](card&) {}, text("s40", "-\r\n", "-\r\n")},
        {"bow skill", [](card& c) { c.govskill = 1; }, text("s41", "-\r\n", "-\r\n")},
        {"magic skill", [](card& c) { c.govskill = 2; }, text("s43", "-\r\n", "-\r\n")},
        {"armour skill", [](card& c) { c.govskill = 3; }, text("s42", "-\r\n", "-\r\n")},
        {"unknown skill", [](card& c) { c.govskill = 4; }, text("", "-\r\n", "-\r\n")},
        {"min equals max", [](card& c) { c.mindam = c.dmgph = 5; }, text("s40", "s213: 5\r\n", "-\r\n")},
        {"damage range",
         [](card& c) {
             // A range prints as "min - max"; when the two are equal, only one number is shown.
             c.mindam = 2;
             c.dmgph = 5;
         },
         text("s40", "s213: 2 - 5\r\n", "-\r\n")},
        {"percent, heal and mana",
         [](card& c) {
             c.dmgperc = 15;
             c.addhp = 6;
             // A seven-digit value checks that mana gain is printed in full, with no grouping.
             c.addmp = 1234567;
         },
         text("s40", "s216: 15%\r\ns218: 6 s214\r\ns219: 1234567 s215\r\n", "-\r\n")},
        {"species bonus +20",
         [](card& c) {
             c.bont = 1;
             // Positive bonuses get an explicit plus sign, so +20 and -20 both show their sign
             // inside the brackets.
             c.bonam = 20;
         },
         text("s40", "s234: s92 (+20%)\r\n", "-\r\n")},
        {"species bonus -20",
         [](card& c) {
             c.bont = 1;
             c.bonam = -20;
         },
         text("s40", "s234: s92 (-20%)\r\n", "-\r\n")},
        {"effect aimed at the user, accumulating",
         [](card& c) {
             c.addeffect = 1;
             c.efflgth = 3;
             // Effect 1 names s53 and adds the s221 line, and direction 1 picks s269 where the
             // other cases show s268; accumulation adds the closing s271 line.
             c.effdir = 1;
             c.accum = true;
         },
         text("s40", "s211: s53 (3 s217)\r\ns221\r\ns270:  s269\r\ns271.\r\n", "-\r\n")},
        {"effect at the opponent",
         [](card& c) {
             c.addeffect = 2;
             c.efflgth = 1;
         },
         text("s40", "s211: s54 (1 s217)\r\ns222\r\ns270:  s268\r\n", "-\r\n")},
        {"direction and accumulation without an effect",
         [](card& c) {
             // With addeffect left at zero, the direction and the accumulation print nothing.
             c.effdir = 1;
             c.accum = true;
         },
         text("s40", "-\r\n", "-\r\n")},
        {"consumes an item", [](card& c) { c.consumes = 4; }, text("s40", "s311: Rope\r\n", "-\r\n")},
        {"consumes an item outside the table", [](card& c) { c.consumes = 5000; }, text("s40", "-\r\n", "-\r\n")},
        {"both costs",
         [](card& c) {
             // The mana cost (s215) is listed before the hit-point cost (s214).
             c.mc = 3;
             c.hpc = 2;
         },
         text("s40", "-\r\n", "s215: 3\r\ns214: 2\r\n")},
        {"hit-point cost only", [](card& c) { c.hpc = 9; }, text("s40", "-\r\n", "s214: 9\r\n")},
        // Damage, an effect and a mana cost, in the fixed order.
        {"damage, effect and mana cost",
         [](card& c) {
             c.govskill = 2;
             c.mindam = 1;
             c.dmgph = 4;
             c.addeffect = 3;
             c.efflgth = 2;
             c.mc = 5;
         },
         text("s43", "s213: 1 - 4\r\ns211: s55 (2 s217)\r\ns223\r\ns270:  s268\r\n", "s215: 5\r\n")},
        // Negative values write nothing.
        {"negative numbers",
         [](card& c) {
             // -1 in every numeric field behaves like zero: each section falls back to its dash
             // line.
             c.dmgph = -1;
             c.dmgperc = -1;
             c.addhp = -1;
             c.addmp = -1;
             c.addeffect = -1;
             c.mc = -1;
             c.hpc = -1;
         },
         text("s40", "-\r\n", "-\r\n")},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to any failure, and comparing std::string lets gtest
        // print both texts.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describe(c.set).toStdString(), c.expected.toStdString());
    }
}

TEST_F(CardDescTest, CardsNotKnownAreNotDescribed)
{
    GameState& g = G();
    // Slots 3 and 1000 get a cost so their descriptions, once allowed, are not blank.
    g.deck[3].mc = 4;
    g.deck[1000].mc = 4;
    EXPECT_EQ(ShowCardInfo(3), QString());
    g.player.spellbook[3] = true;
    EXPECT_FALSE(ShowCardInfo(3).isEmpty());
    g.player.spellbook[1000] = true;
    EXPECT_FALSE(ShowCardInfo(1000).isEmpty());
    // Ids below 0 or above 1000 return an empty string.
    for (int id : {-1, 1001, -100000})
        EXPECT_EQ(ShowCardInfo(id), QString()) << id;
}

} // namespace
