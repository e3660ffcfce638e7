#pragma once
// The picture of the explored level in the lower left corner.
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mf {

namespace scene {
class Material;
}
struct GameState;

// Brings the level picture up to date and gives it to the minimap sprite.
void WorkOnMinimap();
// Tick section 7: shows or hides the minimap, and while shown updates and
// places it.
void LayoutMinimap();

// The map-picture window as the game sees it: a seam, since the window is the
// app's; the application binds it.
struct MapPictureSink {
    // The size of the window's picture while the window is visible, else empty.
    std::function<QSize()> visibleSize;
    // The level picture, already stretched to that size.
    std::function<void(const QImage&)> show;
};
MapPictureSink& mapPictureSink();

// The level picture (`mmap`, 20 pixels a cell) and the square shown on the
// sprite (`mmshow`, the image of material()). The level is seen from above as
// in the map editor, x to the right and y upwards, so that left in the view is
// left on the picture: cell (i, j) is column i and row j from the bottom.
// Both are kept between frames: each update compares what they show with the
// game and redraws only the squares that changed, so a kept picture always
// equals one drawn afresh.
class MinimapPicture {
public:
    MinimapPicture();
    // True when anything was redrawn.
    bool update(const GameState& g, int secretWallPerks);
    const QImage& mmap() const { return mmap_; }
    const std::shared_ptr<scene::Material>& material() const { return material_; }

    // The colour a cell's square is filled with (its outline is black).
    enum Colour : uint8_t { Black, White, Purple, Gray, Yellow, Teal };

private:
    int index(int i, int j) const { return i * ch_ + j; }
    int rowOf(int j) const { return ch_ - 1 - j; } // counted from the top
    void rebuild(const GameState& g);
    Colour colourOf(int i, int j) const;
    void drawSquare(int i, int j);
    void showPart(const QRect& squares);

    int cw_ = 0, ch_ = 0; // cells across and up
    int perks_ = 0;
    int plx_ = 0, ply_ = 0;
    std::vector<uint8_t> input_;  // per cell: visited and the four flags, as last shown
    std::vector<Colour> colour_;  // per cell, as last drawn
    std::vector<int> changed_;    // scratch: cells whose input changed
    std::vector<uint8_t> recolour_; // scratch: cells to look at again
    QImage mmap_;
    // Where mmap lands in the square: its first pixel and, per pixel of mmap,
    // the first pixel of the square that shows it (one more at the end).
    QPoint dest_;
    std::vector<int> firstX_, firstY_;
    std::vector<int> fromX_, fromY_; // per pixel of the picture in the square: the pixel of mmap
    std::shared_ptr<scene::Material> material_;
};

// `src` stretched to `size`, each pixel taken from the nearest source pixel.
QImage stretchNearest(const QImage& src, QSize size);

} // namespace mf
