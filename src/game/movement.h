#pragma once
// Steps and turns on the grid, random encounters and the exit question.
namespace mf {

// The step of a facing; other values leave dx, dy unchanged.
void GetDirsFromLookside(int ls, int& dx, int& dy);
// sd +1 turns right, -1 left.
void PlayerTurn(int sd);
// One step by (kx, ky); rs is the encounter number the caller drew with range
// 120 - tsb. Refused when the target is not passable (outside the level
// included) or the camera has not come to rest.
void MovePlayer(int kx, int ky, int rs);
// Queues the exit question when the player stands on the exit cell.
void CheckLevelSwitch();

} // namespace mf
