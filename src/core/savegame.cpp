#include "core/savegame.h"

#include "core/contentfiles.h"
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/seam.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace mf {

namespace {

constexpr int kCharLines = 1114;
constexpr int kLightLines = 6;
constexpr int kMaxItem = 1000;

// Progress file line numbers.
constexpr int kSvLine = 23;
constexpr int kIvLine = 1024;
constexpr int kCountLine = 2025;
constexpr int kSpellenLine = 3026;
constexpr int kSwordLine = 4027;
constexpr int kBowLine = 4028;
constexpr int kVisitedLine = 4029;



// What the progress file holds, read aside before it is put in place.
struct Progress {
    int32_t face = 0, hair = 0, cloth = 0, xp = 0, xpreq = 0, bonuspoints = 0;
    int32_t perkpoints = 0, plx = 0, ply = 0, lookside = 0, skeys = 0, gkeys = 0, sex = 0;
    int32_t bstr = 0, bint = 0, bspd = 0, bend = 0, bsw = 0, bbw = 0, bar = 0, bmg = 0;
    int32_t level = 0, levelsteps = 0;
    DArray<QString, 0, 1000> sv;
    DArray<int32_t, 0, 1000> iv;
    DArray<int32_t, 0, 1000> counts;
    DArray<bool, 0, 1000> spellen;
    int32_t asword = 0, abow = 0, aarm = 0;
    std::vector<bool> visited; // x outer, y inner
    bool randommode = false;
};

void requireInRange(int64_t v, int64_t lo, int64_t hi, const QString& fn, int line, const char* what)
{
    if (v < lo || v > hi)
        throw GameError(fn, line,
                        QStringLiteral("%1 %2 is outside %3..%4").arg(QLatin1String(what)).arg(v).arg(lo).arg(hi));
}

// The ranges a progress file must keep to load. The writer checks them too,
// so a save never writes a file that would not load.
void checkPlaceAndEquipment(const Progress& p, int dw, int dh, const QString& fn)
{
    for (int k = 0; k <= kMaxItem; ++k)
        requireInRange(p.counts[k], 0, INT32_MAX, fn, kCountLine + k, "item count");
    if (const auto f = playerCellFault(p.plx, p.ply, dw, dh))
        throw GameError(fn, f->line, f->what);
    requireInRange(p.asword, 0, kMaxItem, fn, kSwordLine, "sword item");
    requireInRange(p.abow, 0, kMaxItem, fn, kBowLine, "bow item");
    requireInRange(p.aarm, 0, kMaxItem, fn, kVisitedLine + (dw + 1) * (dh + 1), "armour item");
}

// Fills the line buffer from the device when there is one, else from the file.
void loadLines(LineBuffer& m, const QString& fn, QIODevice* dev)
{
    if (dev)
        m.loadFromDevice(*dev, fn);
    else
        m.loadFromFile(fn);
}

std::unique_ptr<Progress> readProgress(const QString& fn, int dw, int dh, QIODevice* dev = nullptr)
{
    LoadFlag flag(false);
    LineBuffer& m = Memo1();
    loadLines(m, fn, dev);
    const int want = progressFileLines(dw, dh);
    // Only the random mode, the last line, may be missing.
    if (m.count() != want && m.count() != want - 1)
        throw GameError(fn, m.count(),
                        QStringLiteral("the file has %1 lines; a progress file for a level of %2 x %3 cells "
                                       "has %4")
                            .arg(m.count()).arg(dw + 1).arg(dh + 1).arg(want));

    auto p = std::make_unique<Progress>();
    p->face = readint(0);
    p->hair = readint(1);
    p->cloth = readint(2);
    p->xp = readint(3);
    p->xpreq = readint(4);
    p->bonuspoints = readint(5);
    p->perkpoints = readint(6);
    p->plx = readint(7);
    p->ply = readint(8);
    p->lookside = wrapFacing(readint(9)); // older saves may hold any number of quarter turns
    p->skeys = readint(10);
    p->gkeys = readint(11);
    p->sex = readint(12);
    p->bstr = readint(13);
    p->bint = readint(14);
    p->bspd = readint(15);
    p->bend = readint(16);
    p->bsw = readint(17);
    p->bbw = readint(18);
    p->bar = readint(19);
    p->bmg = readint(20);
    p->level = readint(21);
    p->levelsteps = readint(22);
    for (int k = 0; k <= kMaxItem; ++k)
        p->sv[k] = readstr(kSvLine + k);
    for (int k = 0; k <= kMaxItem; ++k)
        p->iv[k] = readint(kIvLine + k);
    for (int k = 0; k <= kMaxItem; ++k)
        p->counts[k] = readint(kCountLine + k);
    for (int k = 0; k <= kMaxItem; ++k)
        p->spellen[k] = readbool(kSpellenLine + k);
    p->asword = readint(kSwordLine);
    p->abow = readint(kBowLine);
    const int cells = (dw + 1) * (dh + 1);
    p->visited.resize(size_t(cells));
    for (int n = 0; n < cells; ++n)
        p->visited[size_t(n)] = readbool(kVisitedLine + n);
    const int armLine = kVisitedLine + cells;
    p->aarm = readint(armLine);
    p->randommode = readbool(armLine + 1);

    checkPlaceAndEquipment(*p, dw, dh, fn);
    return p;
}

void commitProgress(const Progress& p, int dw, int dh)
{
    GameState& g = G();
    character& c = g.player;
    c.face = p.face;
    c.hair = p.hair;
    c.cloth = p.cloth;
    c.xp = p.xp;
    c.xpreq = p.xpreq;
    c.bonuspoints = p.bonuspoints;
    g.perkpoints = p.perkpoints;
    g.plx = p.plx;
    g.ply = p.ply;
    g.lookside = p.lookside;
    g.skeys = p.skeys;
    g.gkeys = p.gkeys;
    c.sex = p.sex;
    c.bstr = p.bstr;
    c.bint = p.bint;
    c.bspd = p.bspd;
    c.bend = p.bend;
    c.bsw = p.bsw;
    c.bbw = p.bbw;
    c.bar = p.bar;
    c.bmg = p.bmg;
    g.level = p.level;
    g.levelsteps = p.levelsteps;
    g.sv = p.sv;
    g.iv = p.iv;
    for (int k = 0; k <= kMaxItem; ++k)
        g.itms[k].count = p.counts[k];
    c.spellen = p.spellen;
    g.asword = p.asword;
    g.abow = p.abow;
    int n = 0;
    for (int x = 0; x <= dw; ++x)
        for (int y = 0; y <= dh; ++y)
            g.minimapc[x][y] = p.visited[size_t(n++)];
    g.aarm = p.aarm;
    g.randommode = p.randommode;
}

// The character file of a save, read strictly: its full length and every
// number (the content reader would keep a half-read character).
character readSavedChar(const QString& fn, QIODevice* dev)
{
    LineBuffer& m = Memo1();
    loadLines(m, fn, dev);
    if (m.count() != kCharLines)
        throw GameError(fn, m.count(),
                        QStringLiteral("the file has %1 lines; a character file has %2").arg(m.count()).arg(kCharLines));
    character c;
    readCharLines(c);
    return c;
}

lightparams readSavedLight(const QString& fn, QIODevice* dev)
{
    LineBuffer& m = Memo1();
    loadLines(m, fn, dev);
    if (m.count() != kLightLines)
        throw GameError(fn, m.count(),
                        QStringLiteral("the file has %1 lines; a light file has %2").arg(m.count()).arg(kLightLines));
    lightparams l;
    l.constAtt = double(real(readint(0)) / 100.0L);
    l.linAtt = double(real(readint(1)) / 100.0L);
    l.quadAtt = double(real(readint(2)) / 100.0L);
    l.r = double(real(readint(3)) / 255.0L);
    l.g = double(real(readint(4)) / 255.0L);
    l.b = double(real(readint(5)) / 255.0L);
    return l;
}

// Written like savelight with reason 2, but to the given device.
void writeLight(QIODevice& dev, const QString& fn)
{
    const lightparams& l = G().playerlight;
    LineBuffer& m = Memo1();
    m.clear();
    addint(dround(real(l.constAtt) * 100.0L));
    addint(dround(real(l.linAtt) * 100.0L));
    addint(dround(real(l.quadAtt) * 100.0L));
    addint(dround(real(l.r) * 255.0L));
    addint(dround(real(l.g) * 255.0L));
    addint(dround(real(l.b) * 255.0L));
    m.saveToDevice(dev, fn);
}

void requireSavesFolder()
{
    const QString dir = savesFolder();
    if (!QFileInfo(dir).isDir())
        throw GameError(QStringLiteral("%1: the saves folder does not exist").arg(dir));
}

struct SlotFile {
    QString path;
    QString aside() const { return path + QStringLiteral(".new"); }
};

std::vector<SlotFile> slotFiles()
{
    return {{savedMapFile()}, {savedCharFile()}, {savedProgressFile()}, {savedLightFile()}};
}

std::filesystem::path fsPath(const QString& p) { return std::filesystem::path(p.toStdU16String()); }

void removeAsides()
{
    for (const SlotFile& f : slotFiles())
        QFile::remove(f.aside());
}

// Renames every aside file over its target, then drops the marker. A rename
// replaces the target in one step, so a crash in here leaves the marker and
// the remaining asides for the next recovery.
std::function<void(int)>& stepHook()
{
    static std::function<void(int)> h;
    return h;
}

void step(int n)
{
    callSeam(stepHook(), n);
}

void finishCommit()
{
    int n = 7;
    for (const SlotFile& f : slotFiles()) {
        if (!fileExists(f.aside()))
            continue;
        std::error_code ec;
        std::filesystem::rename(fsPath(f.aside()), fsPath(f.path), ec);
        if (ec)
            throw GameError(QStringLiteral("%1: cannot replace the saved game: %2")
                                .arg(f.path, QString::fromStdString(ec.message())));
        step(n++);
    }
    QFile::remove(saveCommitMarker());
    step(11);
}

// Writes one file of the slot aside. Its messages name the slot's file, the
// one the player knows, never the aside.
void writeAside(const SlotFile& f, const std::function<void(QIODevice&, const QString&)>& write)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    write(bytes, f.path);
    writeFileAtomic(f.aside(), bytes.data(), f.path);
}

// Reads an aside back to count its lines; messages name the slot's file.
void checkLines(const SlotFile& f, int want)
{
    QFile file(f.aside());
    if (!file.open(QIODevice::ReadOnly))
        throw GameError(QStringLiteral("%1: cannot read back what was written: %2").arg(f.path, file.errorString()));
    QByteArray bytes = file.readAll();
    // The writer ends every line with CR LF: in UTF-8 the LF bytes count the
    // lines without decoding the file. Anything else is read in full.
    const bool utf16 = bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff");
    if (!utf16 && bytes.count('\n') == want && bytes.count('\r') == want)
        return;
    QBuffer dev(&bytes);
    dev.open(QIODevice::ReadOnly);
    LineBuffer b;
    b.loadFromDevice(dev, f.path);
    if (b.count() != want)
        throw GameError(f.path, b.count(),
                        QStringLiteral("the file was written with %1 lines instead of %2").arg(b.count()).arg(want));
}

} // namespace

QString savesFolder() { return gamePath(QStringLiteral("saves")); }
QString savedMapFile() { return gamePath(QStringLiteral("saves/saved.map")); }
QString savedCharFile() { return gamePath(QStringLiteral("saves/chsave1.sav")); }
QString savedProgressFile() { return gamePath(QStringLiteral("saves/chsave2.sav")); }
QString savedLightFile() { return gamePath(QStringLiteral("saves/lightdata.txt")); }
QString saveCommitMarker() { return gamePath(QStringLiteral("saves/commit.mark")); }

int progressFileLines(int dw, int dh) { return 4031 + (dw + 1) * (dh + 1); }

std::optional<LineFault> playerCellFault(int32_t plx, int32_t ply, int32_t dw, int32_t dh)
{
    if (const auto why = cellOutsideLevel(QStringLiteral("player's cell"), plx, ply, dw, dh))
        return LineFault{plx < 0 || plx > dw ? 7 : 8, *why};
    return std::nullopt;
}

namespace {

// Fills the line buffer with the progress file of the player in memory.
void progressLines(const QString& fn)
{
    GameState& g = G();
    const character& c = g.player;
    {
        // What the reader would refuse is not written (a player outside a
        // level the map editor made smaller): the slot keeps the game it holds.
        auto held = std::make_unique<Progress>();
        for (int k = 0; k <= kMaxItem; ++k)
            held->counts[k] = g.itms[k].count;
        held->plx = g.plx;
        held->ply = g.ply;
        held->asword = g.asword;
        held->abow = g.abow;
        held->aarm = g.aarm;
        try {
            checkPlaceAndEquipment(*held, g.dw, g.dh, fn);
        } catch (const GameError& e) {
            throw GameError(QStringLiteral("cannot save the game: ") + e.message());
        }
    }
    LineBuffer& m = Memo1();
    m.clear();
    addint(c.face);
    addint(c.hair);
    addint(c.cloth);
    addint(c.xp);
    addint(c.xpreq);
    addint(c.bonuspoints);
    addint(g.perkpoints);
    addint(g.plx);
    addint(g.ply);
    addint(g.lookside);
    addint(g.skeys);
    addint(g.gkeys);
    addint(c.sex);
    addint(c.bstr);
    addint(c.bint);
    addint(c.bspd);
    addint(c.bend);
    addint(c.bsw);
    addint(c.bbw);
    addint(c.bar);
    addint(c.bmg);
    addint(g.level);
    addint(g.levelsteps);
    for (int k = 0; k <= kMaxItem; ++k)
        addstr(oneLine(g.sv[k]));
    for (int k = 0; k <= kMaxItem; ++k)
        addint(g.iv[k]);
    for (int k = 0; k <= kMaxItem; ++k)
        addint(g.itms[k].count);
    for (int k = 0; k <= kMaxItem; ++k)
        addbool(c.spellen[k]);
    addint(g.asword);
    addint(g.abow);
    for (int x = 0; x <= g.dw; ++x)
        for (int y = 0; y <= g.dh; ++y)
            addbool(g.minimapc[x][y]);
    addint(g.aarm);
    addbool(g.randommode);
}

} // namespace

void SavePlayer(const QString& fn)
{
    LoadFlag flag(true);
    progressLines(fn);
    Memo1().saveToFile(fn);
}

void SavePlayer(QIODevice& dev, const QString& fn)
{
    LoadFlag flag(true);
    progressLines(fn);
    Memo1().saveToDevice(dev, fn);
}

void LoadPlayer(const QString& fn)
{
    const GameState& g = G();
    const auto p = readProgress(fn, g.dw, g.dh);
    commitProgress(*p, g.dw, g.dh);
}

void LoadPlayer(QIODevice& dev, const QString& fn)
{
    const GameState& g = G();
    const auto p = readProgress(fn, g.dw, g.dh, &dev);
    commitProgress(*p, g.dw, g.dh);
}

void RecoverSaveSlot()
{
    requireSavesFolder();
    if (fileExists(saveCommitMarker()))
        finishCommit();
    else
        removeAsides();
}

void setSaveStepHook(std::function<void(int)> hook) { stepHook() = std::move(hook); }

void WriteSaveSlot()
{
    RecoverSaveSlot();
    const GameState& g = G();
    const std::vector<SlotFile> files = slotFiles();
    try {
        writeAside(files[0], [](QIODevice& d, const QString& fn) { SaveMap(d, fn); });
        step(1);
        writeAside(files[1], [&g](QIODevice& d, const QString& fn) { SaveChar(g.player, d, fn); });
        step(2);
        writeAside(files[2], [](QIODevice& d, const QString& fn) { SavePlayer(d, fn); });
        step(3);
        writeAside(files[3], writeLight);
        step(4);
        checkLines(files[0], levelFileLines(g.dw, g.dh));
        checkLines(files[1], kCharLines);
        checkLines(files[2], progressFileLines(g.dw, g.dh));
        checkLines(files[3], kLightLines);
        step(5);
        writeFileAtomic(saveCommitMarker(), QByteArrayLiteral("saved.map\r\nchsave1.sav\r\nchsave2.sav\r\nlightdata.txt\r\n"));
        step(6);
    } catch (...) {
        removeAsides();
        throw;
    }
    finishCommit();
}

namespace {

// The four devices of a slot; null reads the file itself (and a missing
// light file is no light).
struct SlotDevices {
    QIODevice* map = nullptr;
    QIODevice* chr = nullptr;
    QIODevice* progress = nullptr;
    QIODevice* light = nullptr;
    bool fromDisk = true;
};

void readSlot(const SlotDevices& d)
{
    const QString mapFile = savedMapFile();

    // The level's size first: the progress file's layout depends on it.
    int32_t dw = 0, dh = 0;
    LineBuffer mapLines; // read once: kept for the level's own read below
    {
        LoadFlag flag(false);
        LineBuffer& m = Memo1();
        loadLines(m, mapFile, d.map);
        mapLines = m;
        dw = readint(1);
        dh = readint(2);
        requireInRange(dw, 0, 100, mapFile, 1, "largest x index");
        requireInRange(dh, 0, 100, mapFile, 2, "largest y index");
        const int want = levelFileLines(dw, dh);
        if (m.count() != want)
            throw GameError(mapFile, m.count(),
                            QStringLiteral("the file has %1 lines; a level of %2 x %3 cells has %4")
                                .arg(m.count()).arg(dw + 1).arg(dh + 1).arg(want));
    }

    // Everything else is read aside; the level itself is read last since
    // LoadMap puts it in place when its own read succeeds.
    character c = readSavedChar(savedCharFile(), d.chr);
    const auto p = readProgress(savedProgressFile(), dw, dh, d.progress);
    std::optional<lightparams> light;
    if (d.fromDisk ? fileExists(savedLightFile()) : d.light != nullptr) {
        LoadFlag flag(false);
        light = readSavedLight(savedLightFile(), d.light);
    }

    LoadMap(mapFile, std::move(mapLines));
    GameState& g = G();
    g.player = std::move(c);
    commitProgress(*p, dw, dh);
    if (light)
        g.playerlight = *light;
}

} // namespace

void ReadSaveSlot()
{
    RecoverSaveSlot();
    readSlot(SlotDevices{});
}

void ReadSaveSlot(QIODevice& map, QIODevice& chr, QIODevice& progress, QIODevice* light)
{
    readSlot(SlotDevices{&map, &chr, &progress, light, false});
}

} // namespace mf
