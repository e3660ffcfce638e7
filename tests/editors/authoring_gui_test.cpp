// What an author does in the editors keeps the files as they were: every
// editor and file kind comes back byte for byte from a load and an unchanged
// save (also across closing and reopening the window), the real boxes show
// their buttons and icons, and every field shows its whole largest value.
#include "core/contentfiles.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/paths.h"
#include "editors/cardeditor.h"
#include "editors/chareditor.h"
#include "editors/debugform.h"
#include "editors/editordialogs.h"
#include "editors/itemeditor.h"
#include "editors/mapeditor.h"
#include "editors/monsterlist.h"
#include "editors/perkeditor.h"
#include "editors/texteditor.h"
#include "editors/vareditor.h"
#include "platform/forms/guard.h"
#include "support/testgame.h"
#include "world/cellplan.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>

namespace mf {
namespace {

using Files = std::map<QString, QByteArray>;

// Takes a snapshot of every file under the game root, keyed by its path relative to the root. The
// map is ordered, so two snapshots compare equal with == only when they hold the same paths with
// the same bytes. Folders are not entries, so an empty folder that was made changes nothing.
Files filesOf(const test::TempGame& game)
{
    Files m;
    // QDir::Files with Subdirectories lists only files but descends into every folder, so the side
    // files under levels/t1 and the body-part folders are included.
    QDirIterator it(game.root(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // The relative path is used twice: as the key, and as the argument to game.read, which
        // like game.write elsewhere in the document takes paths relative to the root.
        m[QDir(game.root()).relativeFilePath(p)] = game.read(QDir(game.root()).relativeFilePath(p));
    }
    return m;
}

// Replaces a field's text the way a person would: select all, delete, then type key by key. Each
// key goes through the widget's own input handling, which setText would bypass.
void type(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

// A real left-button click. Qt does not pass mouse events to a disabled widget, so clicking a
// disabled button has no effect.
void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// A small content set in the layouts the pack writes (Booleans as -1 and 0): a level with its side
// files, cards with a name override that differs from the file's own name,
// a monster and an item with overrides, a perk, texts, scripts and body-part
// files with and without a line break after the last value.
void writeContent(const test::TempGame& game)
{
    // The level later puts the sprite "torch" on cell 5,3, so the level refers to a name that is
    // on this list.
    game.writeLines("textures/spritelist.txt", {"torch", "barrel"});
    // A card file in the pack's layout: the name on the first line, then the values, with Booleans
    // written as -1 and 0.
    game.writeLines("cards/0.crd", {"Slash", "-1", "3", "0", "4", "0", "0", "0", "0", "0", "2", "1", "50",
                                    "0", "-1", "2", "1", "-1", "2"});
    game.writeLines("cards/1.crd", {"Thrust", "-1", "0", "1", "7", "0", "0", "0", "1", "2", "0", "0", "0",
                                    "-1", "0", "0", "0", "4", "4"});
    // English override for card 0. It differs from the file's own name, "Slash", so a save that
    // wrote one name over the other would change a file.
    game.writeLines("text/en/overrides/spells/0.txt", {"Slash of the North"});

    // The monster file is the name and ten values, then 1001 flags with k = 0, 7, 14 … set to -1,
    // then one value, then 101 flags with only index 4 set. That makes 11 + 1001 + 1 + 101 = 1114
    // lines.
    QStringList mon = {"Rat", "3", "0", "4", "2", "6", "3", "5", "0", "1", "2"};
    for (int k = 0; k <= 1000; ++k)
        mon << (k % 7 == 0 ? "-1" : "0");
    mon << "2";
    for (int k = 0; k <= 100; ++k)
        mon << (k == 4 ? "-1" : "0");
    game.writeLines("monsters/3.mon", mon);
    // A Russian override, while freshGame makes the game's language English. It must survive an
    // English session untouched.
    game.writeLines("text/ru/overrides/monsters/3.txt", {"Крыса"});

    game.writeLines("items/4.lot", {"Short Sword", "4", "0", "0", "1", "0", "0", "0", "2", "0", "0", "0", "-1", "1",
                                    "0", "2", "-1"});
    game.writeLines("text/ru/overrides/items/4.txt", {"Короткий меч"});
    // "-0" and "07" are not how the numbers would be written back, so the "loot list" round passes
    // only if the editor keeps these lines exactly as they are.
    game.writeLines("items/lootlist.txt", {"4", "4", "-0", "07"});

    // The file name carries the perk's id; perkLoad types 5 to reach it.
    game.writeLines("perks/p_5.prk", {"-1", "Swift", "1", "2", "3", "4", "5", "6", "7", "8", "2", "11", "12", "13",
                                      "14", "15", "16", "17", "18", "3", "1", "9"});

    // The title and the body share id 7; "message title and body" loads both through that one id.
    // The blank middle line of the body must stay in place.
    game.writeLines("text/en/txt_7_h.txt", {"A title"});
    game.writeLines("text/en/txt_7.txt", {"Line one", "", "Line three, @PlName"});
    game.writeLines("text/en/choice1.txt", {"Yes", "No"});
    game.writeLines("scripts/s1.txt", {"Set Int 5,1;", "If &5,=,1;", "EndIf;"});

    // The four body-part files differ only in how their lines end: CRLF with no final break, CRLF
    // with one, LF alone, and CR alone. Each body-part round loads one of them and must write back
    // its exact ending.
    game.write("bodypartdata/0/head_0.txt", "80.0\r\n80.0\r\n50.0\r\n12.3");
    game.write("bodypartdata/1/hair_2.txt", "1\r\n2\r\n3\r\n4\r\n");
    game.write("bodypartdata/0/hair_1.txt", "10\n20\n-3.5\n4\n");
    game.write("bodypartdata/1/torso_0.txt", "510\r1020\r0\r0");

    // The level, written by the game's own writer, with its side files.
    GameState& g = G();
    // The size is set before ClearLevel, and every cell index below stays inside it. The first
    // index runs to 5 of width 6, the second to 3 of height 4.
    g.dw = 6;
    g.dh = 4;
    ClearLevel();
    g.mapid = QStringLiteral("t1");
    // Each of these cells carries a different feature or number, so a writer that lost any field
    // would produce different bytes.
    g.cells[2][1].wall = true;
    g.cells[3][3].door = g.cells[3][3].floor = true;
    g.cells[4][2].chest = true;
    g.cells[4][2].power = 2;
    g.cells[1][1].trap = true;
    g.cells[1][1].traptype = 8;
    g.cells[1][1].doorno = 5;
    g.cells[1][1].chestno = 3;
    g.cells[5][3].spritename = QStringLiteral("torch");
    g.spx = g.spy = 1;
    g.epx = 5;
    g.epy = 3;
    // The side-file folder is made before the level and its side files are written into it.
    game.mkdir("levels/t1");
    // The level is written by the game's own writer, so the bytes an editor must reproduce are
    // exactly what the game writes.
    SaveMap(game.path("levels/t1.map"));
    game.writeLines("levels/t1/skybox.txt", {"2"});
    game.writeLines("levels/t1/1_1_w.txt", {"brick"});
    // savelight and SaveMonsterList take no path of their own, which is why freshGame sets the
    // game's root before calling writeContent.
    savelight(0.5, 0.01, 0.01, 1, 0.5, 0, 1);
    // Monsters whose number is not a multiple of 3 are on. For m = 0 to 100 that is 67 on and 34
    // off (0, 3, … 99).
    for (int m = 0; m <= 100; ++m)
        g.monsterlist[m] = m % 3 != 0;
    SaveMonsterList();
    // The game plays another level meanwhile.
    g.dw = g.dh = 3;
    ClearLevel();
    g.mapid = QStringLiteral("t1");
    g.epx = g.epy = 2;
    for (int m = 0; m <= 100; ++m)
        g.monsterlist[m] = true;
}

// One editor and file kind: the window, how it loads, how it saves.
struct Round {
    // Used only in SCOPED_TRACE, to name the failing round.
    const char* what;
    // Makes a new window on each call, so no round shares an editor with another.
    std::function<std::unique_ptr<QWidget>()> open;
    // load and save receive the window that open made, as a QWidget&. They are normally built with
    // on<W> for the same W.
    std::function<void(QWidget&)> load, save;
    // The count the test expects in the fixture's errors list after load and save. Any box beyond
    // it fails the round.
    int boxes = 0; // error boxes the round shows on purpose
};

// Turns a callback on a concrete editor type into one on QWidget& through static_cast. This holds
// only when the widget really is a W, so every Round pairs on<TFormN> with window<TFormN>.
template <typename W>
std::function<void(QWidget&)> on(std::function<void(W&)> f)
{
    return [f](QWidget& w) { f(static_cast<W&>(w)); };
}

template <typename W>
std::function<std::unique_ptr<QWidget>()> window()
{
    return [] { return std::make_unique<W>(); };
}

// Builds the rounds for one game. The level path is captured by value in the map lambdas, so the
// list has to be rebuilt for each TempGame.
std::vector<Round> rounds(const test::TempGame& game)
{
    const QString map = game.path("levels/t1.map");
    auto mapLoad = on<TForm2>([map](TForm2& w) {
        // Installs an answer for the open-file dialog that returns the level's path without
        // showing anything. The fixture's resetEditorDialogs removes it again.
        editorDialogs().openFile = [map](QWidget*, const QString&, const QString&, const QString&) { return map; };
        click(w.Button2);
    });
    auto mapSave = on<TForm2>([map](TForm2& w) {
        editorDialogs().saveFile = [map](QWidget*, const QString&, const QString&, const QString&) { return map; };
        click(w.Button1);
    });
    // Id 5 selects perks/p_5.prk.
    auto perkLoad = [](TForm11& w) {
        type(w.Edit1, "5");
        click(w.Button2);
    };
    // Check boxes are clicked only when their state differs from the one wanted, since each click
    // flips the state.
    auto textLoad = [](bool plain, bool script, const char* id) {
        return on<TForm8>([=](TForm8& w) {
            type(w.Edit1, QString::fromLatin1(id));
            type(w.Edit2, "en");
            if (plain != w.CheckBox1->isChecked())
                click(w.CheckBox1);
            // Run by hand, so the enabling the existing comment describes takes effect before
            // CheckBox2 is clicked. A click on a disabled box would change nothing.
            w.Timer1Timer(); // "Script" can be ticked only with "Plain text"
            if (script != w.CheckBox2->isChecked())
                click(w.CheckBox2);
            click(w.Button2);
        });
    };
    auto textSave = on<TForm8>([](TForm8& w) { click(w.Button1); });
    // The combo boxes are set by index rather than by text. For example, bodyPart(1, 3, "0") is
    // the round that loads the CR-only file.
    auto bodyPart = [](int sex, int part, const char* id) {
        return on<TForm14>([=](TForm14& w) {
            w.ComboBox1->setCurrentIndex(sex);
            w.ComboBox2->setCurrentIndex(part);
            type(w.Edit3, QString::fromLatin1(id));
            click(w.Button2);
        });
    };
    auto bodyPartSave = on<TForm14>([](TForm14& w) { click(w.Button3); });

    return {
        {"level and side files", window<TForm2>(), mapLoad, mapSave},
        {"level, a width of 200 typed key by key and refused", window<TForm2>(), mapLoad,
         on<TForm2>([mapSave](TForm2& w) {
             type(w.Edit26, "200");
             QTest::keyClick(w.Edit26, Qt::Key_Return);
             mapSave(w);
         }),
         1},
        {"card, its name override differing", window<TForm3>(), on<TForm3>([](TForm3& w) {
             type(w.Edit1, "0");
             click(w.Button1);
         }),
         on<TForm3>([](TForm3& w) { click(w.Button2); })},
        {"card picked from the list", window<TForm3>(), on<TForm3>([](TForm3& w) {
             // The signal is emitted directly, as a pick of the list's second entry would emit it,
             // instead of loading by typed id.
             emit w.ComboBox2->activated(1);
         }),
         on<TForm3>([](TForm3& w) { click(w.Button2); })},
        {"monster with override", window<TForm4>(), on<TForm4>([](TForm4& w) {
             type(w.Edit1, "3");
             click(w.Button1);
         }),
         on<TForm4>([](TForm4& w) { click(w.Button2); })},
        {"item with override", window<TForm7>(), on<TForm7>([](TForm7& w) {
             // The item editor reads its id from LabeledEdit4, not Edit1.
             type(w.LabeledEdit4, "4");
             click(w.Button1);
         }),
         on<TForm7>([](TForm7& w) { click(w.Button2); })},
        {"loot list", window<TForm7>(), on<TForm7>([](TForm7& w) { click(w.Button4); }),
         on<TForm7>([](TForm7& w) { click(w.Button5); })},
        {"perk, bonuses shown", window<TForm11>(), on<TForm11>(perkLoad),
         on<TForm11>([](TForm11& w) { click(w.Button1); })},
        {"perk, requirements shown", window<TForm11>(), on<TForm11>([perkLoad](TForm11& w) {
             perkLoad(w);
             click(w.Button4);
         }),
         on<TForm11>([](TForm11& w) { click(w.Button1); })},
        // A fresh editor holds nothing to write: every writing button is refused.
        {"card, a fresh editor's save, faces and override", window<TForm3>(), on<TForm3>([](TForm3&) {}),
         on<TForm3>([](TForm3& w) {
             click(w.Button2);
             click(w.Button4);
             click(w.Button10);
         }),
         3},
        {"monster list", window<TForm13>(), on<TForm13>([](TForm13& w) { click(w.Button1); }),
         on<TForm13>([](TForm13& w) { click(w.Button2); })},
        {"message title and body", window<TForm8>(), textLoad(false, false, "7"), textSave},
        {"plain text", window<TForm8>(), textLoad(true, false, "choice1"), textSave},
        {"script", window<TForm8>(), textLoad(true, true, "s1"), textSave},
        {"body-part data without a final line break", window<TForm14>(), bodyPart(0, 0, "0"), bodyPartSave},
        {"body-part data with one", window<TForm14>(), bodyPart(1, 1, "2"), bodyPartSave},
        {"body-part data with LF line ends", window<TForm14>(), bodyPart(0, 1, "1"), bodyPartSave},
        {"body-part data with CR line ends", window<TForm14>(), bodyPart(1, 3, "0"), bodyPartSave},
        {"level, its sky box typed again as it was", window<TForm2>(), mapLoad, on<TForm2>([mapSave](TForm2& w) {
             type(w.Edit25, "2");
             QTest::keyClick(w.Edit25, Qt::Key_Return);
             mapSave(w);
         })},
    };
}

// Replaces the error box and the notice box with hooks, so nothing modal stops a test. Error texts
// are collected in errors so each test can count them.
class Authoring : public ::testing::Test {
protected:
    Authoring()
    {
        resetEditorDialogs();
        // The hook captures this, so it must be cleared before the fixture is destroyed; the
        // destructor does that.
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([](const QString&) {}); // "save complete"
    }
    // Restores the dialogs and clears both hooks, so no later test calls into a destroyed fixture.
    ~Authoring() override
    {
        resetEditorDialogs();
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
    }
    // A fresh game over the content, the game's language English.
    void freshGame(const test::TempGame& game)
    {
        // The order matters: state and the buffer are reset first, then the root and the language
        // are set, then the content is written through the game's writers. The list is cleared
        // last, so boxes raised during setup are not counted.
        resetGameState();
        Memo1().reset();
        G().gameexe = game.root();
        G().lang = G().celang = QStringLiteral("en");
        writeContent(game);
        errors.clear();
    }
    QStringList errors;
};

TEST_F(Authoring, LoadAndUnchangedSaveKeepEveryFileByteForByte)
{
    // A throwaway game is used only to learn how many rounds there are. Each round is rebuilt
    // below for its own game.
    const size_t count = rounds(test::TempGame()).size();
    for (const bool reopen : {false, true}) {
        for (size_t i = 0; i < count; ++i) {
            // A new game per round and per pass, so no round sees another round's writes.
            test::TempGame game;
            freshGame(game);
            // rounds(game) is built again here so the level-path lambdas point at this game's
            // files.
            const Round round = rounds(game)[i];
            SCOPED_TRACE(std::string(round.what) + (reopen ? ", closed and reopened between" : ""));
            // Taken before the window opens, so files written on opening or loading would also be
            // caught.
            const Files before = filesOf(game);
            std::unique_ptr<QWidget> w = round.open();
            w->show();
            round.load(*w);
            // Hiding and showing again runs the window's show handling a second time between load
            // and save.
            if (reopen) {
                w->hide();
                w->show();
            }
            round.save(*w);
            EXPECT_EQ(errors.size(), round.boxes) << errors.join("\n").toStdString();
            const Files after = filesOf(game);
            // Every file present before must still exist with the same bytes. ASSERT stops the
            // round at the first file that is gone.
            for (const auto& [file, bytes] : before) {
                const auto it = after.find(file);
                ASSERT_NE(it, after.end()) << file.toStdString();
                EXPECT_EQ(it->second, bytes) << file.toStdString();
            }
            // Together with the loop above, this catches files that were added.
            EXPECT_EQ(after.size(), before.size()) << "no file is added";
        }
    }
}

TEST_F(Authoring, AVariableReadAndSetStaysAsItWas)
{
    test::TempGame game;
    freshGame(game);
    GameState& g = G();
    // One above the smallest int, and a string with a double space inside and a trailing space.
    // Trimming or a lossy conversion would show up in the checks below.
    g.iv[1000] = -2147483647;
    g.sv[1000] = QStringLiteral("two  words ");
    TForm6 w;
    w.show();
    type(w.Edit1, "1000");
    // For each radio button (int, then string), "scratch" is typed first. The expectations hold
    // only if Button1 replaces Edit2 with the stored value before Button2 writes it back.
    for (QRadioButton* kind : {w.RadioButton1, w.RadioButton2}) {
        click(kind);
        type(w.Edit2, "scratch");
        click(w.Button1);
        click(w.Button2);
    }
    EXPECT_EQ(g.iv[1000], -2147483647);
    EXPECT_EQ(g.sv[1000], "two  words ");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// The longest name a line of a file keeps, a surrogate pair at its very end,
// typed into every name field of an editor, goes through save, load and save
// again with every file the same; one unit more is refused (each editor's own
// table shows that).
TEST_F(Authoring, TheLongestNameKeepsThroughSaveLoadSave)
{
    // 4094 units plus the clef's two UTF-16 units gives 4096. The assertion ties that sum to the
    // buffer's limit, so the pair sits at the very end of the line.
    const QString longest = QString(4094, u'n') + QString::fromUtf8("𝄞");
    ASSERT_EQ(longest.size(), LineBuffer::maxLineLength);
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QWidget>()> open;
        // The name fields of one editor that receive the longest name; the monster and item
        // editors fill two, the card and perk editors one.
        std::function<QList<QLineEdit*>(QWidget&)> names;
        std::function<void(QWidget&)> load, save;
    };
    const Case cases[] = {
        {"card and its override", window<TForm3>(),
         [](QWidget& w) { return QList<QLineEdit*>{static_cast<TForm3&>(w).LabeledEdit9}; },
         on<TForm3>([](TForm3& w) {
             // Card 1 is used here. Button10 then writes its override along with the card.
             type(w.Edit1, "1");
             click(w.Button1);
         }),
         on<TForm3>([](TForm3& w) {
             click(w.Button2);
             click(w.Button10);
         })},
        {"monster and its override", window<TForm4>(),
         [](QWidget& w) { return QList<QLineEdit*>{static_cast<TForm4&>(w).LabeledEdit1, static_cast<TForm4&>(w).Edit3}; },
         on<TForm4>([](TForm4& w) {
             type(w.Edit1, "3");
             click(w.Button1);
         }),
         on<TForm4>([](TForm4& w) { click(w.Button2); })},
        {"item and its override", window<TForm7>(),
         [](QWidget& w) {
             return QList<QLineEdit*>{static_cast<TForm7&>(w).LabeledEdit1, static_cast<TForm7&>(w).LabeledEdit3};
         },
         on<TForm7>([](TForm7& w) {
             type(w.LabeledEdit4, "4");
             click(w.Button1);
         }),
         on<TForm7>([](TForm7& w) { click(w.Button2); })},
        {"perk and its override", window<TForm11>(),
         [](QWidget& w) { return QList<QLineEdit*>{static_cast<TForm11&>(w).Edit2}; },
         on<TForm11>([](TForm11& w) {
             type(w.Edit1, "5");
             click(w.Button2);
         }),
         on<TForm11>([](TForm11& w) {
             click(w.Button1);
             click(w.Button5);
         })},
    };
    // Load, fill the names, save, and take a snapshot. Then put scratch text in the fields and
    // load again, which must bring the longest names back. A second save must then leave every
    // file equal to the snapshot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempGame game;
        freshGame(game);
        // writeContent makes no folder for perk overrides, so one is made before the perk case
        // saves its override.
        game.mkdir("text/en/overrides/perks");
        std::unique_ptr<QWidget> w = c.open();
        w->show();
        c.load(*w);
        for (QLineEdit* e : c.names(*w))
            e->setText(longest);
        c.save(*w);
        const Files saved = filesOf(game);
        for (QLineEdit* e : c.names(*w))
            e->setText(QStringLiteral("scratch"));
        c.load(*w);
        for (QLineEdit* e : c.names(*w))
            EXPECT_EQ(e->text(), longest) << e->objectName().toStdString();
        c.save(*w);
        EXPECT_EQ(filesOf(game), saved);
        EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    }
}

// The real message boxes, their buttons pressed as an author would.
struct SeenBox {
    // Stays false when no modal box appeared while act ran.
    bool seen = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString text;
};

// Runs act and answers the first modal message box it opens. The box's exec runs its own event
// loop, in which a 5 ms timer keeps firing. When the timer sees the box, it records icon, buttons
// and text, stops, and presses the requested button, or rejects the box when that button is
// absent. Only the first box is answered.
SeenBox pressInBox(QMessageBox::StandardButton press, const std::function<void()>& act)
{
    SeenBox seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        seen = {true, box->icon(), box->standardButtons(), box->text()};
        if (QAbstractButton* b = box->button(press))
            b->click();
        else
            box->reject();
    });
    poll.start();
    act();
    return seen;
}

// Clears both hooks so the real QMessageBox is shown, and gives each test its own game.
class RealBoxes : public Authoring {
protected:
    RealBoxes()
    {
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
        freshGame(game);
    }
    test::TempGame game;
};

TEST_F(RealBoxes, ConfirmationsAskYesOrCancelAndOnlyYesGoesOn)
{
    GameState& g = G();
    TForm2 w;
    w.show();
    struct Case {
        const char* what;
        QPushButton* button;
        QMessageBox::StandardButton press;
        std::function<bool()> done;
    } const cases[] = {
        {"cell ids, Cancel", w.Button14, QMessageBox::Cancel, [&] { return g.cells[3][3].textid != 0; }},
        {"cell ids, Yes", w.Button14, QMessageBox::Yes, [&] { return g.cells[3][3].textid == 16; }},
        {"no floors, Cancel", w.Button21, QMessageBox::Cancel, [&] { return !g.cells[0][0].floor; }},
        {"no floors, Yes", w.Button21, QMessageBox::Yes, [&] { return !g.cells[0][0].floor; }},
        {"auto floors, Cancel", w.Button9, QMessageBox::Cancel, [&] { return g.cells[1][1].floor; }},
        {"auto floors, Yes", w.Button9, QMessageBox::Yes, [&] { return g.cells[1][1].floor; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These cells are reset before every case, so what a Yes did in the previous case cannot
        // carry over.
        g.cells[3][3].textid = 0;
        g.cells[0][0].floor = g.cells[0][0].ceil = true;
        g.cells[1][1].passable = true;
        g.cells[1][1].wall = g.cells[1][1].floor = false;
        const SeenBox box = pressInBox(c.press, [&] { click(c.button); });
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.icon, QMessageBox::Question);
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::Cancel);
        EXPECT_TRUE(box.text.startsWith("Are you sure")) << box.text.toStdString();
        EXPECT_EQ(c.done(), c.press == QMessageBox::Yes);
    }
}

// One icon per kind of message: a failure, a field that does not read among
// them, shows the error icon in every editor; a plain notice the information
// icon.
TEST_F(RealBoxes, EveryEditorShowsFailuresWithTheErrorIcon)
{
    TForm2 map;
    TForm3 card;
    TForm4 chr;
    TForm6 var;
    TForm7 item;
    TForm8 text;
    TForm11 perk;
    TForm13 list;
    TForm14 debug;
    // A field typed, then a button pressed.
    const auto typeThen = [](QLineEdit* e, const char* text, QAbstractButton* b) {
        return [=] {
            type(e, QString::fromUtf8(text));
            click(b);
        };
    };
    const QString file = game.path("levels/t1.map");
    // The save answer returns the level's own path, so "map, saved" writes over levels/t1.map
    // without a dialog and then shows a notice.
    editorDialogs().saveFile = [file](QWidget*, const QString&, const QString&, const QString&) { return file; };
    struct Case {
        const char* what;
        QWidget* window;
        std::function<void()> act;
        QMessageBox::Icon icon;
    } const cases[] = {
        {"map, a width of 200", &map,
         [&] {
             type(map.Edit26, "200");
             QTest::keyClick(map.Edit26, Qt::Key_Return);
         },
         QMessageBox::Critical},
        {"map, a free sprite's x", &map, typeThen(map.Edit16, "1.5", map.Button7), QMessageBox::Critical},
        {"map, saved", &map, [&] { click(map.Button1); }, QMessageBox::Information},
        {"card, saved before any card", &card, [&] { click(card.Button2); }, QMessageBox::Critical},
        {"card, id", &card, typeThen(card.Edit1, "x", card.Button1), QMessageBox::Critical},
        {"character, id", &chr, typeThen(chr.Edit1, "x", chr.Button1), QMessageBox::Critical},
        {"variable, id", &var, typeThen(var.Edit1, "1001", var.Button1), QMessageBox::Critical},
        {"item, id", &item, typeThen(item.LabeledEdit4, "x", item.Button1), QMessageBox::Critical},
        {"text, a missing file", &text, typeThen(text.Edit1, "404", text.Button2), QMessageBox::Critical},
        {"perk, id", &perk, typeThen(perk.Edit1, "x", perk.Button2), QMessageBox::Critical},
        {"monster list, no level", &list,
         [&] {
             // The level id is cleared only for the click and put back inside the act, so the
             // cases after it still find level t1.
             G().mapid.clear();
             click(list.Button2);
             G().mapid = QStringLiteral("t1");
         },
         QMessageBox::Critical},
        {"debug form, level steps", &debug, typeThen(debug.LabeledEdit1, "x", debug.Button1), QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.window->show();
        // Every box here must offer only Ok, so pressing Ok closes it.
        const SeenBox box = pressInBox(QMessageBox::Ok, c.act);
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.icon, c.icon) << box.text.toStdString();
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
        // Hidden before the next case shows its own window.
        c.window->hide();
    }
}

// The room a line edit has for its text.
int textRoom(const QLineEdit* e)
{
    // Builds the frame style option a line edit would use, so the style reports the contents
    // rectangle the field really draws into, frame included.
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins m = e->textMargins();
    // Less the line edit's own margin of 2 a side.
    return e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - 4 - m.left() - m.right();
}

TEST_F(Authoring, EveryFieldShowsItsWholeLargestValue)
{
    // The smallest int, which at 11 characters is the widest whole number an int field can hold.
    const char* const kInt = "-2147483648";
    const char* const kReal = "-1.79769313486231e+308"; // 15 digits, sign and exponent
    test::TempGame game;
    freshGame(game);
    TForm2 map;
    TForm3 card;
    TForm4 chr;
    TForm6 var;
    TForm7 item;
    TForm11 perk;
    TForm14 debug;
    struct Case {
        QWidget* window;
        QLineEdit* field;
        const char* largest;
    } const cases[] = {
        {&var, var.Edit1, "1000"},         {&var, var.Edit2, "-2147483648"}, {&card, card.Edit1, "1000"},
        {&card, card.Edit3, "1000"},       {&card, card.Edit4, "-2147483648"}, {&card, card.LabeledEdit3, "-2147483648"},
        {&card, card.LabeledEdit1, "-2147483648"},  {&card, card.LabeledEdit2, "-2147483648"},
        {&card, card.LabeledEdit4, "-2147483648"},  {&card, card.LabeledEdit5, "-2147483648"},
        {&card, card.LabeledEdit6, "-2147483648"},  {&card, card.LabeledEdit7, "-2147483648"},
        {&card, card.LabeledEdit8, "-2147483648"},  {&card, card.LabeledEdit10, "-2147483648"},
        {&card, card.LabeledEdit11, "-2147483648"}, {&card, card.LabeledEdit12, "-2147483648"},
        {&item, item.LabeledEdit5, "-2147483648"},  {&item, item.LabeledEdit6, "-2147483648"},
        {&item, item.LabeledEdit7, "-2147483648"},  {&item, item.LabeledEdit8, "-2147483648"},
        {&item, item.LabeledEdit9, "-2147483648"},  {&item, item.LabeledEdit10, "-2147483648"},
        {&item, item.LabeledEdit11, "-2147483648"}, {&item, item.LabeledEdit12, "-2147483648"},
        {&item, item.Edit1, "-2147483648"},         {&perk, perk.Edit4, "-2147483648"},
        {&perk, perk.Edit5, "-2147483648"},         {&perk, perk.Edit6, "-2147483648"},
        {&perk, perk.Edit7, "-2147483648"},         {&perk, perk.Edit8, "-2147483648"},
        {&perk, perk.Edit9, "-2147483648"},         {&perk, perk.Edit10, "-2147483648"},
        {&perk, perk.Edit11, "-2147483648"},        {&perk, perk.Edit13, "-2147483648"},
        {&chr, chr.LabeledEdit2, "-2147483648"},    {&chr, chr.LabeledEdit3, "-2147483648"},
        {&chr, chr.LabeledEdit4, "-2147483648"},    {&chr, chr.LabeledEdit5, "-2147483648"},
        {&chr, chr.LabeledEdit6, "-2147483648"},    {&chr, chr.LabeledEdit7, "-2147483648"},
        {&chr, chr.LabeledEdit8, "-2147483648"},    {&chr, chr.LabeledEdit9, "-2147483648"},
        {&chr, chr.LabeledEdit10, "-2147483648"},   {&chr, chr.LabeledEdit11, "-2147483648"},
        {&chr, chr.Edit1, "100"},          {&item, item.LabeledEdit4, "1000"}, {&item, item.LabeledEdit13, "1000"},
        {&item, item.Edit2, "1000"},       {&item, item.Edit3, "1000"},      {&perk, perk.Edit1, "100"},
        {&perk, perk.Edit12, "100"},       {&perk, perk.Edit14, "1000"},     {&map, map.Edit1, "100"},
        {&map, map.Edit2, "100"},          {&map, map.Edit26, "100"},        {&map, map.Edit27, "100"},
        {&map, map.Edit9, "100"},          {&map, map.Edit10, "100"},        {&map, map.Edit11, "100"},
        {&map, map.Edit12, "100"},
        // Whole numbers of any size (the cell's and sprite's fields, the
        // light, the facing, the sky box), reals as a file holds them.
        {&map, map.Edit38, kInt},          {&map, map.Edit39, kInt},         {&map, map.Edit40, kInt},
        {&map, map.Edit35, kInt},          {&map, map.Edit36, kInt},         {&map, map.Edit37, kInt},
        {&map, map.Edit3, kInt},           {&map, map.Edit4, kInt},          {&map, map.Edit6, kInt},
        {&map, map.Edit7, kInt},           {&map, map.Edit5, kInt},          {&map, map.Edit16, kInt},
        {&map, map.Edit17, kInt},          {&map, map.Edit18, kInt},         {&map, map.Edit19, kInt},
        {&map, map.Edit20, kInt},          {&map, map.Edit21, kReal},        {&map, map.Edit22, kReal},
        {&map, map.Edit21, "-0.707106781186548"},                            {&map, map.Edit13, kInt},
        {&map, map.Edit25, kInt},          {&map, map.Edit28, kInt},         {&map, map.Edit29, kInt},
        {&map, map.Edit30, kInt},          {&map, map.Edit31, kInt},         {&map, map.Edit32, kInt},
        {&map, map.Edit33, kInt},          {&map, map.Edit15, "2147483647"}, {&debug, debug.Edit3, "2147483647"},
        {&debug, debug.LabeledEdit1, kInt}, {&debug, debug.Edit1, kInt},     {&debug, debug.Edit2, kInt},
        {&debug, debug.Edit4, kInt},       {&debug, debug.Edit5, kInt},
    };
    for (const Case& c : cases) {
        c.window->show();
        SCOPED_TRACE((c.window->windowTitle() + " " + c.field->objectName()).toStdString());
        c.field->setText(QString::fromLatin1(c.largest));
        // The text's pixel width plus one must fit within textRoom.
        EXPECT_LE(c.field->fontMetrics().horizontalAdvance(c.field->text()) + 1, textRoom(c.field));
    }
}

// Fields widened for their values still leave every control whole: none
// covers another or reaches past its group or window.
TEST_F(Authoring, NoControlCoversAnotherOrLeavesItsGroup)
{
    test::TempGame game;
    freshGame(game);
    TForm2 map;
    TForm14 debug;
    // Only the map editor and TForm14 are checked.
    for (QWidget* window : {static_cast<QWidget*>(&map), static_cast<QWidget*>(&debug)}) {
        window->show();
        SCOPED_TRACE(window->windowTitle().toStdString());
        // The window's own controls and those of its groups (not the parts
        // a drop-down or a scroll area is made of).
        std::vector<QWidget*> parents = {window};
        for (QGroupBox* g : window->findChildren<QGroupBox*>())
            parents.push_back(g);
        for (QWidget* parent : parents) {
            std::vector<QWidget*> shown;
            // Only direct children are taken, so the inner parts of combo boxes and scroll areas
            // are skipped. isVisibleTo(window) skips controls hidden inside the window, and
            // isWindow() drops children that are windows of their own.
            for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isVisibleTo(window) && !w->isWindow())
                    shown.push_back(w);
            for (size_t i = 0; i < shown.size(); ++i) {
                const QWidget* w = shown[i];
                const std::string name = (parent->objectName() + "/" + w->objectName() + " " +
                                          w->metaObject()->className())
                                             .toStdString();
                // The parent's rect is in the parent's coordinates, the same frame geometry()
                // uses, so any control reaching past an edge fails.
                EXPECT_TRUE(parent->rect().contains(w->geometry()))
                    << name << " at " << w->geometry().x() << "," << w->geometry().y() << " "
                    << w->geometry().width() << "x" << w->geometry().height();
                // Starting at i + 1 checks each pair once: n controls give n(n-1)/2 checks.
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(w->geometry().intersects(shown[j]->geometry()))
                        << name << " and " << shown[j]->objectName().toStdString();
            }
        }
    }
}

} // namespace
} // namespace mf
