// What the map editor, the card editor and the debug form write when the
// author has loaded or typed nothing: their fresh fields are no content, so
// every action that would write them over a file (or over the level) is
// refused with the error box and the game folder stays byte for byte; once
// the fields are loaded or typed, the action writes; and once another level
// is in play, what was loaded or typed for the level before writes nothing
// into it. The script memo asks before it overwrites a script it was not
// loaded from.
#include "core/contentfiles.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/paths.h"
#include "editors/cardeditor.h"
#include "editors/debugform.h"
#include "editors/editordialogs.h"
#include "editors/mapeditor.h"
#include "editors/writeguard.h"
#include "game/input.h"
#include "game/levelflow.h"
#include "platform/forms/guard.h"
#include "support/testgame.h"
#include "world/cellplan.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>

namespace mf {
namespace {

// A game folder with a level whose cell (1, 1) has every side file, the
// level after it (map_0), a few cards with their faces, and body-part files;
// the three windows fresh.
struct Bench {
    test::TempGame game;
    std::unique_ptr<TForm2> map;
    std::unique_ptr<TForm3> cards;
    std::unique_ptr<TForm14> debug;
    QStringList errors, messages, questions;
    bool answer = true;

    Bench()
    {
        resetGameState();
        Memo1().reset();
        GameState& g = G();
        g.gameexe = game.root();
        g.lang = g.celang = QStringLiteral("en");
        g.qs = QStringLiteral("lq");
        g.maxheadsm = 2;

        game.writeLines("textures/spritelist.txt", {"torch", "altar"});
        // The level after, of its own folder: nothing in it like t1.
        g.dw = g.dh = 7;
        ClearLevel();
        g.mapid = QStringLiteral("fen");
        g.spx = g.spy = 3;
        g.epx = g.epy = 4;
        g.cells[1][1].doorno = 6;
        g.cells[1][1].spritename = QStringLiteral("torch");
        game.mkdir("levels/fen");
        SaveMap(game.path("levels/map_0.map"));
        g.level = -1;

        g.dw = g.dh = 5;
        ClearLevel();
        g.mapid = QStringLiteral("t1");
        g.spx = g.spy = 1;
        g.epx = g.epy = 2;
        g.cells[1][1].doorno = 4;
        g.cells[1][1].wmo = QStringLiteral("arch"); // as its side file has it
        g.cells[1][1].spritename = QStringLiteral("altar");
        g.cells[2][2].doorno = 5;
        g.wcx = g.wcy = 1;
        game.writeLines("levels/t1/script_1_1.txt", {"Old;"});
        game.writeLines("levels/t1/sscript_1_1.txt", {"OldSearch;"});
        game.writeLines("levels/t1/script_2_2.txt", {"Other;"});
        game.writeLines("levels/t1/lightdata.txt", {"30", "2", "0", "200", "180", "160"});
        game.writeLines("levels/t1/1_1_mo.txt", {"arch", "null", "90", "0", "0", "0", "0", "0"});
        game.writeLines("levels/t1/1_1_fo.txt", {"pit"});
        game.writeLines("levels/t1/skybox.txt", {"1"});
        game.writeLines("scripts/scr_4.txt", {"1", "0", "0"});
        game.writeLines("scripts/scr_5.txt", {"8", "1", "1"});

        QStringList labels;
        for (int i = 0; i <= 200; ++i)
            labels << QStringLiteral("L%1").arg(i);
        game.writeLines("text/en/strings.txt", {labels.join('@')});
        for (int s = 0; s < 4; ++s)
            game.write(QStringLiteral("textures/cards/b%1.jpg").arg(s), test::jpegOf(150, 230, QColor(20, 20, 60)));
        game.write("textures/cards/noimg.jpg", test::jpegOf(150, 230, Qt::gray));
        game.mkdir("cards");
        for (int n = 0; n < 3; ++n) {
            card c;
            c.name = QStringLiteral("Card%1").arg(n);
            c.mindam = 2;
            c.dmgph = 4;
            c.consumes = -1;
            SaveCard(c, gamePath(QStringLiteral("cards/%1.crd").arg(n)));
            for (int v = 0; v < 3; ++v)
                game.write(QStringLiteral("textures/cards/en/%1_%2.png").arg(n).arg(v), "old face");
        }
        game.writeLines("text/en/overrides/spells/1.txt", {"Old name"});

        game.writeLines("bodypartdata/0/head_0.txt", {"1", "2", "3", "4"});
        game.writeLines("bodypartdata/0/head_1.txt", {"5", "6", "7", "8"});

        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { messages << m; });
        editorDialogs().confirm = [this](QWidget*, const QString& q) {
            questions << q;
            return answer;
        };
        editorDialogs().saveFile = [this](QWidget*, const QString&, const QString&, const QString&) {
            return game.path("levels/out.map");
        };
        map = std::make_unique<TForm2>();
        cards = std::make_unique<TForm3>();
        debug = std::make_unique<TForm14>();
        map->show();
        cards->show();
        debug->show();
    }
    ~Bench()
    {
        map.reset();
        cards.reset();
        debug.reset();
        resetEditorDialogs();
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
        resetGameState();
    }

    test::Files files() const { return test::filesOf(game); }
    QStringList lines(const QString& rel) const
    {
        QStringList l = QString::fromUtf8(game.read(rel)).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    // A click on the map picture (y upwards) selects the cell and loads its fields.
    void select(int x, int y)
    {
        QTest::mouseClick(map->Image1, Qt::LeftButton, Qt::NoModifier,
                          QPoint(40 * x + 20, 40 * (G().dh - y) + 20));
    }
    static void type(QLineEdit* e, const QString& text)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // What an action could write of the level in play, in memory: the level
    // file's bytes, the side-file fields of the cells the rows use, the
    // light, the steps and the monster list.
    static QByteArray levelInPlay()
    {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        try {
            SaveMap(file, QStringLiteral("level in play"));
        } catch (const std::exception& e) { // a level no file can hold
            file.write(e.what());
        }
        const GameState& g = G();
        QStringList more;
        for (const lcell* c : {&g.cells[1][1], &g.cells[2][2]})
            more << c->wmo << c->fmo << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(c->ta).arg(c->ra).arg(c->pa).arg(c->dx).arg(c->dy).arg(c->dz);
        const lightparams& l = g.playerlight;
        more << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(l.constAtt).arg(l.linAtt).arg(l.quadAtt).arg(l.r).arg(l.g).arg(l.b);
        more << QString::number(g.levelsteps) << QString::number(g.skybox);
        for (bool m : g.monsterlist)
            more << QString::number(m);
        return file.data() + more.join(QLatin1Char('|')).toUtf8();
    }
};

// The ways another level comes into play while the windows are open.
struct Change {
    const char* what;
    std::function<void(Bench&)> run;
    bool editorLoad; // the map editor's own load, which shows the level's id
};

const Change kChanges[] = {
    {"the next level", [](Bench&) { NextLevel(); }, false},
    {"F6, a random level", [](Bench&) {
         G().lip = false;
         FormKeyUp(GameKey::F6, false);
     }, false},
    {"the map editor's clear", [](Bench& b) { b.map->MenuNew->trigger(); }, false},
    {"the map editor's load", [](Bench& b) {
         editorDialogs().openFile = [&b](QWidget*, const QString&, const QString&, const QString&) {
             return b.game.path("levels/map_0.map");
         };
         Bench::click(b.map->Button2);
     }, true},
};

enum class Fresh {
    Refused, // the error box, nothing written
    Quiet,   // nothing typed, nothing to take: no box, nothing written
    Writes,  // writes content that is not the window's fields
};

// What was loaded or typed, once another level is in play.
enum class Then {
    Writes,        // not the level's data: written as before
    AsFresh,       // the level's: as on a fresh window
    AsFreshOrSame, // as fresh, but after the map editor's load the field shows the loaded level's
};

struct Row {
    const char* what;
    Fresh fresh;
    std::function<void(Bench&)> act;
    std::function<void(Bench&)> fill; // load or type
    std::function<void(Bench&)> written;
    Then then = Then::Writes;
    const char* refusal = nullptr; // a refused press's message starts with it: the button pressed or the field
};

TEST(MapWriteGuard, EveryWritingActionRefusesAFreshWindow)
{
    using B = Bench;
    const Row rows[] = {
        // Map editor.
        {"cell script save", Fresh::Refused, [](B& b) { B::click(b.map->SpeedButton2); },
         [](B& b) {
             b.select(1, 1);
             B::click(b.map->SpeedButton1);
             b.map->ScrMemo->appendPlainText("Say 2;");
         },
         [](B& b) { EXPECT_EQ(b.lines("levels/t1/script_1_1.txt"), (QStringList{"Old;", "Say 2;"})); },
         Then::AsFresh, "Script save"},
        {"search script save", Fresh::Refused,
         [](B& b) {
             b.map->CheckBox11->setChecked(true);
             B::click(b.map->SpeedButton2);
         },
         [](B& b) {
             b.select(1, 1);
             b.map->CheckBox11->setChecked(true);
             B::click(b.map->SpeedButton1);
             b.map->ScrMemo->appendPlainText("Search 2;");
         },
         [](B& b) { EXPECT_EQ(b.lines("levels/t1/sscript_1_1.txt"), (QStringList{"OldSearch;", "Search 2;"})); },
         Then::AsFresh, "Script save"},
        {"event list s", Fresh::Refused, [](B& b) { B::click(b.map->Button17); },
         [](B& b) {
             b.select(1, 1);
             B::click(b.map->Button16); // l
             B::click(b.map->Button15); // >: type 0, par1 4, par2 0
         },
         [](B& b) { EXPECT_EQ(b.lines("scripts/scr_4.txt"), (QStringList{"1", "0", "0", "0", "4", "0"})); },
         Then::AsFresh, "Event list s"},
        {"level light s", Fresh::Refused, [](B& b) { B::click(b.map->Button30); },
         [](B& b) { B::type(b.map->Edit35, "75"); },
         [](B& b) {
             EXPECT_EQ(b.lines("levels/t1/lightdata.txt"), (QStringList{"75", "1", "1", "255", "127", "0"}));
         },
         Then::AsFresh, "Level light s"},
        {"level light s after read", Fresh::Refused, [](B& b) { B::click(b.map->Button30); },
         [](B& b) {
             G().playerlight.r = 0.2;
             B::click(b.map->Button31);
         },
         [](B& b) { EXPECT_EQ(b.lines("levels/t1/lightdata.txt").value(3), "51"); }, Then::AsFresh, "Level light s"},
        {"wall mesh ok", Fresh::Refused, [](B& b) { B::click(b.map->Button26); },
         [](B& b) {
             b.select(1, 1);
             B::type(b.map->Edit28, "45");
         },
         [](B& b) {
             EXPECT_EQ(b.lines("levels/t1/1_1_mo.txt"), (QStringList{"arch", "null", "45", "0", "0", "0", "0", "0"}));
         },
         Then::AsFresh, "Wall mesh ok"},
        {"floor mesh fo", Fresh::Refused, [](B& b) { B::click(b.map->Button34); },
         [](B& b) {
             b.select(1, 1);
             B::type(b.map->Edit24, "well");
         },
         [](B& b) { EXPECT_EQ(b.lines("levels/t1/1_1_fo.txt"), QStringList{"well"}); }, Then::AsFresh, "Floor mesh fo"},
        {"paste", Fresh::Refused, [](B& b) { b.map->MenuPaste->trigger(); },
         [](B& b) {
             b.select(1, 1);
             b.map->MenuCopy->trigger();
             b.select(2, 2);
         },
         [](B& b) { EXPECT_EQ(b.lines("levels/t1/2_2_mo.txt").value(0), "arch"); }, Then::Writes, "Paste"},
        {"map id set", Fresh::Refused, [](B& b) { B::click(b.map->Button28); },
         [](B& b) { B::type(b.map->Edit23, "t2"); }, [](B&) { EXPECT_EQ(G().mapid, "t2"); }, Then::AsFreshOrSame, "Map id set"},
        {"start/exit set", Fresh::Refused, [](B& b) { B::click(b.map->Button4); },
         [](B& b) {
             B::click(b.map->Button5); // read
             B::type(b.map->Edit9, "3");
         },
         [](B&) { EXPECT_EQ(G().spx, 3); }, Then::AsFresh, "start x"},
        {"free sprite set", Fresh::Refused, [](B& b) { B::click(b.map->Button7); },
         [](B& b) {
             emit b.map->ComboBox1->activated(0);
             B::type(b.map->Edit16, "60");
         },
         [](B&) { EXPECT_EQ(G().gfreesprite[0].x, 60); }, Then::AsFresh, "free sprite x"},
        // The free sprite's list copies the cell sprite field into the cell.
        {"free sprite's sprite picked", Fresh::Quiet, [](B& b) { emit b.map->ComboBox2->textActivated("torch"); },
         [](B& b) { b.select(1, 1); }, [](B&) { EXPECT_EQ(G().cells[1][1].spritename, "altar"); }, Then::AsFresh},
        {"sky box, edit ends", Fresh::Quiet, [](B& b) { emit b.map->Edit25->editingFinished(); },
         [](B& b) { B::type(b.map->Edit25, "3"); },
         [](B& b) { EXPECT_EQ(b.lines("levels/t1/skybox.txt"), QStringList{"3"}); }, Then::AsFresh},
        {"map size, edit ends", Fresh::Quiet, [](B& b) { QTest::keyClick(b.map->Edit26, Qt::Key_Return); },
         [](B& b) { B::type(b.map->Edit26, "6"); }, [](B&) { EXPECT_EQ(G().dw, 6); }, Then::AsFresh},
        // The level in play is the game's, loaded: saving it to the file
        // the author picks is no fresh field.
        {"level save", Fresh::Writes, [](B& b) { B::click(b.map->Button1); }, nullptr,
         [](B& b) {
             EXPECT_FALSE(b.game.read("levels/out.map").isEmpty());
             EXPECT_EQ(b.messages, QStringList{"save complete"});
         }},

        // Card editor.
        {"card save", Fresh::Refused, [](B& b) { B::click(b.cards->Button2); },
         [](B& b) {
             B::type(b.cards->Edit1, "1");
             B::click(b.cards->Button1);
             B::type(b.cards->LabeledEdit1, "9");
         },
         [](B&) { EXPECT_EQ(LoadCard(gamePath("cards/1.crd"), "en").mc, 9); }, Then::Writes, "save"},
        {"card faces Save", Fresh::Refused, [](B& b) { B::click(b.cards->Button4); },
         [](B& b) {
             B::type(b.cards->Edit1, "1");
             B::click(b.cards->Button1);
         },
         [](B& b) { EXPECT_FALSE(QImage(b.game.path("textures/cards/en/1_0.png")).isNull()); }, Then::Writes, "Save"},
        {"card name override orr", Fresh::Refused, [](B& b) { B::click(b.cards->Button10); },
         [](B& b) {
             B::type(b.cards->Edit1, "1");
             B::type(b.cards->LabeledEdit9, "Spark");
         },
         [](B& b) { EXPECT_EQ(b.lines("text/en/overrides/spells/1.txt"), QStringList{"Spark"}); }, Then::Writes, "Name"},
        // Every listed card from its own file, labelled as the window opened.
        {"card faces All", Fresh::Writes, [](B& b) { B::click(b.cards->Button5); }, nullptr,
         [](B& b) {
             for (int n = 0; n < 3; ++n)
                 EXPECT_FALSE(QImage(b.game.path(QStringLiteral("textures/cards/en/%1_0.png").arg(n))).isNull());
         }},

        // Debug form.
        {"placement set", Fresh::Refused, [](B& b) { B::click(b.debug->Button3); },
         [](B& b) {
             B::type(b.debug->Edit3, "1");
             B::click(b.debug->Button2); // read head_1
             b.debug->Edit3->setText("0");
         },
         [](B& b) { EXPECT_EQ(b.game.read("bodypartdata/0/head_0.txt"), QByteArray("5\r\n6\r\n7\r\n8\r\n")); },
         Then::Writes, "set"},
        {"placement set all", Fresh::Refused, [](B& b) { B::click(b.debug->Button4); },
         [](B& b) {
             for (QLineEdit* e : {b.debug->Edit1, b.debug->Edit2, b.debug->Edit4, b.debug->Edit5})
                 B::type(e, "9");
         },
         [](B& b) {
             for (const char* f : {"bodypartdata/0/head_0.txt", "bodypartdata/0/head_1.txt"})
                 EXPECT_EQ(b.game.read(f), QByteArray("9\r\n9\r\n9\r\n9\r\n")) << f;
         },
         Then::Writes, "set all"},
        // The steps shown are the level's.
        {"level steps set", Fresh::Quiet, [](B& b) { B::click(b.debug->Button1); },
         [](B& b) { B::type(b.debug->LabeledEdit1, "7"); }, [](B&) { EXPECT_EQ(G().levelsteps, 7); }, Then::AsFresh},
    };

    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        {
            Bench b;
            const auto before = b.files();
            r.act(b);
            EXPECT_TRUE(b.questions.isEmpty());
            if (r.fresh == Fresh::Writes) {
                EXPECT_TRUE(b.errors.isEmpty()) << b.errors.join("\n").toStdString();
                r.written(b);
                continue;
            }
            EXPECT_EQ(b.files(), before) << "a fresh window wrote";
            EXPECT_EQ(b.errors.size(), r.fresh == Fresh::Refused ? 1 : 0) << b.errors.join("\n").toStdString();
            if (r.fresh == Fresh::Refused && !b.errors.isEmpty()) {
                EXPECT_TRUE(b.errors[0].startsWith(QString::fromUtf8(r.refusal) + QLatin1Char(':')))
                    << b.errors[0].toStdString();
            }
            const GameState& g = G();
            EXPECT_EQ(g.mapid, "t1");
            EXPECT_EQ(g.spx, 1);
            EXPECT_EQ(g.cells[1][1].doorno, 4) << "the cell is not pasted over";
            EXPECT_EQ(g.cells[1][1].wmo, "arch") << "the cell keeps its wall mesh";
            EXPECT_EQ(g.cells[1][1].spritename, "altar") << "the cell keeps its sprite";
        }
        {
            Bench b;
            r.fill(b);
            ASSERT_TRUE(b.errors.isEmpty()) << b.errors.join("\n").toStdString();
            r.act(b);
            EXPECT_TRUE(b.errors.isEmpty()) << b.errors.join("\n").toStdString();
            EXPECT_TRUE(b.questions.isEmpty());
            r.written(b);
        }
        if (r.then == Then::Writes)
            continue;
        // Loaded or typed, then another level in play: nothing of the level
        // before reaches it, nor its folder.
        for (const Change& c : kChanges) {
            SCOPED_TRACE(c.what);
            Bench b;
            r.fill(b);
            c.run(b);
            ASSERT_TRUE(b.errors.isEmpty()) << b.errors.join("\n").toStdString();
            const auto before = b.files();
            const QByteArray level = B::levelInPlay();
            r.act(b);
            EXPECT_EQ(b.files(), before) << "written after another level came into play";
            EXPECT_EQ(B::levelInPlay(), level) << "the level in play changed";
            EXPECT_TRUE(b.questions.isEmpty());
            const bool shown = r.then == Then::AsFreshOrSame && c.editorLoad;
            EXPECT_EQ(b.errors.size(), r.fresh == Fresh::Refused && !shown ? 1 : 0)
                << b.errors.join("\n").toStdString();
        }
    }
}

// With x, y naming no cell of the level (typed past it, below the grid, or
// left outside by a narrower level) every tool that acts on the selected
// cell refuses with the error box naming the cell and the level, and nothing
// changes: no file, no cell, not what the window holds. The fields that
// write at once are greyed and take nothing.
TEST(MapWriteGuard, EveryCellToolRefusesACellOutsideTheLevel)
{
    using B = Bench;
    // Every cell of the grid, in every field an editor control writes.
    const auto grid = [] {
        QByteArray out;
        const GameState& g = G();
        for (int x = 0; x <= 100; ++x)
            for (int y = 0; y <= 100; ++y) {
                const lcell& c = g.cells[x][y];
                out += QStringLiteral("%1%2%3%4%5%6%7 %8 %9 %10 %11 %12 %13 %14 %15 %16 %17 %18 %19 %20|")
                           .arg(c.wall).arg(c.passable).arg(c.door).arg(c.trap).arg(c.chest).arg(c.floor)
                           .arg(c.ceil).arg(c.doorno).arg(c.chestno).arg(c.textid).arg(c.power).arg(c.traptype)
                           .arg(c.spritename, c.wmo).arg(c.ta).arg(c.ra).arg(c.pa).arg(c.dx).arg(c.dy).arg(c.dz)
                           .toUtf8();
            }
        return out;
    };
    // What the window holds that a tool fills, and what it sets of the game.
    const auto window = [](const Bench& b) {
        const GameState& g = G();
        return QStringList{b.map->ScrMemo->toPlainText(), b.map->Edit16->text(), b.map->Edit17->text(),
                           b.map->Edit18->text(), b.map->Edit24->text(),
                           QStringLiteral("%1 %2 %3").arg(g.cpcell.textid).arg(g.cpcell.doorno).arg(g.cpcell.spritename),
                           QStringLiteral("%1 %2 %3").arg(g.plx).arg(g.ply).arg(g.port)};
    };
    struct Leave {
        const char* what;
        std::function<void(Bench&)> run;
        const char* cell; // the refusal after the button's name
    } const leaves[] = {
        {"x typed past the level", [](B& b) { B::type(b.map->Edit1, "60"); },
         "cell (60, 1) is outside the level (0..5, 0..5)"},
        {"y typed past the level", [](B& b) { B::type(b.map->Edit2, "6"); },
         "cell (1, 6) is outside the level (0..5, 0..5)"},
        {"x below the grid", [](B& b) { B::type(b.map->Edit1, "-3"); },
         "cell (-3, 1) is outside the level (0..5, 0..5)"},
        {"a level made narrower", [](B& b) {
             B::type(b.map->Edit1, "4");
             B::type(b.map->Edit26, "3");
             QTest::keyClick(b.map->Edit26, Qt::Key_Return);
         }, "cell (4, 1) is outside the level (0..3, 0..5)"},
    };
    struct Tool {
        const char* what;
        std::function<void(Bench&)> fill; // loaded or typed on cell (1, 1): it would act
        std::function<void(Bench&)> act;
        const char* refusal; // the button, as the box names it
    };
    const auto onCell11 = [](B& b) { b.select(1, 1); };
    const Tool tools[] = {
        {"cell script load", onCell11, [](B& b) { B::click(b.map->SpeedButton1); }, "Script load"},
        {"cell script save", [](B& b) {
             b.select(1, 1);
             b.map->ScrMemo->setPlainText("Typed;");
         }, [](B& b) { B::click(b.map->SpeedButton2); }, "Script save"},
        {"search script save", [](B& b) {
             b.select(1, 1);
             b.map->CheckBox11->setChecked(true);
             b.map->ScrMemo->setPlainText("Typed;");
         }, [](B& b) { B::click(b.map->SpeedButton2); }, "Script save"},
        {"event list l", onCell11, [](B& b) { B::click(b.map->Button16); }, "Event list l"},
        {"event list s", [](B& b) {
             b.select(1, 1);
             B::click(b.map->Button16);
             B::click(b.map->Button15);
         }, [](B& b) { B::click(b.map->Button17); }, "Event list s"},
        {"wall mesh ok", onCell11, [](B& b) { B::click(b.map->Button26); }, "Wall mesh ok"},
        {"floor mesh fo", onCell11, [](B& b) { B::click(b.map->Button34); }, "Floor mesh fo"},
        {"floor mesh ^", onCell11, [](B& b) { B::click(b.map->Button35); }, "Floor mesh ^"},
        {"act. cell c.", onCell11, [](B& b) { B::click(b.map->Button10); }, "act. cell c."},
        {"copy", onCell11, [](B& b) { b.map->MenuCopy->trigger(); }, "Copy"},
        {"paste", [](B& b) {
             b.select(2, 2);
             b.map->MenuCopy->trigger();
             b.select(1, 1);
         }, [](B& b) { b.map->MenuPaste->trigger(); }, "Paste"},
        {"j", onCell11, [](B& b) { B::click(b.map->Button18); }, "j"},
    };
    for (const Leave& l : leaves) {
        SCOPED_TRACE(l.what);
        for (const Tool& t : tools) {
            SCOPED_TRACE(t.what);
            Bench b;
            G().plx = G().ply = 1;
            t.fill(b);
            l.run(b);
            ASSERT_TRUE(b.errors.isEmpty()) << b.errors.join("\n").toStdString();
            const auto files = b.files();
            const QByteArray level = B::levelInPlay(), cells = grid();
            const QStringList held = window(b);
            t.act(b);
            ASSERT_EQ(b.errors.size(), 1);
            EXPECT_EQ(b.errors[0], QStringLiteral("%1: %2; nothing is changed.").arg(t.refusal, l.cell));
            EXPECT_TRUE(b.messages.isEmpty() && b.questions.isEmpty());
            EXPECT_EQ(b.files(), files);
            EXPECT_EQ(B::levelInPlay(), level);
            EXPECT_EQ(grid(), cells);
            EXPECT_EQ(window(b), held);
        }

        // The fields that write at once: greyed, and what reaches them anyway
        // is taken by no cell.
        Bench b;
        G().plx = G().ply = 1;
        b.select(1, 1);
        b.map->ScrMemo->setPlainText("Typed;");
        l.run(b);
        ASSERT_TRUE(b.errors.isEmpty()) << b.errors.join("\n").toStdString();
        const auto files = b.files();
        const QByteArray cells = grid();
        TForm2& m = *b.map;
        for (QCheckBox* box : {m.CheckBox1, m.CheckBox2, m.CheckBox3, m.CheckBox4, m.CheckBox5, m.CheckBox6,
                               m.CheckBox7}) {
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
            EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
            box->setChecked(true);
        }
        for (QLineEdit* e : {m.Edit7, m.Edit5, m.Edit3, m.Edit4, m.Edit6, m.Edit28, m.Edit29, m.Edit30, m.Edit31,
                             m.Edit32, m.Edit33}) {
            EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
            e->setText("77");
        }
        for (QComboBox* c : {m.Edit8, m.ComboBox5, m.ComboBox6, m.ComboBox7, m.ComboBox3}) {
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
            emit c->textActivated("torch");
        }
        emit m.ComboBox3->activated(11); // multievent: the list of no cell
        emit m.ComboBox2->textActivated("torch");
        EXPECT_EQ(b.files(), files);
        EXPECT_EQ(grid(), cells);
        EXPECT_EQ(m.ScrMemo->toPlainText(), "Typed;");
        EXPECT_TRUE(b.errors.isEmpty()) << b.errors.join("\n").toStdString();

        // Back on a cell of the level, the controls take it again.
        b.select(1, 1);
        EXPECT_TRUE(m.Edit4->isEnabled());
        B::type(m.Edit4, "9");
        EXPECT_EQ(G().cells[1][1].doorno, 9);
    }

    // A level change leaving x, y outside the new level: the boxes show no
    // old level's ticks and the tools refuse.
    Bench b;
    B::type(b.map->Edit26, "9");
    QTest::keyClick(b.map->Edit26, Qt::Key_Return);
    G().cells[9][1].chest = G().cells[9][1].wall = true;
    b.select(9, 1);
    b.map->Timer1Timer();
    EXPECT_TRUE(b.map->CheckBox5->isChecked());
    kChanges[3].run(b); // the editor's load of map_0, 8 x 8
    ASSERT_TRUE(b.errors.isEmpty()) << b.errors.join("\n").toStdString();
    EXPECT_EQ(b.map->Edit1->text(), "9");
    EXPECT_FALSE(b.map->CheckBox5->isChecked());
    EXPECT_FALSE(b.map->CheckBox1->isChecked());
    EXPECT_FALSE(b.map->CheckBox5->isEnabled());
    b.map->MenuCopy->trigger();
    EXPECT_EQ(b.errors, QStringList{"Copy: cell (9, 1) is outside the level (0..7, 0..7); nothing is changed."});
}

// Saving the memo over a script it was not loaded from asks first; Cancel
// writes nothing. A script loaded from the same file, or a cell without a
// script, is written at once.
TEST(MapWriteGuard, ScriptMemoAsksBeforeOverwritingAnotherScript)
{
    using B = Bench;
    struct Case {
        const char* what;
        std::function<void(Bench&)> fill; // ends with the target cell selected
        bool answer, asked;
        const char* file;
        QStringList after;
    };
    const auto loadedFrom22 = [](B& b) {
        b.select(2, 2);
        B::click(b.map->SpeedButton1);
        b.select(1, 1);
    };
    const auto typedOn11 = [](B& b) {
        b.select(1, 1);
        b.map->ScrMemo->setPlainText("Typed;");
    };
    const Case cases[] = {
        {"loaded from this cell", [](B& b) {
             b.select(1, 1);
             B::click(b.map->SpeedButton1);
             b.map->ScrMemo->appendPlainText("New;");
         }, true, false, "levels/t1/script_1_1.txt", {"Old;", "New;"}},
        {"loaded from another cell, Cancel", loadedFrom22, false, true, "levels/t1/script_1_1.txt", {"Old;"}},
        {"loaded from another cell, Yes", loadedFrom22, true, true, "levels/t1/script_1_1.txt", {"Other;"}},
        {"never loaded, typed, Cancel", typedOn11, false, true, "levels/t1/script_1_1.txt", {"Old;"}},
        {"never loaded, typed, Yes", typedOn11, true, true, "levels/t1/script_1_1.txt", {"Typed;"}},
        {"a cell without a script", [](B& b) {
             b.select(3, 3);
             b.map->ScrMemo->setPlainText("Typed;");
         }, false, false, "levels/t1/script_3_3.txt", {"Typed;"}},
        {"the cell's script over its search script, Cancel", [](B& b) {
             b.select(1, 1);
             B::click(b.map->SpeedButton1);
             b.map->CheckBox11->setChecked(true);
         }, false, true, "levels/t1/sscript_1_1.txt", {"OldSearch;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b;
        b.answer = c.answer;
        c.fill(b);
        const auto before = b.files();
        B::click(b.map->SpeedButton2);
        EXPECT_TRUE(b.errors.isEmpty()) << b.errors.join("\n").toStdString();
        ASSERT_EQ(b.questions.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(b.questions[0].startsWith("Are you sure you want to overwrite the "))
                << b.questions[0].toStdString();
        }
        EXPECT_EQ(b.lines(c.file), c.after);
        if (c.asked && !c.answer) {
            EXPECT_EQ(b.files(), before);
        }
    }

    // The memo's event list, as the cell script: a list loaded for another
    // number asks before it replaces this one's.
    Bench b;
    b.answer = false;
    b.select(2, 2);
    B::click(b.map->Button16); // l: list 5
    b.select(1, 1);
    B::click(b.map->Button17); // s: list 4
    EXPECT_EQ(b.questions, QStringList{"Are you sure you want to overwrite event list 4?"});
    EXPECT_EQ(b.lines("scripts/scr_4.txt"), (QStringList{"1", "0", "0"}));
}

} // namespace
} // namespace mf
