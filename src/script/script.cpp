/*
 * Interprets the game's scripts. readscript walks the text one character at a time, adds every
 * non-blank character to aname and offers the growing name to dofunc, which looks it up in the
 * command table. A matched command reads its own parameters with readnextword and processparam,
 * moving the shared cursor cp past them, and aname is then cleared; a ';' also clears it.
 * Parameters are evaluated into the shared rvs, rvi, sp and ip fields and read back by the V, S,
 * W, VT and NT helpers, and every table index is range-checked so that a bad one throws a
 * GameError. Such an error abandons only the current step and goes to the fault handler with the
 * script's origin and line; runScriptFile and runScriptText set stext, prepare it and run it, one
 * run at a time.
 */
#include "script/script.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/random.h"
#include "rules/battle.h"
#include "rules/perks.h"
#include "rules/progress.h"
#include "script/scriptfaults.h"
#include "ui/requestform.h"
#include "ui/sound.h"
#include "world/cellplan.h"
#include "world/levelscene.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

namespace mf {

namespace {

// A word or a skip ran into the end of the text: the run ends there. A skip
// that runs to the end is how a false If ends a script, which is no fault.
struct ScriptEnd : GameError {
    // quiet is true when the end was reached while skipping a false branch, so readscript stops
    // without reporting anything.
    explicit ScriptEnd(bool quiet = false)
        : GameError(QStringLiteral("the text ends before the statement's \";\"")), quiet(quiet)
    {
    }
    bool quiet;
};

// A function-local static, so the handler exists before first use; while it is an empty
// std::function, reportFault sends nothing.
ScriptFaultHandler& faultHandler()
{
    static ScriptFaultHandler h;
    return h;
}

// Where the run in progress came from, and its text before the line breaks
// were taken out, to tell a fault's line.
struct RunOrigin {
    // origin is copied into every fault; raw keeps the CR and LF characters that preparescript
    // strips, so line numbers can be recovered from it.
    QString origin;
    QString raw;
    // The scan only moves forward, so the line is found by walking on.
    qsizetype at = 0;
    // kept counts the characters of raw that are not line breaks, which is the same count that cp
    // uses in the prepared text.
    long long kept = 0;
    int line = 1;

    // The line of the character at 1-based position pos of the prepared text.
    int lineOf(long long pos)
    {
        // With no raw text the line is unknown, and 0 is what ScriptFault uses for that.
        if (raw.isEmpty())
            return 0;
        if (pos <= kept) {
            at = 0;
            kept = 0;
            line = 1;
        }
        while (at < raw.size() && kept < pos) {
            const QChar c = raw[at++];
            if (c == u'\r') {
                if (at < raw.size() && raw[at] == u'\n')
                    ++at;
                ++line;
            } else if (c == u'\n') {
                ++line;
            } else {
                ++kept;
            }
        }
        return line;
    }
};

RunOrigin gOrigin;

// own separates the script's faults from faults in the game's code. The line is taken from the
// cursor at the moment of reporting.
void reportFault(bool own, const QString& msg)
{
    if (!faultHandler())
        return;
    ScriptFault f;
    f.own = own;
    f.origin = gOrigin.origin;
    f.line = gOrigin.lineOf(G().cp);
    f.message = msg;
    faultHandler()(f);
}

// Set and cleared only by RunGuard in readscript. Callers check it so that a script started from
// inside another run does nothing.
bool gRunning = false;
const QString* gText = nullptr; // the text of the run in progress

// Commands read their parameters from the run's own copy of the text; outside a run this falls
// back to stext.
const QString& runText() { return gText ? *gText : G().stext; }

// Throws a GameError, which readscript treats as the script's own fault: the step is abandoned and
// the scan goes on.
[[noreturn]] void outOfTable(const char* what, long long v)
{
    throw GameError(QStringLiteral("%1 %2 is outside its table").arg(QLatin1String(what)).arg(v));
}

// Every index a script gives is checked before it reaches a table.
int32_t& ivAt(long long n)
{
    // Indices 0 to 1000 inclusive pass, for both the integer and the string variables.
    if (n < 0 || n > 1000)
        outOfTable("variable", n);
    return G().iv[n];
}

QString& svAt(long long n)
{
    if (n < 0 || n > 1000)
        outOfTable("variable", n);
    return G().sv[n];
}

lcell& cellAt(long long x, long long y)
{
    const GameState& g = G();
    // Both ends are inclusive, and each bound is the level size capped at 100. Example: with dw
    // 30, x may be anything from 0 to 30.
    if (x < 0 || x > std::min(g.dw, 100) || y < 0 || y > std::min(g.dh, 100))
        throw GameError(QStringLiteral("cell %1, %2 is outside the level").arg(x).arg(y));
    return G().cells[x][y];
}

// Inclusive on both ends, like every range check here.
void checkRange(const char* what, long long v, long long lo, long long hi)
{
    if (v < lo || v > hi)
        outOfTable(what, v);
}

freesprite& spriteAt(long long n)
{
    checkRange("free sprite", n, 0, 200);
    return G().gfreesprite[n];
}

// ------------------------------------------------------------ parameters

bool isRef()
{
    const GameState& g = G();
    // processparam marks a '&' word by setting rvi to -1 and rvs to "@", and this test reads that
    // mark.
    return g.rvi == -1 && g.rvs == QLatin1String("@");
}

// Reads the word at position k into sp[k] and evaluates it.
void param(int k)
{
    // The cursor ends on the ',' or ';' that closes the word.
    GameState& g = G();
    g.sp[k] = readnextword(runText(), g.cp);
    processparam(QString(g.sp[k]), k, 0);
}

// A plain number gives itself; "&5" gives the contents of variable 5.
int32_t V(int k)
{
    param(k);
    return isRef() ? ivAt(G().ip[k]) : G().rvi;
}

QString S(int k)
{
    param(k);
    return isRef() ? svAt(G().ip[k]) : G().rvs;
}

// The word as read, after spaces are dropped; for a '&' word processparam stores it without the
// '&'.
QString W(int k)
{
    param(k);
    return G().sp[k];
}

// The variable number written after '&'. ip[k] is only set for '&' words that parse as a number.
int32_t VT(int k)
{
    param(k);
    return G().ip[k];
}

// "&5" and "5" both give 5, so either spelling names the same variable.
int32_t NT(int k)
{
    param(k);
    return isRef() ? G().ip[k] : G().rvi;
}

// ------------------------------------------------------------ texts

// The whole text of a file of the language folder; a name that is not one
// plain file name fails like a missing file.
QString languageText(const QString& file)
{
    const GameState& g = G();
    requireSafeName(g.lang, QStringLiteral("language"));
    requireSafeName(file, QStringLiteral("text file"));
    Memo1().loadFromFile(gamePath(QStringLiteral("text/") + g.lang + QLatin1Char('/') + file));
    return Memo1().text();
}

struct MsgTexts {
    QString title, body;
};

// Example: id "12" takes its title from txt_12_h.txt and its body from txt_12.txt.
MsgTexts messageTexts(const QString& id)
{
    requireSafeName(id, QStringLiteral("text id"));
    MsgTexts t;
    t.title = languageText(QStringLiteral("txt_") + id + QStringLiteral("_h.txt"));
    t.body = languageText(QStringLiteral("txt_") + id + QStringLiteral(".txt"));
    return t;
}

// Skips words up to the next "EndIf" or "Else"; the cursor stays on its terminator.
void skipBlock()
{
    // Whole parameter words are read, so EndIf or Else only counts when it stands between
    // separators. Blocks do not nest: the first such word ends the skip, and it is consumed.
    try {
        for (;;) {
            const QString w = readnextword(runText(), G().cp);
            if (w == QLatin1String("EndIf") || w == QLatin1String("Else"))
                return;
        }
    } catch (const ScriptEnd&) {
        // The rethrow is quiet, so a false If with no EndIf silently ends the run.
        throw ScriptEnd(true);
    }
}

void rebuild(int x, int y) { BuildCell(x, y); }

lcell& activeCell() { return cellAt(G().actcx, G().actcy); }

// ------------------------------------------------------------ commands

bool cmdSetInt()
{
    // The target is a value: "5" names variable 5, while "&5" names the variable whose number is
    // held in variable 5.
    const int32_t t = V(1);
    const int32_t v = V(2);
    ivAt(t) = v;
    return true;
}

// Also runs for Concat, which replaces the target just as SetStr does. Unlike SetInt, the target
// is taken as the number written after '&'.
bool cmdSetStr()
{
    const int32_t t = VT(1);
    // Held as a save carries it: a word may be longer than a saved line.
    const QString s = savedText(S(2));
    svAt(t) = s;
    return true;
}

bool cmdRandom()
{
    // The target comes from VT, as in SetStr.
    const int32_t t = VT(1);
    const int32_t n = V(2);
    int32_t& dst = ivAt(t);
    dst = Random(n);
    return true;
}

bool cmdGetItemCount()
{
    const int32_t t = V(1);
    const int32_t item = V(2);
    // Both parameters are read before the check, so the cursor has already passed them if the
    // check throws.
    checkRange("item", item, 0, 1000);
    int32_t& dst = ivAt(t);
    dst = G().itms[item].count;
    return true;
}

bool cmdGetFSpriteState()
{
    const int32_t n = V(1);
    const int32_t t = V(2);
    const bool e = spriteAt(n).enabled;
    ivAt(t) = e ? 1 : 0;
    return true;
}

bool cmdGetEventState()
{
    const int32_t x = V(1), y = V(2), t = V(3);
    const bool trap = cellAt(x, y).trap;
    ivAt(t) = trap ? 1 : 0;
    return true;
}

bool cmdGetEventType()
{
    const int32_t x = V(1), y = V(2), t = V(3);
    const int32_t tt = cellAt(x, y).traptype;
    ivAt(t) = tt;
    return true;
}

bool cmdSetupEvent()
{
    const int32_t x = V(1), y = V(2), type = V(3), a = V(4), b = V(5);
    lcell& c = cellAt(x, y);
    c.trap = true;
    c.traptype = type;
    c.doorno = a;
    c.chestno = b;
    return true;
}

bool cmdIf()
{
    GameState& g = G();
    // The operator is taken from the word itself (rvs). An operator that is not one of the six
    // leaves cond false, and the block is skipped.
    const int32_t a = V(1);
    param(2);
    const QString op = g.rvs;
    const int32_t b = V(3);
    // Cleared first, so a later Else only acts after this If was true.
    g.ifworked = false;
    bool cond = false;
    if (op == QLatin1String("<"))
        cond = a < b;
    else if (op == QLatin1String(">"))
        cond = a > b;
    else if (op == QLatin1String("<="))
        cond = a <= b;
    else if (op == QLatin1String(">="))
        cond = a >= b;
    else if (op == QLatin1String("<>"))
        cond = a != b;
    else if (op == QLatin1String("="))
        cond = a == b;
    if (cond)
        g.ifworked = true;
    else
        skipBlock();
    return true;
}

bool cmdElse()
{
    GameState& g = G();
    // Returning false keeps dofunc from clearing aname.
    if (!g.ifworked)
        return false; // the letters stay gathered until the next ";"
    g.ifworked = false;
    skipBlock();
    return true;
}

bool cmdMath()
{
    GameState& g = G();
    const int32_t t = V(1);
    const int32_t a = V(2);
    param(3);
    const QString op = g.rvs;
    const int32_t b = V(4);
    // 32-bit arithmetic that wraps, done in 64 bits so nothing overflows.
    const int64_t wa = a, wb = b;
    int64_t r;
    if (op == QLatin1String("+"))
        r = wa + wb;
    else if (op == QLatin1String("-"))
        r = wa - wb;
    else if (op == QLatin1String("*"))
        r = wa * wb;
    else if (op == QLatin1String("/")) {
        // Division rounds the real quotient through dround; dividing by zero stores 0 instead of
        // throwing.
        ivAt(t) = b == 0 ? 0 : dround(real(a) / real(b));
        return true;
    } else {
        ivAt(t); // the target is still checked
        return true;
    }
    ivAt(t) = int32_t(uint32_t(uint64_t(r)));
    return true;
}

bool cmdPlaySound()
{
    const QString name = W(1);
    DoSound(name);
    return true;
}

// The image word is read only for ShowImg, and it is read after the two texts have been loaded.
bool showMessage(int rcase, bool withImage)
{
    const QString id = W(1);
    const MsgTexts t = messageTexts(id);
    QString img;
    if (withImage)
        img = W(2);
    ShowRequestForm(t.title, t.body, rft_ok, rcase, rfp_centre, img);
    return true;
}

bool cmdShowMsg() { return showMessage(rfc_notice, false); }
bool cmdShowImg() { return showMessage(rfc_picture, true); }
bool cmdShowScroll() { return showMessage(rfc_scroll, false); }

bool cmdReadPlayerParam()
{
    // Selectors 1 to 11 pick a stat; any other number leaves the target unwritten.
    const int32_t sel = V(1);
    const int32_t t = NT(2);
    const character& p = G().player;
    int32_t v;
    switch (sel) {
    case 1: v = p.strength; break;
    case 2: v = p.intelligence; break;
    case 3: v = p.endurance; break;
    case 4: v = p.speed; break;
    case 5: v = p.sword; break;
    case 6: v = p.bow; break;
    case 7: v = p.magic; break;
    case 8: v = p.armor; break;
    case 9: v = p.hpmax; break;
    case 10: v = p.manamax; break;
    case 11: v = p.lvl; break;
    default: return true;
    }
    ivAt(t) = v;
    return true;
}

bool cmdSetupCell()
{
    // Each field is written as soon as it is read.
    const int32_t x = V(1), y = V(2);
    lcell& c = cellAt(x, y);
    // A failure on a later parameter leaves the earlier fields written and skips the rebuild.
    c.wall = V(3) != 0;
    c.passable = V(4) != 0;
    c.floor = V(5) != 0;
    c.ceil = V(6) != 0;
    const int32_t kind = V(7);
    // 0 clears both door and chest, 1 makes a door, and 2 or more makes a chest; a negative kind
    // leaves both as they were.
    if (kind == 0) {
        c.door = false;
        c.chest = false;
    } else if (kind == 1) {
        c.door = true;
        c.chest = false;
    } else if (kind >= 2) {
        c.door = false;
        c.chest = true;
    }
    c.power = V(8);
    c.spritename = savedText(S(9));
    c.textid = V(10);
    rebuild(x, y);
    return true;
}

// port records which of the two commands moved the player: true for Teleport, false for JumpTo. A
// bad y throws after x has already been written.
bool movePlayer(bool jump)
{
    GameState& g = G();
    // The position is written as it is read; each coordinate must lie in the level.
    const int32_t x = V(1);
    checkRange("cell x", x, 0, std::min(g.dw, 100));
    g.plx = x;
    const int32_t y = V(2);
    checkRange("cell y", y, 0, std::min(g.dh, 100));
    g.ply = y;
    g.lookside = wrapFacing(V(3)); // any number of quarter turns
    g.port = jump;
    return true;
}

bool cmdTeleport() { return movePlayer(true); }
bool cmdJumpTo() { return movePlayer(false); }

bool cmdChangeFSprite()
{
    const int32_t n = V(1);
    const QString name = savedText(S(2));
    spriteAt(n).name = name;
    ModFreeSprite(n);
    return true;
}

bool cmdCompareFSprite()
{
    const int32_t n = V(1);
    const QString name = S(2);
    const int32_t t = V(3);
    const bool same = spriteAt(n).name == name;
    ivAt(t) = same ? 1 : 0;
    return true;
}

bool cmdAddToBattleList()
{
    const int32_t m = V(1);
    // -1 is accepted along with 0 to 100.
    checkRange("monster", m, -1, 100);
    AddToBL(int(m));
    return true;
}

bool cmdSetFSpritePos()
{
    const int32_t n = V(1), x = V(2), y = V(3), z = V(4);
    freesprite& s = spriteAt(n);
    s.x = x;
    s.y = y;
    s.z = z;
    ModFreeSprite(n);
    return true;
}

bool cmdSetFSpriteState()
{
    const int32_t n = V(1), s = V(2);
    spriteAt(n).enabled = s != 0;
    ModFreeSprite(n);
    return true;
}

bool cmdAddItem()
{
    const int32_t item = V(1), count = V(2);
    checkRange("item", item, 0, 1000);
    AddItem(int(item), int(count));
    return true;
}

bool cmdRemoveThisWall()
{
    lcell& c = activeCell();
    c.wall = false;
    c.passable = true;
    rebuild(G().actcx, G().actcy);
    return true;
}

bool cmdRemoveWall()
{
    const int32_t x = V(1), y = V(2);
    lcell& c = cellAt(x, y);
    c.wall = false;
    c.passable = true;
    rebuild(x, y);
    return true;
}

bool cmdRemoveThisSprite()
{
    // "0" is the sprite name written to clear the cell's sprite.
    activeCell().spritename = QStringLiteral("0");
    rebuild(G().actcx, G().actcy);
    return true;
}

bool cmdMakeThisPassable()
{
    activeCell().passable = true;
    rebuild(G().actcx, G().actcy);
    return true;
}

bool cmdMakeThisUnpassable()
{
    activeCell().passable = false;
    rebuild(G().actcx, G().actcy);
    return true;
}

bool cmdSetCellSprite()
{
    const QString name = savedText(S(1));
    activeCell().spritename = name;
    rebuild(G().actcx, G().actcy);
    return true;
}

bool cmdNoSearch()
{
    G().nosearch = true;
    return true;
}

bool cmdSwapCard()
{
    GameState& g = G();
    const int32_t slot = V(1), crd = V(2);
    checkRange("hand slot", slot, 0, 5);
    checkRange("card", crd, -1, 1000); // -1: an empty slot
    // cside 0 changes the player's hand and 1 the enemy's; any other value changes nothing,
    // although both parameters are still checked.
    if (g.cside == 0)
        g.player.hand[slot] = crd;
    else if (g.cside == 1)
        g.enemy.hand[slot] = crd;
    return true;
}

bool cmdUnlockCard()
{
    const int32_t n = V(1);
    checkRange("card", n, -1, 1000); // -1: one the player lacks
    AddNewCard(true, int(n));
    return true;
}

bool cmdKeepTurn()
{
    G().keepturn = true;
    return true;
}

bool cmdCleanChoice()
{
    GameState& g = G();
    // Buttons 40 to 45 are the six choice slots. A "-" caption marks a slot as unused, and
    // ShowChoice hides such slots.
    for (int k = 40; k <= 45; ++k) {
        g.gbtnv[k].visible = false;
        g.gbtnv[k].caption = QStringLiteral("-");
    }
    g.afterch.clear();
    g.rf_img_d.clear();
    return true;
}

bool cmdChoice()
{
    const int32_t k = V(1);
    const QString file = S(2);
    checkRange("choice button", k, 0, 5);
    requireSafeName(file, QStringLiteral("choice text"));
    const QString caption = languageText(file + QStringLiteral(".txt"));
    G().gbtnv[40 + k].caption = caption;
    return true;
}

bool cmdImageCh()
{
    G().rf_img_d = S(1);
    return true;
}

bool cmdShowChoice()
{
    GameState& g = G();
    const QString id = W(1);
    const MsgTexts t = messageTexts(id);
    // The second word is stored in afterch before the form is shown.
    g.afterch = W(2);
    for (int k = 40; k <= 45; ++k)
        g.gbtnv[k].visible = g.gbtnv[k].caption != QLatin1String("-");
    ShowRequestForm(t.title, t.body, rft_ok, rfc_choice, rfp_centre, g.rf_img_d);
    return true;
}

bool cmdUnlockPerk()
{
    GameState& g = G();
    const int32_t n = V(1);
    checkRange("perk", n, 0, 100);
    g.player.perks[n] = true;
    // The form shows the perk's name from bperks under two entries of strarr.
    ShowRequestForm(g.strarr[180], g.strarr[181] + QStringLiteral(": ") + g.bperks[n].name, rft_ok, rfc_notice,
                    rfp_centre, QString());
    return true;
}

bool cmdPerkUnlocked()
{
    const int32_t n = V(1);
    const int32_t t = NT(2);
    checkRange("perk", n, 0, 100);
    const bool has = G().player.perks[n];
    ivAt(t) = has ? 1 : 0;
    return true;
}

bool cmdChangeLighting()
{
    // All six are read before any is applied.
    const int32_t lin = V(1), cst = V(2), quad = V(3), r = V(4), gr = V(5), b = V(6);
    lightparams& l = G().playerlight;
    // -1 leaves a channel as it is. Attenuations are given in hundredths and colours in 0 to 255:
    // 50 becomes 0.5, and 255 becomes 1.0.
    if (lin != -1)
        l.linAtt = double(real(lin) / 100.0L);
    if (cst != -1)
        l.constAtt = double(real(cst) / 100.0L);
    if (quad != -1)
        l.quadAtt = double(real(quad) / 100.0L);
    if (r != -1)
        l.r = double(real(r) / 255.0L);
    if (gr != -1)
        l.g = double(real(gr) / 255.0L);
    if (b != -1)
        l.b = double(real(b) / 255.0L);
    return true;
}

bool cmdResetLighting()
{
    lightparams& l = G().playerlight;
    l.constAtt = 0.5;
    l.linAtt = 0.01;
    l.quadAtt = 0.01;
    l.r = 1;
    l.g = 127.0 / 255.0;
    l.b = 0;
    return true;
}

bool cmdKillPlayer()
{
    GameState& g = G();
    g.mmmode = true;
    g.gmmode = false;
    // A death in a battle (a card's script, a question answered over it) ends
    // that battle too, as a fall in it does.
    if (g.btlmode)
        PlayerDiesInBattle();
    else
        KillPlayer();
    return true;
}

bool cmdEndGame()
{
    GameState& g = G();
    g.mmmode = true;
    g.gmmode = false;
    ClearLevel();
    ResetStats();
    ShowRequestForm(g.strarr[242], g.strarr[243], rft_ok, rfc_notice, rfp_top, QString());
    return true;
}

bool cmdGetPassable()
{
    const int32_t x = V(1), y = V(2), t = V(3);
    const bool p = cellAt(x, y).passable;
    ivAt(t) = p ? 1 : 0;
    return true;
}

bool cmdToggleWall()
{
    const int32_t x = V(1), y = V(2);
    lcell& c = cellAt(x, y);
    // The wall flips and passable takes the old wall value: a wall becomes open and passable, and
    // an open cell becomes a wall you cannot pass.
    const bool open = c.wall;
    c.wall = !open;
    c.passable = open;
    rebuild(x, y);
    return true;
}

struct Command {
    const char* name;
    // Every command except Else returns true.
    bool (*run)(); // false: the command did not act (Else outside a true If)
};

// The command table; the order is the order of the comparisons.
const Command kCommands[] = {
    {"SetInt", cmdSetInt},
    {"SetStr", cmdSetStr},
    {"Concat", cmdSetStr},
    {"Random", cmdRandom},
    {"GetItemCount", cmdGetItemCount},
    {"GetFSpriteState", cmdGetFSpriteState},
    {"GetEventState", cmdGetEventState},
    {"GetEventType", cmdGetEventType},
    {"SetupEvent", cmdSetupEvent},
    {"If", cmdIf},
    {"Else", cmdElse},
    {"Math", cmdMath},
    {"PlaySound", cmdPlaySound},
    {"ShowMsg", cmdShowMsg},
    {"ShowImg", cmdShowImg},
    {"ShowScroll", cmdShowScroll},
    {"ReadPlayerParam", cmdReadPlayerParam},
    {"SetupCell", cmdSetupCell},
    {"Teleport", cmdTeleport},
    {"JumpTo", cmdJumpTo},
    {"ChangeFSprite", cmdChangeFSprite},
    {"CompareFSprite", cmdCompareFSprite},
    {"AddToBattleList", cmdAddToBattleList},
    {"SetFSpritePos", cmdSetFSpritePos},
    {"SetFSpriteState", cmdSetFSpriteState},
    {"AddItem", cmdAddItem},
    {"RemoveThisWall", cmdRemoveThisWall},
    {"RemoveWall", cmdRemoveWall},
    {"RemoveThisSprite", cmdRemoveThisSprite},
    {"MakeThisPassable", cmdMakeThisPassable},
    {"MakeThisUnpassable", cmdMakeThisUnpassable},
    {"SetCellSprite", cmdSetCellSprite},
    {"NoSearch", cmdNoSearch},
    {"SwapCard", cmdSwapCard},
    {"UnlockCard", cmdUnlockCard},
    {"KeepTurn", cmdKeepTurn},
    {"CleanChoice", cmdCleanChoice},
    {"Choice", cmdChoice},
    {"ImageCh", cmdImageCh},
    {"ShowChoice", cmdShowChoice},
    {"UnlockPerk", cmdUnlockPerk},
    {"PerkUnlocked", cmdPerkUnlocked},
    {"ChangeLighting", cmdChangeLighting},
    {"ResetLighting", cmdResetLighting},
    {"KillPlayer", cmdKillPlayer},
    {"EndGame", cmdEndGame},
    {"GetPassable", cmdGetPassable},
    {"ToggleWall", cmdToggleWall},
};

struct CommandIndex {
    QHash<QString, int> byName;
    QStringList names;
    // dofunc compares against this to turn away names too long to match without a lookup.
    qsizetype longest = 0;
    CommandIndex()
    {
        // Names are distinct and none begins another, so one name matches at
        // most: a lookup finds what the comparisons in table order would.
        for (int i = 0; i < int(std::size(kCommands)); ++i) {
            const QString n = QString::fromLatin1(kCommands[i].name);
            byName.insert(n, i);
            names.append(n);
            longest = std::max(longest, n.size());
        }
    }
};

const CommandIndex& commandIndex()
{
    // Built on first use, from the table order.
    static const CommandIndex idx;
    return idx;
}

// The characters the scanner skips. ';' and ',' are included, so separators never enter aname or a
// parameter's bare word.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\r' || u == u'\n' || u == u';' || u == u',';
}

QChar charAt(const QString& s, long long pos1)
{
    // The position is 1-based. Outside 1..size it returns a null QChar, which never equals ';'.
    return pos1 >= 1 && pos1 <= s.size() ? s[qsizetype(pos1 - 1)] : QChar();
}

// ------------------------------------------------------------ keywords

void keywordNumber(GameState& g, int32_t v)
{
    g.rvi = v;
    // rvs "^" marks a numeric keyword, so S() on such a word gives "^".
    g.rvs = QStringLiteral("^");
}

void keywordItem(GameState& g)
{
    // With usepitem set, the keyword gives the item's index and its name, using overridename when
    // that is not empty; otherwise it gives -1 and "^".
    if (g.usepitem) {
        checkRange("item", g.pitem, 0, 1000);
        const loot& it = g.itms[g.pitem];
        g.rvi = g.pitem;
        g.rvs = it.overridename.isEmpty() ? it.name : it.overridename;
    } else {
        g.rvi = -1;
        g.rvs = QStringLiteral("^");
    }
}

struct Keyword {
    const char* name;
    void (*eval)(GameState&);
};

// The keyword table (the words after "^"), in the order they are tested.
const Keyword kKeywords[] = {
    {"aa", keywordItem},
    {"sw", [](GameState& g) { keywordNumber(g, g.sw_); }},
    {"bw", [](GameState& g) { keywordNumber(g, g.bw_); }},
    {"mg", [](GameState& g) { keywordNumber(g, g.mg_); }},
    {"ar", [](GameState& g) { keywordNumber(g, g.ar_); }},
    {"tsw", [](GameState& g) { keywordNumber(g, g.tsw); }},
    {"tbw", [](GameState& g) { keywordNumber(g, g.tbw); }},
    {"tmg", [](GameState& g) { keywordNumber(g, g.tmg); }},
    {"tar", [](GameState& g) { keywordNumber(g, g.tar); }},
    {"lookside", [](GameState& g) { keywordNumber(g, g.lookside); }},
    {"pn",
     [](GameState& g) {
         g.rvi = 0;
         g.rvs = g.player.name;
     }},
    {"choice", [](GameState& g) { keywordNumber(g, g.bchoice); }},
};

} // namespace

// Replaces any earlier handler. An empty one turns reporting off.
void setScriptFaultHandler(ScriptFaultHandler h) { faultHandler() = std::move(h); }

QString scriptFaultLine(const ScriptFault& f)
{
    QString where = f.origin.isEmpty() ? QStringLiteral("a script") : f.origin;
    if (f.line > 0)
        where += QStringLiteral(", line %1").arg(f.line);
    QString line = QStringLiteral("Script %1: %2").arg(where, f.message);
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

void reportScriptFaultsOnStderr()
{
    setScriptFaultHandler([](const ScriptFault& f) {
        const QByteArray line = scriptFaultLine(f).toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    });
}

// cp positions count only the characters kept here; RunOrigin::lineOf maps them back to lines of
// the raw text.
void preparescript()
{
    GameState& g = G();
    QString out;
    out.reserve(g.stext.size());
    for (QChar c : g.stext)
        if (c != QChar(13) && c != QChar(10))
            out.append(c);
    g.stext = out;
}

// The second parameter is ignored and the word is read from g.cp. Spaces are dropped anywhere
// inside the word. Example: in "SetInt 5,7;" with cp on the final 't' (6), the first call returns
// "5" with cp at 9 and the second returns "7" with cp at 11.
QString readnextword(const QString& st, int)
{
    GameState& g = G();
    QString w;
    for (;;) {
        // The end of the text ends the run rather than reading past it.
        if (g.cp >= st.size())
            throw ScriptEnd();
        ++g.cp;
        const QChar c = st[g.cp - 1];
        if (c == u',' || c == u';')
            return w;
        if (c != u' ')
            w.append(c);
    }
}

// A '&' anywhere makes a reference and takes precedence over '^'. A word that does not parse as a
// number leaves rvi as it was, and an unknown keyword leaves both rvi and rvs unchanged. The third
// parameter is ignored.
void processparam(const QString& ptxt, int pno, int)
{
    GameState& g = G();
    QString bare;
    bare.reserve(ptxt.size());
    bool ref = false, key = false;
    for (QChar c : ptxt) {
        if (c == u'&') {
            ref = true;
            continue;
        }
        if (c == u'^') {
            key = true;
            continue;
        }
        if (isBlank(c))
            continue;
        bare.append(c);
    }
    if (ref) {
        g.sp[pno] = bare;
        if (const auto n = parseInt(bare))
            g.ip[pno] = *n;
        g.rvs = QStringLiteral("@");
        g.rvi = -1;
        return;
    }
    if (key) {
        // Each test is independent, in table order.
        for (const Keyword& kw : kKeywords)
            if (bare == QLatin1String(kw.name))
                kw.eval(g);
        return;
    }
    g.rvs = bare;
    if (const auto n = parseInt(bare))
        g.rvi = *n;
}

// Called once for every character added to aname, so each prefix of a statement is looked up.
bool dofunc(const QString& sfn)
{
    GameState& g = G();
    const CommandIndex& idx = commandIndex();
    // Longer than every name: nothing can match. Copying such a name on every
    // character would make a long run without ";" take quadratic time.
    if (sfn.size() > idx.longest)
        return false;
    g.fname = sfn;
    const auto it = idx.byName.constFind(g.fname);
    if (it == idx.byName.constEnd())
        return false;
    // A command that did not act keeps aname, so its letters keep gathering.
    if (!kCommands[*it].run())
        return false;
    g.aname.clear();
    return true;
}

const QStringList& scriptCommandNames() { return commandIndex().names; }

const QStringList& scriptKeywordNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const Keyword& kw : kKeywords)
            n.append(QString::fromLatin1(kw.name));
        return n;
    }();
    return names;
}

// Only cp and aname are reset here; the other interpreter fields keep their values from the
// previous run.
void readscript(const QString& st)
{
    if (gRunning)
        return;
    GameState& g = G();
    const QString text = st; // the run reads its own copy
    // Restores gRunning and gText on every exit, including exceptions.
    struct RunGuard {
        const QString* saved;
        explicit RunGuard(const QString* t) : saved(gText)
        {
            gRunning = true;
            gText = t;
        }
        ~RunGuard()
        {
            gRunning = false;
            gText = saved;
        }
    } guard(&text);

    g.cp = 1;
    g.aname.clear();
    const long long len = text.size();
    // An empty text runs nothing.
    if (len == 0)
        return;
    // A failed step does not move the cursor, but the step after it always
    // does, so no run needs more than this.
    const long long maxSteps = 2 * len + 2;
    long long steps = 0;
    do {
        if (++steps > maxSteps) {
            // Reaching the limit is reported as a fault in the game's code, not the script's.
            reportFault(false, QStringLiteral("step limit reached at %1 of %2").arg(g.cp).arg(len));
            break;
        }
        try {
            // Only the blanks of the scanner are skipped: any other character,
            // a NUL included, is part of a name.
            if (g.cp >= 1 && g.cp <= len) {
                const QChar c = text[qsizetype(g.cp - 1)];
                if (!isBlank(c)) {
                    g.aname.append(c);
                    // The whole of aname is offered each time, and a command that runs moves cp
                    // past its parameters.
                    dofunc(g.aname);
                }
            }
            // A ';' at the cursor ends the statement, so the letters of an unknown statement never
            // carry into the next one.
            if (charAt(text, g.cp) == u';')
                g.aname.clear();
            ++g.cp;
        } catch (const ScriptEnd& e) {
            if (!e.quiet)
                reportFault(true, e.message());
            // Any end of text stops the run, whether it is reported or not.
            break;
        } catch (const GameError& e) {
            // The script's own fault: the step is abandoned, the scan goes on.
            reportFault(true, e.message());
        } catch (const std::exception& e) {
            // These count as faults in the game's code, but the scan still goes on.
            reportFault(false, QString::fromUtf8(e.what()));
        } catch (...) {
            reportFault(false, QStringLiteral("unknown failure"));
        }
    } while (len > g.cp);
}

namespace {

// The caller's text run with its origin known for the faults it reports.
void runWithOrigin(const QString& text, const QString& origin)
{
    // The previous origin is restored when the run ends, even on an exception; the new one keeps
    // the raw text so that lines count its breaks.
    struct OriginGuard {
        RunOrigin saved;
        ~OriginGuard() { gOrigin = std::move(saved); }
    } guard{std::exchange(gOrigin, RunOrigin{origin, text})};
    G().stext = text;
    preparescript();
    readscript(G().stext);
}

} // namespace

bool runScriptFile(const QString& path, const QString& origin)
{
    // false only when the file is missing. A run blocked by another one still returns true,
    // without loading the file.
    if (!fileExists(path))
        return false;
    // One script at a time: a run asked for inside another is not started.
    if (gRunning)
        return true;
    Memo1().loadFromFile(path);
    // Without an origin, the path under the game folder names the script.
    runWithOrigin(Memo1().text(), origin.isEmpty() ? inGameFolder(path) : origin);
    return true;
}

void runScriptText(const QString& text, const QString& origin)
{
    if (gRunning)
        return;
    runWithOrigin(text, origin);
}

} // namespace mf
