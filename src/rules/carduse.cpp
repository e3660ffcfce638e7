#include "rules/battle.h"

// Placeholder until card use and the battle display's state land.
namespace mf {
void UseCard(int, int, character&, character&) {}
void AddDmgPop(int, const QString&, int) {}
void UpdateBmsg(const QString&) {}
QString GetETypeName(int, const StringTable&) { return {}; }
QString GetETypeDesc(int, const StringTable&) { return {}; }
QString GetEClassName(int, const StringTable&) { return {}; }
void fillefflist() {}
} // namespace mf
