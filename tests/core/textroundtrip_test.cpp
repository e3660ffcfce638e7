// What the game writes through the line buffer reads back unchanged, in every
// encoding, or is refused with an error naming the file and line; broken
// UTF-16 from outside is refused on read.
#include "core/errors.h"
#include "core/linebuffer.h"
#include "support/testgame.h"

#include <QDir>

using namespace mf;

namespace {

const QChar kFeff(0xFEFF);
const QString kClef = QString::fromUtf8("𝄞"); // a surrogate pair

struct Encoding {
    const char* name;
    QByteArray mark; // an empty file with this mark sets the buffer's encoding
    TextEncoding enc;
};
const Encoding kEncodings[] = {
    {"plain", "", TextEncoding::Plain},
    {"utf8", "\xEF\xBB\xBF", TextEncoding::Utf8Bom},
    {"utf16le", "\xFF\xFE", TextEncoding::Utf16LE},
    {"utf16be", "\xFE\xFF", TextEncoding::Utf16BE},
};

class TextRoundTripTest : public mf::test::GameTest {
protected:
    TextRoundTripTest() { Memo1().reset(); }
    ~TextRoundTripTest() override { Memo1().reset(); }

    // Writes the lines in the encoding, as a writer does after loading a file.
    void save(const Encoding& e, const QStringList& lines, const QString& rel = QStringLiteral("out.txt"))
    {
        game.write(QStringLiteral("mark.txt"), e.mark);
        Memo1().loadFromFile(game.path(QStringLiteral("mark.txt")));
        Memo1().clear();
        for (const QString& l : lines)
            addstr(l);
        Memo1().saveToFile(game.path(rel));
    }
    static QByteArray utf16le(const std::u16string& s)
    {
        QByteArray out("\xFF\xFE");
        for (char16_t c : s) {
            out += char(c & 0xFF);
            out += char(c >> 8);
        }
        return out;
    }
};

TEST_F(TextRoundTripTest, WrittenTextReadsBackUnchanged)
{
    const QList<QStringList> texts = {
        {kFeff + QStringLiteral("name"), QStringLiteral("12")},   // taken for a mark before
        {QString(kFeff) + kFeff + QStringLiteral("x")},           // two of them
        {QString(kFeff)},                                           // the whole line
        {QStringLiteral("a"), kFeff + QStringLiteral("b")},       // later lines were never touched
        {kClef + QStringLiteral(" clef ") + kClef},
    };
    for (const Encoding& e : kEncodings) {
        for (const QStringList& text : texts) {
            SCOPED_TRACE(std::string(e.name) + " " + text.join(u'|').toStdString());
            save(e, text);
            LineBuffer back;
            back.loadFromFile(game.path(QStringLiteral("out.txt")));
            EXPECT_EQ(back.lines(), text);
            // A plain file whose text starts with U+FEFF keeps it behind a real mark.
            const bool marked = e.enc == TextEncoding::Plain && text.first().startsWith(kFeff);
            EXPECT_EQ(back.encoding(), marked ? TextEncoding::Utf8Bom : e.enc);
        }
    }
}

TEST_F(TextRoundTripTest, HalfASurrogatePairIsRefusedOnSave)
{
    for (const Encoding& e : kEncodings) {
        for (const QString& bad : {QString(QChar(0xD834)), QString(QChar(0xDD1E)) + kClef,
                                   kClef.left(1) + QStringLiteral("x")}) {
            SCOPED_TRACE(std::string(e.name) + " " + QString::number(bad[0].unicode(), 16).toStdString());
            game.write(QStringLiteral("out.txt"), "old\r\n");
            try {
                save(e, {QStringLiteral("first"), bad});
                ADD_FAILURE() << "a lone surrogate must not be written";
            } catch (const GameError& err) {
                EXPECT_TRUE(err.message().startsWith(game.path(QStringLiteral("out.txt")) + ", line 1: half of a"))
                    << err.what();
            }
            EXPECT_EQ(game.read(QStringLiteral("out.txt")), QByteArray("old\r\n")); // untouched
        }
    }
}

TEST_F(TextRoundTripTest, BrokenUtf16IsRefusedOnRead)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString error;
    };
    const Case cases[] = {
        {"lone high half", utf16le(u"ok\r\na\xD834" u"b\r\n"), ", line 1: half of a UTF-16 surrogate pair"},
        {"lone low half", utf16le(u"\xDD1E"), ", line 0: half of a UTF-16 surrogate pair"},
        {"high half at the end", utf16le(u"a\nb\n\xD834"), ", line 2: half of a UTF-16 surrogate pair"},
        {"swapped halves", utf16le(u"\xDD1E\xD834"), ", line 0: half of a UTF-16 surrogate pair"},
        {"odd byte count", utf16le(u"a\r\nb") + 'c', ", line 1: the UTF-16 text ends in half a character"},
        {"big-endian lone half", QByteArray("\xFE\xFF\x00x\xD8\x34", 6), ", line 0: half of a UTF-16 surrogate pair"},
    };
    game.write(QStringLiteral("kept.txt"), "kept\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Memo1().loadFromFile(game.path(QStringLiteral("kept.txt")));
        game.write(QStringLiteral("bad.txt"), c.bytes);
        try {
            Memo1().loadFromFile(game.path(QStringLiteral("bad.txt")));
            ADD_FAILURE() << "broken UTF-16 must not load";
        } catch (const GameError& err) {
            EXPECT_EQ(err.message(), game.path(QStringLiteral("bad.txt")) + c.error);
        }
        EXPECT_EQ(Memo1().lines(), QStringList{QStringLiteral("kept")});
        EXPECT_EQ(Memo1().encoding(), TextEncoding::Plain);
    }
    // A whole pair is no fault.
    game.write(QStringLiteral("good.txt"), utf16le(u"\xD834\xDD1E"));
    Memo1().loadFromFile(game.path(QStringLiteral("good.txt")));
    EXPECT_EQ(Memo1().lines(), QStringList{kClef});
}

TEST_F(TextRoundTripTest, LineCutKeepsSurrogatePairsWhole)
{
    const QString before(4095, u'x');
    struct Case {
        QString line;
        QString read;
    };
    const Case cases[] = {
        {before + kClef + QStringLiteral("tail"), before},                // the pair straddles the cut: dropped whole
        {before + QStringLiteral("y") + kClef, before + QStringLiteral("y")}, // the pair lies past the cut
        {QString(4094, u'x') + kClef + QStringLiteral("z"), QString(4094, u'x') + kClef}, // ends at the cut
    };
    for (const Encoding& e : kEncodings) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(e.name) + " " + std::to_string(c.read.size()));
            save(e, {c.line});
            Memo1().loadFromFile(game.path(QStringLiteral("out.txt")));
            EXPECT_EQ(readstr(0), c.read);
            // What was read is written and read back equal.
            const QString value = readstr(0);
            Memo1().clear();
            addstr(value);
            Memo1().saveToFile(game.path(QStringLiteral("again.txt")));
            LineBuffer back;
            back.loadFromFile(game.path(QStringLiteral("again.txt")));
            EXPECT_EQ(back.line(0), c.read);
        }
    }
}

} // namespace
