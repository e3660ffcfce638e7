// String tables: content/text/<lang>/strings.txt is kept one numbered entry a
// line so that translations can be compared and edited by number; the game
// wants the entries in order, each ended by "@".
#include "pack.h"

#include "core/errors.h"
#include "core/linebuffer.h"
#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QStringConverter>
#include <QStringList>

namespace pack {
namespace {

// Entry numbers above this are refused with a range error.
constexpr int kHighestEntry = 10000; // the game's table holds entries 0..10000
// cpe.txt may hold at most this many lines once its trailing empty lines are dropped.
constexpr int kCpeNames = 101;       // coded perk effects 0..100

// Throws a GameError whose message reads "file:line: what"; it never returns.
[[noreturn]] void fail(const QString& file, qsizetype line, const QString& what)
{
    // Lines count from 1 here, as an editor shows the source.
    throw mf::GameError(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what));
}

// The source's lines: a byte-order mark decides the encoding, UTF-8 without
// one; CR LF, CR and LF each end a line.
QStringList sourceLines(const QByteArray& source, const QString& file)
{
    // The encoding is taken from the data; when none is detected, the bytes are decoded as UTF-8.
    const auto enc = QStringConverter::encodingForData(source).value_or(QStringConverter::Utf8);
    QStringDecoder decode(enc);
    const QString text = decode(source);
    QStringList lines;
    QString cur;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Line ends: "a\r\nb" gives a, b, while "a\r\rb" gives a, an empty line, b.
        if (c == u'\r' || c == u'\n') {
            lines.append(cur);
            cur.clear();
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            cur.append(c);
        }
    }
    // A final line end adds no empty line, so "a\n" and "a" both give ["a"].
    if (!cur.isEmpty())
        lines.append(cur);
    // The error names the first line that holds a replacement character; if no line holds one, it
    // names the last line.
    if (decode.hasError()) {
        for (qsizetype n = 0; n < lines.size(); ++n)
            if (lines[n].contains(QChar::ReplacementCharacter))
                fail(file, n + 1, QStringLiteral("not valid text in its encoding"));
        fail(file, lines.size(), QStringLiteral("not valid text in its encoding"));
    }
    return lines;
}

// Only spaces and tabs count as blank; any other whitespace makes the line non-blank, and it then
// fails for having no entry number.
bool isBlank(const QString& s)
{
    for (QChar c : s)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}

// An empty view is not digits, so a line that starts with a tab fails as having no number.
bool isDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw mf::GameError(QStringLiteral("%1: cannot read: %2").arg(path, f.errorString()));
    return f.readAll();
}

// Creates the missing parent folders before handing the data to mf::writeFileAtomic.
void writeFile(const QString& path, const QByteArray& data)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw mf::GameError(QStringLiteral("%1: cannot create its folder").arg(path));
    mf::writeFileAtomic(path, data);
}

} // namespace

// Each non-blank line is "N<tab>text"; returns the texts keyed by number, in ascending order.
std::map<int, QString> readStringSource(const QByteArray& source, const QString& fileName)
{
    std::map<int, QString> entries;
    std::map<int, qsizetype> definedAt;
    const QStringList lines = sourceLines(source, fileName);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        const qsizetype at = n + 1;
        if (isBlank(line))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        const QStringView num = QStringView(line).left(tab < 0 ? line.size() : tab);
        // A leading sign is recognised only so that "-3\tx" gets the range message rather than the
        // format one.
        const bool signedNumber =
            num.size() > 1 && (num.front() == u'-' || num.front() == u'+') && isDigits(num.mid(1));
        if (!isDigits(num) && !signedNumber)
            fail(fileName, at, QStringLiteral("expected an entry number, a tab and the text"));
        bool ok = false;
        const long long value = num.toLongLong(&ok);
        // A digit string too long for toLongLong sets ok to false and is reported as out of range.
        if (signedNumber || !ok || value < 0 || value > kHighestEntry)
            fail(fileName, at,
                 QStringLiteral("entry number %1 is outside 0..%2").arg(num).arg(kHighestEntry));
        // The number is checked before the tab, so a line holding only "12" reports the missing
        // tab.
        if (tab < 0)
            fail(fileName, at, QStringLiteral("expected a tab between the entry number and the text"));
        const int id = int(value);
        // Everything after the first tab is kept as it is, including further tabs and trailing
        // spaces.
        const QString text = line.mid(tab + 1);
        if (text.contains(u'@'))
            fail(fileName, at, QStringLiteral("entry %1 contains \"@\", which ends an entry in the game").arg(id));
        if (auto prev = definedAt.find(id); prev != definedAt.end())
            fail(fileName, at, QStringLiteral("entry %1 is already defined at line %2").arg(id).arg(prev->second));
        // Keeps the 1-based line so that a duplicate can name where the number was first defined.
        definedAt[id] = at;
        entries[id] = text;
    }
    return entries;
}

QByteArray convertStrings(const QByteArray& source, const QString& fileName)
{
    const std::map<int, QString> entries = readStringSource(source, fileName);
    // A source with no entries gives empty output, which is still written as a file.
    if (entries.empty())
        return {};
    const int highest = entries.rbegin()->first;
    QString out;
    // The game drops the file's own line breaks, so each entry gets a line of
    // its own to keep the result readable.
    for (int n = 0; n <= highest; ++n) {
        // Missing numbers become empty entries: entries 0 "a" and 2 "c" give "a@", "@", "c@" on
        // three lines, and entry 1 is empty.
        if (auto e = entries.find(n); e != entries.end())
            out += e->second;
        out += QLatin1String("@\r\n");
    }
    return mf::encodeText(out);
}

// Copies the lines as they are, each ended with CR LF; only trailing lines that are truly empty
// are dropped, while lines of spaces are kept.
QByteArray convertCpe(const QByteArray& source, const QString& fileName)
{
    QStringList lines = sourceLines(source, fileName);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The line reported is 102, the first line past the limit.
    if (lines.size() > kCpeNames)
        fail(fileName, kCpeNames + 1,
             QStringLiteral("only the coded perk effects 0..%1 have names").arg(kCpeNames - 1));
    QString out;
    for (const QString& l : lines)
        out += l + QLatin1String("\r\n");
    return mf::encodeText(out);
}

// Every subfolder of content/text, in name order, is a language and must hold both strings.txt and
// cpe.txt, or readFile throws.
void buildStrings(const Options& o)
{
    const QDir textDir(o.contentDir + QLatin1String("/text"));
    if (!textDir.exists())
        throw mf::GameError(QStringLiteral("%1: no string tables").arg(textDir.path()));
    const QStringList langs = textDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (langs.isEmpty())
        throw mf::GameError(QStringLiteral("%1: no language folders").arg(textDir.path()));
    for (const QString& lang : langs) {
        mf::requireSafeName(lang, QStringLiteral("%1: language folder").arg(textDir.path()));
        const QString src = textDir.filePath(lang);
        const QString out = o.outDir + QLatin1String("/text/") + lang;

        const QString strings = src + QLatin1String("/strings.txt");
        writeFile(out + QLatin1String("/strings.txt"), convertStrings(readFile(strings), strings));

        const QString cpe = src + QLatin1String("/cpe.txt");
        writeFile(out + QLatin1String("/cpe.txt"), convertCpe(readFile(cpe), cpe));
    }
}

} // namespace pack
