#pragma once
// A walled 6 x 6 level, message texts in "en", and a record of the sounds that
// scripts play and the monsters they queue.
#include "core/gamestate.h"
#include "script/script.h"
#include "script/scriptfaults.h"
#include "support/playedsounds.h"
#include "support/testgame.h"
#include "world/cellplan.h"

#include <QStringList>

namespace mf::test {

class ScriptTest : public GameTest {
protected:
    ScriptTest()
    {
        GameState& g = G();
        g.dw = g.dh = 5;
        ClearLevel();
        g.lang = QStringLiteral("en");
        g.plx = g.ply = 2;
        g.battlelist.fill(-2); // the empty queue, as a game starts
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

        setScriptFaultHandler([this](const ScriptFault& f) {
            (f.own ? reports : faults) << scriptFaultLine(f);
        });
    }
    ~ScriptTest() override
    {
        // A failure that is not the script's own (an unchecked index) is a fault.
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        setScriptFaultHandler({});
    }

    static void run(const QString& s) { runScriptText(s); }

    // The sounds played, then the battle queue's entries.
    QStringList effects() const
    {
        QStringList out = sounds.played;
        for (int32_t m : G().battlelist)
            if (m != -2)
                out << QStringLiteral("AddToBL(%1)").arg(m);
        return out;
    }

    PlayedSounds sounds{"7", "^pn", "snd", "x"};
    QStringList faults;  // faults of the game's code
    QStringList reports; // the scripts' own faults, as the game reports them
};

} // namespace mf::test
