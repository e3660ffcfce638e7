// Levels: each content/levels/<name>.lvl becomes levels/<name>.map, written by
// the game's own level writer from the game state, plus its level folder (side
// files, cell and search scripts) and the event lists and choice scripts it
// carries.
#include "contentbuild.h"
#include "contentio.h"
#include "levelsource.h"

#include "core/gamestate.h"
#include "core/levelfiles.h"

#include <QDir>
#include <QFileInfo>
#include <map>

namespace pack {

namespace {

// Checks one level's cell events and event-list entries against that level's grid and the content
// index; every failure names the level file and the source line given by the caller.
struct Checker {
    const LevelSource& src;
    const ContentIndex& idx;

    [[noreturn]] void fail(int line, const QString& what) const { sourceError(src.file, line, what); }
    // dw and dh are the highest cell indices (width and height minus one), so both bounds are
    // inclusive.
    bool inLevel(int x, int y) const { return x >= 0 && y >= 0 && x <= src.dw && y <= src.dh; }
    void cell(int line, int x, int y, const QString& what) const
    {
        if (!inLevel(x, y))
            fail(line, QStringLiteral("%1 (%2, %3) lies outside the level").arg(what).arg(x).arg(y));
    }
    // Scans every cell of the level for the text id, so the cost grows with the level's area.
    bool group(int id) const
    {
        for (int x = 0; x <= src.dw; ++x)
            for (int y = 0; y <= src.dh; ++y)
                if (src.at(x, y).textid == id)
                    return true;
        return false;
    }

    // v0: an event of a cell at (x, y) with parameters (a, b); else a list entry.
    void event(int line, int type, int a, int b, int x, int y, bool v0) const
    {
        // Types not listed here, such as 0 and 12 to 14, are accepted without any check.
        switch (type) {
        case 1:
            if (a < 0 || a >= idx.monsters)
                fail(line, QStringLiteral("battle against monster %1, which does not exist").arg(a));
            break;
        case 2:
        case 3:
            cell(line, a, b, QStringLiteral("the target"));
            break;
        case 4:
        case 5:
        case 6:
        case 17:
            // A cell event occurs at its own cell, so only list entries check their position; for
            // a list entry the caller passes a and b as x and y.
            if (!v0)
                cell(line, x, y, QStringLiteral("the cell to disarm"));
            break;
        case 7:
            if (!group(a))
                fail(line, QStringLiteral("no cell has the group id %1").arg(a));
            break;
        case 8:
            cell(line, a, b, QStringLiteral("the teleport target"));
            if (!src.at(a, b).passable)
                fail(line, QStringLiteral("the teleport target (%1, %2) is not passable").arg(a).arg(b));
            break;
        case 9:
        case 10:
            if (!idx.texts.contains(a))
                fail(line, QStringLiteral("text %1 does not exist").arg(a));
            break;
        case 11: {
            // A cell event names the list directly in a; a list entry names a cell whose doorno is
            // the list. inLevel keeps at() inside the grid before cell() has reported the bad
            // position, and -1 is used for it.
            const int list = v0 ? a : (inLevel(a, b) ? src.at(a, b).doorno : -1);
            if (!v0)
                cell(line, a, b, QStringLiteral("the cell naming the list"));
            if (!idx.eventLists.contains(list))
                fail(line, QStringLiteral("event list %1 does not exist").arg(list));
            break;
        }
        case 15:
            if (a < 0 || a >= idx.cards)
                fail(line, QStringLiteral("card %1 does not exist").arg(a));
            break;
        case 16:
            // -1 is accepted as well as any existing item id.
            if (a != -1 && (a < 0 || a >= idx.items))
                fail(line, QStringLiteral("item %1 does not exist").arg(a));
            break;
        default:
            break;
        }
    }
};

// The list's values, three a entry, and the source line of each entry.
QStringList eventListLines(const TextBlock& b, const QString& file, QList<int>& entryLines)
{
    // Each non-blank line must hold exactly three comma-separated whole numbers; blank lines are
    // skipped but still counted, so the reported line stays b.line + 1 + i. Values go out through
    // QString::number, so the spaces around them are gone.
    QStringList out;
    const QStringList lines = b.text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.isEmpty())
            continue;
        const QStringList v = t.split(QLatin1Char(','));
        if (v.size() != 3)
            sourceError(file, b.line + 1 + i, QStringLiteral("an entry is \"type, a, b\""));
        for (const QString& w : v)
            out << QString::number(toInt(w, file, b.line + 1 + i, QStringLiteral("entry value")));
        entryLines << b.line + 1 + i;
    }
    return out;
}

} // namespace

// Runs in two passes: the first parses every level and records all event lists and choice scripts
// in idx, so that the second pass can check events against lists defined in any level file, not
// only earlier ones.
void buildLevels(const Options& o, ContentIndex& idx)
{
    mf::G().gameexe = o.outDir; // the level writers work in the game folder
    const QDir dir(o.contentDir + QStringLiteral("/levels"));
    const QStringList names = dir.entryList({QStringLiteral("*.lvl")}, QDir::Files, QDir::Name);
    std::vector<LevelSource> levels;
    QSet<QString> mapids;
    for (const QString& n : names) {
        levels.push_back(parseLevelSource(dir.filePath(n)));
        const LevelSource& s = levels.back();
        // Map ids must differ across all level files, and a repeat fails on the later file in name
        // order.
        if (mapids.contains(s.mapid))
            sourceError(s.file, 0, QStringLiteral("map id %1 is used by another level").arg(s.mapid));
        mapids.insert(s.mapid);
        for (const TextBlock& b : s.eventLists) {
            const int list = toInt(b.key, s.file, b.line, QStringLiteral("event list number"));
            // List numbers share one space across all levels, so a number defined in two files
            // fails here just as one repeated in one file does.
            if (list < 0 || idx.eventLists.contains(list))
                sourceError(s.file, b.line, QStringLiteral("event list %1 is defined twice or negative").arg(list));
            idx.eventLists.insert(list);
        }
        for (const TextBlock& b : s.choices) {
            if (idx.choiceScripts.contains(b.key))
                sourceError(s.file, b.line, QStringLiteral("choice script %1 is defined twice").arg(b.key));
            idx.choiceScripts.insert(b.key);
        }
    }

    for (std::size_t li = 0; li < levels.size(); ++li) {
        const LevelSource& s = levels[li];
        const Checker check{s, idx};
        for (int x = 0; x <= s.dw; ++x)
            for (int y = 0; y <= s.dh; ++y) {
                const CellSpec& c = s.at(x, y);
                if (c.trap)
                    check.event(c.line, c.traptype, c.doorno, c.chestno, x, y, true);
            }
        for (const TextBlock& b : s.eventLists) {
            QList<int> entryLines;
            const QStringList v = eventListLines(b, s.file, entryLines);
            // i + 2 < size takes full triples only; entryLines[i / 3] is the source line of triple
            // i / 3, and a and b are also passed as the position checked for types 4 to 6 and 17.
            for (int i = 0; i + 2 < v.size(); i += 3)
                check.event(entryLines[i / 3], v[i].toInt(), v[i + 1].toInt(), v[i + 2].toInt(), v[i + 1].toInt(),
                            v[i + 2].toInt(), false);
            // The list is written three lines per entry, one value a line, under the number as
            // written in the block header.
            writeLines(o.outDir + QStringLiteral("/scripts/scr_%1.txt").arg(b.key), v);
        }
        for (const TextBlock& b : s.choices)
            writeText(o.outDir + QStringLiteral("/scripts/%1.txt").arg(b.key), b.text);

        // applyLevel loads the whole level into the game state and SaveMap writes the map file
        // from that state, so this call must come first.
        applyLevel(s);
        const QString base = QFileInfo(s.file).completeBaseName();
        mf::SaveMap(o.outDir + QStringLiteral("/levels/%1.map").arg(base));

        const QString folder = mf::levelFolder() + QLatin1Char('/');
        // The folder is cleared and rebuilt, so every side file below belongs to this build.
        QDir(folder).removeRecursively(); // no stale side files of an earlier layout
        QDir().mkpath(folder);
        writeLines(folder + QStringLiteral("skybox.txt"), {QString::number(s.skybox)});
        // Example: light 50 100 0 255 128 0 gives 0.5, 1.0, 0.0, 1.0, about 0.502 and 0.0.
        if (s.hasLight) // the file keeps whole numbers: attenuation x 100, colour x 255
            mf::savelight(s.light[0] / 100.0, s.light[1] / 100.0, s.light[2] / 100.0, s.light[3] / 255.0,
                          s.light[4] / 255.0, s.light[5] / 255.0, 1);
        // The monster list is written from the flags applyLevel set; then at least one allowed id
        // below idx.monsters must exist. Example: monsters 40 with 30 monsters in the tables
        // fails.
        if (s.hasMonsters) {
            mf::SaveMonsterList();
            bool any = false;
            for (int m = 0; m < idx.monsters; ++m)
                any = any || mf::G().monsterlist[m];
            if (!any)
                sourceError(s.file, 0, QStringLiteral("the monster list allows no existing monster"));
        }
        // A side file is written only for a non-empty texture or mesh name; mesh cells get their
        // data through WriteCellMeshData.
        for (int x = 0; x <= s.dw; ++x)
            for (int y = 0; y <= s.dh; ++y) {
                const CellSpec& c = s.at(x, y);
                const QString cellBase = folder + QStringLiteral("%1_%2_").arg(x).arg(y);
                if (!c.wco.isEmpty())
                    writeLines(cellBase + QStringLiteral("w.txt"), {c.wco});
                if (!c.fco.isEmpty())
                    writeLines(cellBase + QStringLiteral("f.txt"), {c.fco});
                if (!c.cco.isEmpty())
                    writeLines(cellBase + QStringLiteral("c.txt"), {c.cco});
                if (!c.fmo.isEmpty())
                    writeLines(cellBase + QStringLiteral("fo.txt"), {c.fmo});
                if (c.mesh)
                    mf::WriteCellMeshData(x, y);
            }
        // A block's key is one grid symbol, and its text is written once per cell drawn with that
        // symbol. Example: a symbol at (3, 4) and (7, 2) gives script_3_4.txt and script_7_2.txt
        // with the same text. The parser has already failed any key that no cell draws.
        auto scripts = [&](const std::vector<TextBlock>& blocks, const char* prefix) {
            for (const TextBlock& b : blocks)
                for (const QPoint& p : s.where.at(b.key[0]))
                    writeText(folder + QStringLiteral("%1%2_%3.txt").arg(QString::fromLatin1(prefix)).arg(p.x()).arg(p.y()),
                              b.text);
        };
        scripts(s.scripts, "script_");
        scripts(s.searches, "sscript_");
    }
}

} // namespace pack
