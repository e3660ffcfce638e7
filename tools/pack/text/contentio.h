#pragma once
// Small helpers shared by the content builders: reading source files, writing
// game files one value a line, and errors that name the source file and line.
#include <QString>
#include <QStringList>

namespace pack {

// The lines of a UTF-8 source file (a mark is dropped; CR LF, CR and LF end lines).
QStringList readSource(const QString& path);

// Writes the lines, each followed by CR LF, as UTF-8 without a mark (the
// game's plain encoding); creates the folder.
void writeLines(const QString& path, const QStringList& lines);
// Writes a text whose own line breaks become CR LF, without a final break
// (message texts and scripts are read as the buffer's whole text).
void writeText(const QString& path, const QString& text);

[[noreturn]] void sourceError(const QString& file, int line, const QString& what);

// A whole decimal number, or a source error.
int toInt(const QString& s, const QString& file, int line, const QString& what);

QString boolLine(bool b); // "-1" or "0", as the game writes Booleans

} // namespace pack
