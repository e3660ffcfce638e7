/*
 * Takes the game from nothing to the main-menu backdrop. runLoadingSequence runs every start-up
 * step in one fixed order, calling handOff between the slow ones so the splash shows progress, and
 * sets loadinprogress for the whole run. Localised texts are read before the later progress
 * messages, which come from strarr. The frame clock starts only once the menu level has been
 * built.
 */
#include "game/startup.h"

#include "core/gamestate.h"
#include "core/paths.h"
#include "core/config.h"
#include "core/levelfiles.h"
#include "core/random.h"
#include "core/seam.h"
#include "game/buttons.h"
#include "platform/sound/device.h"
#include "rules/progress.h"
#include "ui/hud.h"
#include "ui/sound.h"
#include "world/cellplan.h"
#include "world/levelscene.h"
#include "world/materials.h"

#include "mf_version.h"

namespace mf {

QString GetAppVersionStr()
{
    // A project version with fewer than four numbers counts the missing ones as 0.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(MF_VERSION_MAJOR + 0)
        .arg(MF_VERSION_MINOR + 0)
        .arg(MF_VERSION_PATCH + 0)
        .arg(MF_VERSION_TWEAK + 0);
}

void handOff(const StartupHooks& hooks, const QString& message)
{
    // Stored before the pump, so anything drawn during that pass already reads the new text.
    G().loadmessage = message;
    callSeam(hooks.processMessages);
}

void runLoadingSequence(const StartupHooks& h)
{
    GameState& g = G();

    g.loadinprogress = true;

    g.verno = GetAppVersionStr();
    callSeam(h.setCaption, QStringLiteral("Morrowfen v. ") + g.verno);

    // Entries 0 to 10 of the battle queue get -2, its empty mark.
    for (long long i = 0; i <= 10; ++i)
        g.battlelist[i] = -2;

    // Without a device the game runs mute instead of failing to start.
    sound::openSoundDevice();

    for (rqftp& r : g.rqfpool)
        r.active = false;

    Randomize();

    handOff(h, QStringLiteral("Loading config"));

    if (h.executableFolder)
        g.gameexe = h.executableFolder();

    ReadConfig();

    // The bound is inclusive: slots 0 to 1000, 1001 of each.
    for (long long n = 0; n <= 1000; ++n) {
        g.deck[n].enabled = false;
        g.itms[n].count = 0;
    }

    handOff(h, QStringLiteral("Loading localization"));

    fillstrarr(g.lang, g.strarr);
    g.celang = g.lang;

    getcpeids();

    preparematerials();
    LoadSounds();

    handOff(h, g.strarr[162]);
    prepareuiobjects();

    handOff(h, g.strarr[162]);
    definebutsets();

    ClearLevel();
    ResetStats();

    g.mmmode = true;
    g.gmmode = false;
    g.invmode = false;
    g.chargen = false;

    handOff(h, g.strarr[163]);

    LoadMap(gamePath(QStringLiteral("levels/mm_map.map")));
    GoToStart();
    // Built only after LoadMap and GoToStart, so the scene comes from the map just read.
    BuildLevel();

    g.loadinprogress = false;

    callSeam(h.enableFrameClock);
}

} // namespace mf
