#pragma once
// The built content pack: the normal build's own, or the one MF_PACK_DIR names
// (the sanitizer build has no pack of its own). Needs MF_GAME_DIR from the
// test target.
#include <QByteArray>
#include <QString>

namespace mf::test {

inline QString packDir()
{
    const QByteArray env = qgetenv("MF_PACK_DIR");
    return env.isEmpty() ? QStringLiteral(MF_GAME_DIR) : QString::fromLocal8Bit(env);
}

} // namespace mf::test
