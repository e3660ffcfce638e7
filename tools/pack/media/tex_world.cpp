// The world's textures: environment sets, sky boxes, load screens, pictures
// for scripts, the teleport glow, the fallback and the splash.
#include "media.h"

#include <QtMath>
#include <cmath>

namespace pack::media {

namespace {

// These are the parameters for masonry: rows by cols blocks per tile with every other row offset
// by half a block, plus tone, hue, roughness, joint wobble and moss. Sizes marked in pixels are
// for a 256-pixel image and scale with k.
struct Masonry {
    // masonry wraps block indices by these counts before hashing, so the block colours repeat once
    // per tile.
    int rows = 4, cols = 2;
    double mortar = 3;         // pixels at 256
    QColor base{110, 110, 118}, mortarCol{45, 42, 40};
    double var = 0.25;         // block-to-block brightness spread
    double hueVar = 6;         // degrees
    double rough = 0.35;       // surface noise
    double edgeJitter = 2;     // pixels of wobble along the joints
    double moss = 0;           // 0 none .. 1 heavy
    // The seed offsets every noise and hash call, so two sets with the same layout still get
    // different stones.
    uint32_t seed = 1;
};

QImage masonry(int size, const Masonry& m)
{
    QImage img = canvas(size, size);
    // k scales all pixel sizes from the 256 reference: at 128 pixels a 3-pixel mortar joint
    // becomes 1.5.
    double k = size / 256.0;
    double bw = double(size) / m.cols, bh = double(size) / m.rows;
    for (int y = 0; y < size; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size; ++x) {
            double u = double(x) / size, v = double(y) / size;
            // The centred fbm values move the sample point by a fraction of edgeJitter scaled
            // pixels, so the joints wobble instead of running straight.
            double jx = (fbm(u, v, 8, 3, m.seed + 7) - 0.5) * 2 * m.edgeJitter * k;
            double jy = (fbm(u, v, 8, 3, m.seed + 9) - 0.5) * 2 * m.edgeJitter * k;
            double py = y + jy;
            int row = int(std::floor(py / bh));
            // Odd rows shift by half a block for a running bond. The double modulo keeps the
            // parity right when jitter gives row = -1 at the top: with 4 rows, -1 % 4 = -1, plus 4
            // gives 3, which is odd.
            double off = (((row % m.rows) + m.rows) % 2) ? bw / 2 : 0;
            double px = x + jx + off;
            int col = int(std::floor(px / bw));
            double lx = px - col * bw, ly = py - row * bh;
            // Wrapped indices go to the hash, so the block above the top edge (row -1) takes the
            // colours of the last row.
            int rowW = ((row % m.rows) + m.rows) % m.rows, colW = ((col % m.cols) + m.cols) % m.cols;
            uint32_t h = hash2(colW, rowW, m.seed);
            // edge is the distance to the nearest side of the current block; pixels closer than
            // the mortar width to any side become mortar.
            double edge = std::min({lx, bw - lx, ly, bh - ly});
            double n = fbm(u, v, 16, 4, m.seed + 3);
            double mort = m.mortar * k;
            QColor c;
            if (edge < mort) {
                double t = n * 0.6 + 0.7;
                c = shade(m.mortarCol, t);
            } else {
                // The hash's low byte sets the block's brightness: byte 0 gives 1 - var and byte
                // 255 gives 1 + var, for example 0.75 and 1.25 with the default 0.25.
                double tone = 1 + m.var * (((h & 0xFF) / 255.0) - 0.5) * 2;
                QColor b = m.base.toHsv();
                // The next byte turns the hue by up to hueVar degrees either way, and adding 360
                // before the modulo keeps a negative result in range.
                int hue = (b.hsvHue() + int(m.hueVar * ((((h >> 8) & 0xFF) / 255.0) - 0.5) * 2) + 360) % 360;
                b = QColor::fromHsv(hue, b.hsvSaturation(), b.value());
                double surf = 1 + m.rough * (n - 0.5) * 2;
                // Chipped, rounded edges: lit from the top left.
                double bev = 5 * k;
                double light = 1;
                if (lx - mort < bev) light += 0.18 * (1 - (lx - mort) / bev);
                if (ly - mort < bev) light += 0.22 * (1 - (ly - mort) / bev);
                if (bw - lx - mort < bev) light -= 0.22 * (1 - (bw - lx - mort) / bev);
                if (bh - ly - mort < bev) light -= 0.28 * (1 - (bh - ly - mort) / bev);
                c = shade(b, tone * surf * light);
                // Cracks.
                double cr = std::abs(vnoise(u * 24 + (h & 7), v * 24, 24, m.seed + 31) - 0.5);
                if (cr < 0.012)
                    c = shade(c, 0.6);
                if (m.moss > 0) {
                    // Moss favours the top of each block and grows with the moss setting. With
                    // moss 0.8 the term is fbm + 0.25 (1 - ly/bh) - 0.12, so it needs fbm plus the
                    // height term above 0.67.
                    double mo = fbm(u, v, 6, 4, m.seed + 77) + (1 - ly / bh) * 0.25 - (1 - m.moss) * 0.6;
                    if (mo > 0.55) {
                        // Cover ramps in over 1/6 above the 0.55 threshold and is capped at 90%,
                        // so some stone always shows through.
                        double t = std::min(1.0, (mo - 0.55) * 6);
                        QColor g = shade(QColor(62, 96, 38), 0.8 + 0.5 * fbm(u, v, 32, 2, m.seed + 5));
                        c = mix(c, g, t * 0.9);
                    }
                }
            }
            line[x] = c.rgba();
        }
    }
    // Grain is added once the whole image is filled, so it lies over stone and mortar alike.
    addGrain(img, 0.05, m.seed + 99);
    return img;
}

// count is the number of planks across one tile; vertical picks whether they run top to bottom or
// side to side.
struct Planks {
    int count = 4;
    bool vertical = true;
    QColor base{120, 82, 48};
    double var = 0.18;
    uint32_t seed = 5;
    bool nails = true;
};

QImage planks(int size, const Planks& pl)
{
    QImage img = canvas(size, size);
    double k = size / 256.0;
    double pw = double(size) / pl.count;
    for (int y = 0; y < size; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size; ++x) {
            // a is the position across the planks and b the position along them, so one code path
            // serves both directions.
            double a = pl.vertical ? x : y, b = pl.vertical ? y : x;
            // i is the plank's index; its hash sets the plank's tone and moves its grain, so
            // neighbouring planks differ.
            int i = int(a / pw);
            double la = a - i * pw;
            uint32_t h = hash2(i, 0, pl.seed);
            double ua = a / size, ub = b / size;
            // Grain runs along the plank.
            double g = vnoise2(ua * 48 + (h & 15), ub * 3, 48, 3, pl.seed + i) * 0.6 + vnoise2(ua * 96, ub * 6, 96, 6, pl.seed + 17) * 0.4;
            // The sine of the grain value turns it into alternating light and dark rings.
            double rings = 0.5 + 0.5 * std::sin(g * 18);
            double tone = 1 + pl.var * (((h & 0xFF) / 255.0) - 0.5) * 2;
            QColor c = shade(pl.base, tone * (0.78 + 0.3 * rings));
            double e = std::min(la, pw - la);
            // Within 2.2 scaled pixels of a plank's side is the dark gap between planks. Up to 5
            // pixels is a bevel, lighter on the side nearer the plank's start (left or top) and
            // darker on the other side.
            if (e < 2.2 * k)
                c = shade(c, 0.35);
            else if (e < 5 * k)
                c = shade(c, la < pw / 2 ? 1.12 : 0.8);
            // Knots.
            double kn = vnoise(ua * 10, ub * 10, 10, pl.seed + 55);
            if (kn > 0.86)
                c = shade(c, 0.7);
            line[x] = c.rgba();
        }
    }
    if (pl.nails) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Each plank gets two nails, 12% and 88% along its length and centred across its width.
        for (int i = 0; i < pl.count; ++i)
            for (double t : {0.12, 0.88}) {
                double a = (i + 0.5) * pw, b = t * size;
                QPointF c = pl.vertical ? QPointF(a, b) : QPointF(b, a);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(30, 28, 26));
                p.drawEllipse(c, 3.2 * k, 3.2 * k);
                p.setBrush(QColor(120, 118, 112));
                // A smaller, lighter dot offset up and to the left gives each nail head a
                // highlight.
                p.drawEllipse(c - QPointF(0.8 * k, 0.8 * k), 1.4 * k, 1.4 * k);
            }
    }
    addGrain(img, 0.04, pl.seed + 3);
    return img;
}

// Dirt is a noise tone over the base colour. Where a coarser value noise goes above 0.78, a grey
// pebble is mixed in, brighter as the noise rises.
QImage dirt(int size, QColor base, uint32_t seed)
{
    QImage img = canvas(size, size);
    for (int y = 0; y < size; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size; ++x) {
            double u = double(x) / size, v = double(y) / size;
            double n = fbm(u, v, 4, 5, seed);
            double pebble = vnoise(u * 32, v * 32, 32, seed + 9);
            QColor c = shade(base, 0.7 + n * 0.6);
            if (pebble > 0.78)
                c = mix(c, shade(QColor(128, 120, 108), 0.8 + (pebble - 0.78) * 3), 0.8);
            line[x] = c.rgba();
        }
    }
    addGrain(img, 0.07, seed + 1);
    return img;
}

// This is the wall layout for each set: set 0 uses the default proportions, set 1 small bricks
// with thin joints, set 2 five rows of three, and any higher set rough, mossy stone with wide,
// wobbly joints.
Masonry setWall(int set)
{
    Masonry m;
    switch (set) {
    case 0: m.rows = 4; m.cols = 2; m.base = QColor(112, 114, 124); m.seed = 11; break;
    case 1: m.rows = 8; m.cols = 4; m.mortar = 3.5; m.base = QColor(140, 70, 52); m.mortarCol = QColor(70, 62, 55);
            m.var = 0.2; m.rough = 0.25; m.edgeJitter = 1; m.seed = 21; break;
    case 2: m.rows = 5; m.cols = 3; m.base = QColor(104, 92, 78); m.seed = 31; break;
    default: m.rows = 3; m.cols = 2; m.base = QColor(92, 98, 90); m.edgeJitter = 7; m.rough = 0.5; m.moss = 0.8;
             m.mortarCol = QColor(30, 34, 28); m.mortar = 4; m.seed = 41; break;
    }
    return m;
}

QImage wallImage(int set, int size)
{
    if (set == 2) // the mine: timbered walls
        return planks(size, {4, true, QColor(112, 78, 46), 0.2, 33, true});
    return masonry(size, setWall(set));
}

QImage floorImage(int set, int size)
{
    Masonry m;
    switch (set) {
    case 0: m.rows = 3; m.cols = 3; m.base = QColor(96, 94, 98); m.mortar = 3; m.edgeJitter = 3; m.seed = 12; break;
    case 1: m.rows = 4; m.cols = 8; m.base = QColor(120, 64, 50); m.mortarCol = QColor(60, 52, 46); m.edgeJitter = 1; m.seed = 22; break;
    // Set 2's floor is dirt, not stone slabs.
    case 2: return dirt(size, QColor(98, 76, 54), 32);
    default: m.rows = 2; m.cols = 2; m.base = QColor(84, 88, 80); m.moss = 1; m.edgeJitter = 6; m.rough = 0.45; m.seed = 42; break;
    }
    return masonry(size, m);
}

QImage ceilingImage(int set, int size)
{
    switch (set) {
    case 0: {
        Masonry m;
        m.rows = 2; m.cols = 2; m.base = QColor(72, 72, 80); m.seed = 13; m.rough = 0.4;
        return masonry(size, m);
    }
    case 1: return planks(size, {3, false, QColor(70, 48, 32), 0.15, 23, false});
    case 2: {
        QImage img = planks(size, {6, false, QColor(84, 60, 38), 0.25, 34, false});
        QPainter p(&img);
        // A beam across the middle of set 2's plank ceiling covers 42% to 58% of the height, with
        // dark stops at both edges.
        QLinearGradient g(0, size * 0.42, 0, size * 0.58);
        g.setColorAt(0, QColor(40, 28, 18));
        g.setColorAt(0.15, QColor(96, 68, 42));
        g.setColorAt(0.85, QColor(60, 42, 26));
        g.setColorAt(1, QColor(30, 20, 12));
        p.fillRect(QRectF(0, size * 0.42, size, size * 0.16), g);
        return img;
    }
    default: {
        Masonry m;
        m.rows = 2; m.cols = 1; m.base = QColor(66, 70, 66); m.edgeJitter = 12; m.rough = 0.6; m.moss = 0.4; m.seed = 43;
        return masonry(size, m);
    }
    }
}

QColor lockColour(int lock)
{
    // Lock 1 is silver, lock 2 is gold, and anything else is dark iron; door bands, lock plates
    // and their glow take their tint from this.
    return lock == 1 ? QColor(196, 202, 214) : lock == 2 ? QColor(226, 178, 60) : QColor(70, 66, 62);
}

// A whole cell face: the wall around an arched door.
QImage doorImage(int set, int lock, int size)
{
    QImage img = wallImage(set, size);
    double k = size / 256.0;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // In 256-unit terms the door box starts at x = 56, is 144 wide and runs from y = 40 down to
    // 256, so it stands on the bottom edge of the face.
    QRectF door(56 * k, 40 * k, 144 * k, 216 * k);
    QPainterPath arch;
    arch.moveTo(door.left(), door.bottom());
    arch.lineTo(door.left(), door.top() + door.width() / 2);
    // The circle is one door width across, so the straight sides stop half that width below the
    // top. A start of 180 degrees with a sweep of -180 runs from the left side over the top to the
    // right.
    arch.arcTo(QRectF(door.left(), door.top(), door.width(), door.width()), 180, -180);
    arch.lineTo(door.right(), door.bottom());
    arch.closeSubpath();
    // Stone surround.
    QPainterPathStroker st;
    st.setWidth(22 * k);
    // The stroker traces a 22-unit band round the whole arch outline; the planks drawn later
    // inside the clip hide its inner half.
    QPainterPath surround = st.createStroke(arch);
    p.fillPath(surround, QColor(126, 122, 116));
    p.setPen(QPen(QColor(50, 46, 42), 1.5 * k));
    // There are 13 joints at 15-degree steps from 0 to 180. Each runs from 11 units inside the
    // arch's radius to 11 units outside, across the surround band.
    for (int i = 0; i <= 12; ++i) {
        // Voussoir joints radiating from the arch centre.
        double a = M_PI * i / 12;
        QPointF c(door.center().x(), door.top() + door.width() / 2);
        double r = door.width() / 2;
        p.drawLine(QPointF(c.x() - std::cos(a) * (r - 11 * k), c.y() - std::sin(a) * (r - 11 * k)),
                   QPointF(c.x() - std::cos(a) * (r + 11 * k), c.y() - std::sin(a) * (r + 11 * k)));
    }
    // Planks.
    QImage wood = planks(size, {5, true, set == 2 ? QColor(92, 58, 34) : QColor(108, 70, 40), 0.2, uint32_t(60 + set), false});
    p.save();
    // The clip keeps the planks, shadow and iron bands inside the opening; restore lifts it before
    // the outline and the handle are drawn.
    p.setClipPath(arch);
    p.drawImage(0, 0, wood);
    QLinearGradient shadow(door.topLeft(), door.bottomLeft());
    shadow.setColorAt(0, QColor(0, 0, 0, 110));
    shadow.setColorAt(0.3, QColor(0, 0, 0, 20));
    shadow.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(door, shadow);
    // An unlocked door's bands are plain dark iron; a locked door's bands take a dimmed lock
    // colour.
    QColor band = lock == 0 ? QColor(58, 56, 54) : shade(lockColour(lock), 0.75);
    // The two bands sit at 42% and 82% of the door's height. Each is 13 units tall with six studs
    // spaced evenly across it.
    for (double by : {0.42, 0.82}) {
        QRectF b(door.left(), door.top() + door.height() * by, door.width(), 13 * k);
        QLinearGradient bg(b.topLeft(), b.bottomLeft());
        bg.setColorAt(0, shade(band, 1.4));
        bg.setColorAt(1, shade(band, 0.6));
        p.fillRect(b, bg);
        p.setPen(Qt::NoPen);
        p.setBrush(shade(band, 1.6));
        for (int r = 0; r < 6; ++r)
            p.drawEllipse(QPointF(door.left() + (r + 0.5) * door.width() / 6, b.center().y()), 2.2 * k, 2.2 * k);
    }
    p.restore();
    p.setPen(QPen(QColor(30, 24, 20), 3 * k));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arch);
    // Handle and lock.
    QPointF hc(door.right() - 28 * k, door.top() + door.height() * 0.62);
    QColor lc = lockColour(lock);
    if (lock) {
        QRectF plate(hc.x() - 13 * k, hc.y() - 20 * k, 26 * k, 40 * k);
        QLinearGradient lg(plate.topLeft(), plate.bottomRight());
        lg.setColorAt(0, shade(lc, 1.3));
        lg.setColorAt(1, shade(lc, 0.55));
        p.setPen(QPen(shade(lc, 0.4), 1.5 * k));
        p.setBrush(lg);
        p.drawRoundedRect(plate, 4 * k, 4 * k);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(12, 10, 8));
        p.drawEllipse(QPointF(hc.x(), hc.y() - 4 * k), 4 * k, 4 * k);
        p.drawRect(QRectF(hc.x() - 2 * k, hc.y() - 2 * k, 4 * k, 11 * k));
        // A faint glow in the lock's own colour surrounds the plate.
        glow(p, plate.center(), 30 * k, withAlpha(lc, 60));
    } else {
        p.setPen(QPen(QColor(40, 38, 36), 4 * k));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(hc.x(), hc.y() + 8 * k), 9 * k, 9 * k);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 68, 64));
        p.drawEllipse(hc, 5 * k, 5 * k);
    }
    return img;
}

} // namespace

// The fittings' metal: blackened iron on a chest with no lock, so that its
// straps read darker than the wood, and bright, polished silver or gold on a
// locked one, which reads lighter and in its own hue even in the lamp's dim
// warm light.
static QColor chestMetal(int lock)
{
    return lock == 1 ? QColor(176, 194, 232) : lock == 2 ? QColor(214, 142, 22) : QColor(44, 40, 38);
}

// A chest standing on the floor of a transparent square. A locked chest wears
// a padlock on its hasp and a metal rim along the lid; a chest with no lock
// has its hasp hanging loose and no lock at all, as an unlocked door has a
// ring in place of a lock plate.
QImage chestImage(int lock, int size, uint32_t seed)
{
    // Everything is laid out in 256 units scaled by k. The body spans y 160 to 244, and the lid
    // spans 118 to 168, overlapping the body by 8 units.
    QImage img = canvas(size, size);
    double k = size / 256.0;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Shadow on the floor.
    QRadialGradient sh(QPointF(128 * k, 246 * k), 110 * k);
    sh.setColorAt(0, QColor(0, 0, 0, 140));
    sh.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sh);
    // The floor shadow is a flat 110 by 14 ellipse just under the chest's foot.
    p.drawEllipse(QPointF(128 * k, 246 * k), 110 * k, 14 * k);
    QRectF body(40 * k, 160 * k, 176 * k, 84 * k);
    QRectF lid(40 * k, 118 * k, 176 * k, 50 * k);
    // The wood comes from horizontal planks with the seed envTextureRaw gives, 70 + set, and is
    // clipped to the chest's outline below.
    QImage wood = planks(size, {6, false, QColor(116, 72, 38), 0.22, seed, false});
    QPainterPath lidPath;
    lidPath.moveTo(lid.left(), lid.bottom());
    lidPath.lineTo(lid.left(), lid.top() + 22 * k);
    // The control points 6 units above the lid's top make a dome. Its top at mid-width is (22 - 18
    // - 18 + 22) / 8 = 1 unit below lid.top.
    lidPath.cubicTo(lid.left(), lid.top() - 6 * k, lid.right(), lid.top() - 6 * k, lid.right(), lid.top() + 22 * k);
    lidPath.lineTo(lid.right(), lid.bottom());
    lidPath.closeSubpath();
    // all joins the domed lid and the box, so one path serves both as the clip for the wood and as
    // the dark outline.
    QPainterPath all = lidPath;
    all.addRect(body);
    p.save();
    p.setClipPath(all);
    p.drawImage(0, 0, wood);
    QLinearGradient shade1(body.topLeft(), body.bottomLeft());
    shade1.setColorAt(0, QColor(0, 0, 0, 30));
    shade1.setColorAt(1, QColor(0, 0, 0, 120));
    p.fillRect(body, shade1);
    QLinearGradient hl(lid.topLeft(), lid.bottomLeft());
    hl.setColorAt(0, QColor(255, 220, 160, 60));
    hl.setColorAt(1, QColor(0, 0, 0, 40));
    p.fillRect(lid.adjusted(0, -10 * k, 0, 0), hl);
    p.restore();
    p.setPen(QPen(QColor(30, 20, 12), 2.5 * k));
    p.setBrush(Qt::NoBrush);
    p.drawPath(all);
    // A line along the body's top marks the seam between lid and box.
    p.drawLine(QPointF(body.left(), body.top()), QPointF(body.right(), body.top()));

    const QColor metal = chestMetal(lock);
    // Polished metal has a sharp highlight down the middle; iron is dull.
    const double hi = lock ? 1.45 : 1.25, lo = lock ? 0.62 : 0.75;
    // across decides the direction: a rim has a top-to-bottom gradient and 9 rivets along its
    // width, a strap has a left-to-right gradient and 4 rivets down its height.
    auto band = [&](const QRectF& r, bool across) {
        QLinearGradient g(r.topLeft(), across ? r.bottomLeft() : r.topRight());
        g.setColorAt(0, shade(metal, lo));
        g.setColorAt(0.45, shade(metal, hi));
        g.setColorAt(1, shade(metal, lo * 0.85));
        p.setPen(QPen(shade(metal, 0.35), 1.2 * k));
        p.setBrush(g);
        p.drawRect(r);
        // Rivets along the band.
        p.setPen(Qt::NoPen);
        p.setBrush(shade(metal, lock ? 1.6 : 0.55));
        const int n = across ? 9 : 4;
        for (int i = 0; i < n; ++i) {
            const double t = (i + 0.5) / n;
            const QPointF c = across ? QPointF(r.left() + r.width() * t, r.center().y()) : QPointF(r.center().x(), r.top() + r.height() * t);
            p.drawEllipse(c, 1.8 * k, 1.8 * k);
        }
    };
    // The two straps are centred at x = 62 and 194, and they are 18 units wide on a locked chest
    // and 14 on an unlocked one.
    const double strapW = lock ? 18 : 14;
    for (double sx : {62.0, 194.0})
        band(QRectF((sx - strapW / 2) * k, 112 * k, strapW * k, 132 * k), false);
    if (lock) {
        // A rim along the lid's edge and one round the foot.
        band(QRectF(40 * k, 156 * k, 176 * k, 11 * k), true);
        band(QRectF(40 * k, 232 * k, 176 * k, 10 * k), true);
    }
    // Corner fittings.
    for (QPointF c : {QPointF(40, 244), QPointF(216, 244), QPointF(40, 160), QPointF(216, 160)}) {
        p.setBrush(shade(metal, lock ? 1.2 : 0.9));
        p.setPen(QPen(shade(metal, 0.4), 1 * k));
        p.drawRect(QRectF((c.x() - 9) * k, (c.y() - 9) * k, 18 * k, 18 * k));
    }

    // The hasp: an iron tongue from the lid over a staple on the front.
    const QColor iron(44, 40, 38);
    // The hasp is drawn in a frame turned by turn degrees about (128, 150), just above the lid's
    // bottom edge, so a non-zero turn swings the tongue aside.
    auto hasp = [&](double turn) {
        p.save();
        p.translate(128 * k, 150 * k);
        p.rotate(turn);
        QPainterPath tongue;
        tongue.addRoundedRect(QRectF(-8 * k, -4 * k, 16 * k, 40 * k), 4 * k, 4 * k);
        QLinearGradient g(-8 * k, 0, 8 * k, 0);
        const QColor m = lock ? metal : iron;
        g.setColorAt(0, shade(m, 0.7));
        g.setColorAt(0.5, shade(m, hi));
        g.setColorAt(1, shade(m, 0.6));
        p.setPen(QPen(shade(m, 0.35), 1.5 * k));
        p.setBrush(g);
        p.drawPath(tongue);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(10, 8, 6));
        p.drawRoundedRect(QRectF(-3 * k, 22 * k, 6 * k, 10 * k), 2 * k, 2 * k);
        p.restore();
    };
    // An unlocked chest returns early: it shows only the empty staple and a tongue turned 24
    // degrees, with no padlock.
    if (!lock) {
        // Unlatched: the tongue hangs askew beside an empty staple.
        p.setPen(QPen(shade(iron, 1.4), 3 * k));
        p.setBrush(Qt::NoBrush);
        // The staple is the upper half of a small circle, an arc from 0 to 180 degrees.
        p.drawArc(QRectF(121 * k, 178 * k, 14 * k, 14 * k), 0, 180 * 16);
        hasp(24);
        return img;
    }
    hasp(0);
    // The padlock hangs from the staple through the tongue.
    const QPointF lc(128 * k, 204 * k);
    // The padlock's centre is at (128, 204), below the tongue, and the glow is drawn first so the
    // lock sits over it.
    glow(p, lc, 52 * k, withAlpha(shade(metal, 1.3), 90));
    QPainterPath shackle;
    shackle.addEllipse(QRectF(lc.x() - 14 * k, lc.y() - 30 * k, 28 * k, 34 * k));
    QPainterPath inner;
    inner.addEllipse(QRectF(lc.x() - 8 * k, lc.y() - 24 * k, 16 * k, 24 * k));
    p.setPen(QPen(shade(metal, 0.35), 1.5 * k));
    p.setBrush(shade(metal, 1.15));
    // Cutting the inner ellipse out of the outer leaves only the shackle ring, so the lid shows
    // through its middle.
    p.drawPath(shackle.subtracted(inner));
    const QRectF lockBody(lc.x() - 22 * k, lc.y() - 8 * k, 44 * k, 36 * k);
    QLinearGradient lg(lockBody.topLeft(), lockBody.bottomRight());
    lg.setColorAt(0, shade(metal, 1.55));
    lg.setColorAt(0.5, metal);
    lg.setColorAt(1, shade(metal, 0.5));
    p.setPen(QPen(shade(metal, 0.3), 2 * k));
    p.setBrush(lg);
    p.drawRoundedRect(lockBody, 7 * k, 7 * k);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(12, 10, 8));
    p.drawEllipse(QPointF(lc.x(), lc.y() + 5 * k), 4.5 * k, 4.5 * k);
    p.drawRect(QRectF(lc.x() - 2 * k, lc.y() + 7 * k, 4 * k, 12 * k));
    return img;
}

// Variant 9: the set's wall with a lit torch in a sconce, for authored levels.
static QImage torchWall(int set, int size)
{
    // The torch is painted over the set's ordinary wall, so its surface matches variant 0.
    QImage img = wallImage(set, size);
    double k = size / 256.0;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The glow is centred on the flame before the sconce is drawn, so the wall around it looks
    // lit.
    glow(p, QPointF(128 * k, 80 * k), 150 * k, QColor(255, 170, 80, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 44, 40));
    p.drawRect(QRectF(116 * k, 150 * k, 24 * k, 10 * k));
    QPainterPath handle;
    handle.moveTo(120 * k, 100 * k);
    handle.lineTo(136 * k, 100 * k);
    handle.lineTo(132 * k, 156 * k);
    handle.lineTo(124 * k, 156 * k);
    handle.closeSubpath();
    p.setBrush(QColor(84, 56, 32));
    p.drawPath(handle);
    p.setBrush(QColor(60, 56, 52));
    p.drawRect(QRectF(114 * k, 96 * k, 28 * k, 10 * k));
    QPainterPath flame;
    flame.moveTo(128 * k, 40 * k);
    flame.cubicTo(146 * k, 66 * k, 146 * k, 96 * k, 128 * k, 98 * k);
    flame.cubicTo(110 * k, 96 * k, 110 * k, 66 * k, 128 * k, 40 * k);
    QRadialGradient fg(QPointF(128 * k, 86 * k), 40 * k);
    fg.setColorAt(0, QColor(255, 250, 210));
    fg.setColorAt(0.4, QColor(255, 190, 70));
    fg.setColorAt(1, QColor(220, 70, 20, 200));
    p.setBrush(fg);
    p.drawPath(flame);
    return img;
}

namespace {

QImage envTextureRaw(int set, int variant, int size)
{
    // Variants 0, 1 and 2 are wall, floor and ceiling. Doors with lock 0, 1 and 2 are 3, 5 and 6;
    // chests with lock 0, 1 and 2 are 4, 7 and 8. Any other variant, 9 in addWorld, is the torch
    // wall.
    switch (variant) {
    case 0: return wallImage(set, size);
    case 1: return floorImage(set, size);
    case 2: return ceilingImage(set, size);
    case 3: return doorImage(set, 0, size);
    case 5: return doorImage(set, 1, size);
    case 6: return doorImage(set, 2, size);
    case 4: return chestImage(0, size, 70 + set);
    case 7: return chestImage(1, size, 70 + set);
    case 8: return chestImage(2, size, 70 + set);
    default: return torchWall(set, size);
    }
}

// The dungeon is lit by the player's lamp alone, which falls off fast: the
// surfaces are painted light so that a room reads a few cells away. A soft
// knee lifts the darks most and keeps the highlights from clipping.
void lift(QImage& img, double gain)
{
    // f(c) = c·g / (1 + c(g - 1)/255) keeps 0 at 0 and 255 at 255. With gain 3.2, c = 40 becomes
    // 95 and c = 128 becomes 195.
    auto f = [gain](int c) { return int(std::lround(c * gain / (1 + c * (gain - 1) / 255.0))); };
    const QImage::Format format = img.format();
    // The loop reads 32-bit ARGB pixels, so the image is converted to that format and converted
    // back to its own format at the end.
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // Alpha is left unchanged; only the colour channels are lifted.
            line[x] = qRgba(f(qRed(c)), f(qGreen(c)), f(qBlue(c)), qAlpha(c));
        }
    }
    img = img.convertToFormat(format);
}

} // namespace

QImage envTexture(int set, int variant, int size)
{
    QImage img = envTextureRaw(set, variant, size);
    // Every environment texture gets the same gain of 3.2 once it has been drawn.
    lift(img, 3.2);
    return img;
}

namespace {

// ---- sky ----
struct Sky {
    QColor zenith, horizon, ground;
    // stars is a density, where 0 means no stars; sun and sunCol are used only on the front face.
    double stars;
    bool sun;
    QColor sunCol;
};

Sky skyStyle(int n)
{
    // Sky 1 is night with full stars and no sun, sky 2 is dusk with a few stars and a warm sun,
    // and any other number is day.
    switch (n) {
    case 1: return {QColor(8, 10, 30), QColor(40, 52, 96), QColor(14, 14, 20), 1.0, false, {}};
    case 2: return {QColor(40, 44, 100), QColor(238, 140, 90), QColor(40, 28, 30), 0.2, true, QColor(255, 210, 140)};
    default: return {QColor(70, 100, 150), QColor(170, 186, 200), QColor(60, 64, 60), 0, true, QColor(255, 250, 230)};
    }
}

QImage skyFace(int n, const QString& face, int size)
{
    Sky s = skyStyle(n);
    QImage img = canvas(size, size);
    for (int y = 0; y < size; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size; ++x) {
            // a and b run from -1 to 1 across the face through pixel centres, and el is the
            // elevation of the view ray through that pixel.
            double a = (x + 0.5) / size * 2 - 1, b = (y + 0.5) / size * 2 - 1;
            double el;
            // On the top face the ray is straight up at the centre (90 degrees) and atan2(1, √2),
            // about 35 degrees, at the corners.
            if (face == "top")
                el = std::atan2(1.0, std::hypot(a, b));
            else if (face == "bottom")
                el = -std::atan2(1.0, std::hypot(a, b));
            else
                el = std::atan2(-b, std::hypot(a, 1.0));
            // t runs from 1 at the zenith through 0 at the horizon to -1 at the nadir.
            double t = el / (M_PI / 2);
            QColor c;
            if (t >= 0)
                c = mix(s.horizon, s.zenith, std::pow(t, 0.55));
            else
                c = mix(shade(s.horizon, 0.5), s.ground, std::min(1.0, -t * 6));
            // A pixel becomes a star when its hash's low ten bits fall below 3 × stars: with stars
            // 1 that is 3 pixels in 1024, with 0.2 only the value 0, 1 in 1024. Stars fade in over
            // the band just above the horizon.
            if (s.stars > 0 && t > 0.02) {
                uint32_t h = hash2(x, y, uint32_t(n * 7 + face.size()));
                if ((h & 0x3FF) < 3 * s.stars) {
                    double br = 0.4 + ((h >> 10) & 0xFF) / 255.0 * 0.6;
                    c = mix(c, QColor(255, 250, 235), br * std::min(1.0, t * 4));
                }
            }
            line[x] = c.rgba();
        }
    }
    if (s.sun && face == "front") {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The dusk sun sits lower on the face, at 62% of the height against 30%.
        QPointF c(size * 0.62, size * (n == 2 ? 0.62 : 0.3));
        glow(p, c, size * 0.3, withAlpha(s.sunCol, 110));
        p.setPen(Qt::NoPen);
        p.setBrush(s.sunCol);
        p.drawEllipse(c, size * 0.035, size * 0.035);
    }
    // Only the night sky has the moon, on its left face.
    if (n == 1 && face == "left") {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPointF c(size * 0.4, size * 0.3);
        glow(p, c, size * 0.16, QColor(200, 210, 255, 70));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(232, 236, 246));
        p.drawEllipse(c, size * 0.05, size * 0.05);
        p.setBrush(QColor(200, 204, 220));
        p.drawEllipse(c + QPointF(size * 0.012, size * 0.01), size * 0.012, size * 0.012);
    }
    return img;
}

QImage clouds(int n, int size)
{
    QImage img = canvas(size, size);
    QColor col = n == 1 ? QColor(60, 66, 96) : n == 2 ? QColor(255, 190, 170) : QColor(250, 250, 252);
    for (int y = 0; y < size; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size; ++x) {
            double v = fbm(double(x) / size, double(y) / size, 4, 6, 500 + n);
            // Alpha rises from 0 at noise 0.48 and is full by about 0.79; for example, v = 0.6
            // gives 0.384, which is then scaled by 0.85.
            double a = std::clamp((v - 0.48) * 3.2, 0.0, 1.0);
            QColor c = shade(col, 0.85 + 0.25 * v);
            c.setAlphaF(float(a * 0.85));
            line[x] = qPremultiply(c.rgba());
        }
    }
    return img;
}

// ---- scenes: a corridor in perspective, used by the load screens and pictures ----
void texQuad(QPainter& p, const QImage& tex, const QPolygonF& dst, double repeatU, double repeatV)
{
    // Tile the texture so one quad shows repeatU x repeatV copies.
    QImage tiled(int(tex.width() * repeatU), int(tex.height() * repeatV), QImage::Format_ARGB32_Premultiplied);
    {
        // Pixmaps belong to the GUI thread; tile by hand.
        QPainter tp(&tiled);
        // The loops start a copy at every multiple of the texture's size, and the last copy is cut
        // off by the edge when the repeat is fractional.
        for (int y = 0; y < tiled.height(); y += tex.height())
            for (int x = 0; x < tiled.width(); x += tex.width())
                tp.drawImage(x, y, tex);
    }
    // A QPolygonF built from a QRectF is closed with a fifth point, the first corner repeated, so
    // it is removed to give quadToQuad four corners.
    QPolygonF src(QRectF(0, 0, tiled.width(), tiled.height()));
    src.removeLast();
    QTransform t;
    // When no transform maps the corners, for example for a degenerate quad, nothing is drawn.
    if (!QTransform::quadToQuad(src, dst, t))
        return;
    p.save();
    // setTransform replaces the painter's transform instead of combining with it, which is why
    // save and restore bracket it.
    p.setTransform(t);
    p.drawImage(0, 0, tiled);
    p.restore();
}

QImage corridorScene(int w, int h, int set, int feature, uint32_t seed)
{
    // The scene is a one-point perspective. outer is the image enlarged by 2% all round, and inner
    // is the far wall around the vanishing point; the four quads join their edges into floor,
    // ceiling and side walls.
    QImage img = canvas(w, h, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The surfaces are built at 128 pixels and tiled in the quads, not at the 256 used for the
    // game.
    int ts = 128;
    QImage wall = wallImage(set, ts), floor = floorImage(set, ts), ceil = ceilingImage(set, ts);
    QPointF vp(w * 0.5, h * 0.46);
    double far = 0.16;
    QRectF outer(-w * 0.02, -h * 0.02, w * 1.04, h * 1.04);
    // With far = 0.16 the far wall is 32% of the width and 35.2% of the height, centred on the
    // vanishing point at 46% down.
    QRectF inner(vp.x() - w * far, vp.y() - h * far * 1.1, w * far * 2, h * far * 2.2);
    // Floor and ceiling repeat twice across and five times in depth, and the side walls five times
    // in depth and twice in height, so the tiles shrink toward the far end.
    texQuad(p, floor, QPolygonF({outer.bottomLeft(), outer.bottomRight(), inner.bottomRight(), inner.bottomLeft()}), 2, 5);
    texQuad(p, ceil, QPolygonF({inner.topLeft(), inner.topRight(), outer.topRight(), outer.topLeft()}), 2, 5);
    texQuad(p, wall, QPolygonF({outer.topLeft(), inner.topLeft(), inner.bottomLeft(), outer.bottomLeft()}), 5, 2);
    texQuad(p, wall, QPolygonF({inner.topRight(), outer.topRight(), outer.bottomRight(), inner.bottomRight()}), 5, 2);
    // The far wall and what stands there.
    p.drawImage(inner, wall);
    // Feature 0 lights the door warm orange, 1 blue, 2 green, and any other value pink.
    QColor light = feature == 0 ? QColor(255, 180, 90) : feature == 1 ? QColor(120, 160, 255) : feature == 2 ? QColor(120, 255, 160)
                                                                                                               : QColor(255, 120, 200);
    QRectF door(inner.center().x() - inner.width() * 0.25, inner.top() + inner.height() * 0.25, inner.width() * 0.5, inner.height() * 0.75);
    QPainterPath arch;
    arch.moveTo(door.bottomLeft());
    arch.lineTo(door.left(), door.top() + door.width() / 2);
    arch.arcTo(QRectF(door.left(), door.top(), door.width(), door.width()), 180, -180);
    arch.lineTo(door.bottomRight());
    arch.closeSubpath();
    QRadialGradient ag(door.center(), door.height());
    ag.setColorAt(0, shade(light, 1.2));
    ag.setColorAt(1, shade(light, 0.3));
    p.fillPath(arch, ag);
    // Fog: the corridor darkens toward its far end, then the light spills out.
    QRadialGradient fog(vp, w * 0.7);
    fog.setColorAt(0, QColor(0, 0, 0, 90));
    fog.setColorAt(0.25, QColor(0, 0, 0, 160));
    fog.setColorAt(0.6, QColor(0, 0, 0, 60));
    fog.setColorAt(1, QColor(0, 0, 0, 200));
    p.fillRect(img.rect(), fog);
    // The door's glow and a faint white wash go on after the fog, so the opening stays bright.
    glow(p, door.center(), inner.width() * 1.1, withAlpha(light, 120));
    p.fillPath(arch, QColor(255, 255, 255, 40));
    if (feature == 2) {
        // A portal swirl.
        for (int i = 0; i < 5; ++i)
            glow(p, door.center() + QPointF(0, door.height() * 0.1), door.width() * (0.5 - i * 0.08), withAlpha(light, 90));
    }
    // Torches on both walls.
    uint32_t st = seed;
    // Two torches per wall, at 18% and 55% of the way from the near edge to the far wall. They
    // shrink with depth: r = (1 - f)·0.16 w + 10.
    for (int side = 0; side < 2; ++side)
        for (int d = 0; d < 2; ++d) {
            double f = d == 0 ? 0.18 : 0.55;
            double x = side == 0 ? outer.left() + (inner.left() - outer.left()) * f : outer.right() - (outer.right() - inner.right()) * f;
            double y = outer.top() + (inner.top() - outer.top()) * f + h * 0.28 * (1 - f);
            double r = (1 - f) * w * 0.16 + 10;
            glow(p, QPointF(x, y), r * 1.6, QColor(255, 160, 70, 150));
            glow(p, QPointF(x, y), r * 0.35, QColor(255, 240, 200, 230));
            rnd01(st);
        }
    // The painter is ended before vignette works on the same image.
    p.end();
    vignette(img, 0.8);
    return img;
}

QImage mapPicture(int w, int h, uint32_t seed)
{
    QImage img = canvas(w, h);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double n = fbm(double(x) / w, double(y) / h, 3, 5, seed);
            line[x] = shade(QColor(222, 196, 146), 0.75 + n * 0.4).rgba();
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    double k = w / 800.0;
    QColor ink(70, 40, 20);
    uint32_t st = seed;
    std::vector<QRectF> rooms;
    for (int i = 0; i < 9; ++i) {
        // Each room is 60 to 150 by 50 to 120 in 800-wide units, and all draws come from one
        // seeded stream, so a seed always gives the same map.
        double rw = (60 + rnd01(st) * 90) * k, rh = (50 + rnd01(st) * 70) * k;
        // The position range keeps each room at least 80 units from every edge, whatever its size.
        rooms.emplace_back(80 * k + rnd01(st) * (w - 160 * k - rw), 80 * k + rnd01(st) * (h - 160 * k - rh), rw, rh);
    }
    p.setPen(QPen(ink, 6 * k, Qt::SolidLine, Qt::SquareCap));
    // Each room is joined to the one before it by a corridor that goes horizontal then vertical.
    // The corridors are drawn before the rooms, so the room fills cover their ends.
    for (size_t i = 1; i < rooms.size(); ++i) {
        QPointF a = rooms[i - 1].center(), b = rooms[i].center();
        p.drawLine(a, QPointF(b.x(), a.y()));
        p.drawLine(QPointF(b.x(), a.y()), b);
    }
    p.setPen(QPen(ink, 3 * k));
    p.setBrush(QColor(236, 214, 170));
    for (auto& r : rooms)
        p.drawRect(r);
    p.setPen(QPen(QColor(150, 20, 10), 5 * k));
    // The red cross marks the last room made.
    QPointF x = rooms.back().center();
    p.drawLine(x + QPointF(-12 * k, -12 * k), x + QPointF(12 * k, 12 * k));
    p.drawLine(x + QPointF(-12 * k, 12 * k), x + QPointF(12 * k, -12 * k));
    // Compass rose.
    QPointF c(w - 90 * k, h - 90 * k);
    p.setPen(QPen(ink, 2 * k));
    p.setBrush(withAlpha(ink, 160));
    p.drawPath(starPath(c, 55 * k, 12 * k, 4));
    p.setFont(titleFont(int(28 * k)));
    // The N sits in a box just above the compass star.
    p.drawText(QRectF(c.x() - 20 * k, c.y() - 100 * k, 40 * k, 36 * k), Qt::AlignCenter, "N");
    p.end();
    vignette(img, 0.6);
    return img;
}

QImage tomePicture(int w, int h, uint32_t seed)
{
    QImage img = canvas(w, h);
    {
        // This painter is scoped so it is finished before multiplyNoise changes the image.
        QPainter p(&img);
        QRadialGradient bg(QPointF(w / 2.0, h / 2.0), w * 0.7);
        bg.setColorAt(0, QColor(70, 44, 28));
        bg.setColorAt(1, QColor(14, 8, 6));
        p.fillRect(img.rect(), bg);
    }
    multiplyNoise(img, 6, 4, 0.2, seed);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    double k = w / 800.0;
    glow(p, QPointF(w / 2.0, h / 2.0), 380 * k, QColor(255, 200, 120, 90));
    QRectF cover(110 * k, 110 * k, 580 * k, 400 * k);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(92, 24, 20));
    p.drawRoundedRect(cover, 12 * k, 12 * k);
    for (int side = 0; side < 2; ++side) {
        QPainterPath page;
        // The left page runs from x 130 to 400 and the right from 400 to 670, meeting at the
        // spine.
        double x0 = side == 0 ? 130 * k : 400 * k, x1 = side == 0 ? 400 * k : 670 * k;
        page.moveTo(x0, 130 * k);
        page.quadTo((x0 + x1) / 2, 115 * k, x1, side == 0 ? 140 * k : 130 * k);
        page.lineTo(x1, 490 * k);
        page.quadTo((x0 + x1) / 2, 475 * k, x0, 490 * k);
        page.closeSubpath();
        QLinearGradient pg(QPointF(x0, 0), QPointF(x1, 0));
        // The gradient stops swap by side, so each page is darker toward the spine.
        pg.setColorAt(side == 0 ? 1 : 0, QColor(180, 160, 120));
        pg.setColorAt(side == 0 ? 0 : 1, QColor(238, 224, 190));
        p.setBrush(pg);
        p.drawPath(page);
        p.setPen(QPen(QColor(80, 60, 40, 170), 3 * k));
        // Each page has its own seed, so the two pages' text lines have different lengths.
        uint32_t st = seed + side;
        for (int l = 0; l < 12; ++l) {
            double y = 165 * k + l * 25 * k;
            double len = (190 + rnd01(st) * 40) * k;
            // The last of the twelve lines is halved, like the end of a paragraph.
            if (l == 11)
                len *= 0.5;
            p.drawLine(QPointF(x0 + 30 * k, y), QPointF(x0 + 30 * k + len, y));
        }
        p.setPen(Qt::NoPen);
    }
    // An illuminated initial.
    p.setBrush(QColor(160, 30, 24));
    p.drawRect(QRectF(160 * k, 150 * k, 48 * k, 56 * k));
    p.setPen(QColor(240, 200, 90));
    p.setFont(titleFont(int(44 * k)));
    p.drawText(QRectF(160 * k, 150 * k, 48 * k, 56 * k), Qt::AlignCenter, "M");
    p.end();
    vignette(img, 0.7);
    return img;
}

QImage splash()
{
    const int w = 450, h = 300;
    // The splash reuses the set 0 corridor with feature 0 and dims it with a translucent black
    // fill before the name goes on.
    QImage img = corridorScene(w, h, 0, 0, 9);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), QColor(0, 0, 0, 70));
    QFont f = titleFont(54);
    QPainterPath text;
    text.addText(0, 0, f, "Morrowfen");
    QRectF br = text.boundingRect();
    text.translate(w / 2.0 - br.center().x(), 95 - br.center().y());
    p.setPen(QPen(QColor(20, 10, 4), 5));
    p.drawPath(text);
    QLinearGradient g(0, 60, 0, 125);
    g.setColorAt(0, QColor(255, 236, 170));
    g.setColorAt(0.5, QColor(226, 170, 60));
    g.setColorAt(1, QColor(150, 90, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(text);
    // The progress box sits on a quiet dark band.
    QRectF box(14, 178, 422, 114);
    p.setBrush(QColor(10, 8, 6, 200));
    p.setPen(QPen(QColor(170, 130, 60), 1.5));
    p.drawRoundedRect(box, 6, 6);
    return img;
}

QImage portGlow(int size)
{
    QImage img = canvas(size, size);
    for (int y = 0; y < size; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size; ++x) {
            // dx and dy run from -1 to 1 through pixel centres, so r is 1 at the middle of each
            // edge and about 1.41 at the corners.
            double dx = (x + 0.5) / size * 2 - 1, dy = (y + 0.5) / size * 2 - 1;
            double r = std::sqrt(dx * dx + dy * dy);
            // The sine of six times the angle gives six arms, and the r × 10 term twists them into
            // a spiral.
            double swirl = 0.5 + 0.5 * std::sin(std::atan2(dy, dx) * 6 + r * 10);
            // Alpha falls linearly with r: 1 at the centre, 0.45 at the middle of each edge, about
            // 0.22 in the corners, and the swirl then removes up to a quarter of it.
            double a = std::clamp(1.0 - r * 0.55, 0.0, 1.0) * (0.75 + 0.25 * swirl);
            QColor c = mix(QColor(255, 255, 255), QColor(120, 180, 255), std::min(1.0, r));
            c.setAlphaF(float(a));
            line[x] = qPremultiply(c.rgba());
        }
    }
    return img;
}

} // namespace

// The start map's mire: the first set's floor with a pool of black bog water
// sunk into it, a muddy bank, duckweed, bubbles and reed tufts, so that the
// cell reads as a place not to step on.
QImage mireFloor(int size)
{
    // The mire starts from the first set's floor, already lifted. The bog is painted on a separate
    // canvas and composited at the end, so it can be lifted less.
    QImage img = envTexture(0, 1, size);
    QImage bog = canvas(size, size);
    const double k = size / 256.0;
    for (int y = 0; y < size; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bog.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const double u = double(x) / size, v = double(y) / size;
            // Distance from the pool's ragged edge: 0 at the rim, 1 in the middle.
            const double dx = u - 0.5, dy = v - 0.5;
            // r is 1 at a radius of 0.46 of the size from the centre, and noise moves the rim in
            // and out so the edge is ragged.
            const double r = std::sqrt(dx * dx + dy * dy) / 0.46 + (fbm(u, v, 4, 4, 211) - 0.5) * 0.45;
            // Pixels beyond r = 1.08 are not written, so the floor below shows there.
            if (r > 1.08)
                continue;
            const double n = fbm(u, v, 6, 5, 212);
            QColor c;
            if (r > 0.9) {
                // The wet bank: dark churned mud.
                c = shade(QColor(62, 46, 28), 0.7 + n * 0.6);
                // The bank is opaque between r 0.9 and 1.0 and fades to nothing by 1.08, so the
                // mud blends into the floor.
                c.setAlpha(int(255 * std::clamp((1.08 - r) / 0.08, 0.0, 1.0)));
            } else {
                // Still black-green water under a film of scum.
                const double depth = std::clamp((0.9 - r) / 0.5, 0.0, 1.0);
                c = mix(QColor(46, 50, 24), QColor(12, 18, 12), depth);
                c = shade(c, 0.75 + n * 0.55);
                const double scum = fbm(u, v, 8, 4, 213);
                if (scum > 0.6)
                    c = mix(c, QColor(84, 110, 36), std::min(1.0, (scum - 0.6) * 4) * 0.8);
                // A dull sheen where the lamp catches the surface.
                const double sheen = vnoise(u * 6, v * 18, 6, 214);
                if (sheen > 0.72)
                    c = mix(c, QColor(150, 160, 140), (sheen - 0.72) * 1.4);
            }
            line[x] = qPremultiply(c.rgba());
        }
    }
    {
        QPainter p(&bog);
        p.setRenderHint(QPainter::Antialiasing);
        // Fixed seeds mean the mire looks the same on every run. Duckweed, bubbles and reeds all
        // draw from this one stream in turn, so changing a count changes everything that follows
        // it.
        uint32_t st = 215;
        // Duckweed in small rafts.
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 70; ++i) {
            // The square root spreads the rafts evenly over the area of a circle of radius 86
            // around (128, 128) in 256 units, instead of crowding them at the centre.
            const double a = rnd01(st) * 2 * M_PI, rr = std::sqrt(rnd01(st)) * 86;
            const QPointF c(128 + std::cos(a) * rr, 128 + std::sin(a) * rr);
            p.setBrush(shade(QColor(110, 150, 40), 0.8 + rnd01(st) * 0.5));
            p.drawEllipse(c * k, (1.5 + rnd01(st) * 2) * k, (1.2 + rnd01(st) * 1.5) * k);
        }
        // Bubbles rising: a dark ring with a bright fleck.
        for (QPointF b : {QPointF(104, 118), QPointF(150, 100), QPointF(136, 150), QPointF(96, 160), QPointF(160, 140)}) {
            const double r = (4 + rnd01(st) * 5) * k;
            p.setPen(QPen(QColor(6, 8, 6, 200), 1.6 * k));
            p.setBrush(QColor(40, 50, 30, 200));
            p.drawEllipse(b * k, r, r);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(220, 230, 200, 200));
            p.drawEllipse(b * k - QPointF(r * 0.35, r * 0.35), r * 0.3, r * 0.3);
            p.setPen(QPen(QColor(120, 130, 100, 110), 1 * k));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(b * k, r * 2.2, r * 1.8);
        }
        // Reed tufts on the bank.
        for (QPointF t : {QPointF(44, 70), QPointF(200, 60), QPointF(214, 180), QPointF(60, 200), QPointF(130, 222)}) {
            for (int i = 0; i < 7; ++i) {
                const double a = rnd01(st) * 2 * M_PI, len = (8 + rnd01(st) * 12) * k;
                p.setPen(QPen(shade(QColor(90, 110, 40), 0.6 + rnd01(st) * 0.6), 2.2 * k, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(t * k, t * k + QPointF(std::cos(a) * len, std::sin(a) * len));
            }
        }
    }
    // Painted lighter as every floor is, but less: the pool stays the darkest
    // thing in the room.
    lift(bog, 2.2);
    QPainter p(&img);
    p.drawImage(0, 0, bog);
    return img;
}

// The Black Mire's question: black water under a night mist, reeds, rising
// bubbles, a skull half sunk and marsh lights over it. Drawn in the
// proportion of a choice picture, 3 wide to 5 high.
QImage mirePicture(int w, int h)
{
    QImage img = canvas(w, h);
    // k maps a 240-wide layout, and the stated 3:5 proportion makes it 400 units tall. The
    // waterline sits at 55%, y = 220.
    const double k = w / 240.0;
    {
        QPainter p(&img);
        QLinearGradient sky(0, 0, 0, h * 0.55);
        sky.setColorAt(0, QColor(6, 10, 12));
        sky.setColorAt(1, QColor(34, 52, 40));
        p.fillRect(QRectF(0, 0, w, h * 0.55), sky);
        QLinearGradient water(0, h * 0.55, 0, h);
        water.setColorAt(0, QColor(26, 34, 22));
        water.setColorAt(1, QColor(4, 6, 4));
        p.fillRect(QRectF(0, h * 0.55, w, h * 0.45), water);
    }
    // The noise is applied once the sky and water are filled, before anything else is drawn.
    multiplyNoise(img, 5, 4, 0.3, 221);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    uint32_t st = 222;
    // A dead tree on the far bank.
    p.setPen(QPen(QColor(4, 6, 4), 6 * k, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(170 * k, 222 * k), QPointF(176 * k, 120 * k));
    p.setPen(QPen(QColor(4, 6, 4), 3 * k, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(175 * k, 150 * k), QPointF(200 * k, 118 * k));
    p.drawLine(QPointF(176 * k, 130 * k), QPointF(150 * k, 100 * k));
    p.drawLine(QPointF(200 * k, 118 * k), QPointF(214 * k, 120 * k));
    // The far bank, low and black.
    QPainterPath bank;
    bank.moveTo(0, 224 * k);
    // The far bank's top is a jagged line with a point every 20 units, each 214 to 224 units down.
    for (int i = 0; i <= 12; ++i)
        bank.lineTo(i * 20 * k, (214 + rnd01(st) * 10) * k);
    bank.lineTo(w, 228 * k);
    bank.lineTo(0, 228 * k);
    bank.closeSubpath();
    p.fillPath(bank, QColor(6, 8, 6));
    // Mist lying on the water.
    for (int i = 0; i < 6; ++i)
        glow(p, QPointF((20 + rnd01(st) * 200) * k, (226 + rnd01(st) * 30) * k), (60 + rnd01(st) * 30) * k, QColor(150, 190, 160, 50));
    // Marsh lights.
    for (QPointF m : {QPointF(70, 180), QPointF(132, 196), QPointF(200, 170)}) {
        glow(p, m * k, 30 * k, QColor(140, 255, 150, 120));
        glow(p, m * k, 7 * k, QColor(230, 255, 220, 240));
    }
    // Ripple rings and bubbles on the black water.
    p.setBrush(Qt::NoBrush);
    for (QPointF b : {QPointF(96, 290), QPointF(150, 316), QPointF(110, 350), QPointF(180, 276)}) {
        p.setPen(QPen(QColor(110, 150, 110, 140), 1.5 * k));
        p.drawEllipse(b * k, 26 * k, 6 * k);
        p.drawEllipse(b * k, 14 * k, 3.5 * k);
        p.setPen(QPen(QColor(10, 14, 10), 1.5 * k));
        p.setBrush(QColor(60, 80, 56));
        p.drawEllipse(b * k - QPointF(0, 4 * k), 5 * k, 4.5 * k);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 240, 210, 220));
        p.drawEllipse(b * k - QPointF(2 * k, 6 * k), 1.6 * k, 1.4 * k);
        p.setBrush(Qt::NoBrush);
    }
    // A skull half sunk, its lower part lost in the water.
    p.save();
    // The clip stops at the waterline ring at 318 units, so the lower part of the skull is cut
    // off.
    p.setClipRect(QRectF(0, 0, w, 318 * k));
    drawSymbol(p, "skull", QRectF(40 * k, 282 * k, 56 * k, 56 * k), QColor(196, 190, 160));
    p.restore();
    p.setPen(QPen(QColor(150, 180, 140, 150), 1.5 * k));
    p.drawEllipse(QPointF(68 * k, 318 * k), 36 * k, 5 * k);
    // Reeds on both sides, black against the mist.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 9; ++i) {
            const double x = side == 0 ? (4 + rnd01(st) * 40) * k : (196 + rnd01(st) * 40) * k;
            const double top = (220 + rnd01(st) * 80) * k, lean = (rnd01(st) - 0.5) * 30 * k;
            QPainterPath reed;
            reed.moveTo(x, h);
            reed.quadTo(x + lean * 0.3, (top + h) / 2, x + lean, top);
            p.setPen(QPen(QColor(8, 12, 6), (2 + rnd01(st) * 2) * k, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(reed);
            if (i % 3 == 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(30, 20, 10));
                p.drawRoundedRect(QRectF(x + lean - 3 * k, top - 2 * k, 6 * k, 18 * k), 3 * k, 3 * k);
            }
        }
    p.end();
    // vignette works on the image once the first painter has ended; a new painter then draws the
    // frame over it, so the frame is not darkened.
    vignette(img, 0.5);
    QPainter f(&img);
    f.setRenderHint(QPainter::Antialiasing);
    frame(f, QRectF(0, 0, w, h), 6 * k, QColor(200, 160, 80));
    return img;
}

// The start map's cracked wall: the first set's masonry split by a wide,
// branching crack with a dark gap behind it, so it reads as a wall that gives.
QImage crackedWall(int size)
{
    // The cracks are painted over the lifted first-set wall, so their colours are not lifted
    // again.
    QImage img = envTexture(0, 0, size);
    double k = size / 256.0;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    uint32_t st = 97;
    // jag splits the straight line from a to b into steps and moves each inner point by up to half
    // of wobble (scaled) on each axis. Every call draws from the shared st stream, so the order of
    // calls fixes the shapes.
    auto jag = [&](QPointF a, QPointF b, int steps, double wobble) {
        QPainterPath path(a);
        for (int i = 1; i < steps; ++i) {
            double t = double(i) / steps;
            QPointF q = a + (b - a) * t;
            path.lineTo(q + QPointF((rnd01(st) - 0.5) * wobble * k, (rnd01(st) - 0.5) * wobble * k));
        }
        path.lineTo(b);
        return path;
    };
    // The main crack runs the full height, from the top edge at x = 96 to the bottom at x = 150.
    const QPainterPath main = jag(QPointF(96 * k, 0), QPointF(150 * k, 256 * k), 12, 34);
    const QPainterPath branches[] = {
        jag(QPointF(112 * k, 70 * k), QPointF(30 * k, 120 * k), 6, 20),
        jag(QPointF(128 * k, 130 * k), QPointF(230 * k, 96 * k), 7, 22),
        jag(QPointF(140 * k, 190 * k), QPointF(60 * k, 236 * k), 5, 18),
        jag(QPointF(104 * k, 40 * k), QPointF(180 * k, 24 * k), 5, 14),
    };
    // A lit lip along the crack, then the dark gap, widest in the middle.
    p.setBrush(Qt::NoBrush);
    // A pale lip is drawn shifted up and to the left, then an 11-unit dark gap with a 5-unit
    // blacker core, so the crack looks widest and deepest along its middle.
    p.setPen(QPen(QColor(232, 226, 214, 150), 14 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(main.translated(-2 * k, -2 * k));
    p.setPen(QPen(QColor(18, 14, 12), 11 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(main);
    p.setPen(QPen(QColor(4, 3, 3), 5 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(main);
    for (const QPainterPath& b : branches) {
        p.setPen(QPen(QColor(232, 226, 214, 120), 6 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(b.translated(-1.5 * k, -1.5 * k));
        p.setPen(QPen(QColor(22, 18, 16), 4 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(b);
    }
    // Chips fallen from the crack at its foot.
    p.setPen(QPen(QColor(40, 36, 34), 1.5 * k));
    for (int i = 0; i < 7; ++i) {
        // The chips land in a small area near the crack's foot, x 120 to 180 and y 232 to 250 in
        // 256 units.
        QPointF c((120 + rnd01(st) * 60) * k, (232 + rnd01(st) * 18) * k);
        double r = (4 + rnd01(st) * 6) * k;
        p.setBrush(shade(QColor(170, 170, 178), 0.8 + rnd01(st) * 0.4));
        p.drawEllipse(c, r, r * 0.7);
    }
    return img;
}

// The keepers' seal on vellum, for the reading desk's picture form. The form
// writes its black title and text from the top left, so that part stays pale
// and even; the seal sits low on the right.
QImage sealPicture(int w, int h)
{
    QImage img = canvas(w, h);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double n = fbm(double(x) / w, double(y) / h, 3, 5, 131);
            // edge is 0 at each border and 1 from 2% in; the factor 0.8 + 0.2 × edge dims the
            // outermost margin to 80%.
            double edge = std::min({double(x) / (w * 0.02), double(w - x) / (w * 0.02), double(y) / (h * 0.02),
                                    double(h - y) / (h * 0.02), 1.0});
            line[x] = shade(QColor(240, 226, 190), (0.93 + n * 0.1) * (0.8 + 0.2 * edge)).rgba();
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    double k = w / 800.0;
    QColor ink(80, 46, 22);
    p.setPen(QPen(withAlpha(ink, 200), 3 * k));
    p.setBrush(Qt::NoBrush);
    // A thin border close to the edge, outside the lines of text.
    p.drawRect(QRectF(6 * k, 6 * k, w - 12 * k, h - 12 * k));
    // The seal: a wax disc with a key and two rings of runes.
    QPointF c(570 * k, 350 * k);
    double r = 140 * k;
    // Ribbons hanging under the seal.
    p.setPen(QPen(QColor(60, 20, 12), 2 * k));
    p.setBrush(QColor(150, 40, 36));
    // The ribbons are drawn before the wax so the disc covers their upper ends.
    for (double dx : {-60.0, 40.0}) {
        QPainterPath rib;
        rib.moveTo(c + QPointF(dx * k, r * 0.8));
        rib.lineTo(c + QPointF((dx - 30) * k, r * 1.3));
        rib.lineTo(c + QPointF((dx - 5) * k, r * 1.2));
        rib.lineTo(c + QPointF((dx + 20) * k, r * 1.35));
        rib.lineTo(c + QPointF((dx + 20) * k, r * 0.8));
        rib.closeSubpath();
        p.drawPath(rib);
    }
    QRadialGradient wax(c - QPointF(40 * k, 40 * k), r * 1.3);
    wax.setColorAt(0, QColor(214, 60, 52));
    wax.setColorAt(1, QColor(110, 14, 16));
    p.setPen(QPen(QColor(80, 10, 12), 4 * k));
    p.setBrush(wax);
    QPainterPath blob;
    // The wax outline has 24 points whose radius varies by up to 5% following sin(i × 2.7), so the
    // disc looks poured rather than round.
    for (int i = 0; i < 24; ++i) {
        double a = i * 2 * M_PI / 24;
        double rr = r * (1 + 0.05 * std::sin(i * 2.7));
        QPointF q = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (i == 0)
            blob.moveTo(q);
        else
            blob.lineTo(q);
    }
    blob.closeSubpath();
    p.drawPath(blob);
    p.setPen(QPen(QColor(250, 200, 170, 170), 4 * k));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.78, r * 0.78);
    p.drawEllipse(c, r * 0.6, r * 0.6);
    drawSymbol(p, "key", QRectF(c.x() - r * 0.45, c.y() - r * 0.45, r * 0.9, r * 0.9), QColor(250, 214, 180));
    // Twelve ticks run from 0.62 to 0.76 of the radius, inside the band between the rings at 0.6
    // and 0.78.
    for (int i = 0; i < 12; ++i) {
        double a = i * 2 * M_PI / 12;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r * 0.62, c + QPointF(std::cos(a), std::sin(a)) * r * 0.76);
    }
    return img;
}

void addWorld(Jobs& j)
{
    // empty.tga is a 64-pixel noisy grey square.
    j.quality("empty.tga", [] {
        QImage img = canvas(64, 64, QColor(70, 66, 62));
        multiplyNoise(img, 4, 3, 0.25, 1);
        return img;
    });
    // There are four sets of ten variants, each 256 pixels, named set/tex_variant.tga; variant 9
    // is the torch wall.
    for (int s = 0; s < 4; ++s)
        for (int v = 0; v < 10; ++v)
            j.quality(QString("%1/tex_%2.tga").arg(s).arg(v), [s, v] { return envTexture(s, v, 256); });
    const char* faces[] = {"top", "bottom", "left", "right", "front", "back"};
    for (int n = 1; n <= 3; ++n) {
        for (const char* f : faces) {
            QString face = f;
            // face is captured as a QString by value, so each job keeps its own face name.
            j.quality(QString("skyboxes/%1/%2.tga").arg(n).arg(face), [n, face] { return skyFace(n, face, 512); });
        }
        j.quality(QString("skyboxes/%1/clouds.tga").arg(n), [n] { return clouds(n, 512); });
    }
    for (int n = 0; n < 4; ++n)
        j.quality(QString("loadscr/%1.tga").arg(n), [n] { return corridorScene(800, 600, n, n, 100 + n); });
    // Pictures for scripts (full-screen 4:3 and choice pictures).
    j.uiList << "pic_map" << "pic_tome" << "pic_gate" << "pic_portal" << "pic_seal";
    j.quality("pic_seal.tga", [] { return sealPicture(800, 600); });
    // The mire's question picture, beside a choice panel.
    j.uiList << "pic_mire";
    j.quality("pic_mire.tga", [] { return mirePicture(240, 400); });
    j.quality("pic_map.tga", [] { return mapPicture(800, 600, 3); });
    j.quality("pic_tome.tga", [] { return tomePicture(800, 600, 4); });
    j.quality("pic_gate.tga", [] { return corridorScene(800, 600, 1, 1, 5); });
    j.quality("pic_portal.tga", [] { return corridorScene(800, 600, 3, 2, 6); });
    // A wall picture that cells name as their wall override.
    j.spriteList << "wall_cracked";
    j.quality("wall_cracked.tga", [] { return crackedWall(256); });
    // And a floor picture for the start map's mire.
    j.spriteList << "floor_mire";
    j.quality("floor_mire.tga", [] { return mireFloor(256); });
    j.quality("port_glow.tga", [] { return portGlow(256); });
    j.plain("trbg.tga", [] {
        QImage img = canvas(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                double dx = (x + 0.5) / 128 - 1, dy = (y + 0.5) / 128 - 1;
                // Alpha runs from 150 at the centre to 195 at the middle of each edge and 240 in
                // the corners, darkening toward the rim.
                int a = int(150 + 90 * std::min(1.0, (dx * dx + dy * dy) / 2));
                img.setPixel(x, y, qRgba(0, 0, 0, a));
            }
        return img;
    });
    // The splash goes through plain, like trbg.tga, unlike the rest here, which use quality.
    j.plain("splash.jpg", [] { return splash(); });
}

} // namespace pack::media
