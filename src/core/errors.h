#pragma once
// Every failure the player or a content author may see is a GameError whose
// message names the file and, where it applies, the line.
#include <QString>
#include <stdexcept>

namespace mf {

class GameError : public std::runtime_error {
public:
    explicit GameError(const QString& message);
    // "<file>, line <n>: <what>". Lines count from 0, as the file formats are
    // documented, so a message matches the format tables.
    GameError(const QString& file, int line, const QString& what);
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace mf
