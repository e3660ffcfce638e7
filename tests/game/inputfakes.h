#pragma once
// Recording fakes for the game's slots and the app's windows, and a small
// walkable level, shared by the movement and input tests.
#include "core/gamestate.h"
#include "core/random.h"
#include "game/appwindows.h"
#include "game/gamehooks.h"
#include "support/testgame.h"
#include "ui/buttons.h"
#include "ui/requestform.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace mf::test {

class InputTest : public GameTest {
protected:
    InputTest()
    {
        bindRecorders();
        makeLevel();
    }
    ~InputTest() override
    {
        resetGameHooks();
        appWindows() = AppWindows{};
    }

    // Every slot the input and movement code calls records "Name(args)".
    void bindRecorders()
    {
        GameHooks& h = gameHooks();
        h.ActivateCell = [this](int x, int y) { rec(QStringLiteral("ActivateCell(%1,%2)").arg(x).arg(y)); };
        h.StartBattle = [this](int m) { rec(QStringLiteral("StartBattle(%1)").arg(m)); };
        h.AddToBL = [this](int m) { rec(QStringLiteral("AddToBL(%1)").arg(m)); };
        h.GetRandomMonsterToFight = [] { return 7; };
        h.defineparbonuses = [this] { rec(QStringLiteral("defineparbonuses")); };
        h.DoSound = [this](const QString& n) { rec(QStringLiteral("DoSound(%1)").arg(n)); };
        h.OpenUI = [this] { rec(QStringLiteral("OpenUI")); };
        h.SaveGame = [this] { rec(QStringLiteral("SaveGame")); };
        AppWindows& w = appWindows();
        w.showMapEditor = [this] { rec(QStringLiteral("showMapEditor")); };
        w.showSettings = [this] { rec(QStringLiteral("showSettings")); };
        h.InventoryButtonClick = [this](int s) { rec(QStringLiteral("InventoryButtonClick(%1)").arg(s)); };
        h.SetupItemList = [this] { rec(QStringLiteral("SetupItemList")); };
        h.TryToCraft = [this](int a, int b) { rec(QStringLiteral("TryToCraft(%1,%2)").arg(a).arg(b)); };
        h.ToggleSpell = [this](int c) { rec(QStringLiteral("ToggleSpell(%1)").arg(c)); };
        h.handletooltip = [this](int x, int y, const QString& t, bool v) {
            rec(QStringLiteral("tip(%1,%2,%3,%4)").arg(x).arg(y).arg(t).arg(v ? 1 : 0));
        };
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
        for (const QString& c : calls)
            if (c.startsWith(prefix))
                return true;
        return false;
    }

    QStringList calls;
};

} // namespace mf::test
