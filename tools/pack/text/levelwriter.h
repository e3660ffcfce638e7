#pragma once
#include <QString>

namespace pack {
// Writes the level held in the game state as a level file.
void writeLevelFile(const QString& path);
}
