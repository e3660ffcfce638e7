/*
 * Checks the progression rules on the shared game state. It covers experience gain with its perk
 * bonus and notice, learning a given card or searching the deck for one guided by the best skill,
 * and the full reset of a character. It also covers one level gained per CheckLevelUp call and the
 * hp and mana maxima. The fixture installs a ScriptedRandom with no values and its destructor
 * expects no recorded range, so every test also shows these rules draw no random numbers. Notices
 * are read back from the request-form pool through forms(), and card notices also set the material
 * of the hud's spellfound sprite, which the fixture creates in its own scene.
 */
#include "rules/progress.h"

#include "core/gamestate.h"
#include "core/random.h"
#include "platform/scene/scene.h"
#include "support/testgame.h"
#include "ui/hud.h"
#include "ui/requestform.h"

#include <climits>
#include <memory>
#include <vector>

namespace mf {
namespace {

class ProgressTest : public test::GameTest {
protected:
    ProgressTest()
    {
        // Progression draws nothing: any draw shows up in the recorded ranges.
        auto s = std::make_unique<ScriptedRandom>(std::vector<int32_t>{});
        // The raw pointer is kept before ownership moves into setRandomSource, so the destructor
        // can still read the recorded ranges.
        rnd = s.get();
        setRandomSource(std::move(s));

        GameState& g = G();
        g.strarr[25] = QStringLiteral("New card");
        g.strarr[33] = QStringLiteral("You learnt a card");
        g.strarr[40] = QStringLiteral("Sword");
        g.strarr[41] = QStringLiteral("Bow");
        g.strarr[42] = QStringLiteral("Armour");
        g.strarr[43] = QStringLiteral("Magic");
        g.strarr[46] = QStringLiteral("Level up");
        g.strarr[47] = QStringLiteral(" reached level ");
        g.strarr[104] = QStringLiteral("Experience");
        g.strarr[105] = QStringLiteral("Skill up");
        g.strarr[106] = QStringLiteral("Battle won");
        g.strarr[107] = QStringLiteral("Card known");

        character& p = g.player;
        p.name = QStringLiteral("Ann");
        // The player starts at level 1 needing 1000 experience, with each skill at 10 and a mana
        // maximum of 10; tests override what they need.
        p.lvl = 1;
        p.xp = 0;
        p.xpreq = 1000;
        p.sword = 10;
        p.bow = 10;
        p.magic = 10;
        p.armor = 10;
        p.manamax = 10;

        // Created in the fixture's scene so that card notices have a sprite to set their material
        // on.
        hud().spellfound = sc.create<scene::HudSprite>();
    }
    ~ProgressTest() override
    {
        EXPECT_TRUE(rnd->ranges().empty());
        // sc is destroyed after this body runs, so the hud's pointer into it is cleared first.
        hud().spellfound = nullptr;
    }

    static std::vector<rqftp> forms()
    {
        std::vector<rqftp> out;
        // Collects active forms from slot 1 up to the first inactive slot, in the order they were
        // queued.
        for (int i = 1; i <= 10000 && G().rqfpool[i].active; ++i)
            out.push_back(G().rqfpool[i]);
        return out;
    }
    static void clearForms()
    {
        // Only the active flag is cleared; the other fields of old forms stay as they were.
        for (rqftp& f : G().rqfpool)
            f.active = false;
    }
    static void givePerks(character& c, int n, int code)
    {
        // Fills perk slots 1 to n; slot 0 is left alone.
        for (int i = 1; i <= n; ++i) {
            G().bperks[i].addcoded = code;
            c.perks[i] = true;
        }
    }
    // In the search test, govskill 0, 1, 2 and 3 follow sword, bow, magic and armour, and mc is
    // compared with the player's mana maximum.
    static void setCard(int n, int govskill, int mc, bool monly = false)
    {
        card& c = G().deck[n];
        c.govskill = govskill;
        c.mc = mc;
        c.monly = monly;
    }

    ScriptedRandom* rnd = nullptr;
    scene::Scene sc;
};

TEST_F(ProgressTest, AddXPGainsTheBonusOnceAndShowsItPerPerkOnSkillNotices)
{
    struct Case {
        int reason, amount, perks, gained;
        const char *title, *text;
    };
    // The gain is the amount plus a tenth of it, added once however many code-4 perks are owned,
    // with halves going to the even neighbour: 15 gives 17, 25 gives 27, and 5 gives 5. Skill
    // notices (reasons 0, 3, 4 and 5) show the amount plus that tenth for each perk, 100 + 10 x 3
    // = 130, followed by the skill's value. The battle and card notices show the bare amount.
    const Case cases[] = {
        {0, 100, 3, 110, "Skill up: Sword", "Experience: 130\n\rSword: 12"},
        {3, 15, 1, 17, "Skill up: Bow", "Experience: 17\n\rBow: 13"},
        {4, 25, 1, 27, "Skill up: Armour", "Experience: 27\n\rArmour: 14"},  // 2.5 -> 2
        {5, 5, 1, 5, "Skill up: Magic", "Experience: 5\n\rMagic: 15"},       // 0.5 -> 0
        {5, 40, 0, 40, "Skill up: Magic", "Experience: 40\n\rMagic: 15"},
        {1, 100, 3, 110, "Battle won", "Experience: 100"},
        {2, 15, 2, 17, "Card known", "Experience: 15"},
        {2, 0, 0, 0, "Card known", "Experience: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reason " << c.reason << " amount " << c.amount);
        G().bperks = {};
        character& p = G().player;
        p.perks.fill(false);
        p.sword = 12;
        p.bow = 13;
        p.armor = 14;
        p.magic = 15;
        givePerks(p, c.perks, 4);
        // A perk of another code gives nothing.
        G().bperks[50].addcoded = 5;
        p.perks[50] = true;
        p.xp = 1000;
        clearForms();

        AddXP(c.reason, c.amount, p);

        EXPECT_EQ(p.xp, 1000 + c.gained);
        const auto f = forms();
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].ttl_text, QString::fromLatin1(c.title));
        EXPECT_EQ(f[0].main_text, QString::fromLatin1(c.text));
        EXPECT_EQ(f[0].tp, rft_ok);
        EXPECT_EQ(f[0].fcase, rfc_notice);
        EXPECT_EQ(f[0].pos, rfp_centre);
        EXPECT_TRUE(f[0].img.isEmpty());
    }
}

TEST_F(ProgressTest, AddXPCountsThePlayersPerksAndSaturates)
{
    GameState& g = G();
    // The enemy has no perks, yet 30 becomes 33: the bonus follows the player's perks whichever
    // character receives the experience.
    givePerks(g.player, 1, 4);
    g.enemy.xp = 0;
    AddXP(1, 30, g.enemy);
    EXPECT_EQ(g.enemy.xp, 33);

    g.player.xp = INT_MAX - 5;
    // INT_MAX - 5 plus 110 clamps at INT_MAX.
    AddXP(1, 100, g.player);
    EXPECT_EQ(g.player.xp, INT_MAX);
}

TEST_F(ProgressTest, AddNewCardOfAKnownCardGivesExperienceFirst)
{
    GameState& g = G();
    g.player.lvl = 3;
    g.levelsteps = 7;
    g.player.spellbook[2] = true;
    g.player.xp = 0;

    // Card 2 is already known, so the player gets level x levelsteps = 3 x 7 = 21 experience. Its
    // notice comes before the card notice with the card_xp image.
    AddNewCard(true, 2);

    EXPECT_EQ(g.player.xp, 21);
    const auto f = forms();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].ttl_text, QStringLiteral("Card known"));
    EXPECT_EQ(f[0].main_text, QStringLiteral("Experience: 21"));
    EXPECT_EQ(f[1].ttl_text, QStringLiteral("New card"));
    EXPECT_EQ(f[1].main_text, QStringLiteral("You learnt a card"));
    EXPECT_EQ(f[1].tp, rft_ok);
    EXPECT_EQ(f[1].fcase, rfc_new_card);
    EXPECT_EQ(f[1].pos, rfp_centre);
    EXPECT_EQ(f[1].img, QStringLiteral("card_xp"));
    EXPECT_EQ(hud().spellfound->materialName(), QStringLiteral("card_xp"));
}

TEST_F(ProgressTest, AddNewCardTeachesAGivenCardAndLeavesTheDeckChoiceAlone)
{
    GameState& g = G();
    g.player.spellen[6] = false;
    // The card enters the spellbook while its spellen entry stays as it was.
    AddNewCard(true, 6);
    EXPECT_TRUE(g.player.spellbook[6]);
    EXPECT_FALSE(g.player.spellen[6]);
    const auto f = forms();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].img, QStringLiteral("card_6_0"));
    EXPECT_EQ(hud().spellfound->materialName(), QStringLiteral("card_6_0"));

    // Ids off the table teach nothing and say nothing.
    clearForms();
    // Ids outside 0 to 1000 teach nothing and queue no notice.
    AddNewCard(true, 1001);
    AddNewCard(true, -2);
    EXPECT_TRUE(forms().empty());
}

TEST_F(ProgressTest, TheSearchFollowsTheBestSkillThenAnySkill)
{
    struct Case {
        const char* what;
        int sword, bow, magic, armor;
        int manamax;
        int found;  // -1: none
    };
    // Deck: 0 sword (known), 1 sword, 2 bow, 3 magic (monsters only),
    // 4 magic costing 8, 5 armour costing 3, 6 magic costing 5, 7 bow costing 3.
    const Case cases[] = {
        {"magic ties armour and wins", 12, 12, 20, 20, 10, 4},
        {"all equal: sword", 10, 10, 10, 10, 10, 1},
        {"bow", 1, 30, 2, 3, 10, 2},
        {"armour", 1, 2, 3, 30, 10, 5},
        {"dear and monster-only magic cards skipped", 1, 2, 30, 3, 8, 6},
        {"no magic card affordable: lowest of any skill", 1, 2, 30, 3, 3, 1},
        {"no skill above 0: any skill", 0, 0, 0, 0, 10, 1},
        {"nothing affordable", 10, 10, 10, 10, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState& g = G();
        g.totcards = 8;
        setCard(0, 0, 0);
        setCard(1, 0, 0);
        setCard(2, 1, 0);
        setCard(3, 2, 0, true);
        setCard(4, 2, 8);
        setCard(5, 3, 3);
        setCard(6, 2, 5);
        setCard(7, 1, 3);
        character& p = g.player;
        p.spellbook.fill(false);
        p.spellbook[0] = true;
        p.sword = c.sword;
        p.bow = c.bow;
        p.magic = c.magic;
        p.armor = c.armor;
        p.manamax = c.manamax;
        p.xp = 0;
        clearForms();

        // The search follows the highest skill, with magic winning a tie against armour and sword
        // winning when all are equal. It takes the lowest unknown card of that skill that is not
        // monster-only and whose cost is below the mana maximum: at manamax 8, card 4 costing 8 is
        // skipped for card 6 costing 5. Without such a card it falls back to the lowest affordable
        // card of any skill; with none at all it gives experience and the card_xp notice instead.
        AddNewCard(true, -1);

        const auto f = forms();
        if (c.found >= 0) {
            EXPECT_TRUE(p.spellbook[c.found]);
            int learnt = 0;
            // Card 0 was already known, so exactly one of cards 1 to 7 must be newly learnt.
            for (int n = 1; n < 8; ++n)
                learnt += p.spellbook[n];
            EXPECT_EQ(learnt, 1);
            ASSERT_EQ(f.size(), 1u);
            EXPECT_EQ(f[0].img, QStringLiteral("card_%1_0").arg(c.found));
        } else {
            ASSERT_EQ(f.size(), 2u);
            EXPECT_EQ(f[0].ttl_text, QStringLiteral("Card known"));
            EXPECT_EQ(f[1].img, QStringLiteral("card_xp"));
            // The monster-only card stays unknown.
            EXPECT_FALSE(p.spellbook[3]);
        }
    }
}

TEST_F(ProgressTest, NothingToSearchGivesExperience)
{
    GameState& g = G();
    g.player.lvl = 2;
    g.levelsteps = 5;
    // With no cards loaded, or all of them known, the search finds nothing and pays level x
    // levelsteps = 2 x 5 = 10 experience.
    for (int totcards : {0, 3}) {
        SCOPED_TRACE(totcards);
        g.totcards = totcards;
        g.player.spellbook.fill(false);
        for (int n = 0; n < totcards; ++n)
            g.player.spellbook[n] = true;
        g.player.xp = 0;
        clearForms();
        AddNewCard(true, -1);
        EXPECT_EQ(g.player.xp, 10);
        const auto f = forms();
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(f[0].main_text, QStringLiteral("Experience: 10"));
        EXPECT_EQ(f[1].img, QStringLiteral("card_xp"));
    }
}

TEST_F(ProgressTest, ResetStatsMakesAFreshCharacterThenRecomputesBonuses)
{
    GameState& g = G();
    character& p = g.player;
    // A character deep into a game.
    g.level = 5;
    p.bstr = p.bend = p.bint = p.bspd = 40;
    p.bsw = p.bbw = p.bar = p.bmg = 40;
    p.bonuspoints = 3;
    g.perkpoints = 7;
    p.xp = 90000;
    p.lvl = 9;
    p.xpreq = 256000;
    p.name = QStringLiteral("Ann");
    p.spec = 2;
    p.spellbook.fill(true);
    p.spellen.fill(false);
    for (loot& it : g.itms)
        it.count = 3;
    p.perks.fill(true);
    g.asword = g.abow = g.aarm = 11;
    g.skeys = g.gkeys = 2;
    g.levelsteps = 300;
    g.hpkept = g.mpkept = 12;
    g.battlelist.fill(4);
    g.iv.fill(9);
    g.sv.fill(QStringLiteral("x"));
    // Left alone.
    p.hp = 33;
    p.hpmax = 44;
    p.mana = 5;
    p.manamax = 6;
    p.sex = 1;
    p.luc = 3;

    // The worked-out attributes follow the new defaults at the end.
    p.strength = p.sword = -1;
    // Strength and sword are set to -1 so the test can see that the worked-out attributes are
    // recomputed from the new bases after the reset.
    ResetStats();

    // Strength 10 equals the new base, so no starting item or cleared perk adds to it here.
    EXPECT_EQ(p.strength, 10);
    EXPECT_EQ(p.sword, p.bsw);
    EXPECT_EQ(g.level, 0);
    for (int32_t v : {p.bstr, p.bend, p.bint, p.bspd, p.bsw, p.bbw, p.bar, p.bmg})
        EXPECT_EQ(v, 10);
    EXPECT_EQ(p.bonuspoints, 10);
    EXPECT_EQ(g.perkpoints, 1);
    EXPECT_EQ(p.xp, 0);
    EXPECT_EQ(p.lvl, 1);
    EXPECT_EQ(p.xpreq, 1000);
    EXPECT_EQ(p.name, QStringLiteral("Character"));
    EXPECT_EQ(p.spec, 0);
    for (int n = 0; n <= 1000; ++n) {
        // The fresh character knows cards 1, 7 and 10, has every card enabled, holds one each of
        // items 0, 4, 5 and 8 and five of item 17, and has every iv and sv entry cleared.
        EXPECT_EQ(p.spellbook[n], n == 1 || n == 7 || n == 10) << n;
        EXPECT_TRUE(p.spellen[n]) << n;
        const int held = (n == 0 || n == 4 || n == 5 || n == 8) ? 1 : n == 17 ? 5 : 0;
        EXPECT_EQ(g.itms[n].count, held) << n;
        EXPECT_EQ(g.iv[n], 0);
        EXPECT_TRUE(g.sv[n].isEmpty());
    }
    for (bool owned : p.perks)
        EXPECT_FALSE(owned);
    // Items 4, 5 and 8 start equipped as sword, bow and armour.
    EXPECT_EQ(g.asword, 4);
    EXPECT_EQ(g.abow, 5);
    EXPECT_EQ(g.aarm, 8);
    EXPECT_EQ(g.skeys, 0);
    EXPECT_EQ(g.gkeys, 0);
    EXPECT_EQ(g.levelsteps, 0);
    // The reset values are -1 for hpkept and mpkept and -2 for every battlelist entry.
    EXPECT_EQ(g.hpkept, -1);
    EXPECT_EQ(g.mpkept, -1);
    for (int32_t b : g.battlelist)
        EXPECT_EQ(b, -2);
    // Current and maximum hp and mana, sex and luck all survive the reset.
    EXPECT_EQ(p.hp, 33);
    EXPECT_EQ(p.hpmax, 44);
    EXPECT_EQ(p.mana, 5);
    EXPECT_EQ(p.manamax, 6);
    EXPECT_EQ(p.sex, 1);
    EXPECT_EQ(p.luc, 3);
    EXPECT_TRUE(forms().empty());

    // A string table with the word names the fresh character in its language.
    g.strarr[339] = QStringLiteral("\u0413\u0435\u0440\u043e\u0439");
    // A non-empty entry 339 replaces the default name "Character".
    ResetStats();
    EXPECT_EQ(p.name, QStringLiteral("\u0413\u0435\u0440\u043e\u0439"));
}

TEST_F(ProgressTest, ALevelNeedsMoreThanTheRequirement)
{
    GameState& g = G();
    character& p = g.player;
    g.perkpoints = 0;
    p.bonuspoints = 0;
    p.xp = 1000;
    // Experience equal to the requirement is not enough; it must exceed it.
    CheckLevelUp();
    EXPECT_EQ(p.lvl, 1);
    EXPECT_TRUE(forms().empty());

    p.xp = 1001;
    CheckLevelUp();
    EXPECT_EQ(p.lvl, 2);
    // The requirement doubles from 1000 to 2000 and 4 bonus points are added; no perk point comes
    // at level 2.
    EXPECT_EQ(p.xpreq, 2000);
    EXPECT_EQ(p.bonuspoints, 4);
    EXPECT_EQ(g.perkpoints, 0);
    const auto f = forms();
    ASSERT_EQ(f.size(), 3u);  // the level, then the card search's experience and card
    EXPECT_EQ(f[0].ttl_text, QStringLiteral("Level up"));
    EXPECT_EQ(f[0].main_text, QStringLiteral("Ann reached level 2"));
    EXPECT_EQ(f[0].tp, rft_ok);
    EXPECT_EQ(f[0].fcase, rfc_notice);
    // The level notice sits at the top, while the experience and card notices are centred.
    EXPECT_EQ(f[0].pos, rfp_top);
    EXPECT_EQ(f[2].fcase, rfc_new_card);
}

TEST_F(ProgressTest, ABigGainRaisesOneLevelAFrameInBattleToo)
{
    GameState& g = G();
    character& p = g.player;
    g.btlmode = true;
    g.perkpoints = 0;
    p.bonuspoints = 0;
    p.xp = 10000;
    const int expected[] = {2, 3, 4, 5, 5, 5};
    // Each call gives at most one level. The requirement doubles 1000, 2000, 4000, 8000, 16000, so
    // 10000 experience stops at level 5, and the four levels give 4 x 4 = 16 bonus points. Battle
    // mode does not hold levelling back.
    for (int lvl : expected) {
        CheckLevelUp();
        EXPECT_EQ(p.lvl, lvl);
    }
    EXPECT_EQ(p.xpreq, 16000);
    EXPECT_EQ(p.bonuspoints, 16);
    EXPECT_EQ(g.perkpoints, 1);  // level 4 only
    int levelNotices = 0;
    for (const rqftp& f : forms())
        levelNotices += f.ttl_text == QStringLiteral("Level up");
    EXPECT_EQ(levelNotices, 4);
}

TEST_F(ProgressTest, NoLevelPastASaturatedRequirement)
{
    character& p = G().player;
    p.lvl = 22;
    p.xpreq = 1500000000;
    p.xp = INT_MAX;
    // 1,500,000,000 doubled would be 3,000,000,000, so the requirement clamps at INT_MAX.
    // Experience can never exceed INT_MAX, so no later call levels again, even after more
    // experience is added.
    CheckLevelUp();
    EXPECT_EQ(p.lvl, 23);
    EXPECT_EQ(p.xpreq, INT_MAX);
    for (int i = 0; i < 3; ++i)
        CheckLevelUp();
    EXPECT_EQ(p.lvl, 23);
    AddXP(1, 1000, p);
    CheckLevelUp();
    EXPECT_EQ(p.lvl, 23);
}

TEST_F(ProgressTest, MaximaFollowEnduranceAndIntelligenceOutsideBattleOnly)
{
    GameState& g = G();
    character& p = g.player;
    p.endurance = 12;
    p.intelligence = 9;
    p.hp = 500;
    p.mana = 400;
    p.hpmax = 1;
    p.manamax = 1;

    // In battle the maxima are left unchanged.
    g.btlmode = true;
    UpdateMaxima();
    EXPECT_EQ(p.hpmax, 1);
    EXPECT_EQ(p.manamax, 1);

    g.btlmode = false;
    UpdateMaxima();
    // Outside battle, hpmax is endurance x 5, 12 x 5 = 60, and manamax is intelligence, 9. The
    // current hp 500 and mana 400 are not cut down to these maxima.
    EXPECT_EQ(p.hpmax, 60);
    EXPECT_EQ(p.manamax, 9);
    EXPECT_EQ(p.hp, 500);
    EXPECT_EQ(p.mana, 400);

    p.endurance = INT_MAX / 2;
    UpdateMaxima();
    // INT_MAX / 2 x 5 overflows, so hpmax clamps at INT_MAX.
    EXPECT_EQ(p.hpmax, INT_MAX);
}

} // namespace
} // namespace mf
