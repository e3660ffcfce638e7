/*
 * Draws the minimap: an image of the explored level at 20 pixels a cell, scaled into a square
 * texture for the HUD sprite and stretched for the map-picture window. MinimapPicture keeps each
 * cell's flags and colour as last drawn. Its update() rebuilds everything when the level size
 * changes. Otherwise it compares the flags, rechecks the neighbourhoods of changed cells and the
 * player's old and new cells, and uploads only the bounding rectangle of the redrawn squares.
 * WorkOnMinimap binds the picture's material to the sprite and feeds the window sink;
 * LayoutMinimap shows, updates and places the sprite.
 */
#include "game/minimap.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "platform/scene/material.h"
#include "rules/battle.h"
#include "ui/hud.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace mf {

namespace {

const int kSquare = 20; // pixels a cell

// Bit flags of a cell, packed into one byte of input_ so that a change shows as an unequal byte.
enum : uint8_t { Visited = 1, Passable = 2, Wall = 4, Door = 8, Chest = 16 };

// A pixel of an RGBA8888 image as it lies in memory.
uint32_t rgba(uint8_t r, uint8_t g, uint8_t b)
{
    // Laying the bytes out as R, G, B, A in memory matches Format_RGBA8888 on any byte order,
    // which a shifted integer would not.
    const uint8_t bytes[4] = {r, g, b, 255};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

const uint32_t kBlack = rgba(0, 0, 0);
const uint32_t kWhite = rgba(255, 255, 255);
const uint32_t kLime = rgba(0, 255, 0);
const uint32_t kRed = rgba(255, 0, 0);

uint32_t brush(MinimapPicture::Colour c)
{
    // Indexed by Colour, in its declared order Black, White, Purple, Gray, Yellow, Teal.
    static const std::array<uint32_t, 6> colours = {kBlack, kWhite, rgba(128, 0, 128), rgba(128, 128, 128),
                                                    rgba(255, 255, 0), rgba(0, 128, 128)};
    return colours[c];
}

// The player's ellipse inscribed in a square: 0 outside, 1 outline, 2 fill.
// Measured from pixel centres, so it is the same on every square.
const std::array<std::array<uint8_t, kSquare>, kSquare>& ellipseMask()
{
    static const auto mask = [] {
        std::array<std::array<uint8_t, kSquare>, kSquare> m{};
        const real r = real(kSquare) / 2;
        for (int y = 0; y < kSquare; ++y)
            for (int x = 0; x < kSquare; ++x) {
                const real dx = real(x) + real(0.5L) - r, dy = real(y) + real(0.5L) - r;
                const real d2 = dx * dx + dy * dy;
                // r is 10. A pixel is outline when its centre is farther than 9 but within 10, and
                // fill when within 9. Pixel (0, 10): dx = -9.5, dy = 0.5, d2 = 90.5, which lies
                // between 81 and 100, so it is outline.
                m[size_t(y)][size_t(x)] = d2 > r * r ? 0 : d2 > (r - 1) * (r - 1) ? 1 : 2;
            }
        return m;
    }();
    return mask;
}

// The source pixel that destination pixel x of `dst` shows, out of `src`
// pixels: the one under its centre.
int nearest(int x, int src, int dst) { return int((int64_t(2 * x + 1) * src) / (int64_t(2) * dst)); }

uint32_t* row(QImage& img, int y) { return reinterpret_cast<uint32_t*>(img.scanLine(y)); }
const uint32_t* row(const QImage& img, int y) { return reinterpret_cast<const uint32_t*>(img.constScanLine(y)); }

// Cells along one side: d clamped to 0..100, plus one, so 1..101 cells. A dw of 30 gives 31
// columns.
int cellsAcross(int d) { return std::clamp(d, 0, 100) + 1; }

uint8_t inputOf(const GameState& g, int i, int j)
{
    const lcell& c = g.cells[i][j];
    return uint8_t((g.minimapc[i][j] ? Visited : 0) | (c.passable ? Passable : 0) | (c.wall ? Wall : 0) |
                   (c.door ? Door : 0) | (c.chest ? Chest : 0));
}

} // namespace

QImage stretchNearest(const QImage& src, QSize size)
{
    QImage out(size, QImage::Format_RGBA8888);
    // The result is always RGBA8888; with a null source or an empty size it is returned without
    // drawing.
    if (out.isNull() || src.isNull())
        return out;
    const QImage in = src.convertToFormat(QImage::Format_RGBA8888);
    // The source column of each destination column is computed once and reused on every row.
    std::vector<int> fromX(size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        fromX[size_t(x)] = nearest(x, in.width(), size.width());
    for (int y = 0; y < size.height(); ++y) {
        const uint32_t* s = row(in, nearest(y, in.height(), size.height()));
        uint32_t* d = row(out, y);
        for (int x = 0; x < size.width(); ++x)
            d[x] = s[fromX[size_t(x)]];
    }
    return out;
}

MinimapPicture::MinimapPicture() : material_(std::make_shared<scene::Material>(QStringLiteral("minimap")))
{
    // The picture shows in its own colours.
    material_->setEmission(1.0f);
}

MinimapPicture::Colour MinimapPicture::colourOf(int i, int j) const
{
    // A square is drawn once a cell of its 3 x 3 neighbourhood has been visited.
    bool explored = false;
    // The inner break leaves the row, and the outer loop's explored test then ends the search.
    for (int a = std::max(0, i - 1); a <= std::min(cw_ - 1, i + 1) && !explored; ++a)
        for (int b = std::max(0, j - 1); b <= std::min(ch_ - 1, j + 1); ++b)
            if (input_[size_t(index(a, b))] & Visited) {
                explored = true;
                break;
            }
    if (!explored)
        return Black;
    const uint8_t c = input_[size_t(index(i, j))];
    const bool passable = c & Passable, wall = c & Wall;
    Colour k = Black; // a cell of no kind below stays black
    // Later tests override earlier ones. For a cell that is not open floor, chest wins over wall
    // and wall over door. With perks a passable wall is teal, and any visited passable cell ends
    // white, teal or not.
    if (passable && !wall) {
        k = White;
    } else {
        if (c & Door)
            k = Purple;
        if (wall)
            k = Gray;
        if (c & Chest)
            k = Yellow;
    }
    if (perks_ > 0 && passable && wall)
        k = Teal;
    if ((c & Visited) && passable)
        k = White;
    return k;
}

// The whole square of a cell: black outline, brush inside, the player over it.
void MinimapPicture::drawSquare(int i, int j)
{
    // Reads the stored colour, so colour_ must be set before a square is drawn.
    const uint32_t fill = brush(colour_[size_t(index(i, j))]);
    const bool player = i == plx_ && j == ply_;
    const auto& mask = ellipseMask();
    for (int y = 0; y < kSquare; ++y) {
        // rowOf flips j, which counts from the bottom. With 31 rows, j = 0 fills pixel rows
        // 600..619 of mmap.
        uint32_t* d = row(mmap_, kSquare * rowOf(j) + y) + kSquare * i;
        const bool edgeRow = y == 0 || y == kSquare - 1;
        for (int x = 0; x < kSquare; ++x)
            d[x] = edgeRow || x == 0 || x == kSquare - 1 ? kBlack : fill;
        // The player's ellipse is drawn over the fill: a lime outline with a red inside.
        if (player)
            for (int x = 0; x < kSquare; ++x) {
                const uint8_t m = mask[size_t(y)][size_t(x)];
                if (m)
                    d[x] = m == 1 ? kLime : kRed;
            }
    }
}

// Copies the squares of a rectangle of columns and rows (from the top) from
// mmap into the shown square.
void MinimapPicture::showPart(const QRect& squares)
{
    // firstX_ and firstY_ give the first square pixel that shows an mmap pixel. Squares 2..3 cover
    // mmap columns 40..79, so x0 = firstX_[40] and x1 = firstX_[80] bound exactly the square
    // pixels taken from them.
    const int x0 = firstX_[size_t(kSquare * squares.left())];
    const int x1 = firstX_[size_t(kSquare * (squares.right() + 1))];
    const int y0 = firstY_[size_t(kSquare * squares.top())];
    const int y1 = firstY_[size_t(kSquare * (squares.bottom() + 1))];
    // When downscaling drops every pixel of the rectangle, nothing is uploaded.
    if (x1 <= x0 || y1 <= y0)
        return;
    QImage part(x1 - x0, y1 - y0, QImage::Format_RGBA8888);
    for (int y = y0; y < y1; ++y) {
        const uint32_t* s = row(static_cast<const QImage&>(mmap_), fromY_[size_t(y)]);
        uint32_t* d = row(part, y - y0);
        for (int x = x0; x < x1; ++x)
            d[x - x0] = s[fromX_[size_t(x)]];
    }
    // Only this sub-rectangle of the material's image is replaced, at its place inside the square.
    material_->setImagePart(dest_ + QPoint(x0, y0), part);
}

void MinimapPicture::rebuild(const GameState& g)
{
    cw_ = cellsAcross(g.dw);
    ch_ = cellsAcross(g.dh);
    const size_t n = size_t(cw_) * size_t(ch_);
    input_.assign(n, 0);
    colour_.assign(n, Black);
    recolour_.assign(n, 0);
    // All input is read before any colour, since a colour depends on the neighbours' visited
    // flags.
    for (int i = 0; i < cw_; ++i)
        for (int j = 0; j < ch_; ++j)
            input_[size_t(index(i, j))] = inputOf(g, i, j);
    for (int i = 0; i < cw_; ++i)
        for (int j = 0; j < ch_; ++j)
            colour_[size_t(index(i, j))] = colourOf(i, j);

    mmap_ = QImage(kSquare * cw_, kSquare * ch_, QImage::Format_RGBA8888);
    for (int i = 0; i < cw_; ++i)
        for (int j = 0; j < ch_; ++j)
            drawSquare(i, j);

    // The square: black inside a white outline, the level picture centred in
    // it and kept inside the outline.
    const int W = mmap_.width(), H = mmap_.height();
    // The square's side is the longer image side, and dest_ leaves a 1-pixel border for the white
    // outline. For 31 x 21 cells: W = 620, H = 420, side 620, dest_ (1, 101), and the picture is
    // 618 x 418 pixels.
    const int side = std::max(W, H);
    const int c = dround(real(side) / 2);
    const int hw = dround(real(W) / 2), hh = dround(real(H) / 2);
    dest_ = QPoint(c - hw + 1, c - hh + 1);
    const int dw = 2 * hw - 2, dh = 2 * hh - 2;
    fromX_.resize(size_t(dw));
    fromY_.resize(size_t(dh));
    for (int x = 0; x < dw; ++x)
        fromX_[size_t(x)] = nearest(x, W, dw);
    for (int y = 0; y < dh; ++y)
        fromY_[size_t(y)] = nearest(y, H, dh);
    auto firsts = [](const std::vector<int>& from, int srcLen, std::vector<int>& first) {
        // first[s] becomes the lowest destination pixel that shows source pixel s, with
        // first[srcLen] marking the end. Filling from the right lets the smallest x win.
        first.assign(size_t(srcLen) + 1, int(from.size()));
        for (int x = int(from.size()) - 1; x >= 0; --x)
            first[size_t(from[size_t(x)])] = x;
        // Source pixels no destination pixel shows start where the next one does.
        for (int s = srcLen - 1; s >= 0; --s)
            first[size_t(s)] = std::min(first[size_t(s)], first[size_t(s) + 1]);
    };
    firsts(fromX_, W, firstX_);
    firsts(fromY_, H, firstY_);

    QImage show(side, side, QImage::Format_RGBA8888);
    show.fill(Qt::black);
    for (int x = 0; x < side; ++x)
        row(show, 0)[x] = row(show, side - 1)[x] = kWhite;
    for (int y = 0; y < side; ++y)
        row(show, y)[0] = row(show, y)[side - 1] = kWhite;
    for (int y = 0; y < dh; ++y) {
        const uint32_t* s = row(static_cast<const QImage&>(mmap_), fromY_[size_t(y)]);
        uint32_t* d = row(show, dest_.y() + y) + dest_.x();
        for (int x = 0; x < dw; ++x)
            d[x] = s[fromX_[size_t(x)]];
    }
    material_->setImage(show);
}

bool MinimapPicture::update(const GameState& g, int secretWallPerks)
{
    if (cellsAcross(g.dw) != cw_ || cellsAcross(g.dh) != ch_ || mmap_.isNull()) {
        // A new level size starts over.
        perks_ = secretWallPerks;
        plx_ = g.plx;
        ply_ = g.ply;
        rebuild(g);
        return true;
    }

    // Input is compared cell by cell, and input_ is brought up to date as it goes.
    changed_.clear();
    for (int i = 0; i < cw_; ++i)
        for (int j = 0; j < ch_; ++j) {
            const uint8_t now = inputOf(g, i, j);
            uint8_t& was = input_[size_t(index(i, j))];
            if (now != was) {
                was = now;
                changed_.push_back(index(i, j));
            }
        }
    const bool perksChanged = secretWallPerks != perks_;
    perks_ = secretWallPerks;
    const int oldX = plx_, oldY = ply_;
    plx_ = g.plx;
    ply_ = g.ply;
    const bool moved = oldX != plx_ || oldY != ply_;
    if (changed_.empty() && !perksChanged && !moved)
        return false;

    // A cell's input changes its own colour and, through visiting, its neighbours'.
    if (perksChanged) {
        // A change in perks can alter any passable wall's colour, so every cell is checked again.
        std::fill(recolour_.begin(), recolour_.end(), uint8_t(1));
    } else {
        for (int k : changed_) {
            // index is i * ch_ + j, so the quotient and remainder by ch_ give back i and j.
            const int i = k / ch_, j = k % ch_;
            for (int a = std::max(0, i - 1); a <= std::min(cw_ - 1, i + 1); ++a)
                for (int b = std::max(0, j - 1); b <= std::min(ch_ - 1, j + 1); ++b)
                    recolour_[size_t(index(a, b))] = 1;
        }
    }
    auto inLevel = [this](int i, int j) { return i >= 0 && i < cw_ && j >= 0 && j < ch_; };
    if (moved) {
        // Mark 2 forces a redraw even when the colour is unchanged, so the ellipse leaves the old
        // square and appears on the new one.
        if (inLevel(oldX, oldY))
            recolour_[size_t(index(oldX, oldY))] = 2;
        if (inLevel(plx_, ply_))
            recolour_[size_t(index(plx_, ply_))] = 2;
    }

    // Bounding box of the redrawn squares, in columns and in rows from the top. Unchanged squares
    // inside it are copied again as they are.
    int left = cw_, top = ch_, right = -1, bottom = -1;
    for (int i = 0; i < cw_; ++i)
        for (int j = 0; j < ch_; ++j) {
            uint8_t& mark = recolour_[size_t(index(i, j))];
            if (!mark)
                continue;
            const Colour now = colourOf(i, j);
            Colour& was = colour_[size_t(index(i, j))];
            if (now != was || mark == 2) {
                was = now;
                drawSquare(i, j);
                left = std::min(left, i);
                right = std::max(right, i);
                top = std::min(top, rowOf(j));
                bottom = std::max(bottom, rowOf(j));
            }
            mark = 0;
        }
    // Cells were checked but none changed colour, so nothing is uploaded.
    if (right < 0)
        return false;
    showPart(QRect(QPoint(left, top), QPoint(right, bottom)));
    return true;
}

MapPictureSink& mapPictureSink()
{
    static MapPictureSink s;
    return s;
}

namespace {

// The picture behind the minimap sprite, and what the map-picture window
// was last given.
struct Kept {
    std::unique_ptr<MinimapPicture> picture;
    QSize windowSize;
};

Kept& kept()
{
    static Kept k;
    return k;
}

} // namespace

void WorkOnMinimap()
{
    scene::HudSprite* s = hud().minimap;
    if (!s)
        return;
    Kept& k = kept();
    // A sprite that does not show our picture (a new interface) starts over.
    if (!k.picture || s->ownMaterial() != k.picture->material()) {
        k.picture = std::make_unique<MinimapPicture>();
        k.windowSize = QSize();
        s->setOwnMaterial(k.picture->material());
    }
    const GameState& g = G();
    // The perk effect value is compared with the last one, and a change recolours every cell.
    const bool changed = k.picture->update(g, CheckCodedPerkEff(g.player, 9));

    MapPictureSink& sink = mapPictureSink();
    const QSize size = sink.visibleSize ? sink.visibleSize() : QSize();
    // An unbound sink or a hidden window forgets the last size, so the picture is sent again once
    // the window shows.
    if (size.isEmpty() || !sink.show) {
        k.windowSize = QSize();
    } else if (changed || size != k.windowSize) {
        k.windowSize = size;
        sink.show(stretchNearest(k.picture->mmap(), size));
    }
}

void LayoutMinimap()
{
    scene::HudSprite* s = hud().minimap;
    if (!s)
        return;
    const GameState& g = G();
    // The sprite shows only in exploration with the minimap switched on (M).
    const bool on = !g.invmode && !g.mmmode && !g.btlmode && g.showmm;
    if (s->visible() != on)
        s->setVisible(on);
    if (!s->visible())
        return;
    WorkOnMinimap();
    // Placed by its size as it stands, then sized: 200 x 200, 10 pixels from
    // the left and 40 above the bottom.
    s->setCenter(double(real(s->width()) / 2 + 10), double(real(g.scrn.Height) - real(s->height()) / 2 - 40));
    s->setSize(200, 200);
}

} // namespace mf
