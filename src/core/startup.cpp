/*
 * Runs the game's start-up in one fixed order without a window. Each step either sets fields of
 * the shared GameState or calls a hook from StartupHooks, and any hook left empty is skipped.
 * Splash text reaches the window through handOff, which stores the message and then lets pending
 * messages through once. The string table is filled before its entries 162 and 163 are used as
 * splash text.
 */
#include "core/startup.h"

#include "core/gamestate.h"
#include "core/paths.h"
#include "core/random.h"

#include "mf_version.h"

namespace mf {

namespace {

template <typename F, typename... A>
void call(const F& f, A&&... args)
{
    // An unbound hook is skipped, so tests can leave any step out.
    if (f)
        f(std::forward<A>(args)...);
}

} // namespace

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
    G().loadmessage = message;
    call(hooks.processMessages);
}

void runLoadingSequence(const StartupHooks& h)
{
    GameState& g = G();

    g.loadinprogress = true;

    g.verno = GetAppVersionStr();
    call(h.setCaption, QStringLiteral("Morrowfen v. ") + g.verno);

    // Eleven battle slots, indices 0 to 10 inclusive, all start at -2.
    for (long long i = 0; i <= 10; ++i)
        g.battlelist[i] = -2;

    call(h.initSound);

    for (rqftp& r : g.rqfpool)
        r.active = false;

    Randomize();

    handOff(h, QStringLiteral("Loading config"));

    call(h.setGlyphRanges);

    if (h.executableFolder)
        g.gameexe = h.executableFolder();

    call(h.ReadConfig);

    // Both bounds are inclusive: 1001 deck entries are disabled and 1001 item counts are zeroed.
    for (long long n = 0; n <= 1000; ++n) {
        g.deck[n].enabled = false;
        g.itms[n].count = 0;
    }

    handOff(h, QStringLiteral("Loading localization"));

    call(h.fillstrarr, g.lang, g.strarr);
    g.celang = g.lang;

    call(h.getcpeids);

    call(h.preparematerials);

    handOff(h, g.strarr[162]);
    call(h.prepareuiobjects);

    handOff(h, g.strarr[162]);
    call(h.definebutsets);

    call(h.ClearLevel);
    call(h.ResetStats);

    g.mmmode = true;
    g.gmmode = false;
    g.invmode = false;
    g.chargen = false;

    handOff(h, g.strarr[163]);

    call(h.LoadMap, gamePath(QStringLiteral("levels/mm_map.map")));
    call(h.GoToStart);
    call(h.BuildLevel);

    // Cleared only when every step above has returned; a throw leaves it set and the frame clock
    // off.
    g.loadinprogress = false;

    call(h.enableFrameClock);
}

} // namespace mf
