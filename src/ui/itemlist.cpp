#include "ui/itemlist.h"

namespace mf {

void SetupItemList() {}
int getilundercursor(int, int) { return -1; }
void LayoutItemPanel() {}
QString itemListDescription(int, bool) { return QString(); }
int FindNextSpell(int start, const character&) { return start; }

} // namespace mf
