// The pack builder's string tables: numbered sources to the game's "@" files.
#include "pack.h"

#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// The message of the error a conversion throws, or "" when it succeeds.
std::string errorOf(const QByteArray& source)
{
    try {
        pack::convertStrings(source, QStringLiteral("src/strings.txt"));
    } catch (const mf::GameError& e) {
        return e.what();
    }
    return {};
}

TEST(StringSource, ConvertsToEntriesEndedByAt)
{
    // A byte-order mark, mixed line ends, blank lines, gaps, "&", Cyrillic,
    // a tab and blanks inside texts.
    const QByteArray src = "\xEF\xBB\xBF"
                           "0\tYes\r\n"
                           "\n"
                           "2\tNo&Maybe\n"
                           "   \r"
                           "5\t \xD0\x94\xD0\xB0\tb \n"
                           "3\t\n";
    const QByteArray out = pack::convertStrings(src, QStringLiteral("s.txt"));
    EXPECT_EQ(out, QByteArray("Yes@\r\n@\r\nNo&Maybe@\r\n@\r\n@\r\n \xD0\x94\xD0\xB0\tb @\r\n"));

    const auto entries = pack::readStringSource(src, QStringLiteral("s.txt"));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.at(3), QString());
    EXPECT_EQ(entries.at(5), QString::fromUtf8(" \xD0\x94\xD0\xB0\tb "));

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

TEST(CpeSource, WritesCrLfAndRejectsMoreThan101Names)
{
    EXPECT_EQ(pack::convertCpe("none\nCrit\n\nFoo\n\n", QStringLiteral("c.txt")),
              QByteArray("none\r\nCrit\r\n\r\nFoo\r\n"));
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

    QFile::remove(content + "/text/xx/cpe.txt");
    try {
        pack::buildStrings({content, out, {}});
        FAIL() << "a language without cpe.txt was accepted";
    } catch (const mf::GameError& e) {
        EXPECT_NE(std::string(e.what()).find("xx/cpe.txt"), std::string::npos) << e.what();
    }
}

// The shipped tables: both languages define the same entries, the editor
// button's caption among them, and both convert.
TEST(ShippedStrings, EnglishAndRussianDefineTheSameEntries)
{
    const QString text = QStringLiteral(MF_SOURCE_DIR "/content/text/");
    std::map<QString, std::map<int, QString>> tables;
    for (const QString& lang : {QStringLiteral("en"), QStringLiteral("ru")}) {
        const QString path = text + lang + "/strings.txt";
        tables[lang] = pack::readStringSource(readAll(path), path);
        EXPECT_NO_THROW(pack::convertStrings(readAll(path), path));
        EXPECT_FALSE(tables[lang][338].isEmpty()) << lang.toStdString();
        const QString cpe = text + lang + "/cpe.txt";
        EXPECT_EQ(pack::convertCpe(readAll(cpe), cpe).count("\r\n"), 16) << lang.toStdString();
    }
    for (const auto& [a, b] : {std::pair{QStringLiteral("en"), QStringLiteral("ru")},
                               std::pair{QStringLiteral("ru"), QStringLiteral("en")}})
        for (const auto& [n, t] : tables[a])
            EXPECT_TRUE(tables[b].count(n)) << "entry " << n << " of " << a.toStdString() << " missing in "
                                            << b.toStdString();
    EXPECT_EQ(tables[QStringLiteral("en")][338], QStringLiteral("Editor"));
}

} // namespace
