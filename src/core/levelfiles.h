#pragma once
// Level files: the level file itself (header, cell blocks, free sprites) and
// the side files of the level folder levels/<mapid>/ (per-cell texture and
// mesh overrides, sky box, light, monster list), plus the saved game's light
// file. Everything works on G() and the line buffer Memo1, without a window,
// so the pack builder can write levels at build time.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace mf {

// Reads a level file (a full path) and the level folder it names into the
// level in memory; no scene building. All or nothing: on any error (missing
// or unreadable file, a number that does not read, a size, start or exit
// outside the grid, an unsafe level id) a GameError naming the file and line
// is thrown and the level in memory is as it was. The load flag is clear on
// every exit.
void LoadMap(const QString& fn);
// The same from the lines of fn already read (the saved game reads its level
// file once, for its size and length checks, and once only).
class LineBuffer;
void LoadMap(const QString& fn, LineBuffer lines);
// The level file from an open device; fn names it in messages. The side
// files still come from the level folder the file names.
void LoadMap(QIODevice& dev, const QString& fn);
// Lines of a level file whose largest indices are dw, dh.
int levelFileLines(int dw, int dh);

// The ten header lines of a level file.
struct LevelHeader {
    QString mapid;
    int32_t dw = 0, dh = 0, envir = 0, spx = 0, spy = 0, epx = 0, epy = 0, stdx = 0, stdy = 0;
};
// The header of the level in memory, and setting it (checked by the caller).
LevelHeader currentLevelHeader();
void setLevelHeader(const LevelHeader& h);

// A value a reader refuses: the line of its file and why.
struct LineFault {
    int line;
    QString what;
};
// What the level file's reader refuses in a header, and its writer with it,
// so the map editor can refuse an edit the level could not be saved with.
std::optional<LineFault> levelHeaderFault(const LevelHeader& h);
// "<what> (x, y) is outside the level (0..dw, 0..dh)" for a cell that is not
// in a level of that size; nothing for one that is.
std::optional<QString> cellOutsideLevel(const QString& what, int32_t x, int32_t y, int32_t dw, int32_t dh);

// Raises the load flag for a level or saved-game read or write and lowers it
// on every exit, so a failed operation never leaves the load screen up.
class LoadFlag {
public:
    explicit LoadFlag(bool saving);
    ~LoadFlag();
    LoadFlag(const LoadFlag&) = delete;
    LoadFlag& operator=(const LoadFlag&) = delete;
};

// Writes the level in memory as a level file (a full path), atomically.
void SaveMap(const QString& fn);
// The same bytes to an open device; fn names the file in messages.
void SaveMap(QIODevice& dev, const QString& fn);

// Re-reads the five side files of cell (i, j) into its override fields;
// nothing when the level id is empty.
void ReadCellOverrides(int i, int j);
// Writes the wall-mesh side file of cell (x, y); throws a GameError when it
// cannot be written (the editor reports it).
void WriteCellMeshData(int x, int y);

void LoadMonsterList();
void SaveMonsterList();

// Writes a light file: attenuations x100 and colour x255, rounded halves to
// even. reas 1: the level folder's lightdata.txt; 2: saves/lightdata.txt;
// anything else writes nothing.
void savelight(double ca, double la, double qa, double r, double g, double b, int reas);
// Sets the player light from saves/lightdata.txt when it exists.
void LoadSavedLight();

// The level folder of the current level id ("levels/" + mapid, under the game
// folder). Throws when the id is not a plain folder name.
QString levelFolder();

struct FolderListing;

// While one of these lives, ReadCellOverrides finds the side files of the
// current level from one listing of its folder instead of testing each file.
// A whole-level rebuild holds one around its loop over the cells.
class LevelFolderScan {
public:
    LevelFolderScan();
    ~LevelFolderScan();
    LevelFolderScan(const LevelFolderScan&) = delete;
    LevelFolderScan& operator=(const LevelFolderScan&) = delete;

    // The listing when it is of the given folder, else null.
    const FolderListing* listingFor(const QString& folder) const;
    // Keeps the listing true when a file is written into its folder.
    void noteWritten(const QString& folder, const QString& name);

private:
    std::unique_ptr<FolderListing> listing_;
    LevelFolderScan* outer_;
};

// Installed by the frame tick: shows or hides the load screen as the load
// flag says. Called right after a level read or write raises the flag.
void setLoadScreenHook(std::function<void()> hook);

} // namespace mf
