/*
 * Tests for the keyboard and mouse handlers: FormKeyPress for typed characters, FormKeyUp for game
 * keys, GLSceneViewer1DblClick, and the GeneralMouse* handlers. Each mode set in the game state
 * decides which inputs act. The tests also check the random draw made by every key event, the
 * double-click quarters, name entry into a form, the developer keys, the F12 dumps, the main menu
 * toggle, the press and release of buttons, clicks in the item and spell lists, and the tooltips
 * and hover sound. Message boxes are captured so their texts can be compared.
 */
#include "game/input.h"

#include "inputfakes.h"
#include "platform/forms/guard.h"
#include "platform/scene/fonts.h"
#include "platform/scene/scene.h"
#include "ui/hud.h"
#include "world/levelscene.h"
#include "world/loaderhud.h"

#include <QFile>

#include <functional>
#include <stdexcept>

using namespace mf;

namespace {

class InputHandlersTest : public mf::test::InputTest {
protected:
    InputHandlersTest()
    {
        // Each message box is kept in boxes and also recorded as box(text) among the effects, so
        // an Action predicate can detect it, as F7 does with the battle error.
        forms::setMessageHook([this](const QString& m) {
            boxes << m;
            rec(QStringLiteral("box(%1)").arg(m));
        });
    }
    QStringList boxes;
};

// What each input does, told apart by the state or call it leaves behind.
struct Action {
    const char* name;
    std::function<void()> run;
    // Receives the effects recorded during run and a copy of the state taken before it, and tells
    // whether the input had its effect.
    std::function<bool(const QStringList& effects, const GameState& before)> acted;
};

// Walking forward or back changes plx on the level makeLevel builds.
bool moved(const QStringList&, const GameState& b) { return G().plx != b.plx; }
bool turned(const QStringList&, const GameState& b) { return G().lookside != b.lookside; }

TEST_F(InputHandlersTest, ModesGateTheKeysAndTheDoubleClick)
{
    // Cyrillic letters count as well: ц moves and в turns. Space activates the cell in front, (3,
    // 2), on this level.
    const std::vector<Action> actions = {
        {"W", [] { FormKeyPress(QChar(u'w')); }, moved},
        {"S", [] { FormKeyPress(QChar(u'S')); }, moved},
        {"A", [] { FormKeyPress(QChar(u'a')); }, turned},
        {"D", [] { FormKeyPress(QChar(u'\u0432')); }, turned},
        {"Ц", [] { FormKeyPress(QChar(u'\u0446')); }, moved},
        {"Up", [] { FormKeyUp(GameKey::Up, false); }, moved},
        {"Space", [] { FormKeyUp(GameKey::Space, false); },
         [](const QStringList& c, const GameState&) { return c.contains("ActivateCell(3,2)"); }},
        {"Esc", [] { FormKeyUp(GameKey::Escape, false); },
         [](const QStringList&, const GameState& b) { return G().mmmode != b.mmmode; }},
        {"Tab", [] { FormKeyUp(GameKey::Tab, false); },
         [](const QStringList&, const GameState& b) { return G().invmode != b.invmode; }},
        {"F7", [] { FormKeyUp(GameKey::F7, false); },
         // No monster fits this level: the battle says it cannot start.
         [](const QStringList& c, const GameState&) { return c.contains("box(Error starting battle.)"); }},
        {"dbl", [] { GLSceneViewer1DblClick(); }, moved},
    };
    struct Mode {
        const char* name;
        void (*set)();
        // The letters follow the order of actions: for the item list, W, S and ц still walk, Esc,
        // Tab and F7 act, and turning, Up, Space and the double-click do nothing.
        const char* acts; // one letter per action above
    } modes[] = {
        {"exploring", [] {}, "11111111111"},
        {"main menu", [] { G().mmmode = true; G().gmmode = false; }, "00000001010"},
        {"main menu over its level", [] { G().mmmode = true; G().mapid = "mm_map"; }, "00000000010"},
        {"character screen", [] { G().invmode = true; }, "00000001110"},
        {"battle", [] { G().btlmode = true; }, "00000000110"},
        {"item list", [] { G().itemlistmode = true; }, "11001001110"},
        {"message form", [] { G().rqform = true; G().rf_case = 1; }, "00000000110"},
        {"character creation", [] { G().chargen = true; }, "11111111011"},
        {"level loading", [] { G().lip = true; }, "00000000000"},
        {"starting up", [] { G().loadinprogress = true; }, "00000000000"},
    };
    for (const Mode& m : modes) {
        for (std::size_t a = 0; a < actions.size(); ++a) {
            SCOPED_TRACE(std::string(m.name) + " / " + actions[a].name);
            resetGameState();
            makeLevel();
            // mx = 400 is in the middle half of the screen, so a double-click steps forward rather
            // than turning.
            G().mx = 400;
            G().tsb = 0;
            m.set();
            watch();
            script({}, 50); // never an encounter
            // A full copy of the state, taken after the mode is set, for the predicates to compare
            // against.
            const GameState before = G();
            actions[a].run();
            EXPECT_EQ(actions[a].acted(effects(), before), m.acts[a] == '1');
        }
    }
}

TEST_F(InputHandlersTest, EveryKeyEventDrawsOnceExceptWhileLoading)
{
    GameState& g = G();
    g.tsb = 7;
    g.rqform = true; // nothing acts, the draws still happen
    ScriptedRandom* r = script({});
    // Even with a form open, where no key acts, each of the three key events draws once from a
    // range of 113 and sets intren.
    FormKeyPress(QChar(u'x'));
    FormKeyUp(GameKey::Other, false);
    FormKeyUp(GameKey::F9, false);
    EXPECT_EQ(r->ranges(), std::vector<int32_t>({113, 113, 113}));
    EXPECT_TRUE(g.intren);

    // Double-click: only the step in the middle half draws.
    g.rqform = false;
    g.mx = 10;
    // mx = 10 lies in the left quarter, so the click turns, and the count stays at 3.
    GLSceneViewer1DblClick();
    EXPECT_EQ(r->ranges().size(), 3u);

    g.intren = false;
    watch();
    // While loading, not one key or double-click draws, records an effect or sets intren.
    g.lip = true;
    FormKeyPress(QChar(u'w'));
    FormKeyUp(GameKey::F7, false);
    GLSceneViewer1DblClick();
    EXPECT_EQ(r->ranges().size(), 3u);
    EXPECT_FALSE(g.intren);
    EXPECT_TRUE(effects().isEmpty());
}

TEST_F(InputHandlersTest, DoubleClickQuartersCompareInRealNumbers)
{
    struct Case {
        int width, mx;
        // Below W/4 the click turns left (lookside 3), above 3W/4 it turns right (lookside 1), and
        // otherwise the player steps from x = 2 to 3. For W = 800, 200 and 600 are both in the
        // middle.
        int lookside, plx;
    } cases[] = {
        {800, 199, 3, 2}, {800, 200, 0, 3}, {800, 600, 0, 3}, {800, 601, 1, 2},
        // W/4 is 200.25: 200 is still in the left quarter, 601 in the right one.
        {801, 200, 3, 2}, {801, 201, 0, 3}, {801, 600, 0, 3}, {801, 601, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.mx);
        makeLevel();
        G().scrn.Width = c.width;
        G().mx = c.mx;
        script({}, 50);
        GLSceneViewer1DblClick();
        EXPECT_EQ(G().lookside, c.lookside);
        EXPECT_EQ(G().plx, c.plx);
    }
}

TEST_F(InputHandlersTest, NameEntryTakesPrintableCharactersAndEnterCR)
{
    GameState& g = G();
    g.rqform = true;
    g.rf_case = rfc_name;
    // Printable characters of any script are accepted, including the space, ! and é.
    const QString typed = QStringLiteral("Wa \u0426\u0444!\u00e9");
    for (QChar c : typed)
        FormKeyPress(c);
    // Control characters, C0 and C1 alike and DEL among them, are left out of the name.
    for (char16_t c : {u'\x1b', u'\t', u'\b', u'\x01', u'\n', u'\x7f', u'\x85', u'\x9f'})
        FormKeyPress(QChar(c));
    FormKeyPress(QChar(u'\r'));
    EXPECT_EQ(g.rf_main_text, typed + QStringLiteral("\r"));
    // W typed into the name does not walk, M does not toggle the minimap.
    FormKeyPress(QChar(u'm'));
    EXPECT_EQ(g.plx, 2);
    EXPECT_TRUE(g.showmm);

    // A single Backspace empties the whole name, Enter's CR included.
    FormKeyUp(GameKey::Backspace, false);
    EXPECT_TRUE(g.rf_main_text.isEmpty());

    // Typing past the longest name is ignored, Enter's CR still comes; a
    // character of two units goes in whole or not at all.
    const QString full(kMaxNameLength, QChar(u'\u0416'));
    for (QChar c : full + QStringLiteral("xyz"))
        FormKeyPress(c);
    FormKeyPress(QChar(u'\r'));
    EXPECT_EQ(g.rf_main_text, full + QStringLiteral("\r"));
    // A character outside the basic plane takes two UTF-16 units. With one unit of room neither
    // goes in; with two, both do.
    const QString wide = QString::fromUcs4(U"\U0001D11E");
    for (int room : {1, 2}) {
        g.rf_main_text = QString(kMaxNameLength - room, QChar(u'a'));
        for (QChar c : wide)
            FormKeyPress(c);
        EXPECT_EQ(g.rf_main_text.size(), room == 2 ? kMaxNameLength : kMaxNameLength - 1) << room;
    }
    FormKeyUp(GameKey::Backspace, false);

    // Another form takes no typing and keeps its body on Backspace.
    g.rf_case = rfc_notice;
    g.rf_main_text = QStringLiteral("Found a key");
    FormKeyPress(QChar(u'x'));
    FormKeyUp(GameKey::Backspace, false);
    EXPECT_EQ(g.rf_main_text, "Found a key");

    // Without a form, M toggles the minimap in any mode.
    g.rqform = false;
    g.btlmode = true;
    FormKeyPress(QChar(u'M'));
    EXPECT_FALSE(g.showmm);
}

TEST_F(InputHandlersTest, DeveloperKeys)
{
    GameState& g = G();
    g.rqform = true;
    g.btlmode = true;
    g.gmmode = true;
    g.strarr[34] = QStringLiteral("Saved");
    game.mkdir(QStringLiteral("saves"));
    // Exit at (4, 4), inside the level, so that saving the level succeeds.
    g.epx = g.epy = 4; // a level with its exit inside, as a saved level must have
    // F4 and F9 open the map editor and settings, and F8 saves, all while a battle and a form are
    // open.
    FormKeyUp(GameKey::F4, false);
    FormKeyUp(GameKey::F9, false);
    FormKeyUp(GameKey::F8, false);
    EXPECT_EQ(effects(), QStringList({"showMapEditor", "showSettings"}));
    // The game is saved, with its notice.
    EXPECT_TRUE(QFile::exists(game.path(QStringLiteral("saves/chsave1.sav"))));
    EXPECT_EQ(g.rqfpool[1].ttl_text, "Saved");

    g.rqfpool[1] = rqftp{};
    g.hardcore = true;
    // In hardcore mode F8 shows no save notice.
    FormKeyUp(GameKey::F8, false);
    EXPECT_NE(g.rqfpool[1].ttl_text, "Saved");

    // F6: a random level in place of this one, the player on its start.
    g.mapid = QStringLiteral("level1");
    FormKeyUp(GameKey::F6, false);
    EXPECT_EQ(g.mapid, "");
    // A random level is made: mapid is cleared, its size is at least 15, and the player starts on
    // its start cell facing its start direction.
    EXPECT_GE(g.dw, 15);
    EXPECT_EQ(g.plx, g.spx);
    EXPECT_EQ(g.ply, g.spy);
    EXPECT_EQ(g.lookside, g.stdx);

    // Tab with Shift does not open the character screen.
    watch();
    g.rqform = g.btlmode = false;
    g.invmode = false;
    FormKeyUp(GameKey::Tab, true);
    EXPECT_FALSE(g.invmode);
}

TEST_F(InputHandlersTest, F12ListsHandsThenForms)
{
    GameState& g = G();
    g.deck[1].name = QStringLiteral("Fireball");
    g.deck[2].name = QStringLiteral("Heal");
    // Card 1000 is a valid index, while -1 and 5000 are not and print as empty names in the dump.
    g.deck[1000].name = QStringLiteral("Last");
    for (int i = 0; i <= 5; ++i) {
        g.enemy.hand[i] = 1;
        g.player.hand[i] = 2;
    }
    g.enemy.hand[3] = -1;
    g.player.hand[4] = 5000;
    g.player.hand[5] = 1000;
    g.rf_ttl_text = QStringLiteral("T");
    g.rf_main_text = QStringLiteral("B");
    g.rf_img = QStringLiteral("img");
    g.rqfpool[1] = rqftp{true, "t1", "b1"};
    g.rqfpool[3] = rqftp{true, "t3", "b3"};
    g.rqfpool[3].img = QStringLiteral("p3");

    // With neither a battle nor a form open, F12 shows nothing.
    FormKeyUp(GameKey::F12, false);
    EXPECT_TRUE(boxes.isEmpty());

    g.btlmode = true;
    g.rqform = true;
    FormKeyUp(GameKey::F12, false);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], QStringLiteral("  e  /  p  \r\n"
                                       "0) Fireball / Heal\r\n"
                                       "1) Fireball / Heal\r\n"
                                       "2) Fireball / Heal\r\n"
                                       "3)  / Heal\r\n"
                                       "4) Fireball / \r\n"
                                       "5) Fireball / Last\r\n"));
    // The second box lists the current form as "title; body; image" and then every active pool
    // entry; entry 2, which is inactive, is left out.
    EXPECT_EQ(boxes[1], QStringLiteral("current: T; B; img\r\nt1; b1; \r\nt3; b3; p3\r\n"));
}

TEST_F(InputHandlersTest, EscapeOpensAndClosesTheMainMenu)
{
    GameState& g = G();
    g.invmode = g.itemlistmode = true;
    // Opening the menu turns off gameplay mode, the character screen and the item list.
    FormKeyUp(GameKey::Escape, false);
    EXPECT_TRUE(g.mmmode);
    EXPECT_FALSE(g.gmmode);
    EXPECT_FALSE(g.invmode);
    EXPECT_FALSE(g.itemlistmode);
    FormKeyUp(GameKey::Escape, false);
    EXPECT_FALSE(g.mmmode);
    EXPECT_TRUE(g.gmmode);
    EXPECT_FALSE(g.invmode); // the character screen is not reopened
}

TEST_F(InputHandlersTest, PressAndReleaseFindTheButtonAgain)
{
    GameState& g = G();
    // A stale button from the last move is forgotten where there is none.
    g.ab = 6;
    // With no visible button at the point, a press forgets the stale ab and starts mouse-look.
    GeneralMouseDown(400, 300);
    EXPECT_EQ(g.ab, -1);
    EXPECT_TRUE(g.mm);
    g.ab = 6;
    // The release does its own hit test and forgets ab again. It plays no sound, ends mouse-look
    // and sets intren.
    GeneralMouseUp(400, 300, MouseButton::Left);
    EXPECT_EQ(g.ab, -1);
    EXPECT_FALSE(called("DoSound"));
    EXPECT_FALSE(g.mm);
    EXPECT_TRUE(g.intren);

    for (int id : {5, 12}) {
        gamebutton& b = g.gbtnv[id];
        b.visible = true;
        b.x = b.y = 100;
        b.w = b.h = 32;
    }
    g.gbtnv[12].visible = false;
    watch();
    g.ab = -1;
    // Buttons 5 and 12 overlap, but 12 is hidden, so the press finds 5 and marks it pressed (state
    // 2). A right release over it plays the button sound.
    GeneralMouseDown(100, 100);
    EXPECT_EQ(g.ab, 5);
    EXPECT_EQ(g.gbtnv[5].state, 2);
    GeneralMouseUp(100, 100, MouseButton::Right);
    EXPECT_EQ(effects().filter("DoSound"), QStringList({"DoSound(snd_btn)"}));

    // A hand card clicks without the button sound.
    g.gbtnv[12].visible = true;
    watch();
    // Now that 12 is visible, the release finds it rather than the 5 that was pressed, and plays
    // no sound.
    GeneralMouseUp(100, 100, MouseButton::Left);
    EXPECT_EQ(g.ab, 12);
    EXPECT_FALSE(called("DoSound"));
}

TEST_F(InputHandlersTest, MouseInputDoesNothingWhileLoading)
{
    GameState& g = G();
    g.lip = true;
    g.mx = 5;
    GeneralMouseDown(10, 10);
    EXPECT_FALSE(g.mm);
    GeneralMouseMove(20, 20);
    EXPECT_EQ(g.mx, 5);
    g.mm = true;
    g.itemlistmode = true;
    g.iuc = 3;
    // Even an item-list click with an item under the cursor does nothing while loading.
    GeneralMouseUp(20, 20, MouseButton::Left);
    EXPECT_FALSE(g.mm); // mouse-look still ends with the button
    EXPECT_FALSE(g.intren);
    EXPECT_TRUE(effects().isEmpty());

    g.mm = true;
    GLSceneViewer1MouseLeave();
    EXPECT_FALSE(g.mm);
}

TEST_F(InputHandlersTest, ListClicksPickCraftAndToggle)
{
    // What each click leaves: the item in hand and whether it is in use, a
    // failed craft's notice, spell 6 switched on.
    struct Case {
        const char* what;
        bool spells, inHand;
        int iuc;
        MouseButton button;
        int pitem;
        bool inUse, notice, spellOn;
    } cases[] = {
        {"pick an item", false, false, 4, MouseButton::Left, 4, true, false, false},
        {"craft with the item in hand", false, true, 4, MouseButton::Right, 9, true, true, false},
        {"no item in hand", false, false, 4, MouseButton::Middle, 9, false, false, false},
        {"toggle a spell", true, false, 6, MouseButton::Right, 6, false, false, true},
        {"nothing under the cursor", false, true, -1, MouseButton::Left, 9, true, false, false},
        {"spell list, nothing under the cursor", true, false, -1, MouseButton::Left, 9, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeLevel();
        GameState& g = G();
        // The notice slot is cleared so only a failed craft from this click can make it active.
        g.rqfpool[1] = rqftp{};
        g.itemlistmode = true;
        g.showspell = c.spells;
        g.usepitem = c.inHand;
        g.iuc = c.iuc;
        g.pitem = 9;
        g.player.spellen[6] = false;
        // A left click takes the item under the cursor into the hand, and a right click with an
        // item in hand crafts (here failing with a notice). A middle click empties the hand, and a
        // right click on the spell list toggles that spell. With nothing under the cursor, none of
        // this changes.
        GeneralMouseUp(1, 1, c.button);
        EXPECT_EQ(g.pitem, c.pitem);
        EXPECT_EQ(g.usepitem, c.inUse);
        EXPECT_EQ(g.rqfpool[1].active, c.notice);
        EXPECT_EQ(g.player.spellen[6], c.spellOn);
    }
}

// Font metrics that fail, as the real ones may without a font.
class FailingMetrics : public scene::FontMetrics {
public:
    // Throws on every width measurement, so any hit test that measures text fails.
    int textWidth(scene::HudFont, const QString&) const override { throw std::runtime_error("no font"); }
    int lineHeight(scene::HudFont) const override { return 10; }
};

TEST_F(InputHandlersTest, MoveShowsTooltipsAndListTitles)
{
    scene::FixedFontMetrics metrics{10, 7};
    scene::setFontMetrics(&metrics);
    scene::Scene sc;
    attachWorldScene(sc);
    buildInterfaceObjects(sc);
    GameState& g = G();
    g.showtooltips = true;
    Hud& h = hud();
    // The tooltip on screen after a move, "" when none.
    const auto tip = [&] { return h.dctooltip->visible() ? g.cttt : QString(); };

    g.mx = 3;
    g.my = 4;
    // The previous position moves to mposx/mposy before the new one is stored.
    GeneralMouseMove(311, 320);
    EXPECT_EQ(g.mposx, 3);
    EXPECT_EQ(g.mposy, 4);
    EXPECT_EQ(g.mx, 311);
    EXPECT_EQ(g.my, 320);
    EXPECT_EQ(tip(), "");

    // Character-screen rectangles: strictly inside, empty texts skipped.
    g.invmode = true;
    g.cttt = QStringLiteral("old");
    g.ttam = 2;
    g.tta[0] = tooltiparea{310, 310, 350, 350, "edge"};
    g.tta[1] = tooltiparea{300, 300, 400, 400, ""};
    g.tta[2] = tooltiparea{300, 300, 400, 400, "inside"};
    g.tta[3] = tooltiparea{300, 300, 400, 400, "past ttam"};
    // (310, 320) lies on the left edge of tta[0], which is not strictly inside, and tta[1] has no
    // text. Only areas up to index ttam are tried, so tta[3] is never reached, and the result is
    // "inside".
    GeneralMouseMove(310, 320);
    EXPECT_EQ(tip(), "inside");

    // The sheet's named objects come after the rectangles.
    g.strarr[286] = QStringLiteral("Strength");
    // Placing the strength value under the cursor makes its tooltip win over the rectangle's.
    h.char_strength->setPosition(305, 315);
    h.char_strength->setText(QStringLiteral("10"));
    GeneralMouseMove(310, 320);
    EXPECT_EQ(tip(), "Strength");

    // In battle only the exploration display; in the main menu nothing.
    g.invmode = false;
    g.btlmode = true;
    g.strarr[296] = QStringLiteral("Silver keys");
    GeneralMouseMove(310, 320);
    // The character sheet is not used in battle, so nothing shows until an exploration display
    // object lies under the cursor.
    EXPECT_EQ(tip(), "");
    h.key_silver_no->setPosition(305, 315);
    h.key_silver_no->setText(QStringLiteral("3"));
    GeneralMouseMove(310, 320);
    EXPECT_EQ(tip(), "Silver keys");
    g.mmmode = true;
    GeneralMouseMove(310, 320);
    EXPECT_EQ(tip(), "");

    // A failing hit test ends the step quietly; the item list still updates.
    g.mmmode = g.btlmode = false;
    FailingMetrics failing;
    scene::setFontMetrics(&failing);
    scene::HudText* title = sc.create<scene::HudText>();
    loaderHud().ilitemtitle = title;
    g.itemlistmode = true;
    g.ilpage = 0;
    g.itemlist[2][1][0] = 4; // the slot at (196, 135)
    g.itemlist[0][0][0] = -1;
    g.itms[4].overridename = QStringLiteral("Rope");
    g.deck[4].name = QStringLiteral("Fireball");
    // The throwing metrics cannot stop the move: the item list still sets iuc and shows the item's
    // override name, or the card name when spells are shown.
    EXPECT_NO_THROW(GeneralMouseMove(196, 135));
    EXPECT_EQ(g.iuc, 4);
    EXPECT_EQ(title->text(), "Rope");
    g.showspell = true;
    GeneralMouseMove(196, 135);
    EXPECT_EQ(title->text(), "Fireball");
    // Moving to (60, 70) clears iuc to -1 and empties the title.
    GeneralMouseMove(60, 70);
    EXPECT_EQ(g.iuc, -1);
    EXPECT_TRUE(title->text().isEmpty());
    // Pointers and hooks into this test's scene are reset before the scene is destroyed.
    loaderHud().ilitemtitle = nullptr;
    scene::setFontMetrics(nullptr);
    detachInterfaceObjects();
    detachWorldScene();
}

TEST_F(InputHandlersTest, HoverSoundOnlyWhenReachingAButton)
{
    GameState& g = G();
    g.oldab = 5;
    // Leaving every button clears oldab without a sound.
    GeneralMouseMove(400, 300);
    EXPECT_EQ(g.oldab, -1);
    EXPECT_FALSE(called("DoSound"));

    gamebutton& b = g.gbtnv[7];
    b.visible = true;
    b.x = b.y = 100;
    b.w = b.h = 32;
    b.tooltip = QStringLiteral("Sheet");
    g.showtooltips = true;
    scene::FixedFontMetrics metrics;
    scene::setFontMetrics(&metrics);
    watch();
    GeneralMouseMove(100, 100);
    // Entering button 7 plays the hover sound once, and moving inside it plays nothing more; oldab
    // remembers the button and its tooltip is shown.
    GeneralMouseMove(101, 100);
    scene::setFontMetrics(nullptr);
    EXPECT_EQ(effects(), QStringList({"DoSound(snd_btnovr)"}));
    EXPECT_EQ(g.cttt, "Sheet");
    EXPECT_EQ(g.oldab, 7);
}

} // namespace
