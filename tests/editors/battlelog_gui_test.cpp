// The battle log window: written only when the setting enables it.
#include "editors/battlelog.h"

#include "core/gamestate.h"
#include "support/testgame.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <memory>

namespace mf {
namespace {

// Fixture that puts test captions in string-table entries 131 and 144 before building the window.
// ShowBattleLog copies them onto the title and Button1, so each test can tell its own captions
// from the built-in "Battle log".
class BattleLog : public test::GameTest {
protected:
    BattleLog()
    {
        G().strarr[131] = QStringLiteral("Journal of the fight");
        G().strarr[144] = QStringLiteral("Wipe");
        // Building a TForm9 registers it as the window that ShowBattleLog and AddToBattleLog act
        // on; WritesOnlyToTheWindowThatExists checks this through battleLogWindow().
        log = std::make_unique<TForm9>();
    }
    QString text() const { return log->Memo1->toPlainText(); }
    std::unique_ptr<TForm9> log;
};

TEST_F(BattleLog, SettingOffLeavesTheWindowAlone)
{
    G().showblog = false;
    // Old text is planted so the test can show that, with the setting off, ShowBattleLog does not
    // clear it and AddToBattleLog does not append to it.
    log->Memo1->setPlainText(QStringLiteral("from before"));
    ShowBattleLog();
    AddToBattleLog(QStringLiteral("hit for 5"));
    EXPECT_FALSE(log->isVisible());
    EXPECT_EQ(text(), QStringLiteral("from before"));
}

TEST_F(BattleLog, BattleStartShowsAnEmptyLogAndLinesFollowInOrder)
{
    G().showblog = true;
    // Text from an earlier battle that ShowBattleLog must wipe before the window appears.
    log->Memo1->setPlainText(QStringLiteral("last battle\nmore"));
    ShowBattleLog();
    EXPECT_TRUE(log->isVisible());
    EXPECT_TRUE(text().isEmpty());

    AddToBattleLog(QStringLiteral("Rat attacks"));
    // An empty entry still makes its own line, so three calls give three blocks with a blank
    // middle line.
    AddToBattleLog(QString());
    AddToBattleLog(QStringLiteral("You lose 3"));
    EXPECT_EQ(text(), QStringLiteral("Rat attacks\n\nYou lose 3"));
    EXPECT_EQ(log->Memo1->blockCount(), 3);

    // A second battle empties it again; a log the player closed is written on.
    log->close();
    // Closing only hides the window: appending goes on, and only the next ShowBattleLog clears the
    // text.
    AddToBattleLog(QStringLiteral("while closed"));
    EXPECT_EQ(text(), QStringLiteral("Rat attacks\n\nYou lose 3\nwhile closed"));
    ShowBattleLog();
    EXPECT_TRUE(log->isVisible());
    EXPECT_TRUE(text().isEmpty());
}

TEST_F(BattleLog, CaptionsComeFromTheStringTableOnEveryShow)
{
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Battle log"));
    G().showblog = true;
    ShowBattleLog();
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Journal of the fight"));
    EXPECT_EQ(log->Button1->text(), QStringLiteral("Wipe"));

    log->close();
    G().strarr[131] = QStringLiteral("Other language");
    G().strarr[144] = QStringLiteral("Other clear");
    ShowBattleLog();
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Other language"));
    EXPECT_EQ(log->Button1->text(), QStringLiteral("Other clear"));
}

TEST_F(BattleLog, ClearButtonDoesNothing)
{
    G().showblog = true;
    ShowBattleLog();
    AddToBattleLog(QStringLiteral("one"));
    // Button1 carries the "Wipe" caption from entry 144, but clicking it leaves the text and the
    // window as they were.
    log->Button1->click();
    EXPECT_EQ(text(), QStringLiteral("one"));
    EXPECT_TRUE(log->isVisible());
}

TEST_F(BattleLog, LooksLikeAReadOnlyToolWindowOnTop)
{
    G().showblog = true;
    ShowBattleLog();
    // The layout is split at y = 41: Panel1 covers rows 0 to 40 and holds Button1, and Memo1 fills
    // the remaining 560 - 41 = 519 rows.
    EXPECT_EQ(log->size(), QSize(246, 560));
    EXPECT_TRUE(log->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(log->windowType(), Qt::Tool);
    EXPECT_TRUE(log->Memo1->isReadOnly());
    EXPECT_EQ(log->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(log->Panel1->geometry(), QRect(0, 0, 246, 41));
    EXPECT_EQ(log->Memo1->geometry(), QRect(0, 41, 246, 560 - 41));
    EXPECT_TRUE(log->Panel1->geometry().contains(log->Button1->geometry()));
}

// The offscreen platform activates every window it shows, so only the
// requests to the window system can be checked here.
TEST_F(BattleLog, AsksNotToTakeTheKeyboardFromTheGame)
{
    G().showblog = true;
    ShowBattleLog();
    EXPECT_TRUE(log->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(log->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    // With NoFocus, clicking the button cannot pull keyboard focus into the log either.
    EXPECT_EQ(log->Button1->focusPolicy(), Qt::NoFocus);
}

TEST_F(BattleLog, WritesOnlyToTheWindowThatExists)
{
    G().showblog = true;
    EXPECT_EQ(battleLogWindow(), log.get());
    // Destroying the registered window clears the registration, so the next two calls find no
    // window and do nothing.
    log.reset();
    EXPECT_EQ(battleLogWindow(), nullptr);
    ShowBattleLog(); // nothing to show: no effect, no crash
    AddToBattleLog(QStringLiteral("lost"));

    // An older window going away leaves the newer one registered.
    auto older = std::make_unique<TForm9>();
    auto newer = std::make_unique<TForm9>();
    // The newest TForm9 stays registered; destroying an older one does not take it away.
    older.reset();
    EXPECT_EQ(battleLogWindow(), newer.get());
    AddToBattleLog(QStringLiteral("kept"));
    EXPECT_EQ(newer->Memo1->toPlainText(), QStringLiteral("kept"));
}

} // namespace
} // namespace mf
