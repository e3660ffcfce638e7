#include "rules/perks.h"

// Placeholder until perks and items land.
namespace mf {
bool checkperkrq(int) { return false; }
void defineparbonuses() {}
void AddItem(int, int) {}
void TryToCraft(int, int) {}
void InventoryButtonClick(int) {}
} // namespace mf
