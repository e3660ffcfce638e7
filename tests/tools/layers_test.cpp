// The folders of src/ read top to bottom: a file includes only its own
// folder and the folders before it in the order README.md's Layout gives.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The order of the folders, lowest first.
const QStringList kOrder = {"core", "platform", "world", "ui", "rules", "script", "game", "editors", "app"};

// No include goes against the order. Where a lower folder must reach a higher
// one it cannot know, it owns a seam, bound from above (src/app/bindings.cpp,
// the game window), so no include points up:
//   game/appwindows.h        the map editor, the settings and quitting
//   rules/battle.h           BattleHost: the battle log window, a card's script
//   game/startup.h           StartupHooks: the game window's services while loading
//   core/pump.h, core/levelfiles.h
//                            the event loop and the load screen during long reads
//   game/minimap.h           the map-picture window
//   editors/mapeditor.h, editors/settings.h
//                            the other editors' windows, the full-screen viewer

TEST(Layers, EveryIncludeOfSrcPointsDownTheOrder)
{
    const QString src = QStringLiteral(MF_SOURCE_DIR "/src/");
    const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]+")"));
    QStringList against;
    int files = 0;
    QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(src.size());
        const qsizetype own = kOrder.indexOf(rel.section(QLatin1Char('/'), 0, 0));
        ASSERT_GE(own, 0) << "src/" << rel.toStdString() << ": a folder outside the order";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        ++files;
        int line = 0;
        while (!f.atEnd()) {
            const QString text = QString::fromUtf8(f.readLine()).trimmed();
            ++line;
            const QRegularExpressionMatch m = include.match(text);
            if (!m.hasMatch())
                continue;
            const qsizetype to = kOrder.indexOf(m.captured(1));
            if (to > own)
                against << QStringLiteral("src/%1:%2: %3").arg(rel).arg(line).arg(text);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(against.isEmpty()) << "includes against the order " << kOrder.join(QLatin1String(" < ")).toStdString()
                                   << ":\n"
                                   << against.join(QLatin1Char('\n')).toStdString();
}

} // namespace
