// Small emblem shapes shared by icons, items, effects, perks and card art.
#include "media.h"

#include <QtMath>
#include <cmath>
#include <map>

namespace pack::media {

namespace {

// Fills with a diagonal gradient that goes from a lightened colour at the top left, through col at
// 45%, to a darkened colour at the bottom right, and outlines with a much darker round-jointed
// pen. The pen and brush stay set on the painter afterwards, so later draws inherit them unless
// they set their own. lw is in the 100-unit box's units.
void solid(QPainter& p, const QPainterPath& path, QColor col, double lw)
{
    QRectF b = path.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomRight());
    g.setColorAt(0, shade(col, 1.55));
    g.setColorAt(0.45, col);
    g.setColorAt(1, shade(col, 0.5));
    p.setPen(QPen(shade(col, 0.25), lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(path);
}

// A closed polygon: the first point starts the path and each later point adds a straight edge back
// to the start.
QPainterPath poly(std::initializer_list<QPointF> pts)
{
    QPainterPath path;
    bool first = true;
    for (QPointF pt : pts) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// Every shape is drawn in a 100 x 100 box.
void sword(QPainter& p, QColor c, double lw, bool dagger = false)
{
    // The blade is always fixed steel, and c colours only the guard and pommel. For a dagger, len
    // 40 lowers the tip from y 6 to 46 and the shoulders from 18 to 58, while the blade still ends
    // at 66.
    double len = dagger ? 40 : 0;
    solid(p, poly({{50, 6 + len}, {57, 18 + len}, {56, 66}, {44, 66}, {43, 18 + len}}), QColor(210, 214, 224), lw);
    solid(p, poly({{24, 64}, {76, 64}, {76, 72}, {24, 72}}), c, lw);
    solid(p, poly({{45, 72}, {55, 72}, {55, 88}, {45, 88}}), QColor(110, 70, 40), lw);
    QPainterPath pommel;
    pommel.addEllipse(QPointF(50, 92), 6, 6);
    solid(p, pommel, c, lw);
}

// Haft and head are drawn only in fixed wood and steel colours.
void axe(QPainter& p, QColor c, double lw)
{
    solid(p, poly({{47, 10}, {53, 10}, {54, 94}, {46, 94}}), QColor(120, 78, 44), lw);
    QPainterPath head;
    head.moveTo(52, 16);
    head.cubicTo(70, 12, 86, 20, 90, 30);
    head.cubicTo(88, 44, 84, 52, 86, 60);
    head.cubicTo(74, 52, 62, 46, 52, 46);
    head.closeSubpath();
    solid(p, head, QColor(200, 204, 214), lw);
    (void)c;
}

// The limb is a 9-unit-wide stroke of a curve. Converted to an outline, it can take solid's
// gradient and edge. The string is a plain line just right of the limb ends.
void bow(QPainter& p, QColor c, double lw)
{
    QPainterPath limb;
    limb.moveTo(30, 8);
    limb.cubicTo(78, 24, 78, 76, 30, 92);
    QPainterPathStroker st;
    st.setWidth(9);
    st.setCapStyle(Qt::RoundCap);
    solid(p, st.createStroke(limb), QColor(140, 90, 48), lw);
    p.setPen(QPen(QColor(230, 226, 210), lw * 0.8));
    p.drawLine(QPointF(31, 10), QPointF(31, 90));
    (void)c;
}

// The shaft is a thick round-capped line, the head is steel and the fletching is in c.
void arrow(QPainter& p, QColor c, double lw)
{
    p.setPen(QPen(QColor(140, 96, 56), lw * 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 80), QPointF(76, 24));
    solid(p, poly({{86, 14}, {66, 22}, {78, 34}}), QColor(200, 204, 214), lw);
    solid(p, poly({{24, 76}, {12, 74}, {18, 86}, {26, 88}}), c, lw);
}

// Four cubics trace a heater shield, and two lighter lines mark a cross on it.
void shieldShape(QPainter& p, QColor c, double lw)
{
    QPainterPath s;
    s.moveTo(50, 8);
    s.cubicTo(64, 16, 78, 16, 86, 16);
    s.cubicTo(88, 56, 74, 80, 50, 94);
    s.cubicTo(26, 80, 12, 56, 14, 16);
    s.cubicTo(22, 16, 36, 16, 50, 8);
    solid(p, s, c, lw);
    p.setPen(QPen(shade(c, 1.7), lw));
    p.drawLine(QPointF(50, 20), QPointF(50, 82));
    p.drawLine(QPointF(24, 40), QPointF(76, 40));
}

// A breastplate with shoulder flaps, plus darker bands at y 50, 60, 70 and 80.
void armour(QPainter& p, QColor c, double lw)
{
    QPainterPath a;
    a.moveTo(30, 12); a.lineTo(42, 18); a.quadTo(50, 24, 58, 18); a.lineTo(70, 12);
    a.lineTo(90, 26); a.lineTo(80, 44); a.lineTo(72, 40); a.lineTo(72, 88);
    a.lineTo(28, 88); a.lineTo(28, 40); a.lineTo(20, 44); a.lineTo(10, 26); a.closeSubpath();
    solid(p, a, c, lw);
    p.setPen(QPen(shade(c, 0.4), lw * 0.7));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(30, 50 + i * 10), QPointF(70, 50 + i * 10));
}

// A dome with a rectangular face opening, and a lighter nose-guard bar down the middle.
void helmet(QPainter& p, QColor c, double lw)
{
    QPainterPath h;
    h.moveTo(18, 80); h.cubicTo(14, 20, 86, 20, 82, 80); h.lineTo(62, 80); h.lineTo(62, 56); h.lineTo(38, 56); h.lineTo(38, 80); h.closeSubpath();
    solid(p, h, c, lw);
    solid(p, poly({{47, 14}, {53, 14}, {53, 56}, {47, 56}}), shade(c, 1.3), lw * 0.6);
}

void staff(QPainter& p, QColor c, double lw)
{
    p.setPen(QPen(QColor(120, 80, 46), lw * 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(30, 92), QPointF(64, 30));
    // The glow sits under the orb at the same centre; the radius-11 orb is drawn over it.
    glow(p, QPointF(70, 22), 22, withAlpha(c, 200));
    QPainterPath orb;
    orb.addEllipse(QPointF(70, 22), 11, 11);
    solid(p, orb, c, lw);
}

void wand(QPainter& p, QColor c, double lw)
{
    p.setPen(QPen(QColor(90, 60, 40), lw * 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 84), QPointF(66, 36));
    glow(p, QPointF(72, 28), 24, withAlpha(c, 220));
    solid(p, starPath(QPointF(72, 28), 16, 6, 4), shade(c, 1.3), lw * 0.6);
}

// The colour argument is ignored and fixed skin is used. Four knuckles start at x 26, 38.5, 51 and
// 63.5, with the thumb on the left and a leather cuff below.
void fist(QPainter& p, QColor, double lw)
{
    QColor skin(226, 170, 130);
    QPainterPath f;
    f.addRoundedRect(QRectF(24, 34, 52, 40), 12, 12);
    solid(p, f, skin, lw);
    for (int i = 0; i < 4; ++i) {
        QPainterPath k;
        k.addRoundedRect(QRectF(26 + i * 12.5, 26, 12, 20), 6, 6);
        solid(p, k, skin, lw);
    }
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(14, 44, 24, 14), 7, 7);
    solid(p, thumb, skin, lw);
    solid(p, poly({{34, 74}, {66, 74}, {64, 94}, {36, 94}}), QColor(110, 70, 44), lw);
}

void eye(QPainter& p, QColor c, double lw)
{
    // The almond white is two quad curves. The pupil and the highlight are drawn with no pen.
    QPainterPath e;
    e.moveTo(8, 50); e.quadTo(50, 10, 92, 50); e.quadTo(50, 90, 8, 50);
    solid(p, e, QColor(236, 232, 220), lw);
    QPainterPath iris;
    iris.addEllipse(QPointF(50, 50), 17, 17);
    solid(p, iris, c, lw);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 10, 14));
    p.drawEllipse(QPointF(50, 50), 7, 7);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QPointF(44, 44), 4, 4);
}

// A wing of stepped feather tips, with a darker shaft line along it.
void wing(QPainter& p, QColor c, double lw)
{
    QPainterPath w;
    w.moveTo(20, 80);
    w.cubicTo(20, 40, 50, 14, 90, 12);
    w.cubicTo(80, 24, 84, 30, 76, 36);
    w.cubicTo(80, 42, 74, 50, 66, 52);
    w.cubicTo(68, 58, 60, 66, 50, 66);
    w.cubicTo(48, 74, 34, 80, 20, 80);
    solid(p, w, c, lw);
    p.setPen(QPen(shade(c, 0.5), lw * 0.6));
    p.drawLine(QPointF(24, 76), QPointF(76, 34));
}

void heart(QPainter& p, QColor c, double lw)
{
    QPainterPath h;
    h.moveTo(50, 88);
    h.cubicTo(10, 60, 6, 34, 20, 22);
    h.cubicTo(32, 12, 46, 18, 50, 30);
    h.cubicTo(54, 18, 68, 12, 80, 22);
    h.cubicTo(94, 34, 90, 60, 50, 88);
    solid(p, h, c, lw);
}

void skull(QPainter& p, QColor c, double lw)
{
    QPainterPath s;
    s.addEllipse(QRectF(20, 12, 60, 58));
    s.addRoundedRect(QRectF(32, 56, 36, 30), 6, 6);
    // simplified merges the cranium and jaw into one outline so solid draws no seam. The eyes,
    // nose and four teeth (x 38, 45, 52 and 59) are then drawn dark with no pen.
    solid(p, s.simplified(), c, lw);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 14, 12));
    p.drawEllipse(QRectF(30, 38, 16, 16));
    p.drawEllipse(QRectF(54, 38, 16, 16));
    p.drawPath(poly({{50, 58}, {45, 68}, {55, 68}}));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(38 + i * 7, 76, 3, 9));
}

void key(QPainter& p, QColor c, double lw)
{
    QPainterPath k;
    k.addEllipse(QPointF(30, 34), 18, 18);
    k.addRect(40, 30, 48, 9);
    k.addRect(74, 38, 7, 16);
    k.addRect(62, 38, 6, 12);
    // The ring, shaft and two teeth are merged before the hole is cut, so the hole removes only
    // the ring's centre.
    k = k.simplified();
    QPainterPath hole;
    hole.addEllipse(QPointF(30, 34), 7, 7);
    p.save();
    // Together these map point (50, 44) to the box centre and turn the key 30 degrees about it.
    // save and restore keep the turn local.
    p.translate(50, 50);
    p.rotate(30);
    p.translate(-50, -44);
    solid(p, k.subtracted(hole), c, lw);
    p.restore();
}

// A winch crank: a square-ended shaft, the bent arm and a wooden grip,
// the iron pitted with rust of colour c.
void crank(QPainter& p, QColor c, double lw)
{
    const QColor iron(92, 88, 86);
    QPainterPath bar;
    bar.moveTo(16, 76);
    bar.lineTo(44, 76);
    bar.lineTo(62, 30);
    bar.lineTo(70, 30);
    QPainterPathStroker st;
    st.setWidth(10);
    st.setJoinStyle(Qt::RoundJoin);
    st.setCapStyle(Qt::FlatCap);
    const QPainterPath arm = st.createStroke(bar).simplified();
    solid(p, arm, iron, lw);
    // The square socket that fits the winch's spindle.
    solid(p, poly({{6, 68}, {18, 68}, {18, 84}, {6, 84}}), shade(iron, 0.8), lw);
    // The no-pen setting carries on into the rust ellipses below.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 14, 10));
    p.drawRect(QRectF(9, 72, 6, 8));
    // Rust eats the iron in ragged patches.
    p.save();
    // The clip keeps rust inside the arm, and restore removes it again.
    p.setClipPath(arm);
    // A fixed seed, so the rust looks the same on every render.
    uint32_t st2 = 17;
    for (int i = 0; i < 26; ++i) {
        const double t = rnd01(st2);
        // t places a patch along the arm: below 0.5 on the flat part, x 18..44 at y 76, and above
        // it on the slanted part from (44, 76) to (62, 30). For example, t 0.75 gives (53, 53).
        const QPointF at = t < 0.5 ? QPointF(18 + t * 52, 76) : QPointF(44 + (t - 0.5) * 36, 76 - (t - 0.5) * 92);
        // Tint between 0.6 and 1.2 of c, with alpha 150 to 239.
        p.setBrush(withAlpha(shade(c, 0.6 + rnd01(st2) * 0.6), 150 + int(rnd01(st2) * 90)));
        // Each patch is jittered up to 4 units each way, with radii 1.5–4.5 by 1–3.5.
        p.drawEllipse(at + QPointF((rnd01(st2) - 0.5) * 8, (rnd01(st2) - 0.5) * 8), 1.5 + rnd01(st2) * 3, 1 + rnd01(st2) * 2.5);
    }
    p.restore();
    // The wooden grip turns on the arm's end.
    QPainterPath grip;
    grip.addRoundedRect(QRectF(66, 21, 28, 18), 8, 8);
    solid(p, grip, QColor(150, 96, 50), lw);
    p.setPen(QPen(QColor(90, 54, 26), lw * 0.5));
    p.drawLine(QPointF(70, 27), QPointF(90, 26));
    p.drawLine(QPointF(71, 33), QPointF(89, 34));
}

// The handle is drawn first so the ring covers its end. The ring is the 30/22 annulus, and the
// glass inside is a translucent tint with a highlight.
void magnifier(QPainter& p, QColor c, double lw)
{
    p.setPen(QPen(QColor(90, 60, 36), lw * 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(62, 62), QPointF(88, 88));
    QPainterPath ring;
    ring.addEllipse(QPointF(42, 42), 30, 30);
    QPainterPath inner;
    inner.addEllipse(QPointF(42, 42), 22, 22);
    solid(p, ring.subtracted(inner), c, lw);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(180, 220, 255, 110));
    p.drawEllipse(QPointF(42, 42), 22, 22);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(34, 34), 7, 5);
}

// Palm, four fingers and thumb are merged into one outline. Finger tops sit at 12 + |i - 1.5|*6,
// that is 21, 15, 15 and 21, so the middle two stand tallest.
void hand(QPainter& p, QColor, double lw)
{
    QColor skin(228, 176, 136);
    QPainterPath h;
    h.addRoundedRect(QRectF(28, 46, 46, 44), 14, 14);
    for (int i = 0; i < 4; ++i)
        h.addRoundedRect(QRectF(29 + i * 11.5, 12 + std::abs(i - 1.5) * 6, 10, 44), 5, 5);
    h.addRoundedRect(QRectF(8, 46, 30, 12), 6, 6);
    solid(p, h.simplified(), skin, lw);
}

// Parchment with rollers at y 14 and 80, and five text lines, the last 16 units shorter.
void scroll(QPainter& p, QColor c, double lw)
{
    QPainterPath s;
    s.addRect(24, 18, 52, 64);
    solid(p, s, QColor(236, 220, 180), lw);
    for (double y : {14.0, 80.0}) {
        QPainterPath r;
        r.addRoundedRect(QRectF(16, y, 68, 10), 5, 5);
        solid(p, r, QColor(200, 170, 120), lw);
    }
    p.setPen(QPen(shade(c, 0.8), lw * 0.8));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(32, 32 + i * 10), QPointF(68 - (i == 4 ? 16 : 0), 32 + i * 10));
}

// Cover in c, a pale page edge, and a gold frame and star drawn as outlines only, with no brush.
void book(QPainter& p, QColor c, double lw)
{
    QPainterPath b;
    b.addRoundedRect(QRectF(18, 12, 64, 78), 4, 4);
    solid(p, b, c, lw);
    solid(p, poly({{26, 82}, {80, 82}, {80, 90}, {26, 90}}), QColor(240, 232, 210), lw * 0.6);
    p.setPen(QPen(QColor(240, 200, 90), lw));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(30, 24, 40, 46));
    p.drawPath(starPath(QPointF(50, 47), 12, 5, 4));
}

// The book is always drawn in a fixed red-brown, with a white feather on top.
void quill(QPainter& p, QColor c, double lw)
{
    book(p, QColor(120, 40, 30), lw);
    QPainterPath f;
    f.moveTo(88, 6); f.cubicTo(60, 20, 46, 50, 44, 70); f.cubicTo(58, 56, 76, 40, 88, 6);
    solid(p, f, QColor(240, 240, 236), lw * 0.8);
    (void)c;
}

// Translucent flask, liquid in c with a thinner outline, then a cork and a highlight.
void potion(QPainter& p, QColor c, double lw)
{
    QPainterPath b;
    b.moveTo(42, 16); b.lineTo(58, 16); b.lineTo(58, 38);
    b.cubicTo(80, 46, 84, 86, 50, 90); b.cubicTo(16, 86, 20, 46, 42, 38); b.closeSubpath();
    solid(p, b, QColor(200, 220, 230, 200), lw);
    QPainterPath liquid;
    liquid.moveTo(26, 62); liquid.cubicTo(40, 58, 60, 66, 74, 60);
    liquid.cubicTo(78, 78, 70, 88, 50, 88); liquid.cubicTo(30, 88, 22, 78, 26, 62);
    solid(p, liquid, c, lw * 0.4);
    solid(p, poly({{40, 8}, {60, 8}, {60, 18}, {40, 18}}), QColor(140, 100, 60), lw);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QRectF(34, 50, 8, 16));
}

// A pale ellipse near the base gives the flame a hot core.
void flameSym(QPainter& p, QColor c, double lw)
{
    QPainterPath f;
    f.moveTo(50, 6);
    f.cubicTo(64, 26, 84, 40, 80, 64);
    f.cubicTo(78, 84, 62, 94, 50, 94);
    f.cubicTo(36, 94, 20, 84, 20, 64);
    f.cubicTo(20, 48, 32, 40, 34, 28);
    f.cubicTo(42, 36, 44, 44, 44, 50);
    f.cubicTo(52, 38, 54, 22, 50, 6);
    solid(p, f, c, lw);
    QPainterPath in;
    in.addEllipse(QRectF(38, 60, 24, 30));
    solid(p, in, QColor(255, 240, 180), lw * 0.3);
}

// Two passes draw the same lines: first with the dark, thick pen set here, then with the lighter,
// thinner pen set at the end of pass 0. This leaves a dark border round light arms. Each of the
// six arms, 60 degrees apart, has two branches running from 24 to 34 units out and 9 units to
// either side.
void snowflake(QPainter& p, QColor c, double lw)
{
    p.setPen(QPen(shade(c, 0.5), lw * 3.5, Qt::SolidLine, Qt::RoundCap));
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            QPointF d(std::cos(a), std::sin(a));
            QPointF n(-d.y(), d.x());
            QPointF c0(50, 50);
            p.drawLine(c0, c0 + d * 40);
            p.drawLine(c0 + d * 24, c0 + d * 34 + n * 9);
            p.drawLine(c0 + d * 24, c0 + d * 34 - n * 9);
        }
        p.setPen(QPen(shade(c, 1.4), lw * 1.6, Qt::SolidLine, Qt::RoundCap));
    }
}

void drop(QPainter& p, QColor c, double lw)
{
    QPainterPath d;
    d.moveTo(50, 8); d.cubicTo(60, 30, 80, 48, 80, 64); d.cubicTo(80, 82, 66, 92, 50, 92); d.cubicTo(34, 92, 20, 82, 20, 64);
    d.cubicTo(20, 48, 40, 30, 50, 8);
    solid(p, d, c, lw);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 140));
    p.drawEllipse(QRectF(32, 56, 10, 18));
}

void bolt(QPainter& p, QColor c, double lw)
{
    solid(p, poly({{58, 4}, {22, 56}, {46, 56}, {36, 96}, {78, 38}, {54, 38}, {66, 4}}), c, lw);
}

void star(QPainter& p, QColor c, double lw) { solid(p, starPath(QPointF(50, 52), 44, 18, 5), c, lw); }

void sun(QPainter& p, QColor c, double lw)
{
    // Darker rays, with a lighter radius-24 disc over their middle.
    solid(p, starPath(QPointF(50, 50), 46, 30, 12), shade(c, 0.9), lw);
    QPainterPath d;
    d.addEllipse(QPointF(50, 50), 24, 24);
    solid(p, d, shade(c, 1.2), lw);
}

void moon(QPainter& p, QColor c, double lw)
{
    QPainterPath a, b;
    a.addEllipse(QPointF(50, 50), 40, 40);
    b.addEllipse(QPointF(66, 40), 34, 34);
    // The crescent is the radius-40 disc minus a radius-34 disc offset up and to the right.
    solid(p, a.subtracted(b), c, lw);
}

void ring(QPainter& p, QColor c, double lw)
{
    // The band is an annulus, topped by a diamond in a fixed light blue.
    QPainterPath r, h;
    r.addEllipse(QPointF(50, 58), 32, 30);
    h.addEllipse(QPointF(50, 58), 22, 20);
    solid(p, r.subtracted(h), c, lw);
    QPainterPath g;
    g.moveTo(50, 8); g.lineTo(64, 24); g.lineTo(50, 38); g.lineTo(36, 24); g.closeSubpath();
    solid(p, g, QColor(90, 200, 255), lw);
}

void amulet(QPainter& p, QColor c, double lw)
{
    p.setPen(QPen(shade(c, 0.8), lw * 1.5));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from 3 o'clock. 200 to 340
    // degrees is the lower part of the circle, so the chain dips behind the medallion drawn next.
    p.drawArc(QRectF(20, 2, 60, 60), 200 * 16, 140 * 16);
    QPainterPath m;
    m.addEllipse(QPointF(50, 64), 24, 24);
    solid(p, m, c, lw);
    QPainterPath g;
    g.addEllipse(QPointF(50, 64), 12, 12);
    solid(p, g, QColor(220, 40, 60), lw);
}

void gem(QPainter& p, QColor c, double lw)
{
    solid(p, poly({{30, 20}, {70, 20}, {90, 42}, {50, 92}, {10, 42}}), c, lw);
    // Lighter lines mark the table edge and the facets.
    p.setPen(QPen(shade(c, 1.7), lw * 0.7));
    p.drawLine(QPointF(10, 42), QPointF(90, 42));
    p.drawLine(QPointF(30, 20), QPointF(40, 42));
    p.drawLine(QPointF(70, 20), QPointF(60, 42));
    p.drawLine(QPointF(40, 42), QPointF(50, 92));
    p.drawLine(QPointF(60, 42), QPointF(50, 92));
}

void leaf(QPainter& p, QColor c, double lw)
{
    QPainterPath l;
    l.moveTo(20, 86); l.cubicTo(14, 40, 50, 12, 88, 10); l.cubicTo(86, 50, 60, 84, 20, 86);
    solid(p, l, c, lw);
    p.setPen(QPen(shade(c, 0.45), lw));
    p.drawLine(QPointF(20, 86), QPointF(74, 26));
}

void torch(QPainter& p, QColor c, double lw)
{
    solid(p, poly({{44, 44}, {56, 44}, {54, 94}, {46, 94}}), QColor(120, 80, 44), lw);
    solid(p, poly({{40, 40}, {60, 40}, {58, 50}, {42, 50}}), QColor(90, 90, 96), lw);
    p.save();
    // Maps the flame's x 20..80 to 35..65 and y 6..94 to about 2.7..42.3, over the handle. lw is
    // doubled to make up for the shrink.
    p.translate(25, 0);
    p.scale(0.5, 0.45);
    flameSym(p, c, lw * 2);
    p.restore();
}

void coin(QPainter& p, QColor c, double lw)
{
    QPainterPath a;
    a.addEllipse(QPointF(50, 50), 38, 38);
    solid(p, a, c, lw);
    // A darker inner rim and a star outline, with the brush cleared so neither is filled.
    p.setPen(QPen(shade(c, 0.5), lw));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 28, 28);
    p.drawPath(starPath(QPointF(50, 50), 14, 6, 5));
}

void hourglass(QPainter& p, QColor c, double lw)
{
    solid(p, poly({{22, 10}, {78, 10}, {78, 18}, {22, 18}}), QColor(120, 80, 44), lw);
    solid(p, poly({{22, 82}, {78, 82}, {78, 90}, {22, 90}}), QColor(120, 80, 44), lw);
    solid(p, poly({{28, 18}, {72, 18}, {54, 50}, {72, 82}, {28, 82}, {46, 50}}), QColor(200, 220, 230, 180), lw);
    // A sand pile in c at the bottom of the translucent glass, between the wooden caps.
    solid(p, poly({{36, 82}, {64, 82}, {50, 62}}), c, lw * 0.4);
}

void chain(QPainter& p, QColor c, double lw)
{
    // Four links with centres along the diagonal, 19 apart. Each is turned about its own centre,
    // alternately 45 and 135 degrees, so neighbours look interlocked.
    for (int i = 0; i < 4; ++i) {
        QPainterPath o, in;
        QPointF ctr(22 + i * 19, 22 + i * 19);
        o.addEllipse(ctr, 16, 11);
        in.addEllipse(ctr, 9, 5);
        p.save();
        p.translate(ctr);
        p.rotate(45 + (i % 2) * 90);
        p.translate(-ctr);
        solid(p, o.subtracted(in), c, lw);
        p.restore();
    }
}

void spiral(QPainter& p, QColor c, double lw)
{
    QPainterPath s;
    // 201 points over two turns (4*pi). The radius grows from 4 to about 41.7.
    for (int i = 0; i <= 200; ++i) {
        double t = i / 200.0 * 4 * M_PI;
        double r = 4 + t * 3;
        QPointF pt(50 + std::cos(t) * r, 50 + std::sin(t) * r);
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    // A wide dark stroke with the narrower c stroke over it gives the spiral a border.
    p.setPen(QPen(shade(c, 0.4), lw * 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(s);
    p.setPen(QPen(c, lw * 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(s);
}

void cross(QPainter& p, QColor c, double lw)
{
    QPainterPath x;
    x.addRoundedRect(QRectF(38, 12, 24, 76), 5, 5);
    x.addRoundedRect(QRectF(12, 38, 76, 24), 5, 5);
    // Two rounded bars merged so the crossing has no inner edge.
    solid(p, x.simplified(), c, lw);
}

void claw(QPainter& p, QColor c, double lw)
{
    // Three curved slashes 20 units apart.
    for (int i = 0; i < 3; ++i) {
        QPainterPath s;
        double x = 24 + i * 20;
        s.moveTo(x, 10); s.cubicTo(x + 22, 36, x + 20, 70, x + 6, 92); s.cubicTo(x + 10, 66, x + 8, 40, x, 10);
        solid(p, s, c, lw);
    }
}

void feather(QPainter& p, QColor c, double lw)
{
    QPainterPath f;
    // Vane and quill. The shaft line runs past both ends of the vane.
    f.moveTo(84, 8); f.cubicTo(40, 18, 18, 52, 20, 90); f.cubicTo(50, 76, 80, 50, 84, 8);
    solid(p, f, c, lw);
    p.setPen(QPen(shade(c, 0.4), lw));
    p.drawLine(QPointF(14, 96), QPointF(78, 16));
}

void brain(QPainter& p, QColor c, double lw)
{
    QPainterPath b;
    b.addEllipse(QRectF(14, 20, 40, 56));
    b.addEllipse(QRectF(46, 20, 40, 56));
    // Two lobes merged into one outline, with three upper-half arcs on each and a central fissure.
    solid(p, b.simplified(), c, lw);
    p.setPen(QPen(shade(c, 0.5), lw));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.drawArc(QRectF(20, 26 + i * 14, 24, 16), 0, 180 * 16);
        p.drawArc(QRectF(56, 26 + i * 14, 24, 16), 0, 180 * 16);
    }
    p.drawLine(QPointF(50, 22), QPointF(50, 74));
}

void pouch(QPainter& p, QColor c, double lw)
{
    QPainterPath b;
    // Bag body, a flap in a slightly darker shade, and a gold drawstring across the neck.
    b.moveTo(36, 30); b.cubicTo(6, 50, 14, 92, 50, 92); b.cubicTo(86, 92, 94, 50, 64, 30); b.closeSubpath();
    solid(p, b, c, lw);
    solid(p, poly({{32, 16}, {68, 16}, {62, 32}, {38, 32}}), shade(c, 0.9), lw);
    p.setPen(QPen(QColor(220, 190, 110), lw * 1.4));
    p.drawLine(QPointF(36, 32), QPointF(64, 32));
}

void boot(QPainter& p, QColor c, double lw)
{
    QPainterPath b;
    b.moveTo(30, 10); b.lineTo(60, 10); b.lineTo(60, 60); b.cubicTo(80, 62, 92, 70, 92, 88); b.lineTo(26, 88); b.closeSubpath();
    solid(p, b, c, lw);
    // A white wing is drawn over the boot, with a thinner outline.
    wing(p, QColor(240, 240, 240), lw * 0.6);
}

void mouth(QPainter& p, QColor c, double lw) // a fanged maw: drain
{
    QPainterPath m;
    m.moveTo(10, 40); m.quadTo(50, 20, 90, 40); m.quadTo(50, 100, 10, 40);
    solid(p, m, QColor(80, 10, 14), lw);
    for (double x : {30.0, 70.0}) {
        QPainterPath f = poly({{x - 6, 34}, {x + 6, 34}, {x, 56}});
        solid(p, f, QColor(240, 236, 220), lw * 0.6);
    }
    // A zero-width pen in Qt is a cosmetic one-pixel line, so the drop's outline stays a hairline
    // at any scale.
    drop(p, c, lw * 0);
}

} // namespace

void drawSymbol(QPainter& p, const QString& name, const QRectF& box, QColor col)
{
    // Built once on first call and shared afterwards.
    static const std::map<QString, void (*)(QPainter&, QColor, double)> table = {
        {"sword", [](QPainter& p, QColor c, double lw) { sword(p, c, lw); }},
        {"dagger", [](QPainter& p, QColor c, double lw) { sword(p, c, lw, true); }},
        {"axe", axe}, {"bow", bow}, {"arrow", arrow}, {"shield", shieldShape}, {"armour", armour}, {"helmet", helmet},
        {"staff", staff}, {"wand", wand}, {"fist", fist}, {"eye", eye}, {"wing", wing}, {"heart", heart}, {"skull", skull},
        {"key", key}, {"crank", crank}, {"magnifier", magnifier}, {"hand", hand}, {"scroll", scroll}, {"book", book}, {"quill", quill},
        {"potion", potion}, {"flame", flameSym}, {"snowflake", snowflake}, {"drop", drop}, {"bolt", bolt}, {"star", star},
        {"sun", sun}, {"moon", moon}, {"ring", ring}, {"amulet", amulet}, {"gem", gem}, {"leaf", leaf}, {"torch", torch},
        {"coin", coin}, {"hourglass", hourglass}, {"chain", chain}, {"spiral", spiral}, {"cross", cross}, {"claw", claw},
        {"feather", feather}, {"brain", brain}, {"pouch", pouch}, {"boot", boot}, {"mouth", mouth},
    };
    auto it = table.find(name);
    // An unknown name throws rather than drawing nothing.
    if (it == table.end())
        throw std::runtime_error(("unknown symbol " + name).toStdString());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // Maps the 100 x 100 drawing box onto box, non-uniformly if box isn't square. Outline width
    // 2.4 is scaled with it. save and restore return the caller's pen, brush, transform and hints.
    p.scale(box.width() / 100.0, box.height() / 100.0);
    it->second(p, col, 2.4);
    p.restore();
}

bool isSymbol(const QString& name)
{
    // A separate list from drawSymbol's table, holding the same 46 names. A name added to one must
    // be added to the other for isSymbol to agree with drawSymbol.
    static const QStringList names = {"sword", "dagger", "axe", "bow", "arrow", "shield", "armour", "helmet", "staff", "wand",
                                      "fist", "eye", "wing", "heart", "skull", "key", "crank", "magnifier", "hand", "scroll", "book",
                                      "quill", "potion", "flame", "snowflake", "drop", "bolt", "star", "sun", "moon", "ring",
                                      "amulet", "gem", "leaf", "torch", "coin", "hourglass", "chain", "spiral", "cross",
                                      "claw", "feather", "brain", "pouch", "boot", "mouth"};
    return names.contains(name);
}

} // namespace pack::media
