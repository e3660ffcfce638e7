#pragma once
// The one saved game: four files in saves/ (the level, the character, the
// player's progress and the light), written and read as a whole. The folder
// must exist; the game never creates it.
//
// A save writes the four files aside ("<name>.new"), reads them back to check
// their lengths, writes a commit marker and then renames them into place, so
// the slot always holds one whole game. A save or load that finds a marker
// finishes the renames; asides without a marker are an unfinished save and are
// deleted.
#include "core/levelfiles.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QIODevice;

namespace mf {

// The slot's files under the game folder.
QString savesFolder();
QString savedMapFile();       // saves/saved.map
QString savedCharFile();      // saves/chsave1.sav
QString savedProgressFile();  // saves/chsave2.sav
QString savedLightFile();     // saves/lightdata.txt
QString saveCommitMarker();   // saves/commit.mark

// Lines of a progress file for a level whose largest indices are dw, dh (the
// last line, the random mode, may be missing).
int progressFileLines(int dw, int dh);

// What the progress file's reader refuses in the player's cell on a level of
// the given size (and so its writer too): the line and why; nothing when the
// cell is in the level.
std::optional<LineFault> playerCellFault(int32_t plx, int32_t ply, int32_t dw, int32_t dh);

// The progress file of the player in memory, for the current level.
void SavePlayer(const QString& fn);
// The same bytes to an open device; fn names the file in messages.
void SavePlayer(QIODevice& dev, const QString& fn);
// Reads a progress file for the current level strictly (its line count, every
// number, positions and equipment in range) and only then puts it in place;
// on any error a GameError names the file and line and nothing changed.
void LoadPlayer(const QString& fn);
// The same from an open device; fn names the file in messages.
void LoadPlayer(QIODevice& dev, const QString& fn);

// Finishes a save interrupted after its marker, or clears one interrupted
// before it. Throws when the saves folder is missing.
void RecoverSaveSlot();
// Writes the whole slot from the game in memory. On failure the slot holds
// the previous save and the error names the file.
void WriteSaveSlot();
// Reads the whole slot into the game in memory: the level (no scene), the
// player, the progress and, when present, the light. All or nothing: every
// file is read and checked before anything changes.
void ReadSaveSlot();
// The same from open devices standing for the slot's files (light may be
// null: no light file); the slot on disk is neither recovered nor read, but
// the level's side files come from its level folder.
void ReadSaveSlot(QIODevice& map, QIODevice& chr, QIODevice& progress, QIODevice* light);

// Announces each step of a save (1..4 the files written aside, 5 checked,
// 6 the marker, 7..10 the renames, 11 the marker gone), so a test can stop
// the process at any of them. Empty: nothing.
void setSaveStepHook(std::function<void(int step)> hook);

} // namespace mf
