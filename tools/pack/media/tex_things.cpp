// Item pictures, monster pictures and card art, chosen by the picture table.
#include "media.h"

#include <QtMath>
#include <cmath>
#include <map>
#include <stdexcept>

namespace pack::media {

namespace {

// ---- monsters: a creature in a lit vignette ----
void eyes(QPainter& p, QPointF a, QPointF b, double r, QColor c)
{
    // Each of the two points gets a glow of radius 3r in the given colour and then a pale dot of
    // radius 0.6r. For r = 6 that is an 18-pixel glow around a 3.6-pixel dot. The pen is left as
    // NoPen and the brush as the pale colour, so a caller must set its own pen before stroking
    // anything afterwards.
    for (QPointF e : {a, b}) {
        glow(p, e, r * 3, withAlpha(c, 160));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 220));
        p.drawEllipse(e, r * 0.6, r * 0.6);
    }
}

// Fills any path with a radial gradient centred 35% across and 25% down its bounding box, running
// from shade(c, 1.5) through c to shade(c, 0.3), with the larger side of the box as radius. For
// ell(150, 170, 62, 44) the box is 124 by 88, the centre lands at (119.4, 148) and the radius is
// 124. The outline is shade(c, 0.2), 2.5 pixels wide with round joins.
void body(QPainter& p, const QPainterPath& path, QColor c)
{
    QRectF b = path.boundingRect();
    QRadialGradient g(b.topLeft() + QPointF(b.width() * 0.35, b.height() * 0.25), std::max(b.width(), b.height()));
    g.setColorAt(0, shade(c, 1.5));
    g.setColorAt(0.5, c);
    g.setColorAt(1, shade(c, 0.3));
    p.setPen(QPen(shade(c, 0.2), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(path);
}

// Builds a path holding one ellipse centred at (x, y) with radii rx and ry, ready to pass to body.
QPainterPath ell(double x, double y, double rx, double ry) { QPainterPath p; p.addEllipse(QPointF(x, y), rx, ry); return p; }

// Each creature is painted back to front on the 256 by 256 canvas that monster prepares, and later
// shapes cover earlier ones. Here the tail is stroked first so the body ellipse hides its root at
// (190, 190).
void rat(QPainter& p, QColor c)
{
    p.setPen(QPen(shade(c, 0.7), 6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath tail;
    tail.moveTo(190, 190); tail.cubicTo(240, 200, 230, 240, 180, 236);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
    body(p, ell(150, 170, 62, 44), c);
    body(p, ell(90, 150, 40, 32), c);
    QPainterPath snout;
    snout.moveTo(60, 140); snout.lineTo(26, 164); snout.lineTo(66, 172); snout.closeSubpath();
    body(p, snout, c);
    body(p, ell(96, 116, 16, 20), shade(c, 1.2));
    body(p, ell(120, 122, 14, 18), shade(c, 1.2));
    // The eyes come after the head and ears so their glow lies on top.
    eyes(p, QPointF(74, 144), QPointF(96, 140), 6, QColor(255, 60, 40));
    p.setPen(QPen(QColor(240, 230, 220), 3));
    p.drawLine(QPointF(30, 168), QPointF(36, 180));
}

void bat(QPainter& p, QColor c)
{
    // s mirrors each wing about x = 128: s = -1 draws the left wing and s = 1 the right from the
    // same offsets.
    for (int s : {-1, 1}) {
        QPainterPath w;
        w.moveTo(128, 110);
        w.cubicTo(128 + s * 40, 60, 128 + s * 90, 50, 128 + s * 118, 80);
        w.lineTo(128 + s * 96, 110); w.lineTo(128 + s * 100, 140); w.lineTo(128 + s * 70, 130); w.lineTo(128 + s * 60, 160);
        w.cubicTo(128 + s * 40, 140, 128 + s * 20, 140, 128, 150);
        w.closeSubpath();
        body(p, w, shade(c, 0.8));
    }
    // The body is drawn after both wings so it hides where they meet.
    body(p, ell(128, 128, 26, 34), c);
    QPainterPath ears;
    ears.moveTo(108, 104); ears.lineTo(112, 74); ears.lineTo(124, 98); ears.lineTo(132, 98); ears.lineTo(144, 74); ears.lineTo(148, 104); ears.closeSubpath();
    body(p, ears, c);
    eyes(p, QPointF(118, 116), QPointF(138, 116), 6, QColor(255, 200, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(QPainterPath(QPointF(120, 134)));
    // Two fangs, each a downward triangle 6 wide and 10 tall.
    for (double x : {122.0, 134.0}) {
        QPainterPath f;
        f.moveTo(x - 3, 132); f.lineTo(x + 3, 132); f.lineTo(x, 142); f.closeSubpath();
        p.drawPath(f);
    }
}

void spider(QPainter& p, QColor c)
{
    // The legs are stroked before the body so their inner ends vanish under it.
    p.setPen(QPen(shade(c, 0.6), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (int s : {-1, 1})
        for (int i = 0; i < 4; ++i) {
            QPainterPath l;
            double y = 140 + i * 14;
            l.moveTo(128 + s * 20, y);
            l.lineTo(128 + s * (70 + i * 6), y - 50 + i * 10);
            l.lineTo(128 + s * (100 + i * 6), y + 60 - i * 4);
            p.drawPath(l);
        }
    body(p, ell(128, 110, 50, 44), c);
    body(p, ell(128, 168, 30, 26), shade(c, 1.1));
    p.setPen(QPen(QColor(200, 40, 30), 4));
    p.drawLine(QPointF(118, 96), QPointF(138, 124));
    p.drawLine(QPointF(138, 96), QPointF(118, 124));
    // Four small eyes at x 116, 124, 132 and 140. y = 176 - |i - 1.5| * 3 gives 171.5, 174.5,
    // 174.5 and 171.5, a slight arc.
    for (int i = 0; i < 4; ++i)
        eyes(p, QPointF(116 + i * 8, 176 - std::abs(i - 1.5) * 3), QPointF(116 + i * 8, 176 - std::abs(i - 1.5) * 3), 3.5,
             QColor(120, 255, 120));
}

void skeleton(QPainter& p, QColor c)
{
    p.setPen(QPen(shade(c, 0.4), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(128, 110), QPointF(128, 200));
    p.drawLine(QPointF(128, 200), QPointF(104, 250));
    p.drawLine(QPointF(128, 200), QPointF(152, 250));
    p.drawLine(QPointF(90, 124), QPointF(166, 124));
    p.drawLine(QPointF(90, 124), QPointF(70, 190));
    p.drawLine(QPointF(166, 124), QPointF(196, 170));
    p.setPen(QPen(c, 5, Qt::SolidLine, Qt::RoundCap));
    // Four rib arcs stacked 13 pixels apart. Qt measures angles in sixteenths of a degree,
    // counterclockwise from three o'clock, so 200 to 340 degrees is the lower part of each 56 by
    // 20 ellipse.
    for (int i = 0; i < 4; ++i)
        p.drawArc(QRectF(100, 128 + i * 13, 56, 20), 200 * 16, 140 * 16);
    p.drawLine(QPointF(128, 110), QPointF(128, 200));
    p.drawLine(QPointF(128, 200), QPointF(104, 250));
    p.drawLine(QPointF(128, 200), QPointF(152, 250));
    p.drawLine(QPointF(90, 124), QPointF(70, 190));
    p.drawLine(QPointF(166, 124), QPointF(196, 170));
    // A rusty sword held up.
    p.setPen(QPen(QColor(150, 120, 100), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(196, 170), QPointF(230, 60));
    // save and restore undo any pen, brush or transform change made inside drawSymbol before the
    // eyes are drawn.
    p.save();
    drawSymbol(p, "skull", QRectF(92, 36, 72, 80), c);
    p.restore();
    // The eyes fall inside the skull's box, which spans 92 to 164 across and 36 to 116 down.
    eyes(p, QPointF(118, 72), QPointF(140, 72), 4, QColor(120, 200, 255));
}

void goblin(QPainter& p, QColor c)
{
    // The cloth torso goes first so the ears and head are painted over its top.
    QColor cloth(110, 70, 40);
    QPainterPath torso;
    torso.moveTo(80, 250); torso.cubicTo(76, 180, 96, 150, 128, 150); torso.cubicTo(160, 150, 180, 180, 176, 250); torso.closeSubpath();
    body(p, torso, cloth);
    for (int s : {-1, 1}) {
        QPainterPath ear;
        ear.moveTo(128 + s * 30, 100); ear.lineTo(128 + s * 96, 70); ear.lineTo(128 + s * 36, 124); ear.closeSubpath();
        body(p, ear, c);
    }
    body(p, ell(128, 110, 40, 44), c);
    QPainterPath nose;
    nose.moveTo(128, 104); nose.lineTo(140, 130); nose.lineTo(122, 128); nose.closeSubpath();
    body(p, nose, shade(c, 0.9));
    eyes(p, QPointF(112, 100), QPointF(144, 100), 6, QColor(255, 230, 40));
    p.setPen(QPen(QColor(30, 10, 10), 3));
    // The mouth is the lower arc of a 40 by 18 box, using the same 200 to 340 degree span as the
    // skeleton's ribs.
    p.drawArc(QRectF(108, 126, 40, 18), 200 * 16, 140 * 16);
    drawSymbol(p, "dagger", QRectF(160, 130, 80, 80), QColor(160, 120, 70));
}

void slime(QPainter& p, QColor c)
{
    QPainterPath s;
    s.moveTo(40, 240);
    s.cubicTo(30, 170, 80, 90, 128, 90);
    s.cubicTo(176, 90, 226, 170, 216, 240);
    s.cubicTo(190, 232, 180, 246, 160, 238);
    s.cubicTo(140, 250, 120, 236, 100, 244);
    s.cubicTo(80, 236, 60, 248, 40, 240);
    // Alpha 220 lets some background show through the body. The dark ellipse and the faded skull
    // drawn next sit over its lower middle.
    QColor t = withAlpha(c, 220);
    body(p, s, t);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QRectF(86, 110, 30, 16));
    p.setBrush(withAlpha(shade(c, 0.4), 160));
    p.drawEllipse(QRectF(110, 190, 30, 30));
    drawSymbol(p, "skull", QRectF(100, 180, 40, 44), QColor(220, 210, 190, 150));
    eyes(p, QPointF(108, 150), QPointF(148, 150), 7, QColor(255, 255, 200));
}

void ghost(QPainter& p, QColor c)
{
    QPainterPath g;
    g.moveTo(60, 240);
    g.cubicTo(60, 120, 80, 50, 128, 50);
    g.cubicTo(176, 50, 196, 120, 196, 240);
    g.cubicTo(180, 220, 170, 250, 154, 226);
    g.cubicTo(140, 250, 120, 220, 104, 244);
    g.cubicTo(90, 220, 76, 250, 60, 240);
    // The glow is painted before the body so it shows as a halo of radius 140 around it.
    glow(p, QPointF(128, 140), 140, withAlpha(c, 90));
    body(p, g, withAlpha(c, 190));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 10, 30, 220));
    // Two eye sockets and a mouth as dark ellipses. The eyes are centred in the sockets: (98 + 11,
    // 96 + 16) = (109, 112).
    p.drawEllipse(QRectF(98, 96, 22, 32));
    p.drawEllipse(QRectF(136, 96, 22, 32));
    p.drawEllipse(QRectF(114, 144, 28, 36));
    eyes(p, QPointF(109, 112), QPointF(147, 112), 4, QColor(140, 220, 255));
}

void wolf(QPainter& p, QColor c)
{
    QPainterPath h;
    h.moveTo(128, 230);
    // One closed outline for the whole head: (60,60) and (196,60) are the ear tips and (128,230)
    // is the chin.
    h.lineTo(96, 190); h.lineTo(70, 140); h.lineTo(60, 60); h.lineTo(100, 100);
    h.lineTo(156, 100); h.lineTo(196, 60); h.lineTo(186, 140); h.lineTo(160, 190); h.closeSubpath();
    body(p, h, c);
    QPainterPath muzzle;
    muzzle.moveTo(108, 160); muzzle.lineTo(148, 160); muzzle.lineTo(138, 226); muzzle.lineTo(118, 226); muzzle.closeSubpath();
    body(p, muzzle, shade(c, 1.3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 16, 16));
    // The nose sits at the lower end of the muzzle, just above the fangs.
    p.drawEllipse(QRectF(118, 206, 20, 14));
    eyes(p, QPointF(104, 140), QPointF(152, 140), 6, QColor(255, 190, 40));
    p.setBrush(Qt::white);
    for (double x : {118.0, 138.0}) {
        QPainterPath f;
        f.moveTo(x - 4, 222); f.lineTo(x + 4, 222); f.lineTo(x, 238); f.closeSubpath();
        p.drawPath(f);
    }
}

void demon(QPainter& p, QColor c)
{
    // Wings and horns for both sides come before the torso and head, so those cover the wing and
    // horn roots.
    for (int s : {-1, 1}) {
        QPainterPath w;
        w.moveTo(128 + s * 30, 150);
        w.cubicTo(128 + s * 80, 60, 128 + s * 110, 40, 128 + s * 124, 30);
        w.lineTo(128 + s * 110, 120); w.lineTo(128 + s * 86, 110); w.lineTo(128 + s * 70, 160); w.closeSubpath();
        body(p, w, shade(c, 0.55));
        QPainterPath horn;
        horn.moveTo(128 + s * 20, 80); horn.cubicTo(128 + s * 50, 70, 128 + s * 60, 40, 128 + s * 50, 20);
        horn.cubicTo(128 + s * 44, 44, 128 + s * 34, 56, 128 + s * 12, 64); horn.closeSubpath();
        body(p, horn, QColor(230, 220, 190));
    }
    QPainterPath torso;
    torso.moveTo(70, 250); torso.cubicTo(70, 170, 96, 140, 128, 140); torso.cubicTo(160, 140, 186, 170, 186, 250); torso.closeSubpath();
    body(p, torso, c);
    body(p, ell(128, 100, 36, 44), c);
    eyes(p, QPointF(114, 96), QPointF(142, 96), 6, QColor(255, 220, 60));
    p.setPen(QPen(QColor(40, 0, 0), 3));
    p.drawLine(QPointF(112, 124), QPointF(144, 124));
    // The chest glow is drawn last, over the torso.
    glow(p, QPointF(128, 200), 40, QColor(255, 120, 20, 120));
}

void wraith(QPainter& p, QColor c)
{
    QPainterPath cloak;
    cloak.moveTo(128, 30);
    cloak.cubicTo(180, 40, 196, 120, 220, 250);
    cloak.lineTo(36, 250);
    cloak.cubicTo(60, 120, 76, 40, 128, 30);
    body(p, cloak, c);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(6, 4, 10));
    // A dark oval for the face inside the hood, with the eyes at (114,100) and (142,100) inside
    // it.
    p.drawEllipse(QRectF(96, 60, 64, 80));
    eyes(p, QPointF(114, 100), QPointF(142, 100), 5, QColor(120, 255, 170));
    drawSymbol(p, "staff", QRectF(150, 60, 110, 190), QColor(120, 255, 170));
}

void golem(QPainter& p, QColor c)
{
    // The texture is made once per call and shared by every block through the lambda's reference
    // capture.
    QImage tex = envTexture(3, 0, 128);
    // Each block is a rounded rectangle filled with the texture and then outlined 3 pixels wide in
    // near-black. The brush is cleared first so the outline does not refill the block.
    auto block = [&](QRectF r) {
        QPainterPath path;
        path.addRoundedRect(r, 10, 10);
        fillTextured(p, path, tex, 1.3);
        p.setPen(QPen(QColor(20, 20, 16), 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    // The blocks are the torso, the left and right arms, the head and two feet. Each arm overlaps
    // the torso by 4 pixels: the left arm spans 20 to 64 against a torso from 60, and the right
    // spans 192 to 236 against a torso ending at 196.
    block(QRectF(60, 110, 136, 110));
    block(QRectF(20, 110, 44, 110));
    block(QRectF(192, 110, 44, 110));
    block(QRectF(96, 40, 64, 64));
    block(QRectF(74, 214, 46, 40));
    block(QRectF(136, 214, 46, 40));
    // Only the eyes, glow and star use c, so the monster's tint shows there alone; the stone
    // colour comes from the texture.
    eyes(p, QPointF(114, 70), QPointF(142, 70), 6, c);
    glow(p, QPointF(128, 160), 30, withAlpha(c, 200));
    drawSymbol(p, "star", QRectF(110, 142, 36, 36), c);
}

void cultist(QPainter& p, QColor c)
{
    QPainterPath robe;
    robe.moveTo(128, 40);
    robe.cubicTo(176, 50, 190, 140, 206, 250);
    robe.lineTo(50, 250);
    robe.cubicTo(66, 140, 80, 50, 128, 40);
    body(p, robe, c);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 6, 6));
    p.drawEllipse(QRectF(100, 62, 56, 64));
    eyes(p, QPointF(116, 96), QPointF(140, 96), 4, QColor(255, 90, 60));
    glow(p, QPointF(128, 190), 46, QColor(255, 80, 40, 160));
    // The flame sits inside the glow centred at (128,190) with radius 46.
    drawSymbol(p, "flame", QRectF(106, 160, 44, 50), QColor(255, 120, 40));
    p.setPen(QPen(QColor(230, 190, 80), 3));
    p.drawLine(QPointF(100, 140), QPointF(156, 140));
}

// A fallen angel: a pale figure in a dark robe, torn black wings hanging
// low, a cracked halo fallen askew and a broken sword held down.
void fallenAngel(QPainter& p, QColor c)
{
    // One feather colour serves both wings, and the strokes on them are derived from it.
    const QColor feather = shade(c, 0.35);
    for (int s : {-1, 1}) {
        // Wings drooping from the shoulders to the ground, their edge ragged.
        QPainterPath w;
        w.moveTo(128 + s * 22, 112);
        w.cubicTo(128 + s * 70, 60, 128 + s * 112, 70, 128 + s * 120, 110);
        w.lineTo(128 + s * 108, 130); w.lineTo(128 + s * 118, 152); w.lineTo(128 + s * 100, 160);
        w.lineTo(128 + s * 108, 190); w.lineTo(128 + s * 88, 186); w.lineTo(128 + s * 92, 222);
        w.lineTo(128 + s * 70, 206); w.lineTo(128 + s * 64, 236); w.lineTo(128 + s * 46, 200);
        w.cubicTo(128 + s * 36, 170, 128 + s * 28, 140, 128 + s * 22, 112);
        w.closeSubpath();
        body(p, w, feather);
        // Feather lines.
        p.setPen(QPen(shade(feather, 2.2), 2, Qt::SolidLine, Qt::RoundCap));
        // Five strokes per wing, with t = 0.18, 0.34, and so on up to 0.82. For t = 0.18 on the
        // right wing (s = 1), the stroke runs from (170.6, 100.6) to (178.1, 160.8). The upper
        // ends follow 116 - 30 sin(3t), so they trace an arc.
        for (int k = 0; k < 5; ++k) {
            const double t = 0.18 + k * 0.16;
            p.drawLine(QPointF(128 + s * (30 + 70 * t), 116 - 30 * std::sin(t * 3.0)),
                       QPointF(128 + s * (40 + 56 * t), 150 + 60 * t));
        }
    }
    // The robe, dark with a dull gold hem.
    QPainterPath robe;
    robe.moveTo(128, 112);
    robe.cubicTo(158, 114, 170, 170, 178, 248);
    robe.lineTo(78, 248);
    robe.cubicTo(86, 170, 98, 114, 128, 112);
    // The robe colour is fixed; c reaches this figure only through feather, on the wings.
    body(p, robe, QColor(56, 44, 70));
    p.setPen(QPen(QColor(170, 140, 70), 4));
    p.drawLine(QPointF(80, 242), QPointF(176, 242));
    // The pale head bowed a little, with long dark hair.
    QPainterPath hair;
    hair.moveTo(104, 90); hair.cubicTo(100, 50, 156, 50, 152, 90); hair.lineTo(154, 128); hair.lineTo(102, 128);
    hair.closeSubpath();
    body(p, hair, QColor(30, 24, 30));
    // The face is painted over the hair, so the hair shows around it and below it down to y 128.
    body(p, ell(128, 92, 20, 25), QColor(226, 214, 200));
    eyes(p, QPointF(120, 92), QPointF(136, 92), 3.5, QColor(255, 80, 60));
    p.setPen(QPen(QColor(90, 40, 40), 2));
    p.drawLine(QPointF(121, 108), QPointF(135, 106));
    // The halo, cracked and slipped to one side.
    p.setBrush(Qt::NoBrush);
    glow(p, QPointF(140, 52), 34, QColor(255, 210, 120, 70));
    p.setPen(QPen(QColor(210, 170, 80), 5, Qt::SolidLine, Qt::RoundCap));
    // The arcs are drawn in a frame moved to (141,52) and turned 16 degrees, so the halo tilts;
    // restore undoes both before the sword. The arcs cover 40 to 180 and 215 to 310 degrees,
    // leaving gaps of 35 and 90 degrees as the cracks.
    p.save();
    p.translate(141, 52);
    p.rotate(-16);
    p.drawArc(QRectF(-31, -10, 62, 20), 40 * 16, 140 * 16);
    p.drawArc(QRectF(-31, -10, 62, 20), 215 * 16, 95 * 16);
    p.restore();
    // A broken sword held point down.
    p.setPen(QPen(QColor(190, 196, 206), 6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(176, 168), QPointF(190, 214));
    p.setPen(QPen(QColor(120, 90, 50), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(166, 160), QPointF(186, 152));
    p.drawLine(QPointF(174, 150), QPointF(170, 140));
    body(p, ell(160, 166, 8, 7), QColor(226, 214, 200));
}

// A marsh troll: a hulking hunched brute, mossy green hide, long arms to the
// ground, a small head with tusks, weed hanging from its shoulders.
void troll(QPainter& p, QColor c)
{
    // Long arms behind the body, knuckles on the ground.
    for (int s : {-1, 1}) {
        // The arms are painted first so the torso covers their shoulder ends. Each ends in a
        // knuckle ellipse centred 90 pixels out from x 128, at y 232.
        QPainterPath arm;
        arm.moveTo(128 + s * 50, 110);
        arm.cubicTo(128 + s * 96, 120, 128 + s * 104, 180, 128 + s * 100, 226);
        arm.lineTo(128 + s * 76, 230);
        arm.cubicTo(128 + s * 78, 190, 128 + s * 66, 150, 128 + s * 40, 140);
        arm.closeSubpath();
        body(p, arm, shade(c, 0.85));
        body(p, ell(128 + s * 90, 232, 18, 12), shade(c, 0.8));
    }
    // The hunched torso and short legs.
    for (int s : {-1, 1}) {
        QPainterPath leg;
        // For s < 0 the leg starts at x 76 and for s > 0 at x 146; each is 34 wide, leaving a
        // 36-pixel gap between them.
        leg.addRoundedRect(QRectF(128 + (s < 0 ? -52 : 18), 196, 34, 50), 12, 12);
        body(p, leg, shade(c, 0.75));
    }
    QPainterPath torso;
    torso.moveTo(70, 210);
    torso.cubicTo(56, 150, 80, 92, 128, 90);
    torso.cubicTo(176, 92, 200, 150, 186, 210);
    torso.cubicTo(160, 222, 96, 222, 70, 210);
    body(p, torso, c);
    // A paler belly.
    p.setPen(Qt::NoPen);
    // The belly colour mixes c with a tan at 0.4, passes it through shade 1.2 and draws it at
    // alpha 150 over the torso.
    p.setBrush(withAlpha(shade(mix(c, QColor(200, 190, 120), 0.4), 1.2), 150));
    p.drawEllipse(QRectF(98, 140, 60, 66));
    // The small head sunk between the shoulders, heavy brow, tusks.
    body(p, ell(128, 100, 28, 24), shade(c, 1.05));
    p.setPen(QPen(shade(c, 0.3), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(108, 90), QPointF(148, 90));
    eyes(p, QPointF(118, 96), QPointF(138, 96), 4, QColor(255, 200, 40));
    body(p, ell(128, 106, 7, 5), shade(c, 0.7));
    p.setBrush(QColor(236, 226, 196));
    p.setPen(QPen(QColor(120, 110, 90), 1.5));
    // The tusks use the brush and pen set just above. Each is a thin triangle from the jaw line at
    // y 116 up to y 100.
    for (int s : {-1, 1}) {
        QPainterPath tusk;
        tusk.moveTo(128 + s * 9, 116); tusk.lineTo(128 + s * 15, 116); tusk.lineTo(128 + s * 14, 100); tusk.closeSubpath();
        p.drawPath(tusk);
    }
    p.setPen(QPen(QColor(40, 20, 16), 3));
    p.drawLine(QPointF(114, 116), QPointF(142, 116));
    // Pond weed and reeds hanging from the shoulders, and mossy warts.
    p.setPen(QPen(QColor(70, 120, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Seven strands at x = 84 + 15k, from 84 to 174. Their tops follow 112 + |k - 3| * 6, so the
    // middle strand starts highest at 112 and the outer ones at 130. Their ends cycle through 150,
    // 160 and 170 by k % 3.
    for (int k = 0; k < 7; ++k) {
        const double x = 84 + k * 15;
        QPainterPath weed;
        weed.moveTo(x, 112 + std::abs(k - 3) * 6);
        weed.cubicTo(x - 6, 130, x + 6, 140, x - 2, 150 + (k % 3) * 10);
        p.drawPath(weed);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(QColor(60, 90, 30), 200));
    for (QPointF w : {QPointF(90, 170), QPointF(170, 160), QPointF(150, 196), QPointF(100, 200), QPointF(176, 196)})
        p.drawEllipse(w, 5, 4);
    // Mud at the feet.
    p.setBrush(QColor(50, 40, 24, 200));
    // The mud is painted last, over the feet and the knuckles.
    p.drawEllipse(QRectF(40, 236, 176, 16));
}

QImage monster(const Motif& m)
{
    using Draw = void (*)(QPainter&, QColor);
    // The table is built once, on the first call. It maps each monster motif to its drawing
    // function and base colour, and the colour is hue-shifted by m.hue before use.
    static const std::map<QString, std::pair<Draw, QColor>> table = {
        {"rat", {rat, QColor(120, 100, 86)}},        {"bat", {bat, QColor(80, 60, 70)}},
        {"spider", {spider, QColor(60, 50, 60)}},    {"skeleton", {skeleton, QColor(230, 220, 196)}},
        {"goblin", {goblin, QColor(110, 150, 70)}},  {"slime", {slime, QColor(90, 200, 110)}},
        {"ghost", {ghost, QColor(190, 220, 255)}},   {"wolf", {wolf, QColor(110, 110, 120)}},
        {"demon", {demon, QColor(170, 40, 36)}},     {"wraith", {wraith, QColor(50, 40, 60)}},
        {"golem", {golem, QColor(120, 220, 255)}},   {"cultist", {cultist, QColor(110, 20, 30)}},
        {"fallen_angel", {fallenAngel, QColor(90, 80, 110)}}, {"troll", {troll, QColor(92, 120, 60)}},
    };
    auto it = table.find(m.motif);
    // An unknown motif throws before any image is made, and the message names the motif.
    if (it == table.end())
        throw std::runtime_error(("pictures.txt: unknown monster motif " + m.motif).toStdString());
    const int s = 256;
    QImage img = canvas(s, s);
    {
        // This painter ends with the scope, so the background is finished before multiplyNoise and
        // the next painter act on img.
        QPainter p(&img);
        QColor tint = hueShift(it->second.second, m.hue);
        QRadialGradient bg(QPointF(128, 110), 190);
        bg.setColorAt(0, shade(mix(tint, QColor(90, 70, 60), 0.7), 0.9));
        bg.setColorAt(1, QColor(8, 6, 6));
        p.fillRect(img.rect(), bg);
    }
    // The noise seed is 600 + id, so a given monster id always gets the same grain and different
    // ids get different grain. The other pictures here use 800, 900 and 1000 as their bases.
    multiplyNoise(img, 5, 4, 0.25, 600 + uint32_t(m.id));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The ground shadow is painted first, under the creature, centred at (128,244).
    groundShadow(p, QPointF(128, 244), 100, 14);
    it->second.first(p, hueShift(it->second.second, m.hue));
    // The painter ends here so vignette works on the finished creature. The frame is painted
    // afterwards, so vignette cannot darken it.
    p.end();
    vignette(img, 0.5);
    QPainter f(&img);
    f.setRenderHint(QPainter::Antialiasing);
    frame(f, QRectF(0, 0, s, s), 6, QColor(200, 160, 80));
    return img;
}

// ---- items ----
QImage item(const Motif& m)
{
    // Any motif that isSymbol rejects throws before a canvas is made.
    if (!isSymbol(m.motif))
        throw std::runtime_error(("pictures.txt: unknown item motif " + m.motif).toStdString());
    const int s = 128;
    QImage img = canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Every item starts from the same base colour, hue-shifted by m.hue. The symbol fills the
    // 128-pixel canvas less an 8-pixel margin.
    QColor c = hueShift(QColor(200, 160, 80), m.hue);
    glow(p, QPointF(64, 64), 60, QColor(255, 220, 160, 50));
    drawSymbol(p, m.motif, QRectF(8, 8, 112, 112), c);
    return img;
}

// ---- cards ----
QColor skillColour(int skill)
{
    // Any skill other than 0, 1 or 2 falls through to the armour colour.
    switch (skill) {
    case 0: return QColor(170, 50, 40);   // sword
    case 1: return QColor(60, 130, 60);   // bow
    case 2: return QColor(70, 80, 190);   // magic
    default: return QColor(150, 120, 70); // armour
    }
}

QImage cardArt(const Motif& m)
{
    const int w = 224, h = 156;
    // A negative hue switches to a colour taken from the id, with hue (id × 67) mod 360: id 5
    // gives 335, and id 6 gives 402 mod 360 = 42. Otherwise the fixed base colour is hue-shifted
    // by m.hue.
    QColor c = m.hue >= 0 ? hueShift(QColor(200, 90, 60), m.hue) : QColor::fromHsv(int((m.id * 67) % 360), 170, 200);
    QImage img = canvas(w, h);
    {
        QPainter p(&img);
        QRadialGradient bg(QPointF(w * 0.5, h * 0.45), w * 0.7);
        bg.setColorAt(0, shade(c, 0.9));
        bg.setColorAt(1, shade(c, 0.15));
        p.fillRect(img.rect(), bg);
    }
    multiplyNoise(img, 4, 4, 0.3, 800 + uint32_t(m.id));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // st is one stream seeded from the id. The rays and motes draw from it in order, so adding or
    // moving a draw changes every later position.
    uint32_t st = 900 + uint32_t(m.id);
    // Rays and motes behind the emblem.
    p.setPen(Qt::NoPen);
    // Twelve rays 30 degrees apart, each nudged by up to 0.3 radians. Each ray is a wedge 0.16
    // radians wide reaching w pixels from the centre. That is 224, more than the 136.5 from the
    // centre to any corner, so every ray runs off the image.
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6 + rnd01(st) * 0.3;
        QPainterPath ray;
        ray.moveTo(w / 2.0, h / 2.0);
        ray.lineTo(w / 2.0 + std::cos(a - 0.08) * w, h / 2.0 + std::sin(a - 0.08) * w);
        ray.lineTo(w / 2.0 + std::cos(a + 0.08) * w, h / 2.0 + std::sin(a + 0.08) * w);
        p.setBrush(QColor(255, 240, 200, 22));
        p.drawPath(ray);
    }
    glow(p, QPointF(w / 2.0, h / 2.0), h * 0.6, withAlpha(shade(c, 1.6), 140));
    // Eighteen motes, each taking three draws from st: x, then y, then a radius from 2 to 6.
    for (int i = 0; i < 18; ++i)
        glow(p, QPointF(rnd01(st) * w, rnd01(st) * h), 2 + rnd01(st) * 4, QColor(255, 250, 220, 200));
    // The emblem is 124 pixels square and centred, leaving 16 pixels above and below and 50 at
    // each side.
    drawSymbol(p, m.motif, QRectF(w / 2.0 - 62, h / 2.0 - 62, 124, 124), shade(c, 1.3));
    // As in monster, the painter ends before vignette works on the image.
    p.end();
    vignette(img, 0.5);
    return img;
}

// A card background: 140 x 220, the art window at (14, 14)-(126, 92), the
// name plate under it from y 95 to 113 and the text plate from y 116 to 210,
// each tall enough for its lines' accents and descenders.
QImage cardBack(int skill)
{
    const int w = 140, h = 220;
    QColor c = skillColour(skill);
    QImage img = canvas(w, h);
    {
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, shade(c, 0.7));
        g.setColorAt(1, shade(c, 0.25));
        p.fillRect(img.rect(), g);
    }
    // The seed 1000 + skill gives each back its own fixed grain.
    multiplyNoise(img, 4, 4, 0.3, 1000 + uint32_t(skill));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    frame(p, QRectF(0, 0, w, h), 5, QColor(214, 168, 72));
    // Art window and text plate.
    p.setPen(QPen(QColor(214, 168, 72), 2));
    p.setBrush(QColor(0, 0, 0));
    // This draws the 2-pixel border of the art window; xpCard later fills (14, 14, 112, 78) inside
    // it.
    p.drawRect(QRectF(13, 13, 114, 80));
    p.setBrush(QColor(0, 0, 0, 120));
    p.setPen(QPen(QColor(214, 168, 72, 160), 1));
    p.drawRoundedRect(QRectF(10, 95, 120, 18), 3, 3);
    p.drawRoundedRect(QRectF(10, 116, 120, 94), 4, 4);
    // sym is indexed by skill directly, so skill must be 0 to 3 here, even though skillColour
    // accepts any value.
    static const char* sym[] = {"sword", "bow", "wand", "shield"};
    drawSymbol(p, sym[skill], QRectF(116, 200, 18, 18), shade(c, 1.8));
    return img;
}

QImage xpCard(const QString& caption)
{
    // The card is built on the skill 2 back, so its colours and the corner wand come from there.
    QImage img = cardBack(2);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF art(14, 14, 112, 78);
    QRadialGradient g(art.center(), 60);
    g.setColorAt(0, QColor(255, 240, 160));
    g.setColorAt(1, QColor(120, 70, 10));
    p.fillRect(art, g);
    // A 68-pixel star centred on the art window's centre, (70, 53).
    drawSymbol(p, "star", QRectF(art.center().x() - 34, art.center().y() - 34, 68, 68), QColor(255, 210, 80));
    p.setPen(QColor(255, 230, 140));
    p.setFont(titleFont(14));
    // The caption goes in the name plate, the same (10, 95, 120, 18) rectangle cardBack draws, and
    // "+XP" goes in the text plate below it.
    p.drawText(QRectF(10, 95, 120, 18), Qt::AlignCenter, caption);
    p.setFont(titleFont(34));
    p.drawText(QRectF(10, 120, 120, 80), Qt::AlignCenter, "+XP");
    return img;
}

} // namespace

void addThings(Jobs& j, const PictureTable& t)
{
    // Each lambda copies m, so it stays valid after the loop. Items and monsters check their motif
    // only when the job runs, inside item or monster.
    for (const Motif& m : t.items)
        j.quality(QString("items/%1.tga").arg(m.id), [m] { return item(m); });
    for (const Motif& m : t.monsters)
        j.quality(QString("monsters/%1.tga").arg(m.id), [m] { return monster(m); });
    for (const Motif& m : t.cards) {
        // Card motifs are checked here, at queue time, so a bad card throws while jobs are still
        // being added.
        if (!isSymbol(m.motif))
            throw std::runtime_error(("pictures.txt: card " + QString::number(m.id) + " has an unknown motif " + m.motif).toStdString());
        j.plain(QString("cards/h%1.jpg").arg(m.id), [m] { return cardArt(m); });
    }
    // One back per skill from 0 to 3, matching the four entries of sym in cardBack.
    for (int s = 0; s < 4; ++s)
        j.plain(QString("cards/b%1.jpg").arg(s), [s] { return cardBack(s); });
    j.plain("cards/noimg.jpg", [] { return cardArt({0, "scroll", 40}); });
    j.plain("cards/en/xp.png", [] { return xpCard("Experience"); });
    // fromUtf8 turns the source's UTF-8 bytes into the QString caption for the second language's
    // card.
    j.plain("cards/ru/xp.png", [] { return xpCard(QString::fromUtf8("Опыт")); });
}

} // namespace pack::media
