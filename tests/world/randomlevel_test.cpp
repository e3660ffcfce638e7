/*
 * Tests the random level generator three ways. First, fixed draws fed through ScriptedRandom must
 * give exact sizes, rooms, start, exit, room centres and, for one case, the whole map. Second,
 * BuildCorridor must carve exactly the listed cells. Third, thousands of seeded levels, spread
 * over eight parallel shards, must stay in size, mark one start and one exit joined by walkable
 * floor, read back from SaveMap and LoadMap unchanged, and build with a wall beyond every open
 * edge. copyLevel, fields and difference compare levels field by field, walkable floods from the
 * start, and picture draws the grid for failure messages.
 */
#include "worldfixture.h"

#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/random.h"
#include "game/levelflow.h"
#include "world/cellplan.h"
#include "world/randomlevel.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <string>
#include <tuple>
#include <memory>
#include <vector>

using namespace mf;

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class RandomLevelTest : public mf::test::WorldTest {
protected:
    ~RandomLevelTest() override
    {
        // Reseeds with 1 after each test, so the next test does not start from the state this one
        // left behind.
        seedRandom(1);
    }
};

// A level as a picture: '#' rock, '.' open floor, 'S' start, 'E' exit, 'C' a
// chest, 'T' any other feature.
QStringList picture()
{
    const GameState& g = G();
    QStringList rows;
    // Rows run over y and columns over x, both up to and including dh and dw. A level with dw = dh
    // = 15 gives 16 rows of 16 characters, as in the first scripted picture. When start and exit
    // share a cell the start wins and shows 'S', and a chest wins over a trap.
    for (int y = 0; y <= g.dh; ++y) {
        QString row;
        for (int x = 0; x <= g.dw; ++x) {
            const lcell& c = g.cells[x][y];
            QChar ch = c.passable ? QLatin1Char('.') : QLatin1Char('#');
            if (x == g.spx && y == g.spy)
                ch = QLatin1Char('S');
            else if (x == g.epx && y == g.epy)
                ch = QLatin1Char('E');
            else if (c.chest)
                ch = QLatin1Char('C');
            else if (c.trap)
                ch = QLatin1Char('T');
            row += ch;
        }
        rows << row;
    }
    return rows;
}

// Holds the room fields the scripted test compares, so one EXPECT_EQ checks them all and PrintTo
// makes a mismatch readable.
struct Room {
    int purp, x, y, w, h, shape, connection;
};

bool operator==(const Room& a, const Room& b)
{
    return a.purp == b.purp && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.shape == b.shape &&
           a.connection == b.connection;
}
void PrintTo(const Room& r, std::ostream* os)
{
    *os << "purp " << r.purp << " at (" << r.x << ", " << r.y << ") " << r.w << " x " << r.h << " shape " << r.shape
        << " to " << r.connection;
}

// A cell and whether it must be passable after generation.
struct Probe {
    int x, y;
    bool open;
};

// A room centre: its sprite, event type (0: none) and chest lock (-1: no chest).
struct Centre {
    int x, y;
    const char* sprite;
    int traptype, lock;
};

// One scripted case: the draws given to the generator in order, the ranges those draws must have
// been asked for (checked only when listed), and what the level must look like afterwards.
struct ScriptedLevel {
    const char* name;
    int level;
    std::vector<int32_t> draws;
    std::vector<int32_t> ranges; // the range of every draw, in order
    int dw, dh, envir;
    std::vector<std::pair<int, Room>> rooms;
    int spx, spy, epx, epy;
    std::vector<Centre> centres;
    std::vector<Probe> probes;
    QStringList picture;         // the whole level, when given
};

const std::vector<ScriptedLevel>& scriptedLevels()
{
    // Built once on first use. In every case the first two draws, each over a range of 20, set dw
    // and dh: 0 gives 15 and 19 gives 34, the same bounds the seeded test asserts. The third draw
    // over 4 becomes envir (2, 3 and 0 below).
    static const std::vector<ScriptedLevel> levels = {
        {"rectangles on the smallest level, room 1 draws the start, level 3",
         3,
         {0, 0, 2, 0, 1,
          0, 2, 0, 0, 4, 5, 1, 1,   // room 4: 6 wide (kept), 4 high, angelic altar made a chest below level 5
          0, 1, 2, 1, 0, 2, 2,      // room 3: 5 wide, 6 high turned 4, attribute altar
          0, 0, 0, 7, 1, 1, 6,      // room 2: beyond the east edge, x drawn
          0, 0, 0, 1, 0, 0,         // room 1: draws the start, becomes the exit
          0, 0, 0, 8, 2, 2,         // room 0: takes the start
          2},                       // the chest's lock
         {20, 20, 4, 8, 3,
          2, 3, 2, 3, 9, 30, 3, 3,
          2, 3, 3, 2, 9, 3, 3,
          2, 3, 3, 9, 3, 3, 15,
          2, 3, 3, 9, 3, 3,
          2, 3, 3, 9, 3, 3,
          3},
         15, 15, 2,
         {{0, {0, 10, 10, 4, 4, 0, 3}}, {1, {1, 2, 10, 4, 4, 0, 3}}, {2, {9, 6, 2, 4, 4, 0, 3}},
          {3, {2, 10, 2, 5, 4, 0, 4}}, {4, {5, 3, 2, 6, 4, 0, 0}}},
         10, 10, 2, 10,
         {{10, 10, "mark_enter", 0, -1}, {2, 10, "mark_exit", 0, -1}, {6, 2, "spr_barrel_1", 16, -1},
          {10, 2, "altar1", 4, -1}, {3, 2, "0", 0, 2}},
         {},
         {".............###",
          ".............###",
          "...C..T...T..###",
          ".............###",
          ".............###",
          "##########.#####",
          "##########.#####",
          "##########.#####",
          ".....###.....###",
          ".....###.....###",
          "..E.......S..###",
          ".....###.....###",
          ".....###.....###",
          "################",
          "################",
          "################"}},

        {"diamonds 6 and 5 wide on the largest level, two rooms on one centre, level 5",
         5,
         {19, 19, 3, 0, 2,
          1, 2, 0, 5, 1, 1, 1,      // room 4: diamond 6 wide, demonic altar kept at level 5
          1, 1, 4, 0, 1, 0,         // room 3: diamond 5 wide, angelic altar made a chest, then the exit
          1, 0, 0, 1, 1, 3,         // room 2: 4 wide made 6, beyond the east edge onto room 4's centre
          0, 0, 0, 6, 0, 0, 0,      // room 1: the start (its exit test is wasted)
          0, 2, 1, 1, 7, 2, 2},     // room 0: 6 wide turned 4, 5 high, barrel
         {20, 20, 4, 17, 3,
          2, 3, 2, 9, 30, 3, 3,
          2, 3, 9, 30, 3, 3,
          2, 3, 9, 3, 3, 34,
          2, 3, 3, 9, 30, 3, 3,
          2, 3, 2, 3, 9, 3, 3},
         34, 34, 3,
         {{0, {9, 19, 19, 4, 5, 0, 1}}, {1, {0, 2, 19, 4, 4, 0, 4}}, {2, {2, 3, 3, 6, 6, 1, 3}},
          {3, {1, 19, 2, 5, 5, 1, 4}}, {4, {7, 3, 3, 6, 6, 1, 0}}},
         2, 19, 19, 2,
         // Room 4 outranks room 2 on their shared centre.
         {{3, 3, "spr_ang_alt", 13, -1}, {19, 19, "spr_barrel_1", 16, -1}, {2, 19, "mark_enter", 0, -1},
          {19, 2, "mark_exit", 0, -1}},
         {// The 6-wide diamond: rows 3, 2 and 4, 1 and 5 narrow by one cell each side.
          {0, 3, true}, {5, 3, true}, {0, 2, false}, {1, 2, true}, {0, 4, false}, {1, 4, true},
          {4, 4, true}, {5, 4, false}, {1, 1, false}, {2, 1, true}, {3, 1, true}, {4, 1, false},
          {3, 0, false}, {1, 5, false}, {2, 5, true}, {4, 5, false},
          // The 5-wide diamond: one cell wider to the west; the centre's ring is open.
          {17, 2, true}, {20, 2, true}, {21, 2, false}, {17, 1, false}, {18, 1, true}, {20, 1, true},
          {20, 3, true}, {21, 3, false}, {19, 0, false}, {20, 4, false},
          // The rectangle 4 x 5 around (19, 19) spans 5 x 5.
          {21, 21, true}, {17, 17, true}, {22, 19, false}, {19, 22, false}, {16, 17, false},
          {16, 19, true}},
         {}},

        {"seventeen rooms in columns of 8.5 cells rounded to 8, the fifth column drawn",
         7,
         {19, 19, 0, 12}, // then zeros: rectangles 4 x 4, attribute altars, the first two rooms start and exit
         {},
         34, 34, 0,
         {{16, {0, 2, 2, 4, 4, 0, 2}}, {15, {1, 10, 2, 4, 4, 0, 2}}, {13, {2, 26, 2, 4, 4, 0, 14}},
          {12, {2, 0, 2, 4, 4, 0, 13}}, {11, {2, 2, 10, 4, 4, 0, 12}}, {1, {2, 2, 26, 4, 4, 0, 2}},
          {0, {2, 10, 26, 4, 4, 0, 1}}},
         2, 2, 10, 2,
         {{0, 2, "altar1", 4, -1}},
         // The room on the west edge is cut there; the east border stays rock.
         {{0, 0, true}, {0, 4, true}, {28, 0, true}, {29, 0, false}, {33, 2, false}, {34, 2, false}},
         {}},
    };
    return levels;
}

TEST_F(RandomLevelTest, ScriptedDrawsMakeTheLevel)
{
    for (const ScriptedLevel& s : scriptedLevels()) {
        SCOPED_TRACE(s.name);
        // Each case starts from reset state. The setup below plants leftovers from a previous
        // level, so the checks can show that RandomMap clears them.
        resetGameState();
        GameState& g = G();
        g.level = s.level;
        // What the previous level leaves behind.
        g.mapid = QStringLiteral("startmap");
        g.skybox = 2;
        g.playerlight = {1, 0.2, 0.3, 0.1, 0.1, 0.9};
        g.gfreesprite[7].enabled = g.gfreesprite[200].enabled = true;
        g.minimapc[14][14] = true;
        lcell& old = g.cells[14][14];
        old.door = old.trap = old.chest = true;
        old.wco = old.fco = old.cco = old.wmo = old.fmo = QStringLiteral("arch");
        old.ta = old.dz = 90;
        old.spritename = QStringLiteral("spr_bones");
        // Cell (40, 40) lies beyond the largest level (dw and dh go up to 34), so generation must
        // leave it untouched.
        g.cells[40][40].spritename = QStringLiteral("spr_bones");

        // setRandomSource takes ownership. The raw pointer is kept so the recorded ranges can
        // still be read after RandomMap.
        auto* script = new ScriptedRandom(s.draws, s.ranges.empty() ? 0 : -1);
        setRandomSource(std::unique_ptr<RandomSource>(script));
        RandomMap();

        EXPECT_TRUE(g.mapid.isEmpty());
        EXPECT_EQ(g.skybox, 0);
        // Whatever light was set above, the player light comes out as attenuation 0.5, 0.01, 0.01
        // with colour (1, 127/255, 0).
        EXPECT_EQ(g.playerlight.constAtt, 0.5);
        EXPECT_EQ(g.playerlight.linAtt, 0.01);
        EXPECT_EQ(g.playerlight.quadAtt, 0.01);
        EXPECT_EQ(g.playerlight.r, 1.0);
        EXPECT_EQ(g.playerlight.g, 127.0 / 255.0);
        EXPECT_EQ(g.playerlight.b, 0.0);
        EXPECT_FALSE(g.gfreesprite[7].enabled || g.gfreesprite[200].enabled);
        EXPECT_FALSE(g.minimapc[14][14]);
        EXPECT_FALSE(old.door || old.trap || old.chest);
        EXPECT_TRUE(old.wco.isEmpty() && old.fco.isEmpty() && old.cco.isEmpty() && old.wmo.isEmpty() &&
                    old.fmo.isEmpty());
        EXPECT_EQ(old.ta + old.dz, 0);
        // A cleared cell's sprite name is "0", not an empty string.
        EXPECT_EQ(old.spritename, "0");
        EXPECT_EQ(g.cells[40][40].spritename, "spr_bones") << "beyond the level: left as it was";
        if (!s.ranges.empty()) {
            EXPECT_EQ(script->ranges(), s.ranges);
        }
        EXPECT_EQ(g.dw, s.dw);
        EXPECT_EQ(g.dh, s.dh);
        EXPECT_EQ(g.envir, s.envir);
        // Only the listed room indices are checked. Room 0 is looked up by index, not by its place
        // in the list.
        for (const auto& [v, want] : s.rooms) {
            const room& r = g.rooms[v];
            EXPECT_EQ((Room{r.purp, r.x, r.y, r.w, r.h, r.shape, r.connection}), want) << "room " << v;
        }
        EXPECT_EQ(g.spx, s.spx);
        EXPECT_EQ(g.spy, s.spy);
        EXPECT_EQ(g.epx, s.epx);
        EXPECT_EQ(g.epy, s.epy);
        for (const Centre& c : s.centres) {
            // Every listed centre must keep its floor and ceiling with no wall. It is passable
            // only if it has neither a trap nor a chest. traptype is compared only for events, and
            // the chest lock is compared against power only when a chest is expected.
            const lcell& cell = g.cells[c.x][c.y];
            EXPECT_EQ(cell.spritename, QString::fromLatin1(c.sprite)) << c.x << ", " << c.y;
            EXPECT_EQ(cell.trap, c.traptype != 0) << c.x << ", " << c.y;
            if (c.traptype) {
                EXPECT_EQ(cell.traptype, c.traptype) << c.x << ", " << c.y;
            }
            EXPECT_EQ(cell.chest, c.lock >= 0) << c.x << ", " << c.y;
            if (c.lock >= 0) {
                EXPECT_EQ(cell.power, c.lock) << c.x << ", " << c.y;
            }
            EXPECT_EQ(cell.passable, !cell.trap && !cell.chest) << c.x << ", " << c.y;
            EXPECT_TRUE(cell.floor && cell.ceil && !cell.wall) << c.x << ", " << c.y;
        }
        for (const Probe& p : s.probes)
            EXPECT_EQ(g.cells[p.x][p.y].passable, p.open) << p.x << ", " << p.y;
        if (!s.picture.isEmpty()) {
            // Compared as one joined string, so a failure prints both maps in full.
            EXPECT_EQ(picture().join('\n').toStdString(), s.picture.join('\n').toStdString());
        }
    }
}

} // namespace

namespace {

TEST_F(RandomLevelTest, CorridorRunsAlongXThenYAndLeavesItsEndToTheRoom)
{
    // A corridor from (x1, y1) to (x2, y2) and the sorted cells it must open. In the first case,
    // going from (2, 2) to (5, 4) opens x 2..5 along y = 2, then (5, 3); the end cell (5, 4) is
    // left for the room to open. When both ends are the same cell, that cell alone is opened.
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> carved;
    };
    const Case cases[] = {
        {2, 2, 5, 4, {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}}},
        {6, 5, 4, 3, {{6, 5}, {5, 5}, {4, 5}, {4, 4}}},
        {3, 6, 3, 3, {{3, 6}, {3, 5}, {3, 4}}},
        {4, 4, 4, 4, {{4, 4}}},
        // Cut at the east and south borders like the rooms (x = dw, y = dh stay rock).
        {2, 9, 5, 9, {}},
    };
    for (const Case& c : cases) {
        resetGameState();
        GameState& g = G();
        // A 10 x 10 level that is all wall, so every passable cell afterwards was carved by
        // BuildCorridor.
        g.dw = g.dh = 9;
        for (int x = 0; x <= 9; ++x)
            for (int y = 0; y <= 9; ++y)
                g.cells[x][y].wall = true;
        BuildCorridor(c.x1, c.y1, c.x2, c.y2);
        std::vector<std::pair<int, int>> open;
        for (int x = 0; x <= 9; ++x)
            for (int y = 0; y <= 9; ++y) {
                const lcell& cell = g.cells[x][y];
                // Each carved cell must also lose its wall and gain floor and ceiling, not just
                // become passable.
                if (cell.passable) {
                    open.emplace_back(x, y);
                    EXPECT_TRUE(!cell.wall && cell.floor && cell.ceil);
                }
            }
        auto want = c.carved;
        // open is filled x-major, which is already sorted pair order. Sorting want lets a case
        // list its cells in walking order.
        std::sort(want.begin(), want.end());
        EXPECT_EQ(open, want) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

// Everything the level file and the level folder hold.
struct LevelCopy {
    QString mapid;
    std::vector<int32_t> header;
    std::vector<double> light;
    std::vector<lcell> cells;
    std::vector<freesprite> sprites;
};

// Cells are pushed x-major, so cell (x, y) sits at index x * (dh + 1) + y. difference relies on
// this order.
LevelCopy copyLevel()
{
    const GameState& g = G();
    LevelCopy l;
    l.mapid = g.mapid;
    l.header = {g.dw, g.dh, g.envir, g.spx, g.spy, g.epx, g.epy, g.stdx, g.stdy, g.skybox};
    const lightparams& p = g.playerlight;
    l.light = {p.constAtt, p.linAtt, p.quadAtt, p.r, p.g, p.b};
    for (int x = 0; x <= g.dw; ++x)
        for (int y = 0; y <= g.dh; ++y)
            l.cells.push_back(g.cells[x][y]);
    for (int k = 0; k <= 200; ++k)
        l.sprites.push_back(g.gfreesprite[k]);
    return l;
}

// std::tie makes a tuple of references, so != compares every listed member in order without
// copying the cell.
auto fields(const lcell& c)
{
    return std::tie(c.x, c.y, c.passable, c.wall, c.chest, c.chestno, c.door, c.doorno, c.trap, c.traptype, c.power,
                    c.textid, c.spritename, c.fco, c.cco, c.wco, c.wmo, c.fmo, c.ceil, c.floor, c.ta, c.ra, c.pa, c.dx,
                    c.dy, c.dz);
}
auto fields(const freesprite& s)
{
    return std::tie(s.enabled, s.fixed, s.x, s.y, s.z, s.name, s.w, s.h, s.dirx, s.diry);
}

// Empty when equal, else what differs first.
std::string difference(const LevelCopy& a, const LevelCopy& b)
{
    // The header is compared first, which also makes header[1] (dh) the same on both sides before
    // cell indices are turned back into coordinates.
    if (a.mapid != b.mapid || a.header != b.header || a.light != b.light)
        return "header, sky box or light";
    if (a.cells.size() != b.cells.size())
        return "cell count";
    for (std::size_t i = 0; i < a.cells.size(); ++i)
        if (fields(a.cells[i]) != fields(b.cells[i]))
            return "cell " + std::to_string(i / std::size_t(a.header[1] + 1)) + ", " +
                   std::to_string(i % std::size_t(a.header[1] + 1));
    for (std::size_t k = 0; k < a.sprites.size(); ++k)
        if (fields(a.sprites[k]) != fields(b.sprites[k]))
            return "free sprite " + std::to_string(k);
    return {};
}

// The cells a player can walk to from (x, y): passable and inside the level,
// as movement takes them.
Grid<bool> walkable(int x, int y)
{
    const GameState& g = G();
    Grid<bool> seen;
    for (auto& col : seen)
        col.fill(false);
    std::deque<std::pair<int, int>> todo{{x, y}};
    seen[x][y] = true;
    while (!todo.empty()) {
        const auto [cx, cy] = todo.front();
        todo.pop_front();
        const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : step) {
            const int nx = cx + s[0], ny = cy + s[1];
            if (nx < 0 || ny < 0 || nx > g.dw || ny > g.dh || seen[nx][ny] || !g.cells[nx][ny].passable)
                continue;
            seen[nx][ny] = true;
            todo.emplace_back(nx, ny);
        }
    }
    return seen;
}

int levelsToCheck()
{
    // The sanitizer run checks fewer.
    const QByteArray n = qgetenv("MF_RANDOM_LEVELS");
    // Defaults to 4000 seeds. A value that is not a number gives toInt() == 0, so no seed is
    // checked.
    return n.isEmpty() ? 4000 : n.toInt();
}

// Saving each level waits on the disk: the seeds are spread over parallel tests.
constexpr int kShards = 8;

// The parameter is the shard index, 0 to 7.
class RandomLevelSeeds : public RandomLevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(RandomLevelSeeds, EveryLevelIsWholePlayableAndRoundTrips)
{
    const QString file = game.path(QStringLiteral("levels/random.map"));
    game.mkdir(QStringLiteral("levels"));
    const int total = levelsToCheck();
    for (int seed = GetParam(); seed < total; seed += kShards) {
        SCOPED_TRACE(seed);
        // nth counts this shard's seeds. level = nth % 8 - 1 cycles from -1 to 6: seed 3 has nth 0
        // and level -1, and seed 43 has nth 5 and level 4.
        const int nth = seed / kShards; // of this shard
        GameState& g = G();
        g.level = nth % 8 - 1;
        seedRandom(uint64_t(seed));
        RandomMap();

        ASSERT_TRUE(g.dw >= 15 && g.dw <= 34 && g.dh >= 15 && g.dh <= 34) << g.dw << " x " << g.dh;
        EXPECT_TRUE(g.mapid.isEmpty());
        // Start and exit may fall on one cell. Then only one marker sprite exists, either
        // mark_enter or mark_exit.
        const bool shared = g.spx == g.epx && g.spy == g.epy;
        int starts = 0, exits = 0, speciesAltars = 0;
        for (int x = 0; x <= g.dw; ++x)
            for (int y = 0; y <= g.dh; ++y) {
                const lcell& c = g.cells[x][y];
                starts += c.spritename == QLatin1String("mark_enter");
                exits += c.spritename == QLatin1String("mark_exit");
                // Events 12 to 14 are counted here; none may appear below level 5.
                speciesAltars += c.trap && c.traptype >= 12 && c.traptype <= 14;
                // Event 16 is the barrel in the scripted cases; such a cell must carry no door
                // number.
                if (c.trap && c.traptype == 16) {
                    ASSERT_EQ(c.doorno, -1) << x << ", " << y;
                }
                // The last column and row always stay solid rock, as in the corridor test.
                if (x == g.dw || y == g.dh) {
                    ASSERT_TRUE(c.wall && !c.passable && !c.floor && !c.ceil) << "border " << x << ", " << y;
                }
            }
        if (shared) {
            EXPECT_EQ(starts + exits, 1);
        } else {
            EXPECT_EQ(starts, 1);
            EXPECT_EQ(exits, 1);
            EXPECT_EQ(g.cells[g.spx][g.spy].spritename, "mark_enter");
            EXPECT_EQ(g.cells[g.epx][g.epy].spritename, "mark_exit");
        }
        for (const lcell* c : {&g.cells[g.spx][g.spy], &g.cells[g.epx][g.epy]})
            EXPECT_TRUE(c->passable && !c->trap && !c->chest && !c->wall);
        if (g.level < 5) {
            EXPECT_EQ(speciesAltars, 0);
        }
        // On failure the whole map is printed, which makes an unreachable exit easy to see.
        ASSERT_TRUE(walkable(g.spx, g.spy)[g.epx][g.epy])
            << "no way from the start to the exit:\n" << picture().join('\n').toStdString();

        // Saved and read back, the level is the same.
        const LevelCopy made = copyLevel();
        SaveMap(file);
        ClearLevel();
        g.dw = g.dh = 40;
        LoadMap(file);
        ASSERT_EQ(difference(copyLevel(), made), "");

        BuildLevel();
        ASSERT_TRUE(w().sprite[g.spx][g.spy] && w().sprite[g.epx][g.epy]);
        // No open cell looks out of the level into nothing: a wall stands
        // outside each (the west column always has open cells).
        QSet<std::pair<int, int>> walled;
        // Wall meshes sit at 20 world units per cell, so position / 20, rounded, gives the cell
        // they stand on, including cells just outside the level.
        for (const scene::Object* o : w().dcgame->children())
            if (const auto* m = dynamic_cast<const scene::Mesh*>(o); m && m->fileName().endsWith("m_wall.obj"))
                walled.insert({qRound(m->position().x() / 20), qRound(m->position().y() / 20)});
        int openWest = 0;
        for (int x = 0; x <= g.dw; ++x)
            for (int y = 0; y <= g.dh; ++y) {
                const lcell& c = g.cells[x][y];
                // Solid rock is skipped: impassable, and either a wall or lacking both floor and
                // ceiling. Any other cell can be seen into.
                if (!c.passable && (c.wall || !(c.floor || c.ceil)))
                    continue;
                openWest += x == 0;
                const std::pair<int, int> outside[] = {{x - 1, y}, {x, y - 1}, {x + 1, y}, {x, y + 1}};
                for (const auto& [ox, oy] : outside)
                    if (ox < 0 || oy < 0 || ox > g.dw || oy > g.dh) {
                        ASSERT_TRUE(walled.contains({ox, oy})) << "open " << x << ", " << y << " looks out at " << ox
                                                              << ", " << oy;
                    }
            }
        EXPECT_GT(openWest, 0);
        if (!shared) {
            EXPECT_EQ(w().sprite[g.spx][g.spy]->materialName(), "mark_enter");
            EXPECT_EQ(w().sprite[g.epx][g.epy]->materialName(), "mark_exit");
        }
        // Stops this shard at the first failing seed, so one fault is not reported thousands of
        // times.
        if (HasFailure())
            return;
    }
}

// Eight instances, with parameters 0 to 7, one per shard.
INSTANTIATE_TEST_SUITE_P(Shards, RandomLevelSeeds, ::testing::Range(0, kShards));

// In random mode NextLevel moves from level 4 to 5, resets the step count, generates a level
// (mapid ends empty), puts the player on its start and builds the scene there.
TEST_F(RandomLevelTest, NextLevelGeneratesForTheNewLevelNumberAndStandsOnItsStart)
{
    GameState& g = G();
    g.randommode = true;
    g.level = 4;
    g.levelsteps = 12;
    g.mapid = QStringLiteral("startmap");
    NextLevel();
    EXPECT_EQ(g.level, 5);
    EXPECT_EQ(g.levelsteps, 0);
    EXPECT_TRUE(g.mapid.isEmpty());
    EXPECT_EQ(g.plx, g.spx);
    EXPECT_EQ(g.ply, g.spy);
    EXPECT_TRUE(g.cells[g.plx][g.ply].passable);
    ASSERT_TRUE(w().sprite[g.spx][g.spy]);
}

} // namespace
