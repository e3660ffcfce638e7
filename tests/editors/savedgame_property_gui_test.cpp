// A saved game always loads and restores the game as it was: random level
// start facings, random scripts and random changes in the map and variable
// editors, then the game's own save and load.
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "editors/mapeditor.h"
#include "editors/vareditor.h"
#include "game/levelflow.h"
#include "game/savedgame.h"
#include "platform/forms/guard.h"
#include "rules/perks.h"
#include "script/script.h"
#include "script/scriptfaults.h"
#include "support/testgame.h"
#include "world/cellplan.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <climits>
#include <memory>
#include <random>
#include <type_traits>

namespace mf {
namespace {

// Every value a saved game holds, one named line each, so a difference
// shows where it lies.
QStringList savedState()
{
    const GameState& g = G();
    QStringList s;
    // add chooses the formatting at compile time from the decayed type of v: a QString is appended
    // as it is, a double goes through formatReal, and every other type goes through
    // QString::number, so a bool or int32_t comes out as digits.
    auto add = [&s](const QString& name, const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>)
            s << name + QLatin1Char('=') + v;
        else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>)
            s << name + QLatin1Char('=') + formatReal(v);
        else
            s << name + QLatin1Char('=') + QString::number(v);
    };
    add("mapid", g.mapid);
    // The braced list takes its element type from the first std::pair, so every later {name,
    // value} is converted to that pair's types; the names stay plain character arrays until
    // QLatin1String wraps them.
    for (const auto& [n, v] : {std::pair{"dw", g.dw}, {"dh", g.dh}, {"envir", g.envir}, {"spx", g.spx},
                               {"spy", g.spy}, {"epx", g.epx}, {"epy", g.epy}, {"stdx", g.stdx}, {"stdy", g.stdy}})
        add(QLatin1String(n), v);
    // Both bounds are inclusive, so (dw+1)·(dh+1) cells are listed; with dw=2 and dh=3 that is 3·4
    // = 12 cells, each a fixed run of lines.
    for (int x = 0; x <= g.dw; ++x)
        for (int y = 0; y <= g.dh; ++y) {
            const lcell& c = g.cells[x][y];
            const QString at = QStringLiteral("cell %1,%2 ").arg(x).arg(y);
            // The fields are cast to int32_t so one initializer list can hold them, and every
            // value goes out under the same "cell x,y " prefix; only its place in the run tells
            // which field it is, which still pinpoints a difference because both lists share this
            // order.
            for (const int32_t v : {c.x, c.y, c.chestno, c.doorno, c.traptype, c.power, c.textid,
                                    int32_t(c.wall), int32_t(c.passable), int32_t(c.chest), int32_t(c.door),
                                    int32_t(c.trap), int32_t(c.floor), int32_t(c.ceil),
                                    int32_t(g.minimapc[x][y])})
                add(at, v);
            add(at + QStringLiteral("sprite"), c.spritename);
        }
    // Indices 0 to 200 inclusive give 201 free sprites; dirx and diry share the label "dir" and
    // are told apart by order.
    for (int k = 0; k <= 200; ++k) {
        const freesprite& f = g.gfreesprite[k];
        const QString at = QStringLiteral("free sprite %1 ").arg(k);
        for (const int32_t v : {f.x, f.y, f.z, f.w, f.h, int32_t(f.enabled), int32_t(f.fixed)})
            add(at, v);
        add(at + QStringLiteral("dir"), f.dirx);
        add(at + QStringLiteral("dir"), f.diry);
        add(at + QStringLiteral("name"), f.name);
    }
    const character& p = g.player;
    add("name", p.name);
    for (const int32_t v : {p.lvl, int32_t(p.boss), p.strength, p.intelligence, p.speed, p.endurance, p.sword,
                            p.bow, p.magic, p.armor, p.spec, p.face, p.hair, p.cloth, p.xp, p.xpreq,
                            p.bonuspoints, p.sex, p.bstr, p.bint, p.bspd, p.bend, p.bsw, p.bbw, p.bar, p.bmg})
        add("player", v);
    // One loop of 1001 steps covers four tables; "card k" packs two flags into one number,
    // spellbook·2 + spellen, so spellbook 1 with spellen 0 gives 2 and spellbook 0 with spellen 1
    // gives 1.
    for (int k = 0; k <= 1000; ++k) {
        add(QStringLiteral("card %1").arg(k), int(p.spellbook[k]) * 2 + int(p.spellen[k]));
        add(QStringLiteral("iv %1").arg(k), g.iv[k]);
        add(QStringLiteral("sv %1").arg(k), g.sv[k]);
        add(QStringLiteral("count %1").arg(k), g.itms[k].count);
    }
    // 101 perk entries, 0 to 100 inclusive.
    for (int k = 0; k <= 100; ++k)
        add(QStringLiteral("perk %1").arg(k), int(p.perks[k]));
    // randommode is cast to int32_t so it fits the same pair type as the other entries of this
    // list.
    for (const auto& [n, v] :
         {std::pair{"perkpoints", g.perkpoints}, {"plx", g.plx}, {"ply", g.ply}, {"lookside", g.lookside},
          {"skeys", g.skeys}, {"gkeys", g.gkeys}, {"level", g.level}, {"levelsteps", g.levelsteps},
          {"asword", g.asword}, {"abow", g.abow}, {"aarm", g.aarm}, {"randommode", int32_t(g.randommode)}})
        add(QLatin1String(n), v);
    // The light is kept in whole steps of its file.
    add("light", dround(real(g.playerlight.r) * 255.0L) * 65536 + dround(real(g.playerlight.g) * 255.0L) * 256 +
                     dround(real(g.playerlight.b) * 255.0L));
    return s;
}

// The fixture owns both editor forms, one seeded random source, and the lists that collect every
// box and every script fault across all rounds.
class SavedGameProperty : public test::GameTest {
protected:
    SavedGameProperty()
    {
        game.mkdir("saves");
        game.mkdir("levels");
        game.writeLines("textures/spritelist.txt", {"torch", "altar"});
        // Error boxes and messages go to the same list, so the final check sees both; refused()
        // removes only the boxes that an edit was expected to raise.
        forms::setErrorBoxHook([this](const QString& m) { boxes << m; });
        forms::setMessageHook([this](const QString& m) { boxes << m; });
        setScriptFaultHandler([this](const ScriptFault& f) {
            if (!f.own) // a fault of the game's code, not of the random script
                faults << scriptFaultLine(f);
        });
        // The forms are created after the hooks are set, so anything they report is already
        // caught.
        map = std::make_unique<TForm2>();
        vars = std::make_unique<TForm6>();
    }
    ~SavedGameProperty() override
    {
        // The forms are destroyed before the hooks are cleared, so a box raised while they close
        // still lands in this fixture's lists rather than in no hook.
        map.reset();
        vars.reset();
        setScriptFaultHandler({});
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
    }

    // uniform_int_distribution includes both ends, so pick(0, 1) returns 0 or 1, and every draw
    // comes from rng.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Any number of quarter turns an author or a script may give.
    int32_t facing()
    {
        const int32_t odd[] = {INT32_MIN, INT32_MAX, -1, 4, 7, -6, 1000001};
        // pick(0, 2) is nonzero two times in three, giving a facing from -12 to 12; otherwise one
        // of the extreme values in odd is drawn, such as INT32_MIN or 1000001.
        return pick(0, 2) ? pick(-12, 12) : odd[pick(0, 6)];
    }

    // A script word or typed text: short, about a saved line long, or longer;
    // letters of both alphabets and characters outside the 16-bit plane.
    QString text()
    {
        // The last character lies outside the 16-bit plane, so it is stored as a surrogate pair in
        // the last two QChars of letters.
        static const QString letters = QStringLiteral("abcXYZ0189_-.ЁжЯ\U0001F600");
        // All three lengths are drawn on every call, so the number of draws taken from rng does
        // not depend on which length is chosen.
        const int lengths[] = {pick(0, 12), pick(4090, 4100), 5000};
        const int len = lengths[pick(0, 2)];
        QString t;
        while (t.size() < len) {
            const int i = pick(0, int(letters.size()) - 1);
            // A drawn surrogate half appends the whole pair taken from the end of letters, so no
            // lone half appears; the text can overrun len by one, e.g. len 12 with 11 units
            // already written ends at 13.
            t += letters[i].isSurrogate() ? letters.mid(letters.size() - 2) : QString(letters[i]);
        }
        if (pick(0, 5) == 0) // a pair across the end of a saved line
            t = QString(4095, u'a') + QStringLiteral("\U0001F600") + t;
        return t;
    }

    // Builds 1 to 8 statements, each ended by ';'. Cell coordinates run from -1 to dw+1 and dh+1,
    // one step outside on each side; variable numbers run from 0 to 1000, and free sprite numbers
    // from 0 to 200.
    QString randomScript()
    {
        const GameState& g = G();
        auto n = [](long long v) { return QString::number(v); };
        auto cellX = [&] { return n(pick(-1, g.dw + 1)); };
        auto cellY = [&] { return n(pick(-1, g.dh + 1)); };
        QString s;
        for (int k = pick(1, 8); k > 0; --k) {
            // pick(0, 7) has explicit cases 0 to 6, so only 7 reaches the SetInt default, one time
            // in eight.
            switch (pick(0, 7)) {
            case 0: s += "Teleport " + cellX() + ',' + cellY() + ',' + n(facing()) + ';'; break;
            case 1: s += "JumpTo " + cellX() + ',' + cellY() + ',' + n(facing()) + ';'; break;
            case 2: s += "SetStr &" + n(pick(0, 1000)) + ',' + text() + ';'; break;
            case 3: s += "Concat &" + n(pick(0, 1000)) + ",&" + n(pick(0, 1000)) + ';'; break;
            case 4: s += "SetCellSprite " + text() + ';'; break;
            case 5: s += "ChangeFSprite " + n(pick(0, 200)) + ',' + text() + ';'; break;
            case 6:
                s += "SetupCell " + cellX() + ',' + cellY() + ",0,1,1,1," + n(pick(-1, 2)) + ',' + n(pick(0, 2)) +
                     ',' + text() + ',' + n(pick(-1, 9)) + ';';
                break;
            default: s += "SetInt " + n(pick(0, 1000)) + ',' + n(pick(INT_MIN, INT_MAX)) + ';'; break;
            }
        }
        return s;
    }

    // A level written with a start facing of any number, read as the game
    // reads its levels, the player put on its start.
    void enterLevel()
    {
        // dw and dh are set before ClearLevel so the cleared level has the new size.
        GameState& g = G();
        g.dw = pick(2, 20);
        g.dh = pick(2, 20);
        ClearLevel();
        g.mapid = QStringLiteral("prop");
        // The start is drawn from 1 to dw-1, never on the border, while the exit may sit anywhere
        // from 0 to dw.
        g.spx = pick(1, g.dw - 1);
        g.spy = pick(1, g.dh - 1);
        g.epx = pick(0, g.dw);
        g.epy = pick(0, g.dh);
        const int32_t written = facing();
        // The written facing goes into stdx for SaveMap, and stdx is zeroed before LoadMap, so the
        // check after loading passes only if the value came back from the file.
        g.stdx = written;
        for (int k = 0; k <= 200; ++k) {
            freesprite& f = g.gfreesprite[k];
            f.x = pick(-50, 500);
            f.enabled = pick(0, 1);
            // dirx is a quarter step from -2 to 2, and diry is either the huge 1e300 or -0.125, so
            // real numbers of very different size must survive the round trip.
            f.dirx = pick(-8, 8) / 4.0;
            f.diry = pick(0, 1) ? 1e300 : -0.125;
            f.name = pick(0, 1) ? QStringLiteral("torch") : QString();
        }
        SaveMap(game.path("levels/prop.map"));
        g.stdx = 0;
        LoadMap(game.path("levels/prop.map"));
        GoToStart();
        EXPECT_EQ(g.stdx, wrapFacing(written)) << written;
        // After GoToStart the player's look side must match the start facing just read.
        EXPECT_EQ(g.lookside, g.stdx);
        // Minimap flags are drawn after the level is read, one cell in four set, so they change
        // the game's state and not the map file.
        for (int x = 0; x <= g.dw; ++x)
            for (int y = 0; y <= g.dh; ++y)
                g.minimapc[x][y] = pick(0, 3) == 0;
    }

    // An edit the editor refused says so in the box and changed nothing the
    // saved game holds; the box is the edit's answer, not a fault.
    void refused(const char* field)
    {
        // Only a last box that begins with the field's prefix counts as this edit's refusal: it is
        // removed, and the state must equal held. Any other box stays in boxes and fails the test
        // at its end.
        if (!boxes.isEmpty() && boxes.last().startsWith(QLatin1String(field))) {
            boxes.removeLast();
            EXPECT_EQ(savedState(), held) << field;
        }
    }

    void editorChanges()
    {
        GameState& g = G();
        for (int k = pick(0, 4); k > 0; --k) {
            // held is taken again before every edit, so refused() compares against the state just
            // before that one edit.
            held = savedState();
            // pick(0, 6) has no case 3, so both 3 and anything unmatched go to the text variable
            // default, making it twice as likely as any other edit.
            switch (pick(0, 6)) {
            case 0: { // the start's direction
                map->Button5->click();
                const int32_t f = facing();
                map->Edit13->setText(QString::number(f));
                map->Button4->click();
                // The applied facing must equal wrapFacing of the typed number, and the field must
                // show the stored value afterwards.
                EXPECT_EQ(g.stdx, wrapFacing(f));
                EXPECT_EQ(map->Edit13->text(), QString::number(g.stdx));
                break;
            }
            case 1: { // a cell's sprite, typed
                g.wcx = pick(0, g.dw);
                g.wcy = pick(0, g.dh);
                // text() can return 5000 characters; left(4200) still crosses the 4096th unit,
                // while left(30) keeps it short.
                const QString t = text().left(pick(0, 1) ? 4200 : 30);
                map->Edit8->lineEdit()->clear();
                map->Edit8->lineEdit()->insert(t);
                // Qt emits textEdited only for edits a user types, never for clear() or insert(),
                // so the test emits it itself to make the editor act.
                emit map->Edit8->lineEdit()->textEdited(map->Edit8->lineEdit()->text());
                break;
            }
            case 2: { // a free sprite
                // fsw selects free sprite 0 to 200; Edit21 and Edit22 get fixed decimals, one in
                // exponent form.
                g.fsw = pick(0, 200);
                for (QLineEdit* e : {map->Edit16, map->Edit17, map->Edit18, map->Edit19, map->Edit20})
                    e->setText(QString::number(pick(-100, 100)));
                map->Edit21->setText(QStringLiteral("0.5"));
                map->Edit22->setText(QStringLiteral("-2e-5"));
                map->ComboBox2->setEditText(text());
                map->Button7->click();
                break;
            }
            case 4: { // the level's width or height, typed; one that would leave
                      // the start, the exit or the player outside is refused
                QLineEdit* e = pick(0, 1) ? map->Edit26 : map->Edit27;
                e->setText(QString::number(pick(-1, 25)));
                // The field is marked modified as typing would mark it, then editingFinished is
                // emitted; values from -1 to 25 can cut the level below the start, the exit or the
                // player.
                e->setModified(true);
                emit e->editingFinished();
                refused(e == map->Edit26 ? "Map width: " : "Map height: ");
                break;
            }
            case 5: { // the start and exit, within the level or just outside
                QLineEdit* const fields[] = {map->Edit9, map->Edit10, map->Edit11, map->Edit12};
                // Each field is paired with its bound, so the values run from -1 to the bound plus
                // one: one step outside on either side.
                const int32_t largest[] = {g.dw, g.dh, g.dw, g.dh};
                for (int i = 0; i < 4; ++i)
                    fields[i]->setText(QString::number(pick(-1, largest[i] + 1)));
                map->Edit13->setText(QString::number(facing()));
                map->Button4->click();
                refused("start/exit set: ");
                break;
            }
            case 6: { // the player jumps to the selection (outside a level made smaller)
                // The selection may be up to two cells beyond dw and dh, outside a level that an
                // earlier edit made smaller.
                g.wcx = pick(0, g.dw + 2);
                g.wcy = pick(0, g.dh + 2);
                map->Button18->click();
                refused("j: ");
                break;
            }
            default: { // a text variable, with a line break in it at times
                vars->RadioButton2->setChecked(true);
                vars->Edit1->setText(QString::number(pick(0, 1000)));
                // Two times in three the value is random text; otherwise it is a literal line
                // break inside the value.
                vars->Edit2->setText(pick(0, 2) ? text() : QStringLiteral("two\nlines"));
                emit vars->Edit2->textEdited(vars->Edit2->text()); // as if typed
                vars->Button2->click();
                break;
            }
            }
        }
    }

    QStringList held; // the saved game's values before an editor change
    // The fixed seed 27 makes all 24 rounds draw the same sequence on every run.
    std::mt19937 rng{27};
    std::unique_ptr<TForm2> map;
    std::unique_ptr<TForm6> vars;
    QStringList boxes, faults;
};

TEST_F(SavedGameProperty, WhatTheGameSavesLoadsAsItWas)
{
    // Each round starts from a reset state with gameexe pointing at the test game's folder, then
    // edits, runs 1 to 3 scripts, edits again, saves, resets, loads and compares.
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        resetGameState();
        G().gameexe = game.root();
        enterLevel();
        editorChanges();
        for (int k = pick(1, 3); k > 0; --k) {
            // Each script runs with the active cell drawn inside the level.
            G().actcx = pick(0, G().dw);
            G().actcy = pick(0, G().dh);
            runScriptText(randomScript());
        }
        editorChanges();

        GameState& g = G();
        g.gmmode = true;
        g.mmmode = g.chargen = g.lip = false;
        g.level = pick(-1, 9);
        g.player.name = QStringLiteral("Round %1").arg(round);
        // defineparbonuses is called before the snapshot, so before already holds whatever it
        // writes, and LoadGame must reproduce it.
        defineparbonuses();
        const QStringList before = savedState();
        SaveGame();

        resetGameState();
        G().gameexe = game.root();
        G().mmmode = true;
        LoadGame();
        const QStringList after = savedState();
        // Sizes are asserted first so the indexed loop stays in range; each line is cut to 100
        // characters in the message because a line can hold 5000.
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            ASSERT_TRUE(after[i] == before[i]) << before[i].left(100).toStdString() << " was restored as "
                                               << after[i].left(100).toStdString();
        EXPECT_TRUE(G().gmmode);
    }
    // Every box an edit raised was removed by refused(), so any box left over, or any fault of the
    // game's own code, fails the test.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace mf
