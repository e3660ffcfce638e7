#pragma once
// The map editor's top-down picture of the level: a work image at 20 pixels a
// cell, x to the right and y upwards as the player turns, shown twice
// enlarged from the view origin over a silver ground. The view origin counts
// columns from the left and picture rows from the top.
#include <QImage>
#include <QPoint>

namespace mf {

constexpr int kMapCellPixels = 20;  // work image: one pixel per world unit
constexpr int kMapViewCellPixels = 40; // picture: the work image twice enlarged

// The cell under a picture pixel for the view origin: Round(p/40 + origin - 0.5)
// with halves to even, so a pixel on a border goes to the even column or row.
int mapPointerCell(int pixel, int origin);
// The level row under a picture pixel row: the picture has y upwards, so the
// top row shows the level's last row (dh) when the origin is 0.
int mapPointerRow(int pixel, int origin);

// Draws the level in memory into work, resized to (dw+1)*20 x (dh+1)*20 only
// when the size changed (the image is reused from one refresh to the next).
// Sizes are taken clamped to the grid.
void drawMapWork(QImage& work, bool showMarks);

// Fills view (kept at its size) silver with a black outline, then copies the
// part of work from cell (cx, cy) onward enlarged twice; beyond the work
// image's edge the silver stays.
void drawMapView(QImage& view, const QImage& work, int cx, int cy);

// Both steps for a picture of size (w, h), as the editor's refresh does.
void RenderMap(QImage& work, QImage& view, int w, int h, bool showMarks);

} // namespace mf
