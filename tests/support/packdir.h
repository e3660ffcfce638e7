#pragma once
// The built content pack: the normal build's own, or the one MF_PACK_DIR names
// (the sanitizer build has no pack of its own). Needs MF_GAME_DIR from the
// test target.
#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QString>

namespace mf::test {

inline QString packDir()
{
    const QByteArray env = qgetenv("MF_PACK_DIR");
    return env.isEmpty() ? QStringLiteral(MF_GAME_DIR) : QString::fromLocal8Bit(env);
}

// A text file of the pack as UTF-8 without its byte-order mark; empty when it
// cannot be read.
inline QString readTextFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString t = QString::fromUtf8(f.readAll());
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    return t;
}

} // namespace mf::test
