#pragma once
// A fresh game state over a temporary game folder, for tests.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mf::test {

class TempGame {
public:
    TempGame();
    // Absolute path of a file inside the game folder ("a/b.txt").
    QString path(const QString& rel) const;
    // Writes a file (creating folders); lines are joined with CR LF.
    void write(const QString& rel, const QByteArray& bytes) const;
    void writeLines(const QString& rel, const QStringList& lines) const;
    QByteArray read(const QString& rel) const;
    void mkdir(const QString& rel) const;
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// The lines of mf.cfg as the default pack has them: a full, valid configuration.
QStringList defaultConfigLines();

// A JPEG picture of w x h pixels in one colour, as a card background is kept.
QByteArray jpegOf(int w, int h, QColor c);

// Where a test keeps a picture it takes: the test program's own folder, under
// the build folder, whatever folder the test was started from.
QString shotPath(const QString& name);

// A test fixture that resets the game state and gives it a temporary folder.
class GameTest : public ::testing::Test {
protected:
    GameTest();
    ~GameTest() override;
    TempGame game;
};

} // namespace mf::test
