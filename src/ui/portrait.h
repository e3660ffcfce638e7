#pragma once
// The player's layered portrait on the character screen, and the monster's
// picture in the enemy view.

namespace mf {

// Reads one body-part metric file (bpt 0 head, 1 front hair, 2 back hair,
// 3 torso); throws a GameError naming the file when it is missing or a value
// does not read.
void readbpartdata(int sex, int bpt, int id);
// Builds the portrait, or the enemy picture in the enemy view.
void ConstructCharacter();

} // namespace mf
