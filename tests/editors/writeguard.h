#pragma once
// Rows of the editors' writing actions. Each row is pressed twice, each time
// on a new window over a new game folder: once only aimed (ids, language,
// options, as a newcomer leaves them), where it must be refused with one
// error box and leave every file of the game folder and the game's state it
// writes as they were; once after the author loaded or typed, where it
// writes.
#include "editors/refusal.h"
#include "support/testgame.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTest>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace mf::test {

using Files = std::map<QString, QByteArray>;

// Every file of the game folder with its bytes.
inline Files filesOf(const TempGame& game)
{
    Files m;
    const QDir root(game.root());
    QDirIterator it(game.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = root.relativeFilePath(it.next());
        m[rel] = game.read(rel);
    }
    return m;
}

struct WriteRow {
    const char* what;
    std::function<std::unique_ptr<QWidget>()> open;
    std::function<void(QWidget&)> aim;  // set in both runs: what it would write to
    std::function<void(QWidget&)> fill; // what the author loads or types
    std::function<QAbstractButton*(QWidget&)> button;
    QStringList files;                   // what it writes, within the game folder
    std::function<QString()> state = {}; // what of the game it writes, when that is no file
};

template <typename W>
std::function<std::unique_ptr<QWidget>()> opened()
{
    return [] { return std::make_unique<W>(); };
}

template <typename W>
std::function<void(QWidget&)> on(std::function<void(W&)> f)
{
    return [f](QWidget& w) { f(static_cast<W&>(w)); };
}

template <typename W, typename B>
std::function<QAbstractButton*(QWidget&)> pressing(B* W::*button)
{
    return [button](QWidget& w) { return static_cast<W&>(w).*button; };
}

inline void nothing(QWidget&) {}

// One key per character, Cyrillic ones too.
inline void keysOf(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types as the author does: the field's old text replaced key by key.
inline void typeInto(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    keysOf(e, text);
}

// Types at the end of the box; "\n" is the Return key.
inline void typeInto(QPlainTextEdit* e, const QString& text)
{
    e->moveCursor(QTextCursor::End);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(e, Qt::Key_Return);
        keysOf(e, lines[i]);
    }
}

inline void press(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// Runs the row both ways. setUp makes the game over a new folder; errors
// collects the error boxes the windows show.
inline void checkWriteRow(const WriteRow& row, const std::function<void(const TempGame&)>& setUp,
                          QStringList& errors)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(std::string(row.what) + (held ? ", loaded or typed" : ", fresh window"));
        TempGame game;
        setUp(game);
        std::unique_ptr<QWidget> w = row.open();
        w->show();
        row.aim(*w);
        if (held)
            row.fill(*w);
        ASSERT_TRUE(errors.isEmpty()) << "before the press: " << errors.join("\n").toStdString();
        const Files before = filesOf(game);
        const QString state = row.state ? row.state() : QString();
        QAbstractButton* button = row.button(*w);
        press(button);
        const Files after = filesOf(game);
        if (!held) {
            EXPECT_EQ(errors.size(), 1) << errors.join("\n").toStdString();
            if (!errors.isEmpty()) {
                EXPECT_TRUE(namesButton(errors[0], button->text()));
            }
            EXPECT_EQ(after, before) << "a refused action leaves every file as it was";
            if (row.state) {
                EXPECT_EQ(row.state(), state);
            }
        } else {
            EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
            for (const QString& f : row.files) {
                const auto was = before.find(f), is = after.find(f);
                ASSERT_NE(is, after.end()) << f.toStdString() << " is written";
                EXPECT_TRUE(was == before.end() || was->second != is->second) << f.toStdString() << " is written";
            }
            if (row.state) {
                EXPECT_NE(row.state(), state);
            }
        }
        errors.clear();
    }
}

// A save of two or more files, made to fail on one of them: `fill` loads or
// types what the save writes, then `spoil` takes away or blocks where one of
// its files goes. With `saved` empty the save is refused before it writes
// anything: one error box that starts with `field`, every file as it was.
// Otherwise the files in `saved` are written, the rest are not, and the one
// box says which were saved and which were not.
struct SplitSaveRow {
    const char* what;
    std::function<std::unique_ptr<QWidget>()> open;
    std::function<void(QWidget&)> fill;
    std::function<void(const TempGame&)> spoil;
    std::function<QAbstractButton*(QWidget&)> button;
    QString field;        // a refusal starts with it
    QStringList saved;    // written before the failure
    QStringList notSaved; // what the save would have written after them
};

inline void checkSplitSaveRow(const SplitSaveRow& row, const std::function<void(const TempGame&)>& setUp,
                              QStringList& errors)
{
    SCOPED_TRACE(row.what);
    TempGame game;
    setUp(game);
    std::unique_ptr<QWidget> w = row.open();
    w->show();
    row.fill(*w);
    row.spoil(game);
    ASSERT_TRUE(errors.isEmpty()) << "before the press: " << errors.join("\n").toStdString();
    const Files before = filesOf(game);
    press(row.button(*w));
    const Files after = filesOf(game);
    ASSERT_EQ(errors.size(), 1) << errors.join("\n").toStdString();
    const QString& box = errors[0];
    if (row.saved.isEmpty()) {
        EXPECT_TRUE(box.startsWith(row.field + QLatin1Char(':'))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("nothing is saved"))) << box.toStdString();
        EXPECT_EQ(after, before) << "a refused save leaves every file as it was";
    } else {
        const QString said = row.saved.join(QStringLiteral(", ")) +
                             (row.saved.size() == 1 ? QStringLiteral(" was saved; ") : QStringLiteral(" were saved; ")) +
                             row.notSaved.join(QStringLiteral(", ")) +
                             (row.notSaved.size() == 1 ? QStringLiteral(" was not: ") : QStringLiteral(" were not: "));
        EXPECT_TRUE(box.startsWith(said)) << box.toStdString();
        for (const QString& f : row.saved) {
            const auto was = before.find(f), is = after.find(f);
            ASSERT_NE(is, after.end()) << f.toStdString() << " is written";
            EXPECT_TRUE(was == before.end() || was->second != is->second) << f.toStdString() << " is written";
        }
        Files rest = after;
        for (const QString& f : row.saved) {
            rest.erase(f);
            if (before.count(f))
                rest[f] = before.at(f);
        }
        EXPECT_EQ(rest, before) << "nothing else is written";
    }
    errors.clear();
}

} // namespace mf::test
