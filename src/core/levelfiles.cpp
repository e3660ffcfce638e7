/*
 * Reads and writes a level between files and G(). LoadMap parses the header, the cell blocks and
 * the 201 free sprites from the line buffer Memo1 into staging copies, then reads the level
 * folder's side files, and writes G() only once all of that succeeded. SaveMap writes the same
 * line layout back, after checking the header with the same levelHeaderFault the reader applies.
 * Each smaller reader and writer refills or clears Memo1 before use, so none of them may run while
 * another still needs its lines. A LevelFolderScan, chained through a static pointer, lets
 * per-cell override reads share one folder listing, and the side-file writers add the files they
 * write to it.
 */
#include "core/levelfiles.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pump.h"
#include "core/random.h"
#include "core/seam.h"

#include <QDir>
#include <QSet>

#include <vector>

namespace mf {

// The file names of one folder, read once.
struct FolderListing {
    // The folder as given to the constructor; listingFor compares folders by this exact text.
    QString folder;
    QSet<QString> names;

    // Lists plain and hidden files only; a folder that does not exist lists nothing, so every
    // exists() test on it is false.
    explicit FolderListing(const QString& dir) : folder(dir)
    {
        const QStringList all =
            QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
        names = QSet<QString>(all.begin(), all.end());
    }
};

namespace {

// A level file is 10 header lines, then 15 lines per cell, then 10 lines for each of the 201 free
// sprites.
constexpr int kHeaderLines = 10;
constexpr int kCellLines = 15;
constexpr int kSpriteLines = 10;
constexpr int kMaxIndex = 100; // cells[0..100][0..100]

// Empty until setLoadScreenHook installs one; processLoadScreen calls whatever is stored here.
std::function<void()>& loadScreenHook()
{
    static std::function<void()> h;
    return h;
}

// The innermost live LevelFolderScan, or null when none lives; each scan sets it on construction
// and restores the previous one on destruction.
LevelFolderScan*& activeScan()
{
    static LevelFolderScan* s = nullptr;
    return s;
}

void processLoadScreen()
{
    callSeam(loadScreenHook());
}



// The level id in memory (set by a load or typed in the map editor).
void checkCurrentMapId(const QString& mapid)
{
    // An empty id is let through unchecked; any other id must pass requireSafeName before it
    // becomes part of a path.
    if (!mapid.isEmpty())
        requireSafeName(mapid, QStringLiteral("level id"));
}

// Does no check of its own; the callers check the id first.
QString folderOf(const QString& mapid) { return gamePath(QStringLiteral("levels/") + mapid); }

QString sideFile(const QString& mapid, const QString& name)
{
    return gamePath(QStringLiteral("levels/") + mapid + QLatin1Char('/') + name);
}

// Where the side files of one level are, and how their existence is known:
// from a listing of the folder when there is one, by a test per file if not.
class SideFiles {
public:
    // With a null listing, every exists() call tests the file on disk.
    SideFiles(const QString& mapid, const FolderListing* listing) : mapid_(mapid), listing_(listing) {}
    bool exists(const QString& name) const
    {
        return listing_ ? listing_->names.contains(name) : fileExists(path(name));
    }
    QString path(const QString& name) const { return sideFile(mapid_, name); }

private:
    QString mapid_;
    const FolderListing* listing_;
};

// The five side files of cell (i, j) in the order _w, _f, _c, _mo, _fo; a
// missing file clears what it would set.
void readOverridesInto(lcell& c, int i, int j, const SideFiles& sf)
{
    // For cell (3, 12) the prefix is "3_12_", so the files are 3_12_w.txt, 3_12_f.txt, 3_12_c.txt,
    // 3_12_mo.txt and 3_12_fo.txt.
    const QString prefix = QString::number(i) + QLatin1Char('_') + QString::number(j) + QLatin1Char('_');
    auto firstLine = [&](const char* suffix) -> QString {
        const QString name = prefix + QLatin1String(suffix) + QLatin1String(".txt");
        if (!sf.exists(name))
            return QString();
        Memo1().loadFromFile(sf.path(name));
        return readstr(0);
    };
    c.wco = firstLine("w");
    c.fco = firstLine("f");
    c.cco = firstLine("c");

    const QString mo = prefix + QLatin1String("mo.txt");
    c.wmo.clear();
    // Cleared before the existence test, so a cell without a mesh file keeps no values from
    // before.
    c.ta = c.ra = c.pa = c.dx = c.dy = c.dz = 0;
    if (sf.exists(mo)) {
        Memo1().loadFromFile(sf.path(mo));
        c.wmo = readstr(0);
        try {
            const int32_t ta = readint(2), ra = readint(3), pa = readint(4);
            const int32_t dx = readint(5), dy = readint(6), dz = readint(7);
            c.ta = ta, c.ra = ra, c.pa = pa, c.dx = dx, c.dy = dy, c.dz = dz;
        } catch (const GameError&) {
            // An unreadable angle or offset zeroes all six; the mesh name stays.
        }
    }
    c.fmo = firstLine("fo");
}

// The six lines of a light file from the line buffer.
lightparams readLightLines()
{
    lightparams l;
    l.constAtt = double(real(readint(0)) / 100.0L);
    l.linAtt = double(real(readint(1)) / 100.0L);
    l.quadAtt = double(real(readint(2)) / 100.0L);
    l.r = double(real(readint(3)) / 255.0L);
    l.g = double(real(readint(4)) / 255.0L);
    l.b = double(real(readint(5)) / 255.0L);
    return l;
}

lightparams defaultLight() { return lightparams{}; }

void readMonsterListInto(DArray<bool, 0, 100>& list, const SideFiles& sf)
{
    const QString name = QStringLiteral("monsterlist.txt");
    // Without a monster list, all 101 entries are allowed.
    if (!sf.exists(name)) {
        list.fill(true);
        return;
    }
    Memo1().loadFromFile(sf.path(name));
    for (int n = 0; n <= 100; ++n)
        list[n] = readbool(n);
}

void checkHeader(const LevelHeader& h, const QString& file)
{
    // Turns a header fault into a GameError naming the file and the line of the faulty value.
    if (const auto f = levelHeaderFault(h))
        throw GameError(file, f->line, f->what);
}

} // namespace

LevelFolderScan::LevelFolderScan() : outer_(activeScan())
{
    const QString mapid = G().mapid;
    // Throws before the scan registers itself, so a failed construction leaves activeScan as it
    // was.
    checkCurrentMapId(mapid);
    listing_ = std::make_unique<FolderListing>(folderOf(mapid));
    activeScan() = this;
}

// Scans must end in the reverse order of their creation, or a destroyed one would be made active
// again.
LevelFolderScan::~LevelFolderScan() { activeScan() = outer_; }

const FolderListing* LevelFolderScan::listingFor(const QString& folder) const
{
    // Searches from the innermost scan outwards and returns the first listing of that folder.
    if (listing_->folder == folder)
        return listing_.get();
    return outer_ ? outer_->listingFor(folder) : nullptr;
}

void LevelFolderScan::noteWritten(const QString& folder, const QString& name)
{
    // Every scan in the chain that lists this folder learns of the file, so an outer scan does not
    // go stale once the inner one ends.
    if (listing_->folder == folder)
        listing_->names.insert(name);
    if (outer_)
        outer_->noteWritten(folder, name);
}

void setLoadScreenHook(std::function<void()> hook) { loadScreenHook() = std::move(hook); }

QString levelFolder()
{
    const QString& mapid = G().mapid;
    checkCurrentMapId(mapid);
    return folderOf(mapid);
}

int levelFileLines(int dw, int dh)
{
    // For dw = dh = 19: 10 + 15 * 20 * 20 + 10 * 201 = 8020 lines.
    return kHeaderLines + kCellLines * (dw + 1) * (dh + 1) + kSpriteLines * 201;
}

std::optional<QString> cellOutsideLevel(const QString& what, int32_t x, int32_t y, int32_t dw, int32_t dh)
{
    // Both bounds are inclusive: a level with dw 19 has x from 0 to 19.
    if (x >= 0 && x <= dw && y >= 0 && y <= dh)
        return std::nullopt;
    return QStringLiteral("%1 (%2, %3) is outside the level (0..%4, 0..%5)").arg(what).arg(x).arg(y).arg(dw).arg(dh);
}

// Checked alike on reading and writing, so that every level SaveMap writes
// can be read back.
std::optional<LineFault> levelHeaderFault(const LevelHeader& h)
{
    // Each fault names the file line of the value: 0 the id, 1 dw, 2 dh, 4 the start's x and 6 the
    // exit's x, even when it is the y that is outside. An empty id is allowed.
    if (!h.mapid.isEmpty() && !isSafeName(h.mapid))
        return LineFault{0, QStringLiteral("level id \"%1\" must be one folder name of letters, digits, "
                                           "\"_\", \"-\" and \".\"")
                                .arg(h.mapid)};
    if (h.dw < 0 || h.dw > kMaxIndex)
        return LineFault{1, QStringLiteral("largest x index %1 is outside 0..%2").arg(h.dw).arg(kMaxIndex)};
    if (h.dh < 0 || h.dh > kMaxIndex)
        return LineFault{2, QStringLiteral("largest y index %1 is outside 0..%2").arg(h.dh).arg(kMaxIndex)};
    if (auto why = cellOutsideLevel(QStringLiteral("start cell"), h.spx, h.spy, h.dw, h.dh))
        return LineFault{4, *why};
    if (auto why = cellOutsideLevel(QStringLiteral("exit cell"), h.epx, h.epy, h.dw, h.dh))
        return LineFault{6, *why};
    return std::nullopt;
}

LevelHeader currentLevelHeader()
{
    const GameState& g = G();
    LevelHeader h;
    h.mapid = g.mapid;
    h.dw = g.dw;
    h.dh = g.dh;
    h.envir = g.envir;
    h.spx = g.spx;
    h.spy = g.spy;
    h.epx = g.epx;
    h.epy = g.epy;
    h.stdx = g.stdx;
    h.stdy = g.stdy;
    return h;
}

void setLevelHeader(const LevelHeader& h)
{
    GameState& g = G();
    g.mapid = h.mapid;
    g.dw = h.dw;
    g.dh = h.dh;
    g.envir = h.envir;
    g.spx = h.spx;
    g.spy = h.spy;
    g.epx = h.epx;
    g.epy = h.epy;
    g.stdx = h.stdx;
    g.stdy = h.stdy;
}

LoadFlag::LoadFlag(bool saving)
{
    // Every load or save raises lip; sip tells a save from a read.
    G().lip = true;
    G().sip = saving;
}

// Only lip is lowered; sip keeps its last value until the next LoadFlag sets it.
LoadFlag::~LoadFlag() { G().lip = false; }

static void loadMap(const QString& fn, LineBuffer* lines);

void LoadMap(const QString& fn) { loadMap(fn, nullptr); }

// The lines arrive by value and loadMap moves them into Memo1.
void LoadMap(const QString& fn, LineBuffer lines) { loadMap(fn, &lines); }

void LoadMap(QIODevice& dev, const QString& fn)
{
    LineBuffer lines;
    // The device is read into a buffer first, so the parse below is the same as for a file.
    lines.loadFromDevice(dev, fn);
    loadMap(fn, &lines);
}

// lines, when given, are taken over by the line buffer.
static void loadMap(const QString& fn, LineBuffer* lines)
{
    GameState& g = G();
    LoadFlag flag(false);
    // The load-screen index is picked before the hook runs, so the screen shown can use it.
    g.clsr = Random(g.loadscrs);
    processLoadScreen();

    LineBuffer& m = Memo1();
    if (lines)
        m = std::move(*lines);
    else
        m.loadFromFile(fn);

    LevelHeader h;
    h.mapid = readstr(0);
    h.dw = readint(1);
    h.dh = readint(2);
    h.envir = readint(3);
    h.spx = readint(4);
    h.spy = readint(5);
    h.epx = readint(6);
    h.epy = readint(7);
    // 5 quarter turns are stored as 1 and -1 as 3.
    h.stdx = wrapFacing(readint(8)); // any number of quarter turns
    h.stdy = readint(9);
    // Checked before dw and dh are used, so every loop below stays inside cells[0..100][0..100].
    checkHeader(h, fn);
    // A missing line reads as empty, which only a Boolean or a text survives:
    // the file may end before the last sprite's flags and name (editors often
    // drop the final empty name line), but not before its last number.
    const int want = levelFileLines(h.dw, h.dh);
    // The last three lines of the last sprite (enabled, fixed, name) may be missing: for a 20 x 20
    // level, 8017 of the 8020 lines are enough. The error names the line where the file ends.
    const int needed = want - 3;
    if (m.count() < needed)
        throw GameError(fn, m.count(),
                        QStringLiteral("the file ends here; a level of %1 x %2 cells has %3 lines")
                            .arg(h.dw + 1).arg(h.dh + 1).arg(want));

    // Everything is read into a staging copy and committed only when the
    // whole level read; cells outside the new size keep what they held.
    const int rows = h.dh + 1;
    // The staged cells start as copies of the cells in memory, so fields that nothing reads below,
    // such as the overrides of a level with an empty id, keep their values.
    std::vector<lcell> stage;
    stage.reserve(size_t(h.dw + 1) * size_t(rows));
    for (int x = 0; x <= h.dw; ++x)
        for (int y = 0; y <= h.dh; ++y)
            stage.push_back(g.cells[x][y]);

    for (int x = 0; x <= h.dw; ++x) {
        for (int y = 0; y <= h.dh; ++y) {
            lcell& c = stage[size_t(x * rows + y)];
            const int b = kHeaderLines + kCellLines * (x * rows + y);
            c.x = readint(b);
            c.y = readint(b + 1);
            c.wall = readbool(b + 2);
            c.passable = readbool(b + 3);
            c.chest = readbool(b + 4);
            c.door = readbool(b + 5);
            c.trap = readbool(b + 6);
            c.chestno = readint(b + 7);
            c.doorno = readint(b + 8);
            c.traptype = readint(b + 9);
            c.power = readint(b + 10);
            c.textid = readint(b + 11);
            c.spritename = readstr(b + 12);
            c.floor = readbool(b + 13);
            c.ceil = readbool(b + 14);
            pumpEvents();
        }
    }

    // Staged like the cells, so a failed read leaves gfreesprite as it was.
    auto sprites = std::make_unique<DArray<freesprite, 0, 200>>();
    const int sb = kHeaderLines + kCellLines * (h.dw + 1) * rows;
    for (int k = 0; k <= 200; ++k) {
        freesprite& s = (*sprites)[k];
        const int b = sb + kSpriteLines * k;
        s.x = readint(b);
        s.y = readint(b + 1);
        s.z = readint(b + 2);
        s.w = readint(b + 3);
        s.h = readint(b + 4);
        s.dirx = readflt(b + 5);
        s.diry = readflt(b + 6);
        s.enabled = readbool(b + 7);
        s.fixed = readbool(b + 8);
        s.name = readstr(b + 9);
    }

    // One listing of the level folder serves every side-file lookup below.
    const FolderListing listing(folderOf(h.mapid));
    const SideFiles sf(h.mapid, &listing);

    int32_t skybox = 0;
    if (sf.exists(QStringLiteral("skybox.txt"))) {
        // Reloading Memo1 here is possible only because all cell and sprite lines are already
        // staged.
        m.loadFromFile(sf.path(QStringLiteral("skybox.txt")));
        skybox = readint(0);
    }

    for (int x = 0; x <= h.dw; ++x) {
        for (int y = 0; y <= h.dh; ++y) {
            // With an empty id no side files are read, and each cell keeps the overrides it had.
            if (!h.mapid.isEmpty())
                readOverridesInto(stage[size_t(x * rows + y)], x, y, sf);
            pumpEvents();
        }
    }

    // A level without a light file gets the default light, not the previous level's.
    lightparams light = defaultLight();
    if (sf.exists(QStringLiteral("lightdata.txt"))) {
        m.loadFromFile(sf.path(QStringLiteral("lightdata.txt")));
        light = readLightLines();
    }

    DArray<bool, 0, 100> monsterlist;
    readMonsterListInto(monsterlist, sf);

    // Commit.
    ++g.levelSerial;
    setLevelHeader(h);
    // Cells outside the new size are not touched.
    for (int x = 0; x <= h.dw; ++x)
        for (int y = 0; y <= h.dh; ++y)
            g.cells[x][y] = std::move(stage[size_t(x * rows + y)]);
    g.gfreesprite = *sprites;
    g.skybox = skybox;
    g.playerlight = light;
    g.monsterlist = monsterlist;
    // Every entry of minimapc is cleared for the new level.
    for (auto& col : g.minimapc)
        col.fill(false);
    g.port = true;
}

// Writes to the device when there is one, else to the file fn, atomically.
static void saveMap(const QString& fn, QIODevice* dev)
{
    GameState& g = G();
    {
        // The inner block lowers the load flag when the write ends, on success or on a throw.
        LoadFlag flag(true);
        processLoadScreen();
        g.clsr = Random(g.loadscrs);

        try {
            checkHeader(currentLevelHeader(), fn);
        } catch (const GameError& e) {
            throw GameError(QStringLiteral("cannot save the level: ") + e.message());
        }

        LineBuffer& m = Memo1();
        m.clear();
        addstr(g.mapid);
        addint(g.dw);
        addint(g.dh);
        addint(g.envir);
        addint(g.spx);
        addint(g.spy);
        addint(g.epx);
        addint(g.epy);
        addint(g.stdx);
        addint(g.stdy);
        // Same x-outer, y-inner order and line layout as loadMap reads, so the file reads back
        // cell by cell.
        for (int x = 0; x <= g.dw; ++x) {
            for (int y = 0; y <= g.dh; ++y) {
                const lcell& c = g.cells[x][y];
                addint(c.x);
                addint(c.y);
                addbool(c.wall);
                addbool(c.passable);
                addbool(c.chest);
                addbool(c.door);
                addbool(c.trap);
                addint(c.chestno);
                addint(c.doorno);
                addint(c.traptype);
                addint(c.power);
                addint(c.textid);
                addstr(oneLine(c.spritename));
                addbool(c.floor);
                addbool(c.ceil);
                pumpEvents();
            }
        }
        for (int k = 0; k <= 200; ++k) {
            const freesprite& s = g.gfreesprite[k];
            addint(s.x);
            addint(s.y);
            addint(s.z);
            addint(s.w);
            addint(s.h);
            addflt(s.dirx);
            addflt(s.diry);
            addbool(s.enabled);
            addbool(s.fixed);
            addstr(oneLine(s.name));
            pumpEvents();
        }
        // The bytes are the same either way; fn names the file in messages.
        if (dev)
            m.saveToDevice(*dev, fn);
        else
            m.saveToFile(fn);
    }
}

void SaveMap(const QString& fn) { saveMap(fn, nullptr); }

void SaveMap(QIODevice& dev, const QString& fn) { saveMap(fn, &dev); }

void ReadCellOverrides(int i, int j)
{
    GameState& g = G();
    if (g.mapid.isEmpty())
        return;
    checkCurrentMapId(g.mapid);
    // Uses the active scan's listing when it covers this level's folder, else tests each file on
    // disk.
    const FolderListing* listing = nullptr;
    if (LevelFolderScan* s = activeScan())
        listing = s->listingFor(folderOf(g.mapid));
    // Reads into a copy, so a throw part-way leaves the cell as it was.
    lcell c = g.cells[i][j];
    readOverridesInto(c, i, j, SideFiles(g.mapid, listing));
    g.cells[i][j] = std::move(c);
}

void WriteCellMeshData(int x, int y)
{
    GameState& g = G();
    const lcell& c = g.cells[x][y];
    LineBuffer& m = Memo1();
    m.clear();
    // Same layout readOverridesInto reads: mesh name, a "null" line, then ta, ra, pa, dx, dy, dz.
    addstr(oneLine(c.wmo));
    addstr(QStringLiteral("null"));
    addint(c.ta);
    addint(c.ra);
    addint(c.pa);
    addint(c.dx);
    addint(c.dy);
    addint(c.dz);
    const QString name = QString::number(x) + QLatin1Char('_') + QString::number(y) + QLatin1String("_mo.txt");
    checkCurrentMapId(g.mapid);
    m.saveToFile(sideFile(g.mapid, name));
    // Noted only after the save returned, so a failed write adds nothing to the listing.
    if (LevelFolderScan* s = activeScan())
        s->noteWritten(folderOf(g.mapid), name);
}

void LoadMonsterList()
{
    GameState& g = G();
    checkCurrentMapId(g.mapid);
    DArray<bool, 0, 100> list;
    // Always tests the file on disk, and reads into a local list, so g.monsterlist is replaced
    // only after the read ends.
    readMonsterListInto(list, SideFiles(g.mapid, nullptr));
    g.monsterlist = list;
}

void SaveMonsterList()
{
    GameState& g = G();
    checkCurrentMapId(g.mapid);
    LineBuffer& m = Memo1();
    m.clear();
    // Writes the 101 lines readMonsterListInto reads.
    for (int n = 0; n <= 100; ++n)
        addbool(g.monsterlist[n]);
    m.saveToFile(sideFile(g.mapid, QStringLiteral("monsterlist.txt")));
    if (LevelFolderScan* s = activeScan())
        s->noteWritten(folderOf(g.mapid), QStringLiteral("monsterlist.txt"));
}

void savelight(double ca, double la, double qa, double r, double g, double b, int reas)
{
    LineBuffer& m = Memo1();
    m.clear();
    // For the default light this writes 50, 1, 1, 255, 127, 0.
    addint(dround(real(ca) * 100.0L));
    addint(dround(real(la) * 100.0L));
    addint(dround(real(qa) * 100.0L));
    addint(dround(real(r) * 255.0L));
    addint(dround(real(g) * 255.0L));
    addint(dround(real(b) * 255.0L));
    // For any other reas the lines are built in Memo1 but written nowhere.
    if (reas == 1) {
        const QString& mapid = G().mapid;
        checkCurrentMapId(mapid);
        m.saveToFile(sideFile(mapid, QStringLiteral("lightdata.txt")));
        if (LevelFolderScan* s = activeScan())
            s->noteWritten(folderOf(mapid), QStringLiteral("lightdata.txt"));
    } else if (reas == 2) {
        m.saveToFile(gamePath(QStringLiteral("saves/lightdata.txt")));
    }
}

void LoadSavedLight()
{
    LoadFlag flag(false);
    const QString fn = gamePath(QStringLiteral("saves/lightdata.txt"));
    // Without the file the player light is left as it was.
    if (!fileExists(fn))
        return;
    Memo1().loadFromFile(fn);
    G().playerlight = readLightLines();
}

} // namespace mf
