#include "game/events.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/random.h"
#include "rules/perks.h"
#include "rules/progress.h"
#include "game/lootlist.h"
#include "rules/battle.h"
#include "ui/requestform.h"
#include "ui/sound.h"
#include "world/levelscene.h"
#include "world/loaderhud.h"

#include <algorithm>

namespace mf {

namespace {

// Lists that run lists stop here, and one fired event runs at most this many
// list entries: a list that runs itself must not hang or overflow the stack.
constexpr int kMaxListDepth = 16;
constexpr int kMaxListEntries = 10000;
constexpr int kListTableSize = 101;

struct EventRun {
    int calls = 0;       // ActivateTrap calls on the stack
    int listDepth = 0;   // lists on the stack
    int entriesLeft = kMaxListEntries;
    QString cappedList;  // the list where the entry budget ran out
};

struct Nested {
    int& n;
    explicit Nested(int& c) : n(c) { ++n; }
    ~Nested() { --n; }
};

EventRun& run()
{
    static EventRun r;
    return r;
}

bool insideLevel(int x, int y)
{
    const GameState& g = G();
    return x >= 0 && y >= 0 && x <= g.dw && y <= g.dh && x <= 100 && y <= 100;
}

void notice(int ttl, int txt, int fcase = rfc_notice)
{
    const GameState& g = G();
    ShowRequestForm(g.strarr[ttl], g.strarr[txt], rft_ok, fcase, rfp_centre, QString());
}

void disarm(int x, int y) { G().cells[x][y].trap = false; }

// Sign and book: the title and the body of text n in the player's language.
void showText(int n, int fcase)
{
    const GameState& g = G();
    requireSafeName(g.lang, QStringLiteral("language"));
    const QString base = QStringLiteral("text/") + g.lang + QStringLiteral("/txt_") + QString::number(n);
    LineBuffer& m = Memo1();
    m.loadFromFile(gamePath(base + QStringLiteral("_h.txt")));
    const QString title = m.text();
    m.loadFromFile(gamePath(base + QStringLiteral(".txt")));
    const QString body = m.text();
    ShowRequestForm(title, body, rft_ok, fcase, rfp_centre, QString());
}

// Key shrines: the shrine's sprite turns empty, the key is given, and a perk
// may give one more.
void keyShrine(int x, int y, const char* fullSprite, int32_t GameState::*keys, int chance)
{
    GameState& g = G();
    lcell& c = g.cells[x][y];
    if (c.spritename == QLatin1String(fullSprite))
        c.spritename = QStringLiteral("spr_keyshrinee");
    BuildCell(x, y);
    ++(G().*keys);
    // The perk of coded effect 3 finds a second key now and then.
    if (CheckCodedPerkEff(G().player, 3) > 0 && Random(100) < chance)
        ++(G().*keys);
    disarm(x, y);
}

void speciesAltar(int text, int fcase)
{
    const GameState& g = G();
    if (g.player.spec == 0)
        ShowRequestForm(g.strarr[98], g.strarr[text], rft_ok_cancel, fcase, rfp_centre, QString());
    else
        notice(98, 97);
}

// Every cell of the group toggles between open floor and solid wall.
void toggleGroup(int id)
{
    GameState& g = G();
    const int w = std::min(g.dw, 100), h = std::min(g.dh, 100);
    for (int i = 0; i <= w; ++i)
        for (int j = 0; j <= h; ++j) {
            lcell& c = G().cells[i][j];
            if (c.textid != id)
                continue;
            const bool open = c.wall;
            c.wall = !open;
            c.passable = open;
            c.ceil = open;
            c.floor = open;
            BuildCell(i, j);
        }
}

void runList(int n);

void fire(int ttp, int x, int y, int v)
{
    // The event's own cell gives the target; list entries of these types also
    // read or write the cell at their coordinates.
    const bool ownCell = v == 0 || (ttp >= 3 && ttp <= 6) || ttp == 11;
    if (ownCell && !insideLevel(x, y))
        return;
    int tx = x, ty = y;
    if (v == 0) {
        const lcell& c = G().cells[x][y];
        tx = c.doorno;
        ty = c.chestno;
    }
    GameState& g = G();
    switch (ttp) {
    case 0:
        break;
    case 1:
        StartBattle(tx);
        if (v == 0)
            disarm(x, y);
        break;
    case 2:
        if (!insideLevel(tx, ty))
            return;
        g.cells[tx][ty].passable = true;
        if (v == 0)
            disarm(x, y);
        break;
    case 3: {
        if (!insideLevel(tx, ty))
            return;
        lcell& t = g.cells[tx][ty];
        t.passable = true;
        t.wall = false;
        t.ceil = true;
        t.floor = true;
        BuildCell(tx, ty);
        disarm(x, y);
        break;
    }
    case 4:
        switch (Random(4)) {
        case 0:
            G().player.bstr += 2;
            notice(11, 12);
            break;
        case 1:
            G().player.bint += 2;
            notice(13, 14);
            break;
        case 2:
            G().player.bspd += 2;
            notice(15, 16);
            break;
        default:
            G().player.bend += 2;
            notice(17, 18);
            break;
        }
        disarm(x, y);
        break;
    case 5:
        keyShrine(x, y, "spr_keyshrines", &GameState::skeys, 20);
        break;
    case 6:
        keyShrine(x, y, "spr_keyshrineg", &GameState::gkeys, 10);
        break;
    case 7:
        toggleGroup(tx);
        break;
    case 8:
        if (!insideLevel(tx, ty))
            return;
        g.plx = tx;
        g.ply = ty;
        g.teleportframe = 1.0;
        DoSound(QStringLiteral("snd_port"));
        G().port = true;
        break;
    case 9:
        showText(tx, rfc_notice);
        break;
    case 10:
        showText(tx, rfc_scroll);
        break;
    case 11:
        runList(g.cells[x][y].doorno);
        break;
    case 12:
        speciesAltar(99, rfc_altar_angel);
        break;
    case 13:
        speciesAltar(100, rfc_altar_demon);
        break;
    case 14:
        speciesAltar(101, rfc_altar_undead);
        break;
    case 15:
        // -1 asks for a card chosen at random.
        if (tx < -1 || tx > 1000)
            return;
        AddNewCard(true, tx);
        if (v == 0) {
            G().cells[x][y].spritename = QStringLiteral("spr_stand_e");
            BuildCell(x, y);
            disarm(x, y);
        }
        break;
    case 16: {
        if (tx < -1 || tx > 1000)
            return;
        const int item = tx == -1 ? DrawLootItem() : tx;
        AddItem(item, 1);
        if (v == 0) {
            BuildCell(x, y);
            disarm(x, y);
        }
        break;
    }
    case 17:
        g.levelsteps = dround(real(g.levelsteps) / 2.0L);
        notice(320, 321);
        if (v == 0)
            disarm(x, y);
        break;
    default:
        break;
    }
}

// A multievent list: groups of three lines (type, first and second parameter)
// read into the shared table, then run in order. Lists run by its entries
// load into the same table; this list goes on from its next index over
// whatever the table then holds.
// Reads the list in Memo1 into the shared table; returns its entry count.
int readListLines(const QString& path)
{
    LineBuffer& m = Memo1();
    const int groups = m.count() / 3;
    if (groups > kListTableSize)
        throw GameError(QStringLiteral("%1: more than %2 entries").arg(path, QString::number(kListTableSize)));
    GameState& g = G();
    for (int k = 0; k < groups; ++k) {
        trapex& e = g.etrap[k];
        e.tet = parseInt(m.line(3 * k)).value_or(0);
        e.tex = parseInt(m.line(3 * k + 1)).value_or(0);
        e.tey = parseInt(m.line(3 * k + 2)).value_or(0);
    }
    return groups;
}

void runList(int n)
{
    EventRun& r = run();
    const QString path = gamePath(QStringLiteral("scripts/scr_") + QString::number(n) + QStringLiteral(".txt"));
    if (r.listDepth >= kMaxListDepth)
        throw GameError(QStringLiteral("%1: lists nest deeper than %2").arg(path, QString::number(kMaxListDepth)));
    Memo1().loadFromFile(path);
    const int groups = readListLines(path);

    Nested inside(r.listDepth);
    for (int k = 0; k < groups; ++k) {
        if (r.entriesLeft <= 0) {
            if (r.cappedList.isEmpty())
                r.cappedList = path;
            break;
        }
        --r.entriesLeft;
        const trapex e = G().etrap[k];
        try {
            ActivateTrap(e.tet, e.tex, e.tey, 1);
        } catch (...) {
            // One entry's failure does not stop the list.
        }
    }
}

} // namespace

int ReadEventList(QIODevice& dev, const QString& fn)
{
    Memo1().loadFromDevice(dev, fn);
    return readListLines(fn);
}

void ActivateTrap(int ttp, int x, int y, int v)
{
    EventRun& r = run();
    const bool top = r.calls == 0;
    if (top)
        r = EventRun{};
    {
        Nested inside(r.calls);
        fire(ttp, x, y, v);
    }
    if (top && !r.cappedList.isEmpty()) {
        const QString list = r.cappedList;
        r.cappedList.clear();
        throw GameError(QStringLiteral("%1: one event may run at most %2 list entries; the rest were skipped")
                            .arg(list, QString::number(kMaxListEntries)));
    }
}

void AltarAnswer(int fcase)
{
    character& p = G().player;
    switch (fcase) {
    case rfc_altar_angel:
        p.bint += 20;
        p.spec = 1;
        break;
    case rfc_altar_demon:
        p.bstr += 20;
        p.spec = 2;
        break;
    case rfc_altar_undead:
        p.bend += 20;
        p.spec = 3;
        break;
    default:
        return;
    }
    notice(98, 102);
}

void FadeTeleportGlow(double dt)
{
    GameState& g = G();
    scene::HudSprite* glow = loaderHud().teleport_glow;
    if (g.teleportframe > 0) {
        g.teleportframe -= dt;
        if (!glow)
            return;
        const int a = std::clamp(dround(real(g.teleportframe) * 10.0L), 0, 10);
        const float w = float(g.scrn.Width), h = float(g.scrn.Height);
        if (glow->width() != w)
            glow->setWidth(w);
        if (glow->height() != h)
            glow->setHeight(h);
        const QPointF centre(g.scrn.Width / 2.0, g.scrn.Height / 2.0);
        if (glow->center() != centre)
            glow->setCenter(centre);
        if (!glow->visible())
            glow->setVisible(true);
        const float alpha = float(a) / 10.0f;
        if (const auto& m = glow->ownMaterial(); m && m->alpha() != alpha)
            m->setAlpha(alpha);
    } else if (glow && glow->visible()) {
        glow->setVisible(false);
    }
}

} // namespace mf
