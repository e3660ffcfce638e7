#pragma once
// Perks, items, crafting and the bonuses they give.
namespace mf {

// Whether the player meets perk pn's requirements.
bool checkperkrq(int pn);
// The player's effective attributes and skills from the base values, held
// and equipped items and owned perks.
void defineparbonuses();
// Adds n2 (may be negative) of item n1 and tells the player.
void AddItem(int n1, int n2);
// Crafts with two items in either order.
void TryToCraft(int it1, int it2);
// Steps the active item (t -1, +1) or uses it (t 0).
void InventoryButtonClick(int t);

} // namespace mf
