#pragma once
// A walled 6 x 6 level, message texts in "en", and fake routines that record
// what scripts ask of the rest of the game.
#include "core/gamestate.h"
#include "game/gamehooks.h"
#include "script/script.h"
#include "script/scriptfaults.h"
#include "support/testgame.h"
#include "world/cellplan.h"

#include <QStringList>

namespace mf::test {

class ScriptTest : public GameTest {
protected:
    ScriptTest()
    {
        resetGameHooks();
        GameState& g = G();
        g.dw = g.dh = 5;
        ClearLevel();
        g.lang = QStringLiteral("en");
        g.plx = g.ply = 2;
        g.strarr[180] = QStringLiteral("Perk");
        g.strarr[181] = QStringLiteral("New perk");
        g.strarr[242] = QStringLiteral("The end");
        g.strarr[243] = QStringLiteral("You won");
        g.bperks[3].name = QStringLiteral("Luck");
        for (const char* id : {"12", "3"}) {
            const QString s = QString::fromLatin1(id);
            game.write(QStringLiteral("text/en/txt_%1_h.txt").arg(s), "Title" + QByteArray(id));
            game.write(QStringLiteral("text/en/txt_%1.txt").arg(s), "Body" + QByteArray(id) + "\r\nline2");
        }
        game.write(QStringLiteral("text/en/ch_yes.txt"), "Yes");
        game.write(QStringLiteral("text/en/ch_no.txt"), "No");

        GameHooks& h = gameHooks();
        h.AddToBL = [this](int m) { calls << QStringLiteral("AddToBL(%1)").arg(m); };
        h.AddItem = [this](int i, int n) { calls << QStringLiteral("AddItem(%1,%2)").arg(i).arg(n); };
        h.AddNewCard = [this](bool notice, int c) {
            calls << QStringLiteral("AddNewCard(%1,%2)").arg(int(notice)).arg(c);
        };
        h.ResetStats = [this] { calls << QStringLiteral("ResetStats"); };
        h.KillPlayer = [this] { calls << QStringLiteral("KillPlayer"); };
        h.DoSound = [this](const QString& n) { calls << QStringLiteral("DoSound(%1)").arg(n); };
        setScriptFaultHandler([this](const ScriptFault& f) {
            (f.own ? reports : faults) << scriptFaultLine(f);
        });
    }
    ~ScriptTest() override
    {
        // A failure that is not the script's own (an unchecked index) is a fault.
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        setScriptFaultHandler({});
        resetGameHooks();
    }

    static void run(const QString& s) { runScriptText(s); }

    QStringList calls;
    QStringList faults;  // faults of the game's code
    QStringList reports; // the scripts' own faults, as the game reports them
};

} // namespace mf::test
