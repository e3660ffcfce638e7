#include "core/linebuffer.h"

#include "core/errors.h"
#include "core/numbers.h"
#include "core/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <utility>

namespace mf {

namespace {

// Measured once, not at every line.
constexpr QStringView kCrLf = u"\r\n", kTrue = u"-1", kFalse = u"0";

// CR LF, a lone CR and a lone LF each end a line; a final break adds no line.
// The breaks are found with Qt's scans, not a test per character: a level
// has tens of thousands of characters.
template <typename Span>
void splitLines(QStringView all, std::vector<Span>& out)
{
    const qsizetype n = all.size();
    out.clear();
    out.reserve(size_t(all.count(u'\n') + all.count(u'\r') + 1));
    qsizetype start = 0;
    qsizetype cr = all.indexOf(u'\r'), lf = all.indexOf(u'\n');
    while (start < n) {
        if (cr >= 0 && cr < start)
            cr = all.indexOf(u'\r', start);
        if (lf >= 0 && lf < start)
            lf = all.indexOf(u'\n', start);
        const qsizetype end = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        if (end < 0) {
            out.emplace_back(start, n - start);
            break;
        }
        out.emplace_back(start, end - start);
        start = end + 1;
        if (all[end] == u'\r' && start < n && all[start] == u'\n')
            ++start;
    }
}

// The line (from 0) on which position `at` of the text falls, for messages.
int lineAt(const QString& text, qsizetype at)
{
    int line = 0;
    for (qsizetype i = 0; i < at; ++i) {
        if (text[i] == u'\r' && i + 1 < at && text[i + 1] == u'\n')
            ++i;
        if (text[i] == u'\r' || text[i] == u'\n')
            ++line;
    }
    return line;
}

// The first half of a surrogate pair standing alone, or -1. The UTF-8 writer
// would turn it into "?", so such a text is never read nor written.
qsizetype loneSurrogate(QStringView text)
{
    if (text.isValidUtf16())
        return -1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return -1;
}

// The bytes after the mark are decoded as they are: a U+FEFF at the start of
// the text is a character of the first line, not a second mark to skip.
QString decode(const QByteArray& bytes, TextEncoding& enc, const QString& path)
{
    const auto b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    constexpr auto keepMark = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        enc = TextEncoding::Utf8Bom;
        QStringDecoder dec(QStringConverter::Utf8, keepMark);
        return dec.decode(QByteArrayView(bytes).sliced(3));
    }
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        const bool le = b[0] == 0xFF;
        enc = le ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        QStringDecoder dec(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, keepMark);
        const QString text = dec.decode(QByteArrayView(bytes).sliced(2));
        if (n % 2 != 0)
            throw GameError(path, lineAt(text, text.size()), QStringLiteral("the UTF-16 text ends in half a character"));
        if (const qsizetype at = loneSurrogate(text); at >= 0)
            throw GameError(path, lineAt(text, at), QStringLiteral("half of a UTF-16 surrogate pair"));
        return text;
    }
    enc = TextEncoding::Plain;
    return QString::fromUtf8(bytes);
}

} // namespace

QByteArray encodeText(const QString& text, TextEncoding enc)
{
    switch (enc) {
    case TextEncoding::Plain:
        // Without a mark a leading U+FEFF would read back as one and vanish:
        // such a text is written with a real mark in front.
        if (text.startsWith(QChar(0xFEFF)))
            return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool le = enc == TextEncoding::Utf16LE;
        QStringEncoder e(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                         QStringConverter::Flag::Stateless);
        QByteArray out = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        out += QByteArray(e.encode(text));
        return out;
    }
    }
    return text.toUtf8();
}

namespace {

QString bufferName(const LineBuffer& b)
{
    return b.fileName().isEmpty() ? QStringLiteral("(line buffer)") : b.fileName();
}

} // namespace

void LineBuffer::clear()
{
    text_.resize(0); // keeps the room for the next file
    spans_.clear();
    crlfText_ = true;
}

void LineBuffer::reset()
{
    clear();
    enc_ = TextEncoding::Plain;
    file_.clear();
}

void LineBuffer::append(QStringView line)
{
    QString read; // the line may lie in it
    if (!crlfText_) {
        // Lines read from a file end as the file had it: rewritten once.
        QString text = joined();
        qsizetype at = 0;
        for (Span& s : spans_) {
            s.start = at;
            at += s.size + 2;
        }
        read = std::exchange(text_, std::move(text));
        crlfText_ = true;
    }
    spans_.emplace_back(text_.size(), line.size());
    text_.append(line);
    text_.append(kCrLf);
}

void LineBuffer::loadFromFile(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile())
        throw GameError(QStringLiteral("%1: cannot read: no such file").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw GameError(QStringLiteral("%1: cannot read: %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw GameError(QStringLiteral("%1: cannot read: %2").arg(path, f.errorString()));
    setFromBytes(bytes, path);
}

void LineBuffer::loadFromDevice(QIODevice& dev, const QString& name)
{
    if (!dev.isOpen() && !dev.open(QIODevice::ReadOnly))
        throw GameError(QStringLiteral("%1: cannot read: %2").arg(name, dev.errorString()));
    if (!dev.isReadable())
        throw GameError(QStringLiteral("%1: cannot read: not open for reading").arg(name));
    setFromBytes(dev.readAll(), name);
}

void LineBuffer::setFromBytes(const QByteArray& bytes, const QString& name)
{
    TextEncoding enc = TextEncoding::Plain;
    text_ = decode(bytes, enc, name);
    splitLines(text_, spans_);
    crlfText_ = text_.isEmpty();
    enc_ = enc;
    file_ = name;
}

QStringView LineBuffer::wholeLine(int n) const
{
    const Span& s = spans_[size_t(n)];
    return QStringView(text_).sliced(s.start, s.size);
}

QString LineBuffer::joined() const
{
    QString text;
    qsizetype size = 0;
    for (const Span& s : spans_)
        size += s.size + 2;
    text.reserve(size);
    for (int i = 0; i < count(); ++i) {
        text += wholeLine(i);
        text += kCrLf;
    }
    return text;
}

QByteArray LineBuffer::encoded(const QString& name) const
{
    const QString text = crlfText_ ? text_ : joined();
    // Lines end in CR LF, so a half pair in the text is one in a line.
    if (!QStringView(text).isValidUtf16())
        for (int i = 0; i < count(); ++i)
            if (const qsizetype at = loneSurrogate(wholeLine(i)); at >= 0)
                throw GameError(name, i,
                                QStringLiteral("half of a UTF-16 surrogate pair at character %1").arg(at + 1));
    return encodeText(text, enc_);
}

void LineBuffer::saveToFile(const QString& path)
{
    writeFileAtomic(path, encoded(path));
    file_ = path;
}

void LineBuffer::saveToDevice(QIODevice& dev, const QString& name)
{
    const QByteArray bytes = encoded(name);
    if (!dev.isWritable())
        throw GameError(QStringLiteral("%1: cannot write: not open for writing").arg(name));
    if (dev.write(bytes) != bytes.size())
        throw GameError(QStringLiteral("%1: cannot write: %2").arg(name, dev.errorString()));
    file_ = name;
}

namespace {

// A line as the reader gives it: its first maxLineLength units. The cut never
// splits a surrogate pair: its first half alone would be written as "?".
QStringView cutLine(QStringView l)
{
    constexpr int max = LineBuffer::maxLineLength;
    if (l.size() <= max)
        return l;
    const bool splitsPair = l[max - 1].isHighSurrogate() && l[max].isLowSurrogate();
    return l.first(splitsPair ? max - 1 : max);
}

} // namespace

QStringView LineBuffer::lineView(int n) const
{
    if (n < 0 || n >= count())
        return {};
    return cutLine(wholeLine(n));
}

QString LineBuffer::line(int n) const { return lineView(n).toString(); }

int LineBuffer::count() const { return int(spans_.size()); }

QStringList LineBuffer::lines() const
{
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out << line(i);
    return out;
}

QString LineBuffer::text() const
{
    QString t = crlfText_ ? text_ : joined();
    t.chop(2); // no break after the last line
    return t;
}

LineBuffer& Memo1()
{
    static LineBuffer b;
    return b;
}

LineBuffer& Memo5()
{
    static LineBuffer b;
    return b;
}

void addint(int32_t v)
{
    char digits[12];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    char16_t text[12];
    std::copy(digits, r.ptr, text);
    Memo1().append(QStringView(text, r.ptr - digits));
}

void addbool(bool b) { Memo1().append(b ? kTrue : kFalse); }

void addflt(double v)
{
    char16_t buf[32];
    Memo1().append(formatReal(v, buf));
}

void addstr(const QString& s) { Memo1().append(s); }

int32_t readint(int n)
{
    const QStringView s = Memo1().lineView(n);
    if (auto v = parseInt(s))
        return *v;
    throw GameError(bufferName(Memo1()), n, QStringLiteral("\"%1\" is not a whole number").arg(s));
}

double readflt(int n)
{
    const QStringView s = Memo1().lineView(n);
    if (auto v = parseReal(s))
        return *v;
    throw GameError(bufferName(Memo1()), n, QStringLiteral("\"%1\" is not a number").arg(s));
}

bool readbool(int n) { return parseBoolStrict(Memo1().lineView(n)).value_or(false); }

QString readstr(int n) { return Memo1().line(n); }

QString oneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString savedText(QString s)
{
    s = oneLine(std::move(s));
    if (s.size() > LineBuffer::maxLineLength)
        s.truncate(cutLine(s).size());
    return s;
}

} // namespace mf
