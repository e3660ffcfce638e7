#pragma once
// A small level with recording fakes in the slots that using cells and firing
// events call, shared by the cell and event tests.
#include "core/gamestate.h"
#include "core/random.h"
#include "game/gamehooks.h"
#include "support/testgame.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace mf::test {

class CellTest : public GameTest {
protected:
    CellTest()
    {
        GameHooks& h = gameHooks();
        h.StartBattle = [this](int m) { calls << QStringLiteral("StartBattle(%1)").arg(m); };
        h.AddNewCard = [this](bool n, int c) { calls << QStringLiteral("AddNewCard(%1,%2)").arg(n).arg(c); };
        h.AddItem = [this](int i, int c) { calls << QStringLiteral("AddItem(%1,%2)").arg(i).arg(c); };
        h.defineparbonuses = [this] { calls << QStringLiteral("defineparbonuses"); };
        h.DoSound = [this](const QString& n) { calls << QStringLiteral("DoSound(%1)").arg(n); };

        GameState& g = G();
        g.dw = g.dh = 5;
        for (int i = 0; i <= 5; ++i)
            for (int j = 0; j <= 5; ++j) {
                lcell& c = g.cells[i][j];
                c.passable = c.floor = c.ceil = true;
            }
        g.mapid = QStringLiteral("level1");
        g.lang = QStringLiteral("en");
        g.plx = g.ply = 2;
        for (int i = 0; i <= 400; ++i)
            g.strarr[i] = QStringLiteral("s%1").arg(i);
        random = script({});
    }
    ~CellTest() override { resetGameHooks(); }

    // Scripted draws; the returned source logs the range of every draw.
    ScriptedRandom* script(std::vector<int32_t> values)
    {
        auto s = std::make_unique<ScriptedRandom>(std::move(values));
        random = s.get();
        setRandomSource(std::move(s));
        return random;
    }
    std::vector<int32_t> ranges() const { return random->ranges(); }

    // The queued forms as "title|text|type|case".
    static QStringList forms()
    {
        QStringList out;
        const GameState& g = G();
        for (int a = 1; a <= 10000 && g.rqfpool[a].active; ++a) {
            const rqftp& f = g.rqfpool[a];
            out << QStringLiteral("%1|%2|%3|%4").arg(f.ttl_text, f.main_text).arg(f.tp).arg(f.fcase);
        }
        return out;
    }
    static QString notice(int ttl, int txt) { return QStringLiteral("s%1|s%2|0|1").arg(ttl).arg(txt); }
    static void clearForms()
    {
        for (rqftp& f : G().rqfpool)
            f = rqftp{};
    }

    // The player owns a perk of coded effect 3 (a second key at key shrines), or not.
    static void giveExtraKeyPerk(bool on)
    {
        G().bperks[100].addcoded = 3;
        G().player.perks[100] = on;
    }

    QStringList calls;
    ScriptedRandom* random = nullptr;
};

} // namespace mf::test
