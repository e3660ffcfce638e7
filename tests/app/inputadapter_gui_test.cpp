/*
 * Checks how the input adapter passes Qt key and mouse events to the game, using a plain 800 x 600
 * window and a full-size view. The fixture installs the adapter over both widgets. It also sets a
 * scripted random source, so the effect of each event shows in the game state and in the number of
 * draws recorded. Each test sends events straight to a widget with sendEvent and then checks game
 * fields such as lookside, plx, mm and rf_main_text.
 */
#include "app/inputadapter.h"

#include "core/gamestate.h"
#include "core/random.h"
#include "platform/forms/guard.h"
#include "game/inputfakes.h"
#include "support/testgame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <stdexcept>

using namespace mf;

namespace {

class InputAdapterTest : public mf::test::InputTest {
protected:
    InputAdapterTest()
    {
        window.resize(800, 600);
        view = new QWidget(&window);
        view->setGeometry(0, 0, 800, 600);
        // A second widget that can take focus gives the focus chain somewhere to go, so
        // TabDoesNotMoveTheFocus can see the focus stay on the view.
        other = new QWidget(&window);
        other->setGeometry(0, 0, 10, 10);
        view->setFocusPolicy(Qt::StrongFocus);
        other->setFocusPolicy(Qt::StrongFocus);
        // Installed over the window as well as the view: some tests send releases and typing to
        // the window itself and still expect the game to get them.
        installGameInput(&window, view);

        // What the adapter did shows in the game state.
        setRandomSource(std::make_unique<ScriptedRandom>(std::vector<int32_t>{}, 50));
    }
    ~InputAdapterTest() override = default;

    // The number of ranges the scripted source has recorded, which is the number of draws since
    // the fixture was built; the tests compare it to count events that reached the game.
    int draws() const { return int(static_cast<ScriptedRandom&>(randomSource()).ranges().size()); }

    void press(QWidget* to, int key, const QString& text, Qt::KeyboardModifiers m = Qt::NoModifier,
               bool autorep = false)
    {
        QKeyEvent e(QEvent::KeyPress, key, m, text, autorep);
        QCoreApplication::sendEvent(to, &e);
    }
    void release(QWidget* to, int key, Qt::KeyboardModifiers m = Qt::NoModifier, bool autorep = false)
    {
        QKeyEvent e(QEvent::KeyRelease, key, m, QString(), autorep);
        QCoreApplication::sendEvent(to, &e);
    }
    void mouse(QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons held)
    {
        // The global position is mapped from the view, so a point outside it, such as x 810, stays
        // consistent with the local one.
        QMouseEvent e(t, QPointF(p), view->mapToGlobal(QPointF(p)), b, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    }

    QWidget window;
    QWidget* view = nullptr;
    QWidget* other = nullptr;
};

TEST_F(InputAdapterTest, HeldKeysRepeatPressesButNotReleases)
{
    GameState& g = G();
    press(view, Qt::Key_D, "d");
    press(view, Qt::Key_D, "d", Qt::NoModifier, true);
    press(view, Qt::Key_D, "d", Qt::NoModifier, true);
    // The first press and both auto-repeats each count, which gives 3.
    EXPECT_EQ(g.lookside, 3);

    g.lookside = 0;
    release(view, Qt::Key_Left, Qt::NoModifier, true);
    release(view, Qt::Key_Left, Qt::NoModifier, true);
    EXPECT_EQ(g.lookside, 0);
    release(view, Qt::Key_Left, Qt::KeypadModifier);
    // Only the release without auto-repeat acts, taking lookside from 0 to 3. With the three
    // presses this makes 4 draws.
    EXPECT_EQ(g.lookside, 3);
    // Presses and releases both reach the game: one draw each, none for repeated releases.
    EXPECT_EQ(draws(), 4);
}

TEST_F(InputAdapterTest, EveryReleaseDrawsModifiersIncluded)
{
    // Modifier keys alone, sent to the window or the view, still draw once each.
    release(&window, Qt::Key_Shift);
    release(view, Qt::Key_Control, Qt::ControlModifier);
    release(view, Qt::Key_F1);
    EXPECT_EQ(draws(), 3);
    EXPECT_TRUE(G().intren);
}

TEST_F(InputAdapterTest, TabAndBacktab)
{
    window.show();
    view->setFocus();
    press(view, Qt::Key_Tab, "\t");
    release(view, Qt::Key_Tab);
    EXPECT_TRUE(G().invmode); // the character screen opened
    press(view, Qt::Key_Backtab, "", Qt::ShiftModifier);
    release(view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(G().invmode);
    // Tab's own character went to the game, not to the focus chain.
    EXPECT_EQ(draws(), 4);
}

TEST_F(InputAdapterTest, TabDoesNotMoveTheFocus)
{
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    // Focus can only be tested where the platform grants it.
    if (QApplication::focusWidget() != view)
        GTEST_SKIP() << "this platform gives no focus";
    press(view, Qt::Key_Tab, "\t");
    EXPECT_EQ(QApplication::focusWidget(), view);
    press(view, Qt::Key_Backtab, "", Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), view);
}

TEST_F(InputAdapterTest, LettersGoByCharacterNotByKey)
{
    GameState& g = G();
    // A Russian layout: the W key types Ц.
    press(view, 0x0426, QStringLiteral("\u0446"));
    EXPECT_EQ(g.plx, 3);
    // A key code of W with another character does not walk.
    press(view, Qt::Key_W, "x");
    EXPECT_EQ(g.plx, 3);

    g.rqform = true;
    g.rf_case = 0;
    press(&window, 0x0424, QStringLiteral("\u0424"));
    press(&window, Qt::Key_A, QStringLiteral("a\u00e9"));
    EXPECT_EQ(g.rf_main_text, QStringLiteral("\u0424a\u00e9"));
}

TEST_F(InputAdapterTest, ControlCharactersAreTyped)
{
    GameState& g = G();
    g.rqform = true;
    g.rf_case = 0;
    // Enter without text still types its CR, which the name entry keeps.
    press(view, Qt::Key_Return, "");
    press(view, Qt::Key_Enter, "", Qt::KeypadModifier);
    EXPECT_EQ(g.rf_main_text, "\r\r");
    // Escape, Backspace, the two Control+A presses, F5 and Shift are six presses. Together they
    // add 4 draws and leave the typed text as it was.
    const int before = draws();
    press(view, Qt::Key_Escape, "");
    press(view, Qt::Key_Backspace, "");
    press(view, Qt::Key_A, "", Qt::ControlModifier);
    press(view, Qt::Key_A, "a", Qt::ControlModifier);
    // A key without a character types nothing.
    press(view, Qt::Key_F5, "");
    press(view, Qt::Key_Shift, "", Qt::ShiftModifier);
    EXPECT_EQ(draws(), before + 4);
    EXPECT_EQ(g.rf_main_text, "\r\r");
}

TEST_F(InputAdapterTest, LeftDoubleClickActsThenPresses)
{
    GameState& g = G();
    // The step ends with its footsteps: mouse-look is noted then.
    bool mmAtStep = true;
    sounds.onPlay = [&] { mmAtStep = G().mm; };
    mouse(QEvent::MouseMove, {400, 300}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(g.mx, 400);
    mouse(QEvent::MouseButtonPress, {400, 300}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(g.mm);
    mouse(QEvent::MouseButtonRelease, {400, 300}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(g.mm);
    // The double click first takes the step, before mouse-look starts, and then counts as a press,
    // so mm is true until the release.
    mouse(QEvent::MouseButtonDblClick, {400, 300}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(g.plx, 3);
    EXPECT_FALSE(mmAtStep); // the step came before the press
    EXPECT_TRUE(g.mm);
    mouse(QEvent::MouseButtonRelease, {400, 300}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(g.mm);
}

TEST_F(InputAdapterTest, RightDoubleClickIsAPlainPress)
{
    GameState& g = G();
    g.mx = 400;
    // A right double click is handled as a plain press: plx changes to 2, mouse-look starts, and
    // nothing is drawn.
    mouse(QEvent::MouseButtonDblClick, {400, 300}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(g.plx, 2);
    EXPECT_EQ(draws(), 0);
    EXPECT_TRUE(g.mm);
}

TEST_F(InputAdapterTest, LeavingTheViewEndsMouseLook)
{
    GameState& g = G();
    EXPECT_TRUE(view->hasMouseTracking());
    mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {700, 500}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(g.mm);
    // A move past the 800-pixel edge with the button held ends mouse-look, but mx still follows
    // the pointer to 810.
    mouse(QEvent::MouseMove, {810, 500}, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(g.mm);
    EXPECT_EQ(g.mx, 810);

    // Outside without a button is only a move.
    g.mm = true;
    mouse(QEvent::MouseMove, {-5, 500}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(g.mm);
    // The view's Leave event ends mouse-look even though no button changed.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_FALSE(g.mm);
}

TEST_F(InputAdapterTest, ErrorsStayInsideTheHandler)
{
    QStringList errors;
    // The hook collects the error box text, so the save failure is recorded inside the handler
    // instead of being shown.
    forms::setErrorBoxHook([&](const QString& m) { errors << m; });
    // F8 saves the game, and this folder has no saves folder.
    G().gmmode = true;
    G().mmmode = false;
    release(view, Qt::Key_F8);
    forms::setErrorBoxHook({});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("saves")) << errors[0].toStdString();
}

} // namespace
