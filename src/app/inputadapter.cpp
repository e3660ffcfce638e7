/*
 * Turns Qt key and mouse events into calls to the game's input functions through one event filter
 * class. installGameInput puts a filter on both the game window and its 3D view.
 * installViewerInput puts one on the full-screen viewer, which then plays both parts, with its
 * double-click and leave actions off. Key events on either watched object are consumed. A press
 * becomes one FormKeyPress per typed character, and a release becomes one FormKeyUp with a GameKey
 * and a shift flag. Mouse events count only on the view, with positions in view coordinates, and
 * every game call runs inside forms::guarded.
 */
#include "app/inputadapter.h"

#include "game/input.h"
#include "platform/forms/guard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace mf {

namespace {

// The characters one key press types. Keys the system gives no text for still
// type their control character, as Ctrl+letter types its control code.
QString typedText(const QKeyEvent* e)
{
    const int k = e->key();
    const Qt::KeyboardModifiers m = e->modifiers();
    // Qt's letter codes are consecutive, so Ctrl+A gives 1 and Ctrl+Z gives 26; with Alt also held
    // the system text is used instead.
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier) && k >= Qt::Key_A && k <= Qt::Key_Z)
        return QString(QChar(char16_t(k - Qt::Key_A + 1)));
    const QString t = e->text();
    if (!t.isEmpty())
        return t;
    // Reached only when the system gives no text. Unlisted keys return an empty string, so
    // keyPress calls nothing for them.
    switch (k) {
    case Qt::Key_Backspace: return QStringLiteral("\x08");
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QStringLiteral("\t");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    default: return {};
    }
}

// Keypad arrows carry the same key codes with the keypad modifier.
GameKey releasedKey(int k)
{
    // Backtab (Shift+Tab) becomes Tab; keyRelease adds the shift itself. F1–F3, F10 and F11 fall
    // to Other.
    switch (k) {
    case Qt::Key_Backspace: return GameKey::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return GameKey::Enter;
    case Qt::Key_Space: return GameKey::Space;
    case Qt::Key_Left: return GameKey::Left;
    case Qt::Key_Right: return GameKey::Right;
    case Qt::Key_Up: return GameKey::Up;
    case Qt::Key_Down: return GameKey::Down;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return GameKey::Tab;
    case Qt::Key_Escape: return GameKey::Escape;
    case Qt::Key_F4: return GameKey::F4;
    case Qt::Key_F5: return GameKey::F5;
    case Qt::Key_F6: return GameKey::F6;
    case Qt::Key_F7: return GameKey::F7;
    case Qt::Key_F8: return GameKey::F8;
    case Qt::Key_F9: return GameKey::F9;
    case Qt::Key_F12: return GameKey::F12;
    default: return GameKey::Other;
    }
}

MouseButton gameButton(Qt::MouseButton b)
{
    // Back, forward and any other extra buttons all become Other.
    switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Other;
    }
}

// Parented to the window so it is deleted with it; the QPointer fields go null if a watched widget
// is deleted first.
class GameInputFilter : public QObject {
public:
    GameInputFilter(QWidget* window, QWidget* view, bool viewer)
        : QObject(window), window_(window), view_(view), viewer_(viewer)
    {
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Events of any other object pass through untouched.
        if (o != window_.data() && o != view_.data())
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            keyPress(static_cast<QKeyEvent*>(e));
            // Consumed, so Tab never moves the focus.
            return true;
        // Releases are consumed too, so the widgets never see a key at all.
        case QEvent::KeyRelease:
            keyRelease(static_cast<QKeyEvent*>(e));
            return true;
        default:
            break;
        }
        // Mouse events on the window outside the view fall through to Qt.
        if (!view_ || o != view_.data())
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            // Any button's press goes to GeneralMouseDown, which gets no button.
            forms::guarded([p] { GeneralMouseDown(p.x(), p.y()); });
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            // The double-click takes the place of the second press.
            auto* me = static_cast<QMouseEvent*>(e);
            const QPoint p = me->position().toPoint();
            // In the viewer, and for right or middle double-clicks, only the repeated press
            // remains.
            if (me->button() == Qt::LeftButton && !viewer_)
                forms::guarded([] { GLSceneViewer1DblClick(); });
            forms::guarded([p] { GeneralMouseDown(p.x(), p.y()); });
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPoint p = me->position().toPoint();
            const MouseButton b = gameButton(me->button());
            // Only the release carries the mapped button.
            forms::guarded([p, b] { GeneralMouseUp(p.x(), p.y(), b); });
            return true;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            // The position is relative to the view, so a dragged pointer at x = -5 lies outside
            // its rect.
            const QPoint p = me->position().toPoint();
            forms::guarded([p] { GeneralMouseMove(p.x(), p.y()); });
            // With a button held the system holds back the leave until the
            // release; leaving the view ends mouse-look at once.
            if (!viewer_ && me->buttons() != Qt::NoButton && !view_->rect().contains(p))
                forms::guarded([] { GLSceneViewer1MouseLeave(); });
            return true;
        }
        case QEvent::Leave:
            if (!viewer_)
                forms::guarded([] { GLSceneViewer1MouseLeave(); });
            // Returns false so the view still handles its own leave.
            return false;
        default:
            return false;
        }
    }

private:
    static void keyPress(const QKeyEvent* e)
    {
        const QString text = typedText(e);
        // Composed input with several characters calls FormKeyPress once per QChar.
        for (const QChar c : text)
            forms::guarded([c] { FormKeyPress(c); });
    }

    static void keyRelease(const QKeyEvent* e)
    {
        // The system repeats releases with the presses of a held key; the
        // game acts once, when the key really goes up.
        if (e->isAutoRepeat())
            return;
        const GameKey k = releasedKey(e->key());
        // Backtab counts as shifted even when the modifiers lack Shift.
        const bool shift = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        forms::guarded([k, shift] { FormKeyUp(k, shift); });
    }

    QPointer<QWidget> window_, view_;
    bool viewer_; // the full-screen viewer: no double-click or leave actions
};

} // namespace

// Either pointer may be null. With a null window the filter has no parent, and the caller owns the
// returned object.
QObject* installGameInput(QWidget* window, QWidget* view)
{
    auto* f = new GameInputFilter(window, view, false);
    if (window)
        window->installEventFilter(f);
    if (view) {
        // Tracking delivers MouseMove with no button held, which the game's mouse-move handler
        // needs.
        view->setMouseTracking(true);
        view->installEventFilter(f);
    }
    return f;
}

QObject* installViewerInput(QWidget* viewer)
{
    // The viewer is both window and view here, so its keys and mouse both go to the game; viewer
    // must not be null.
    auto* f = new GameInputFilter(viewer, viewer, true);
    viewer->setMouseTracking(true);
    viewer->installEventFilter(f);
    return f;
}

} // namespace mf
