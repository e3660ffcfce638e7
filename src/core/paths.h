#pragma once
// Every file operation finds its file through here: the game folder plus a
// path written with "\" or "/" separators.
#include <QByteArray>
#include <QString>

namespace mf {

// The game folder + the given path; "\" becomes "/" and doubled separators fold.
QString gamePath(const QString& rel);
// A path as an author knows it, for messages: the part under the game folder
// ("levels/startmap/script_1_2.txt"), or the path itself when it lies elsewhere.
QString inGameFolder(const QString& path);

// A name that comes from data, a script or a typed field may only be one path
// component of letters, digits, "_", "-" and ".", and not "." or "..".
bool isSafeName(const QString& name);
// Throws a GameError naming what the name is for when it is not safe.
void requireSafeName(const QString& name, const QString& what);

// Writes the whole file through a temporary in the same folder, renamed over
// the target when complete. Throws a GameError naming the file on failure.
void writeFileAtomic(const QString& path, const QByteArray& data);
// The same, its messages naming the file as shownAs (a file written aside
// under another name before it takes its place).
void writeFileAtomic(const QString& path, const QByteArray& data, const QString& shownAs);

bool fileExists(const QString& path); // a regular file, not a folder

} // namespace mf
