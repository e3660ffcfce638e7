#include "common.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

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

// The game state as a new game has it, to put parts of it back.
const GameState& pristine()
{
    static const std::unique_ptr<const GameState> p = std::make_unique<const GameState>();
    return *p;
}

} // namespace

QString gameRoot() { return dir().path(); }

QString inGame(const QString& rel) { return gameRoot() + QLatin1Char('/') + rel; }

namespace {

// The small parts that readers set (modes, configuration, view, coded-perk
// names, perks, events): cheap enough to put back whole for every input.
void putBackSmallParts()
{
    GameState& g = G();
    const GameState& p = pristine();
    static_cast<ModeState&>(g) = p;
    static_cast<ConfigState&>(g) = p;
    static_cast<ViewState&>(g) = p;
    g.cpeids = p.cpeids;
    g.bperks = p.bperks;
    g.etrap = p.etrap;
    g.clsr = p.clsr;
    g.gameexe = gameRoot();
    g.lip = false; // in play, not loading
}

} // namespace

void freshGame()
{
    // A whole new game state costs more than most reads (tens of thousands
    // of strings): it is made once per run, and each input starts from it
    // with the small parts put back and what its target's reads change put
    // back by the target.
    static const bool made = (resetGameState(), true);
    (void)made;
    putBackSmallParts();
    Memo1().reset();
    Memo5().reset();
    seedRandom(1);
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

void mirrorFiles(const QHash<QString, QByteArray>& files)
{
    // Updated in place, so that an input with the same names as the last
    // one keeps as many allocations as it found (see InputEnd).
    static QHash<QString, QByteArray> onDisk;
    for (auto it = onDisk.begin(); it != onDisk.end();) {
        if (files.contains(it.key())) {
            ++it;
            continue;
        }
        if (!QFile::remove(inGame(it.key())))
            fail("cannot remove a file of the game folder", it.key());
        it = onDisk.erase(it);
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const auto was = onDisk.find(it.key());
        if (was == onDisk.end()) {
            writeFile(it.key(), it.value());
            onDisk.insert(it.key(), it.value());
        } else if (*was != it.value()) {
            writeFile(it.key(), it.value());
            *was = it.value();
        }
    }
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

namespace {

// Where the first "#>> " line at or after the line start `from` begins, or -1.
qsizetype sectionLineAt(const QByteArray& all, qsizetype from)
{
    if (QByteArrayView(all).sliced(from).startsWith("#>> "))
        return from;
    const qsizetype at = all.indexOf("\n#>> ", from);
    return at < 0 ? -1 : at + 1;
}

} // namespace

QList<Section> splitSections(const QByteArray& all)
{
    // Whole bodies at once: a level holds thousands of lines.
    QList<Section> out{Section{}};
    qsizetype body = 0;
    for (;;) {
        const qsizetype at = sectionLineAt(all, body);
        out.last().bytes = all.mid(body, (at < 0 ? all.size() : at) - body);
        if (at < 0)
            return out;
        const qsizetype eol = all.indexOf('\n', at);
        body = eol < 0 ? all.size() : eol + 1;
        out.append(Section{QString::fromUtf8(all.sliced(at + 4, body - at - 4).trimmed()), {}});
    }
}

void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "fuzz: %s\n%s\n", what, qPrintable(detail.left(2000)));
    dir().remove();
    std::abort();
}

namespace {

// Whether the level and player are as putBackLevel left them.
bool levelPutBack = false;

// Puts back what a level or saved-game read changes. A read writes exactly
// the cells of the level it puts in place and leaves dw, dh at its size, and
// smallLevel writes 4 x 4: no other cell has changed since the last reset.
// Putting back all 101 x 101 cells would cost more than most reads.
void putBackLevel()
{
    GameState& g = G();
    const GameState& p = pristine();
    const int w = std::clamp(std::max(g.dw, 3), 0, 100), h = std::clamp(std::max(g.dh, 3), 0, 100);
    for (int x = 0; x <= w; ++x)
        for (int y = 0; y <= h; ++y)
            g.cells[x][y] = p.cells[x][y];
    g.minimapc = p.minimapc;
    g.mapid = p.mapid;
    g.dw = p.dw;
    g.dh = p.dh;
    g.envir = p.envir;
    g.spx = p.spx;
    g.spy = p.spy;
    g.epx = p.epx;
    g.epy = p.epy;
    g.stdx = p.stdx;
    g.stdy = p.stdy;
    g.skybox = p.skybox;
    g.gfreesprite = p.gfreesprite;
    g.monsterlist = p.monsterlist;
    g.level = p.level;
    g.levelsteps = p.levelsteps;
    static_cast<PlayerState&>(g) = p;
    for (int k = 0; k <= 1000; ++k)
        g.itms[k].count = p.itms[k].count;
    putBackSmallParts();
    levelPutBack = true;
}

} // namespace

InputEnd::~InputEnd()
{
    if (level_)
        putBackLevel();
    Memo1().reset();
    Memo5().reset();
}

void smallLevel()
{
    if (!levelPutBack)
        putBackLevel();
    levelPutBack = false;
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

void checkFileRoundTrip(const QString& rel, const char* what, const std::function<void(const QString&)>& save,
                        const std::function<void(const QString&)>& again)
{
    const QString f = inGame(rel);
    save(f);
    const QByteArray first = readFile(rel);
    try {
        again(f);
    } catch (const GameError& e) {
        fail(QByteArray(what).append(" does not read back once written").constData(), e.message());
    }
    check(readFile(rel) == first, QByteArray(what).append(" changed on a round trip").constData(),
          QString::fromUtf8(first));
}

} // namespace mf::fuzz
