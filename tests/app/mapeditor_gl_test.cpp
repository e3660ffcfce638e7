// The map editor over the real game window and the built content pack: F4
// and the main menu's editor button show it over the running game, and its
// picture draws the level being played.
#include "app/gamewindowtest.h"
#include "app/windows.h"
#include "editors/cardeditor.h"
#include "editors/debugform.h"
#include "editors/editordialogs.h"
#include "editors/mapeditor.h"

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <map>

using namespace mf;

namespace {

class MapEditorGlTest : public mf::test::GameWindowTest {
protected:
    MapEditorGlTest() : GameWindowTest(QStringLiteral("mapeditor_gl_test")) {}
    ~MapEditorGlTest() override
    {
        ed.reset();
        windows() = Windows{};
    }

    void open()
    {
        openWindow();
        if (HasFatalFailure())
            return;
        ed = std::make_unique<TForm2>();
        windows().Form1 = w.get();
        windows().Form2 = ed.get();
        run(6);
    }

    static bool hasColour(const QImage& img, const QColor& c)
    {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == c)
                    return true;
        return false;
    }

    std::unique_ptr<TForm2> ed;
};

TEST_F(MapEditorGlTest, F4AndTheMenuButtonShowTheEditorOverTheGame)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(G().mmmode);
    ASSERT_TRUE(G().mmbutset[36]);
    click(36);
    ASSERT_TRUE(waitFor([&] { return ed->isVisible(); }, 120));
    ed->hide();

    putOnStartMap();
    run(12);
    QTest::keyClick(w.get(), Qt::Key_F4);
    ASSERT_TRUE(waitFor([&] { return ed->isVisible(); }, 120));
    EXPECT_TRUE(w->isVisible()) << "the game stays up behind the editor";

    // The refresh draws the start map: its walls, and the player's facing.
    ASSERT_TRUE(waitFor([&] { return !ed->Image1->view.isNull(); }, 120));
    const GameState& g = G();
    EXPECT_EQ(ed->Image1->work.size(), QSize((g.dw + 1) * 20, (g.dh + 1) * 20));
    EXPECT_TRUE(hasColour(ed->Image1->view, QColor(0, 0, 0)));
    EXPECT_TRUE(hasColour(ed->Image1->work, QColor(255, 0, 0))) << "the player's facing";

    run(18);
    EXPECT_TRUE(w->isVisible());

    // With the marks shown: floors, ceilings and events get their dots.
    ed->CheckBox10->setChecked(true);

    // A click on the picture selects a cell of the start map: the third
    // picture row from the top is the level's row dh - 2 (y runs upwards).
    QTest::mouseClick(ed->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(60, 100));
    EXPECT_EQ(G().wcx, 1);
    EXPECT_EQ(G().wcy, G().dh - 2);
    run(18);

    ed->grab().save(test::shotPath(QStringLiteral("mapeditor_gl_test_editor.png")));
    shot("game");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// Opened over the running game, the fresh map editor, card editor and debug
// form write nothing with their empty fields: every writing button shows
// the error box and the game folder stays as it was, byte for byte.
TEST_F(MapEditorGlTest, FreshEditorsLeaveTheGameFolderAsItWas)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    putOnStartMap();
    run(6);
    QTest::keyClick(w.get(), Qt::Key_F4);
    ASSERT_TRUE(waitFor([&] { return ed->isVisible(); }, 120));
    TForm3 cards;
    TForm14 debug;
    cards.show();
    debug.show();
    run(6);
    QStringList questions;
    editorDialogs().confirm = [&](QWidget*, const QString& q) {
        questions << q;
        return false;
    };
    const auto sums = [] {
        std::map<QString, QByteArray> m;
        QDirIterator it(QStringLiteral(MF_GAME_DIR), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                m[f.fileName()] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
        }
        return m;
    };
    const auto before = sums();
    errors.clear();
    const QList<QAbstractButton*> buttons = {ed->SpeedButton2, ed->Button17, ed->Button30, ed->Button26,
                                             ed->Button34,     ed->Button28, cards.Button2, cards.Button4,
                                             cards.Button10,   debug.Button3, debug.Button4};
    for (QAbstractButton* b : buttons)
        QTest::mouseClick(b, Qt::LeftButton);
    ed->CheckBox11->setChecked(true);
    QTest::mouseClick(ed->SpeedButton2, Qt::LeftButton);
    ed->MenuPaste->trigger();
    run(6);
    EXPECT_EQ(errors.size(), buttons.size() + 2) << errors.join("\n").toStdString();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(sums() == before) << "a fresh editor wrote into the game folder";
    resetEditorDialogs();
}

} // namespace
