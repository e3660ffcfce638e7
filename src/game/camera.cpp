#include "game/camera.h"

#include "core/gamestate.h"
#include "core/numbers.h"

#include <algorithm>
#include <cmath>

namespace mf {

double dangerFactor(int levelsteps, int difficulty)
{
    // Clamped here as well as in the configuration so the divisor never reaches zero.
    const real d = real(std::clamp(difficulty, -10, 10));
    const real t = -d / 20.0L;
    const real divisor = 400.0L * (1.0L + t * t * t);
    return double(real(levelsteps) / divisor);
}

double slideAxis(double pos, double target, double mspeed, double dt)
{
    const real speed = real(mspeed) / 10.0L;
    real p = pos;
    if (p != target)
        p += (p < target ? 1.0L : -1.0L) * speed * real(dt);
    if (speed * 1.1L * real(dt) >= std::fabs(p - real(target)))
        p = target;
    return double(p);
}

} // namespace mf

#include "world/levelscene.h"
#include "world/visibility.h"

namespace mf {

namespace {

scene::Camera* camera() { return worldScene().mcam; }

} // namespace

void UpdateRequestDarkening()
{
    WorldScene& w = worldScene();
    if (!w.reqform || !w.reqform_dark)
        return;
    if (w.reqform_dark->visible() != w.reqform->visible())
        w.reqform_dark->setVisible(w.reqform->visible());
    if (w.reqform_dark->visible()) {
        const glscrn& s = G().scrn;
        w.reqform_dark->setSize(float(s.Width), float(s.Height));
        w.reqform_dark->setCenter(s.Width / 2.0, s.Height / 2.0);
    }
}

void UpdateArmourAndItemList()
{
    GameState& g = G();
    // The worn armour's id comes from saves and scripts: an id outside the
    // item table changes nothing.
    if (decltype(g.itms)::inRange(g.aarm) && g.player.cloth != g.itms[g.aarm].l_armor)
        g.player.cloth = g.itms[g.aarm].l_armor;
    if (g.invmode)
        g.itemlistmode = false;
    if (g.mmmode)
        g.itemlistmode = false;
    if (g.rqform)
        g.itemlistmode = false;
    if (scene::Object* inv = worldScene().inventory)
        if (inv->visible() != g.itemlistmode)
            inv->setVisible(g.itemlistmode);
}

void AnimateCamera(double dt)
{
    GameState& g = G();
    scene::Camera* cam = camera();
    if (!cam)
        return;

    // Slide toward the player's cell.
    cam->setZ(10.0f);
    g.reqx = 20 * g.plx;
    g.reqy = 20 * g.ply;
    const double speed = double(g.mspeed);
    // The scene keeps single precision; slow slides carry on from the exact
    // value so that small steps do not drift, unless someone moved the camera.
    static double exactX = 0, exactY = 0;
    if (float(exactX) != cam->position().x())
        exactX = cam->position().x();
    if (float(exactY) != cam->position().y())
        exactY = cam->position().y();
    exactX = slideAxis(exactX, g.reqx, speed, dt);
    exactY = slideAxis(exactY, g.reqy, speed, dt);
    cam->setX(float(exactX));
    cam->setY(float(exactY));
    if ((std::fabs(cam->position().x() - g.reqx) > 20 || std::fabs(cam->position().y() - g.reqy) > 20) && g.port) {
        cam->setX(float(g.reqx));
        cam->setY(float(g.reqy));
        g.port = false;
    }

    lookToStep(g.lookside, g.cdx, g.cdy);

    if (g.mm) {
        if (g.mmmode || g.rqform || g.invmode || g.itemlistmode || g.btlmode)
            return;
        const int32_t wasX = dround(cam->direction().x()), wasY = dround(cam->direction().y());
        cam->setTurnAngle(float(real(cam->turnAngle()) + real(g.mx - g.mposx) * 0.1L));
        const int32_t viewX = dround(cam->direction().x()), viewY = dround(cam->direction().y());
        // The view does not ease while a button is held, so it still shows the
        // facing from before a turn in progress (a double-click's second press,
        // a key, a script): the facing follows the view only once the view
        // itself turns into another facing, or while it lies between two.
        const bool between = viewX != 0 && viewY != 0;
        if (!between && viewX == wasX && viewY == wasY)
            return;
        g.cdx = viewX;
        g.cdy = viewY;
        if (g.cdx == 1 && g.cdy == 0)
            g.lookside = 0;
        else if (g.cdx == 0 && g.cdy == -1)
            g.lookside = 1;
        else if (g.cdx == -1 && g.cdy == 0)
            g.lookside = 2;
        else if (g.cdx == 0 && g.cdy == 1)
            g.lookside = 3;
        return;
    }

    g.fogEnd = g.fogd;
    g.depthOfView = g.camd;
    if (scene::Scene* sc = worldScene().scene)
        sc->fog().end = float(g.fogd);
    cam->setDepthOfView(float(g.camd));
    cam->setUpX(0.0f);
    cam->setUpY(0.0f);
    cam->setUpZ(1.0f);

    // Each component eases on its own; every write renormalises the direction,
    // so a quarter turn traces a curve and the snaps below end it.
    const real s = real(g.tspeed) * real(dt) / 10.0L;
    auto dx = [&] { return real(cam->direction().x()); };
    auto dy = [&] { return real(cam->direction().y()); };
    if (g.cdx > dx())
        cam->setDirX(float(dx() + s));
    if (g.cdy > dy())
        cam->setDirY(float(dy() + s));
    if (g.cdx < dx())
        cam->setDirX(float(dx() - s));
    if (g.cdy < dy())
        cam->setDirY(float(dy() - s));
    // A snap on either axis asks for the full visibility pass. The pass reads
    // only the game state, not the camera, so a second one in the same frame
    // would redo the first: one pass serves both snaps.
    bool snapped = false;
    if (s >= std::fabs(dx() - g.cdx)) {
        cam->setDirX(float(g.cdx));
        snapped = true;
    }
    if (s >= std::fabs(dy() - g.cdy)) {
        cam->setDirY(float(g.cdy));
        snapped = true;
    }
    if (snapped && g.spareproc)
        FullMBW(g.mbd);
    // Past the far side of the circle: an about-turn is immediate.
    if (std::fabs(dx() - g.cdx) > 1)
        cam->setDirX(float(g.cdx));
    if (std::fabs(dy() - g.cdy) > 1)
        cam->setDirY(float(g.cdy));
    cam->setDirZ(0.0f);
}

void UpdatePlayerLight()
{
    GameState& g = G();
    WorldScene& w = worldScene();
    // Level lights, scripts and saves set these too; only their colour lasts.
    g.playerlight.linAtt = 0.01;
    g.playerlight.constAtt = 1;
    g.playerlight.quadAtt = 0.001;
    if (w.playerlight && w.mcam) {
        w.playerlight->setZ(10.0f);
        w.playerlight->setX(w.mcam->position().x());
        w.playerlight->setY(w.mcam->position().y());
        w.playerlight->setAttenuation(1.0f, 0.01f, 0.001f);
        w.playerlight->setDiffuse(float(g.playerlight.r), float(g.playerlight.g), float(g.playerlight.b));
    }
    g.lsk = dangerFactor(g.levelsteps, g.difficulty);
    if (w.playercone && w.playercone->visible())
        w.playercone->setVisible(false);
}

} // namespace mf
