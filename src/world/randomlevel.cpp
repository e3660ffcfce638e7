#include "world/randomlevel.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "core/random.h"
#include "world/cellplan.h"

#include <algorithm>
#include <cmath>

namespace mf {

namespace {

// Room purposes.
enum Purpose : int32_t {
    kStart = 0,
    kExit = 1,
    kAttrAltar = 2,
    kSilverShrine = 3,
    kGoldShrine = 4,
    kChest = 5,
    kAngelAltar = 6,
    kDemonAltar = 7,
    kUndeadAltar = 8,
    kBarrel = 9,
    kSilenceAltar = 10,
};

int32_t nearest(real v) { return dround(v); }

// The east column x = dw and the south row y = dh stay rock.
void carve(int x, int y)
{
    GameState& g = G();
    if (x < 0 || y < 0 || x >= g.dw || y >= g.dh)
        return;
    lcell& c = g.cells[x][y];
    c.passable = true;
    c.wall = false;
    c.floor = true;
    c.ceil = true;
}

void carveRoom(const room& r)
{
    if (r.shape == 0) {
        const int hw = nearest(real(r.w) / 2.0L), hh = nearest(real(r.h) / 2.0L);
        for (int x = r.x - hw; x <= r.x + hw; ++x)
            for (int y = r.y - hh; y <= r.y + hh; ++y)
                carve(x, y);
    } else {
        const int rad = nearest(real(r.w) / 2.0L);
        for (int t = 0; t <= rad - 1; ++t)
            for (int x = r.x - (rad - t); x <= r.x + (rad - t) - 1; ++x) {
                carve(x, r.y + t);
                carve(x, r.y - t);
            }
    }
    // The ring around the centre is always open, so a blocking feature on the
    // centre never cuts the room or a corridor through it in two. Only a
    // five-wide diamond gains cells here: the two north-east and south-east of
    // its centre.
    for (int x = r.x - 1; x <= r.x + 1; ++x)
        for (int y = r.y - 1; y <= r.y + 1; ++y)
            carve(x, y);
}

// A feature that blocks the cell and fires an event when used.
void blockingTrap(lcell& c, const char* sprite, int32_t traptype)
{
    c.spritename = QString::fromLatin1(sprite);
    c.passable = false;
    c.trap = true;
    c.traptype = traptype;
}

// The centre of a room of that purpose; whatever an earlier room put on the
// cell goes, so the later room decides it whole.
void placeCentre(int x, int y, int32_t purp)
{
    lcell& c = G().cells[x][y];
    c.spritename = QStringLiteral("0");
    c.trap = false;
    c.chest = false;
    switch (purp) {
    case kStart:
        c.spritename = QStringLiteral("mark_enter");
        c.passable = true;
        break;
    case kExit:
        c.spritename = QStringLiteral("mark_exit");
        c.passable = true;
        break;
    case kAttrAltar:
        blockingTrap(c, "altar1", 4);
        break;
    case kSilverShrine:
        blockingTrap(c, "spr_keyshrines", 5);
        break;
    case kGoldShrine:
        blockingTrap(c, "spr_keyshrineg", 6);
        break;
    case kChest:
        c.passable = false;
        c.chest = true;
        c.power = Random(3);
        break;
    case kAngelAltar:
        blockingTrap(c, "spr_ang_alt", 12);
        break;
    case kDemonAltar:
        blockingTrap(c, "spr_ang_alt", 13);
        break;
    case kUndeadAltar:
        blockingTrap(c, "spr_ang_alt", 14);
        break;
    case kBarrel:
        blockingTrap(c, "spr_barrel_1", 16);
        c.doorno = -1; // a random item from the loot list
        break;
    case kSilenceAltar:
        blockingTrap(c, "spr_altarsilence", 17);
        break;
    default:
        break;
    }
}

// Width or height of a rectangle: 4..6, where a 6 turns into a 4 half the time.
int32_t drawSide()
{
    int32_t s = Random(3) + 4;
    if (s == 6 && Random(2) == 1)
        s = 4;
    return s;
}

} // namespace

void BuildCorridor(int x1, int y1, int x2, int y2)
{
    int x = x1, y = y1;
    do {
        const int sx = x < x2 ? 1 : (x > x2 ? -1 : 0);
        const int sy = sx != 0 ? 0 : (y < y2 ? 1 : (y > y2 ? -1 : 0));
        carve(x, y);
        x += sx;
        y += sy;
    } while (x != x2 || y != y2);
}

void RandomMap()
{
    GameState& g = G();

    ++g.levelSerial;
    g.mapid.clear(); // no side files for a level that has no folder
    g.playerlight.constAtt = 0.5;
    g.playerlight.linAtt = 0.01;
    g.playerlight.quadAtt = 0.01;
    g.playerlight.r = 1.0;
    g.playerlight.g = 127.0 / 255.0;
    g.playerlight.b = 0.0;

    g.dw = Random(20) + 15;
    g.dh = Random(20) + 15;
    g.envir = Random(4);
    g.skybox = 0;

    for (int x = 0; x <= g.dw; ++x)
        for (int y = 0; y <= g.dh; ++y) {
            lcell& c = g.cells[x][y];
            c.wall = true;
            c.passable = c.trap = c.door = c.chest = c.floor = c.ceil = false;
            c.spritename = QStringLiteral("0");
            c.wco.clear();
            c.fco.clear();
            c.cco.clear();
            c.wmo.clear();
            c.fmo.clear();
            c.ta = c.ra = c.pa = 0;
            c.dx = c.dy = c.dz = 0;
            g.minimapc[x][y] = false;
        }
    for (int k = 0; k <= 200; ++k)
        g.gfreesprite[k].enabled = false;

    const real dw = g.dw, dh = g.dh;
    const int32_t q = nearest((dw + dh) / 4.0L);
    const int32_t n = std::min(Random(q) + 5, q);
    const real rootn = std::sqrt(real(n));
    const int32_t cols = std::max(nearest(rootn * dw / dh), 1);
    const int32_t rows = std::max(nearest(rootn * dh / dw), 1);
    const int32_t cw = nearest(dw / real(cols));
    const int32_t ch = nearest(dh / real(rows));
    const int32_t exitconn = Random(n - 2) + 2;

    int startRoom = -1, exitRoom = -1;
    int gx = 0, gy = 0;
    for (int j = n - 1; j >= 0; --j) {
        room& r = g.rooms[j];
        r.shape = Random(2);
        r.w = drawSide();
        if (r.shape == 1 && r.w < 5)
            r.w = 6; // diamonds are 5 or 6 wide
        r.h = r.shape == 0 ? drawSide() : r.w;
        r.connection = j + 1 > n - 1 ? 0 : j + 1;

        r.purp = Random(9) + 2;
        const bool species = r.purp >= kAngelAltar && r.purp <= kUndeadAltar;
        if (species && Random(30) == 0)
            r.purp = kChest;
        if (species && g.level < 5)
            r.purp = kChest;
        if (Random(3) == 0 && startRoom < 0) {
            startRoom = j;
            r.purp = kStart;
        }
        if (Random(3) == 0 && startRoom != j && exitRoom < 0) {
            exitRoom = j;
            r.purp = kExit;
        }

        r.x = gx * cw + nearest(real(r.w) / 2.0L);
        r.y = gy * ch + nearest(real(r.h) / 2.0L);
        if (r.x > g.dw - 1)
            r.x = Random(g.dw);
        if (r.y > g.dh - 1)
            r.y = Random(g.dh);

        if (j == 1 && exitRoom < 0) {
            exitRoom = 1;
            r.purp = kExit;
            if (startRoom == 1)
                startRoom = -1; // room 0 takes the start
        }
        if (j == 0 && startRoom < 0) {
            startRoom = 0;
            r.purp = kStart;
        }
        if (j == startRoom) {
            r.connection = exitconn;
            g.spx = r.x;
            g.spy = r.y;
        }
        if (j == exitRoom) {
            r.connection = exitconn;
            g.epx = r.x;
            g.epy = r.y;
        }

        if (++gx > cols) {
            gx = 0;
            ++gy;
        }
    }

    for (int v = 0; v < n; ++v)
        carveRoom(g.rooms[v]);
    for (int v = 0; v < n; ++v) {
        const room& r = g.rooms[v];
        const room& to = g.rooms[r.connection];
        BuildCorridor(r.x, r.y, to.x, to.y);
    }
    for (int v = 0; v < n; ++v)
        placeCentre(g.rooms[v].x, g.rooms[v].y, g.rooms[v].purp);
    // A later feature on the start or exit centre would trap the player or
    // seal the way down: both are written again, the higher room last as above.
    if (startRoom < exitRoom) {
        placeCentre(g.spx, g.spy, kStart);
        placeCentre(g.epx, g.epy, kExit);
    } else {
        placeCentre(g.epx, g.epy, kExit);
        placeCentre(g.spx, g.spy, kStart);
    }

    AutoPlaceFloorCeil();
}

} // namespace mf
