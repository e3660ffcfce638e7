#pragma once
// Events of cells ("traps") and multievent lists, the species altars' answers
// and the teleport glow.
#include <QString>

class QIODevice;

namespace mf {

// Reads a multievent list (groups of three lines: type, first and second
// parameter) from an open device into the shared table without running it;
// fn names the file in messages. Returns the number of entries.
int ReadEventList(QIODevice& dev, const QString& fn);

// Fires an event of type ttp: v 0 the event of cell (x, y), its target taken
// from the cell; v 1 an entry of a multievent list, (x, y) being its target.
void ActivateTrap(int ttp, int x, int y, int v);
// OK on an altar question (cases 20..22).
void AltarAnswer(int fcase);
// Tick section 5, first: the glow after a teleport fades over a second.
void FadeTeleportGlow(double dt);

} // namespace mf
