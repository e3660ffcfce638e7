#include "common.h"

#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace mf::fuzz {

namespace {

QTemporaryDir& dir()
{
    // In memory where there is such a folder: every save syncs its file, and
    // on a disk that would be most of a run's time.
    // scripts/fuzz.sh names one folder per run and removes it afterwards,
    // crashes included.
    static const QString base = !qEnvironmentVariableIsEmpty("MF_FUZZ_TMP") ? qEnvironmentVariable("MF_FUZZ_TMP")
                                : QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                              : QDir::tempPath();
    static QTemporaryDir d(base + QStringLiteral("/mf-fuzz-XXXXXX"));
    if (!d.isValid()) {
        std::fprintf(stderr, "fuzz: cannot make a temporary game folder\n");
        std::abort();
    }
    return d;
}

} // namespace

QString gameRoot() { return dir().path(); }

QString inGame(const QString& rel) { return gameRoot() + QLatin1Char('/') + rel; }

void freshGame()
{
    // A whole new game state costs more than most reads (tens of thousands
    // of strings): it is made once per run, and each input starts from the
    // parts a target sets itself.
    static const bool made = (resetGameState(), true);
    (void)made;
    Memo1().reset();
    Memo5().reset();
    seedRandom(1);
    G().gameexe = gameRoot();
    G().lip = false; // in play, not loading
}

void clearFolder(const QString& rel) { QDir(inGame(rel)).removeRecursively(); }

void writeFile(const QString& rel, const QByteArray& bytes)
{
    const QString p = inGame(rel);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        fail("cannot write into the game folder", p);
}

QByteArray readFile(const QString& rel)
{
    QFile f(inGame(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Input::Input(const uint8_t* data, size_t size)
    : bytes_(reinterpret_cast<const char*>(data), qsizetype(size))
{
    buf_.setBuffer(&bytes_);
    buf_.open(QIODevice::ReadOnly);
}

QList<Section> splitSections(const QByteArray& all)
{
    QList<Section> out{Section{}};
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = all.indexOf('\n', pos);
        end = end < 0 ? all.size() : end + 1;
        const QByteArray line = all.mid(pos, end - pos);
        if (line.startsWith("#>> "))
            out.append(Section{QString::fromUtf8(line.mid(4).trimmed()), {}});
        else
            out.last().bytes += line;
        pos = end;
    }
    return out;
}

void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "fuzz: %s\n%s\n", what, qPrintable(detail.left(2000)));
    dir().remove();
    std::abort();
}

void smallLevel()
{
    GameState& g = G();
    g.mapid = QStringLiteral("fz");
    g.dw = g.dh = 3;
    for (int x = 0; x <= 3; ++x)
        for (int y = 0; y <= 3; ++y) {
            lcell& c = g.cells[x][y];
            c.x = x;
            c.y = y;
            c.wall = x == 0 || y == 0 || x == 3 || y == 3;
            c.passable = !c.wall;
            c.floor = c.ceil = true;
        }
    g.spx = g.spy = g.plx = g.ply = 1;
    g.epx = g.epy = 2;
    QDir().mkpath(inGame(QStringLiteral("levels/fz")));
}

} // namespace mf::fuzz
