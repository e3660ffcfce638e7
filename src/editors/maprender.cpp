#include "editors/maprender.h"

#include "core/gamestate.h"
#include "core/numbers.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>

namespace mf {

namespace {

// The window library's named colours the picture uses.
const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kGray(128, 128, 128), kYellow(255, 255, 0),
    kPurple(128, 0, 128), kTeal(0, 128, 128), kRed(255, 0, 0), kLime(0, 255, 0), kMaroon(128, 0, 0),
    kOlive(128, 128, 0), kFuchsia(255, 0, 255), kSilver(192, 192, 192);

// A corner given by the level's data (a teleport target, a sprite's size):
// far-off values are held to a range the painter can take.
int held(int64_t v)
{
    constexpr int64_t limit = 1 << 20;
    return int(std::clamp<int64_t>(v, -limit, limit));
}

bool inGrid(int v, int last) { return v >= 0 && v <= last; }

// The window library's rectangles and ellipses leave out their right and
// bottom edge.
QRect box(int x1, int y1, int x2, int y2) { return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1); }

QPen pen(const QColor& c, int width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen p(c, width, style);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// A cell as the picture shows it, apart from the selection and the player:
// its box, sprite dot and marks. There are few different looks, so each is
// drawn once and copied; the hatch keeps its place on the 8-pixel pattern grid
// through the cell's column and row parity (cells are 20 pixels apart).
const QImage& cellStamp(const lcell& c, bool showMarks, int oddX, int oddY)
{
    static std::array<QImage, 512> stamps;
    const int fill = c.door ? 3 : c.chest ? 2 : c.wall ? 0 : 1;
    const bool sprite = c.spritename != QLatin1String("0");
    const bool floor = showMarks && c.floor, trap = showMarks && c.trap, ceil = showMarks && c.ceil;
    const int key = fill | c.passable << 2 | sprite << 3 | floor << 4 | trap << 5 | ceil << 6 | oddX << 7 |
                    oddY << 8;
    QImage& s = stamps[size_t(key)];
    if (!s.isNull())
        return s;
    s = QImage(kMapCellPixels, kMapCellPixels, QImage::Format_RGB32);
    s.fill(kWhite);
    QPainter p(&s);
    p.setBrushOrigin(-4 * oddX, -4 * oddY);
    const QColor fills[] = {kBlack, kGray, kYellow, kPurple};
    p.setPen(pen(kBlack, 1));
    p.setBrush(QBrush(fills[fill], c.passable ? Qt::FDiagPattern : Qt::SolidPattern));
    p.drawRect(box(0, 0, 20, 20));
    if (sprite) {
        p.setBrush(kTeal);
        p.drawEllipse(box(6, 6, 14, 14));
    }
    if (floor) {
        p.setBrush(kRed);
        p.drawEllipse(box(3, 13, 7, 17));
    }
    if (trap) {
        p.setBrush(kYellow);
        p.drawEllipse(box(13, 13, 17, 17));
    }
    if (ceil) {
        p.setBrush(kLime);
        p.drawEllipse(box(3, 3, 7, 7));
    }
    return s;
}

} // namespace

int mapPointerCell(int pixel, int origin)
{
    return dround((real(pixel) + 40.0L * real(origin)) / 40.0L - 0.5L);
}

int mapPointerRow(int pixel, int origin) { return std::clamp(G().dh, 0, 100) - mapPointerCell(pixel, origin); }

void drawMapWork(QImage& work, bool showMarks)
{
    const GameState& g = G();
    const int dw = std::clamp(g.dw, 0, 100), dh = std::clamp(g.dh, 0, 100);
    const QSize size((dw + 1) * kMapCellPixels, (dh + 1) * kMapCellPixels);
    if (work.size() != size || work.format() != QImage::Format_RGB32)
        work = QImage(size, QImage::Format_RGB32);
    // No clearing: the cells cover the whole image.

    // The picture is the level seen from above as the player knows it: x to
    // the right and y upwards (turning right from +x faces -y), so cell row y
    // lies dh - y rows from the top. A world point (wx, wy) is at pixel
    // (wx + 10, 20 dh + 10 - wy), a cell's centre 10 pixels into its square.
    const auto top = [dh](int y) { return (dh - y) * kMapCellPixels; };
    const auto pixelY = [dh](int64_t wy) { return held(int64_t(dh) * kMapCellPixels + 10 - wy); };

    // The cells are copied in, row by row of pixels; the selection and the
    // player's facing are drawn over them.
    uchar* const bits = work.bits();
    const qsizetype stride = work.bytesPerLine();
    for (int x = 0; x <= dw; ++x)
        for (int y = 0; y <= dh; ++y) {
            const QImage& s = cellStamp(g.cells[x][y], showMarks, x % 2, (dh - y) % 2);
            const uchar* from = s.constBits();
            uchar* to = bits + stride * top(y) + x * kMapCellPixels * 4;
            for (int r = 0; r < kMapCellPixels; ++r, from += s.bytesPerLine(), to += stride)
                std::memcpy(to, from, kMapCellPixels * 4);
        }

    QPainter p(&work);
    if (inGrid(g.wcx, dw) && inGrid(g.wcy, dh)) {
        const int px = g.wcx * kMapCellPixels, py = top(g.wcy);
        p.setPen(pen(kBlack, 5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box(px, py, px + 20, py + 20));
    }
    if (inGrid(g.plx, dw) && inGrid(g.ply, dh)) {
        const int px = g.plx * kMapCellPixels, py = top(g.ply);
        QPen facing(kRed, 4);
        facing.setCapStyle(Qt::RoundCap);
        p.setPen(facing);
        p.drawLine(px + 10, py + 10, held(px + 10 + 10 * int64_t(g.cdx)), held(py + 10 - 10 * int64_t(g.cdy)));
    }

    // Teleport links over the cells.
    p.setBrush(Qt::NoBrush);
    for (int x = 0; x <= dw; ++x) {
        for (int y = 0; y <= dh; ++y) {
            const lcell& c = g.cells[x][y];
            if (!c.trap || c.traptype != 8)
                continue;
            const int tx = held(20 * int64_t(c.doorno) + 10), ty = pixelY(20 * int64_t(c.chestno));
            p.setPen(pen(kMaroon, 2, Qt::DashDotLine));
            p.drawLine(x * kMapCellPixels + 10, top(y) + 10, tx, ty);
            p.setPen(pen(kMaroon, 1));
            p.drawEllipse(box(tx - 2, ty - 2, tx + 2, ty + 2));
        }
    }

    for (int n = 0; n <= 200; ++n) {
        const freesprite& s = g.gfreesprite[n];
        if (!s.enabled)
            continue;
        const QColor colour = n == g.fsw ? kOlive : kLime;
        p.setPen(pen(colour, 1));
        p.setBrush(QBrush(kFuchsia, Qt::FDiagPattern));
        const real x = s.x, y = real(dh) * kMapCellPixels - s.y, hw = real(s.w) / 2.0L, hh = real(s.h) / 2.0L;
        p.drawEllipse(box(held(dround(x - hw + 10.0L)), held(dround(y - hh + 10.0L)), held(dround(x + hw + 10.0L)),
                          held(dround(y + hh + 10.0L))));
        if (s.fixed) {
            QPen line(colour, 4);
            line.setCapStyle(Qt::RoundCap);
            p.setPen(line);
            p.drawLine(held(int64_t(s.x) + 10), pixelY(s.y),
                       held(int64_t(s.x) + 10 + 10 * int64_t(dround(s.dirx))),
                       pixelY(int64_t(s.y) + 10 * int64_t(dround(s.diry))));
        }
    }
}

void drawMapView(QImage& view, const QImage& work, int cx, int cy)
{
    const int w = view.width(), h = view.height();
    if (w <= 0 || h <= 0)
        return;
    QPainter p(&view);
    p.setPen(pen(kBlack, 1));
    p.setBrush(kSilver);
    p.drawRect(box(0, 0, w, h));

    const int x0 = held(int64_t(cx) * kMapCellPixels), y0 = held(int64_t(cy) * kMapCellPixels);
    const int sw = dround(real(w) / 2.0L), sh = dround(real(h) / 2.0L);
    if (sw <= 0 || sh <= 0)
        return;
    const QRect src = QRect(x0, y0, sw, sh).intersected(work.rect());
    if (src.isEmpty())
        return;
    // The part inside the work image keeps its place in the stretched copy.
    const real kx = real(w) / real(sw), ky = real(h) / real(sh);
    const int tx1 = dround(real(src.left() - x0) * kx), ty1 = dround(real(src.top() - y0) * ky);
    const int tx2 = dround(real(src.right() + 1 - x0) * kx), ty2 = dround(real(src.bottom() + 1 - y0) * ky);
    p.drawImage(QRect(tx1, ty1, tx2 - tx1, ty2 - ty1), work, src);
}

void RenderMap(QImage& work, QImage& view, int w, int h, bool showMarks)
{
    const QSize size(std::max(w, 0), std::max(h, 0));
    if (view.size() != size || view.format() != QImage::Format_RGB32)
        view = QImage(size, QImage::Format_RGB32);
    drawMapWork(work, showMarks);
    drawMapView(view, work, G().cx, G().cy);
}

} // namespace mf
