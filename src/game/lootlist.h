#pragma once
// The loot list shared by chests and the "add item" event.

#include <QString>

class QIODevice;

namespace mf {

// Loads "items/lootlist.txt" into Memo1, draws a line (range: the number of
// lines, drawn before the line is checked) and returns its item id. Throws a
// GameError naming the file (and the line) when the list cannot be read, has
// no lines, or the line is no item id 0..1000.
int DrawLootItem();
// The same from an open device standing for the list; fn names it in messages.
int DrawLootItem(QIODevice& dev, const QString& fn);
// Throws the error a chest would give for the list on the device at the first
// line a draw could refuse (or for a list without lines); the list a writer
// is about to save is checked this way before it replaces the file.
void CheckLootList(QIODevice& dev, const QString& fn);

} // namespace mf
