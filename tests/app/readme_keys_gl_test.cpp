// Every key that README.md's key table lists is one the game acts on: each is
// pressed in the real game window over the built pack, through the window's
// own key handling, until one of a few situations shows what it did. A key
// the game ignores (F1) must show nothing in any of them. The double-click of
// its mouse list turns or steps for good, and a save keeps what it did.
#include "app/gamewindowtest.h"
#include "app/windows.h"
#include "editors/mapeditor.h"
#include "editors/settings.h"
#include "rules/battle.h"
#include "ui/requestform.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace mf;

namespace {

// The keys of the table under README.md's "| Key |" header, as written there.
QStringList readmeKeys()
{
    QFile f(QStringLiteral(MF_SOURCE_DIR "/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QStringList keys;
    const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QLatin1String("| Key |")))
            continue;
        for (qsizetype j = i + 2; j < lines.size() && lines[j].startsWith(QLatin1Char('|')); ++j) {
            const QString first = lines[j].section(QLatin1Char('|'), 1, 1);
            for (const QRegularExpressionMatch& m : quoted.globalMatch(first))
                keys << m.captured(1);
        }
        break;
    }
    return keys;
}

// What a key can change that a player or author would notice.
struct Seen {
    int plx = 0, ply = 0, lookside = 0;
    bool showmm = false, mmmode = false, invmode = false, itemlistmode = false, btlmode = false, rqform = false;
    int queued = 0;      // messages waiting
    int open = 0;        // passable cells: a door opened
    QString typed, mapid;
    bool sameScene = false; // the level's 3D objects not made again
    QStringList windows;    // other windows shown
    int boxes = 0;          // message boxes
    bool operator==(const Seen&) const = default;
};

const QString kProbe = QStringLiteral("readme-probe");

class ReadmeKeysGlTest : public mf::test::GameWindowTest {
protected:
    ReadmeKeysGlTest() : GameWindowTest(QStringLiteral("readme_keys_gl_test"))
    {
        forms::setMessageHook([this](const QString&) { ++boxes; });
    }
    ~ReadmeKeysGlTest() override
    {
        mapEditor.reset();
        settings.reset();
        windows() = Windows{};
    }

    Seen seen() const
    {
        const GameState& g = G();
        Seen s;
        s.plx = g.plx;
        s.ply = g.ply;
        s.lookside = g.lookside;
        s.showmm = g.showmm;
        s.mmmode = g.mmmode;
        s.invmode = g.invmode;
        s.itemlistmode = g.itemlistmode;
        s.btlmode = g.btlmode;
        s.rqform = g.rqform;
        for (int i = 1; i <= 10000; ++i)
            s.queued += g.rqfpool[i].active ? 1 : 0;
        for (int i = 0; i <= g.dw; ++i)
            for (int j = 0; j <= g.dh; ++j)
                s.open += g.cells[i][j].passable ? 1 : 0;
        s.typed = g.rf_main_text;
        s.mapid = g.mapid;
        const scene::Mesh* floor = worldScene().floor[17][9];
        s.sameScene = floor && floor->name() == kProbe;
        for (const QWidget* t : QApplication::topLevelWidgets())
            if (t != w.get() && t->isVisible())
                s.windows << t->windowTitle();
        s.boxes = boxes;
        return s;
    }

    // Back on the start map, exploring, nothing else up.
    void reset()
    {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != w.get())
                t->hide();
        GameState& g = G();
        g.btlmode = false;
        resetBattleHost();
        g.invmode = g.itemlistmode = false;
        g.rqform = false;
        for (int i = 1; i <= 10000; ++i)
            g.rqfpool[i].active = false;
        for (int i = 0; i <= 10; ++i)
            g.battlelist[i] = -2;
        putOnStartMap();
        g.showmm = true;
        g.hardcore = true; // F8 shows its notice instead of writing the pack's saved game
        ASSERT_TRUE(worldScene().floor[17][9]);
        worldScene().floor[17][9]->setName(kProbe);
    }

    void settle()
    {
        ASSERT_TRUE(waitFor([] {
            const GameState& g = G();
            const QVector3D p = worldScene().mcam->position();
            return !g.lip && p.x() == 20.0f * g.plx && p.y() == 20.0f * g.ply;
        }));
        run(3);
    }

    struct Situation {
        const char* name;
        std::function<void()> setUp;
        bool typing = false; // a typed character only adds itself to the name
    };
    std::vector<Situation> situations()
    {
        return {
            {"on the start cell, open floor ahead and behind", [] {}},
            {"before a closed door",
             [] {
                 GameState& g = G();
                 g.plx = 10;
                 g.ply = 7;
                 g.lookside = 1;
                 g.port = true;
             }},
            {"in a battle, the player's turn",
             [] {
                 StartBattle(-1);
                 // The monster may move first: wait until the battle waits for the player.
                 waitFor([] {
                     const GameState& g = G();
                     return g.btlmode && g.turn == 0 && !g.cimx1 && !g.cimx2 && !g.rqform;
                 });
             }},
            {"typing a name",
             [] {
                 ShowRequestForm(G().strarr[89], QString(), rft_ok, rfc_name, rfp_centre, QString());
                 waitFor([] { return G().rqform; });
                 G().rf_main_text = QStringLiteral("Ann");
             },
             true},
        };
    }

    // The first situation in which the key shows what it did, or none.
    QString actsIn(int key, int frames)
    {
        for (const Situation& s : situations()) {
            reset();
            s.setUp();
            settle();
            const Seen before = seen();
            QTest::keyClick(w.get(), Qt::Key(key));
            auto changed = [&] {
                Seen now = seen();
                if (s.typing && now.typed.startsWith(before.typed))
                    now.typed = before.typed;
                return !(now == before);
            };
            if (waitFor(changed, frames))
                return QString::fromLatin1(s.name);
        }
        return {};
    }

    std::unique_ptr<TForm2> mapEditor;
    std::unique_ptr<TForm5> settings;
    int boxes = 0;
};

TEST_F(ReadmeKeysGlTest, EveryKeyOfTheTableActs)
{
    const QStringList keys = readmeKeys();
    ASSERT_GE(keys.size(), 10) << "README.md has no key table under a \"| Key |\" header";

    openWindow();
    ASSERT_FALSE(HasFatalFailure());
    mapEditor = std::make_unique<TForm2>();
    settings = std::make_unique<TForm5>();
    windows().Form1 = w.get();
    windows().Form2 = mapEditor.get();
    windows().Form5 = settings.get();
    seedRandom(31);

    // The detector sees nothing where nothing happens.
    EXPECT_EQ(actsIn(Qt::Key_F1, 36), QString());

    for (const QString& name : keys) {
        SCOPED_TRACE(name.toStdString());
        const QKeySequence seq = QKeySequence::fromString(name, QKeySequence::PortableText);
        ASSERT_EQ(seq.count(), 1) << "not a key name";
        const QKeyCombination k = seq[0];
        ASSERT_EQ(k.keyboardModifiers(), Qt::NoModifier);
        const QString where = actsIn(k.key(), 180);
        EXPECT_FALSE(where.isEmpty()) << "the game does nothing on this key";
    }
    reset();
    Randomize();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// README: "double-click the view: its left quarter turns left, its right
// quarter turns right, the middle steps forward". Played as the window system
// delivers a double-click (press, release, double-click, release, about 80 ms
// apart) with the pointer come to rest there; the second press holds the
// mouse over frames, as a player's finger does.
TEST_F(ReadmeKeysGlTest, DoubleClickOnEachQuarterTurnsOrStepsForGood)
{
    openWindow();
    ASSERT_FALSE(HasFatalFailure());
    windows().Form1 = w.get();
    struct Row {
        const char* name;
        double x;     // share of the view's width
        int lookside; // from north (1): east is a left turn, west a right one
        int plx, ply;
    } rows[] = {
        {"left quarter", 0.125, 0, 17, 9},
        {"middle", 0.5, 1, 17, 8},
        {"right quarter", 0.875, 2, 17, 9},
    };
    GameState& g = G();
    auto facesFully = [](int lookside) {
        int32_t dx = 0, dy = 0;
        lookToStep(lookside, dx, dy);
        const QVector3D d = worldScene().mcam->direction();
        return d.x() == dx && d.y() == dy;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        setRandomSource(std::make_unique<ScriptedRandom>(std::vector<int32_t>{}, 60)); // no encounter
        settle();
        ASSERT_TRUE(waitFor([&] { return facesFully(g.lookside); })); // the last row's turn eased back
        ASSERT_EQ(std::tuple(g.plx, g.ply, g.lookside), std::tuple(17, 9, 1));
        QWidget* view = w->view();
        const QPoint at(int(view->width() * r.x), view->height() / 2);
        mouse(QEvent::MouseMove, at - QPoint(3, 0), Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        run(2);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        run(3);
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        run(3);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        settle();
        EXPECT_TRUE(waitFor([&] { return facesFully(r.lookside); }, 120)) << "the view eases onto the new facing";
        run(6);
        EXPECT_EQ(std::tuple(g.plx, g.ply, g.lookside), std::tuple(r.plx, r.ply, r.lookside));

        // F8 saves where the player stands and faces (into a folder of its own).
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("saves")));
        const QString pack = g.gameexe;
        g.gameexe = folder.path();
        g.hardcore = false;
        QTest::keyClick(w.get(), Qt::Key_F8);
        g.gameexe = pack;
        QFile progress(folder.filePath(QStringLiteral("saves/chsave2.sav")));
        ASSERT_TRUE(progress.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = progress.readAll().split('\n');
        ASSERT_GT(lines.size(), 9);
        EXPECT_EQ(std::tuple(lines[7].trimmed().toInt(), lines[8].trimmed().toInt(), lines[9].trimmed().toInt()),
                  std::tuple(r.plx, r.ply, r.lookside));
    }
    reset();
    Randomize();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

} // namespace
