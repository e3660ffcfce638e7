#pragma once
// Shared pieces of the media generator: the job list, the texture writer and
// the painting helpers every drawing file uses.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace pack::media {

// Where a texture goes: once into each quality folder (hq as drawn, lq at half
// size), or once at a plain path under textures/.
enum class Where { Quality, Plain };

struct TexJob {
    QString rel;               // path under textures/ (or textures/<qs>/), with extension
    Where where;
    std::function<QImage()> make;
};

// A file written by code other than a texture (meshes, sounds, music, text).
struct FileJob {
    QString what;
    std::function<void()> run;
};

struct Jobs {
    QString out;               // the game folder
    std::vector<TexJob> tex;
    std::vector<FileJob> files;
    QStringList spriteList;    // textures/spritelist.txt, in order
    QStringList uiList;        // textures/uilist.txt, in order
    QStringList soundList;     // sounds/audio/soundlist.txt
    QStringList musicList;     // sounds/music/musiclist.txt

    void quality(const QString& rel, std::function<QImage()> make) { tex.push_back({rel, Where::Quality, std::move(make)}); }
    void plain(const QString& rel, std::function<QImage()> make) { tex.push_back({rel, Where::Plain, std::move(make)}); }
    void file(const QString& what, std::function<void()> run) { files.push_back({what, std::move(run)}); }
};

// Picture table (content/media/pictures.txt): which motif each numbered item,
// monster, card and perk picture shows.
struct Motif {
    int id = 0;
    QString motif;
    int hue = -1;              // -1: the motif's own colour
};
struct PictureTable {
    std::vector<Motif> items, monsters, cards, perks;
};
PictureTable readPictureTable(const QString& file);

// Families: each adds its jobs (and list entries).
void addWorld(Jobs& j);        // empty, environment sets, sky boxes, load screens, pictures, glow, splash
void addSprites(Jobs& j);
void addInterface(Jobs& j);    // interface textures, effect icons, perk icons
void addThings(Jobs& j, const PictureTable& t); // items, monsters, cards
void addPerkIcons(Jobs& j, const std::vector<Motif>& perks);
void addPortraits(Jobs& j);    // bodies, wings, bodypartdata
void addMeshes(Jobs& j);
void addSounds(Jobs& j);
void addMusic(Jobs& j);

// The badge of effect type 1..22.
QImage effectIcon(int type);

// Runs the work items on all cores; rethrows the first failure.
void runParallel(std::vector<std::function<void()>>& work);

// Environment set s, variant v (wall, floor, ceiling, doors, chests, torch wall).
QImage envTexture(int set, int variant, int size);

// Emblems drawn into box (symbols.cpp): sword, bow, shield, potion, flame...
void drawSymbol(QPainter& p, const QString& name, const QRectF& box, QColor col);
bool isSymbol(const QString& name);

// Writing.
void writeTga(const QString& path, const QImage& img);
void writeImage(const QString& path, const QImage& img); // by extension: tga, png, jpg
void writeText(const QString& path, const QStringList& lines); // CR LF between lines, none after the last
void ensureDir(const QString& dir);

// ---- painting helpers (art.cpp) ----
QImage canvas(int w, int h, QColor fill = Qt::transparent);
QColor mix(const QColor& a, const QColor& b, double t);
QColor shade(const QColor& c, double f); // f < 1 darker, > 1 lighter
QColor withAlpha(QColor c, int a);
QColor hueShift(const QColor& c, int hue); // replaces the hue, keeps saturation and value

uint32_t hash32(uint32_t x);
uint32_t hash2(int x, int y, uint32_t seed);
double rnd01(uint32_t& state);            // advances state
// Tileable value noise: period in lattice cells; x, y in lattice units.
double vnoise(double x, double y, int period, uint32_t seed);
double vnoise2(double x, double y, int px, int py, uint32_t seed); // separate periods per axis
// Tileable fractal noise over [0,1)^2 of the image: base period, octaves.
double fbm(double u, double v, int period, int octaves, uint32_t seed);

// Per-pixel operations.
void addGrain(QImage& img, double amount, uint32_t seed);
void vignette(QImage& img, double strength);
void multiplyNoise(QImage& img, int period, int octaves, double amount, uint32_t seed);

QFont titleFont(int pixelSize, bool bold = true);
QPainterPath starPath(QPointF c, double r1, double r2, int points, double rot = 0);
void glow(QPainter& p, QPointF c, double r, QColor col);
// Fills path with tex tiled from the origin, shaded as lit from the upper left.
void fillTextured(QPainter& p, const QPainterPath& path, const QImage& tex, double light = 1);
void groundShadow(QPainter& p, QPointF c, double rx, double ry);
// A gold (or given colour) bevelled frame inside rect.
void frame(QPainter& p, const QRectF& r, double width, QColor base);

} // namespace pack::media
