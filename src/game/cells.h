#pragma once
// Using and searching a cell.
namespace mf {

// Uses cell (x, y): its script, a closed door or chest, its event.
void ActivateCell(int x, int y);
// Searches cell (x, y): its search script, then what it hides or what it is.
void PlayerSearch(int x, int y);

} // namespace mf
