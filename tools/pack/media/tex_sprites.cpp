// Standing sprites: the pictures that cells and free sprites name. Each stands
// on the bottom edge of a transparent square (the plane spans the cell's height).
#include "media.h"

#include <QtMath>
#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>

namespace pack::media {

namespace {

// Side of every square sprite canvas in pixels. The drawings below use literal coordinates that
// assume 256, such as 128 for the centre and 248 for the ground line, so changing S alone would
// leave them misplaced.
const int S = 256;

// Each texture helper asks envTexture for a 128-pixel tile by two indices. stone and darkStone
// differ only in the second index.
QImage stone() { return envTexture(0, 0, 128); }
QImage darkStone()
{
    QImage t = envTexture(0, 2, 128);
    return t;
}
// The seed argument does not reach envTexture, so every call returns the same tile whatever seed
// is given.
QImage wood(uint32_t seed = 7)
{
    QImage t = envTexture(2, 0, 128);
    (void)seed;
    return t;
}

// These build a path in one expression, so a shape can go straight into the fill and outline
// helpers or into a brace list of paths.
QPainterPath rect(double x, double y, double w, double h) { QPainterPath p; p.addRect(x, y, w, h); return p; }
QPainterPath rrect(double x, double y, double w, double h, double r) { QPainterPath p; p.addRoundedRect(x, y, w, h, r, r); return p; }

// Strokes the path without filling it. save and restore put the caller's pen and brush back, so a
// fill can follow without resetting them.
void outline(QPainter& p, const QPainterPath& path, QColor c = QColor(20, 16, 12), double w = 2)
{
    p.save();
    p.setPen(QPen(c, w));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

// A path filled with colours running from x0 to x1, drawn with its edge.
void fillAcross(QPainter& p, const QPainterPath& path, double x0, double x1,
                std::initializer_list<std::pair<double, QColor>> stops, const QPen& edge)
{
    // The gradient varies along x only, because both of its ends have y 0. Stops are positions
    // 0..1 between x0 and x1. Unlike outline, this leaves the edge pen and the gradient brush set
    // on the painter.
    QLinearGradient g(x0, 0, x1, 0);
    for (const auto& [at, c] : stops)
        g.setColorAt(at, c);
    p.setPen(edge);
    p.setBrush(g);
    p.drawPath(path);
}

// A stepped stone pedestal from y0 to the ground; returns its top.
double pedestal(QPainter& p, double width, double top, const QImage& tex)
{
    // The pedestal is centred on x 128, and its base always spans y 222..248 whatever top is. The
    // middle block fills from the cap's lower part (top + 18) down to the base. Example: width
    // 120, top 150 gives a base at x 68..188, a middle block at x 80..176 and y 168..222, and a
    // cap at x 72..184 and y 150..170, overlapping the middle block by 2 px.
    double cx = S / 2.0;
    groundShadow(p, QPointF(cx, 248), width * 0.7, 10);
    QPainterPath base = rect(cx - width / 2, 222, width, 26);
    QPainterPath mid = rect(cx - width / 2 + 12, top + 18, width - 24, 222 - top - 18);
    QPainterPath cap = rect(cx - width / 2 + 4, top, width - 8, 20);
    // The blocks are drawn base first and cap last, so each upper block covers the outline of the
    // one below where they meet.
    for (auto* path : {&base, &mid, &cap}) {
        fillTextured(p, *path, tex);
        outline(p, *path);
    }
    // Returns top unchanged; the callers in this file ignore the result.
    return top;
}

// A round-bottomed metal bowl seen from the side, lit from its left third.
struct BowlShades {
    // Stops of the bowl's horizontal gradient: left at the left end of the rim, lit at 40% across,
    // right at the right end.
    QColor left, lit, right;
};
void metalBowl(QPainter& p, double left, double right, double rim, double depth, BowlShades c, QColor edge)
{
    // The rim is a straight line at y rim. Two cubics bring each side down to one bottom point at
    // (cx, rim + depth), with control points 6 px in from the rim ends and 22 px either side of
    // the centre, which rounds the bottom. Example: the brazier's 84, 172, 120, 36 gives cx 128
    // and bottom 156.
    const double cx = (left + right) / 2, bottom = rim + depth;
    QPainterPath bowl;
    bowl.moveTo(left, rim);
    bowl.lineTo(right, rim);
    bowl.cubicTo(right - 6, bottom - 6, cx + 22, bottom, cx, bottom);
    bowl.cubicTo(cx - 22, bottom, left + 6, bottom - 6, left, rim);
    QLinearGradient g(left, 0, right, 0);
    g.setColorAt(0, c.left);
    g.setColorAt(0.4, c.lit);
    g.setColorAt(1, c.right);
    p.setPen(QPen(edge, 2));
    p.setBrush(g);
    p.drawPath(bowl);
}

// A teardrop flame: the tip is h above base and two cubics bulge to about 0.45h on each side
// before meeting at base. The glow is drawn first so the flame body sits over it. The tint
// defaults to orange.
void flame(QPainter& p, QPointF base, double h, QColor tint = QColor(255, 170, 60))
{
    glow(p, base - QPointF(0, h * 0.4), h * 1.6, withAlpha(tint, 110));
    QPainterPath f;
    f.moveTo(base.x(), base.y() - h);
    f.cubicTo(base.x() + h * 0.45, base.y() - h * 0.5, base.x() + h * 0.4, base.y(), base.x(), base.y());
    f.cubicTo(base.x() - h * 0.4, base.y(), base.x() - h * 0.45, base.y() - h * 0.5, base.x(), base.y() - h);
    // The gradient centre sits a quarter of the height above the base, so the near-white core is
    // low in the flame and the edges fade to a darker, partly transparent tint.
    QRadialGradient g(base - QPointF(0, h * 0.25), h * 0.7);
    g.setColorAt(0, QColor(255, 252, 220));
    g.setColorAt(0.45, shade(tint, 1.1));
    g.setColorAt(1, withAlpha(shade(tint, 0.7), 170));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(f);
}

// Draws in a local frame moved to c and turned by -30 degrees, so the key slants, and every size
// scales with s. The parts are a bow circle centred at -0.55s, a shaft and two bits hanging below
// the shaft at 0.3s and 0.6s.
void keyShape(QPainter& p, QPointF c, double s, QColor col)
{
    p.save();
    p.translate(c);
    p.rotate(-30);
    QLinearGradient g(-s, -s, s, s);
    g.setColorAt(0, shade(col, 1.5));
    g.setColorAt(1, shade(col, 0.6));
    p.setPen(QPen(shade(col, 0.35), s * 0.06));
    p.setBrush(g);
    QPainterPath k;
    k.addEllipse(QPointF(-s * 0.55, 0), s * 0.38, s * 0.38);
    k.addRect(-s * 0.2, -s * 0.09, s * 1.05, s * 0.18);
    k.addRect(s * 0.6, 0, s * 0.12, s * 0.3);
    k.addRect(s * 0.3, 0, s * 0.1, s * 0.24);
    // simplified merges the overlapping pieces into one outline, so the stroke draws no seams
    // inside the key. The small circle is then subtracted so the bow shows as a ring.
    k = k.simplified();
    QPainterPath hole;
    hole.addEllipse(QPointF(-s * 0.55, 0), s * 0.16, s * 0.16);
    p.drawPath(k.subtracted(hole));
    p.restore();
}

// Every sprite is made here. It creates an S×S canvas, sets antialiasing and smooth scaling on a
// painter, runs the draw callback and returns the image. The callers' lambdas capture locals by
// reference, which works because the callback runs before this returns.
QImage sprite(const std::function<void(QPainter&)>& draw)
{
    QImage img = canvas(S, S);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(p);
    return img;
}

// A column of light 80 px wide centred on x 128. It is clear at the top and most opaque at the
// floor, with a narrower white core starting at y 30. exit adds descending steps and shifts the
// spark seeds, so the enter and exit marks differ.
QImage beam(QColor col, bool exit)
{
    return sprite([&](QPainter& p) {
        QLinearGradient g(0, 0, 0, S);
        g.setColorAt(0, withAlpha(col, 0));
        g.setColorAt(0.7, withAlpha(col, 90));
        g.setColorAt(1, withAlpha(col, 170));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRect(QRectF(88, 0, 80, S));
        QLinearGradient core(0, 0, 0, S);
        core.setColorAt(0, QColor(255, 255, 255, 0));
        core.setColorAt(1, QColor(255, 255, 255, 170));
        p.setBrush(core);
        p.drawRect(QRectF(116, 30, 24, S - 30));
        // The rune ring on the floor, seen from the side.
        p.setPen(QPen(shade(col, 1.4), 5));
        p.setBrush(withAlpha(col, 60));
        p.drawEllipse(QPointF(128, 240), 100, 14);
        p.setPen(QPen(QColor(255, 255, 255, 200), 2));
        p.drawEllipse(QPointF(128, 240), 80, 10);
        // Nine glints are spaced evenly round an ellipse 90 wide by 12 tall, matching the
        // flattened ring. i = 0 sits at the right end, at (218, 240).
        for (int i = 0; i < 9; ++i) {
            double a = i * 2 * M_PI / 9;
            glow(p, QPointF(128 + std::cos(a) * 90, 240 + std::sin(a) * 12), 8, QColor(255, 255, 255, 220));
        }
        if (exit) {
            // Steps going down into the light.
            for (int i = 0; i < 4; ++i) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(30 + i * 20, 26 + i * 18, 20 + i * 12, 230));
                p.drawRect(QRectF(70 + i * 8, 200 + i * 10, 116 - i * 16, 10));
            }
        }
        // Each of the 14 sparks starts from a fixed seed: i*31 plus 3 for enter or 7 for exit. The
        // pattern therefore repeats from build to build but differs between the two marks.
        for (int i = 0; i < 14; ++i) {
            uint32_t st = uint32_t(i * 31 + (exit ? 7 : 3));
            glow(p, QPointF(96 + rnd01(st) * 64, 40 + rnd01(st) * 190), 4 + rnd01(st) * 5, QColor(255, 255, 255, 200));
        }
    });
}

// A dark flame: a black heart in a blood-red tongue, so it reads as fire
// that gives no light of its own.
void darkFlame(QPainter& p, QPointF base, double h, QColor rim)
{
    // The glow goes down first, then the full tongue in the rim gradient, then a tongue at 0.62
    // scale in near-black. Both tongues share the same base, so the dark heart sits in the lower
    // part of the red.
    glow(p, base - QPointF(0, h * 0.4), h * 1.5, withAlpha(rim, 120));
    // tongue(s) builds the outline scaled by s in both width and height about base. The tip leans
    // right by 0.1w, and the third cubic cuts a notch into the left side.
    auto tongue = [&](double s) {
        QPainterPath f;
        const double w = h * s;
        f.moveTo(base.x() + w * 0.1, base.y() - h * s);
        f.cubicTo(base.x() + w * 0.55, base.y() - h * s * 0.55, base.x() + w * 0.42, base.y(), base.x(), base.y());
        f.cubicTo(base.x() - w * 0.42, base.y(), base.x() - w * 0.5, base.y() - h * s * 0.45, base.x() - w * 0.18, base.y() - h * s * 0.8);
        f.cubicTo(base.x() - w * 0.1, base.y() - h * s * 0.6, base.x(), base.y() - h * s * 0.75, base.x() + w * 0.1, base.y() - h * s);
        return f;
    };
    QRadialGradient g(base - QPointF(0, h * 0.3), h * 0.8);
    g.setColorAt(0, shade(rim, 1.3));
    g.setColorAt(0.6, rim);
    g.setColorAt(1, withAlpha(shade(rim, 0.5), 200));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(tongue(1));
    QRadialGradient c(base - QPointF(0, h * 0.2), h * 0.5);
    c.setColorAt(0, QColor(8, 0, 6));
    c.setColorAt(0.7, QColor(40, 4, 24));
    c.setColorAt(1, QColor(90, 10, 30, 220));
    p.setBrush(c);
    p.drawPath(tongue(0.62));
}

// The demons' altar: curved horns rising from its corners round a black iron
// bowl of dark flame, a horned face carved on its front with ember eyes.
void demonTop(QPainter& p, QColor rim)
{
    // s is -1 for the left horn and +1 for the right, mirroring every x offset about 128. Each
    // horn rises from a root at y 136, between x 128±48 and 128±70, to a tip at (128±82, 46).
    for (int s : {-1, 1}) {
        QPainterPath horn;
        horn.moveTo(128 + s * 70, 136);
        horn.cubicTo(128 + s * 100, 120, 128 + s * 104, 80, 128 + s * 82, 46);
        horn.cubicTo(128 + s * 86, 82, 128 + s * 74, 106, 128 + s * 48, 136);
        horn.closeSubpath();
        QLinearGradient g(128 + s * 48, 136, 128 + s * 90, 46);
        g.setColorAt(0, QColor(70, 56, 48));
        g.setColorAt(0.6, QColor(150, 130, 110));
        g.setColorAt(1, QColor(226, 214, 190));
        p.setPen(QPen(QColor(24, 16, 12), 2));
        p.setBrush(g);
        p.drawPath(horn);
        p.setPen(QPen(QColor(40, 30, 24, 160), 1.5));
        // Four ridges run across each horn at t = 0.2, 0.37, 0.54 and 0.71. Each joins a point
        // near the outer edge to one near the inner edge, and both points move up as t grows.
        for (int r = 0; r < 4; ++r) {
            const double t = 0.2 + r * 0.17;
            p.drawLine(QPointF(128 + s * (70 - 20 * t), 136 - 90 * t), QPointF(128 + s * (48 + 30 * t), 136 - 70 * t));
        }
    }
    // The flame is drawn before the bowl, and its base at y 112 lies below the rim at 104. The
    // bowl's front therefore hides the flame's foot, and the rim-coloured line at y 106 reads as
    // embers at the lip.
    darkFlame(p, QPointF(128, 112), 78, rim);
    metalBowl(p, 86, 170, 104, 32, {QColor(30, 24, 22), QColor(84, 70, 62), QColor(20, 16, 14)}, QColor(12, 8, 6));
    p.setPen(QPen(withAlpha(shade(rim, 1.3), 220), 2));
    p.drawLine(QPointF(88, 106), QPointF(168, 106));
    // The carved face on the altar's front.
    p.setPen(QPen(QColor(16, 10, 8), 3));
    p.setBrush(Qt::NoBrush);
    QPainterPath face;
    // The face is one closed stroke: horn points at (96,150) and (160,150) and cheeks narrowing to
    // a chin at (128,206). The two glows at y 176 are the eyes and the line at y 194 is the mouth.
    face.moveTo(104, 160); face.lineTo(96, 150); face.lineTo(112, 164); face.lineTo(144, 164); face.lineTo(160, 150);
    face.lineTo(152, 160); face.lineTo(150, 192); face.lineTo(128, 206); face.lineTo(106, 192); face.closeSubpath();
    p.drawPath(face);
    glow(p, QPointF(117, 176), 10, withAlpha(rim, 230));
    glow(p, QPointF(139, 176), 10, withAlpha(rim, 230));
    p.setPen(QPen(QColor(16, 10, 8), 2.5));
    p.drawLine(QPointF(118, 194), QPointF(138, 194));
}

// The undead's altar: a heap of skulls and crossed long bones on the slab,
// pale candles with sickly green flames, crossed bones carved on its front.
void undeadTop(QPainter& p, QColor eye)
{
    const QColor bone(226, 216, 190);
    auto longBone = [&](QPointF a, QPointF b, double w) {
        p.setPen(QPen(QColor(70, 60, 48), w + 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.setPen(QPen(bone, w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.setPen(QPen(QColor(70, 60, 48), 1.5));
        p.setBrush(bone);
        const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
        const QPointF n(-d.y(), d.x());
        for (QPointF e : {a, b})
            for (int s : {-1, 1})
                p.drawEllipse(e + n * (s * w * 0.45), w * 0.6, w * 0.6);
    };
    // Crossed bones carved into the front, in the stone's shadow.
    p.setPen(QPen(QColor(16, 14, 12), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(100, 162), QPointF(156, 206));
    p.drawLine(QPointF(156, 162), QPointF(100, 206));
    // Candles at the ends.
    for (double x : {52.0, 204.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(214, 208, 180));
        p.drawRect(QRectF(x - 6, 100, 12, 34));
        flame(p, QPointF(x, 100), 22, eye);
    }
    // Skulls heaped on the slab, the upper ones behind the lower, and long
    // bones laid across in front.
    const double sz = 54;
    struct Skull { double x, y; };
    // Three rows of skulls, of one, two and three, at y 34, 61 and 88. Each row is half a skull
    // (27 px) lower and the columns are 18 px apart, so neighbours overlap. The rows are listed
    // top first, so the lower skulls paint over the upper ones.
    for (Skull k : {Skull{128, 34}, Skull{110, 61}, Skull{146, 61}, Skull{92, 88}, Skull{128, 88}, Skull{164, 88}})
        drawSymbol(p, "skull", QRectF(k.x - sz / 2, k.y, sz, sz), bone);
    // The bones come after the skulls, so they lie across the front of the heap.
    longBone(QPointF(70, 128), QPointF(150, 122), 9);
    longBone(QPointF(108, 126), QPointF(188, 130), 9);
    // The top skull watches.
    for (double ex : {0.38, 0.62})
        glow(p, QPointF(128 - sz / 2 + ex * sz, 34 + 0.46 * sz), 8, withAlpha(eye, 230));
}

// The angels' altar gives light of its own: white marble trimmed with gold, a
// winged figure in white under a golden halo, and golden rays behind it all,
// so that even in a dim lamp it reads as the brightest thing in the room.
const QColor kGold(255, 206, 84);
// kGold serves fills and light and kGoldDeep strokes the edges. radiance, fillMarble, wing and
// angelTop all use them, and kGold is also passed as the angel altar's gem colour.
const QColor kGoldDeep(196, 142, 40);

// Each ray is a triangle from c, and all share one radial gradient that fades to clear at r. Even
// rays are full length with a half-angle of 0.6 of π/rays. Odd rays are 0.78 long with 0.4.
// Example: 20 rays gives an 18-degree step, with half-angles of 5.4 and 3.6 degrees.
void radiance(QPainter& p, QPointF c, double r, int rays)
{
    QRadialGradient g(c, r);
    g.setColorAt(0, QColor(255, 252, 232, 255));
    g.setColorAt(0.5, withAlpha(kGold, 190));
    g.setColorAt(1, withAlpha(kGold, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    for (int i = 0; i < rays; ++i) {
        const double a = i * 2 * M_PI / rays, half = M_PI / rays * (i % 2 ? 0.4 : 0.6);
        const double len = r * (i % 2 ? 0.78 : 1.0);
        QPainterPath w;
        w.moveTo(c);
        w.lineTo(c + QPointF(std::cos(a - half), std::sin(a - half)) * len);
        w.lineTo(c + QPointF(std::cos(a + half), std::sin(a + half)) * len);
        w.closeSubpath();
        p.drawPath(w);
    }
    p.restore();
    // The glow is drawn after restore and over the centre, covering the point where all the wedges
    // meet.
    glow(p, c, r * 0.62, QColor(255, 250, 225, 230));
}

// White marble lit from above, with a few faint veins.
void fillMarble(QPainter& p, const QPainterPath& path)
{
    // The box is shaded from top to bottom, and the clip keeps both the fill and the veins inside
    // the path. The vein seed comes from the box position, so shapes in different places get
    // different veins, and each build repeats them.
    const QRectF br = path.boundingRect();
    QLinearGradient g(br.topLeft(), br.bottomLeft());
    g.setColorAt(0, QColor(255, 253, 246));
    g.setColorAt(1, QColor(222, 214, 198));
    p.save();
    p.setClipPath(path, Qt::IntersectClip);
    p.fillRect(br, g);
    uint32_t st = uint32_t(br.x() * 7 + br.y() * 13);
    p.setPen(QPen(QColor(196, 186, 170, 110), 1));
    // Each of the three veins starts at a random x on the top edge and steps down by at least 6
    // px, drifting sideways, until it passes the bottom. Taller boxes therefore get more segments
    // per vein.
    for (int i = 0; i < 3; ++i) {
        QPainterPath v;
        double x = br.left() + rnd01(st) * br.width(), y = br.top();
        v.moveTo(x, y);
        while (y < br.bottom()) {
            y += 6 + rnd01(st) * 8;
            x += (rnd01(st) - 0.5) * 16;
            v.lineTo(x, y);
        }
        p.drawPath(v);
    }
    p.restore();
    // The gold edge is stroked after restore, outside the clip, so its full width shows on both
    // sides of the outline.
    outline(p, path, kGoldDeep, 2);
}

// side is -1 or +1, mirroring about x 128. All five feathers start at one root by the shoulder.
// They are drawn from i = 4, with its tip 64 px out at y 114, to i = 0, with its tip 100 px out at
// y 34. The longest, highest feather therefore overlaps the rest.
void wing(QPainter& p, int side)
{
    // Feathers fanned from the shoulder, longest at the top.
    const QPointF root(128 + side * 12, 84);
    for (int i = 4; i >= 0; --i) {
        const double tipX = 128 + side * (100 - i * 9), tipY = 34 + i * 20;
        QPainterPath f;
        f.moveTo(root);
        f.cubicTo(QPointF(128 + side * (40 - i * 2), 50 + i * 10), QPointF(tipX - side * 24, tipY - 8), QPointF(tipX, tipY));
        f.cubicTo(QPointF(tipX - side * 18, tipY + 14), QPointF(128 + side * 40, 104), root + QPointF(0, 18));
        f.closeSubpath();
        QLinearGradient g(root, QPointF(tipX, tipY));
        g.setColorAt(0, QColor(255, 250, 236));
        g.setColorAt(1, QColor(255, 236, 180));
        p.setPen(QPen(kGoldDeep, 1.5));
        p.setBrush(g);
        p.drawPath(f);
    }
}

void angelTop(QPainter& p)
{
    // The wings come first, then the robe, head and halo, so the figure covers the wing roots.
    wing(p, -1);
    wing(p, 1);
    // The robe, falling to the slab.
    QPainterPath robe;
    robe.moveTo(118, 70);
    robe.lineTo(138, 70);
    robe.cubicTo(150, 92, 156, 118, 162, 134);
    robe.lineTo(94, 134);
    robe.cubicTo(100, 118, 106, 92, 118, 70);
    robe.closeSubpath();
    QLinearGradient rg(94, 0, 162, 0);
    rg.setColorAt(0, QColor(236, 228, 210));
    rg.setColorAt(0.45, QColor(255, 254, 248));
    rg.setColorAt(1, QColor(228, 218, 196));
    p.setPen(QPen(kGoldDeep, 1.5));
    p.setBrush(rg);
    p.drawPath(robe);
    p.setPen(QPen(kGold, 3));
    p.drawLine(QPointF(112, 100), QPointF(144, 100)); // the girdle
    p.setPen(QPen(QColor(214, 200, 170), 1.2));
    // Three folds fan outward: the middle one is vertical and each outer one moves away from 128
    // as it falls. Example: x 116 runs from 114.8 at y 104 to 105.2 at y 132.
    for (double x : {116.0, 128.0, 140.0})
        p.drawLine(QPointF(x + (x - 128) * 0.1, 104), QPointF(x + (x - 128) * 0.9, 132));
    // The head, a pale face turned to the light.
    QRadialGradient hg(QPointF(125, 55), 12);
    hg.setColorAt(0, QColor(255, 248, 232));
    hg.setColorAt(1, QColor(246, 222, 180));
    p.setPen(QPen(kGoldDeep, 1.2));
    p.setBrush(hg);
    p.drawEllipse(QPointF(128, 58), 10, 12);
    // The halo.
    glow(p, QPointF(128, 40), 30, QColor(255, 236, 150, 220));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGoldDeep, 6));
    p.drawEllipse(QPointF(128, 40), 22, 7);
    p.setPen(QPen(QColor(255, 240, 160), 3.5));
    p.drawEllipse(QPointF(128, 40), 22, 7);
    // A golden sun on the altar's front.
    glow(p, QPointF(128, 183), 30, QColor(255, 230, 140, 200));
    p.setPen(QPen(kGold, 3, Qt::SolidLine, Qt::RoundCap));
    // Twelve rays at 30-degree steps run from radius 15 to 24. The disc has radius 12, so a 3-px
    // gap separates the rays from the disc.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        p.drawLine(QPointF(128 + std::cos(a) * 15, 183 + std::sin(a) * 15), QPointF(128 + std::cos(a) * 24, 183 + std::sin(a) * 24));
    }
    QRadialGradient sg(QPointF(124, 179), 13);
    sg.setColorAt(0, QColor(255, 250, 220));
    sg.setColorAt(1, kGold);
    p.setPen(QPen(kGoldDeep, 1.5));
    p.setBrush(sg);
    p.drawEllipse(QPointF(128, 183), 12, 12);
    // Tall white candles with golden flames.
    for (double x : {50.0, 206.0}) {
        p.setPen(QPen(QColor(210, 196, 160), 1));
        p.setBrush(QColor(252, 248, 236));
        p.drawRect(QRectF(x - 6, 102, 12, 32));
        flame(p, QPointF(x, 102), 22, kGold);
    }
}

// kind 0 is the gem altar, 1 angels, 3 demons and 4 undead. 2 and any other value fall to the last
// branch. Kinds 2 and 3 use the dark stone tile, and kind 1 paints marble instead of either tile.
QImage altar(QColor gem, int kind)
{
    return sprite([&](QPainter& p) {
        QImage tex = kind == 2 || kind == 3 ? darkStone() : stone();
        groundShadow(p, QPointF(128, 248), 110, 10);
        // The rays are drawn before the stone, so the altar stands in front of them.
        if (kind == 1)
            radiance(p, QPointF(128, 80), 124, 20);
        QPainterPath base = rect(40, 214, 176, 34);
        QPainterPath body = rect(56, 150, 144, 66);
        QPainterPath top = rect(36, 134, 184, 20);
        // Drawn base, body, top. For kind 1, fillMarble already strokes a gold edge, so continue
        // skips the dark outline.
        for (auto* path : {&base, &body, &top}) {
            if (kind == 1) {
                fillMarble(p, *path);
                continue;
            }
            fillTextured(p, *path, tex);
            outline(p, *path);
        }
        // This pen serves only the kind 0 star; every other branch sets its own pen before
        // drawing.
        p.setPen(QPen(withAlpha(shade(gem, 1.3), 200), 3));
        p.setBrush(Qt::NoBrush);
        if (kind == 0) {
            // Attribute altar: a floating gem over a carved star.
            p.drawPath(starPath(QPointF(128, 184), 22, 10, 5));
            glow(p, QPointF(128, 92), 70, withAlpha(gem, 150));
            QPainterPath g;
            // The gem is a rhombus from (128,62) to (128,124) with side points at x 106 and 150.
            // Its gradient runs along the box diagonal, white at the upper left.
            g.moveTo(128, 62); g.lineTo(150, 92); g.lineTo(128, 124); g.lineTo(106, 92); g.closeSubpath();
            QLinearGradient gg(106, 62, 150, 124);
            gg.setColorAt(0, QColor(255, 255, 255));
            gg.setColorAt(0.4, gem);
            gg.setColorAt(1, shade(gem, 0.4));
            p.setPen(QPen(shade(gem, 0.3), 1.5));
            p.setBrush(gg);
            p.drawPath(g);
        } else if (kind == 1) {
            angelTop(p);
        } else if (kind == 3) {
            demonTop(p, gem);
        } else if (kind == 4) {
            undeadTop(p, gem);
        } else {
            // Altar of silence: a still blue flame in a dark bowl.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 30, 40));
            // Angles are in sixteenths of a degree: starting at 180 and sweeping 180 gives the
            // lower half of the 84×60 ellipse, centred at y 130.
            p.drawChord(QRectF(86, 100, 84, 60), 180 * 16, 180 * 16);
            // The flame's base at y 128 sits just above the bowl's flat top at y 130, so the flame
            // stands in the bowl.
            flame(p, QPointF(128, 128), 60, gem);
            p.setPen(QPen(withAlpha(gem, 160), 2));
            // Three arcs cover 30 to 150 degrees, the top of each ellipse. Each rect is 28 px
            // wider and 10 px higher than the last, so the arcs nest above the flame.
            for (int i = 0; i < 3; ++i)
                p.drawArc(QRectF(98 - i * 14, 60 - i * 10, 60 + i * 28, 60 + i * 20), 30 * 16, 120 * 16);
        }
    });
}

// 0 leaves the niche empty, 1 gives a silver key, and any other non-zero value a gold one.
QImage keyShrine(int which) // 0 empty, 1 silver, 2 gold
{
    return sprite([&](QPainter& p) {
        // The pedestal's top at 150 meets the niche's bottom at 152, so the niche rests on the cap
        // with a 2-px overlap.
        pedestal(p, 120, 150, stone());
        // A small roofed niche.
        QPainterPath niche = rect(78, 70, 100, 82);
        fillTextured(p, niche, stone());
        outline(p, niche);
        // A corner radius of 30 on a 72×64 rect rounds all four corners heavily. The hollow is
        // filled flat dark with no outline.
        QPainterPath hollow = rrect(92, 84, 72, 64, 30);
        p.fillPath(hollow, QColor(18, 14, 12));
        QPainterPath roof;
        // The roof is a triangle 12 px wider than the niche on each side. It is drawn after the
        // niche so it covers the niche's top edge.
        roof.moveTo(66, 74); roof.lineTo(128, 36); roof.lineTo(190, 74); roof.closeSubpath();
        fillTextured(p, roof, darkStone());
        outline(p, roof);
        if (which) {
            QColor c = which == 1 ? QColor(200, 208, 224) : QColor(236, 186, 60);
            glow(p, QPointF(128, 116), 46, withAlpha(c, 150));
            keyShape(p, QPointF(128, 116), 36, c);
        }
    });
}

// standing picks an upright barrel, with sides bulging between y 100 and 248, or one lying down as
// an ellipse. After the wood texture, a horizontal gradient darkens both edges and lightens near
// the left third so the body looks round. seed changes nothing in the drawing.
QImage barrel(bool standing, uint32_t seed)
{
    return sprite([&](QPainter& p) {
        groundShadow(p, QPointF(128, 248), 80, 10);
        QImage tex = envTexture(1, 2, 128);
        QPainterPath b;
        if (standing) {
            b.moveTo(70, 248);
            b.cubicTo(58, 200, 58, 150, 74, 100);
            b.lineTo(182, 100);
            b.cubicTo(198, 150, 198, 200, 186, 248);
            b.closeSubpath();
        } else {
            b.addEllipse(QRectF(44, 150, 168, 96));
        }
        fillTextured(p, b, tex);
        QLinearGradient round(60, 0, 196, 0);
        round.setColorAt(0, QColor(0, 0, 0, 120));
        round.setColorAt(0.35, QColor(255, 220, 160, 40));
        round.setColorAt(1, QColor(0, 0, 0, 150));
        p.fillPath(b, round);
        outline(p, b);
        // Hoop pen. Standing barrels get two straight hoops at y 118 and 228 and a dark lid at the
        // top. Lying barrels get arcs: the left is the left half of its ellipse (90 to 270
        // degrees), the right is the right half (-90 to 90).
        p.setPen(QPen(QColor(60, 58, 56), 7));
        if (standing) {
            for (double y : {118.0, 228.0})
                p.drawLine(QPointF(72, y), QPointF(184, y));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(78, 52, 30));
            p.drawEllipse(QRectF(74, 92, 108, 18));
            (void)seed;
        } else {
            p.drawArc(QRectF(70, 150, 24, 96), 90 * 16, 180 * 16);
            p.drawArc(QRectF(162, 150, 24, 96), -90 * 16, 180 * 16);
        }
    });
}

// withCard adds a glowing card above the desk. stand(false) also serves lectern as its base.
QImage stand(bool withCard)
{
    return sprite([&](QPainter& p) {
        groundShadow(p, QPointF(128, 248), 70, 9);
        QPainterPath post = rect(116, 120, 24, 124);
        QPainterPath foot = rect(84, 236, 88, 12);
        QPainterPath desk;
        desk.moveTo(70, 128); desk.lineTo(186, 128); desk.lineTo(176, 100); desk.lineTo(80, 100); desk.closeSubpath();
        // The desk is a trapezoid wider at y 128 (70..186) than at y 100 (80..176), so it reads as
        // a slanted top. wood() is fetched once for each path.
        for (auto* path : {&post, &foot, &desk}) {
            fillTextured(p, *path, wood());
            outline(p, *path);
        }
        if (withCard) {
            glow(p, QPointF(128, 70), 70, QColor(120, 200, 255, 140));
            QRectF card(104, 28, 48, 74);
            p.setPen(QPen(QColor(60, 40, 20), 2));
            QLinearGradient g(card.topLeft(), card.bottomRight());
            g.setColorAt(0, QColor(250, 236, 200));
            g.setColorAt(1, QColor(190, 160, 110));
            p.setBrush(g);
            p.drawRoundedRect(card, 4, 4);
            p.setBrush(QColor(60, 110, 170));
            p.drawRect(QRectF(110, 34, 36, 30));
            p.setPen(QPen(QColor(255, 230, 140), 2));
            p.drawPath(starPath(QPointF(128, 49), 11, 4, 4));
        }
    });
}

// One post and two splayed legs sit under the bowl. The three flames are drawn after it with bases
// at y 124, 4 px below the rim, so their feet overlap the bowl's upper part. The centre flame is
// 80 tall in the default tint; the side ones are shorter and redder.
QImage brazier()
{
    return sprite([&](QPainter& p) {
        groundShadow(p, QPointF(128, 248), 60, 8);
        p.setPen(QPen(QColor(40, 36, 32), 6));
        p.drawLine(QPointF(128, 150), QPointF(128, 240));
        p.drawLine(QPointF(128, 230), QPointF(96, 248));
        p.drawLine(QPointF(128, 230), QPointF(160, 248));
        metalBowl(p, 84, 172, 120, 36, {QColor(50, 46, 42), QColor(110, 100, 90), QColor(30, 28, 26)},
                  QColor(20, 18, 16));
        flame(p, QPointF(128, 124), 80);
        flame(p, QPointF(112, 124), 44, QColor(255, 120, 40));
        flame(p, QPointF(146, 124), 50, QColor(255, 140, 50));
    });
}

QImage bones()
{
    return sprite([&](QPainter& p) {
        groundShadow(p, QPointF(128, 246), 100, 8);
        QColor bone(222, 212, 186);
        p.setPen(QPen(QColor(70, 60, 48), 2));
        // Like longBone, but with fixed widths of 13 and 9. The knuckles are offset by a fixed
        // (±5, ±4) rather than along the bone's normal. save and restore keep the outer pen and
        // brush.
        auto boneAt = [&](QPointF a, QPointF b) {
            QLineF l(a, b);
            p.save();
            p.setPen(QPen(QColor(70, 60, 48), 13, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(l);
            p.setPen(QPen(bone, 9, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(l);
            p.setPen(QPen(QColor(70, 60, 48), 1.5));
            p.setBrush(bone);
            for (QPointF e : {a, b}) {
                p.drawEllipse(e + QPointF(-5, -4), 7, 7);
                p.drawEllipse(e + QPointF(5, 4), 7, 7);
            }
            p.restore();
        };
        boneAt(QPointF(50, 236), QPointF(150, 224));
        boneAt(QPointF(120, 240), QPointF(210, 232));
        boneAt(QPointF(70, 214), QPointF(170, 240));
        // Skull.
        QPainterPath skull;
        // The cranium ellipse and the jaw rect are merged by simplified, so the skull is stroked
        // as one outline. Its gradient is lit from the upper left.
        skull.addEllipse(QRectF(98, 162, 60, 54));
        skull.addRoundedRect(QRectF(110, 200, 36, 28), 6, 6);
        skull = skull.simplified();
        QRadialGradient sg(QPointF(116, 178), 50);
        sg.setColorAt(0, QColor(246, 238, 214));
        sg.setColorAt(1, QColor(160, 146, 118));
        p.setBrush(sg);
        p.setPen(QPen(QColor(60, 50, 40), 2));
        p.drawPath(skull);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 22, 18));
        p.drawEllipse(QRectF(108, 184, 16, 16));
        p.drawEllipse(QRectF(132, 184, 16, 16));
        QPainterPath nose;
        nose.moveTo(128, 202); nose.lineTo(123, 212); nose.lineTo(133, 212); nose.closeSubpath();
        p.drawPath(nose);
        // Four dark bars 3 px wide at a 7-px pitch from x 116, inside the jaw's y 200..228. The
        // bone left between them reads as teeth.
        for (int t = 0; t < 4; ++t)
            p.drawRect(QRectF(116 + t * 7, 218, 3, 8));
    });
}

// A diagonal brace runs from the upper left to the lower right. The 10-px frame, inset 5 px from
// the box edge, is drawn last and covers the brace's ends.
QImage crate()
{
    return sprite([&](QPainter& p) {
        groundShadow(p, QPointF(128, 248), 96, 9);
        QPainterPath box = rect(52, 112, 152, 136);
        fillTextured(p, box, envTexture(2, 2, 128));
        outline(p, box, QColor(30, 20, 12), 3);
        p.setPen(QPen(QColor(70, 46, 26), 14));
        p.drawLine(QPointF(60, 120), QPointF(196, 240));
        p.setPen(QPen(QColor(52, 34, 20), 10));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(57, 117, 142, 126));
    });
}

QImage urn()
{
    return sprite([&](QPainter& p) {
        groundShadow(p, QPointF(128, 248), 64, 8);
        QPainterPath u;
        u.moveTo(104, 248);
        // The profile rises from a narrow foot at y 248 through a wide belly, pinches in at the
        // neck with two short curves, and ends in a flat lip at y 108. The right side mirrors the
        // left about x 128.
        u.cubicTo(70, 230, 66, 160, 100, 134);
        u.cubicTo(108, 126, 108, 116, 100, 108);
        u.lineTo(156, 108);
        u.cubicTo(148, 116, 148, 126, 156, 134);
        u.cubicTo(190, 160, 186, 230, 152, 248);
        u.closeSubpath();
        QLinearGradient g(68, 0, 190, 0);
        g.setColorAt(0, QColor(90, 44, 26));
        g.setColorAt(0.38, QColor(196, 110, 62));
        g.setColorAt(1, QColor(60, 30, 18));
        p.setBrush(g);
        p.setPen(QPen(QColor(40, 20, 12), 2));
        p.drawPath(u);
        p.setPen(QPen(QColor(30, 20, 14, 200), 4));
        p.drawLine(QPointF(80, 180), QPointF(176, 180));
        p.setPen(QPen(QColor(230, 190, 110, 200), 2));
        for (int i = 0; i < 8; ++i)
            p.drawLine(QPointF(84 + i * 12, 192), QPointF(90 + i * 12, 204));
    });
}

QImage statue()
{
    return sprite([&](QPainter& p) {
        // The pedestal's top is at 196 and the body's hem at 198, so the figure sits on the cap.
        // The wings are listed before the body so the body covers their roots.
        pedestal(p, 110, 196, stone());
        QImage tex = envTexture(0, 1, 128);
        QPainterPath body;
        body.moveTo(100, 198);
        body.cubicTo(96, 150, 100, 110, 106, 76);
        body.lineTo(150, 76);
        body.cubicTo(156, 110, 160, 150, 156, 198);
        body.closeSubpath();
        body.addEllipse(QRectF(112, 38, 32, 38));
        QPainterPath wingL;
        wingL.moveTo(106, 84); wingL.cubicTo(60, 60, 48, 110, 64, 160); wingL.cubicTo(80, 130, 92, 110, 106, 110); wingL.closeSubpath();
        QPainterPath wingR;
        wingR.moveTo(150, 84); wingR.cubicTo(196, 60, 208, 110, 192, 160); wingR.cubicTo(176, 130, 164, 110, 150, 110); wingR.closeSubpath();
        for (auto* path : {&wingL, &wingR, &body}) {
            fillTextured(p, *path, tex, 1.3);
            outline(p, *path, QColor(30, 30, 34));
        }
        p.setPen(QPen(QColor(40, 40, 46), 2));
        // Five robe folds start 8 px apart at y 120 and spread to 10 px apart at the hem, y 196.
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(112 + i * 8, 120), QPointF(108 + i * 10, 196));
    });
}

// The lich's throne: a high-backed seat of dark stone under a cold glow, a
// skull at the crown of its back, empty until its lord rises.
QImage throne()
{
    // Pieces are drawn back, arms, seat, front, base, so each later piece covers the outline of
    // the one behind.
    return sprite([&](QPainter& p) {
        const QImage tex = darkStone();
        const QColor cold(120, 220, 255);
        groundShadow(p, QPointF(128, 248), 104, 10);
        glow(p, QPointF(128, 64), 96, withAlpha(cold, 90));
        QPainterPath back;
        // The back's sides run straight at x 78 and 178 from y 160 up to 54, then step inward to a
        // point at (128,8).
        back.moveTo(78, 160); back.lineTo(78, 54); back.lineTo(104, 30); back.lineTo(128, 8);
        back.lineTo(152, 30); back.lineTo(178, 54); back.lineTo(178, 160); back.closeSubpath();
        QPainterPath armL = rect(44, 118, 34, 64), armR = rect(178, 118, 34, 64);
        QPainterPath seat = rect(56, 150, 144, 28);
        QPainterPath front = rect(68, 178, 120, 50);
        QPainterPath base = rect(46, 228, 164, 20);
        for (auto* path : {&back, &armL, &armR, &seat, &front, &base}) {
            fillTextured(p, *path, tex);
            outline(p, *path, QColor(12, 12, 16));
        }
        // A carved inner panel, and the skull that watches from the crown.
        outline(p, rect(96, 70, 64, 78), QColor(10, 10, 14), 3);
        const double sz = 46;
        drawSymbol(p, "skull", QRectF(128 - sz / 2, 26, sz, sz), QColor(226, 216, 190));
        // The skull's eyes use the same fractions as the undead altar's top skull. The two glows
        // at x 61 and 195 are the centres of the arms (44..78 and 178..212), just above their top
        // at y 118.
        for (double ex : {0.38, 0.62})
            glow(p, QPointF(128 - sz / 2 + ex * sz, 26 + 0.46 * sz), 7, withAlpha(cold, 230));
        for (double x : {61.0, 195.0})
            glow(p, QPointF(x, 112), 16, withAlpha(cold, 160));
    });
}

// A standing stone with a carved spiral that glimmers: the fortune stone
// that speaks when touched.
QImage standingStone()
{
    return sprite([&](QPainter& p) {
        groundShadow(p, QPointF(128, 248), 70, 9);
        QPainterPath body;
        body.moveTo(84, 248); body.cubicTo(76, 180, 80, 96, 100, 52);
        body.cubicTo(112, 28, 146, 24, 160, 50);
        body.cubicTo(178, 92, 182, 180, 174, 248); body.closeSubpath();
        // Rough grey stone, lit from the left, with pits: no brick courses, so it
        // stands apart from the walls behind it.
        QLinearGradient rock(76, 0, 182, 0);
        rock.setColorAt(0, QColor(150, 148, 138));
        rock.setColorAt(0.45, QColor(124, 122, 114));
        rock.setColorAt(1, QColor(72, 70, 66));
        p.fillPath(body, rock);
        p.save();
        p.setClipPath(body);
        p.setPen(Qt::NoPen);
        // A linear congruential generator (multiplier 1103515245, increment 12345, wrapping at
        // 2^32) seeded with 11, so the 160 pits land in the same places every build. Bit slices of
        // one state give x in 76..183, y in 24..247, alpha in 90..169, and radii of 1.5, 2.5 or
        // 3.5 by 1 or 2. The clip trims pits that fall outside the stone.
        uint32_t seed = 11;
        for (int i = 0; i < 160; ++i) {
            seed = seed * 1103515245u + 12345u;
            const double x = 76 + (seed >> 8) % 108, y = 24 + (seed >> 16) % 224;
            p.setBrush(QColor(52, 50, 46, 90 + int(seed % 80)));
            p.drawEllipse(QPointF(x, y), 1.5 + (seed >> 4) % 3, 1 + (seed >> 6) % 2);
        }
        p.restore();
        // Moss creeping up from the ground.
        QLinearGradient moss(0, 248, 0, 150);
        moss.setColorAt(0, QColor(60, 110, 40, 170));
        moss.setColorAt(1, QColor(60, 110, 40, 0));
        p.fillPath(body, moss);
        outline(p, body, QColor(24, 24, 28), 3);
        QPainterPath spiral;
        spiral.moveTo(128, 130);
        // 28 segments turn 0.45 rad each, about two full turns in all. The radius grows by 1.1 px
        // per step from 2, ending near 32.8 px round (128,130).
        for (int i = 1; i <= 28; ++i) {
            const double a = i * 0.45, r = 2 + i * 1.1;
            spiral.lineTo(128 + r * std::cos(a), 130 + r * std::sin(a));
        }
        glow(p, QPointF(128, 130), 44, QColor(170, 230, 255, 110));
        p.setPen(QPen(QColor(200, 240, 255), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(spiral);
    });
}

QImage signpost()
{
    return sprite([&](QPainter& p) {
        groundShadow(p, QPointF(128, 248), 50, 7);
        // The board is an arrow pointing right with its tip at x 206. The three lines below stand
        // for lettering, each 18 px shorter than the one above.
        QPainterPath post = rect(120, 96, 16, 152);
        QPainterPath board;
        board.moveTo(60, 70); board.lineTo(186, 70); board.lineTo(206, 96); board.lineTo(186, 122); board.lineTo(60, 122); board.closeSubpath();
        for (auto* path : {&post, &board}) {
            fillTextured(p, *path, wood());
            outline(p, *path);
        }
        p.setPen(QPen(QColor(40, 24, 12), 3));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(76, 84 + i * 12), QPointF(160 - i * 18, 84 + i * 12));
    });
}

QImage lectern()
{
    return sprite([&](QPainter& p) {
        // The stand is drawn in full on its own canvas and pasted as the base, so any change to
        // stand(false) also shows here.
        QImage img = stand(false);
        p.drawImage(0, 0, img);
        glow(p, QPointF(128, 96), 60, QColor(255, 220, 150, 100));
        QPainterPath book;
        // Two upper curves meet at the spine at x 128 and two lower ones close the pages. The text
        // lines on each page tilt slightly toward the spine.
        book.moveTo(76, 104); book.quadTo(102, 90, 128, 100); book.quadTo(154, 90, 180, 104);
        book.lineTo(176, 120); book.quadTo(152, 110, 128, 118); book.quadTo(104, 110, 80, 120); book.closeSubpath();
        p.setPen(QPen(QColor(80, 20, 16), 3));
        p.setBrush(QColor(240, 228, 196));
        p.drawPath(book);
        p.setPen(QPen(QColor(90, 70, 50), 1.5));
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(88, 106 + i * 4), QPointF(120, 104 + i * 4));
            p.drawLine(QPointF(136, 104 + i * 4), QPointF(168, 106 + i * 4));
        }
    });
}

QImage mushrooms()
{
    return sprite([&](QPainter& p) {
        groundShadow(p, QPointF(128, 248), 90, 8);
        // For each mushroom: the stem's x, its height above the ground line, the cap radius and
        // the colour. Stems are 0.4r wide. The cap is the upper half of an ellipse 2r wide and
        // 1.6r tall, centred on the stem top. Later entries paint over earlier ones.
        struct M { double x, h, r; QColor c; };
        for (M m : {M{90, 70, 28, QColor(90, 200, 220)}, M{150, 100, 38, QColor(110, 220, 200)}, M{190, 50, 20, QColor(160, 120, 230)},
                    M{118, 40, 16, QColor(120, 230, 160)}}) {
            glow(p, QPointF(m.x, 248 - m.h), m.r * 2.4, withAlpha(m.c, 90));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(214, 206, 186));
            p.drawRect(QRectF(m.x - m.r * 0.2, 248 - m.h, m.r * 0.4, m.h));
            QRadialGradient g(QPointF(m.x - m.r * 0.3, 248 - m.h - m.r * 0.3), m.r * 1.3);
            g.setColorAt(0, shade(m.c, 1.5));
            g.setColorAt(1, shade(m.c, 0.5));
            p.setBrush(g);
            // A start of 0 and a span of 180 degrees give the upper half of the ellipse.
            p.drawChord(QRectF(m.x - m.r, 248 - m.h - m.r * 0.8, m.r * 2, m.r * 1.6), 0, 180 * 16);
        }
    });
}

QImage cobweb()
{
    return sprite([&](QPainter& p) {
        // Hangs from the ceiling corner: the top of the picture.
        p.setPen(QPen(QColor(230, 230, 236, 150), 1.5));
        // The origin is the top-centre of the picture. Because y grows downward, angles between 0
        // and π point down into the image.
        QPointF o(128, 0);
        std::vector<QPointF> ends;
        for (int i = 0; i <= 8; ++i) {
            // Nine spokes from 0.08π (i = 0) to 0.92π (i = 8), each 150 px long, fan across the
            // lower half.
            double a = M_PI * (0.08 + 0.84 * i / 8);
            ends.emplace_back(o.x() + std::cos(a) * 150, o.y() + std::sin(a) * 150);
            p.drawLine(o, ends.back());
        }
        // Six rings at one-sixth steps along the spokes. Each thread between neighbouring spokes
        // bows 8% of the way back toward the origin, so the rings curve inward.
        for (int r = 1; r <= 6; ++r) {
            double f = r / 6.0;
            for (size_t i = 1; i < ends.size(); ++i) {
                QPointF a = o + (ends[i - 1] - o) * f, b = o + (ends[i] - o) * f;
                QPointF mid = (a + b) / 2 + (o - (a + b) / 2) * 0.08;
                QPainterPath s;
                s.moveTo(a);
                s.quadTo(mid, b);
                p.drawPath(s);
            }
        }
    });
}

QImage pillarSprite()
{
    return sprite([&](QPainter& p) {
        groundShadow(p, QPointF(128, 250), 70, 8);
        QImage tex = stone();
        QPainterPath shaft = rect(100, 24, 56, 212);
        QPainterPath base = rect(84, 226, 88, 24);
        QPainterPath cap = rect(84, 6, 88, 22);
        // The shaft is filled and shaded on its own before the base and cap, which then cover its
        // ends. The four flutes drawn last run from y 30 to 226 at x 110, 122, 134 and 146.
        fillTextured(p, shaft, tex);
        QLinearGradient round(100, 0, 156, 0);
        round.setColorAt(0, QColor(0, 0, 0, 140));
        round.setColorAt(0.35, QColor(255, 255, 255, 40));
        round.setColorAt(1, QColor(0, 0, 0, 160));
        p.fillPath(shaft, round);
        outline(p, shaft);
        for (auto* path : {&base, &cap}) {
            fillTextured(p, *path, tex);
            outline(p, *path);
        }
        p.setPen(QPen(QColor(0, 0, 0, 60), 2));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(110 + i * 12, 30), QPointF(110 + i * 12, 226));
    });
}

QImage doorSprite()
{
    return sprite([&](QPainter& p) {
        // A 256-pixel wall tile is drawn through a clip, so only the door's shape shows. The clip
        // is not reset, but the painter ends with this sprite.
        QImage d = envTexture(0, 3, 256);
        // Only the arched door leaf, cut out of the wall.
        QPainterPath arch;
        arch.moveTo(44, 256);
        arch.lineTo(44, 40 + 84);
        // The square at (44,28) of side 168 has its centre at (128,112). arcTo first joins
        // (44,124) to the arc's start at (44,112) with a straight line, then sweeps clockwise over
        // the top to (212,112).
        arch.arcTo(QRectF(44, 28, 168, 168), 180, -180);
        arch.lineTo(212, 256);
        arch.closeSubpath();
        p.setClipPath(arch);
        p.drawImage(0, 0, d);
    });
}

QImage table()
{
    return sprite([&](QPainter& p) {
        groundShadow(p, QPointF(128, 248), 110, 9);
        QPainterPath top = rect(28, 150, 200, 18);
        QPainterPath l1 = rect(44, 166, 16, 82), l2 = rect(196, 166, 16, 82);
        // The legs come first so the top covers their upper ends. The candle base at y 150 and the
        // tankard bottom at 150 both rest on the top.
        for (auto* path : {&l1, &l2, &top}) {
            fillTextured(p, *path, wood());
            outline(p, *path);
        }
        // A candle and a tankard.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(236, 226, 200));
        p.drawRect(QRectF(70, 116, 12, 34));
        flame(p, QPointF(76, 116), 20);
        p.setBrush(QColor(120, 120, 126));
        p.drawRect(QRectF(150, 124, 26, 26));
        p.setPen(QPen(QColor(90, 90, 96), 4));
        p.setBrush(Qt::NoBrush);
        // The handle is the right half of a 16-px circle beside the tankard body.
        p.drawArc(QRectF(170, 128, 16, 16), -90 * 16, 180 * 16);
    });
}

QImage banner()
{
    return sprite([&](QPainter& p) {
        p.setPen(QPen(QColor(60, 50, 40), 6));
        p.drawLine(QPointF(64, 16), QPointF(192, 16));
        QPainterPath b;
        // The cloth hangs from the rod at y 18. Its bottom edge cuts a V, with the tails at y 190
        // and the notch at 160.
        b.moveTo(76, 18); b.lineTo(180, 18); b.lineTo(180, 190); b.lineTo(128, 160); b.lineTo(76, 190); b.closeSubpath();
        fillAcross(p, b, 76, 180, {{0, QColor(90, 16, 20)}, {0.5, QColor(160, 34, 36)}, {1, QColor(80, 14, 18)}},
                   QPen(QColor(40, 8, 8), 2));
        p.setPen(QPen(QColor(230, 180, 70), 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(starPath(QPointF(128, 84), 30, 12, 6));
    });
}

// An old war horn hung on a wall by its chain: a curved horn banded with bronze.
QImage warHorn()
{
    return sprite([&](QPainter& p) {
        p.setPen(QPen(QColor(70, 64, 56), 4));
        // Six chain links step down 14 px each and jog 2 px left and right in turn.
        for (int i = 0; i < 6; ++i)
            p.drawEllipse(QRectF(122 + (i % 2) * 2, 10 + i * 14, 10, 16));
        QPainterPath horn;
        horn.moveTo(48, 118);
        horn.cubicTo(70, 196, 170, 200, 212, 110);
        horn.lineTo(226, 86);
        horn.lineTo(236, 124);
        horn.cubicTo(180, 226, 64, 220, 40, 124);
        horn.closeSubpath();
        fillAcross(p, horn, 40, 236, {{0, QColor(236, 222, 186)}, {0.6, QColor(196, 160, 110)}, {1, QColor(120, 82, 48)}},
                   QPen(QColor(50, 34, 20), 3));
        p.setPen(QPen(QColor(200, 150, 60), 7));
        // The bands sit at x 97, 144.5 and 192. Each runs from y 126 + 10t down to 190 - 20t
        // across the horn.
        for (double t : {0.3, 0.55, 0.8})
            p.drawLine(QPointF(40 + t * 190, 150 + t * 10 - 24), QPointF(40 + t * 190, 190 - t * 20));
        p.setPen(QPen(QColor(70, 64, 56), 3));
        // Two cords run from the chain's lower end (127,96) to points on the horn on either side.
        p.drawLine(QPointF(127, 96), QPointF(84, 160));
        p.drawLine(QPointF(127, 96), QPointF(178, 166));
    });
}

} // namespace

void addSprites(Jobs& j)
{
    // Names a level may give a cell or a free sprite.
    std::vector<std::pair<QString, std::function<QImage()>>> list = {
        {"mark_enter", [] { return beam(QColor(90, 160, 255), false); }},
        {"mark_exit", [] { return beam(QColor(255, 200, 80), true); }},
        {"altar1", [] { return altar(QColor(255, 90, 80), 0); }},
        {"spr_keyshrines", [] { return keyShrine(1); }},
        {"spr_keyshrineg", [] { return keyShrine(2); }},
        {"spr_keyshrinee", [] { return keyShrine(0); }},
        {"spr_ang_alt", [] { return altar(kGold, 1); }},
        {"spr_dem_alt", [] { return altar(QColor(220, 40, 30), 3); }},
        {"spr_und_alt", [] { return altar(QColor(140, 255, 120), 4); }},
        {"spr_barrel_1", [] { return barrel(true, 1); }},
        {"spr_barrel_2", [] { return barrel(false, 2); }},
        {"spr_altarsilence", [] { return altar(QColor(110, 170, 255), 2); }},
        {"spr_stand", [] { return stand(true); }},
        {"spr_stand_e", [] { return stand(false); }},
        {"spr_brazier", [] { return brazier(); }},
        {"spr_bones", [] { return bones(); }},
        {"spr_crate", [] { return crate(); }},
        {"spr_urn", [] { return urn(); }},
        {"spr_statue", [] { return statue(); }},
        {"spr_sign", [] { return signpost(); }},
        {"spr_throne", [] { return throne(); }},
        {"spr_fortune", [] { return standingStone(); }},
        {"spr_horn", [] { return warHorn(); }},
        {"spr_book", [] { return lectern(); }},
        {"spr_mushrooms", [] { return mushrooms(); }},
        {"spr_web", [] { return cobweb(); }},
        {"spr_pillar", [] { return pillarSprite(); }},
        {"spr_banner", [] { return banner(); }},
    };
    // Each name is appended to j.spriteList in list order and registered with j.quality under name
    // plus ".tga". The maker is passed as a callable, so a sprite is drawn only when that callable
    // is invoked.
    for (auto& [name, make] : list) {
        j.spriteList << name;
        j.quality(name + ".tga", make);
    }
    // Registered with the interface materials, not through the list.
    j.quality("spr_door.tga", [] { return doorSprite(); });
    j.quality("spr_table.tga", [] { return table(); });
}

} // namespace pack::media
