/*
 * Reads and writes the 26-line mf.cfg, the language's string table and the coded-effect names, all
 * through the shared line buffer Memo1. Each reader first loads a file or an open device into
 * Memo1, then a helper walks its lines by index into the game state or table. Each call replaces
 * Memo1's contents, so the readers and SaveSettings cannot overlap.
 */
#include "core/config.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"

#include <algorithm>

namespace mf {

namespace {

int32_t cfgInt(int n) { return readint(n); }

// Unlike readbool, a configuration Boolean that is neither a number nor
// True/False is an error.
bool cfgBool(int n)
{
    const QString s = Memo1().line(n);
    // Gives a value only when the text is a number or True/False; anything else falls through to
    // the throw.
    if (auto b = parseBoolStrict(s))
        return *b;
    throw GameError(Memo1().fileName(), n, QStringLiteral("\"%1\" is not True, False or a number").arg(s));
}

} // namespace

void SwitchAA(int32_t i)
{
    // For example, 7 leaves aaIndex at the index it already had.
    if (i >= 0 && i <= 4)
        G().aaIndex = i;
}

void SaveSettings(int32_t aaIndex)
{
    const GameState& g = G();
    Memo1().clear();
    addstr(oneLine(g.lang));
    addint(g.mspeed);
    addint(g.tspeed);
    addint(g.mbd);
    addint(g.fogd);
    addint(g.camd);
    addint(g.snd);
    addint(g.msk);
    addint(g.squality);
    addbool(g.sndon);
    addbool(g.mskon);
    addbool(g.showblog);
    addbool(g.autopump);
    addint(g.texqual);
    addint(g.brightness);
    addbool(g.spareproc);
    addint(aaIndex);
    addint(g.cardmod);
    addbool(g.randommode);
    addbool(g.showtooltips);
    addbool(g.hardcore);
    addint(g.difficulty);
    addbool(g.fullscreen);
    addint(g.xres);
    addint(g.yres);
    addint(g.RR);
    Memo1().saveToFile(gamePath(QStringLiteral("mf.cfg")));
}

bool languageAvailable(const QString& name)
{
    if (!isSafeName(name))
        return false;
    // For "en" this checks text/en/strings.txt and text/en/cpe.txt. isSafeName runs first, so a
    // name is joined into a path only when it passes.
    const QString folder = QStringLiteral("text/") + name + QLatin1Char('/');
    return fileExists(gamePath(folder + QStringLiteral("strings.txt")))
           && fileExists(gamePath(folder + QStringLiteral("cpe.txt")));
}

const std::array<ScreenSize, 13> fullscreenSizes = {{
    {320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1920, 1280}, {320, 180},
    {640, 360}, {800, 450}, {1024, 576}, {1280, 720}, {1440, 810}, {1920, 1080},
}};

int fullscreenSizeIndex(int32_t xres, int32_t yres, int current)
{
    // 1280x1024 gives 4, and any other 1280 height gives 10. 1440 has one entry, so its height is
    // ignored. An unlisted width such as 1600 returns current unchanged.
    switch (xres) {
    case 320: return yres == 240 ? 0 : 6;
    case 640: return yres == 480 ? 1 : 7;
    case 800: return yres == 600 ? 2 : 8;
    case 1024: return yres == 768 ? 3 : 9;
    case 1280: return yres == 1024 ? 4 : 10;
    case 1440: return 11;
    case 1920: return yres == 1280 ? 5 : 12;
    default: return current;
    }
}

namespace {

// The configuration from the lines in Memo1.
void applyConfigLines()
{
    GameState& g = G();
    g.lang = readstr(0);
    // A speed below 1 would stall the camera for good.
    g.mspeed = std::max(cfgInt(1), int32_t(1));
    g.tspeed = std::max(cfgInt(2), int32_t(1));
    g.mbd = cfgInt(3);
    g.fogd = cfgInt(4);
    g.camd = cfgInt(5);
    g.snd = cfgInt(6);
    g.msk = cfgInt(7);
    g.squality = cfgInt(8);
    g.sndon = cfgBool(9);
    g.mskon = cfgBool(10);
    g.showblog = cfgBool(11);
    g.autopump = cfgBool(12);
    g.texqual = cfgInt(13);
    g.brightness = cfgInt(14);
    g.spareproc = cfgBool(15);

    // The anti-aliasing line is optional: anything unreadable means none.
    SwitchAA(parseInt(Memo1().line(16)).value_or(0));

    g.cardmod = cfgInt(17);
    g.randommode = cfgBool(18);
    g.showtooltips = cfgBool(19);
    g.hardcore = cfgBool(20);
    // Outside -10..10 the monster scaling divides by zero.
    g.difficulty = std::clamp(cfgInt(21), int32_t(-10), int32_t(10));
    g.fullscreen = cfgBool(22);
    g.xres = cfgInt(23);
    g.yres = cfgInt(24);
    g.RR = cfgInt(25);

    // A texqual other than 0 or 1 leaves qs as it was.
    if (g.texqual == 0)
        g.qs = QStringLiteral("lq");
    else if (g.texqual == 1)
        g.qs = QStringLiteral("hq");

    // The red, green and blue ambient levels are all brightness/200: 100 gives 0.5 and 200 gives
    // 1.0.
    const real ambient = real(g.brightness) / 200.0L;
    g.ambientR = double(ambient);
    g.ambientG = double(ambient);
    g.ambientB = double(ambient);

    if (g.fogEnd != double(g.fogd))
        g.fogEnd = g.fogd;
    if (g.depthOfView != double(g.camd))
        g.depthOfView = g.camd;
}

// A string table from the text in Memo1.
void fillFromLines(StringTable& strarr)
{
    const QString text = Memo1().text();

    // Every entry is emptied first. Text before the first "@" goes to entry 0, and "A@B&C@" gives
    // [0]="A", [1]="B\r\nC", with [2] left empty.
    strarr.fill(QString());
    long long j = 0;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'@':
            // j is checked before it is used, so the "@" marks beyond the table's upper bound, and
            // the text after them, are dropped.
            if (++j > StringTable::high)
                return; // no room for more entries
            break;
        case u'&':
            strarr[j] += QLatin1String("\r\n");
            break;
        // Only "&" puts a break into an entry, so an entry may be wrapped over several file lines.
        case u'\r':
        case u'\n':
            break;
        default:
            strarr[j] += c;
        }
    }
}

void cpeidsFromLines()
{
    GameState& g = G();
    for (int n = 0; n <= 100; ++n)
        g.cpeids[n] = readstr(n);
}

} // namespace

void ReadConfig()
{
    Memo1().loadFromFile(gamePath(QStringLiteral("mf.cfg")));
    applyConfigLines();
}

void ReadConfigFrom(QIODevice& dev, const QString& fn)
{
    Memo1().loadFromDevice(dev, fn);
    applyConfigLines();
}

void fillstrarr(const QString& locale, StringTable& strarr)
{
    requireSafeName(locale, QStringLiteral("language"));
    Memo1().loadFromFile(gamePath(QStringLiteral("text/%1/strings.txt").arg(locale)));
    fillFromLines(strarr);
}

void fillstrarrFrom(QIODevice& dev, const QString& fn, StringTable& strarr)
{
    Memo1().loadFromDevice(dev, fn);
    fillFromLines(strarr);
}

void getcpeids()
{
    GameState& g = G();
    Memo1().clear();
    requireSafeName(g.lang, QStringLiteral("language"));
    Memo1().loadFromFile(gamePath(QStringLiteral("text/%1/cpe.txt").arg(g.lang)));
    cpeidsFromLines();
}

void getcpeidsFrom(QIODevice& dev, const QString& fn)
{
    Memo1().clear();
    Memo1().loadFromDevice(dev, fn);
    cpeidsFromLines();
}

} // namespace mf
