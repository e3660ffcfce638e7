/*
 * Table-driven tests of the script interpreter: each Case holds a script, a setup that writes the
 * shared GameState through G(), and a check that reads the state and the calls recorded by
 * effects() after the run. ScriptCaseTest runs setup, run and check in that order for every entry
 * of kCases and names each test instance after Case::name. The remaining tests cover arithmetic
 * and comparison tables, interpreter state carried from one run into the next, script files read
 * through the line buffer, runs started from inside a run, fault reports naming a script's origin,
 * the command name table and scene rebuilding.
 */
#include "script/script.h"

#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/errors.h"
#include "core/linebuffer.h"
#include "core/random.h"
#include "game/cells.h"
#include "platform/scene/scene.h"
#include "scriptfixture.h"
#include "world/levelscene.h"

#include <QSet>

#include <climits>
#include <functional>

using namespace mf;
using mf::test::ScriptTest;

namespace {

// Helpers read the fixture's GameState; cell and queued return references, so setups write through
// cell directly.
int32_t iv(int n) { return G().iv[n]; }
QString sv(int n) { return G().sv[n]; }
lcell& cell(int x, int y) { return G().cells[x][y]; }
const rqftp& queued(int k) { return G().rqfpool[k]; }

using Calls = QStringList;

// One scripted scenario; name also becomes the gtest parameter name, so each must be unique and
// made only of letters, digits and underscores.
struct Case {
    const char* name;
    QString script;
    std::function<void()> setup;
    // Receives the calls recorded by effects() for the run, in the order they were made.
    std::function<void(const Calls&)> check;
};

// Lets gtest print a failing Case by its name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Used by cases that need only the fixture's fresh state.
void noSetup() {}

// Scripts against the state they leave.
const Case kCases[] = {
    // The scanner.
    {"NameAloneAtTheEndIsNeverExamined", "NoSearch", noSetup,
     [](const Calls&) { EXPECT_FALSE(G().nosearch); }},
    {"NameThenSemicolonRuns", "NoSearch;", noSetup, [](const Calls&) { EXPECT_TRUE(G().nosearch); }},
    {"NameThenSpaceRuns", "NoSearch ", noSetup, [](const Calls&) { EXPECT_TRUE(G().nosearch); }},
    {"ChainedNamesRunBoth", "NoSearchKeepTurn;", noSetup,
     [](const Calls&) {
         // A name is matched as soon as its last letter is read, so KeepTurn is found right after
         // NoSearch with no separator between them.
         EXPECT_TRUE(G().nosearch);
         EXPECT_TRUE(G().keepturn);
     }},
    {"SpacesAnywhere", "Set Int 5 , 1 ;SetInt6,2;", noSetup,
     [](const Calls&) {
         // Blanks are dropped wherever they stand, so "Set Int 5 , 1" reads as SetInt 5,1, and in
         // "SetInt6,2" the 6 still splits off as the first parameter.
         EXPECT_EQ(iv(5), 1);
         EXPECT_EQ(iv(6), 2);
     }},
    {"NamesAreCaseSensitive", "setint 5,1;SETINT 6,1;", noSetup,
     [](const Calls&) {
         // Neither casing matches SetInt, so both variables stay 0.
         EXPECT_EQ(iv(5), 0);
         EXPECT_EQ(iv(6), 0);
     }},
    {"TabLosesTheStatement", "\tSetInt 5,1;SetInt 6,2;", noSetup,
     [](const Calls&) {
         // A tab is not dropped like a space, so it breaks the first name and only the second
         // statement runs.
         EXPECT_EQ(iv(5), 0);
         EXPECT_EQ(iv(6), 2);
     }},
    {"NulIsNoBlank", QStringLiteral("Set") + QChar(0) + QStringLiteral("Int 5,1;SetInt 6,2;"), noSetup,
     [](const Calls&) {
         // A NUL character inside the name breaks it the same way a tab does.
         EXPECT_EQ(iv(5), 0);
         EXPECT_EQ(iv(6), 2);
     }},
    {"StatementSplitOverLines", "SetInt 5,\r\n1;\nSetInt 6,\r2;", noSetup,
     [](const Calls&) {
         // CR and LF inside a statement are dropped, so parameters split over lines still join up.
         EXPECT_EQ(iv(5), 1);
         EXPECT_EQ(iv(6), 2);
     }},
    {"LineBreakIsNoTerminator", "SetInt 5,1\r\nSetInt 6,2;", noSetup,
     [](const Calls&) {
         // The second word is "1SetInt6": no number, so the first word's 5 stays.
         EXPECT_EQ(iv(5), 5);
         // The second SetInt is swallowed into the first statement's value word, so variable 6 is
         // never written.
         EXPECT_EQ(iv(6), 0);
     }},
    {"MissingParameterTakesTheNextStatement", "SetInt 5;NoSearch;", noSetup,
     [](const Calls&) {
         // The missing value takes the next word, "NoSearch", which is no number, so 5 carries
         // over as the value and NoSearch never runs as a command.
         EXPECT_EQ(iv(5), 5);
         EXPECT_FALSE(G().nosearch);
     }},
    {"ExtraParametersAreDropped", "SetInt 5,1,2;SetInt 6,3;", noSetup,
     [](const Calls&) {
         // The third word is read and dropped: variable 2 is not written, and the next statement
         // starts cleanly.
         EXPECT_EQ(iv(5), 1);
         EXPECT_EQ(iv(6), 3);
         EXPECT_EQ(iv(2), 0);
     }},
    {"WordThatIsNoNumberKeepsThePreviousNumber", "SetInt 7,abc;", noSetup,
     [](const Calls&) { EXPECT_EQ(iv(7), 7); }},
    {"WordRunningIntoTheEndEndsTheRun", "SetInt 1,1;SetInt 5", noSetup,
     [](const Calls&) {
         // The second statement has no semicolon before the end, so it never runs while the first
         // one already has.
         EXPECT_EQ(iv(1), 1);
         EXPECT_EQ(iv(5), 0);
     }},
    {"EmptyText", "", noSetup, [](const Calls& c) { EXPECT_TRUE(c.isEmpty()); }},

    // Parameters.
    {"ValueTargetThroughAVariable", "SetInt &5,3;", [] { G().iv[5] = 9; },
     [](const Calls&) {
         // The target &5 goes through iv[5] = 9, so variable 9 receives 3 and variable 5 keeps 9.
         EXPECT_EQ(iv(9), 3);
         EXPECT_EQ(iv(5), 9);
     }},
    {"SetStrToAVariable", "SetStr &2,hello;", noSetup, [](const Calls&) { EXPECT_EQ(sv(2), "hello"); }},
    {"SetStrLiteralTargetUsesTheLastReference", "SetStr &4,a;SetStr 2,hello;", noSetup,
     [](const Calls&) {
         // A plain number as SetStr's target does not pick string 2; the string reference left by
         // &4 is used again, so "hello" overwrites sv[4].
         EXPECT_EQ(sv(4), "hello");
         EXPECT_EQ(sv(2), "");
     }},
    // A word longer than a saved line is held as a save carries it; the cut
    // keeps a surrogate pair whole.
    {"LongTextsAreHeldAsASaveCarriesThem",
     "SetStr &1," + QString(5000, u'a') + ";Concat &2," + QString(4095, u'b') + QStringLiteral("\U0001F600") +
         "c;SetCellSprite " + QString(4100, u'd') + ";ChangeFSprite 3," + QString(4097, u'e') +
         ";SetupCell 1,1,0,1,1,1,0,0," + QString(4200, u'f') + ",-1;",
     [] { G().actcx = G().actcy = 2; },
     [](const Calls&) {
         // Words are cut to 4096 UTF-16 units: 5000 a's become 4096. For the b's, 4095 plus the
         // two-unit emoji make 4097 units, and a cut at 4096 would split the pair, so the whole
         // pair goes and 4095 b's remain.
         EXPECT_EQ(sv(1), QString(4096, u'a'));
         EXPECT_EQ(sv(2), QString(4095, u'b'));
         // Sprite names from SetCellSprite, ChangeFSprite and SetupCell are cut to the same 4096
         // units.
         EXPECT_EQ(cell(2, 2).spritename, QString(4096, u'd'));
         EXPECT_EQ(G().gfreesprite[3].name, QString(4096, u'e'));
         EXPECT_EQ(cell(1, 1).spritename, QString(4096, u'f'));
     }},
    {"ConcatReplaces", "Concat &2,&3;", [] { G().sv[2] = "old"; G().sv[3] = "x"; },
     [](const Calls&) { EXPECT_EQ(sv(2), "x"); }},
    {"WordParameterTakesTheNumberNotTheContent", "PlaySound &7;PlaySound ^pn;PlaySound snd;",
     [] { G().iv[7] = 4; },
     [](const Calls& c) { EXPECT_EQ(c, Calls({"DoSound(7)", "DoSound(^pn)", "DoSound(snd)"})); }},
    {"ItemKeyword", "SetStr &1,^aa;SetInt 2,^aa;",
     [] {
         G().usepitem = true;
         G().pitem = 5;
         G().itms[5].name = "Key";
     },
     [](const Calls&) {
         // ^aa gives the item's name in a text slot and its index 5 in a number slot.
         EXPECT_EQ(sv(1), "Key");
         EXPECT_EQ(iv(2), 5);
     }},
    {"ItemKeywordOverrideName", "SetStr &1,^aa;",
     [] {
         G().usepitem = true;
         G().pitem = 5;
         G().itms[5].name = "Key";
         // When an item has an override name, ^aa takes it instead of the plain name.
         G().itms[5].overridename = "Clef";
     },
     [](const Calls&) { EXPECT_EQ(sv(1), "Clef"); }},
    {"ItemKeywordWithoutItem", "SetStr &1,^aa;SetInt 2,^aa;", noSetup,
     [](const Calls&) {
         // With no item in use, ^aa gives "^" as text and -1 as a number.
         EXPECT_EQ(sv(1), "^");
         EXPECT_EQ(iv(2), -1);
     }},
    {"NumberKeywords",
     "SetInt 1,^sw;SetInt 2,^bw;SetInt 3,^mg;SetInt 4,^ar;SetInt 5,^tsw;SetInt 6,^tbw;SetInt 7,^tmg;"
     "SetInt 8,^tar;SetInt 9,^lookside;SetInt 10,^choice;SetInt 11,^pn;",
     [] {
         GameState& g = G();
         g.sw_ = 11, g.bw_ = 12, g.mg_ = 13, g.ar_ = 14, g.tsw = 15, g.tbw = 16, g.tmg = 17, g.tar = 18;
         g.lookside = 3, g.bchoice = 4;
     },
     [](const Calls&) {
         // ^pn stands last with the expected value 0: the player's name gives no number.
         const int want[] = {11, 12, 13, 14, 15, 16, 17, 18, 3, 4, 0};
         for (int k = 1; k <= 11; ++k)
             EXPECT_EQ(iv(k), want[k - 1]) << k;
     }},
    {"NameKeyword", "SetStr &1,^pn;", [] { G().player.name = "Ada"; },
     [](const Calls&) { EXPECT_EQ(sv(1), "Ada"); }},
    {"UnknownKeywordKeepsTheLastValue", "SetInt 3,^zz;", noSetup, [](const Calls&) { EXPECT_EQ(iv(3), 3); }},

    // Conditions.
    {"FalseIfRunsTheElse", "If 1,=,2;SetInt 1,1;Else;SetInt 2,1;EndIf;SetInt 3,1;", noSetup,
     [](const Calls&) {
         // A false If skips to the Else and runs that branch; statements after EndIf run either
         // way.
         EXPECT_EQ(iv(1), 0);
         EXPECT_EQ(iv(2), 1);
         EXPECT_EQ(iv(3), 1);
     }},
    {"TrueIfSkipsTheElse", "If 1,=,1;SetInt 1,1;Else;SetInt 2,1;EndIf;SetInt 3,1;", noSetup,
     [](const Calls&) {
         EXPECT_EQ(iv(1), 1);
         EXPECT_EQ(iv(2), 0);
         EXPECT_EQ(iv(3), 1);
         // Skipping the Else branch of a true If clears ifworked again.
         EXPECT_FALSE(G().ifworked);
     }},
    {"NoNesting", "If 1,=,1;If 1,=,2;SetInt 3,1;EndIf;Else;SetInt 2,1;EndIf;", noSetup,
     [](const Calls&) {
         // The inner false If skips to the first EndIf. The last If was false, so the following
         // Else does nothing and SetInt 2,1 runs.
         EXPECT_EQ(iv(3), 0);
         EXPECT_EQ(iv(2), 1);
     }},
    {"SkipComparesWholeWords", "If 1,<>,1;NoSearch EndIf;KeepTurn;EndIf;SetInt 1,1;", noSetup,
     [](const Calls&) {
         // With blanks dropped, "NoSearch EndIf" is the single word NoSearchEndIf, not EndIf, so
         // the skip passes it and KeepTurn and stops only at the next EndIf.
         EXPECT_FALSE(G().nosearch);
         EXPECT_FALSE(G().keepturn);
         EXPECT_EQ(iv(1), 1);
     }},
    {"ElseOutsideATrueIfDoesNothing", "Else;SetInt 1,1;EndIf;", noSetup,
     [](const Calls&) { EXPECT_EQ(iv(1), 1); }},
    {"StrayElseActsWhenTheLastScriptEndedInATrueIf", "Else;SetInt 1,1;EndIf;SetInt 2,1;",
     [] { G().ifworked = true; },
     [](const Calls&) {
         // ifworked left true by an earlier script makes this Else skip to EndIf, and the flag is
         // then cleared.
         EXPECT_EQ(iv(1), 0);
         EXPECT_EQ(iv(2), 1);
         EXPECT_FALSE(G().ifworked);
     }},
    {"FalseIfWithoutEndIfEndsTheRun", "If 1,=,2;SetInt 1,1;", noSetup,
     [](const Calls&) { EXPECT_EQ(iv(1), 0); }},
    {"UnknownOperatorIsFalse", "If 1,=>,1;SetInt 1,1;EndIf;", noSetup,
     [](const Calls&) { EXPECT_EQ(iv(1), 0); }},

    // Variables.
    {"RandomDraws", "Random &1,6;Random &2,-3;Random &3,0;",
     [] { setRandomSource(std::make_unique<ScriptedRandom>(std::vector<int32_t>{4, 7, 7})); },
     [](const Calls&) {
         // The source hands out 4, 7, 7 and records each range it was given: a range of 6 keeps
         // the draw 4, while ranges -3 and 0 give 0 although 7 was drawn.
         EXPECT_EQ(iv(1), 4);
         EXPECT_EQ(iv(2), 0);
         EXPECT_EQ(iv(3), 0);
         auto& r = dynamic_cast<ScriptedRandom&>(randomSource());
         EXPECT_EQ(r.ranges(), (std::vector<int32_t>{6, -3, 0}));
     }},
    {"GetItemCount", "GetItemCount 20,5;", [] { G().itms[5].count = 3; },
     [](const Calls&) { EXPECT_EQ(iv(20), 3); }},
    {"ReadPlayerParam", "ReadPlayerParam 1,&4;ReadPlayerParam 11,5;ReadPlayerParam 9,&6;ReadPlayerParam 12,7;",
     [] {
         // Parameter 1 reads strength, 11 reads lvl and 9 reads hpmax; 12 reads nothing, so iv[7]
         // keeps 99.
         G().player.strength = 8;
         G().player.lvl = 3;
         G().player.hpmax = 40;
         G().iv[7] = 99;
     },
     [](const Calls&) {
         EXPECT_EQ(iv(4), 8);
         EXPECT_EQ(iv(5), 3);
         EXPECT_EQ(iv(6), 40);
         EXPECT_EQ(iv(7), 99);
     }},
    {"PlayerParamTargetsAreNumberTargets", "ReadPlayerParam 1,4;", [] { G().player.strength = 6; },
     [](const Calls&) { EXPECT_EQ(iv(4), 6); }},

    // Cells.
    {"SetupCellMakesALockedDoor", "SetupCell 3,4,0,0,1,1,1,2,0,-1;",
     [] { cell(3, 4).spritename = "statue"; cell(3, 4).floor = false; },
     [](const Calls&) {
         // The parameters map as x 3, y 4, wall 0, passable 0, floor 1, ceil 1, kind 1 (a door,
         // which clears the chest), power 2, sprite "0" and text id -1.
         const lcell& c = cell(3, 4);
         EXPECT_FALSE(c.wall);
         EXPECT_FALSE(c.passable);
         EXPECT_TRUE(c.floor);
         EXPECT_TRUE(c.ceil);
         EXPECT_TRUE(c.door);
         EXPECT_FALSE(c.chest);
         EXPECT_EQ(c.power, 2);
         EXPECT_EQ(c.spritename, "0");
         EXPECT_EQ(c.textid, -1);
     }},
    {"SetupCellNegativeKindKeepsDoorAndChest", "SetupCell 3,4,0,1,1,1,-1,0,lamp,7;",
     [] { cell(3, 4).door = true; cell(3, 4).chest = true; },
     [](const Calls&) {
         // Kind -1 keeps both the door and the chest as they were.
         EXPECT_TRUE(cell(3, 4).door);
         EXPECT_TRUE(cell(3, 4).chest);
         EXPECT_EQ(cell(3, 4).spritename, "lamp");
         EXPECT_EQ(cell(3, 4).textid, 7);
     }},
    {"SetupCellChestKind", "SetupCell 3,4,0,1,1,1,5,1,0,0;", [] { cell(3, 4).door = true; },
     [](const Calls&) {
         // Kind 5 sets the chest and clears the door.
         EXPECT_FALSE(cell(3, 4).door);
         EXPECT_TRUE(cell(3, 4).chest);
     }},
    {"SetupCellWritesFieldsAsItReadsThem", "SetupCell 3,4,1,1,0,0,2,&2000,lamp,7;SetInt 1,1;",
     [] { cell(3, 4).power = 9; },
     [](const Calls&) {
         // The out-of-table &2000 fails the step after wall, passable, floor, ceil and kind were
         // already written; power keeps 9, the sprite is never written, and the run goes on with
         // SetInt 1,1.
         const lcell& c = cell(3, 4);
         EXPECT_TRUE(c.wall);
         EXPECT_TRUE(c.passable);
         EXPECT_FALSE(c.floor);
         EXPECT_TRUE(c.chest);
         EXPECT_EQ(c.power, 9);
         EXPECT_EQ(c.spritename, "0");
         EXPECT_EQ(iv(1), 1);
     }},
    {"Events", "SetupEvent 2,2,9,101,7;GetEventState 2,2,1;GetEventType 2,2,2;GetEventState 3,3,3;", noSetup,
     [](const Calls&) {
         // GetEventState gives 1 for the trap cell 2,2 and 0 for 3,3, where no event was set;
         // GetEventType gives the trap type 9.
         const lcell& c = cell(2, 2);
         EXPECT_TRUE(c.trap);
         EXPECT_EQ(c.traptype, 9);
         EXPECT_EQ(c.doorno, 101);
         EXPECT_EQ(c.chestno, 7);
         EXPECT_EQ(iv(1), 1);
         EXPECT_EQ(iv(2), 9);
         EXPECT_EQ(iv(3), 0);
     }},
    {"WallsAndPassability", "ToggleWall 1,1;ToggleWall 0,1;RemoveWall 0,2;GetPassable 1,1,1;GetPassable 0,1,2;",
     noSetup,
     [](const Calls&) {
         // ToggleWall flips a cell's wall and its passability together, and GetPassable writes 1
         // or 0 into the target variable.
         EXPECT_TRUE(cell(1, 1).wall);
         EXPECT_FALSE(cell(1, 1).passable);
         EXPECT_FALSE(cell(0, 1).wall);
         EXPECT_TRUE(cell(0, 1).passable);
         EXPECT_FALSE(cell(0, 2).wall);
         EXPECT_TRUE(cell(0, 2).passable);
         EXPECT_EQ(iv(1), 0);
         EXPECT_EQ(iv(2), 1);
     }},
    {"ActiveCellCommands", "RemoveThisWall;MakeThisUnpassable;SetCellSprite lever;",
     [] { G().actcx = 0, G().actcy = 3; },
     [](const Calls&) {
         // These commands act on the active cell actcx, actcy rather than on parameters.
         EXPECT_FALSE(cell(0, 3).wall);
         EXPECT_FALSE(cell(0, 3).passable);
         EXPECT_EQ(cell(0, 3).spritename, "lever");
     }},
    {"RemoveThisSpriteMakeThisPassable", "RemoveThisSprite;MakeThisPassable;",
     [] { G().actcx = 0, G().actcy = 3; cell(0, 3).spritename = "statue"; },
     [](const Calls&) {
         // RemoveThisSprite sets the name back to "0", and MakeThisPassable leaves the wall as it
         // was.
         EXPECT_TRUE(cell(0, 3).passable);
         EXPECT_TRUE(cell(0, 3).wall);
         EXPECT_EQ(cell(0, 3).spritename, "0");
     }},

    // The player.
    {"Teleport", "Teleport 3,4,1;", noSetup,
     [](const Calls&) {
         // Teleport sets port, while JumpTo clears it; both set the position and the facing.
         EXPECT_EQ(G().plx, 3);
         EXPECT_EQ(G().ply, 4);
         EXPECT_EQ(G().lookside, 1);
         EXPECT_TRUE(G().port);
     }},
    {"JumpTo", "JumpTo 3,4,2;", [] { G().port = true; },
     [](const Calls&) {
         EXPECT_EQ(G().plx, 3);
         EXPECT_EQ(G().ply, 4);
         EXPECT_EQ(G().lookside, 2);
         EXPECT_FALSE(G().port);
     }},
    {"TeleportSetsXBeforeReadingY", "Teleport 3,&2000,1;", noSetup,
     [](const Calls&) {
         // The out-of-table y fails the step after x was set: y stays 2, and neither the facing
         // nor port is written.
         EXPECT_EQ(G().plx, 3);
         EXPECT_EQ(G().ply, 2);
         EXPECT_EQ(G().lookside, 0);
         EXPECT_FALSE(G().port);
     }},
    {"TeleportOutsideTheLevelFails", "Teleport 6,1,1;Teleport 1,6,1;", noSetup,
     [](const Calls&) {
         // 6 lies outside 0..5, so both steps fail and the player stays at 1,2.
         EXPECT_EQ(G().plx, 1);
         EXPECT_EQ(G().ply, 2);
     }},
    // A facing is a number of quarter turns: it goes round like a turn does.
    {"FacingGoesRound", "Teleport 3,4,7;SetInt 1,^lookside;JumpTo 1,1,-1;SetInt 2,^lookside;Teleport 2,2,-6;"
                        "SetInt 3,^lookside;JumpTo 2,2,2147483647;SetInt 4,^lookside;Teleport 2,3,4;",
     noSetup,
     [](const Calls&) {
         // Facings reduce modulo 4 into 0..3: 7 gives 3, -1 gives 3, -6 gives 2, 2147483647 gives
         // 3, and 4 gives 0.
         EXPECT_EQ(iv(1), 3);
         EXPECT_EQ(iv(2), 3);
         EXPECT_EQ(iv(3), 2);
         EXPECT_EQ(iv(4), 3);
         EXPECT_EQ(G().lookside, 0);
     }},

    // Free sprites.
    {"FreeSprites",
     "ChangeFSprite 3,torch;SetFSpritePos 3,10,20,30;SetFSpriteState 3,1;GetFSpriteState 3,9;"
     "CompareFSprite 3,torch,10;CompareFSprite 3,Torch,11;SetFSpriteState 4,0;GetFSpriteState 4,12;",
     [] { G().gfreesprite[4].enabled = true; },
     [](const Calls&) {
         // CompareFSprite matches the name case-sensitively, so torch gives 1 and Torch gives 0;
         // SetFSpriteState 4,0 turns off a sprite that was enabled.
         const freesprite& s = G().gfreesprite[3];
         EXPECT_EQ(s.name, "torch");
         EXPECT_EQ(s.x, 10);
         EXPECT_EQ(s.y, 20);
         EXPECT_EQ(s.z, 30);
         EXPECT_TRUE(s.enabled);
         EXPECT_EQ(iv(9), 1);
         EXPECT_EQ(iv(10), 1);
         EXPECT_EQ(iv(11), 0);
         EXPECT_EQ(iv(12), 0);
     }},

    // Routines of the rest of the game.
    {"BattleItemsCards", "AddToBattleList -1;AddToBattleList 3;AddItem 5,-2;UnlockCard -1;UnlockCard 12;",
     [] {
         G().itms[5].count = 3;
         G().itms[5].lb_crd = -1; // teaches no card
     },
     [](const Calls& c) {
         // Only AddToBattleList records a call; AddItem 5,-2 takes the count from 3 to 1.
         EXPECT_EQ(c, Calls({"AddToBL(-1)", "AddToBL(3)"}));
         EXPECT_EQ(G().itms[5].count, 1);
         EXPECT_TRUE(G().player.spellbook[12]);
         // Their notices in turn: the item, then the two cards.
         QStringList notices;
         // Walks the notice pool from slot 1 up to the first inactive slot, leaving out fcase 1
         // entries.
         for (int k = 1; queued(k).active; ++k)
             if (queued(k).fcase != 1)
                 notices << QStringLiteral("%1:%2").arg(queued(k).fcase).arg(queued(k).img);
         ASSERT_EQ(notices.size(), 3) << notices.join(' ').toStdString();
         EXPECT_EQ(notices[0], "99:itm_5");
         // The card that UnlockCard -1 gives is not fixed by the test, only that it brings a card
         // notice.
         EXPECT_TRUE(notices[1].startsWith("5:card_"));
         EXPECT_EQ(notices[2], "5:card_12_0");
     }},
    {"SwapCardForThePlayer", "SwapCard 2,12;", [] { G().cside = 0; },
     [](const Calls&) {
         // cside 0 puts the card into the player's hand at slot 2, and cside 1 puts it into the
         // enemy's.
         EXPECT_EQ(G().player.hand[2], 12);
         EXPECT_EQ(G().enemy.hand[2], 0);
     }},
    {"SwapCardForTheMonster", "SwapCard 2,12;", [] { G().cside = 1; },
     [](const Calls&) {
         EXPECT_EQ(G().player.hand[2], 0);
         EXPECT_EQ(G().enemy.hand[2], 12);
     }},
    {"Perks", "UnlockPerk 3;PerkUnlocked 3,&6;PerkUnlocked 4,7;", [] { G().iv[7] = 5; },
     [](const Calls&) {
         // PerkUnlocked writes 1 or 0 into either kind of target, so iv[7] goes from 5 to 0 for
         // the locked perk 4; unlocking queues exactly one notice.
         EXPECT_TRUE(G().player.perks[3]);
         EXPECT_EQ(iv(6), 1);
         EXPECT_EQ(iv(7), 0);
         EXPECT_TRUE(queued(1).active);
         EXPECT_EQ(queued(1).ttl_text, "Perk");
         EXPECT_EQ(queued(1).main_text, "New perk: Luck");
         EXPECT_EQ(queued(1).fcase, 1);
         EXPECT_FALSE(queued(2).active);
     }},
    // No menu level in this folder: the level is cleared and the menu comes up
    // over it, and the failed load ends the step.
    // Said in a battle (a card's script, a question over it), the death ends
    // the battle too: nothing waits in the queue, nothing carries over.
    {"KillPlayer", "KillPlayer;",
     [] {
         cell(2, 2).wall = true;
         G().btlmode = true;
         G().battlelist[0] = 3;
         G().hpkept = 20;
     },
     [](const Calls&) {
         // The menu is up, the level's walls are gone, and battle mode, the battle queue and the
         // kept hit points are all reset.
         EXPECT_TRUE(G().mmmode);
         EXPECT_FALSE(G().gmmode);
         EXPECT_FALSE(cell(2, 2).wall);
         EXPECT_FALSE(G().btlmode);
         EXPECT_EQ(G().battlelist[0], -2);
         EXPECT_EQ(G().hpkept, -1);
     }},
    {"EndGame", "EndGame;",
     [] {
         cell(2, 2).wall = true;
         G().mapid = "demo";
         G().player.name = "Ada";
     },
     [](const Calls&) {
         // Besides clearing the level and putting up the menu, EndGame clears mapid, makes a new
         // default character and queues a closing notice at position 1.
         EXPECT_TRUE(G().mmmode);
         EXPECT_FALSE(G().gmmode);
         EXPECT_FALSE(cell(2, 2).wall);
         EXPECT_EQ(G().mapid, "");
         EXPECT_EQ(G().player.name, "Character"); // a fresh character
         EXPECT_EQ(queued(1).ttl_text, "The end");
         EXPECT_EQ(queued(1).main_text, "You won");
         EXPECT_EQ(queued(1).fcase, 1);
         EXPECT_EQ(queued(1).pos, 1);
     }},
    {"Lighting", "ChangeLighting -1,-1,-1,255,0,0;", noSetup,
     [](const Calls&) {
         const lightparams& l = G().playerlight;
         // -1 keeps the first three values; colour parts are divided by 255, so 255 gives 1.0.
         EXPECT_EQ(l.r, 1.0);
         EXPECT_EQ(l.g, 0.0);
         EXPECT_EQ(l.b, 0.0);
         EXPECT_EQ(l.constAtt, 0.5);
         EXPECT_EQ(l.linAtt, 0.01);
         EXPECT_EQ(l.quadAtt, 0.01);
     }},
    {"LightingAttenuations", "ChangeLighting 5,50,2,-1,-1,-1;", noSetup,
     [](const Calls&) {
         const lightparams& l = G().playerlight;
         // The first three parameters are divided by 100: 5 gives a linear 0.05, 50 a constant 0.5
         // and 2 a quadratic 0.02.
         EXPECT_DOUBLE_EQ(l.linAtt, 0.05);
         EXPECT_DOUBLE_EQ(l.constAtt, 0.5);
         EXPECT_DOUBLE_EQ(l.quadAtt, 0.02);
         EXPECT_DOUBLE_EQ(l.g, 127.0 / 255.0);
     }},
    {"LightingAppliesNothingBeforeAllSixAreRead", "ChangeLighting 5,50,1,255,0,&2000;", noSetup,
     [](const Calls&) {
         // The bad sixth parameter fails the step before anything is stored, so the linear value
         // keeps its default 0.01.
         EXPECT_EQ(G().playerlight.linAtt, 0.01);
         EXPECT_DOUBLE_EQ(G().playerlight.g, 127.0 / 255.0);
     }},
    {"ResetLighting", "ResetLighting;",
     [] { G().playerlight = lightparams{9, 9, 9, 0, 0, 1}; },
     [](const Calls&) {
         // ResetLighting restores the defaults: attenuations 0.5, 0.01 and 0.01, and colour 1,
         // 127/255, 0.
         const lightparams& l = G().playerlight;
         EXPECT_EQ(l.constAtt, 0.5);
         EXPECT_EQ(l.linAtt, 0.01);
         EXPECT_EQ(l.quadAtt, 0.01);
         EXPECT_EQ(l.r, 1.0);
         EXPECT_DOUBLE_EQ(l.g, 127.0 / 255.0);
         EXPECT_EQ(l.b, 0.0);
     }},

    // Message forms.
    {"MessageForms", "ShowMsg 12;ShowScroll 12;ShowImg 12,pic_map;", noSetup,
     [](const Calls&) {
         // Text id 12 gives the fixture's title and body; ShowMsg queues fcase 1, ShowScroll fcase
         // 10, and ShowImg fcase 11 with its picture.
         EXPECT_EQ(queued(1).ttl_text, "Title12");
         EXPECT_EQ(queued(1).main_text, "Body12\r\nline2");
         EXPECT_EQ(queued(1).fcase, 1);
         EXPECT_EQ(queued(1).img, "");
         EXPECT_EQ(queued(2).fcase, 10);
         EXPECT_EQ(queued(3).fcase, 11);
         EXPECT_EQ(queued(3).img, "pic_map");
         EXPECT_EQ(queued(3).tp, 0);
         EXPECT_EQ(queued(3).pos, 0);
     }},
    {"MessageIdIsTheWordNotTheVariable", "ShowMsg &3;", [] { G().iv[3] = 12; },
     [](const Calls&) { EXPECT_EQ(queued(1).ttl_text, "Title3"); }},
    {"MissingTextQueuesNothingAndLeavesTheSecondWord", "ShowImg 99,pic;SetInt 1,1;ShowImg 98,NoSearch;", noSetup,
     [](const Calls&) {
         // The missing text id 99 queues nothing, and the run still reaches SetInt 1,1.
         EXPECT_FALSE(queued(1).active);
         EXPECT_EQ(iv(1), 1);
         // The unread word joins the failed command's name: even a command
         // name there matches nothing.
         EXPECT_FALSE(G().nosearch);
     }},
    {"TextIdMustBeOnePlainName", "ShowMsg ../en/txt_12;ShowMsg 1/2;", noSetup,
     [](const Calls&) { EXPECT_FALSE(queued(1).active); }},

    // Choices.
    {"ChoiceForm", "CleanChoice;Choice 0,ch_yes;Choice 1,ch_no;ImageCh pic_oracle;ShowChoice 12,answer;",
     [] { G().gbtnv[42].caption = "Old"; G().afterch = "prev"; },
     [](const Calls&) {
         // Choice k writes the caption of button 40+k; ShowChoice stores the follow-up word and
         // queues fcase 25 with the ImageCh picture. Buttons with no choice show "-" and stay
         // hidden.
         const GameState& g = G();
         EXPECT_EQ(g.gbtnv[40].caption, "Yes");
         EXPECT_EQ(g.gbtnv[41].caption, "No");
         EXPECT_TRUE(g.gbtnv[40].visible);
         EXPECT_TRUE(g.gbtnv[41].visible);
         for (int k = 42; k <= 45; ++k) {
             EXPECT_EQ(g.gbtnv[k].caption, "-");
             EXPECT_FALSE(g.gbtnv[k].visible);
         }
         EXPECT_EQ(g.afterch, "answer");
         EXPECT_EQ(queued(1).fcase, 25);
         EXPECT_EQ(queued(1).img, "pic_oracle");
         EXPECT_EQ(queued(1).ttl_text, "Title12");
     }},
    {"CleanChoiceClearsPictureAndFollowUp", "CleanChoice;",
     [] { G().afterch = "a"; G().rf_img_d = "p"; G().gbtnv[43].visible = true; },
     [](const Calls&) {
         // CleanChoice also clears the follow-up, the choice picture and the visibility of each
         // button.
         EXPECT_EQ(G().afterch, "");
         EXPECT_EQ(G().rf_img_d, "");
         EXPECT_FALSE(G().gbtnv[43].visible);
     }},
    {"BadChoiceKeepsTheCaption", "CleanChoice;Choice 2,nofile;Choice 3,../en/ch_yes;Choice 6,ch_yes;Choice -1,ch_no;",
     noSetup,
     [](const Calls&) {
         // A missing file, a path, and indices 6 and -1 outside 0..5 all leave the captions at
         // "-"; buttons 39 and 46 stay empty, so nothing is written past either end.
         for (int k = 40; k <= 45; ++k)
             EXPECT_EQ(G().gbtnv[k].caption, "-");
         EXPECT_EQ(G().gbtnv[46].caption, "");
         EXPECT_EQ(G().gbtnv[39].caption, "");
     }},
    {"ShowChoiceWithoutTextsKeepsTheFollowUp", "ShowChoice 99,answer;", [] { G().afterch = "prev"; },
     [](const Calls&) {
         // With no texts for id 99, nothing is queued and the earlier follow-up stays.
         EXPECT_EQ(G().afterch, "prev");
         EXPECT_FALSE(queued(1).active);
     }},
    {"ChoiceKeyword", "If ^choice,=,1;SetInt 1,1;EndIf;If ^choice,=,0;SetInt 2,1;EndIf;",
     [] { G().bchoice = 1; },
     [](const Calls&) {
         // ^choice reads bchoice, so only the branch testing 1 runs.
         EXPECT_EQ(iv(1), 1);
         EXPECT_EQ(iv(2), 0);
     }},

    // Indices outside their tables fail the step and write nothing.
    {"IndicesOutsideTheirTables",
     "SetInt 1001,5;SetInt -1,5;SetInt &2000,5;SetStr &1001,x;Random &-1,3;GetItemCount 1,1001;"
     "GetFSpriteState 201,1;ChangeFSprite -1,x;SetFSpritePos 201,1,1,1;GetEventState 6,1,1;"
     "SetupEvent 1,6,1,1,1;RemoveWall -1,0;ToggleWall 6,6;SetupCell 6,0,1,1,1,1,1,1,x,1;"
     "SwapCard 6,1;SwapCard 0,1001;UnlockPerk 101;PerkUnlocked -1,1;AddItem 1001,1;UnlockCard -2;"
     "AddToBattleList 101;ReadPlayerParam 1,1001;SetInt 1,7;",
     noSetup,
     [](const Calls& c) {
         // Every statement but the last fails and records nothing; the final SetInt still runs.
         EXPECT_TRUE(c.isEmpty());
         EXPECT_EQ(iv(1), 7);
         EXPECT_EQ(G().player.hand[0], 0);
         EXPECT_FALSE(cell(6, 6).wall);
         EXPECT_FALSE(cell(1, 6).trap);
     }},
    {"ActiveCellOutsideTheLevel", "RemoveThisWall;SetCellSprite x;SetInt 1,1;",
     [] { G().actcx = 7; G().actcy = 1; },
     [](const Calls&) {
         // The active cell 7,1 lies outside the level, so both commands fail and the cell's sprite
         // stays "0".
         EXPECT_EQ(iv(1), 1);
         EXPECT_EQ(cell(7, 1).spritename, "0");
     }},
    {"ItemKeywordOutsideItsTable", "SetInt 1,^aa;SetInt 2,1;",
     [] { G().usepitem = true; G().pitem = 1001; },
     [](const Calls&) {
         // Item 1001 is outside the item table, so ^aa fails the step and iv[1] stays 0.
         EXPECT_EQ(iv(1), 0);
         EXPECT_EQ(iv(2), 1);
     }},
};

class ScriptCaseTest : public ScriptTest, public ::testing::WithParamInterface<Case> {};

// Each instance gets a fresh fixture; setup must come before run so the script sees the prepared
// state.
TEST_P(ScriptCaseTest, LeavesTheState)
{
    const Case& c = GetParam();
    c.setup();
    run(c.script);
    c.check(effects());
}

// Names each instance after Case::name, so a failure reads as, for example,
// Scripts/ScriptCaseTest.LeavesTheState/Teleport.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// a op b for Math, and the same comparisons for If.
TEST_F(ScriptTest, MathWrapsAndRoundsHalvesToEven)
{
    struct Row {
        int32_t a;
        const char* op;
        int32_t b;
        int32_t want;
    };
    // Division rounds half to even: 7/2 = 3.5 gives 4, 5/2 = 2.5 gives 2, and 2/3 gives 1. A
    // divisor of 0 gives 0, sums and products wrap in 32 bits (65536*65536 = 2^32 gives 0), and an
    // unknown operator leaves the target at 99.
    const Row rows[] = {
        {7, "/", 2, 4},          {5, "/", 2, 2},           {-7, "/", 2, -4},        {-5, "/", 2, -2},
        {5, "/", 0, 0},          {1, "/", 3, 0},           {2, "/", 3, 1},          {3, "+", 4, 7},
        {3, "-", 4, -1},         {3, "*", -4, -12},        {INT_MAX, "+", 1, INT_MIN}, {INT_MIN, "-", 1, INT_MAX},
        {65536, "*", 65536, 0},  {INT_MIN, "*", -1, INT_MIN}, {5, "%", 2, 99},     {5, "&1", 2, 99},
    };
    for (const Row& r : rows) {
        // Reset to 99 before each row, so a step that writes nothing shows as 99.
        G().iv[1] = 99;
        run(QStringLiteral("Math 1,%1,%2,%3;").arg(r.a).arg(QLatin1String(r.op)).arg(r.b));
        EXPECT_EQ(iv(1), r.want) << r.a << r.op << r.b;
    }
}

TEST_F(ScriptTest, IfComparesSignedNumbers)
{
    struct Row {
        const char* op;
        bool lt, eq, gt; // holds for -1 vs 2, 2 vs 2, 3 vs 2
    };
    const Row rows[] = {{"<", true, false, false},  {">", false, false, true}, {"<=", true, true, false},
                        {">=", false, true, true},  {"<>", true, false, true}, {"=", false, true, false}};
    for (const Row& r : rows) {
        const int32_t lhs[] = {-1, 2, 3};
        const bool want[] = {r.lt, r.eq, r.gt};
        // Each operator is tried against 2 with the left sides -1, 2 and 3; iv[1] is cleared first
        // so only a true If can set it.
        for (int k = 0; k < 3; ++k) {
            G().iv[1] = 0;
            run(QStringLiteral("If %1,%2,2;SetInt 1,1;EndIf;").arg(lhs[k]).arg(QLatin1String(r.op)));
            EXPECT_EQ(iv(1), want[k] ? 1 : 0) << lhs[k] << r.op;
        }
    }
}

TEST_F(ScriptTest, InterpreterStateCarriesToTheNextScript)
{
    // The string reference from &4 outlives the run, so the next script's plain 2 still writes
    // sv[4].
    run(QStringLiteral("SetStr &4,a;"));
    run(QStringLiteral("SetStr 2,b;"));
    EXPECT_EQ(sv(4), "b");
    // The last number of one script is what a word that is no number gives in the next.
    run(QStringLiteral("SetInt 3,7;"));
    run(QStringLiteral("SetInt x,8;"));
    EXPECT_EQ(iv(7), 8);
    // A true If at the end of one script leaves ifworked set, so the next script's Else skips to
    // its EndIf.
    run(QStringLiteral("If 1,=,1;"));
    EXPECT_TRUE(G().ifworked);
    run(QStringLiteral("Else;SetInt 6,1;EndIf;"));
    EXPECT_EQ(iv(6), 0);
}

TEST_F(ScriptTest, ScriptFilesRunThroughTheLineBuffer)
{
    // A missing file returns false and leaves stext empty.
    EXPECT_FALSE(runScriptFile(game.path("levels/none/script_1_1.txt")));
    EXPECT_EQ(G().stext, "");
    game.write("levels/demo/script_1_1.txt", "SetInt 5,\r\n1;\r\nNoSearch");
    EXPECT_TRUE(runScriptFile(game.path("levels/demo/script_1_1.txt")));
    // The file's line breaks are removed before the text is stored; Memo1 holds its three lines.
    EXPECT_EQ(G().stext, "SetInt 5,1;NoSearch");
    EXPECT_EQ(Memo1().count(), 3);
    // The split statement still sets iv[5] to 1.
    EXPECT_EQ(iv(5), 1);
    // The file's last character is never examined.
    EXPECT_FALSE(G().nosearch);
}

TEST_F(ScriptTest, NoRunStartsInsideAnother)
{
    game.write("scripts/inner.txt", "SetInt 8,8;");
    // Fires while PlaySound runs, so both calls start inside the outer run and must do nothing.
    sounds.onPlay = [this] {
        runScriptText(QStringLiteral("SetInt 9,9;"));
        runScriptFile(game.path("scripts/inner.txt"));
    };
    run(QStringLiteral("PlaySound x;SetInt 1,1;"));
    EXPECT_EQ(iv(9), 0);
    EXPECT_EQ(iv(8), 0);
    EXPECT_EQ(iv(1), 1);
    // stext still holds the outer script, so the inner calls did not replace it.
    EXPECT_EQ(G().stext, "PlaySound x;SetInt 1,1;");
    // And the next run starts normally.
    run(QStringLiteral("SetInt 2,2;"));
    EXPECT_EQ(iv(2), 2);
}

// The game goes on past a script's faults as before, and tells each on one
// line naming the script's origin and line.
TEST_F(ScriptTest, EachFaultIsReportedWithTheScriptsOrigin)
{
    // ActivateCell runs the level script found for cell 1,1 of map demo.
    G().mapid = QStringLiteral("demo");
    game.write("levels/demo/script_1_1.txt", "SetInt 1,1;\r\nSetInt 2000,1;SetInt 2,&5000;\r\nShowMsg 99;SetInt 3,3;");
    ActivateCell(1, 1);
    EXPECT_EQ(iv(1), 1);
    EXPECT_EQ(iv(3), 3);
    const QString origin = QStringLiteral("Script of level demo, cell 1,1 (levels/demo/script_1_1.txt), line ");
    ASSERT_EQ(reports.size(), 3) << reports.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reports[0], origin + "2: variable 2000 is outside its table");
    EXPECT_EQ(reports[1], origin + "2: variable 5000 is outside its table");
    EXPECT_TRUE(reports[2].startsWith(origin + "3: ")) << reports[2].toStdString();
    EXPECT_TRUE(reports[2].contains("txt_99_h.txt")) << reports[2].toStdString();

    // A statement cut off by the end is told; a false If skipping to the end is not.
    reports.clear();
    game.write("scripts/cut.txt", "SetInt 4,4;\nSetInt 5");
    runScriptFile(game.path("scripts/cut.txt"));
    EXPECT_EQ(reports, QStringList{"Script scripts/cut.txt, line 2: the text ends before the statement's \";\""});
    reports.clear();
    run(QStringLiteral("If 1,=,2;SetInt 6,6;"));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(iv(6), 0);
}

// A failed step keeps what the command did, and the name's last letter seen
// again does not run it a second time.
TEST_F(ScriptTest, FailedCommandKeepsItsEffectsAndDoesNotRunTwice)
{
    // No menu level here: KillPlayer puts the menu up, then its load fails.
    // Each load attempt shows the load screen once.
    int loads = 0;
    // Counts each time the load screen is shown; the hook is cleared again afterwards.
    setLoadScreenHook([&loads] { ++loads; });
    run(QStringLiteral("KillPlayer;SetInt 1,1;"));
    setLoadScreenHook({});
    // One load screen means KillPlayer ran once, even though its failed load ended the step.
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(G().mmmode);
    EXPECT_EQ(iv(1), 1);
}

TEST_F(ScriptTest, CommandTableNamesAreDistinctAndNoneBeginsAnother)
{
    const QStringList& n = scriptCommandNames();
    // A name runs as soon as its last letter is read, so a name that began another would always
    // cut the longer one short.
    ASSERT_EQ(n.size(), 48);
    EXPECT_EQ(n.first(), "SetInt");
    EXPECT_EQ(n.last(), "ToggleWall");
    for (int i = 0; i < n.size(); ++i) {
        for (int j = 0; j < n.size(); ++j) {
            if (i != j) {
                EXPECT_FALSE(n[j].startsWith(n[i])) << n[i].toStdString() << " / " << n[j].toStdString();
            }
        }
    }
}

TEST_F(ScriptTest, CommandsThatSaySoRebuildTheScene)
{
    // Attaches a scene so commands that rebuild scene objects have one to update; it is detached
    // again at the end.
    scene::Scene sc;
    attachWorldScene(sc);
    G().actcx = 2, G().actcy = 2;
    cell(2, 2).floor = cell(2, 2).ceil = false; // planes only: no mesh files needed
    G().gfreesprite[7].w = G().gfreesprite[7].h = 10;
    run(QStringLiteral("SetCellSprite lever;ChangeFSprite 7,torch;SetFSpriteState 7,1;"));
    const WorldScene& w = worldScene();
    // SetCellSprite on the active cell 2,2 makes a sprite object with the new material;
    // ChangeFSprite and SetFSpriteState update free sprite 7's material and visibility.
    ASSERT_NE(w.sprite[2][2], nullptr);
    EXPECT_EQ(w.sprite[2][2]->materialName(), "lever");
    ASSERT_NE(w.fsprite[7], nullptr);
    EXPECT_EQ(w.fsprite[7]->materialName(), "torch");
    EXPECT_TRUE(w.fsprite[7]->visible());
    // SetupEvent changes no scene object.
    run(QStringLiteral("SetupEvent 2,2,1,0,0;"));
    // After SetupEvent the cell's sprite still carries the same material.
    EXPECT_EQ(w.sprite[2][2]->materialName(), "lever");
    detachWorldScene();
}

} // namespace
