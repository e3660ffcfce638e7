/*
 * Builds every file path from the game folder in G().gameexe, checks that names coming from data
 * are one plain path component, and writes files whole through QSaveFile. gamePath normalises
 * separators and folds repeats, and inGameFolder strips exactly the prefix gamePath(QString())
 * produces, so the two agree on where the folder ends. Both writeFileAtomic overloads report
 * failures under a shown name, so a file written aside can be named as its target.
 */
#include "core/paths.h"

#include "core/errors.h"
#include "core/gamestate.h"

#include <QFileInfo>
#include <QSaveFile>

namespace mf {

QString gamePath(const QString& rel)
{
    // An empty rel leaves a trailing "/", which inGameFolder relies on; "C:\game" with
    // "\levels\\a.txt" becomes "C:/game/levels/a.txt".
    QString p = G().gameexe + QLatin1Char('/') + rel;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString out;
    out.reserve(p.size());
    for (QChar c : p) {
        // A "/" is dropped whenever the output already ends in one, so any run of separators
        // becomes a single one.
        if (c == QLatin1Char('/') && out.endsWith(QLatin1Char('/')))
            continue;
        out.append(c);
    }
    return out;
}

QString inGameFolder(const QString& path)
{
    const QString root = gamePath(QString());
    // The root ends in "/", so a path inside the folder comes back with no leading separator.
    return path.startsWith(root) ? path.mid(root.size()) : path;
}

bool isSafeName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                        u == '_' || u == '-' || u == '.';
        if (!ok)
            return false;
    }
    return true;
}

void requireSafeName(const QString& name, const QString& what)
{
    if (name.isEmpty())
        throw GameError(QStringLiteral("%1 is empty: it must be a plain file name").arg(what));
    if (!isSafeName(name))
        throw GameError(QStringLiteral("%1 \"%2\" is not a plain file name").arg(what, name));
}

void writeFileAtomic(const QString& path, const QByteArray& data) { writeFileAtomic(path, data, path); }

void writeFileAtomic(const QString& path, const QByteArray& data, const QString& shownAs)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw GameError(QStringLiteral("%1: cannot write: %2").arg(shownAs, f.errorString()));
    if (f.write(data) != data.size()) {
        // Discards the temporary so the target keeps its previous content.
        f.cancelWriting();
        throw GameError(QStringLiteral("%1: cannot write: %2").arg(shownAs, f.errorString()));
    }
    // Only commit puts the new bytes under the target's name.
    if (!f.commit())
        throw GameError(QStringLiteral("%1: cannot write: %2").arg(shownAs, f.errorString()));
}

bool fileExists(const QString& path)
{
    QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

} // namespace mf
