/*
 * Carries out a use or a search of a cell. Each first runs the cell's own script, then reads the
 * cell afresh: for a use, to handle doors, chests and traps; for a search, to report an event or
 * describe the cell. Doors and chests take silver or gold keys according to their power, and a
 * chest's content is drawn at random, sometimes as an item from the loot list. The loot list is
 * read into a LineBuffer, and each line must be a whole number in 0..1000; CheckLootList applies
 * the same test to a whole list.
 */
#include "game/cells.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/random.h"
#include "game/events.h"
#include "rules/perks.h"
#include "rules/progress.h"
#include "game/lootlist.h"
#include "script/script.h"
#include "ui/requestform.h"
#include "ui/sound.h"
#include "world/levelscene.h"
#include "world/visibility.h"

namespace mf {

namespace {

bool insideLevel(int x, int y)
{
    const GameState& g = G();
    // Both bounds are inclusive, and a cell must lie within the level's dw, dh and within 0..100.
    return x >= 0 && y >= 0 && x <= g.dw && y <= g.dh && x <= 100 && y <= 100;
}

void notice(int ttl, int txt)
{
    const GameState& g = G();
    ShowRequestForm(g.strarr[ttl], g.strarr[txt], rft_ok, rfc_notice, rfp_centre, QString());
}

void sound(const char* name) { DoSound(QString::fromLatin1(name)); }

// The cell's own script file ("script_" or "sscript_"). A level without a
// folder name keeps its scripts in levels/ itself; a folder name that is not
// one plain name has none.
QString cellScriptPath(const char* prefix, int x, int y)
{
    const QString& mapid = G().mapid;
    // Example: cell 3,7 with mapid "a1" and prefix "script_" gives levels/a1/script_3_7.txt.
    const QString file = QString::fromLatin1(prefix) + QString::number(x) + QLatin1Char('_') +
                         QString::number(y) + QStringLiteral(".txt");
    if (mapid.isEmpty())
        return gamePath(QStringLiteral("levels/") + file);
    if (!isSafeName(mapid))
        return QString();
    return gamePath(QStringLiteral("levels/") + mapid + QLatin1Char('/') + file);
}

void runCellScript(const char* prefix, int x, int y)
{
    const QString path = cellScriptPath(prefix, x, y);
    if (path.isEmpty())
        return;
    // A fault report names the level and cell, and the file.
    const QString file = inGameFolder(path);
    const QString level = G().mapid.isEmpty() ? QStringLiteral("(no name)") : G().mapid;
    runScriptFile(path, QStringLiteral("of level %1, cell %2,%3 (%4)").arg(level).arg(x).arg(y).arg(file));
}

// What a search tells of an event of that type; 0: nothing (the cell is
// described instead).
int eventSearchText(int type)
{
    switch (type) {
    case 0:
        return 0;
    case 1:
        return 324;
    case 4:
        return 325;
    case 5:
        return 326;
    case 6:
        return 327;
    case 8:
        return 323;
    case 12:
        return 328;
    case 13:
        return 329;
    case 14:
        return 330;
    case 16:
        return 322;
    default:
        return 331;
    }
}

enum class Key { None, Silver, Gold };

// Gives back a spent key of the matching kind; Key::None, from an unlocked chest, gives nothing.
void refundKey(Key k)
{
    GameState& g = G();
    if (k == Key::Silver)
        ++g.skeys;
    else if (k == Key::Gold)
        ++g.gkeys;
}

// Power 0 opens freely, 1 takes one skeys and 2 one gkeys; a missing key shows a notice and plays
// the locked sound. Any other power neither opens nor warns. The cell is rebuilt in every case.
void useDoor(int x, int y)
{
    GameState& g = G();
    const int power = g.cells[x][y].power;
    bool opened = false;
    if (power == 0) {
        opened = true;
    } else if (power == 1) {
        if (g.skeys >= 1) {
            --g.skeys;
            opened = true;
        } else {
            notice(19, 20);
            sound("snd_locked");
        }
    } else if (power == 2) {
        if (g.gkeys >= 1) {
            --g.gkeys;
            opened = true;
        } else {
            notice(21, 22);
            sound("snd_locked");
        }
    }
    if (opened) {
        sound("snd_door");
        G().cells[x][y].passable = true;
    }
    BuildCell(x, y);
}

// What an opened chest holds. A loot list that fails gives back the key spent
// on the chest and leaves it closed; the error then reaches the handler.
void giveChestContent(int c, Key spent)
{
    GameState& g = G();
    switch (c) {
    case 0:
        notice(25, 30);
        break;
    case 1:
        notice(25, 31);
        ++g.skeys;
        break;
    case 2:
        notice(25, 32);
        ++g.gkeys;
        break;
    case 3:
        AddNewCard(true, -1);
        break;
    case 4:
        switch (Random(4)) {
        case 0:
            ++g.player.bstr;
            notice(25, 26);
            break;
        case 1:
            ++g.player.bint;
            notice(25, 27);
            break;
        case 2:
            ++g.player.bspd;
            notice(25, 28);
            break;
        default:
            ++g.player.bend;
            notice(25, 29);
            break;
        }
        break;
    case 5: {
        int item = 0;
        try {
            item = DrawLootItem();
        } catch (...) {
            refundKey(spent);
            throw;
        }
        AddItem(item, 1);
        break;
    }
    default:
        break;
    }
}

void useChest(int x, int y)
{
    // The content is drawn on every use of a closed chest, opened or not.
    int c = Random(4);
    // When Random(100) falls below 20, the content becomes 5, an item from the loot list; the key
    // redraws below touch only values under 2 or 3, so 5 survives them.
    if (Random(100) < 20)
        c = 5;
    GameState& g = G();
    const int power = g.cells[x][y].power;
    bool opened = false;
    Key spent = Key::None;
    if (power == 0) {
        sound("snd_chest");
        opened = true;
    } else if (power == 1) {
        if (g.skeys >= 1) {
            --g.skeys;
            spent = Key::Silver;
            sound("snd_chest");
            opened = true;
            // A silver chest redraws a content below 2 as 2 + Random(3), and a gold chest redraws
            // one below 3 as 3 + Random(2), so keyed chests skip the lowest contents.
            if (c < 2)
                c = 2 + Random(3);
        } else {
            notice(19, 23);
            sound("snd_locked");
        }
    } else if (power == 2) {
        if (g.gkeys >= 1) {
            --g.gkeys;
            spent = Key::Gold;
            sound("snd_chest");
            opened = true;
            if (c < 3)
                c = 3 + Random(2);
        } else {
            notice(21, 24);
            sound("snd_locked");
        }
    }
    if (opened) {
        giveChestContent(c, spent);
        // Passable is set only after the content was given, so a loot list that throws leaves the
        // chest closed.
        G().cells[x][y].passable = true;
    }
    BuildCell(x, y);
}

} // namespace

namespace {

void requireLines(const LineBuffer& m)
{
    if (m.count() == 0)
        throw GameError(m.fileName(), 0, QStringLiteral("the loot list has no lines"));
}

// The item id line n gives, or the error a chest shows for it.
int lootItemAt(const LineBuffer& m, int n)
{
    const QString line = m.line(n);
    const std::optional<int32_t> id = parseInt(line);
    if (!id)
        throw GameError(m.fileName(), n, QStringLiteral("\"%1\" is not a whole number").arg(line));
    // Ids outside 0..1000 are refused along with their line number.
    if (*id < 0 || *id > 1000)
        throw GameError(m.fileName(), n, QStringLiteral("item %1 is outside 0..1000").arg(*id));
    return *id;
}

int drawFromLines()
{
    LineBuffer& m = Memo1();
    const int n = Random(m.count());
    // An empty list ends in requireLines' GameError before any line is read.
    requireLines(m);
    return lootItemAt(m, n);
}

} // namespace

int DrawLootItem()
{
    Memo1().loadFromFile(gamePath(QStringLiteral("items/lootlist.txt")));
    return drawFromLines();
}

int DrawLootItem(QIODevice& dev, const QString& fn)
{
    Memo1().loadFromDevice(dev, fn);
    return drawFromLines();
}

// Reads into its own LineBuffer, leaving Memo1 untouched, and throws at the first bad line; the
// ids that lootItemAt returns are dropped, since only its checks matter.
void CheckLootList(QIODevice& dev, const QString& fn)
{
    LineBuffer m;
    m.loadFromDevice(dev, fn);
    requireLines(m);
    for (int n = 0; n < m.count(); ++n)
        lootItemAt(m, n);
}

void ActivateCell(int x, int y)
{
    if (!insideLevel(x, y))
        return;
    {
        GameState& g = G();
        // The cell is marked on the minimap and recorded as actcx, actcy before its script runs.
        g.minimapc[x][y] = true;
        g.actcx = x;
        g.actcy = y;
    }
    runCellScript("script_", x, y);

    // The script may have changed the cell, the level or the whole state:
    // everything below reads it afresh.
    if (!insideLevel(x, y))
        return;
    // Each check reads the cell anew, because the step before it may have opened and rebuilt it.
    if (const lcell& c = G().cells[x][y]; c.door && !c.passable)
        useDoor(x, y);
    if (const lcell& c = G().cells[x][y]; c.chest && !c.passable)
        useChest(x, y);
    if (const lcell& c = G().cells[x][y]; c.trap)
        ActivateTrap(c.traptype, x, y, 0);
    // Bonuses and the visibility pass run after every use, whether anything opened or not.
    defineparbonuses();
    FullMBW(G().mbd);
}

void PlayerSearch(int x, int y)
{
    if (!insideLevel(x, y))
        return;
    runCellScript("sscript_", x, y);
    if (!insideLevel(x, y))
        return;

    GameState& g = G();
    const lcell& c = g.cells[x][y];
    // A trap found by a search is reported once and sets nosearch; the block below clears it
    // again, so the next search gives a description.
    if (!g.nosearch && c.trap) {
        if (const int text = eventSearchText(c.traptype)) {
            g.nosearch = true;
            notice(79, text);
        }
    }
    // After a reported event, or a script that said so, no description follows.
    if (g.nosearch) {
        g.nosearch = false;
        return;
    }
    // These checks are independent, so one search can show several notices in turn; a door or
    // chest with power outside 0..2 gets no lock text.
    if (!c.wall && c.passable)
        notice(79, 80);
    if (c.wall && !c.passable)
        notice(79, 81);
    if (c.wall && c.passable)
        notice(79, 82);
    if (c.door && !c.passable && c.power >= 0 && c.power <= 2)
        notice(79, 83 + c.power);
    if (c.chest && !c.passable && c.power >= 0 && c.power <= 2)
        notice(79, 86 + c.power);
}

} // namespace mf
