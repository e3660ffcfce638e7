/*
 * Builds the messages of the game's two error types: a GameError, with or without a file-and-line
 * prefix, and the IndexError a DArray throws.
 */
#include "core/errors.h"
#include "core/darray.h"

namespace mf {

GameError::GameError(const QString& message) : std::runtime_error(message.toStdString()) {}

GameError::GameError(const QString& file, int line, const QString& what)
    : std::runtime_error(QStringLiteral("%1, line %2: %3").arg(file).arg(line).arg(what).toStdString())
{
}

void throwIndexError(long long index, long long lo, long long hi)
{
    // For example, index 101 into a 0..100 array gives "index 101 outside 0..100".
    throw IndexError("index " + std::to_string(index) + " outside " + std::to_string(lo) + ".." +
                     std::to_string(hi));
}

} // namespace mf
