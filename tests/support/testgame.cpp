/*
 * Gives each test a private game folder and a freshly reset game state. TempGame owns a
 * QTemporaryDir, and every helper resolves a relative name under it; writes create any missing
 * folders first. GameTest builds on it: it clears the global game state and both memos, fixes the
 * random seed and points the game's folder at the temporary one. When the test ends it clears the
 * state again, so nothing carries over into the next test.
 */
#include "support/testgame.h"

#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/random.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace mf::test {

TempGame::TempGame()
{
    // Throwing here stops the test before any helper can build paths under a folder that does not
    // exist.
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary game folder");
}

QString TempGame::path(const QString& rel) const { return dir_.path() + QLatin1Char('/') + rel; }

void TempGame::mkdir(const QString& rel) const { QDir().mkpath(path(rel)); }

void TempGame::write(const QString& rel, const QByteArray& bytes) const
{
    const QString p = path(rel);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    // A short write counts as a failure too, so a test never goes on with a half-written file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file " + p.toStdString());
}

void TempGame::writeLines(const QString& rel, const QStringList& lines) const
{
    QByteArray b;
    for (const QString& l : lines)
        b += l.toUtf8() + "\r\n";
    write(rel, b);
}

QByteArray TempGame::read(const QString& rel) const
{
    QFile f(path(rel));
    // A missing file and an empty file both read back as empty bytes.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString shotPath(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QByteArray jpegOf(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 95);
    return b;
}

QStringList defaultConfigLines()
{
    return {"en", "600", "50", "7", "140", "200", "80", "60", "44100", "-1", "-1", "0", "0",
            "0",  "100", "0", "0", "0", "0", "-1", "0", "0", "0", "1024", "768", "60"};
}

GameTest::GameTest()
{
    resetGameState();
    Memo1().reset();
    Memo5().reset();
    // A fixed seed makes each test start from the same random sequence.
    seedRandom(12345);
    G().gameexe = game.root();
}

GameTest::~GameTest() { resetGameState(); }

} // namespace mf::test
