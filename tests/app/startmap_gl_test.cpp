// The start map played like a new game in the real window: the greeting, every
// door and chest, the key shrines and each kind of event on the map, stepped on
// and used ahead, searches and cell scripts, all through keys and the game
// buttons. Features are found by their cell flags in the built level, so the
// map's decoration may move without breaking the test.
#include "app/gamewindowtest.h"
#include "app/bindings.h"
#include "app/gamewindow.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/paths.h"
#include "core/random.h"
#include "game/cells.h"
#include "game/levelflow.h"
#include "rules/perks.h"
#include "platform/forms/guard.h"
#include "platform/sound/device.h"
#include "support/glview.h"
#include "support/playedsounds.h"
#include "ui/hud.h"
#include "ui/requestform.h"
#include "world/levelscene.h"
#include "world/loaderhud.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <utility>
#include <vector>

using namespace mf;

namespace {

struct Form {
    QString title, body;
    int fcase = rfc_notice;
    int type = rft_ok;
    bool operator==(const Form&) const = default;
};

void PrintTo(const Form& f, std::ostream* os)
{
    *os << "{\"" << f.title.toStdString() << "\", \"" << f.body.left(40).toStdString() << "...\", case "
        << f.fcase << ", type " << f.type << "}";
}

// What the game's routines left since the last watch(): the battle on, the
// queue, cards learnt (by number; -1 for experience instead) and items given
// or taken (from their notices), sounds, whether the attributes were worked
// out again and whether the player died.
struct Calls {
    std::vector<int> battles, battleList;
    std::vector<std::pair<bool, int>> cards;
    std::vector<std::pair<int, int>> items;
    QStringList sounds;
    int bonuses = 0, kills = 0;
};

// A notice of a card or an item, as it was queued.
struct Notice {
    int fcase;
    QString img, title;
};

class StartMapGlTest : public mf::test::GameWindowTest {
protected:
    StartMapGlTest() : GameWindowTest(QStringLiteral("startmap_gl_test")) {}

    // The window over the built pack, then the start map as a new game begins
    // it: loaded, built, the player on the start cell, cell (17, 9) used.
    void newGame()
    {
        openWindow();
        if (HasFatalFailure())
            return;
        sounds.emplace();

        // No encounter unless a test asks for one.
        script({});
        GameState& g = G();
        g.player.name = QStringLiteral("Tester");
        g.mspeed = 4000;
        g.tspeed = 400;
        putOnStartMap();
        ActivateCell(17, 9);
        ASSERT_TRUE(settle());
        watch();
    }

    // Starts a new record of what the routines leave.
    void watch()
    {
        GameState& g = G();
        g.player.strength = unworked;
        g.battlelist.fill(-2);
        taken.clear();
        if (sounds)
            sounds->played.clear();
    }
    Calls observed() const
    {
        const GameState& g = G();
        Calls c;
        if (g.btlmode)
            c.battles.push_back(g.eno);
        for (int32_t m : g.battlelist)
            if (m != -2)
                c.battleList.push_back(m);
        std::vector<Notice> all = taken;
        if (g.rqform)
            all.push_back({g.rf_case, g.rf_img, g.rf_ttl_text});
        for (int a = 1; a <= 10000 && g.rqfpool[a].active; ++a)
            all.push_back({g.rqfpool[a].fcase, g.rqfpool[a].img, g.rqfpool[a].ttl_text});
        for (const Notice& n : all) {
            if (n.fcase == rfc_new_card)
                c.cards.emplace_back(true, n.img == QLatin1String("card_xp") ? -1 : n.img.section('_', 1, 1).toInt());
            else if (n.fcase == rfc_item)
                c.items.emplace_back(n.img.mid(4).toInt(), n.title == g.strarr[304] ? -1 : 1);
        }
        // Hovering the buttons is not what these tests listen for.
        for (const QString& s : sounds->played)
            if (s != QLatin1String("DoSound(snd_btnovr)") && s != QLatin1String("DoSound(snd_btn)"))
                c.sounds << s.mid(8, s.size() - 9);
        c.bonuses = g.player.strength != unworked ? 1 : 0;
        c.kills = g.mmmode ? 1 : 0;
        return c;
    }

    // Draws from here on come from the list (then the fallback, which never
    // meets an encounter); the returned source logs the range of every draw.
    ScriptedRandom& script(std::vector<int32_t> values, int32_t fallback = 60)
    {
        auto* r = new ScriptedRandom(std::move(values), fallback);
        setRandomSource(std::unique_ptr<RandomSource>(r));
        return *r;
    }

    // Until the view stands on the player's cell and looks the player's way.
    static bool settle()
    {
        return waitFor([] {
            const scene::Camera* cam = worldScene().mcam;
            const GameState& g = G();
            int32_t dx = 0, dy = 0;
            lookToStep(g.lookside, dx, dy);
            return cam && g.cdx == dx && g.cdy == dy && g.reqx == 20 * g.plx &&
                   g.reqy == 20 * g.ply && cam->position().x() == g.reqx && cam->position().y() == g.reqy &&
                   cam->direction().x() == float(dx) && cam->direction().y() == float(dy);
        });
    }

    // The player put down on a cell, looking one way (0 east, 1 north, 2 west, 3 south).
    void place(QPoint at, int look)
    {
        GameState& g = G();
        g.plx = at.x();
        g.ply = at.y();
        g.lookside = look;
        g.port = true;
        ASSERT_TRUE(settle()) << at.x() << "," << at.y();
    }
    // On an open cell next to the target, looking at it.
    void standBefore(QPoint target)
    {
        const GameState& g = G();
        for (int look = 0; look < 4; ++look) {
            int32_t dx = 0, dy = 0;
            lookToStep(look, dx, dy);
            const int x = target.x() - dx, y = target.y() - dy;
            if (x < 0 || y < 0 || x > g.dw || y > g.dh)
                continue;
            const lcell& c = g.cells[x][y];
            if (c.passable && !c.wall && !c.door && !c.chest && !c.trap) {
                place({x, y}, look);
                return;
            }
        }
        FAIL() << "no open cell beside " << target.x() << "," << target.y();
    }

    static std::vector<QPoint> cellsWhere(const std::function<bool(const lcell&)>& pick)
    {
        std::vector<QPoint> out;
        const GameState& g = G();
        for (int y = 0; y <= g.dh; ++y)
            for (int x = 0; x <= g.dw; ++x)
                if (pick(g.cells[x][y]))
                    out.emplace_back(x, y);
        return out;
    }
    // The one cell with that event type and first parameter.
    static QPoint eventCell(int type, int par1)
    {
        const auto found = cellsWhere([&](const lcell& c) { return c.trap && c.traptype == type && c.doorno == par1; });
        EXPECT_EQ(found.size(), 1u) << "event " << type << "," << par1;
        return found.empty() ? QPoint(-1, -1) : found.front();
    }
    static lcell& cell(QPoint p) { return G().cells[p.x()][p.y()]; }
    // The cells whose cell script says the given words.
    static std::vector<QPoint> scriptedWith(const QString& words)
    {
        std::vector<QPoint> out;
        for (QPoint p : cellsWhere([](const lcell&) { return true; })) {
            const QString script = gamePath(QStringLiteral("levels/startmap/script_%1_%2.txt").arg(p.x()).arg(p.y()));
            if (!fileExists(script))
                continue;
            Memo1().loadFromFile(script);
            if (Memo1().text().contains(words))
                out.push_back(p);
        }
        return out;
    }

    void key(Qt::Key k) { QTest::keyClick(w.get(), k); }
    void step()
    {
        key(Qt::Key_Up);
        ASSERT_TRUE(settle());
    }
    void search() { click(5); }
    void use() { click(6); }

    // The form on screen once the tick has laid it out.
    bool formShown()
    {
        return waitFor([] {
            const GameState& g = G();
            const Hud& h = hud();
            return g.rqform && h.reqform && h.reqform->visible() && h.rf_title->text() == g.rf_ttl_text;
        });
    }
    // Every form the last action queued, each shown and closed with Enter.
    std::vector<Form> forms()
    {
        std::vector<Form> seen;
        for (int guard = 0; guard < 20; ++guard) {
            if (!waitFor([] { return G().rqform || !G().rqfpool[1].active; }))
                break;
            if (!G().rqform)
                break;
            if (!formShown())
                break;
            const GameState& g = G();
            // The notices of cards and items are told by observed().
            if (g.rf_case == rfc_new_card || g.rf_case == rfc_item)
                taken.push_back({g.rf_case, g.rf_img, g.rf_ttl_text});
            else
                seen.push_back({g.rf_ttl_text, g.rf_main_text, g.rf_case, g.rf_type});
            key(Qt::Key_Return);
            EXPECT_TRUE(waitFor([] { return !G().rqform; }));
        }
        return seen;
    }
    static Form entry(int title, int text, int fcase = rfc_notice, int type = rft_ok)
    {
        return {G().strarr[title], G().strarr[text], fcase, type};
    }
    // A numbered text of the pack (title and body), as a sign shows it.
    static Form text(int n, int fcase = rfc_notice)
    {
        const QString base = QStringLiteral("text/") + G().lang + QStringLiteral("/txt_") + QString::number(n);
        LineBuffer& m = Memo1();
        m.loadFromFile(gamePath(base + QStringLiteral("_h.txt")));
        const QString title = m.text();
        m.loadFromFile(gamePath(base + QStringLiteral(".txt")));
        return {title, preparerftext(m.text()), fcase, rft_ok};
    }
    static int lootLine(int n)
    {
        Memo1().loadFromFile(gamePath(QStringLiteral("items/lootlist.txt")));
        return Memo1().line(n).toInt();
    }
    static int lootLines()
    {
        Memo1().loadFromFile(gamePath(QStringLiteral("items/lootlist.txt")));
        return Memo1().count();
    }

    void noErrors()
    {
        EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        EXPECT_FALSE(w->windowTitle().contains("Render errors")) << w->windowTitle().toStdString();
    }

    // The player owns a perk of coded effect 3 (a second key at key shrines), or not.
    static void giveExtraKeyPerk(bool on)
    {
        G().bperks[100].addcoded = 3;
        G().player.perks[100] = on;
    }

    static constexpr int32_t unworked = -123456;
    std::optional<test::PlayedSounds> sounds;
    std::vector<Notice> taken;
};

using Forms = std::vector<Form>;

TEST_F(StartMapGlTest, GreetingOnceThenEveryDoor)
{
    newGame();
    GameState& g = G();
    // The start cell's script greets the player by name, once per game.
    EXPECT_EQ(forms(), Forms{text(1)});
    EXPECT_TRUE(text(1).body.contains("Welcome, Tester.")) << text(1).body.toStdString();
    EXPECT_TRUE(g.minimapc[17][9]);
    step();
    ASSERT_EQ(g.ply, 8);
    key(Qt::Key_Down);
    ASSERT_TRUE(settle());
    ASSERT_EQ(g.ply, 9);
    EXPECT_EQ(forms(), Forms{});
    EXPECT_EQ(observed().sounds, QStringList({"snd_footsteps", "snd_footsteps"}));
    EXPECT_TRUE(observed().battles.empty());

    const auto doors = cellsWhere([](const lcell& c) { return c.door; });
    std::vector<QPoint> byPower[4];
    for (QPoint d : doors) {
        ASSERT_FALSE(cell(d).passable);
        ASSERT_GE(cell(d).power, 0);
        ASSERT_LE(cell(d).power, 3);
        byPower[cell(d).power].push_back(d);
    }
    ASSERT_FALSE(byPower[0].empty());
    ASSERT_EQ(byPower[1].size(), 1u);
    ASSERT_EQ(byPower[2].size(), 1u);
    ASSERT_EQ(byPower[3].size(), 1u);

    // Unlocked doors open on Space, hide their mesh, and let the player through.
    bool first = true;
    for (QPoint d : byPower[0]) {
        SCOPED_TRACE(testing::Message() << "door " << d.x() << "," << d.y());
        standBefore(d);
        search();
        EXPECT_EQ(forms(), Forms{entry(79, 83)});
        const int x = g.plx, y = g.ply;
        key(Qt::Key_Up); // refused while shut
        run(3);
        EXPECT_EQ(QPoint(g.plx, g.ply), QPoint(x, y));
        if (first)
            shot("door_shut");
        watch();
        key(Qt::Key_Space);
        EXPECT_TRUE(cell(d).passable);
        EXPECT_EQ(observed().sounds, QStringList{"snd_door"});
        EXPECT_EQ(observed().bonuses, 1);
        EXPECT_EQ(forms(), Forms{});
        EXPECT_TRUE(waitFor([&] { return worldScene().door[d.x()][d.y()] && !worldScene().door[d.x()][d.y()]->visible(); }));
        if (first)
            shot("door_open");
        first = false;
        step();
        EXPECT_EQ(QPoint(g.plx, g.ply), d);
    }

    // Silver lock: refused without a key every time, nothing spent; a key opens it.
    const QPoint silver = byPower[1].front();
    standBefore(silver);
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 84)});
    g.skeys = 0;
    g.gkeys = 1;
    for (int i = 0; i < 2; ++i) {
        watch();
        key(Qt::Key_Space);
        EXPECT_EQ(forms(), Forms{entry(19, 20)});
        EXPECT_EQ(observed().sounds, QStringList{"snd_locked"});
        EXPECT_FALSE(cell(silver).passable);
        EXPECT_EQ(g.gkeys, 1);
    }
    g.skeys = 2;
    watch();
    use();
    EXPECT_TRUE(cell(silver).passable);
    EXPECT_EQ(g.skeys, 1);
    EXPECT_EQ(g.gkeys, 1);
    EXPECT_EQ(observed().sounds, QStringList{"snd_door"});
    EXPECT_EQ(forms(), Forms{});
    // An open door is used again for nothing.
    watch();
    use();
    EXPECT_EQ(g.skeys, 1);
    EXPECT_TRUE(observed().sounds.isEmpty());

    // Gold lock: a silver key does not do.
    const QPoint gold = byPower[2].front();
    standBefore(gold);
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 85)});
    g.gkeys = 0;
    watch();
    key(Qt::Key_Space);
    EXPECT_EQ(forms(), Forms{entry(21, 22)});
    EXPECT_EQ(observed().sounds, QStringList{"snd_locked"});
    EXPECT_FALSE(cell(gold).passable);
    EXPECT_EQ(g.skeys, 1);
    g.gkeys = 1;
    watch();
    key(Qt::Key_Space);
    EXPECT_TRUE(cell(gold).passable);
    EXPECT_EQ(g.gkeys, 0);
    EXPECT_EQ(g.skeys, 1);
    EXPECT_EQ(observed().sounds, QStringList{"snd_door"});
    step();
    EXPECT_EQ(QPoint(g.plx, g.ply), gold);

    // The crank door: its lock never opens, silently; only its script speaks.
    // With the crank as the active item the script opens it and takes the crank.
    const QPoint crank = byPower[3].front();
    standBefore(crank);
    search(); // a lock that no key fits is not described
    EXPECT_EQ(forms(), Forms{});
    g.skeys = g.gkeys = 1;
    g.usepitem = false;
    watch();
    key(Qt::Key_Space);
    EXPECT_EQ(forms(), Forms{text(14)});
    EXPECT_TRUE(observed().sounds.isEmpty()) << observed().sounds.join(",").toStdString();
    EXPECT_FALSE(cell(crank).passable);
    EXPECT_EQ(g.skeys, 1);
    EXPECT_EQ(g.gkeys, 1);
    g.usepitem = true;
    g.pitem = 1;
    g.itms[1].count = 1;
    watch();
    use();
    EXPECT_TRUE(cell(crank).passable);
    // The crank is used up, with its notice.
    EXPECT_EQ(g.itms[1].count, 0);
    EXPECT_EQ(observed().items, (std::vector<std::pair<int, int>>{{1, -1}}));
    EXPECT_TRUE(observed().sounds.isEmpty());
    EXPECT_EQ(forms(), Forms{});
    g.usepitem = false;
    step();
    EXPECT_EQ(QPoint(g.plx, g.ply), crank);
    EXPECT_EQ(forms(), Forms{}); // the open door says nothing
    noErrors();
}

TEST_F(StartMapGlTest, EveryChestDrawsItsContentOnEveryUse)
{
    newGame();
    forms();
    GameState& g = G();
    std::vector<QPoint> byPower[3];
    for (QPoint c : cellsWhere([](const lcell& c) { return c.chest; })) {
        ASSERT_FALSE(cell(c).passable);
        ASSERT_GE(cell(c).power, 0);
        ASSERT_LE(cell(c).power, 2);
        byPower[cell(c).power].push_back(c);
    }
    ASSERT_GE(byPower[0].size(), 3u);
    ASSERT_GE(byPower[1].size(), 2u);
    ASSERT_GE(byPower[2].size(), 1u);
    const int loot = lootLines();
    ASSERT_GT(loot, 3);
    const std::vector<int32_t> plain{4, 100};
    auto reclose = [](QPoint c) {
        cell(c).passable = false;
        BuildCell(c.x(), c.y());
    };

    // No lock, through Space: the key press and release draw their encounter
    // numbers first, then the content. A silver key.
    const QPoint open0 = byPower[0][0];
    standBefore(open0);
    g.skeys = g.gkeys = 0;
    watch();
    const int enc = 120 - g.tsb;
    ScriptedRandom* r = &script({100, 100, 1, 50});
    key(Qt::Key_Space);
    EXPECT_EQ(r->ranges(), (std::vector<int32_t>{enc, enc, 4, 100}));
    EXPECT_EQ(forms(), Forms{entry(25, 31)});
    EXPECT_EQ(g.skeys, 1);
    EXPECT_TRUE(cell(open0).passable);
    EXPECT_EQ(observed().sounds, QStringList{"snd_chest"});
    EXPECT_TRUE(waitFor([&] { return !worldScene().chest[open0.x()][open0.y()]->visible(); }));

    // The other contents of an unlocked chest, through the use button.
    struct Case {
        std::vector<int32_t> draws, ranges;
        Forms shown;
        int skeys, gkeys;
        std::vector<std::pair<bool, int>> cards;
        std::vector<std::pair<int, int>> items;
    };
    const Case cases[] = {
        {{0, 50}, plain, {entry(25, 30)}, 1, 0, {}, {}},
        {{2, 50}, plain, {entry(25, 32)}, 1, 1, {}, {}},
        {{3, 50}, plain, {}, 1, 1, {{true, -1}}, {}},
        // A draw below 20 turns any content into an item from the loot list.
        {{0, 19, 3}, {4, 100, loot}, {}, 1, 1, {}, {{lootLine(3), 1}}},
        // 20 is not below 20: the content stands.
        {{1, 20}, plain, {entry(25, 31)}, 2, 1, {}, {}},
    };
    const QPoint chest0 = byPower[0][1];
    standBefore(chest0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draws " << c.draws[0] << "," << c.draws[1]);
        reclose(chest0);
        watch();
        r = &script(c.draws);
        use();
        EXPECT_EQ(r->ranges(), c.ranges);
        EXPECT_EQ(forms(), c.shown);
        EXPECT_EQ(g.skeys, c.skeys);
        EXPECT_EQ(g.gkeys, c.gkeys);
        // A card found by the player's best skill: whichever it is, one.
        EXPECT_EQ(observed().cards.size(), c.cards.size());
        EXPECT_EQ(observed().items, c.items);
        EXPECT_EQ(observed().sounds, QStringList{"snd_chest"});
        EXPECT_TRUE(cell(chest0).passable);
    }
    // The third unlocked chest: opened by Space, stepped into once open.
    const QPoint third = byPower[0][2];
    standBefore(third);
    script({100, 100, 0, 50});
    key(Qt::Key_Space);
    EXPECT_EQ(forms(), Forms{entry(25, 30)});
    step();
    EXPECT_EQ(QPoint(g.plx, g.ply), third);

    // Silver lock without a key: the draws are made anyway, nothing opens.
    const QPoint s1 = byPower[1][0];
    standBefore(s1);
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 87)});
    g.skeys = 0;
    g.gkeys = 1;
    for (int i = 0; i < 2; ++i) {
        watch();
        r = &script({2, 50});
        use();
        EXPECT_EQ(r->ranges(), plain);
        EXPECT_EQ(forms(), Forms{entry(19, 23)});
        EXPECT_EQ(observed().sounds, QStringList{"snd_locked"});
        EXPECT_FALSE(cell(s1).passable);
        EXPECT_EQ(g.gkeys, 1);
    }
    // With a key: nothing or a silver key turns into 2..4 (here a card).
    g.skeys = 1;
    watch();
    r = &script({0, 50, 1});
    use();
    EXPECT_EQ(r->ranges(), (std::vector<int32_t>{4, 100, 3}));
    EXPECT_EQ(g.skeys, 0);
    EXPECT_EQ(observed().cards.size(), 1u); // found by the player's best skill
    EXPECT_EQ(observed().sounds, QStringList{"snd_chest"});
    EXPECT_EQ(forms(), Forms{});
    EXPECT_TRUE(cell(s1).passable);
    // An attribute point: a fourth draw picks speed.
    const QPoint s2 = byPower[1][1];
    standBefore(s2);
    g.skeys = 1;
    const int spd = g.player.bspd;
    r = &script({1, 50, 2, 2});
    use();
    EXPECT_EQ(r->ranges(), (std::vector<int32_t>{4, 100, 3, 4}));
    EXPECT_EQ(forms(), Forms{entry(25, 28)});
    EXPECT_EQ(g.player.bspd, spd + 1);
    // Content 2 and up stays as drawn: a gold key.
    reclose(s2);
    g.skeys = 1;
    r = &script({2, 50});
    use();
    EXPECT_EQ(r->ranges(), plain);
    EXPECT_EQ(forms(), Forms{entry(25, 32)});
    EXPECT_EQ(g.gkeys, 2);

    // Gold lock: a silver key does not do; a gold one lifts the content to 3..4.
    const QPoint gc = byPower[2][0];
    standBefore(gc);
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 88)});
    g.skeys = 1;
    g.gkeys = 0;
    watch();
    r = &script({100, 100, 0, 50});
    key(Qt::Key_Space);
    EXPECT_EQ(r->ranges().size(), 4u);
    EXPECT_EQ(forms(), Forms{entry(21, 24)});
    EXPECT_EQ(observed().sounds, QStringList{"snd_locked"});
    EXPECT_EQ(g.skeys, 1);
    EXPECT_FALSE(cell(gc).passable);
    g.gkeys = 1;
    const int end = g.player.bend;
    r = &script({2, 50, 1, 3});
    use();
    EXPECT_EQ(r->ranges(), (std::vector<int32_t>{4, 100, 2, 4}));
    EXPECT_EQ(forms(), Forms{entry(25, 29)});
    EXPECT_EQ(g.player.bend, end + 1);
    EXPECT_EQ(g.gkeys, 0);
    // An item stays an item: no lift draw.
    reclose(gc);
    g.gkeys = 1;
    watch();
    r = &script({0, 5, 7});
    use();
    EXPECT_EQ(r->ranges(), (std::vector<int32_t>{4, 100, loot}));
    EXPECT_EQ(observed().items, (std::vector<std::pair<int, int>>{{lootLine(7), 1}}));
    EXPECT_EQ(forms(), Forms{});
    noErrors();
}

TEST_F(StartMapGlTest, KeyShrinesAltarsAndGifts)
{
    newGame();
    forms();
    GameState& g = G();

    // Silver shrine with the extra-key perk and a lucky draw: two keys, the
    // empty shrine's look, and it gives nothing more.
    const auto silvers = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 5; });
    ASSERT_EQ(silvers.size(), 1u);
    const QPoint ks = silvers.front();
    ASSERT_EQ(cell(ks).spritename, "spr_keyshrines");
    standBefore(ks);
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 326)});
    g.skeys = g.gkeys = 0;
    giveExtraKeyPerk(true);
    watch();
    ScriptedRandom* r = &script({100, 100, 19});
    key(Qt::Key_Space);
    EXPECT_EQ(g.skeys, 2);
    EXPECT_EQ(r->ranges().size(), 3u);
    EXPECT_EQ(r->ranges().back(), 100);
    EXPECT_EQ(cell(ks).spritename, "spr_keyshrinee");
    EXPECT_FALSE(cell(ks).trap);
    EXPECT_TRUE(waitFor([&] {
        const scene::Plane* p = worldScene().sprite[ks.x()][ks.y()];
        return p && p->materialName() == QLatin1String("spr_keyshrinee");
    }));
    // The shrine says what it gave, and only while it held a key.
    EXPECT_EQ(forms(), Forms{text(30)});
    use();
    EXPECT_EQ(g.skeys, 2);
    // Searched once disarmed: a solid cell is not described.
    search();
    EXPECT_EQ(forms(), Forms{});

    // Gold shrine without the perk: one key, no draw.
    giveExtraKeyPerk(false);
    const auto golds = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 6; });
    ASSERT_EQ(golds.size(), 1u);
    const QPoint kg = golds.front();
    standBefore(kg);
    watch();
    r = &script({});
    use();
    EXPECT_EQ(g.gkeys, 1);
    EXPECT_TRUE(r->ranges().empty());
    EXPECT_EQ(cell(kg).spritename, "spr_keyshrinee");
    EXPECT_FALSE(cell(kg).trap);
    EXPECT_EQ(forms(), Forms{text(31)});

    // The attribute altar: a draw of 1 gives intelligence, once.
    const auto attrs = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 4; });
    ASSERT_EQ(attrs.size(), 1u);
    standBefore(attrs.front());
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 325)});
    const int intel = g.player.bint;
    r = &script({1});
    use();
    EXPECT_EQ(r->ranges(), std::vector<int32_t>{4});
    EXPECT_EQ(forms(), Forms{entry(13, 14)});
    EXPECT_EQ(g.player.bint, intel + 2);
    use();
    EXPECT_EQ(forms(), Forms{});
    EXPECT_EQ(g.player.bint, intel + 2);

    // The species altars: a living player is asked; cancel changes nothing,
    // OK applies; asked again, the altar only says the player has changed.
    struct Altar {
        int type, text, fcase;
        int32_t character::*attr;
        int spec;
    };
    const Altar altars[] = {
        {12, 99, rfc_altar_angel, &character::bint, 1},
        {13, 100, rfc_altar_demon, &character::bstr, 2},
        {14, 101, rfc_altar_undead, &character::bend, 3},
    };
    for (const Altar& a : altars) {
        SCOPED_TRACE(a.type);
        const auto at = cellsWhere([&](const lcell& c) { return c.trap && c.traptype == a.type; });
        ASSERT_EQ(at.size(), 1u);
        standBefore(at.front());
        g.player.spec = 0;
        const int before = g.player.*a.attr;
        key(Qt::Key_Space);
        ASSERT_TRUE(formShown());
        EXPECT_EQ((Form{g.rf_ttl_text, g.rf_main_text, g.rf_case, g.rf_type}), entry(98, a.text, a.fcase, rft_ok_cancel));
        EXPECT_TRUE(g.gbtnv[49].visible);
        click(49);
        EXPECT_FALSE(g.rqform);
        EXPECT_EQ(g.player.spec, 0);
        EXPECT_EQ(g.player.*a.attr, before);
        use();
        ASSERT_TRUE(formShown());
        key(Qt::Key_Return); // OK
        EXPECT_EQ(g.player.spec, a.spec);
        EXPECT_EQ(g.player.*a.attr, before + 20);
        EXPECT_EQ(forms(), Forms{entry(98, 102)});
        EXPECT_TRUE(cell(at.front()).trap);
        use();
        EXPECT_EQ(forms(), Forms{entry(98, 97)});
        EXPECT_EQ(g.player.*a.attr, before + 20);
    }

    // The altar of silence halves the steps taken, halves to even, once.
    const auto silent = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 17; });
    ASSERT_EQ(silent.size(), 1u);
    standBefore(silent.front());
    g.levelsteps = 9;
    use();
    EXPECT_EQ(g.levelsteps, 4);
    EXPECT_EQ(forms(), Forms{entry(320, 321)});
    EXPECT_FALSE(cell(silent.front()).trap);
    use();
    EXPECT_EQ(g.levelsteps, 4);

    // A card on its stand: learnt, the stand shown empty, once.
    const auto stands = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 15; });
    ASSERT_EQ(stands.size(), 1u);
    const QPoint stand = stands.front();
    const int card = cell(stand).doorno;
    standBefore(stand);
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 331)});
    watch();
    use();
    EXPECT_EQ(observed().cards, (std::vector<std::pair<bool, int>>{{true, card}}));
    EXPECT_EQ(cell(stand).spritename, "spr_stand_e");
    EXPECT_FALSE(cell(stand).trap);
    EXPECT_EQ(forms(), Forms{}); // the card's notice, told by observed()
    use();
    EXPECT_EQ(observed().cards.size(), 1u);

    // Barrels holding items: a fixed one, and one drawn from the loot list.
    const auto fixedItem = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 16 && c.doorno >= 0; });
    ASSERT_EQ(fixedItem.size(), 1u);
    standBefore(fixedItem.front());
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 322)});
    const int item = cell(fixedItem.front()).doorno;
    watch();
    use();
    EXPECT_EQ(forms(), Forms{}); // the item's notice, told by observed()
    use();
    EXPECT_EQ(observed().items, (std::vector<std::pair<int, int>>{{item, 1}}));
    EXPECT_FALSE(cell(fixedItem.front()).trap);

    const auto drawn = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 16 && c.doorno == -1; });
    ASSERT_FALSE(drawn.empty());
    standBefore(drawn.front());
    watch();
    r = &script({4});
    use();
    EXPECT_EQ(r->ranges(), std::vector<int32_t>{lootLines()});
    EXPECT_EQ(observed().items, (std::vector<std::pair<int, int>>{{lootLine(4), 1}}));
    EXPECT_FALSE(cell(drawn.front()).trap);
    EXPECT_EQ(forms(), Forms{});

    // The statue in the reeds stands on a closed cell: used from beside it, it
    // teaches its perk once, then says it has nothing more.
    const auto statues = cellsWhere([](const lcell& c) { return c.spritename == QLatin1String("spr_statue"); });
    ASSERT_EQ(statues.size(), 1u);
    EXPECT_FALSE(cell(statues.front()).passable);
    standBefore(statues.front());
    g.player.perks[16] = false;
    use();
    EXPECT_TRUE(g.player.perks[16]);
    EXPECT_EQ(forms(), (Forms{{g.strarr[180], g.strarr[181] + QStringLiteral(": ") + g.bperks[16].name, rfc_notice, rft_ok}}));
    use();
    EXPECT_EQ(forms(), Forms{text(20)});
    noErrors();
}

TEST_F(StartMapGlTest, EventsSteppedOnAndUsedAhead)
{
    newGame();
    forms();
    GameState& g = G();

    // The ambush: a search tells of it every time; stepping on fights monster
    // 0 once.
    const QPoint ambush = eventCell(1, 0);
    standBefore(ambush);
    for (int i = 0; i < 2; ++i) {
        search();
        EXPECT_EQ(forms(), Forms{entry(79, 324)});
    }
    step();
    EXPECT_EQ(observed().battles, std::vector<int>{0});
    EXPECT_FALSE(cell(ambush).trap);
    // The battle itself is not what this test plays.
    g.btlmode = false;
    key(Qt::Key_Down);
    ASSERT_TRUE(settle());
    step();
    EXPECT_TRUE(observed().battles.empty());
    // Searched once fought: plain floor.
    key(Qt::Key_Down);
    ASSERT_TRUE(settle());
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 80)});

    // An event of type 0 is described like any floor and does nothing (the
    // mire's has a cell script of its own).
    std::vector<QPoint> none;
    for (QPoint p : cellsWhere([](const lcell& c) { return c.trap && c.traptype == 0; }))
        if (!fileExists(gamePath(QStringLiteral("levels/startmap/script_%1_%2.txt").arg(p.x()).arg(p.y()))))
            none.push_back(p);
    ASSERT_FALSE(none.empty());
    standBefore(none.front());
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 80)});
    step();
    EXPECT_EQ(forms(), Forms{});
    EXPECT_TRUE(cell(none.front()).trap);

    // Make passable: the wall it names stays in sight but lets the player through.
    const auto pass = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 2; });
    ASSERT_EQ(pass.size(), 1u);
    const QPoint target(cell(pass.front()).doorno, cell(pass.front()).chestno);
    ASSERT_TRUE(cell(target).wall);
    ASSERT_FALSE(cell(target).passable);
    standBefore(pass.front());
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 331)});
    step();
    EXPECT_TRUE(cell(target).passable);
    EXPECT_TRUE(cell(target).wall);
    EXPECT_FALSE(cell(pass.front()).trap);
    EXPECT_TRUE(worldScene().wall[target.x()][target.y()] != nullptr);
    // Turn toward the wall and walk into it.
    {
        const QPoint here(g.plx, g.ply);
        ASSERT_EQ(std::abs(target.x() - here.x()) + std::abs(target.y() - here.y()), 1);
        for (int turns = 0; turns < 4 && (g.plx + g.cdx != target.x() || g.ply + g.cdy != target.y()); ++turns) {
            key(Qt::Key_Right);
            ASSERT_TRUE(settle());
        }
        step();
        EXPECT_EQ(QPoint(g.plx, g.ply), target);
        forms(); // whatever lies beyond speaks for itself
    }

    // Remove wall, used ahead: the wall it names turns into open floor.
    const auto remove = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 3; });
    ASSERT_EQ(remove.size(), 1u);
    const QPoint gone(cell(remove.front()).doorno, cell(remove.front()).chestno);
    ASSERT_TRUE(cell(gone).wall);
    standBefore(remove.front());
    key(Qt::Key_Space);
    EXPECT_FALSE(cell(gone).wall);
    EXPECT_TRUE(cell(gone).passable);
    EXPECT_TRUE(cell(gone).floor);
    EXPECT_TRUE(cell(gone).ceil);
    EXPECT_FALSE(cell(remove.front()).trap);
    EXPECT_EQ(worldScene().wall[gone.x()][gone.y()], nullptr);
    EXPECT_NE(worldScene().floor[gone.x()][gone.y()], nullptr);

    // The lever: its group of walls opens, and a second pull closes it again.
    const auto levers = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 7; });
    ASSERT_EQ(levers.size(), 1u);
    const QPoint lever = levers.front();
    const int group = cell(lever).doorno;
    const auto members = cellsWhere([&](const lcell& c) { return c.textid == group; });
    ASSERT_FALSE(members.empty());
    for (QPoint m : members)
        ASSERT_TRUE(cell(m).wall && !cell(m).passable);
    standBefore(lever);
    key(Qt::Key_Space);
    for (QPoint m : members) {
        EXPECT_FALSE(cell(m).wall);
        EXPECT_TRUE(cell(m).passable && cell(m).floor && cell(m).ceil);
        EXPECT_EQ(worldScene().wall[m.x()][m.y()], nullptr);
    }
    EXPECT_TRUE(cell(lever).trap);
    use();
    for (QPoint m : members) {
        EXPECT_TRUE(cell(m).wall);
        EXPECT_FALSE(cell(m).passable || cell(m).floor || cell(m).ceil);
        EXPECT_NE(worldScene().wall[m.x()][m.y()], nullptr);
    }

    // Signs, stepped on: the title and body of their text, every time.
    for (QPoint s : cellsWhere([](const lcell& c) { return c.trap && c.traptype == 9; })) {
        SCOPED_TRACE(testing::Message() << "sign " << s.x() << "," << s.y());
        const int n = cell(s).doorno;
        standBefore(s);
        search();
        EXPECT_EQ(forms(), Forms{entry(79, 331)});
        step();
        ASSERT_TRUE(formShown());
        EXPECT_EQ((Form{g.rf_ttl_text, g.rf_main_text, g.rf_case, g.rf_type}), text(n));
        if (n == 2)
            shot("sign");
        EXPECT_EQ(forms(), Forms{text(n)});
        EXPECT_TRUE(cell(s).trap);
    }

    // The book, used ahead: shown on the scroll.
    const auto books = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 10; });
    ASSERT_EQ(books.size(), 1u);
    standBefore(books.front());
    use();
    ASSERT_TRUE(formShown());
    EXPECT_EQ(hud().reqform->materialName(), "rf_scrollbg");
    shot("book");
    EXPECT_EQ(forms(), Forms{text(cell(books.front()).doorno, rfc_scroll)});
    use();
    EXPECT_EQ(forms().size(), 1u);

    // The teleport, stepped on: the player lands on its target, which is not
    // used, and the screen glows.
    const auto ports = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 8; });
    ASSERT_EQ(ports.size(), 1u);
    const QPoint port = ports.front();
    const QPoint dest(cell(port).doorno, cell(port).chestno);
    standBefore(port);
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 323)});
    watch();
    key(Qt::Key_Up);
    EXPECT_EQ(QPoint(g.plx, g.ply), dest);
    EXPECT_GT(g.teleportframe, 0.0);
    EXPECT_TRUE(observed().sounds.contains("snd_port"));
    EXPECT_TRUE(g.minimapc[port.x()][port.y()]);
    EXPECT_FALSE(g.minimapc[dest.x()][dest.y()]);
    const scene::HudSprite* glow = loaderHud().teleport_glow;
    ASSERT_NE(glow, nullptr);
    ASSERT_TRUE(waitFor([&] { return glow->visible() && worldScene().mcam->position().x() == 20 * dest.x(); }));
    shot("teleport");
    EXPECT_TRUE(waitFor([&] { return !glow->visible(); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(forms(), Forms{});
    // Used ahead, it moves the player as well.
    standBefore(port);
    key(Qt::Key_Space);
    EXPECT_EQ(QPoint(g.plx, g.ply), dest);
    ASSERT_TRUE(settle());

    // The multievent list: a sign, a herb, the rune stone's own list (nothing,
    // a sign, the calm of silence), then the table goes on with the plate's
    // silver and gold keys, which disarm the plate, and a sign naming them.
    const auto lists = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 11 && c.passable; });
    ASSERT_EQ(lists.size(), 1u);
    const QPoint plate = lists.front();
    standBefore(plate);
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 331)});
    g.skeys = g.gkeys = 0;
    g.levelsteps = 5;
    watch();
    step();
    // The last sign says what the plate gave.
    EXPECT_EQ(forms(), (Forms{text(5), text(6), entry(320, 321), text(32)}));
    EXPECT_TRUE(text(32).body.contains("silver key") && text(32).body.contains("gold key"));
    EXPECT_EQ(observed().items, (std::vector<std::pair<int, int>>{{17, 1}}));
    EXPECT_EQ(g.levelsteps, 3); // 5 / 2 gives 2, and the step counts after
    EXPECT_EQ(g.skeys, 1);
    EXPECT_EQ(g.gkeys, 1);
    EXPECT_FALSE(cell(plate).trap);
    // No step met a random encounter, and the level is still the start map.
    EXPECT_TRUE(observed().battles.empty());
    EXPECT_TRUE(observed().battleList.empty());
    EXPECT_EQ(g.level, -1);
    noErrors();
}

TEST_F(StartMapGlTest, SearchesAndCellScripts)
{
    newGame();
    forms();
    GameState& g = G();

    // Plain cells: a wall and the floor, through the search button.
    place({17, 9}, 3);
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 80)});
    const auto walls = cellsWhere([](const lcell& c) { return c.wall && !c.passable && !c.trap; });
    ASSERT_FALSE(walls.empty());
    for (QPoint wl : walls) {
        const GameState& s = G();
        bool beside = false;
        for (int look = 0; look < 4 && !beside; ++look) {
            int32_t dx = 0, dy = 0;
            lookToStep(look, dx, dy);
            const int x = wl.x() - dx, y = wl.y() - dy;
            if (x > 0 && y > 0 && x < s.dw && y < s.dh && s.cells[x][y].passable && !s.cells[x][y].wall &&
                !s.cells[x][y].trap && !s.cells[x][y].door && !s.cells[x][y].chest &&
                !fileExists(gamePath(QStringLiteral("levels/startmap/sscript_%1_%2.txt").arg(wl.x()).arg(wl.y())))) {
                place({x, y}, look);
                beside = true;
            }
        }
        if (beside)
            break;
    }
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 81)});

    // A search script that silences the search: only its own message.
    const auto lists = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 11 && c.wall; });
    ASSERT_EQ(lists.size(), 1u);
    standBefore(lists.front());
    search();
    EXPECT_EQ(forms(), Forms{text(6)});
    search();
    EXPECT_EQ(forms(), Forms{text(6)});

    // The cracked wall: silenced search, then a push removes it.
    const QPoint cracked = [] {
        for (QPoint p : cellsWhere([](const lcell& c) { return c.wall; }))
            if (fileExists(gamePath(QStringLiteral("levels/startmap/sscript_%1_%2.txt").arg(p.x()).arg(p.y()))) &&
                fileExists(gamePath(QStringLiteral("levels/startmap/script_%1_%2.txt").arg(p.x()).arg(p.y()))) &&
                !G().cells[p.x()][p.y()].trap)
                return p;
        return QPoint(-1, -1);
    }();
    ASSERT_NE(cracked, QPoint(-1, -1));
    standBefore(cracked);
    search();
    EXPECT_EQ(forms(), Forms{text(10)});
    key(Qt::Key_Space);
    EXPECT_FALSE(cell(cracked).wall);
    EXPECT_TRUE(cell(cracked).passable);
    step();
    EXPECT_EQ(QPoint(g.plx, g.ply), cracked);
    // Pushed down, it is searched as the floor it now is.
    key(Qt::Key_Down);
    ASSERT_TRUE(settle());
    search();
    EXPECT_EQ(forms(), Forms{entry(79, 80)});

    // The mire and the war horn, searched, say what they are.
    for (auto [words, n] : {std::pair{"ShowChoice 15,mire;", 15}, std::pair{"ShowChoice 19,horn;", 19}}) {
        const auto at = scriptedWith(QLatin1String(words));
        ASSERT_EQ(at.size(), 1u) << words;
        standBefore(at.front());
        search();
        EXPECT_EQ(forms(), Forms{text(n)}) << words;
    }

    // The scholar's table: its words slip away from a plain mind; a clever one
    // learns Insight, once, and is not told the words slipped away.
    const auto tables = scriptedWith(QStringLiteral("UnlockCard 26;"));
    ASSERT_EQ(tables.size(), 1u);
    standBefore(tables.front());
    g.player.bint = 5;
    defineparbonuses();
    watch();
    use();
    EXPECT_EQ(forms(), Forms{text(9)});
    EXPECT_TRUE(observed().cards.empty());
    g.player.bint = 30;
    defineparbonuses();
    use();
    EXPECT_EQ(forms(), Forms{});
    EXPECT_EQ(observed().cards, (std::vector<std::pair<bool, int>>{{true, 26}}));
    watch();
    use();
    EXPECT_EQ(forms(), Forms{});
    EXPECT_TRUE(observed().cards.empty());

    // The waystone's script carries the player to the east room; the cell it
    // lands on is not used.
    const auto ports = cellsWhere([](const lcell& c) { return c.trap && c.traptype == 8; });
    ASSERT_EQ(ports.size(), 1u);
    const QPoint landing(cell(ports.front()).doorno, cell(ports.front()).chestno);
    place(landing, 0);
    ASSERT_TRUE(cell({landing.x() + 1, landing.y()}).passable);
    step();
    const QPoint before(g.plx, g.ply);
    ASSERT_TRUE(fileExists(gamePath(QStringLiteral("levels/startmap/script_%1_%2.txt").arg(before.x() + 1).arg(before.y()))));
    step();
    EXPECT_NE(QPoint(g.plx, g.ply), QPoint(before.x() + 1, before.y()));
    EXPECT_EQ(g.lookside, 3);
    EXPECT_FALSE(g.minimapc[g.plx][g.ply]);
    EXPECT_EQ(forms(), Forms{});
    EXPECT_TRUE(observed().battles.empty());
    EXPECT_EQ(observed().kills, 0);
    noErrors();
}

// The Black Mire's "Step back" puts the player back on the cell he came onto
// the mire from, from each side, walking on or backing with S; the jump brings
// neither the question nor a battle, and no step onto the mire meets one.
TEST_F(StartMapGlTest, MireStepBackReturnsToTheCellLeft)
{
    newGame();
    forms();
    GameState& g = G();
    // The mire: the cell whose script asks its question.
    const std::vector<QPoint> mires = scriptedWith(QStringLiteral("ShowChoice 15,mire;"));
    ASSERT_EQ(mires.size(), 1u);
    const QPoint mire = mires.front();
    const Form question = text(15, rfc_choice);
    auto towards = [](int look) {
        int32_t dx = 0, dy = 0;
        lookToStep(look, dx, dy);
        return QPoint(dx, dy);
    };
    auto onQuestion = [&] {
        ASSERT_TRUE(formShown());
        EXPECT_EQ((Form{g.rf_ttl_text, g.rf_main_text, g.rf_case, g.rf_type}), question);
        EXPECT_TRUE(g.gbtnv[41].visible);
    };
    auto stepBack = [&](QPoint expected, int look) {
        click(41);
        EXPECT_EQ(forms(), Forms{text(16)});
        EXPECT_EQ(QPoint(g.plx, g.ply), expected);
        EXPECT_EQ(g.lookside, look);
        ASSERT_TRUE(settle());
        EXPECT_EQ(forms(), Forms{});
        EXPECT_TRUE(observed().battles.empty());
        EXPECT_EQ(observed().kills, 0);
    };

    // Onto a cell by a step of its own, from any open cell next to it but the mire.
    auto enter = [&](QPoint to) {
        for (int look = 0; look < 4; ++look) {
            const QPoint from = to - towards(look);
            if (from == mire || !cell(from).passable || cell(from).wall || cell(from).trap)
                continue;
            place(from, look);
            step();
            forms();
            ASSERT_EQ(QPoint(g.plx, g.ply), to);
            return;
        }
        FAIL() << "no way onto " << to.x() << "," << to.y();
    };

    // side: the way from the cell beside the mire onto it.
    for (int side = 0; side < 4; ++side)
        for (bool backing : {false, true}) {
            SCOPED_TRACE(testing::Message() << "side " << side << (backing ? ", backing" : ", walking"));
            const QPoint beside = mire - towards(side);
            enter(beside);
            const int facing = backing ? (side + 2) % 4 : side;
            place(beside, facing);
            // The draw would meet a monster on a cell without an event.
            script({0});
            watch();
            key(backing ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_TRUE(settle());
            ASSERT_EQ(QPoint(g.plx, g.ply), mire);
            EXPECT_TRUE(observed().battles.empty());
            onQuestion();
            if (side == 0 && !backing)
                shot("mire");
            stepBack(beside, facing);
            script({});
        }

    // Asked from beside the mire (used ahead), he stays where he stands.
    enter(mire - towards(1));
    place(mire - towards(1), 1);
    key(Qt::Key_Space);
    onQuestion();
    stepBack(mire - towards(1), 1);

    // With no cell noted (a game saved before the cells beside the mire noted
    // one), the cell behind his facing.
    for (int look = 0; look < 4; ++look) {
        SCOPED_TRACE(testing::Message() << "facing " << look);
        g.iv[70] = g.iv[71] = 0;
        place(mire, look);
        ActivateCell(mire.x(), mire.y());
        onQuestion();
        stepBack(mire - towards(look), look);
    }
    noErrors();
}

} // namespace
