// The text content of the pack: configuration, content tables with their name
// overrides, message texts, scripts and levels. The string tables are built
// separately.
#include "contentbuild.h"
#include "contentio.h"
#include "pack.h"

#include "core/gamestate.h"
#include "core/numbers.h"

#include <QDir>
#include <QFileInfo>

namespace pack {

namespace {

void buildConfig(const Options& o)
{
    const QString src = o.contentDir + QStringLiteral("/mf.cfg");
    const QStringList lines = readSource(src);
    // The configuration reader stops the game at a bad line, so check it here.
    if (lines.size() != 26)
        sourceError(src, lines.size(), QStringLiteral("the configuration has 26 lines, not %1").arg(lines.size()));
    static const QList<int> bools{9, 10, 11, 12, 15, 18, 19, 20, 22};
    for (int n = 1; n < 26; ++n) {
        if (bools.contains(n) ? !mf::parseBoolStrict(lines[n]) : !mf::parseInt(lines[n]))
            sourceError(src, n, QStringLiteral("\"%1\" does not read as the value this line holds").arg(lines[n]));
    }
    writeLines(o.outDir + QStringLiteral("/mf.cfg"), lines);
}

void buildCardScripts(const Options& o, const ContentIndex& idx)
{
    const QDir dir(o.contentDir + QStringLiteral("/cardscripts"));
    for (const QString& n : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(n);
        const int id = toInt(QFileInfo(n).completeBaseName(), path, 0, QStringLiteral("card number of the file name"));
        if (id < 0 || id >= idx.cards)
            sourceError(path, 0, QStringLiteral("card %1 does not exist").arg(id));
        writeText(o.outDir + QStringLiteral("/cards/%1_script.txt").arg(id), readSource(path).join(QLatin1Char('\n')));
    }
}

} // namespace

// Removes what an earlier build wrote, so that a removed card, item or level
// does not linger in the game folder (the game counts files until the first gap).
void clearEarlierContent(const Options& o)
{
    for (const char* d : {"cards", "items", "monsters", "perks", "scripts", "levels"})
        QDir(o.outDir + QLatin1Char('/') + QLatin1String(d)).removeRecursively();
    for (const QString& lang : packLanguages()) {
        QDir text(o.outDir + QStringLiteral("/text/") + lang);
        QDir(text.filePath(QStringLiteral("overrides"))).removeRecursively();
        // Message texts and choice captions; the string tables beside them are not ours.
        for (const QString& f : text.entryList({QStringLiteral("txt_*.txt"), QStringLiteral("ch_*.txt")}, QDir::Files))
            text.remove(f);
    }
}

void buildContent(const Options& o)
{
    clearEarlierContent(o);
    // The game's writers need their folders; saves/ is where the game saves but never creates.
    for (const char* d : {"saves", "cards", "items", "monsters", "perks", "scripts", "levels"})
        QDir().mkpath(o.outDir + QLatin1Char('/') + QLatin1String(d));
    buildConfig(o);
    ContentIndex idx;
    buildTables(o, idx);
    buildMessages(o, idx);
    buildCardScripts(o, idx);
    // The levels are put together in the game state; leave it fresh afterwards.
    buildLevels(o, idx);
    mf::resetGameState();
}

} // namespace pack
