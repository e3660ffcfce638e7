/*
 * Tests hand drawing in battle: which of a character's six hand slots ShuffleHand redraws, how
 * each draw picks a card, the frozen-hand and perk-driven replacement rolls, the player's card
 * zoom and tooltips, and the turn handling of playing, skipping, deck toggling and button clicks.
 * Each test works on the shared game state from G(), which the fixture fills with ten loaded cards
 * and a player who knows and decks cards 1 to 3. Randomness comes from a ScriptedRandom installed
 * per step, whose recorded ranges show how many draws were rolled and over what span. Card zoom is
 * observed through BattleSprites sizes, which are reset to 1x1 after each read, and message boxes
 * through a hook that logs them.
 */
#include "core/gamestate.h"
#include "core/random.h"
#include "platform/forms/guard.h"
#include "rules/battle.h"
#include "support/battlesprites.h"
#include "ui/carddesc.h"
#include "support/testgame.h"
#include "game/buttons.h"

#include <QStringList>

#include <vector>

using namespace mf;

namespace {

// Separator of 26 dashes that tooltips place between a card's name and its description.
const QString rule = QString(26, QLatin1Char('-'));

// Ten loaded cards; the player knows 1, 2 and 3 and has them all in the deck.
class HandsTest : public test::GameTest {
protected:
    HandsTest()
    {
        resetBattleHost();
        GameState& g = G();
        g.totcards = 10;
        for (int c = 0; c < 10; ++c) {
            g.deck[c].enabled = true;
            g.deck[c].name = QString("card%1").arg(c);
        }
        g.showtooltips = false;
        // Buttons 10 to 15 belong to hand slots 0 to 5; each has its own width (50 up to 55), so
        // zoom checks can tell which slot's card was scaled to twice its button.
        for (int i = 10; i <= 15; ++i) {
            g.gbtnv[i].w = 40 + i;
            g.gbtnv[i].h = 60;
        }
        character& p = g.player;
        p.name = "Hero";
        p.speed = 20;
        for (int c : {1, 2, 3}) {
            p.spellbook[c] = true;
            p.spellen[c] = true;
        }
        // Card 9 is loaded but unknown to the player, so a slot still holding 9 shows it was not
        // redrawn.
        for (int i = 0; i <= 5; ++i)
            p.hand[i] = 9;
        // A luc of -1 names no single slot to redraw; the tests below set it to a slot index to
        // redraw only that slot.
        p.luc = -1;

        // Message boxes are captured as "box " lines in log instead of being shown; the destructor
        // removes the hook so it does not outlive log.
        forms::setMessageHook([this](const QString& s) { log << "box " + s; });
        // Sprites start at 1x1, the size zoomed() treats as untouched.
        unzoom();
    }
    ~HandsTest() override { forms::setMessageHook({}); }

    // The player's hand cards drawn anew, zoomed to twice their button's size.
    QStringList zoomed()
    {
        QStringList out;
        // Any width other than 1 means the card was drawn anew since the last reset; reading also
        // resets, so consecutive calls report only new zooms.
        for (int i = 0; i <= 5; ++i)
            if (sprites.card(i).width() != 1)
                out << QString("zoom %1 %2x%3").arg(i).arg(sprites.card(i).width()).arg(sprites.card(i).height());
        unzoom();
        return out;
    }
    void unzoom()
    {
        for (int i = 0; i <= 5; ++i)
            sprites.card(i).setSize(1, 1);
    }
    test::BattleSprites sprites;

    // Installs a source that returns v's values in order and then fallback forever; the returned
    // reference lets a test read ranges(), one entry per draw with the span requested.
    ScriptedRandom& script(std::vector<int32_t> v, int32_t fallback = 0)
    {
        auto s = std::make_unique<ScriptedRandom>(std::move(v), fallback);
        ScriptedRandom* raw = s.get();
        setRandomSource(std::move(s));
        return *raw;
    }
    static std::vector<int> hand(const character& c) { return {c.hand.begin(), c.hand.end()}; }

    QStringList log;
};

TEST_F(HandsTest, WhichSlotsAreRedrawn)
{
    GameState& g = G();
    struct Case {
        int speed;
        bool keepturn, forceall;
        int luc, frozen;
        std::vector<int> want; // 9 kept, 2 redrawn
    };
    // Speed 34 redraws the whole hand and 35 keeps it; luc picks one slot to redraw even at speed
    // 35; keepturn limits a slow player to the luc slot; forceall redraws everything at any speed
    // unless the hand is frozen (e[21] set), which keeps every slot.
    for (const Case& c : std::vector<Case>{
             {34, false, false, -1, 0, {2, 2, 2, 2, 2, 2}},
             {35, false, false, -1, 0, {9, 9, 9, 9, 9, 9}},
             {35, false, false, 3, 0, {9, 9, 9, 2, 9, 9}},
             {34, true, false, 4, 0, {9, 9, 9, 9, 2, 9}},
             {50, false, true, -1, 0, {2, 2, 2, 2, 2, 2}},
             {34, false, true, 1, 2, {9, 9, 9, 9, 9, 9}},
         }) {
        g.player.speed = c.speed;
        g.keepturn = c.keepturn;
        g.player.luc = c.luc;
        g.player.e[21] = c.frozen;
        for (int i = 0; i <= 5; ++i)
            g.player.hand[i] = 9;
        // Fallback 2 is a known, decked card, so each redrawn slot takes exactly one draw.
        ScriptedRandom& r = script({}, 2);
        ShuffleHand(g.player, c.forceall);
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.keepturn << " " << c.forceall << " " << c.luc);
        EXPECT_EQ(hand(g.player), c.want);
        // luc is consumed by every shuffle, whichever branch ran.
        EXPECT_EQ(g.player.luc, -1);
        long redrawn = std::count(c.want.begin(), c.want.end(), 2);
        // A frozen hand still rolls its six freeze draws.
        const std::size_t draws = std::size_t(redrawn) + (c.frozen ? 6 : 0);
        EXPECT_EQ(r.ranges().size(), draws);
        EXPECT_EQ(zoomed().size(), redrawn); // every new player card zoomed
        log.clear();
    }
}

TEST_F(HandsTest, DrawsUntilAHitAndZoomsThePlayersNewCards)
{
    GameState& g = G();
    g.player.spellen[2] = false;
    // 0 unknown, 2 known but not in the deck, 4 unknown, then 3 hits.
    ScriptedRandom& r = script({0, 2, 4, 3, 1, 1, 1, 1, 1});
    ShuffleHand(g.player, true);
    EXPECT_EQ(hand(g.player), (std::vector<int>{3, 1, 1, 1, 1, 1}));
    // Each of the nine draws spans totcards, 10, misses included.
    EXPECT_EQ(r.ranges(), std::vector<int32_t>(9, 10));
    const QStringList z = zoomed();
    // Slot 0 uses button 10 (50x60) and slot 5 button 15 (55x60), both doubled.
    EXPECT_EQ(z.first(), "zoom 0 100x120");
    EXPECT_EQ(z.last(), "zoom 5 110x120");
}

TEST_F(HandsTest, FallbackAfterAHundredThousandMisses)
{
    GameState& g = G();
    // Known cards 3 and 7, only 7 in the deck; redraw slot 0 alone.
    g.player.spellbook.fill(false);
    g.player.spellen.fill(false);
    g.player.spellbook[3] = true;
    g.player.spellbook[7] = true;
    g.player.spellen[7] = true;
    g.player.speed = 50;
    g.player.luc = 0;
    // 100000 misses, then a hit on the last draw: the fallback still runs and
    // takes the lowest known card, in the deck or not.
    std::vector<int32_t> v(100000, 3);
    v.push_back(7);
    ScriptedRandom& r = script(v);
    ShuffleHand(g.player, false);
    EXPECT_EQ(r.ranges().size(), 100001u);
    EXPECT_EQ(g.player.hand[0], 3);
    // luc 0 with speed 50 leaves slots 1 to 5 alone.
    EXPECT_EQ(g.player.hand[1], 9);
    EXPECT_EQ(zoomed(), QStringList{"zoom 0 100x120"});
}

TEST_F(HandsTest, ASlotWithNothingToDrawStaysEmpty)
{
    GameState& g = G();
    character& en = g.enemy;
    en.name = "Ghost";
    // The enemy's only known card lies outside totcards, so no draw can hit and the fallback finds
    // nothing either.
    en.spellbook[12] = true; // not a loaded card
    for (int i = 0; i <= 5; ++i)
        en.hand[i] = 4;
    en.luc = 2;
    en.speed = 60;
    ScriptedRandom& r = script({}, 5);
    ShuffleHand(en, false);
    // Slot 2, named by luc, becomes -1 rather than keeping its old card; the other slots are
    // untouched at speed 60.
    EXPECT_EQ(hand(en), (std::vector<int>{4, 4, -1, 4, 4, 4}));
    EXPECT_EQ(r.ranges().size(), 100001u);
    // Only the player's hand is zoomed.
    EXPECT_TRUE(zoomed().isEmpty());
}

TEST_F(HandsTest, OnlyThePlayersOwnRecordIsThePlayer)
{
    GameState& g = G();
    // A monster named like the player fights with what it knows, without a deck
    // and without the player's zoom.
    character& en = g.enemy;
    en.name = g.player.name;
    // No spellen entry is set for this card, yet every draw of 5 hits: for anyone but the player,
    // knowing a card is enough.
    en.spellbook[5] = true;
    ScriptedRandom& r = script({}, 5);
    ShuffleHand(en, true);
    EXPECT_EQ(hand(en), std::vector<int>(6, 5));
    EXPECT_EQ(r.ranges().size(), 6u);
    EXPECT_TRUE(zoomed().isEmpty());

    // A copy of the player is not the player either: no zoom.
    character copy = g.player;
    script({}, 1);
    ShuffleHand(copy, true);
    EXPECT_EQ(hand(copy), std::vector<int>(6, 1));
    EXPECT_TRUE(zoomed().isEmpty());
}

TEST_F(HandsTest, FrozenHandsAndHandChaos)
{
    GameState& g = G();
    struct Case {
        int perks;
        std::vector<int32_t> rolls;
        int32_t range;
        std::vector<int> want;
    };
    // With e[21] set the hand is frozen, and forceall still rolls once per slot. The span is 10
    // per owned perk whose addcoded is 15: none gives span 0 and no change; one gives span 10,
    // where rolls 0 to 4 turn a slot into 49; two give span 20, where rolls 0 to 9 do, e.g. rolls
    // 9, 0 and 3 hit slots 0, 3 and 5.
    for (const Case& c : std::vector<Case>{
             {0, {0, 0, 0, 0, 0, 0}, 0, {9, 9, 9, 9, 9, 9}},
             {1, {0, 5, 4, 9, 1, 6}, 10, {49, 9, 49, 9, 49, 9}},
             {2, {9, 10, 19, 0, 11, 3}, 20, {49, 9, 9, 49, 9, 49}},
         }) {
        g.player.perks.fill(false);
        for (int k = 0; k < c.perks; ++k) {
            g.bperks[20 + k].addcoded = 15;
            g.player.perks[20 + k] = true;
        }
        g.player.e[21] = 1;
        for (int i = 0; i <= 5; ++i)
            g.player.hand[i] = 9;
        ScriptedRandom& r = script(c.rolls);
        ShuffleHand(g.player, true);
        EXPECT_EQ(hand(g.player), c.want) << c.perks;
        EXPECT_EQ(r.ranges(), std::vector<int32_t>(6, c.range));
    }
}

TEST_F(HandsTest, TooltipsDescribeThePlayersHand)
{
    GameState& g = G();
    g.showtooltips = true;
    g.deck[1].name = "Fireball";
    g.player.hand[3] = -1;
    g.player.e[21] = 1; // keep the hand as it is
    script({});
    // Refreshing the monster's hand writes the player's tooltips too.
    g.enemy.spellbook[0] = true;
    ShuffleHand(g.enemy, false);
    EXPECT_EQ(g.gbtnv[10].tooltip, "card9\r\n" + rule + "\r\n"); // not in the spell book: no description
    // Slot 3 holds -1, an empty slot, so the name part is empty but the separator stays.
    EXPECT_EQ(g.gbtnv[13].tooltip, "\r\n" + rule + "\r\n");
    g.player.hand[0] = 1;
    ASSERT_FALSE(ShowCardInfo(1).isEmpty());
    // Card 1 is known, so its ShowCardInfo description follows the separator.
    ShuffleHand(g.player, false);
    EXPECT_EQ(g.gbtnv[10].tooltip, "Fireball\r\n" + rule + "\r\n" + ShowCardInfo(1));

    g.showtooltips = false;
    g.player.hand[0] = 2;
    // With tooltips off the buttons keep their old text even though slot 0 now holds card 2.
    ShuffleHand(g.player, false);
    EXPECT_EQ(g.gbtnv[10].tooltip, "Fireball\r\n" + rule + "\r\n" + ShowCardInfo(1));
}

TEST_F(HandsTest, ABadDrawReportsAndKeepsTheSlot)
{
    GameState& g = G();
    g.totcards = 2000; // more than the table holds
    // 1500 lies within the span of 2000 but beyond the card table, so the draw is rejected with a
    // logged message naming the stage, character, attempt, slot and card.
    script({1500, 1, 1, 1, 1, 1});
    ShuffleHand(g.player, true);
    EXPECT_EQ(log.first(), "box Shuffle error: stage=3 (Hero, att=1, i=0, k=1500)");
    // The failed slot keeps its card 9 and is not drawn again; the next rolls go to slots 1 to 5.
    EXPECT_EQ(hand(g.player), (std::vector<int>{9, 1, 1, 1, 1, 1}));
}

TEST_F(HandsTest, PlayingACardPassesOrKeepsTheTurn)
{
    GameState& g = G();
    g.turn = 0;
    g.ia = true;
    // Without keepturn a played card hands the turn to 1 and clears ia.
    PlayerDrawCard(0);
    EXPECT_EQ(g.turn, 1);
    EXPECT_FALSE(g.ia);
    g.turn = 0;
    g.keepturn = true;
    // keepturn holds the turn for one play and is used up by it.
    PlayerDrawCard(2);
    EXPECT_EQ(g.turn, 0);
    EXPECT_FALSE(g.keepturn);
}

TEST_F(HandsTest, SkipRedrawsOnceForAFastPlayerThenPasses)
{
    GameState& g = G();
    g.player.speed = 40;
    g.turn = 0;
    ScriptedRandom& r = script({}, 3);
    // At speed 40 the first skip redraws the whole hand once and stays on the player's turn with
    // skipped set.
    SkipTurn();
    EXPECT_EQ(hand(g.player), std::vector<int>(6, 3));
    EXPECT_EQ(r.ranges().size(), 6u);
    EXPECT_EQ(g.turn, 0);
    EXPECT_TRUE(g.skipped);
    EXPECT_FALSE(g.keepturn);
    // A second skip in a row passes the turn and rolls nothing.
    SkipTurn();
    EXPECT_EQ(g.turn, 1);
    EXPECT_FALSE(g.skipped);
    EXPECT_EQ(r.ranges().size(), 6u);

    // A slow player passes at once and keeps the hand.
    g.player.speed = 20;
    g.turn = 0;
    g.ia = true;
    SkipTurn();
    EXPECT_EQ(g.turn, 1);
    EXPECT_FALSE(g.ia);
    EXPECT_EQ(r.ranges().size(), 6u);

    // A pending keepturn is used up by the press instead.
    g.turn = 0;
    g.keepturn = true;
    SkipTurn();
    EXPECT_EQ(g.turn, 0);
    EXPECT_FALSE(g.keepturn);
}

TEST_F(HandsTest, TheDeckKeepsMoreThanAThirdOfTheKnownCards)
{
    GameState& g = G();
    g.strarr[283] = "Deck";
    g.strarr[284] = "Too few cards";
    struct Case {
        int known, enabled;
        bool switchedOff;
    };
    // Switching card 0 off: with 10 known, 4 on may drop to 3 but 3 on may not drop to 2; with 50
    // known, 17 on is refused and 18 allowed; a single known card may be switched off.
    for (const Case& c : std::vector<Case>{{10, 4, true}, {10, 3, false}, {50, 17, false}, {50, 18, true},
                                           {1, 1, true}}) {
        character& p = g.player;
        p.spellbook.fill(false);
        p.spellen.fill(false);
        for (int k = 0; k < c.known; ++k) {
            p.spellbook[k] = true;
            p.spellen[k] = k < c.enabled;
        }
        // Clear the popup slot so active reflects only this case's refusal.
        g.rqfpool[1] = rqftp{};
        ToggleSpell(0);
        SCOPED_TRACE(testing::Message() << c.enabled << " of " << c.known);
        EXPECT_EQ(p.spellen[0], !c.switchedOff);
        // A refusal raises popup 1 with strarr 283 as title and 284 as text.
        EXPECT_EQ(g.rqfpool[1].active, !c.switchedOff);
        if (!c.switchedOff) {
            EXPECT_EQ(g.rqfpool[1].ttl_text, "Deck");
            EXPECT_EQ(g.rqfpool[1].main_text, "Too few cards");
        }
        // Switching on always works.
        p.spellen[c.known - 1] = false;
        ToggleSpell(c.known - 1);
        EXPECT_TRUE(p.spellen[c.known - 1]);
    }
}

TEST_F(HandsTest, HandAndSkipButtonsActOnlyOnThePlayersTurnWithNoCardInFlight)
{
    GameState& g = G();
    definebutsets();
    struct Case {
        bool btlmode;
        int turn;
        bool cimx1, cimx2;
        bool acts;
    };
    // Clicks act only in battle mode, on turn 0 and with neither cimx1 nor cimx2 set; any one of
    // these failing blocks the click.
    for (const Case& c : std::vector<Case>{{true, 0, false, false, true},
                                           {false, 0, false, false, false},
                                           {true, 1, false, false, false},
                                           {true, 0, true, false, false},
                                           {true, 0, false, true, false}}) {
        // A card played or a skip passes the turn.
        for (int id : {10, 15, 16}) {
            g.btlmode = c.btlmode;
            g.turn = c.turn;
            g.cimx1 = c.cimx1;
            g.cimx2 = c.cimx2;
            // keepturn is cleared so an acting click always passes the turn.
            g.keepturn = false;
            ClickGButton(id);
            EXPECT_EQ(g.turn, c.acts ? c.turn + 1 : c.turn)
                << id << " " << c.btlmode << c.turn << c.cimx1 << c.cimx2;
        }
    }
}

TEST_F(HandsTest, CodedPerkEffectsCountOwnedPerks)
{
    GameState& g = G();
    // Perks 0, 50 and 100 carry code 6 and perk 7 code 7; perk 50 is disabled yet still counted,
    // as the 3 below shows.
    g.bperks[0].addcoded = 6;
    g.bperks[50].addcoded = 6;
    g.bperks[50].enabled = false;
    g.bperks[100].addcoded = 6;
    g.bperks[7].addcoded = 7;
    character c;
    // A fresh character owns no perks, so the count is 0.
    EXPECT_EQ(CheckCodedPerkEff(c, 6), 0);
    c.perks[0] = c.perks[50] = c.perks[100] = c.perks[7] = true;
    EXPECT_EQ(CheckCodedPerkEff(c, 6), 3);
    EXPECT_EQ(CheckCodedPerkEff(c, 7), 1);
    // No owned perk carries code 15.
    EXPECT_EQ(CheckCodedPerkEff(c, 15), 0);
}

} // namespace
