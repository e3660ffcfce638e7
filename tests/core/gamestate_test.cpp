/*
 * Checks the GameState defaults before any level is loaded, that copying one monster record into
 * another shares nothing, how lookToStep maps each lookside value to a step, and that indexing
 * past a table's end throws IndexError. The first test reads each field through a lambda, so one
 * loop can compare bools and ints alike as long long.
 */
#include "core/gamestate.h"
#include "support/testgame.h"

#include <functional>

using namespace mf;

namespace {
using StateTest = mf::test::GameTest;

TEST_F(StateTest, InitialValuesBeforeLoading)
{
    struct Case {
        const char* name;
        std::function<long long()> get;
        long long want;
    };
    const GameState& g = G();
    // The block entry joins eight flags into one conjunction, so it passes only if all of them are
    // set. The entries at index 1000 also show that those tables accept that index.
    const Case cases[] = {
        {"lip", [&] { return g.lip; }, 1},
        {"gmmode", [&] { return g.gmmode; }, 1},
        {"showmm", [&] { return g.showmm; }, 1},
        {"showtooltips", [&] { return g.showtooltips; }, 1},
        {"block1..8", [&] { return g.block1 && g.block2 && g.block3 && g.block4 && g.block5 && g.block6 && g.block7 && g.block8; }, 1},
        {"dw", [&] { return g.dw; }, 19},
        {"dh", [&] { return g.dh; }, 19},
        {"plx", [&] { return g.plx; }, 5},
        {"ply", [&] { return g.ply; }, 5},
        {"cdx", [&] { return g.cdx; }, 1},
        {"cdy", [&] { return g.cdy; }, 0},
        {"level", [&] { return g.level; }, 1},
        {"sets", [&] { return g.sets; }, 1},
        {"brightness", [&] { return g.brightness; }, 100},
        {"xres", [&] { return g.xres; }, 1024},
        {"yres", [&] { return g.yres; }, 768},
        {"RR", [&] { return g.RR; }, 60},
        {"skupch", [&] { return g.skupch; }, 10},
        {"mmmode", [&] { return g.mmmode; }, 0},
        {"btlmode", [&] { return g.btlmode; }, 0},
        {"lookside", [&] { return g.lookside; }, 0},
        {"battlelist[0]", [&] { return g.battlelist[0]; }, 0},
        {"monsterlist[0]", [&] { return g.monsterlist[0]; }, 0},
        {"deck[1000].enabled", [&] { return g.deck[1000].enabled; }, 0},
        {"iv[1000]", [&] { return g.iv[1000]; }, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.get(), c.want) << c.name;
    EXPECT_TRUE(g.mapid.isEmpty());
    EXPECT_TRUE(g.cells[100][100].spritename.isEmpty());
}

TEST_F(StateTest, RecordCopyIsDeep)
{
    G().monsters[3].name = "rat";
    G().monsters[3].spellbook[1000] = true;
    G().monsters[3].e[100] = 4;
    // The copy is then changed in its string, its bool table and its int table. The original
    // keeping all three shows that none of them is shared.
    G().enemy = G().monsters[3];
    G().enemy.name = "changed";
    G().enemy.spellbook[1000] = false;
    G().enemy.e[100] = 1;
    EXPECT_EQ(G().monsters[3].name, "rat");
    EXPECT_TRUE(G().monsters[3].spellbook[1000]);
    EXPECT_EQ(G().monsters[3].e[100], 4);
}

TEST_F(StateTest, LooksideOutsideRangeKeepsStep)
{
    // Seven is none of the four steps, so an untouched pair shows. Lookside 4 lies outside 0..3
    // and must leave both values as they were.
    int dx = 7, dy = 7;
    lookToStep(4, dx, dy);
    EXPECT_EQ(dx, 7);
    EXPECT_EQ(dy, 7);
    // Row l is the step for lookside l, so 0 gives (1, 0) and 3 gives (0, 1). dx and dy carry over
    // between rounds, so each call must set both.
    const int want[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (int l = 0; l < 4; ++l) {
        lookToStep(l, dx, dy);
        EXPECT_EQ(dx, want[l][0]);
        EXPECT_EQ(dy, want[l][1]);
    }
}

TEST_F(StateTest, TablesRefuseIndexOutsideBounds)
{
    // With cells[100][100] read in the first test and sp[10] below, one past those ends throws, so
    // the upper bounds are inclusive.
    EXPECT_THROW(G().cells[101][0], IndexError);
    EXPECT_THROW(G().player.e[0], IndexError);
    EXPECT_THROW(G().sp[11], IndexError);
    EXPECT_NO_THROW(G().sp[10]);
}
} // namespace
