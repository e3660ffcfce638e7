#include "game/movement.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "core/random.h"
#include "core/errors.h"
#include "game/cells.h"
#include "rules/battle.h"
#include "rules/perks.h"
#include "ui/requestform.h"
#include "ui/sound.h"
#include "world/levelscene.h"
#include "world/visibility.h"

namespace mf {

namespace {

// Inside the level in memory (and the grid): a cell beyond it is never walked on.
bool insideLevel(int x, int y)
{
    const GameState& g = G();
    return x >= 0 && y >= 0 && x <= g.dw && y <= g.dh && x <= 100 && y <= 100;
}

// The camera has arrived on the cell it was sent to; without a camera there is
// nothing to wait for.
bool cameraAtRest()
{
    const GameState& g = G();
    const scene::Camera* cam = worldScene().mcam;
    if (!cam)
        return true;
    return cam->position().x() == float(g.reqx) && cam->position().y() == float(g.reqy);
}

// A monster for the queue; with none to pick, nothing is queued (-2 is the
// queue's empty mark).
int queuedMonster()
{
    try {
        return GetRandomMonsterToFight();
    } catch (const GameError&) {
        return -2;
    }
}

// A random encounter, and one time in four a run of further monsters queued
// behind it (at least one, at most ten, longer at higher levels).
void randomEncounter()
{
    GameState& g = G();
    g.tsb = 0;
    StartBattle(-1);
    if (Random(40) >= 10)
        return;
    const int32_t limit = dround(real(g.player.lvl) / 2.0L);
    int i = 1;
    for (;;) {
        const int32_t c = Random(2);
        ++i;
        if (Random(2) == 0)
            AddToBL(queuedMonster());
        else
            AddToBL(-1);
        if (c == 0 || i >= limit || i > 10)
            break;
    }
}

} // namespace

void GetDirsFromLookside(int ls, int& dx, int& dy)
{
    int32_t x = dx, y = dy;
    lookToStep(ls, x, y);
    dx = x;
    dy = y;
}

void PlayerTurn(int sd)
{
    GameState& g = G();
    g.lookside += sd;
    if (g.lookside < 0)
        g.lookside = 3;
    if (g.lookside > 3)
        g.lookside = 0;
    if (g.spareproc)
        FullMBW(g.mbd);
}

void MovePlayer(int kx, int ky, int rs)
{
    GameState& g = G();
    const int tx = g.plx + kx, ty = g.ply + ky;
    if (!insideLevel(tx, ty) || !g.cells[tx][ty].passable)
        return;
    if (!cameraAtRest())
        return;
    ++g.tsb;
    defineparbonuses();
    g.plx = tx;
    g.ply = ty;
    if (rs <= 5 && !g.cells[g.plx][g.ply].trap)
        randomEncounter();
    CheckLevelSwitch();
    ActivateCell(g.plx, g.ply);
    ++g.levelsteps;
    g.port = true;
    DoSound(QStringLiteral("snd_footsteps"));
}

void CheckLevelSwitch()
{
    const GameState& g = G();
    if (g.plx == g.epx && g.ply == g.epy)
        ShowRequestForm(g.strarr[9], g.strarr[10], rft_ok_cancel, rfc_descend, rfp_centre, QString());
}

} // namespace mf
