#include "editors/editorwindow.h"

#include "core/gamestate.h"

#include <QEvent>
#include <QTimer>

namespace mf {

void applyWindowLook(QWidget& w, const WindowLook& look)
{
    w.setWindowTitle(QString::fromUtf8(look.caption));
    if (look.fixedSize)
        w.setFixedSize(look.width, look.height);
    else
        w.resize(look.width, look.height);
    if (look.onTop)
        w.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

LevelWatch::LevelWatch(QWidget& window, std::function<void()> follow)
    : QObject(&window), window_(window), follow_(std::move(follow)), seen_(G().levelSerial),
      timer_(new QTimer(this))
{
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, [this] { this->follow(); });
    window.installEventFilter(this);
    for (QWidget* w : window.findChildren<QWidget*>())
        w->installEventFilter(this);
    if (window.isVisible())
        timer_->start();
}

void LevelWatch::take() { seen_ = G().levelSerial; }

bool LevelWatch::current() const { return G().levelSerial == seen_; }

bool LevelWatch::follow()
{
    if (current())
        return false;
    // Taken first: what follow fills shows the level in play.
    take();
    forms::guarded(follow_);
    return true;
}

bool LevelWatch::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Show:
        if (watched == &window_) {
            follow();
            timer_->start();
        }
        break;
    case QEvent::Hide:
        if (watched == &window_)
            timer_->stop();
        break;
    // Input acts on what the window shows: the level in play first, also
    // when it came into play between a press and its release.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
        follow();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, e);
}

} // namespace mf
