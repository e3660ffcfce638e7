#pragma once
// A small walkable level and what input and movement leave behind (the app's
// windows asked for, boxes, cells used, monsters queued, sounds), shared by
// the movement and input tests.
#include "core/gamestate.h"
#include "core/random.h"
#include "game/appwindows.h"
#include "platform/forms/guard.h"
#include "rules/battle.h"
#include "support/playedsounds.h"
#include "support/qstringprint.h"
#include "support/testgame.h"
#include "game/buttons.h"
#include "ui/requestform.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace mf::test {

class InputTest : public GameTest {
protected:
    InputTest()
    {
        AppWindows& w = appWindows();
        w.showMapEditor = [this] { rec(QStringLiteral("showMapEditor")); };
        w.showSettings = [this] { rec(QStringLiteral("showSettings")); };
        // A battle that cannot start says so in a plain box.
        forms::setMessageHook([this](const QString& m) { rec(QStringLiteral("box(%1)").arg(m)); });
        makeLevel();
        watch();
    }
    ~InputTest() override
    {
        forms::setMessageHook({});
        resetBattleHost();
        appWindows() = AppWindows{};
    }

    // Starts a new record of effects.
    void watch()
    {
        calls.clear();
        sounds.played.clear();
        GameState& g = G();
        g.player.strength = unworked;
        g.actcx = g.actcy = -1;
        g.battlelist.fill(-2);
    }
    // What the routines left since watch(), as "Name(args)": the attributes
    // worked out again, windows shown and boxes, the cell used, the monsters
    // queued, then the sounds played.
    QStringList effects() const
    {
        const GameState& g = G();
        QStringList out;
        if (g.player.strength != unworked)
            out << QStringLiteral("defineparbonuses");
        out << calls;
        if (g.actcx != -1)
            out << QStringLiteral("ActivateCell(%1,%2)").arg(g.actcx).arg(g.actcy);
        for (int32_t m : g.battlelist)
            if (m != -2)
                out << QStringLiteral("AddToBL(%1)").arg(m);
        out << sounds.played;
        return out;
    }

    // A 5 x 5 level, all floor, the player in the middle facing +x, input open.
    void makeLevel()
    {
        GameState& g = G();
        g.dw = g.dh = 4;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j)
                g.cells[i][j].passable = true;
        g.plx = g.ply = 2;
        g.lookside = 0;
        g.cdx = 1;
        g.cdy = 0;
        g.reqx = g.reqy = 40;
        g.epx = g.epy = 99;
        g.lip = false;
        g.loadinprogress = false;
        g.mapid = QStringLiteral("level1");
        g.player.lvl = 1;
        g.scrn = glscrn{800, 600};
        g.ab = -1;
        g.oldab = -1;
        g.iuc = -1;
    }

    // Scripted draws; the returned source logs the range of every draw.
    ScriptedRandom* script(std::vector<int32_t> values, int32_t fallback = 0)
    {
        auto s = std::make_unique<ScriptedRandom>(std::move(values), fallback);
        ScriptedRandom* p = s.get();
        setRandomSource(std::move(s));
        return p;
    }

    void rec(const QString& s) { calls << s; }
    bool called(const QString& prefix) const
    {
        for (const QString& c : effects())
            if (c.startsWith(prefix))
                return true;
        return false;
    }

    // Worked-out attributes never come to this: a change shows defineparbonuses ran.
    static constexpr int32_t unworked = -123456;
    QStringList calls; // windows shown and boxes, as they come
    PlayedSounds sounds;
};

} // namespace mf::test
