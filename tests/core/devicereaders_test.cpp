// Every reader also reads from an open device, and the level, character and
// progress writers also write to one: the same result as with the file, and
// errors name the file the caller gave.
#include "core/config.h"
#include "core/contentfiles.h"
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/savegame.h"
#include "support/testgame.h"

#include <QBuffer>

#include <functional>
#include <memory>

using namespace mf;

namespace {

// Compares each reader's device overload with its file overload, and each writer's device output
// with the file it writes.
class DeviceReadersTest : public mf::test::GameTest {
protected:
    // Reads bytes through a device.
    template <typename F>
    static auto fromBytes(QByteArray bytes, F read)
    {
        // bytes is a by-value copy, so the buffer points at storage that lives for the whole read
        // call.
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        return read(b);
    }
};

// Joins lines the way the formats store them, each ended by CRLF, encoded as UTF-8.
QByteArray crlf(const QStringList& lines)
{
    QByteArray b;
    for (const QString& l : lines)
        b += l.toUtf8() + "\r\n";
    return b;
}

TEST_F(DeviceReadersTest, ReadTheSameAsFromTheFileAndNameTheGivenFile)
{
    G().lang = QStringLiteral("en");
    // 15 lines, the shortest card that reads; bonam is at index 12, so it reads as 11.
    QStringList cardLines{"Spark", "-1", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "0", "0"};
    QStringList cfg = mf::test::defaultConfigLines();
    struct Row {
        const char* what;
        QByteArray good, bad;
        std::function<QString(const QString& path)> fromFile;
        std::function<QString(QIODevice&, const QString& fn)> fromDevice;
    };
    const Row rows[] = {
        {"card", crlf(cardLines), crlf(QStringList{"Spark", "-1", "x"}),
         [](const QString& p) { const card c = LoadCard(p, "en"); return c.name + QString::number(c.bonam); },
         [](QIODevice& d, const QString& fn) { const card c = LoadCardFrom(d, fn, "en"); return c.name + QString::number(c.bonam); }},
        {"item", crlf(QStringList{"Axe", "7", "1", "2"} + QStringList(9, "0")), crlf(QStringList{"Axe", "1001"} + QStringList(11, "0")),
         [](const QString& p) { return LoadLoot(p).name; },
         [](QIODevice& d, const QString& fn) { return LoadLootFrom(d, fn).name; }},
        {"perk", crlf(QStringList{"-1", "Tough"} + QStringList(18, "1")), crlf(QStringList{"-1", "Tough"} + QStringList(8, "1") + QStringList{"101"} + QStringList(9, "1")),
         [](const QString& p) { return LoadPerk(0, p).name; },
         [](QIODevice& d, const QString& fn) { return LoadPerkFrom(0, d, fn).name; }},
        {"configuration", crlf(cfg), crlf(cfg.mid(0, 9) + QStringList{"maybe"}),
         [](const QString& p) { ReadConfig(); return G().lang + QString::number(G().yres); },
         [](QIODevice& d, const QString& fn) { ReadConfigFrom(d, fn); return G().lang + QString::number(G().yres); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The configuration must be written as mf.cfg because ReadConfig takes no path.
        const QString rel = r.what == QLatin1String("configuration") ? QStringLiteral("mf.cfg") : QStringLiteral("f.txt");
        game.write(rel, r.good);
        const QString expected = r.fromFile(game.path(rel));
        // The device is named "shown.txt" while the file was f.txt or mf.cfg; only the result must
        // match.
        EXPECT_EQ(fromBytes(r.good, [&](QIODevice& d) { return r.fromDevice(d, QStringLiteral("shown.txt")); }),
                  expected);
        try {
            fromBytes(r.bad, [&](QIODevice& d) { return r.fromDevice(d, QStringLiteral("shown.txt")); });
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            // The message starts with the name handed to the reader, not anything taken from the
            // device.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("shown.txt, line "))) << e.what();
        }
    }
}

TEST_F(DeviceReadersTest, LevelAndSavedGameFromDevicesAreAllOrNothing)
{
    GameState& g = G();
    g.mapid = QStringLiteral("lv");
    g.dw = 2;
    g.dh = 1;
    g.spx = g.epx = g.plx = 1;
    g.ply = 0;
    g.cells[1][1].spritename = QStringLiteral("torch");
    game.mkdir("levels/lv");
    // LoadMap reads the skybox from the level's folder, so it is written there rather than given
    // on a device.
    game.write("levels/lv/skybox.txt", "4\r\n");
    game.mkdir("saves");
    // Writes the level, character and progress files under saves; their bytes are copied below to
    // feed buffers.
    WriteSaveSlot();
    const QByteArray map = game.read("saves/saved.map"), chr = game.read("saves/chsave1.sav"),
                     prog = game.read("saves/chsave2.sav");

    g.cells[1][1].spritename = QStringLiteral("changed");
    g.skybox = 0;
    // Named "m.map", but the skybox still comes from levels/lv, chosen by the map data.
    fromBytes(map, [](QIODevice& d) { LoadMap(d, QStringLiteral("m.map")); return 0; });
    EXPECT_EQ(g.cells[1][1].spritename, QStringLiteral("torch"));
    EXPECT_EQ(g.skybox, 4); // side files still come from the level folder

    g.cells[1][1].spritename = QStringLiteral("changed");
    // Cutting 200 bytes off the progress data makes the third device fail partway.
    QByteArray m = map, c = chr, p = prog.left(prog.size() - 200), none;
    QBuffer bm(&m), bc(&c), bp(&p);
    for (QBuffer* b : {&bm, &bc, &bp})
        b->open(QIODevice::ReadOnly);
    try {
        // The map and character read before the progress fails, yet no cell changes afterwards:
        // all three are read before anything is applied.
        ReadSaveSlot(bm, bc, bp, nullptr);
        ADD_FAILURE() << "a short progress file read";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().startsWith(savedProgressFile() + QStringLiteral(", line "))) << e.what();
    }
    EXPECT_EQ(g.cells[1][1].spritename, QStringLiteral("changed"));

    // The buffer holds a pointer to p, so assigning restores the full bytes under it; seek(0) then
    // rewinds each device read above.
    p = prog;
    for (QBuffer* b : {&bm, &bc, &bp})
        b->seek(0);
    ReadSaveSlot(bm, bc, bp, nullptr);
    EXPECT_EQ(g.cells[1][1].spritename, QStringLiteral("torch"));
}

TEST_F(DeviceReadersTest, WritersPutTheFileBytesOnTheDevice)
{
    GameState& g = G();
    g.mapid = QStringLiteral("lv");
    g.dw = 2;
    g.dh = 1;
    g.plx = g.ply = 1;
    g.cells[1][1].spritename = QStringLiteral("torch \u00e9");
    g.player.name = QStringLiteral("Ana");
    g.sv[3] = QStringLiteral("two\nlines");
    g.minimapc[2][1] = true;
    struct Row {
        const char* what;
        std::function<void(const QString& path)> toFile;
        std::function<void(QIODevice&, const QString& fn)> toDevice;
    };
    const Row rows[] = {
        {"level", [](const QString& p) { SaveMap(p); }, [](QIODevice& d, const QString& fn) { SaveMap(d, fn); }},
        {"character", [](const QString& p) { SaveChar(G().player, p); },
         [](QIODevice& d, const QString& fn) { SaveChar(G().player, d, fn); }},
        {"progress", [](const QString& p) { SavePlayer(p); }, [](QIODevice& d, const QString& fn) { SavePlayer(d, fn); }},
    };
    // A save writes in the encoding of the last read: plain and UTF-16 both.
    game.write("utf16.txt", QByteArray("\xff\xfex\0\r\0\n\0", 8));
    // Each row writes once to f.txt and once to a buffer, with the same last-read state set before
    // each write.
    for (const bool utf16 : {false, true}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (utf16 ? " utf16" : ""));
            // Resets Memo1 and, for the UTF-16 pass, loads the two-line UTF-16 file, so each
            // writer sees that as the last read.
            auto lastRead = [&] {
                Memo1().reset();
                if (utf16)
                    Memo1().loadFromFile(game.path("utf16.txt"));
            };
            lastRead();
            r.toFile(game.path("f.txt"));
            lastRead();
            QBuffer b;
            b.open(QIODevice::WriteOnly);
            r.toDevice(b, QStringLiteral("shown.txt"));
            // The device gets exactly the bytes written to the file, in whichever encoding the
            // last read left.
            EXPECT_EQ(b.data(), game.read("f.txt"));
            EXPECT_FALSE(g.lip);
        }
    }

    // Half a surrogate pair in a name, and a device not open for writing.
    g.player.name = QString(QChar(0xD800));
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    try {
        SaveChar(g.player, b, QStringLiteral("shown.mon"));
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("shown.mon, line 0: half of a UTF-16"))) << e.what();
    }
    // The whole text is checked before any byte reaches the device.
    EXPECT_TRUE(b.data().isEmpty());
    QBuffer readOnly;
    // An empty buffer open only for reading, so SavePlayer cannot write to it.
    readOnly.open(QIODevice::ReadOnly);
    try {
        SavePlayer(readOnly, QStringLiteral("shown.sav"));
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("shown.sav: cannot write"))) << e.what();
    }
    EXPECT_FALSE(g.lip);
}

} // namespace
