// The map editor window driven through its widgets: picture clicks, typed
// fields, buttons and menu items, with the file dialogs and the boxes answered
// by the test, over a small level in a temporary game folder.
#include "editors/mapeditor.h"
#include "editors/refusal.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/savegame.h"
#include "editors/editordialogs.h"
#include "editors/maprender.h"
#include "platform/forms/guard.h"
#include "support/testgame.h"
#include "world/cellplan.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace mf {
namespace {

class MapEditor : public test::GameTest {
protected:
    MapEditor()
    {
        game.writeLines("textures/spritelist.txt", {"torch", "Barrel", "altar", "bones"});
        game.mkdir("levels/t1");
        game.mkdir("scripts");
        makeLevel(5, 5);
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { messages << m; });
        editorDialogs().confirm = [this](QWidget*, const QString& q) {
            questions << q;
            return answer;
        };
        showFormHook() = [this](int n) { shownForms << n; };
        ed = std::make_unique<TForm2>();
        ed->show();
        // The menu's shortcuts act in the active window.
        ed->activateWindow();
        (void)QTest::qWaitForWindowActive(ed.get());
    }
    ~MapEditor() override
    {
        ed.reset();
        resetEditorDialogs();
        showFormHook() = {};
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
    }

    // A walled room of (w+1) x (h+1) cells with the id "t1".
    static void makeLevel(int w, int h)
    {
        GameState& g = G();
        g.dw = w;
        g.dh = h;
        ClearLevel();
        g.mapid = QStringLiteral("t1");
        g.spx = g.spy = 1;
        g.epx = g.epy = 2;
    }

    // The picture has y upwards: the level's last row is its top row.
    static QPoint centreOf(int x, int y) { return QPoint(40 * x + 20, 40 * (G().dh - y) + 20); }
    void release(Qt::MouseButton b, QPoint at) { QTest::mouseClick(ed->Image1, b, Qt::NoModifier, at); }
    void select(int x, int y) { release(Qt::LeftButton, centreOf(x, y)); }
    static void type(QLineEdit* e, const QString& text)
    {
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, text);
    }
    static void typeIn(QComboBox* c, const QString& text) { type(c->lineEdit(), text); }
    QStringList fileLines(const QString& rel) const
    {
        QStringList l = QString::fromUtf8(game.read(rel)).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    QStringList memo() const { return ed->ScrMemo->toPlainText().split(QLatin1Char('\n')); }

    // The level's header and the player's cell, as the saved game holds them.
    static QString place()
    {
        const LevelHeader h = currentLevelHeader();
        return QStringLiteral("%1 %2x%3 start %4,%5 exit %6,%7 facing %8 player %9,%10")
            .arg(h.mapid)
            .arg(h.dw)
            .arg(h.dh)
            .arg(h.spx)
            .arg(h.spy)
            .arg(h.epx)
            .arg(h.epy)
            .arg(h.stdx)
            .arg(G().plx)
            .arg(G().ply);
    }
    // The game as the editor left it saves (F8's writer) and loads back as it was.
    void expectSavesAndLoads()
    {
        game.mkdir("saves");
        const QString before = place();
        try {
            WriteSaveSlot();
            ReadSaveSlot();
        } catch (const GameError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        EXPECT_EQ(place(), before);
    }

    std::unique_ptr<TForm2> ed;
    QStringList errors, messages, questions;
    QList<int> shownForms;
    bool answer = true;
};

TEST_F(MapEditor, RoundTripThroughTheWidgets)
{
    GameState& g = G();
    // Open the level from a file first.
    SaveMap(game.path("levels/first.map"));
    messages.clear();
    g.dw = 3;
    editorDialogs().openFile = [this](QWidget*, const QString&, const QString&, const QString&) {
        return game.path("levels/first.map");
    };
    QTest::mouseClick(ed->Button2, Qt::LeftButton);
    ASSERT_EQ(g.dw, 5);
    EXPECT_EQ(ed->Edit23->text(), "t1");
    EXPECT_EQ(ed->Edit26->text(), "5");

    // Walls and doors by the mouse; the event, sprite and decoration of (2, 3).
    release(Qt::RightButton, centreOf(2, 2));
    release(Qt::MiddleButton, centreOf(3, 2));
    select(2, 3);
    QTest::mouseClick(ed->CheckBox4, Qt::LeftButton);
    type(ed->Edit3, "8");
    type(ed->Edit4, "4");
    type(ed->Edit6, "1");
    type(ed->Edit7, "77");
    type(ed->Edit5, "3");
    typeIn(ed->Edit8, "torch");
    typeIn(ed->ComboBox5, "stone");
    QTest::mouseClick(ed->CheckBox5, Qt::LeftButton);
    ed->ScrMemo->setPlainText("ShowMsg 101;");
    QTest::mouseClick(ed->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(ed->ComboBox3->currentIndex(), 8);

    // Free sprite 3.
    emit ed->ComboBox1->activated(3);
    type(ed->Edit16, "60");
    type(ed->Edit17, "80");
    type(ed->Edit18, "12");
    type(ed->Edit19, "16");
    type(ed->Edit20, "24");
    type(ed->Edit21, "0.7071067811865476");
    type(ed->Edit22, "-1,5");
    QTest::mouseClick(ed->CheckBox8, Qt::LeftButton);
    QTest::mouseClick(ed->CheckBox9, Qt::LeftButton);
    typeIn(ed->ComboBox2, "bones");
    QTest::mouseClick(ed->Button7, Qt::LeftButton);

    // Start, exit, size and environment.
    type(ed->Edit9, "4");
    type(ed->Edit10, "1");
    type(ed->Edit11, "1");
    type(ed->Edit12, "4");
    type(ed->Edit13, "2");
    QTest::mouseClick(ed->Button4, Qt::LeftButton);
    g.sets = 3;
    ed->FormShow();
    emit ed->ComboBox4->activated(2);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    // Save to a new file (the dialog's name has no extension yet).
    editorDialogs().saveFile = [this](QWidget*, const QString&, const QString&, const QString&) {
        return game.path("levels/second");
    };
    QTest::keyClick(ed.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(game.path("levels/second.map")));
    EXPECT_EQ(messages, QStringList{"save complete"});

    const auto before = std::make_unique<GameState>(g);
    resetGameState();
    GameState& l = G(); // the state read back
    l.gameexe = game.root();
    editorDialogs().openFile = [this](QWidget*, const QString&, const QString&, const QString&) {
        return game.path("levels/second.map");
    };
    QTest::keyClick(ed.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    const GameState& a = *before;
    EXPECT_EQ(l.mapid, "t1");
    EXPECT_EQ(l.dw, 5);
    EXPECT_EQ(l.dh, 5);
    EXPECT_EQ(l.envir, 2);
    EXPECT_EQ(l.spx, 4);
    EXPECT_EQ(l.spy, 1);
    EXPECT_EQ(l.epx, 1);
    EXPECT_EQ(l.epy, 4);
    EXPECT_EQ(l.stdx, 2);
    EXPECT_EQ(l.stdy, 0);
    EXPECT_EQ(l.plx, 4) << "the player is put on the start";
    EXPECT_EQ(l.lookside, 2);
    for (int x = 0; x <= 5; ++x)
        for (int y = 0; y <= 5; ++y) {
            const lcell &c = l.cells[x][y], &e = a.cells[x][y];
            SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
            EXPECT_EQ(c.x, e.x);
            EXPECT_EQ(c.y, e.y);
            EXPECT_EQ(c.wall, e.wall);
            EXPECT_EQ(c.passable, e.passable);
            EXPECT_EQ(c.chest, e.chest);
            EXPECT_EQ(c.door, e.door);
            EXPECT_EQ(c.trap, e.trap);
            EXPECT_EQ(c.chestno, e.chestno);
            EXPECT_EQ(c.doorno, e.doorno);
            EXPECT_EQ(c.traptype, e.traptype);
            EXPECT_EQ(c.power, e.power);
            EXPECT_EQ(c.textid, e.textid);
            EXPECT_EQ(c.spritename, e.spritename);
            EXPECT_EQ(c.floor, e.floor);
            EXPECT_EQ(c.ceil, e.ceil);
        }
    const lcell& wall = l.cells[2][2];
    EXPECT_TRUE(wall.wall && !wall.passable && !wall.floor && !wall.ceil);
    const lcell& door = l.cells[3][2];
    EXPECT_TRUE(door.door && !door.wall && !door.passable && door.floor && door.ceil);
    const lcell& ev = l.cells[2][3];
    EXPECT_TRUE(ev.trap);
    EXPECT_TRUE(ev.chest);
    EXPECT_EQ(ev.traptype, 8);
    EXPECT_EQ(ev.doorno, 4);
    EXPECT_EQ(ev.chestno, 1);
    EXPECT_EQ(ev.textid, 77);
    EXPECT_EQ(ev.power, 3);
    EXPECT_EQ(ev.spritename, "torch");
    EXPECT_EQ(ev.wco, "stone") << "the override side file is read back";

    const freesprite& s = l.gfreesprite[3];
    EXPECT_TRUE(s.enabled);
    EXPECT_TRUE(s.fixed);
    EXPECT_EQ(s.x, 60);
    EXPECT_EQ(s.y, 80);
    EXPECT_EQ(s.z, 12);
    EXPECT_EQ(s.w, 16);
    EXPECT_EQ(s.h, 24);
    EXPECT_EQ(s.dirx, 0.707106781186548) << "15 significant digits in the file";
    EXPECT_EQ(s.diry, -1.5);
    EXPECT_EQ(s.name, "bones");
    for (int n = 0; n <= 200; ++n) {
        if (n != 3) {
            EXPECT_FALSE(l.gfreesprite[n].enabled) << n;
        }
    }

    EXPECT_EQ(fileLines("levels/t1/2_3_w.txt"), QStringList{"stone"});
    EXPECT_EQ(fileLines("levels/t1/script_2_3.txt"), QStringList{"ShowMsg 101;"});
}

// On a screen smaller than the window (the offscreen screen is 800 x 600) the
// editor still starts with its menu and top bar on the screen.
TEST_F(MapEditor, OpensWithItsMenuOnTheScreen)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(avail.height(), ed->height());
    EXPECT_EQ(ed->pos(), avail.topLeft());
}

TEST_F(MapEditor, MouseButtonsOnEachKindOfCell)
{
    GameState& g = G();
    auto open = [](lcell& c) {
        c.wall = c.door = false;
        c.passable = c.floor = c.ceil = true;
    };
    struct Case {
        const char* name;
        std::function<void(lcell&)> setUp;
        Qt::MouseButton button;
        bool wall, door, passable, floor, ceil;
    } const cases[] = {
        {"open, right", open, Qt::RightButton, true, false, false, false, false},
        {"wall, right", [](lcell& c) { c.wall = true; }, Qt::RightButton, false, false, true, true, true},
        {"door, right", [](lcell& c) { c.door = c.floor = true; }, Qt::RightButton, true, false, false, false, false},
        {"wall, middle", [](lcell& c) { c.wall = true; }, Qt::MiddleButton, false, true, false, true, true},
        {"open, middle", open, Qt::MiddleButton, false, true, false, true, true},
        {"open, left", open, Qt::LeftButton, false, false, true, true, true},
        {"wall, left", [](lcell& c) { c.wall = true; }, Qt::LeftButton, true, false, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        lcell& c = g.cells[2][3];
        c.wall = c.door = c.passable = c.floor = c.ceil = false;
        c.chest = true;
        k.setUp(c);
        release(k.button, centreOf(2, 3));
        EXPECT_EQ(c.wall, k.wall);
        EXPECT_EQ(c.door, k.door);
        EXPECT_EQ(c.passable, k.passable);
        EXPECT_EQ(c.floor, k.floor);
        EXPECT_EQ(c.ceil, k.ceil);
        EXPECT_TRUE(c.chest) << "no button touches the chest";
        EXPECT_EQ(g.wcx, 2);
        EXPECT_EQ(g.wcy, 3);
    }

    // Twice on an open cell: a wall, then an open cell.
    lcell& c = g.cells[1][1];
    c.passable = false;
    c.floor = false;
    release(Qt::RightButton, centreOf(1, 1));
    release(Qt::RightButton, centreOf(1, 1));
    EXPECT_TRUE(!c.wall && c.passable && c.floor && c.ceil);
}

TEST_F(MapEditor, SelectionFillsTheFieldsAndRewritesNoSideFile)
{
    GameState& g = G();
    lcell& c = g.cells[3][4];
    c.traptype = 9;
    c.doorno = 12;
    c.chestno = -2;
    c.textid = 40;
    c.power = 6;
    c.spritename = QStringLiteral("altar");
    game.writeLines("levels/t1/3_4_w.txt", {"brick", "second line"});
    game.writeLines("levels/t1/3_4_mo.txt", {"pillar", "null", "90", "0", "5", "1", "2", "3"});
    game.writeLines("levels/t1/3_4_c.txt", {"sky"});
    ed->ComboBox6->setEditText("left over");

    // The pointer's pixel picks the cell: (150, 50) is (3, 4), the second
    // picture row of six; at x = 160, 160/40 - 0.5 = 3.5 goes to the even 4.
    release(Qt::LeftButton, QPoint(160, 50));
    EXPECT_EQ(g.wcx, 4) << "160/40 - 0.5 = 3.5 goes to the even 4";
    release(Qt::LeftButton, QPoint(150, 50));
    ASSERT_EQ(g.wcx, 3);
    ASSERT_EQ(g.wcy, 4);
    EXPECT_EQ(ed->Edit1->text(), "3");
    EXPECT_EQ(ed->Edit2->text(), "4");
    EXPECT_EQ(ed->Edit8->currentText(), "altar");
    EXPECT_EQ(ed->Edit3->text(), "9");
    EXPECT_EQ(ed->ComboBox3->currentIndex(), 9);
    EXPECT_EQ(ed->Edit4->text(), "12");
    EXPECT_EQ(ed->Edit6->text(), "-2");
    EXPECT_EQ(ed->Edit7->text(), "40");
    EXPECT_EQ(ed->Edit5->text(), "6");
    EXPECT_EQ(ed->ComboBox5->currentText(), "brick");
    EXPECT_EQ(ed->ComboBox6->currentText(), "");
    EXPECT_EQ(ed->ComboBox7->currentText(), "sky");
    EXPECT_EQ(ed->Edit24->text(), "pillar");
    EXPECT_EQ(ed->Edit28->text(), "90");
    EXPECT_EQ(ed->Edit30->text(), "5");
    EXPECT_EQ(ed->Edit33->text(), "3");
    EXPECT_EQ(c.ta, 90);
    EXPECT_EQ(c.dz, 3);
    EXPECT_EQ(c.wco, "brick");

    EXPECT_EQ(fileLines("levels/t1/3_4_w.txt"), (QStringList{"brick", "second line"}));
    EXPECT_FALSE(QFile::exists(game.path("levels/t1/3_4_f.txt")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    // Outside the level (the silver beyond column 5) nothing changes.
    release(Qt::RightButton, QPoint(250, 20));
    release(Qt::LeftButton, QPoint(-30, 20));
    EXPECT_EQ(g.wcx, 3);
    EXPECT_EQ(ed->Edit1->text(), "3");
    EXPECT_FALSE(g.cells[6][0].wall);

    // The pointer's cell shows in the cursor label.
    QTest::mouseMove(ed->Image1, QPoint(81, 39));
    EXPECT_EQ(ed->Label25->text(), "2,5");
}

TEST_F(MapEditor, TheRefreshSelectsTypedCellsAndSetsTheBoxes)
{
    GameState& g = G();
    g.cells[5][3].chest = true;
    g.cells[5][3].trap = true;
    g.cells[5][3].spritename = "bones";
    type(ed->Edit1, "5");
    type(ed->Edit2, "3");
    EXPECT_EQ(ed->Edit8->currentText(), "bones") << "the typed cell's sprite shows at once";
    ed->Timer1Timer();
    EXPECT_EQ(g.wcx, 5);
    EXPECT_EQ(g.wcy, 3);
    EXPECT_TRUE(ed->CheckBox1->isChecked()) << "the border is wall";
    EXPECT_TRUE(ed->CheckBox5->isChecked());
    EXPECT_TRUE(ed->CheckBox4->isChecked());
    EXPECT_FALSE(ed->CheckBox2->isChecked());
    EXPECT_EQ(ed->ScrollBar1->maximum(), 5);
    EXPECT_EQ(ed->ScrollBar2->maximum(), 5);
    EXPECT_EQ(ed->Image1->view.size(), ed->Image1->size());

    // Whatever reads as numbers is the selection, inside the level or not:
    // the fields and the selection never name two cells. Outside the level
    // no cell is selected: no marker on the picture, the cell's controls
    // greyed and unticked.
    ed->Timer1Timer();
    const QImage marked = ed->Image1->work;
    g.wcx = g.wcy = -1;
    RenderMap(ed->Image1->work, ed->Image1->view, ed->Image1->width(), ed->Image1->height(), false);
    const QImage unmarked = ed->Image1->work;
    ASSERT_NE(unmarked, marked);
    struct Typed {
        const char *x, *y;
        int wcx, wcy;
    } const typed[] = {{"x", "1", 5, 3}, {"2", "y", 2, 3},           {"6", "1", 6, 1},
                       {"-1", "1", -1, 1}, {"1000000", "2", 1000000, 2}, {"5", "6", 5, 6}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(std::string(t.x) + ", " + t.y);
        type(ed->Edit1, "5");
        type(ed->Edit2, "3");
        type(ed->Edit1, t.x);
        type(ed->Edit2, t.y);
        ed->Timer1Timer();
        EXPECT_EQ(g.wcx, t.wcx);
        EXPECT_EQ(g.wcy, t.wcy);
        const bool inside = t.wcx <= 5 && t.wcx >= 0 && t.wcy <= 5 && t.wcy >= 0;
        if (!inside || t.wcx == 5) {
            EXPECT_EQ(ed->Image1->work, inside ? marked : unmarked) << "the marker is on the selected cell or nowhere";
        }
        for (QWidget* w : std::initializer_list<QWidget*>{ed->CheckBox5, ed->Edit7, ed->Edit4, ed->ComboBox3,
                                                           ed->Edit8, ed->ComboBox6, ed->Edit31}) {
            EXPECT_EQ(w->isEnabled(), inside) << w->objectName().toStdString();
        }
        EXPECT_EQ(ed->CheckBox5->isChecked(), inside && g.cells[t.wcx][t.wcy].chest);
    }
    EXPECT_EQ(g.cells[5][3].chest, true) << "unticking a greyed box writes nothing";
    type(ed->Edit1, "2");
    type(ed->Edit2, "3");

    // Hidden, the refresh does nothing.
    ed->hide();
    type(ed->Edit1, "4");
    type(ed->Edit2, "4");
    ed->Timer1Timer();
    EXPECT_EQ(g.wcx, 2);
    EXPECT_FALSE(ed->Timer1->isActive());
    ed->show();
    EXPECT_TRUE(ed->Timer1->isActive());

    // The window's own timer makes the refresh.
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.wcx == 4 && g.wcy == 4; }, 1000));

    // The scroll bars move the view's origin.
    ed->ScrollBar1->setValue(3);
    ed->ScrollBar2->setValue(2);
    EXPECT_EQ(g.cx, 3);
    EXPECT_EQ(g.cy, 2);
}

TEST_F(MapEditor, FieldsWriteAtOnceAndIgnoreWhatDoesNotRead)
{
    GameState& g = G();
    select(2, 2);
    lcell& c = g.cells[2][2];
    const std::pair<QLineEdit*, int32_t lcell::*> fields[] = {
        {ed->Edit4, &lcell::doorno}, {ed->Edit6, &lcell::chestno}, {ed->Edit7, &lcell::textid},
        {ed->Edit5, &lcell::power},  {ed->Edit28, &lcell::ta},     {ed->Edit29, &lcell::ra},
        {ed->Edit30, &lcell::pa},    {ed->Edit31, &lcell::dx},     {ed->Edit32, &lcell::dy},
        {ed->Edit33, &lcell::dz},    {ed->Edit3, &lcell::traptype}};
    for (const auto& [e, field] : fields) {
        SCOPED_TRACE(e->objectName().toStdString());
        type(e, "-14");
        EXPECT_EQ(c.*field, -14);
        e->setText("1x");
        e->setText("");
        EXPECT_EQ(c.*field, -14);
    }
    EXPECT_EQ(ed->ComboBox3->currentIndex(), -1) << "an event type past the list selects nothing";

    // The event type list sets the number.
    emit ed->ComboBox3->activated(5);
    EXPECT_EQ(ed->Edit3->text(), "5");
    EXPECT_EQ(c.traptype, 5);

    // The check boxes.
    QTest::mouseClick(ed->CheckBox6, Qt::LeftButton);
    EXPECT_EQ(c.floor, ed->CheckBox6->isChecked());
    QTest::mouseClick(ed->CheckBox6, Qt::LeftButton);
    EXPECT_EQ(c.floor, ed->CheckBox6->isChecked());

    // Level size: 0..100 when the edit ends, refused with the error box beyond
    // (typing it key by key: MapSize below).
    type(ed->Edit26, "8");
    QTest::keyClick(ed->Edit26, Qt::Key_Return);
    EXPECT_EQ(g.dw, 8);

    typeIn(ed->ComboBox7, "roof");
    EXPECT_EQ(fileLines("levels/t1/2_2_c.txt"), QStringList{"roof"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// The size fields typed key by key: nothing changes while typing, the whole
// value is checked when the edit ends, and a refused one (not a size, or one
// that leaves the start, the exit or the player outside the level, which
// could then not be saved) leaves the level and the field as they were
// before the edit began.
TEST_F(MapEditor, MapSizeIsTakenWholeWhenTheEditEnds)
{
    GameState& g = G();
    struct Case {
        QLineEdit* TForm2::*field;
        const char* typed;
        bool byEnter; // else by leaving the field
        int size;     // the level's size afterwards
        const char* why; // in the error box; null: taken
    } const cases[] = {
        {&TForm2::Edit26, "200", true, 5, "\"200\" is not a size of 0 to 100"},
        {&TForm2::Edit26, "20", true, 20, nullptr},
        {&TForm2::Edit26, "7", false, 7, nullptr},
        {&TForm2::Edit27, "101", false, 5, "\"101\" is not a size of 0 to 100"},
        {&TForm2::Edit27, "-1", true, 5, "\"-1\" is not a size of 0 to 100"},
        {&TForm2::Edit27, "x", true, 5, "\"x\" is not a size of 0 to 100"},
        {&TForm2::Edit27, "%1", true, 5, "\"%1\" is not a size of 0 to 100"},
        {&TForm2::Edit27, "3", true, 3, nullptr}, // the player's row is the last
        {&TForm2::Edit27, "0", true, 5, "with 0, the start cell (1, 1) is outside the level (0..5, 0..0)"},
        {&TForm2::Edit26, "1", false, 5, "with 1, the exit cell (2, 2) is outside the level (0..1, 0..5)"},
        {&TForm2::Edit27, "2", true, 5, "with 2, the player's cell (3, 3) is outside the level (0..5, 0..2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        makeLevel(5, 5);
        g.plx = g.ply = 3;
        ed->Timer1Timer(); // the fields show the level's size
        QLineEdit* e = ed.get()->*c.field;
        int32_t& size = c.field == &TForm2::Edit26 ? g.dw : g.dh;
        ASSERT_EQ(e->text(), "5");
        e->setFocus();
        e->selectAll();
        for (const QChar ch : QString::fromLatin1(c.typed)) {
            QTest::keyClicks(e, QString(ch));
            ed->Timer1Timer();
            EXPECT_EQ(size, 5) << "nothing changes while typing";
            EXPECT_TRUE(errors.isEmpty()) << "no box interrupts typing";
        }
        EXPECT_EQ(e->text(), c.typed) << "the refresh leaves a field being typed";
        if (c.byEnter)
            QTest::keyClick(e, Qt::Key_Return);
        else
            ed->Edit25->setFocus();
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(e->text(), QString::number(c.size)) << "the field and the level agree";
        EXPECT_EQ(errors.size(), c.why ? 1 : 0);
        if (!errors.isEmpty()) { // the box quotes what was typed, even a placeholder, and the size kept
            const QString what = c.field == &TForm2::Edit26 ? QStringLiteral("width") : QStringLiteral("height");
            EXPECT_EQ(errors[0], QStringLiteral("Map %1: %2; the %1 stays 5.").arg(what, QString::fromUtf8(c.why)));
        }
        expectSavesAndLoads();
        errors.clear();
    }

    // A size typed and not yet ended is taken by save, and a refused one
    // stops it before anything is written.
    makeLevel(5, 5);
    editorDialogs().saveFile = [this](QWidget*, const QString&, const QString&, const QString&) {
        return game.path("levels/sized.map");
    };
    type(ed->Edit26, "300");
    ed->MenuSave->trigger();
    EXPECT_FALSE(QFile::exists(game.path("levels/sized.map")));
    EXPECT_EQ(errors.size(), 1);
    type(ed->Edit26, "8");
    ed->MenuSave->trigger();
    EXPECT_EQ(g.dw, 8);
    ASSERT_TRUE(QFile::exists(game.path("levels/sized.map")));

    // A size changed elsewhere shows at the next refresh.
    g.dh = 12;
    ed->Timer1Timer();
    EXPECT_EQ(ed->Edit27->text(), "12");
}

// The sky box typed key by key: nothing is written while typing; when the
// edit ends a whole number is written, and anything the level's reader would
// refuse (or a level without a folder of its own) is refused with the box,
// the field showing the level's sky box again and the file as it was.
TEST_F(MapEditor, SkyboxIsTakenWhenTheEditEndsAndNeverLeftUnreadable)
{
    GameState& g = G();
    const QByteArray three = "3\r\n";
    struct Case {
        const char* what;
        const char* mapid;
        const char* typed;
        bool byEnter; // else by leaving the field
        const char* written; // the file afterwards, null: refused (unchanged)
        const char* shown;
    } const cases[] = {
        {"a number", "t1", "12", true, "12\r\n", "12"},
        {"by leaving the field", "t1", "5", false, "5\r\n", "5"},
        {"negative", "t1", "-2", true, "-2\r\n", "-2"},
        {"with a plus", "t1", "+4", true, "4\r\n", "4"},
        {"emptied", "t1", "", true, nullptr, "3"},
        {"a letter", "t1", "x", true, nullptr, "3"},
        {"a stray letter after a number", "t1", "3x", false, nullptr, "3"},
        {"a blank", "t1", " 3", true, nullptr, "3"},
        {"too big", "t1", "2147483648", true, nullptr, "3"},
        {"no map id", "", "7", true, nullptr, "0"},
        {"no level folder", "missing", "7", true, nullptr, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.write("levels/t1/skybox.txt", three);
        QFile::remove(game.path("levels/skybox.txt"));
        g.mapid = QString::fromLatin1(c.mapid);
        ed->Timer1Timer(); // the field shows the level's sky box
        ASSERT_EQ(ed->Edit25->text(), g.mapid == "t1" ? "3" : "0");
        ed->Edit25->setFocus();
        ed->Edit25->selectAll();
        QTest::keyClick(ed->Edit25, Qt::Key_Backspace);
        for (const QChar ch : QString::fromLatin1(c.typed)) {
            QTest::keyClicks(ed->Edit25, QString(ch));
            ed->Timer1Timer();
        }
        EXPECT_EQ(game.read("levels/t1/skybox.txt"), three) << "nothing is written while typing";
        EXPECT_TRUE(errors.isEmpty()) << "no box interrupts typing";
        EXPECT_EQ(ed->Edit25->text(), c.typed) << "the refresh leaves a field being typed";
        if (c.byEnter)
            QTest::keyClick(ed->Edit25, Qt::Key_Return);
        else
            ed->Edit23->setFocus();
        EXPECT_EQ(game.read("levels/t1/skybox.txt"), c.written && g.mapid == "t1" ? QByteArray(c.written) : three);
        EXPECT_EQ(ed->Edit25->text(), c.shown);
        EXPECT_EQ(errors.size(), c.written ? 0 : 1);
        if (!errors.isEmpty()) {
            EXPECT_TRUE(errors[0].startsWith("Skybox: ")) << errors[0].toStdString();
            if (!*c.typed) {
                EXPECT_TRUE(test::saysEmpty(errors[0]));
            }
        }
        EXPECT_FALSE(QFile::exists(game.path("levels/skybox.txt"))) << "an empty id writes nothing";
        EXPECT_FALSE(QFile::exists(game.path("levels/missing/skybox.txt")));
        errors.clear();
    }
    g.mapid = "t1";

    // After all that the level still loads, with the sky box last taken.
    SaveMap(game.path("levels/t1.map"));
    ASSERT_EQ(game.read("levels/t1/skybox.txt"), three);
    type(ed->Edit25, "");
    QTest::keyClick(ed->Edit25, Qt::Key_Return);
    errors.clear();
    LoadMap(game.path("levels/t1.map"));
    EXPECT_EQ(g.skybox, 3);

    // A fresh editor shows the level's sky box, and a level without the
    // file shows none.
    ed.reset();
    ed = std::make_unique<TForm2>();
    ed->show();
    EXPECT_EQ(ed->Edit25->text(), "3");
    g.mapid = "lvl2";
    game.mkdir("levels/lvl2");
    ed->Timer1Timer();
    EXPECT_EQ(ed->Edit25->text(), "0");
    // Focused and left without a change, the field writes nothing.
    ed->Edit25->setFocus();
    ed->Edit23->setFocus();
    EXPECT_FALSE(QFile::exists(game.path("levels/lvl2/skybox.txt")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// Only the editor's own save says "save complete": the game's save (F8)
// writes a level file as one file of several, and says nothing here.
TEST_F(MapEditor, OnlyTheEditorsOwnSaveSaysSaveComplete)
{
    game.mkdir("saves");
    ASSERT_TRUE(ed->isVisible());
    WriteSaveSlot();
    EXPECT_TRUE(QFile::exists(game.path("saves/saved.map")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    editorDialogs().saveFile = [this](QWidget*, const QString&, const QString&, const QString&) {
        return game.path("levels/mine.map");
    };
    QTest::mouseClick(ed->Button1, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{"save complete"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(MapEditor, ShowingFillsTheSortedLists)
{
    G().sets = 4;
    G().envir = 2;
    ed->hide();
    ed->show();
    const QStringList sorted = {"altar", "Barrel", "bones", "torch"};
    for (QComboBox* c : {ed->Edit8, ed->ComboBox2, ed->ComboBox5, ed->ComboBox6, ed->ComboBox7}) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        EXPECT_EQ(items, sorted) << c->objectName().toStdString();
    }
    EXPECT_EQ(ed->ComboBox4->count(), 4);
    EXPECT_EQ(ed->ComboBox4->currentText(), "2");
    EXPECT_EQ(ed->ComboBox1->count(), 201);
    EXPECT_EQ(ed->ComboBox1->itemText(200), "200");

    // Without the list file: the error box, the lists as they were.
    QFile::remove(game.path("textures/spritelist.txt"));
    G().sets = 2;
    ed->hide();
    ed->show();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(ed->Edit8->count(), 4);
    EXPECT_EQ(ed->ComboBox4->count(), 4);
}

TEST_F(MapEditor, WholeLevelToolsAskFirst)
{
    GameState& g = G();
    makeLevel(2, 2);
    QTest::mouseClick(ed->Button14, Qt::LeftButton);
    ASSERT_EQ(questions, QStringList{"Are you sure you want to set cellid automatically?"});
    int id = 1;
    for (int x = 0; x <= 2; ++x)
        for (int y = 0; y <= 2; ++y)
            EXPECT_EQ(g.cells[x][y].textid, id++) << x << "," << y;
    EXPECT_EQ(g.cells[3][0].textid, -1) << "cells outside the level keep theirs";

    // Cancel leaves everything.
    answer = false;
    g.cells[1][1].floor = g.cells[1][1].ceil = true;
    QTest::mouseClick(ed->Button21, Qt::LeftButton);
    EXPECT_TRUE(g.cells[1][1].floor);
    QTest::mouseClick(ed->Button14, Qt::LeftButton);
    g.cells[0][0].textid = 50;
    EXPECT_EQ(g.cells[2][2].textid, 9);
    EXPECT_EQ(questions.last(), "Are you sure you want to set cellid automatically?");
    answer = true;
    QTest::mouseClick(ed->Button21, Qt::LeftButton);
    EXPECT_EQ(questions.last(), "Are you sure you want to remove all floors and ceilings?");
    EXPECT_FALSE(g.cells[1][1].floor);
    EXPECT_FALSE(g.cells[1][1].ceil);
    QTest::mouseClick(ed->Button9, Qt::LeftButton);
    EXPECT_EQ(questions.last(), "Are you sure you want to set floor and ceilings automatically?");
    EXPECT_TRUE(g.cells[1][1].floor);

    // "clr empt." fills empty sprite names only.
    g.cells[0][1].spritename = "";
    g.cells[1][1].spritename = "torch";
    g.cells[2][1].spritename = "0";
    g.cells[3][1].spritename = ""; // outside the level
    QTest::mouseClick(ed->Button33, Qt::LeftButton);
    EXPECT_EQ(g.cells[0][1].spritename, "0");
    EXPECT_EQ(g.cells[1][1].spritename, "torch");
    EXPECT_EQ(g.cells[2][1].spritename, "0");
    EXPECT_EQ(g.cells[3][1].spritename, "");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MapEditor, CopyPasteAndTheBufferListing)
{
    GameState& g = G();
    makeLevel(8, 8);
    lcell& src = g.cells[3][4];
    src.passable = src.chest = src.trap = src.floor = true;
    src.ceil = false;
    src.chestno = 7;
    src.doorno = 8;
    src.traptype = 2;
    src.power = 1;
    src.textid = 99;
    src.spritename = "altar";
    src.wmo = "arch";
    src.ta = 90;
    src.dy = -4;
    src.wco = "brick";
    select(3, 4);
    src.wmo = "arch"; // the selection reread its (missing) side files
    src.ta = 90;
    src.dy = -4;
    src.wco = "brick";
    // A click on the picture takes the keys there: the menu's Copy and Paste.
    ASSERT_EQ(QApplication::focusWidget(), ed->Image1);
    QTest::keyClick(ed->Image1, Qt::Key_Insert, Qt::ControlModifier);
    select(7, 7);
    QTest::keyClick(ed->Image1, Qt::Key_Insert, Qt::ShiftModifier);
    const lcell& dst = g.cells[7][7];
    EXPECT_EQ(dst.x, 3) << "the whole record, its position included";
    EXPECT_EQ(dst.y, 4);
    EXPECT_TRUE(dst.passable && dst.chest && dst.trap && dst.floor && !dst.wall);
    EXPECT_EQ(dst.spritename, "altar");
    EXPECT_EQ(dst.textid, 99);
    EXPECT_EQ(dst.wco, "brick");
    EXPECT_EQ(fileLines("levels/t1/7_7_mo.txt"), (QStringList{"arch", "null", "90", "0", "0", "0", "-4", "0"}));

    // In a text field the keys copy and paste text, as in any field: the
    // map's buffer and cells are left alone and no side file is written.
    struct Field {
        const char* what;
        QWidget* field;
        std::function<QString()> text;
    } const fields[] = {
        {"script memo", ed->ScrMemo, [this] { return ed->ScrMemo->toPlainText(); }},
        {"map id", ed->Edit23, [this] { return ed->Edit23->text(); }},
        {"cell id", ed->Edit7, [this] { return ed->Edit7->text(); }},
        {"wall override", ed->ComboBox5, [this] { return ed->ComboBox5->currentText(); }},
    };
    select(5, 5);
    const lcell before = g.cells[5][5];
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        f.field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), f.field->focusProxy() ? f.field->focusProxy() : f.field);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_TRUE(f.text().endsWith(QLatin1Char('7'))) << f.text().toStdString() << ": pasted into the field";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), f.text()) << "copied from the field";
        const lcell& now = g.cells[5][5];
        EXPECT_EQ(now.x, before.x) << "the cell is not pasted over";
        EXPECT_EQ(now.passable, before.passable);
        EXPECT_EQ(now.spritename, before.spritename);
        EXPECT_EQ(g.cpcell.textid, 99) << "the copy buffer keeps its cell";
        EXPECT_FALSE(QFile::exists(game.path("levels/t1/5_5_mo.txt")));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    ed->MenuBuffered->trigger();
    EXPECT_EQ(memo(), (QStringList{"passable=-1", "wall=0", "floor=-1", "ceil=0", "chest=-1", "chestno=7", "door=0",
                                   "doorno=8", "trap=-1", "traptype=2", "power=1", "textid=99", "spritename=altar",
                                   "cco=", "fco=", "wco=brick", "wmo=arch", "ta=90", "ra=0", "pa=0", "dx=0",
                                   "dy=-4", "dz=0"}));
}

TEST_F(MapEditor, EventListsAndCellScripts)
{
    GameState& g = G();
    select(2, 2);
    type(ed->Edit4, "6"); // doorno: the list's number
    const char* events[][3] = {{"1", "0", "0"}, {"8", "3", "4"}, {"16", "5", "1"}};
    for (const auto& e : events) {
        type(ed->Edit3, e[0]);
        type(ed->Edit4, e[1]);
        type(ed->Edit6, e[2]);
        QTest::mouseClick(ed->Button15, Qt::LeftButton);
    }
    type(ed->Edit4, "6");
    QTest::mouseClick(ed->Button17, Qt::LeftButton);
    const QStringList nine = {"1", "0", "0", "8", "3", "4", "16", "5", "1"};
    EXPECT_EQ(fileLines("scripts/scr_6.txt"), nine);

    ed->ScrMemo->setPlainText("other");
    QTest::mouseClick(ed->Button16, Qt::LeftButton);
    EXPECT_EQ(memo(), nine);
    ed->ScrMemo->clear();
    emit ed->ComboBox3->activated(11);
    EXPECT_EQ(memo(), nine) << "choosing multievent shows the list";
    EXPECT_EQ(g.cells[2][2].traptype, 11);

    // A missing list: the error box, the memo emptied.
    type(ed->Edit4, "7");
    QTest::mouseClick(ed->Button16, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(ed->ScrMemo->toPlainText(), "");

    // Cell and search scripts.
    ed->ScrMemo->setPlainText("kept");
    QTest::mouseClick(ed->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{"no script for this cell"});
    EXPECT_EQ(ed->ScrMemo->toPlainText(), "kept");
    game.writeLines("levels/t1/sscript_2_2.txt", {"NoSearch;", "AddItem 7,1;"});
    QTest::mouseClick(ed->CheckBox11, Qt::LeftButton);
    QTest::mouseClick(ed->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(memo(), (QStringList{"NoSearch;", "AddItem 7,1;"}));
    ed->ScrMemo->setPlainText("ShowMsg 3;\nKeepTurn;");
    QTest::mouseClick(ed->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(fileLines("levels/t1/sscript_2_2.txt"), (QStringList{"ShowMsg 3;", "KeepTurn;"}));
    EXPECT_FALSE(QFile::exists(game.path("levels/t1/script_2_2.txt")));
}

TEST_F(MapEditor, LevelLight)
{
    GameState& g = G();
    type(ed->Edit35, "7");
    QTest::mouseClick(ed->Button29, Qt::LeftButton);
    QTest::mouseClick(ed->Button30, Qt::LeftButton);
    EXPECT_EQ(fileLines("levels/t1/lightdata.txt"), (QStringList{"50", "1", "1", "255", "127", "0"}));
    EXPECT_DOUBLE_EQ(g.playerlight.constAtt, 0.5);
    EXPECT_DOUBLE_EQ(g.playerlight.g, 127.0 / 255.0);
    g.playerlight.constAtt = 0.125; // 12.5 goes to the even 12
    QTest::mouseClick(ed->Button31, Qt::LeftButton);
    EXPECT_EQ(ed->Edit35->text(), "12");
    EXPECT_EQ(ed->Edit36->text(), "1");
    EXPECT_EQ(ed->Edit39->text(), "127");

    // A field that does not read stops the action after the values before it.
    type(ed->Edit35, "80");
    type(ed->Edit36, "x");
    QTest::mouseClick(ed->Button30, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_DOUBLE_EQ(g.playerlight.constAtt, 0.8);
    EXPECT_DOUBLE_EQ(g.playerlight.linAtt, 0.01);
    EXPECT_EQ(fileLines("levels/t1/lightdata.txt").first(), "50");

    // In a level without its folder the file cannot be written.
    type(ed->Edit36, "1");
    g.mapid = "nofolder";
    QTest::mouseClick(ed->Button30, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 2);
}

TEST_F(MapEditor, LoadingCancelledOrFailed)
{
    GameState& g = G();
    g.stdx = 3;
    g.plx = g.ply = 4;
    g.lookside = 0;
    game.writeLines("levels/t1/skybox.txt", {"2"});
    editorDialogs().openFile = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); };
    QTest::mouseClick(ed->Button2, Qt::LeftButton);
    EXPECT_EQ(g.plx, 1);
    EXPECT_EQ(g.ply, 1);
    EXPECT_EQ(g.lookside, 3);
    EXPECT_EQ(ed->Edit25->text(), "2");
    EXPECT_EQ(ed->Edit23->text(), "t1");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    // A file that does not read: the error box, nothing changed or rebuilt.
    game.writeLines("levels/bad.map", {"t1", "3", "x"});
    editorDialogs().openFile = [this](QWidget*, const QString&, const QString&, const QString&) {
        return game.path("levels/bad.map");
    };
    g.plx = 4;
    g.cells[2][2].wall = true;
    ed->Edit26->setText("");
    QTest::mouseClick(ed->Button2, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(g.plx, 4);
    EXPECT_EQ(g.dw, 5);
    EXPECT_TRUE(g.cells[2][2].wall);
    EXPECT_EQ(ed->Edit26->text(), "");
    EXPECT_FALSE(g.lip);

    // A cancelled save does nothing.
    editorDialogs().saveFile = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); };
    QTest::mouseClick(ed->Button1, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MapEditor, ButtonsStopAtTheFirstBadField)
{
    GameState& g = G();
    // Free sprite: fields in order up to the bad one.
    emit ed->ComboBox1->activated(9);
    type(ed->Edit16, "5");
    type(ed->Edit17, "6");
    type(ed->Edit18, "z?");
    QTest::mouseClick(ed->Button7, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(g.gfreesprite[9].x, 5);
    EXPECT_EQ(g.gfreesprite[9].y, 6);
    EXPECT_EQ(g.gfreesprite[9].z, 0);
    EXPECT_EQ(g.fsw, 9);

    // Start and exit are taken all six or none (refused values: below).
    type(ed->Edit9, "3");
    type(ed->Edit10, "9");
    type(ed->Edit11, "2");
    QTest::mouseClick(ed->Button4, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(g.spx, 1) << "unchanged";
    EXPECT_EQ(g.spy, 1);
    EXPECT_EQ(g.epx, 2);
    QTest::mouseClick(ed->Button5, Qt::LeftButton);
    EXPECT_EQ(ed->Edit10->text(), "1");

    // Wall mesh: the name and angles before the bad one, no file.
    select(2, 2);
    ed->Edit24->setText("arch");
    type(ed->Edit28, "45");
    type(ed->Edit29, "?");
    QTest::mouseClick(ed->Button26, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(g.cells[2][2].wmo, "arch");
    EXPECT_FALSE(QFile::exists(game.path("levels/t1/2_2_mo.txt")));
    QTest::mouseClick(ed->Button25, Qt::LeftButton);
    QTest::mouseClick(ed->Button27, Qt::LeftButton);
    QTest::mouseClick(ed->Button26, Qt::LeftButton);
    EXPECT_EQ(fileLines("levels/t1/2_2_mo.txt"), (QStringList{"arch", "null", "0", "0", "0", "0", "0", "0"}));

    // Floor mesh override, read back.
    ed->Edit24->setText("pit");
    QTest::mouseClick(ed->Button34, Qt::LeftButton);
    EXPECT_EQ(fileLines("levels/t1/2_2_fo.txt"), QStringList{"pit"});
    ed->Edit24->clear();
    QTest::mouseClick(ed->Button35, Qt::LeftButton);
    EXPECT_EQ(ed->Edit24->text(), "pit");
    EXPECT_EQ(g.cells[2][2].fmo, "pit");

    // The active cell's centre and the jump.
    QTest::mouseClick(ed->Button10, Qt::LeftButton);
    EXPECT_EQ(ed->Edit16->text(), "40");
    EXPECT_EQ(ed->Edit18->text(), "10");
    QTest::mouseClick(ed->Button18, Qt::LeftButton);
    EXPECT_EQ(g.plx, 2);
    EXPECT_TRUE(g.port);
    g.dw = 1; // the selection is now outside the level
    g.port = false;
    QTest::mouseClick(ed->Button18, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 4);
    EXPECT_FALSE(g.port);
}

// Whatever the buttons that move the start, the exit or the player, or that
// rename the level, take, the level and a game on it save and read back; a
// value they could not be saved with is refused with the box naming the
// field and why, and nothing changes.
TEST_F(MapEditor, StartExitMapIdJumpAndPasteTakeOnlyWhatSaves)
{
    GameState& g = G();
    auto startExit = [this](const char* sx, const char* sy, const char* ex, const char* ey, const char* facing) {
        type(ed->Edit9, sx);
        type(ed->Edit10, sy);
        type(ed->Edit11, ex);
        type(ed->Edit12, ey);
        type(ed->Edit13, facing);
        QTest::mouseClick(ed->Button4, Qt::LeftButton);
    };
    auto mapId = [this](const char* id) {
        type(ed->Edit23, id);
        QTest::mouseClick(ed->Button28, Qt::LeftButton);
    };
    auto width = [this](const char* w) {
        type(ed->Edit26, w);
        QTest::keyClick(ed->Edit26, Qt::Key_Return);
    };
    struct Row {
        const char* what;
        std::function<void()> setUp, act; // setUp: edits taken before
        const char* box;                  // null: taken
    } const rows[] = {
        {"start outside", {}, [&] { startExit("6", "1", "2", "2", "1"); },
         "start/exit set: start cell (6, 1) is outside the level (0..5, 0..5); nothing is changed."},
        {"exit outside", {}, [&] { startExit("1", "1", "2", "-1", "1"); },
         "start/exit set: exit cell (2, -1) is outside the level (0..5, 0..5); nothing is changed."},
        {"start and exit at the corners", {}, [&] { startExit("0", "5", "5", "0", "6"); }, nullptr},
        {"start outside a level made narrower", [&] { width("3"); }, [&] { startExit("4", "0", "0", "0", "0"); },
         "start/exit set: start cell (4, 0) is outside the level (0..3, 0..5); nothing is changed."},
        {"map id with a folder", {}, [&] { mapId("../up"); },
         "Map id set: level id \"../up\" must be one folder name of letters, digits, \"_\", \"-\" and \".\"; "
         "nothing is changed."},
        {"map id ..", {}, [&] { mapId(".."); },
         "Map id set: level id \"..\" must be one folder name of letters, digits, \"_\", \"-\" and \".\"; "
         "nothing is changed."},
        {"map id plain", {}, [&] { mapId("t1.b-2"); }, nullptr},
        {"jump outside a level made narrower", [&] { select(4, 4); width("3"); },
         [&] { QTest::mouseClick(ed->Button18, Qt::LeftButton); },
         "j: cell (4, 4) is outside the level (0..3, 0..5); nothing is changed."},
        {"jump inside", [&] { select(0, 5); }, [&] { QTest::mouseClick(ed->Button18, Qt::LeftButton); }, nullptr},
        {"paste whose mesh file cannot be written",
         [&] {
             select(2, 2);
             ed->MenuCopy->trigger();
             select(4, 4);
             mapId("nofolder");
         },
         [&] { ed->MenuPaste->trigger(); }, "cannot write"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        makeLevel(5, 5);
        g.plx = g.ply = 3;
        g.stdx = 1;
        g.cells[2][2].passable = g.cells[2][2].chest = true;
        g.cells[2][2].textid = 12;
        QTest::mouseClick(ed->Button5, Qt::LeftButton); // the start/exit fields show the level's
        if (r.setUp)
            r.setUp();
        ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        const QString before = place();
        const lcell cell = g.cells[4][4];
        r.act();
        if (r.box) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains(QString::fromUtf8(r.box))) << errors[0].toStdString();
            EXPECT_EQ(place(), before) << "nothing changed";
            EXPECT_EQ(g.cells[4][4].textid, cell.textid);
            EXPECT_EQ(g.cells[4][4].chest, cell.chest);
        } else {
            EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
            EXPECT_NE(place(), before);
        }
        errors.clear();
        expectSavesAndLoads();
    }

    // A random level made from the map editor where the player stood outside
    // it puts him on its start.
    makeLevel(100, 100);
    g.plx = g.ply = 100;
    g.port = false;
    ed->MenuRandom->trigger();
    EXPECT_LT(g.dw, 100);
    EXPECT_EQ(g.plx, g.spx);
    EXPECT_EQ(g.ply, g.spy);
    EXPECT_TRUE(g.port);
    expectSavesAndLoads();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(MapEditor, MapIdRefreshRateAndOtherWindows)
{
    GameState& g = G();
    type(ed->Edit23, "../up");
    QTest::mouseClick(ed->Button28, Qt::LeftButton);
    QTest::mouseClick(ed->Button20, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(g.mapid, "t1");
    EXPECT_FALSE(QDir(game.path("up")).exists());
    type(ed->Edit23, "lvl2");
    QTest::mouseClick(ed->Button20, Qt::LeftButton);
    QTest::mouseClick(ed->Button28, Qt::LeftButton);
    EXPECT_TRUE(QDir(game.path("levels/lvl2")).exists());
    EXPECT_EQ(g.mapid, "lvl2");
    // An emptied field would leave the level without its folder (its
    // scripts, monster list and sky box): refused, as the sky box does.
    type(ed->Edit23, "");
    QTest::mouseClick(ed->Button20, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 2) << "dir with no id does nothing";
    QTest::mouseClick(ed->Button28, Qt::LeftButton);
    EXPECT_EQ(g.mapid, "lvl2");
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(test::namesButton(errors[2], "Map id set"));
    EXPECT_TRUE(test::saysEmpty(errors[2]));
    g.mapid = "t1";
    QTest::mouseClick(ed->Button19, Qt::LeftButton);
    EXPECT_EQ(ed->Edit23->text(), "t1");
    errors.removeLast();

    // Refresh rate: 0 stops, below 0 is refused.
    type(ed->Edit15, "50");
    QTest::mouseClick(ed->Button6, Qt::LeftButton);
    EXPECT_EQ(ed->Timer1->interval(), 50);
    EXPECT_TRUE(ed->Timer1->isActive());
    type(ed->Edit15, "-5");
    QTest::mouseClick(ed->Button6, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(ed->Timer1->interval(), 50);
    type(ed->Edit15, "0");
    QTest::mouseClick(ed->Button6, Qt::LeftButton);
    EXPECT_FALSE(ed->Timer1->isActive());
    ed->hide();
    ed->show();
    EXPECT_FALSE(ed->Timer1->isActive());

    for (QPushButton* b : {ed->Button22, ed->Button24, ed->Button23, ed->Button12, ed->Button13, ed->Button32,
                           ed->Button36})
        QTest::mouseClick(b, Qt::LeftButton);
    for (QAction* a : {ed->MenuVarEditor, ed->MenuTextEditor, ed->MenuItemEditor, ed->MenuCardEditor,
                       ed->MenuCharEditor, ed->MenuPerkEditor, ed->MenuMonsterList, ed->MenuDebug})
        a->trigger();
    EXPECT_EQ(shownForms, (QList<int>{6, 8, 7, 3, 4, 11, 13, 6, 8, 7, 3, 4, 11, 13, 14}));

    // Shortcuts.
    EXPECT_EQ(ed->MenuNew->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(ed->MenuBuild->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(ed->MenuCopy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    EXPECT_EQ(ed->MenuPaste->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    QTest::keyClick(ed.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(g.mapid, "") << "New clears the level";
    EXPECT_EQ(g.cells[2][2].textid, -1);
}

TEST_F(MapEditor, RandomLevelAndScriptingReference)
{
    GameState& g = G();
    ed->MenuRandom->trigger();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_GT(g.dw, 5);

    QString opened;
    editorDialogs().openDocument = [&](const QString& p) {
        opened = p;
        return true;
    };
    ed->MenuScriptingRef->trigger();
    EXPECT_EQ(errors.size(), 1) << "no document in the game folder";
    EXPECT_TRUE(opened.isEmpty());
    game.write("scripting_ref.docx", "PK");
    ed->MenuScriptingRef->trigger();
    EXPECT_EQ(opened, game.path("scripting_ref.docx"));
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(MapEditor, GroupsFoldOnADoubleClick)
{
    const std::pair<FoldGroup*, int> groups[] = {
        {ed->GroupBox10, 122}, {ed->GroupBox5, 235}, {ed->GroupBox7, 131}, {ed->GroupBox8, 170}, {ed->GroupBox9, 108}};
    for (const auto& [box, full] : groups) {
        EXPECT_EQ(box->height(), full);
        QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(box->height(), 20);
        QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(box->height(), full);
    }
    EXPECT_EQ(ed->size(), QSize(1040, 976));
    EXPECT_EQ(ed->windowTitle(), "MapEd");
}

} // namespace
} // namespace mf
