/*
 * Reads source files into plain lines and writes game files with CR LF line ends, creating the
 * target folder first. readSource drops a leading byte order mark and accepts CR LF, CR and LF, so
 * the other builders always split on LF alone. Every error goes through sourceError, which throws
 * a GameError carrying the file and line, and toInt uses it for numbers that do not parse.
 */
#include "contentio.h"

#include "core/errors.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pack {

QStringList readSource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw mf::GameError(QStringLiteral("%1: cannot read: %2").arg(path, f.errorString()));
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CR LF must be replaced before lone CR; in the other order each CR LF would become two line
    // breaks and add an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Example: "a\nb\n" splits into "a", "b", "" and returns two lines; an empty file splits into
    // one empty string and returns no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line break ends the last line, it adds none
    return lines;
}

void writeLines(const QString& path, const QStringList& lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString data;
    for (const QString& l : lines) {
        data += l;
        data += QLatin1String("\r\n");
    }
    mf::writeFileAtomic(path, mf::encodeText(data));
}

void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString t = text;
    // CR LF already in the text is first folded to LF, so the next replace cannot turn it into CR
    // CR LF.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    mf::writeFileAtomic(path, mf::encodeText(t));
}

void sourceError(const QString& file, int line, const QString& what)
{
    throw mf::GameError(file, line, what);
}

int toInt(const QString& s, const QString& file, int line, const QString& what)
{
    // The text is trimmed first, so spaces around a value are accepted; the error message still
    // quotes the untrimmed text.
    const auto v = mf::parseInt(QStringView(s).trimmed());
    if (!v)
        sourceError(file, line, QStringLiteral("%1 \"%2\" is not a whole number").arg(what, s));
    return *v;
}

QString boolLine(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }

} // namespace pack
