#pragma once
// The tooltip box that follows the cursor, and the hit test that decides
// whether the cursor is on an interface object.
#include <QString>

namespace mf {

// Shows text at the cursor point (ttx, tty) when ttvis is set; the box is
// rebuilt only for a text other than the one shown. Without ttvis (or with
// tooltips off) the tooltip layer is hidden unless text is the one shown.
void handletooltip(int ttx, int tty, const QString& tttxt, bool ttvis);

// Whether (x, y) lies strictly inside an object: a text by its top-left corner
// (istext), a sprite by its centre. A point on the edge is outside.
bool CheckMouseOnHUDObj(int x, int y, int ox, int oy, int ow, int oh, bool istext);

// The same test for a text or sprite of the character screen or the
// exploration display, named as in the interface (false for other names): a
// text spans its width in its own font and the window's font size downward.
bool CheckMouseOnHUDObj(const QString& object, int x, int y);

} // namespace mf
