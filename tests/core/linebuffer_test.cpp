/*
 * Tests LineBuffer as held by Memo1 and Memo5, along with the read and add helpers, which work on
 * Memo1 by line index. A load splits on CR, LF or CRLF and remembers any byte order mark. A save
 * writes CRLF after each line in that remembered encoding. Reads cap a line at 4096 UTF-16 units.
 * Bad numbers, number reads past the end and failed loads or saves throw GameError naming the file
 * and, for reads, the line. The fixture resets both buffers before and after each test so no
 * content or encoding carries over.
 */
#include "core/errors.h"
#include "core/linebuffer.h"
#include "support/testgame.h"

#include <QDir>
#include <QStringEncoder>
#include <climits>

using namespace mf;

namespace {

class LineBufferTest : public mf::test::GameTest {
protected:
    LineBufferTest()
    {
        Memo1().reset();
        Memo5().reset();
    }
    ~LineBufferTest() override
    {
        Memo1().reset();
        Memo5().reset();
    }
    // Loads raw bytes into Memo1 through a file.
    void loadBytes(const QByteArray& bytes, const QString& rel = QStringLiteral("f.txt"))
    {
        game.write(rel, bytes);
        Memo1().loadFromFile(game.path(rel));
    }
};

TEST_F(LineBufferTest, LineEndingsSplitLikeTheFileDoes)
{
    struct Case {
        QByteArray bytes;
        QStringList want;
    };
    // Each CR, LF or CRLF ends a line, so "\r\r\n\n" holds three empty lines. A final break ends
    // the last line rather than starting a new one, so "\n" is one empty line and an empty file
    // has none.
    const Case cases[] = {
        {"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"a\nb\nc\n", {"a", "b", "c"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},       // only the final break adds no line
        {"\r\r\n\n", {"", "", ""}},
        {"", {}},
        {"\n", {""}},
        {"last line without break", {"last line without break"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        loadBytes(c.bytes);
        EXPECT_EQ(Memo1().lines(), c.want);
    }
}

TEST_F(LineBufferTest, LfOnlyFileSavesWithCrLf)
{
    loadBytes("12\n-3\nname\n");
    EXPECT_EQ(readint(0), 12);
    EXPECT_EQ(readint(1), -3);
    EXPECT_EQ(readstr(2), "name");
    Memo1().saveToFile(game.path("out.txt"));
    EXPECT_EQ(game.read("out.txt"), QByteArray("12\r\n-3\r\nname\r\n"));
    // The save also moves the buffer's file name to the new path.
    EXPECT_EQ(Memo1().fileName(), game.path("out.txt"));
}

TEST_F(LineBufferTest, LinesAddedAfterARead)
{
    // Mixed breaks and no final one: what is added follows its own lines,
    // and a copy taken before keeps what it had.
    loadBytes("a\nb\rc");
    const LineBuffer copy = Memo1();
    addstr("d");
    addint(-7);
    EXPECT_EQ(Memo1().lines(), (QStringList{"a", "b", "c", "d", "-7"}));
    // text() joins lines with CRLF and adds none at the end; saveToFile adds the final CRLF.
    EXPECT_EQ(Memo1().text(), "a\r\nb\r\nc\r\nd\r\n-7");
    Memo1().saveToFile(game.path("out.txt"));
    EXPECT_EQ(game.read("out.txt"), QByteArray("a\r\nb\r\nc\r\nd\r\n-7\r\n"));
    Memo1().clear();
    addstr("x");
    // The copy shares nothing with Memo1, so clearing and refilling Memo1 leaves it as loaded.
    EXPECT_EQ(copy.lines(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(copy.text(), "a\r\nb\r\nc");
}

TEST_F(LineBufferTest, ReadsPastTheEnd)
{
    loadBytes("1\r\n2\r\n3\r\n", "three.txt");
    // Reads past the end, or before index 0, give an empty string or false, but the number reads
    // throw. With three lines, index 3 is already past the end.
    EXPECT_EQ(readstr(5), "");
    EXPECT_FALSE(readbool(5));
    EXPECT_EQ(readstr(-1), "");
    try {
        readint(5);
        FAIL() << "readint past the end must raise";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains(game.path("three.txt"))) << e.what();
        EXPECT_TRUE(e.message().contains("line 5")) << e.what();
    }
    EXPECT_THROW(readflt(3), GameError);
    // A read that threw leaves the buffer usable.
    EXPECT_EQ(readint(2), 3);
}

TEST_F(LineBufferTest, ReadboolIsLenient)
{
    // True means any number other than zero, written with a point or a comma, or "true" in any
    // letter case. Other words, empty text, trailing letters and nan all read false.
    const QStringList yes = {"1", "-1", "2", "0.5", "0,5", "1e3", "TRUE", "true", "True", "tRuE"};
    const QStringList no = {"0", "-0", "0.0", "false", "FALSE", "False", "yes", "T", "", "1x", "nan"};
    Memo1().clear();
    for (const QString& s : yes + no)
        addstr(s);
    for (int i = 0; i < Memo1().count(); ++i)
        EXPECT_EQ(readbool(i), i < yes.size()) << Memo1().line(i).toStdString();
}

TEST_F(LineBufferTest, NumbersAreWrittenAndReadIndependentOfLocale)
{
    Memo1().clear();
    addint(0);
    addint(-5);
    addint(INT_MIN);
    addint(INT_MAX);
    addbool(true);
    addbool(false);
    addflt(0.5);
    addflt(-1e-5);
    addflt(0.1);
    addflt(123456.789);
    addstr("");
    addstr("free text, with 1,5");
    const QStringList want = {"0", "-5", "-2147483648", "2147483647", "-1", "0"};
    EXPECT_EQ(Memo1().lines().mid(0, 6), want);
    EXPECT_EQ(Memo1().line(6), "0.5");
    EXPECT_EQ(Memo1().count(), 12); // an empty string is a line of its own

    Memo1().saveToFile(game.path("n.txt"));
    Memo1().clear();
    Memo1().loadFromFile(game.path("n.txt"));
    // After a save and a load every float reads back exactly, including 0.1 and 123456.789.
    EXPECT_EQ(readint(2), INT_MIN);
    EXPECT_TRUE(readbool(4));
    EXPECT_FALSE(readbool(5));
    EXPECT_EQ(readflt(6), 0.5);
    EXPECT_EQ(readflt(7), -1e-5);
    EXPECT_EQ(readflt(8), 0.1);
    EXPECT_EQ(readflt(9), 123456.789);
    EXPECT_EQ(readstr(10), "");
    EXPECT_EQ(readstr(11), "free text, with 1,5");
    EXPECT_EQ(Memo1().count(), 12);
}

TEST_F(LineBufferTest, UnreadableNumbersNameFileAndLine)
{
    // readint takes only a plain decimal in int range. A point, trailing letters, a leading space,
    // hex and 99999999999 all fail.
    loadBytes("0,5\n1.0\n12abc\n 7\n0x10\n99999999999\n", "bad.txt");
    EXPECT_EQ(readflt(0), 0.5); // a comma reads as the decimal separator
    for (int n = 1; n <= 5; ++n) {
        try {
            readint(n);
            ADD_FAILURE() << "line " << n << " must not read as a whole number";
        } catch (const GameError& e) {
            // Each message begins with the path, a comma, the word line and the index.
            EXPECT_TRUE(e.message().startsWith(game.path("bad.txt") + ", line " + QString::number(n) + ":"))
                << e.what();
        }
    }
    EXPECT_THROW(readflt(2), GameError);
}

TEST_F(LineBufferTest, ByteOrderMarksRoundTripAndAreReusedForSaves)
{
    const QString text = QString::fromUtf8("Привет\r\nωmega 𝄞");
    struct Case {
        const char* name;
        QByteArray bom;
        QStringConverter::Encoding conv;
        TextEncoding enc;
    };
    const Case cases[] = {
        {"plain", "", QStringConverter::Utf8, TextEncoding::Plain},
        {"utf8", "\xEF\xBB\xBF", QStringConverter::Utf8, TextEncoding::Utf8Bom},
        {"utf16le", "\xFF\xFE", QStringConverter::Utf16LE, TextEncoding::Utf16LE},
        {"utf16be", "\xFE\xFF", QStringConverter::Utf16BE, TextEncoding::Utf16BE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringEncoder enc(c.conv);
        // The expected file is the mark followed by the encoded text. Loading strips the mark and
        // records it in encoding().
        const QByteArray file = c.bom + QByteArray(enc.encode(text + "\r\n"));
        loadBytes(file);
        EXPECT_EQ(Memo1().encoding(), c.enc);
        ASSERT_EQ(Memo1().count(), 2);
        EXPECT_EQ(Memo1().line(0), QString::fromUtf8("Привет")); // the mark is not part of the text
        EXPECT_EQ(Memo1().line(1), QString::fromUtf8("ωmega 𝄞"));

        // A writer clears the buffer and fills it anew: the last load's encoding stays.
        Memo1().clear();
        addstr(QString::fromUtf8("Привет"));
        addstr(QString::fromUtf8("ωmega 𝄞"));
        Memo1().saveToFile(game.path("out.txt"));
        // Byte-for-byte equality shows the save wrote the same mark and encoding the load found.
        EXPECT_EQ(game.read("out.txt"), file);
    }
}

TEST_F(LineBufferTest, WithoutAnyLoadSavesUtf8WithoutMark)
{
    Memo1().clear();
    addstr(QString::fromUtf8("Ёж"));
    Memo1().saveToFile(game.path("a.txt"));
    // No load has happened since the fixture reset, so the file is UTF-8 without a mark, ended by
    // CRLF.
    EXPECT_EQ(game.read("a.txt"), QByteArray("\xD0\x81\xD0\xB6\r\n"));
}

TEST_F(LineBufferTest, LongLinesReadAsTheirFirst4096Characters)
{
    QString longLine;
    for (int i = 0; i < 5000; ++i)
        longLine += QChar(u'a' + i % 26);
    loadBytes((longLine + "\r\nnext\r\n").toUtf8());
    // readstr returns only the first 4096 characters, while the line count and text() still hold
    // all 5000.
    EXPECT_EQ(readstr(0), longLine.left(4096));
    EXPECT_EQ(readstr(1), "next"); // the rest of the long line is no line of its own
    EXPECT_EQ(Memo1().count(), 2);
    EXPECT_EQ(Memo1().text(), longLine + "\r\nnext"); // the whole text is not cut

    // UTF-16 units count, so a line of 5000 Cyrillic letters also keeps 4096.
    loadBytes(QString(5000, QChar(0x0416)).toUtf8());
    EXPECT_EQ(readstr(0).size(), 4096);
}

// A text held in its saved form reads back from a file as it is held.
TEST_F(LineBufferTest, SavedTextIsWhatALineReadsBack)
{
    const QString pair = QStringLiteral("\U0001F600");
    const QString texts[] = {QString(),
                             QStringLiteral("two\r\nlines\nand\rmore"),
                             QString(4096, u'a'),
                             QString(5000, u'b'),
                             QString(4095, u'c') + pair + QStringLiteral("d"),
                             QString(4094, u'e') + pair + QStringLiteral("f"),
                             QStringLiteral("x\n") + QString(5000, QChar(0x0416))};
    for (const QString& t : texts) {
        // savedText gives what a line holding t reads back as after a save and a load, and
        // applying it again changes nothing.
        const QString held = savedText(t);
        Memo1().clear();
        addstr(oneLine(t));
        addstr(QStringLiteral("next"));
        Memo1().saveToFile(game.path("t.txt"));
        Memo1().loadFromFile(game.path("t.txt"));
        EXPECT_EQ(readstr(0), held) << t.size();
        EXPECT_EQ(savedText(held), held);
        EXPECT_EQ(readstr(1), "next");
    }
    // The cut never splits a surrogate pair. 4095 plus a pair would end mid-pair, so the pair is
    // dropped and 4095 remain; 4094 plus a pair fills 4096 exactly, so only f is cut. Each CR and
    // each LF becomes a space.
    EXPECT_EQ(savedText(QString(4095, u'c') + pair).size(), 4095);
    EXPECT_EQ(savedText(QString(4094, u'e') + pair + QStringLiteral("f")).size(), 4096);
    EXPECT_EQ(savedText(QStringLiteral("a\r\nb")), "a  b");
}

TEST_F(LineBufferTest, MissingFileRaisesAndKeepsTheContent)
{
    loadBytes("kept\r\n", "kept.txt");
    game.mkdir("folder");
    // A missing file and a folder both fail, and the buffer keeps its lines and its file name.
    for (const char* rel : {"nope.txt", "folder"}) {
        try {
            Memo1().loadFromFile(game.path(rel));
            ADD_FAILURE() << rel << " must not load";
        } catch (const GameError& e) {
            EXPECT_TRUE(e.message().contains(game.path(rel))) << e.what();
        }
        EXPECT_EQ(Memo1().lines(), QStringList{"kept"});
        EXPECT_EQ(Memo1().fileName(), game.path("kept.txt"));
    }
}

TEST_F(LineBufferTest, SaveIntoMissingFolderRaisesAndKeepsTarget)
{
    Memo1().clear();
    addint(1);
    try {
        Memo1().saveToFile(game.path("no/such/dir/x.txt"));
        FAIL() << "saving into a missing folder must raise";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains(game.path("no/such/dir/x.txt"))) << e.what();
    }
    // A save replaces the target whole and leaves no temporary behind.
    game.write("t.txt", "old content that is longer\r\n");
    Memo1().saveToFile(game.path("t.txt"));
    EXPECT_EQ(game.read("t.txt"), QByteArray("1\r\n"));
    // Only t.txt is in the root, hidden files included, so the save left no temporary file.
    EXPECT_EQ(QDir(game.root()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.txt"});
}

TEST_F(LineBufferTest, Memo5IsIndependent)
{
    game.write("sounds.txt", QByteArray("\xEF\xBB\xBF") + "step\r\ndoor\r\n");
    Memo5().loadFromFile(game.path("sounds.txt"));
    loadBytes("x\r\n");
    // Loading Memo1 afterwards changes neither Memo5's lines nor its UTF-8 mark.
    EXPECT_EQ(Memo5().lines(), (QStringList{"step", "door"}));
    EXPECT_EQ(Memo5().encoding(), TextEncoding::Utf8Bom);
    EXPECT_EQ(Memo1().encoding(), TextEncoding::Plain);
    EXPECT_EQ(Memo5().text(), "step\r\ndoor");
}

TEST_F(LineBufferTest, BigFileReadsEveryLine)
{
    // A 101 x 101 level has over 150,000 lines, read one by one by number.
    QByteArray bytes;
    // A 101 x 101 level needs 10 + 15 * 10201 + 2010 = 155,035 lines.
    const int n = 160000;
    for (int i = 0; i < n; ++i)
        bytes += QByteArray::number(i) + "\n";
    loadBytes(bytes);
    ASSERT_EQ(Memo1().count(), n);
    long long sum = 0;
    for (int i = n - 1; i >= 0; --i)
        sum += readint(i);
    // The sum of 0 to n - 1 is 12,799,920,000, which is past int range, so it is held as long
    // long.
    EXPECT_EQ(sum, (long long)n * (n - 1) / 2);
}

} // namespace
