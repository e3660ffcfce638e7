#include "core/linebuffer.h"

#include "core/errors.h"
#include "core/numbers.h"
#include "core/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace mf {

namespace {

// CR LF, a lone CR and a lone LF each end a line; a final break adds no line.
QStringList splitLines(const QString& text)
{
    QStringList out;
    const QChar* d = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(QString(d + start, i - start));
        if (c == u'\r' && i + 1 < n && d[i + 1].unicode() == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        out.append(QString(d + start, n - start));
    return out;
}

QString decode(const QByteArray& bytes, TextEncoding& enc)
{
    const auto b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        enc = TextEncoding::Utf8Bom;
        return QString::fromUtf8(bytes.constData() + 3, n - 3);
    }
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        const bool le = b[0] == 0xFF;
        enc = le ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        QStringDecoder dec(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless);
        return dec.decode(QByteArrayView(bytes).sliced(2));
    }
    enc = TextEncoding::Plain;
    return QString::fromUtf8(bytes);
}

QByteArray encode(const QString& text, TextEncoding enc)
{
    switch (enc) {
    case TextEncoding::Plain:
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
    lines_ = splitLines(decode(bytes, enc));
    enc_ = enc;
    file_ = name;
}

void LineBuffer::saveToFile(const QString& path)
{
    QString text;
    qsizetype size = 0;
    for (const QString& l : lines_)
        size += l.size() + 2;
    text.reserve(size);
    for (const QString& l : lines_) {
        text += l;
        text += QLatin1String("\r\n");
    }
    writeFileAtomic(path, encode(text, enc_));
    file_ = path;
}

QString LineBuffer::line(int n) const
{
    if (n < 0 || n >= lines_.size())
        return {};
    const QString& l = lines_[n];
    return l.size() > maxLineLength ? l.left(maxLineLength) : l;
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
