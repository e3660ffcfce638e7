#pragma once
// Levels drawn in a small readable source form: an ASCII grid, a legend that
// says what each symbol is, and blocks for scripts, event lists, choice
// scripts and free sprites. The parser is separate from the writer so that the
// tests can check a source without a game folder.
//
//   [level]                 mapid startmap / envir 0 / skybox 1 /
//                           light c l q r g b (stored values) / monsters 0 1 | all
//   [grid]                  one row of symbols per y, x from the left
//   [legend]                X kind prop=value ... (kind: wall floor door chest solid void sky)
//                           props: start exit facing= power= sprite= id= event= wall= pass=
//                           floor= ceil= (0 or 1: ceil=0 leaves a cell open to the sky)
//                           wtex= ftex= ctex= wmesh=name[,turn,roll,pitch,dx,dy,dz] fmesh=
//   [script X] [search X]   cell / search script of every cell drawn as X
//   [events N]              scripts/scr_N.txt: "type, a, b" a line
//   [choice name]           scripts/name.txt, a choice script
//   [sprites]               N name=.. cell=X,Y|@L pos=x,y,z z=.. size=w,h dir=x,y fixed hidden
//
// "#", ".", "+" and "$" are wall, floor, door and chest without a legend line.
// In script, event and choice text {L} stands for "x,y" of the one cell drawn
// as L, {L.x} and {L.y} for one coordinate; in legend values @L does the same.
// Lines starting with "//" are comments.
//
// Anything that stands on the floor (all but bones, mushrooms, webs, banners
// and the start and exit marks) stands on a cell the player cannot enter, or
// against a wall at least 7 units from the way between the centres of cells he
// can; a cell's own sprite fills the cell, so it only goes on a closed one.
#include <QChar>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace pack {

struct CellSpec {
    int line = 0;
    bool wall = false, passable = false, floor = false, ceil = false, door = false, chest = false;
    int power = 0;
    QString sprite = QStringLiteral("0");
    int textid = -1;
    bool trap = false;
    int traptype = 0, doorno = 0, chestno = 0;
    bool start = false, exit = false;
    int facing = 0;
    QString wco, fco, cco, wmo, fmo;
    bool mesh = false;
    int ta = 0, ra = 0, pa = 0, dx = 0, dy = 0, dz = 0;
};

struct SpriteSpec {
    int line = 0, n = 0;
    QString name;
    int x = 0, y = 0, z = 10, w = 20, h = 20;
    double dirx = 0, diry = 0;
    bool enabled = true, fixed = false;
};

struct TextBlock {
    int line = 0;
    QString key; // label symbol, list number or choice script name
    QString text;
};

struct LevelSource {
    QString file;
    QString mapid;
    int envir = 0, skybox = 0;
    bool hasLight = false;
    int light[6] = {50, 1, 1, 255, 127, 0};
    bool hasMonsters = false;
    QList<int> monsters;
    int dw = 0, dh = 0;
    QStringList grid;
    std::map<QChar, CellSpec> legend;
    std::map<QChar, std::vector<QPoint>> where;
    std::vector<TextBlock> scripts, searches, eventLists, choices;
    std::vector<SpriteSpec> sprites;
    QPoint start{-1, -1}, exit{-1, -1};
    int facing = 0;

    const CellSpec& at(int x, int y) const { return legend.at(grid[y][x]); }
};

// Parses and checks the form (not the ids, which need the content tables).
// Errors name the file and the line.
LevelSource parseLevelSource(const QString& file);

// Puts the level into the game state (cells, free sprites, header, monster list).
void applyLevel(const LevelSource& src);

} // namespace pack
