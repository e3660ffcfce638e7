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

namespace mf {

namespace {

// CR LF, a lone CR and a lone LF each end a line; a final break adds no line.
// The breaks are found with Qt's scans, not a test per character: a level
// has tens of thousands of characters.
QStringList splitLines(const QString& text)
{
    const QStringView all(text);
    const qsizetype n = all.size();
    QStringList out;
    out.reserve(all.count(u'\n') + all.count(u'\r') + 1);
    qsizetype start = 0;
    qsizetype cr = all.indexOf(u'\r'), lf = all.indexOf(u'\n');
    while (start < n) {
        if (cr >= 0 && cr < start)
            cr = all.indexOf(u'\r', start);
        if (lf >= 0 && lf < start)
            lf = all.indexOf(u'\n', start);
        const qsizetype end = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        if (end < 0) {
            out.append(all.sliced(start).toString());
            break;
        }
        out.append(all.sliced(start, end - start).toString());
        start = end + 1;
        if (all[end] == u'\r' && start < n && all[start] == u'\n')
            ++start;
    }
    return out;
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
qsizetype loneSurrogate(const QString& text)
{
    if (QStringView(text).isValidUtf16())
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

void LineBuffer::clear() { lines_.clear(); }

void LineBuffer::reset()
{
    lines_.clear();
    enc_ = TextEncoding::Plain;
    file_.clear();
}

void LineBuffer::append(const QString& line) { lines_.append(line); }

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
    lines_ = splitLines(decode(bytes, enc, name));
    enc_ = enc;
    file_ = name;
}

QByteArray LineBuffer::encoded(const QString& name) const
{
    QString text;
    qsizetype size = 0;
    for (const QString& l : lines_)
        size += l.size() + 2;
    text.reserve(size);
    for (int i = 0; i < lines_.size(); ++i) {
        const QString& l = lines_[i];
        if (const qsizetype at = loneSurrogate(l); at >= 0)
            throw GameError(name, i, QStringLiteral("half of a UTF-16 surrogate pair at character %1").arg(at + 1));
        text += l;
        text += QLatin1String("\r\n");
    }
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

QString LineBuffer::line(int n) const
{
    if (n < 0 || n >= lines_.size())
        return {};
    const QString& l = lines_[n];
    if (l.size() <= maxLineLength)
        return l;
    // The cut never splits a surrogate pair: its first half alone would be
    // written as "?".
    const bool splitsPair = l[maxLineLength - 1].isHighSurrogate() && l[maxLineLength].isLowSurrogate();
    return l.left(splitsPair ? maxLineLength - 1 : maxLineLength);
}

int LineBuffer::count() const { return int(lines_.size()); }

QString LineBuffer::text() const { return lines_.join(QLatin1String("\r\n")); }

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

void addint(int32_t v) { Memo1().append(QString::number(v)); }

void addbool(bool b) { Memo1().append(b ? QStringLiteral("-1") : QStringLiteral("0")); }

void addflt(double v) { Memo1().append(formatReal(v)); }

void addstr(const QString& s) { Memo1().append(s); }

int32_t readint(int n)
{
    const QString s = Memo1().line(n);
    if (auto v = parseInt(s))
        return *v;
    throw GameError(bufferName(Memo1()), n, QStringLiteral("\"%1\" is not a whole number").arg(s));
}

double readflt(int n)
{
    const QString s = Memo1().line(n);
    if (auto v = parseReal(s))
        return *v;
    throw GameError(bufferName(Memo1()), n, QStringLiteral("\"%1\" is not a number").arg(s));
}

bool readbool(int n) { return parseBoolStrict(Memo1().line(n)).value_or(false); }

QString readstr(int n) { return Memo1().line(n); }

QString oneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace mf
