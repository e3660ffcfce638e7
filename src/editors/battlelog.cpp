/*
 * Builds the battle log tool window and keeps one registered instance in g_window. ShowBattleLog
 * and AddToBattleLog write to that instance only when the showblog setting is on and a window is
 * registered. The constructor registers the window, and the destructor withdraws it only while it
 * is still the registered one. Captions come from the string table each time the window shows.
 */
#include "editors/battlelog.h"

#include "core/gamestate.h"
#include "editors/editorwindow.h"
#include "platform/forms/guard.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mf {

namespace {
TForm9* g_window = nullptr;
}

TForm9::TForm9(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    applyWindowLook(*this, {"Battle log", 246, 560, false, true});
    // The log comes up at a battle's start: the keyboard stays with the game.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(41);
    Button1 = new QPushButton(QStringLiteral("Clear"), Panel1);
    Button1->setGeometry(8, 8, 75, 25);
    Button1->setFocusPolicy(Qt::NoFocus);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1, 1);

    setBattleLogWindow(this);
}

TForm9::~TForm9()
{
    // A newer window may have replaced this one in the registration; clearing it then would
    // silence the newer log.
    if (g_window == this)
        setBattleLogWindow(nullptr);
}

void TForm9::FormShow()
{
    const GameState& g = G();
    setWindowTitle(g.strarr[131]);
    Button1->setText(g.strarr[144]);
}

void TForm9::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    forms::guarded([this] { FormShow(); });
}

void setBattleLogWindow(TForm9* window)
{
    g_window = window;
}

TForm9* battleLogWindow()
{
    return g_window;
}

void ShowBattleLog()
{
    if (!G().showblog || !g_window)
        return;
    // Shown first and then emptied, so every battle starts with a blank log.
    g_window->show();
    g_window->Memo1->clear();
}

void AddToBattleLog(const QString& line)
{
    if (!G().showblog || !g_window)
        return;
    g_window->Memo1->appendPlainText(line);
}

} // namespace mf
