#pragma once
// The item and spell lists: a grid of ten pages of nine by nine slots and the
// description panel beside it.
#include <QString>

namespace mf {

struct character;

// Rebuilds the grid for the list and page shown and lays the slots out.
void SetupItemList();
// The id in the slot nearest to the screen point on the page shown, or -1.
int getilundercursor(int x, int y);
// Tick section 2: the description panel while a list is open, hidden otherwise.
void LayoutItemPanel();
// The description of the item or spell id as the panel shows it.
QString itemListDescription(int id, bool spell);
// The next card after start that the character knows, wrapping after the
// last; 0 when it knows none.
int FindNextSpell(int start, const character& ch);

} // namespace mf
