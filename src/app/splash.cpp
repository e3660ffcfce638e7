/*
 * A frameless splash window, centred on the primary screen, follows the shared game state through
 * a 55 ms timer: it shows itself only while loading is in progress and copies the load message
 * into a read-only text box. Painting stretches the loaded picture over the whole window, or, when
 * there is none, draws a dark framed panel with the title.
 */
#include "app/splash.h"

#include "core/gamestate.h"
#include "platform/forms/guard.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

namespace mf {

// Not kept on top: the error box of a failed start must come up over it.
TForm10::TForm10(const QString& picturePath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(forms::appTitle());
    setFixedSize(450, 300);
    // The screen's centre minus the window's own centre: on a 1920x1080 screen that is (959, 539)
    // minus (224, 149), so the top-left lands at (735, 390).
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());

    picture_.load(picturePath);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setGeometry(19, 183, 412, 104);
    Memo1->setFocusPolicy(Qt::NoFocus);

    Timer1 = new QTimer(this);
    Timer1->setInterval(55);
    connect(Timer1, &QTimer::timeout, this, [this] { forms::guarded([this] { Timer1Timer(); }); });
    Timer1->start();
}

void TForm10::Timer1Timer()
{
    const GameState& g = G();
    // Visibility is set on every tick, so the window hides once loadinprogress clears and comes
    // back if it is set again.
    setVisible(g.loadinprogress);
    // Only on a change: resetting the text would scroll and flicker.
    if (Memo1->toPlainText() != g.loadmessage)
        Memo1->setPlainText(g.loadmessage);
}

QString TForm10::progressText() const { return Memo1->toPlainText(); }

void TForm10::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!picture_.isNull()) {
        // Drawing into rect() scales the picture to 450x300, whatever its own size.
        p.drawImage(rect(), picture_);
        return;
    }
    p.fillRect(rect(), QColor(24, 22, 30));
    p.setPen(QColor(70, 64, 84));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont f(QStringLiteral("URW Bookman"));
    f.setPixelSize(40);
    p.setFont(f);
    p.setPen(QColor(200, 180, 130));
    p.drawText(QRect(0, 40, width(), 100), Qt::AlignCenter, forms::appTitle());
}

} // namespace mf
