#pragma once
// Random levels: rooms carved into a rectangle of rock and joined by corridors,
// one start room, one exit room and a feature at the centre of every other room.

namespace mf {

// Makes a new level in memory with the game's random generator; no scene work
// (the caller builds the level and puts the player on the start cell).
void RandomMap();

// Carves the corridor from (x1, y1) toward (x2, y2), along x first, then along
// y. The end cell is left to the room it belongs to; equal ends carve that cell.
void BuildCorridor(int x1, int y1, int x2, int y2);

} // namespace mf
