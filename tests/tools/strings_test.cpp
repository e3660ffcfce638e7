// The pack builder's string tables: numbered sources to the game's "@" files.
#include "pack.h"

#include "core/config.h"
#include "core/errors.h"
#include "core/gamestate.h"
#include "support/testgame.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using mf::G;

// Expects the file to open read-only; if it does not, the failure is recorded with the path and
// the test continues with whatever readAll returns.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& data)
{
    // Creates the parent folders first, so a file can be written deep inside an empty temporary
    // folder. ASSERT_TRUE returns from this helper on failure, so the write is skipped.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// The message of the error a conversion throws, or "" when it succeeds.
std::string errorOf(const QByteArray& source)
{
    // Only mf::GameError is caught and turned into a message. Any other exception escapes and
    // fails the calling test.
    try {
        pack::convertStrings(source, QStringLiteral("src/strings.txt"));
    } catch (const mf::GameError& e) {
        return e.what();
    }
    return {};
}

// Builds from a "content" folder inside the test game into the game's root folder. The third
// member of the build settings is left empty.
class StringTables : public mf::test::GameTest {
protected:
    QString content() const { return game.path(QStringLiteral("content")); }
    // Builds the string tables of content() into the game folder.
    void build() { pack::buildStrings({content(), game.root(), {}}); }
    // Returns a fresh table filled by mf::fillstrarr for the given language code.
    std::unique_ptr<mf::StringTable> read(const QString& lang)
    {
        auto t = std::make_unique<mf::StringTable>();
        mf::fillstrarr(lang, *t);
        return t;
    }
};

// The expected output has one line per number from 0 up to the highest used number (5 here), so
// six lines each ending in "@\r\n". Numbers 1 and 4 are absent and become bare "@" lines. The
// byte-order mark, the blank lines and the lone "\r" produce nothing. The text after the first tab
// is kept byte for byte, including blanks and a second tab. cpe.txt keeps its inner blank line,
// drops the trailing ones and gets CRLF line ends.
TEST_F(StringTables, GameReadsTheConvertedEntries)
{
    // A byte-order mark, mixed line ends, blank lines, gaps, "&", Cyrillic,
    // a tab and blanks inside texts.
    game.write(QStringLiteral("content/text/en/strings.txt"), "\xEF\xBB\xBF"
                                                              "0\tYes\r\n"
                                                              "\n"
                                                              "2\tNo&Maybe\n"
                                                              "   \r"
                                                              "5\t \xD0\x94\xD0\xB0\tb \n"
                                                              "3\t\n");
    game.write(QStringLiteral("content/text/en/cpe.txt"), "none\nCrit\n\nFoo\n\n");
    build();
    EXPECT_EQ(game.read(QStringLiteral("text/en/strings.txt")),
              QByteArray("Yes@\r\n@\r\nNo&Maybe@\r\n@\r\n@\r\n \xD0\x94\xD0\xB0\tb @\r\n"));
    EXPECT_EQ(game.read(QStringLiteral("text/en/cpe.txt")), QByteArray("none\r\nCrit\r\n\r\nFoo\r\n"));

    // When read back, "&" becomes CRLF. Defined-but-empty entries (3), entries past the last line
    // (6) and the top index 10000 all read as empty.
    const auto t = read(QStringLiteral("en"));
    EXPECT_EQ((*t)[0], QStringLiteral("Yes"));
    EXPECT_EQ((*t)[1], QString());
    EXPECT_EQ((*t)[2], QStringLiteral("No\r\nMaybe"));
    EXPECT_EQ((*t)[3], QString());
    EXPECT_EQ((*t)[5], QString::fromUtf8(" \xD0\x94\xD0\xB0\tb "));
    EXPECT_EQ((*t)[6], QString());
    EXPECT_EQ((*t)[10000], QString());

    // getcpeids reads the names for G().lang. Index 1 is the source's second line, a blank line
    // stays as an empty name, and index 4 lies past the file's end.
    G().lang = QStringLiteral("en");
    mf::getcpeids();
    EXPECT_EQ(G().cpeids[1], QStringLiteral("Crit"));
    EXPECT_EQ(G().cpeids[2], QString());
    EXPECT_EQ(G().cpeids[3], QStringLiteral("Foo"));
    EXPECT_EQ(G().cpeids[4], QString());
}

TEST(StringSource, EdgesOfTheTable)
{
    // An empty source gives empty output. Number 10000 is the highest allowed, and it produces
    // 10001 lines, one for each of 0..10000.
    EXPECT_TRUE(pack::convertStrings("", QStringLiteral("s.txt")).isEmpty());
    EXPECT_EQ(pack::convertStrings("10000\tlast", QStringLiteral("s.txt")).count('@'), 10001);
}

TEST(StringSource, MalformedLinesFailNamingFileAndLine)
{
    struct Case {
        const char* source;
        const char* where;
        const char* what;
    };
    // Each message must carry "file:line:" and a phrase. A number too big for any integer is
    // reported as out of range, not as a bad number. CRLF sources still count lines. A duplicate
    // names the line that first defined the number. Invalid UTF-8 is reported on its own line.
    const Case cases[] = {
        {"0\tok\nabc\tx\n", "src/strings.txt:2:", "entry number"},
        {"\tx\n", "src/strings.txt:1:", "entry number"},
        {"0\tok\n\n10001\tx\n", "src/strings.txt:3:", "outside 0..10000"},
        {"-1\tx\n", "src/strings.txt:1:", "outside 0..10000"},
        {"99999999999999999999\tx\n", "src/strings.txt:1:", "outside 0..10000"},
        {"7 seven\n", "src/strings.txt:1:", "entry number"},
        {"7\n", "src/strings.txt:1:", "tab"},
        {"1\ta\r\n2\tb\r\n3\tc@d\r\n", "src/strings.txt:3:", "\"@\""},
        {"4\ta\n5\tb\n4\tc\n", "src/strings.txt:3:", "already defined at line 1"},
        {"1\tok\n2\t\xC3\x28\n", "src/strings.txt:2:", "not valid"},
    };
    for (const Case& c : cases) {
        const std::string msg = errorOf(c.source);
        EXPECT_NE(msg.find(c.where), std::string::npos) << c.source << " -> " << msg;
        EXPECT_NE(msg.find(c.what), std::string::npos) << c.source << " -> " << msg;
    }
}

TEST(CpeSource, RejectsMoreThan101Names)
{
    QByteArray many;
    for (int n = 0; n < 102; ++n)
        many += "name\n";
    try {
        pack::convertCpe(many, QStringLiteral("c.txt"));
        FAIL() << "102 names accepted";
    } catch (const mf::GameError& e) {
        EXPECT_NE(std::string(e.what()).find("c.txt:102:"), std::string::npos) << e.what();
    }
}

TEST(BuildStrings, WritesEveryLanguageAndNamesAMissingFile)
{
    // Works on a plain temporary folder instead of the fixture. Every language folder under text/
    // is converted, not just "en", and each gets its own output files.
    QTemporaryDir dir;
    const QString content = dir.filePath(QStringLiteral("content"));
    const QString out = dir.filePath(QStringLiteral("game"));
    writeAll(content + "/text/en/strings.txt", "1\tOne\n");
    writeAll(content + "/text/en/cpe.txt", "none\n");
    writeAll(content + "/text/xx/strings.txt", "0\tZero\n");
    writeAll(content + "/text/xx/cpe.txt", "none\nx\n");
    pack::buildStrings({content, out, {}});
    EXPECT_EQ(readAll(out + "/text/en/strings.txt"), QByteArray("@\r\nOne@\r\n"));
    EXPECT_EQ(readAll(out + "/text/en/cpe.txt"), QByteArray("none\r\n"));
    EXPECT_EQ(readAll(out + "/text/xx/strings.txt"), QByteArray("Zero@\r\n"));
    EXPECT_EQ(readAll(out + "/text/xx/cpe.txt"), QByteArray("none\r\nx\r\n"));

    // The output from the first build is still in place. Only the missing source file must fail
    // the second build, and the message must name it as xx/cpe.txt.
    QFile::remove(content + "/text/xx/cpe.txt");
    try {
        pack::buildStrings({content, out, {}});
        FAIL() << "a language without cpe.txt was accepted";
    } catch (const mf::GameError& e) {
        EXPECT_NE(std::string(e.what()).find("xx/cpe.txt"), std::string::npos) << e.what();
    }
}

// The shipped tables: both languages define the same entries, the editor
// button's caption among them, and the game reads back exactly the source.
TEST_F(StringTables, ShippedEnglishAndRussianDefineTheSameEntries)
{
    // MF_SOURCE_DIR points at the source tree, so this test checks the tables that ship, copied
    // into the test game.
    const QString text = QStringLiteral(MF_SOURCE_DIR "/content/text/");
    std::map<QString, std::map<int, QString>> tables;
    for (const QString& lang : {QStringLiteral("en"), QStringLiteral("ru")}) {
        for (const char* f : {"strings.txt", "cpe.txt"})
            game.write("content/text/" + lang + "/" + f, readAll(text + lang + "/" + f));
        const QString path = text + lang + "/strings.txt";
        // The parsed source (number to raw text) is kept so that the built tables can be checked
        // against it entry by entry.
        tables[lang] = pack::readStringSource(readAll(path), path);
    }
    build();
    for (const QString& lang : {QStringLiteral("en"), QStringLiteral("ru")}) {
        const auto t = read(lang);
        const auto& src = tables[lang];
        // Checks all 10001 entries. An entry missing from the source must read empty, and "&" in
        // the source must read as CRLF. ASSERT stops at the first mismatch so one bad table cannot
        // flood the log.
        for (int n = 0; n <= 10000; ++n) {
            const auto e = src.find(n);
            const QString want = e == src.end() ? QString() : QString(e->second).replace(u'&', QStringLiteral("\r\n"));
            ASSERT_EQ((*t)[n], want) << lang.toStdString() << " entry " << n;
        }
        EXPECT_FALSE((*t)[338].isEmpty()) << lang.toStdString();
        G().lang = lang;
        mf::getcpeids();
        // Index 15 is set and index 16 is empty in both languages' names.
        EXPECT_FALSE(G().cpeids[15].isEmpty()) << lang.toStdString();
        EXPECT_TRUE(G().cpeids[16].isEmpty()) << lang.toStdString();
    }
    // Checks both directions, so an entry defined in only one language fails either way.
    for (const auto& [a, b] : {std::pair{QStringLiteral("en"), QStringLiteral("ru")},
                               std::pair{QStringLiteral("ru"), QStringLiteral("en")}})
        for (const auto& [n, t] : tables[a])
            EXPECT_TRUE(tables[b].count(n)) << "entry " << n << " of " << a.toStdString() << " missing in "
                                            << b.toStdString();
    EXPECT_EQ(tables[QStringLiteral("en")][338], QStringLiteral("Editor"));
    EXPECT_EQ(G().cpeids[0], QStringLiteral("\u043d\u0435\u0442")); // ru, read last
}

} // namespace
