// The interface: panels, buttons in their three states, icons, bars, screen
// corners, the title, effect icons and perk icons.
#include "media.h"

#include <QtMath>
#include <cmath>

namespace pack::media {

namespace {

const QColor kGold(214, 168, 72);
const QColor kPanel(34, 30, 34);

QImage panel(int w, int h, QColor base, QColor border, int alpha, uint32_t seed, double bw = 6)
{
    QImage img = canvas(w, h);
    {
        // The fill is painted with its own painter in this inner scope, so that painter is
        // finished before multiplyNoise changes the image, and the border painted afterwards gets
        // no noise.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, withAlpha(shade(base, 1.25), alpha));
        g.setColorAt(1, withAlpha(shade(base, 0.75), alpha));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The fill rectangle is inset one pixel on every side so its antialiased edge stays inside
        // the image; bw scales the corner radius, 9 pixels for the default bw of 6.
        p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), bw * 1.5, bw * 1.5);
    }
    multiplyNoise(img, 6, 4, 0.18, seed);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fg(0, 0, w, h);
    fg.setColorAt(0, shade(border, 1.4));
    fg.setColorAt(0.5, border);
    fg.setColorAt(1, shade(border, 0.6));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(fg), bw));
    // A pen stroke is centred on its path, so insetting by half the pen width plus one keeps the
    // whole border inside the image: with bw 6 the rectangle starts at 4 and is w - 8 wide.
    p.drawRoundedRect(QRectF(bw / 2 + 1, bw / 2 + 1, w - bw - 2, h - bw - 2), bw * 1.5, bw * 1.5);
    p.setPen(QPen(withAlpha(shade(border, 0.5), 200), std::max(1.0, bw / 4)));
    // The thin inner line sits 1.8 bw in from each edge and the rectangle shrinks by twice that;
    // with bw 6 that is 10.8 pixels in and 21.6 narrower.
    p.drawRoundedRect(QRectF(bw * 1.8, bw * 1.8, w - bw * 3.6, h - bw * 3.6), bw, bw);
    // Corner studs.
    for (QPointF c : {QPointF(bw * 2.2, bw * 2.2), QPointF(w - bw * 2.2, bw * 2.2), QPointF(bw * 2.2, h - bw * 2.2), QPointF(w - bw * 2.2, h - bw * 2.2)}) {
        // Each stud's gradient centre is moved 0.3 bw up and to the left of the stud, so the studs
        // look lit from the top left.
        QRadialGradient sg(c - QPointF(bw * 0.3, bw * 0.3), bw * 1.4);
        sg.setColorAt(0, shade(border, 1.7));
        sg.setColorAt(1, shade(border, 0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(sg);
        p.drawEllipse(c, bw * 1.1, bw * 1.1);
    }
    return img;
}

// A button face: state 0 normal, 1 under the mouse, 2 pressed.
QImage button(int state)
{
    // Any state other than 1 or 2 takes the normal colours, so an out-of-range state draws the
    // same face as state 0.
    const int w = 256, h = 64;
    QColor base = state == 1 ? QColor(92, 64, 38) : state == 2 ? QColor(48, 32, 20) : QColor(70, 48, 30);
    QColor border = state == 1 ? QColor(255, 210, 110) : state == 2 ? QColor(170, 120, 50) : kGold;
    QImage img = canvas(w, h);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, h);
        // A pressed face turns the gradient round, with a 0.8 shade at the top and 1.2 at the
        // bottom against 1.45 and 0.6 otherwise, so it reads as sunk rather than raised.
        g.setColorAt(0, shade(base, state == 2 ? 0.8 : 1.45));
        g.setColorAt(0.5, base);
        g.setColorAt(1, shade(base, state == 2 ? 1.2 : 0.6));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 10, 10);
    }
    // The noise seed is 300 plus the state, so each of the three faces gets its own grain.
    multiplyNoise(img, 8, 3, 0.15, 300 + state);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(border, 4));
    p.drawRoundedRect(QRectF(3, 3, w - 6, h - 6), 9, 9);
    p.setPen(QPen(withAlpha(shade(border, 0.45), 220), 1.5));
    p.drawRoundedRect(QRectF(8, 8, w - 16, h - 16), 6, 6);
    if (state == 1) {
        // The hover glow fades from alpha 60 at the centre to nothing at half the width, and it is
        // painted after the borders so they are tinted too.
        QRadialGradient gl(QPointF(w / 2.0, h / 2.0), w * 0.5);
        gl.setColorAt(0, QColor(255, 220, 140, 60));
        gl.setColorAt(1, QColor(255, 220, 140, 0));
        p.fillRect(img.rect(), gl);
    }
    return img;
}

// A square icon button (search, use, sheet, save, sex) with a symbol.
QImage iconButton(int size, int state, const std::function<void(QPainter&, QRectF)>& sym)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc radius leaves two pixels of margin for the rim pen: for size 64 the radius is 30
    // and the pen is 64 / 18, about 3.6 pixels.
    double r = size / 2.0 - 2;
    QPointF c(size / 2.0, size / 2.0);
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
    QColor base = state == 1 ? QColor(96, 70, 44) : state == 2 ? QColor(40, 28, 18) : QColor(66, 46, 30);
    g.setColorAt(0, shade(base, 1.5));
    g.setColorAt(1, shade(base, 0.55));
    p.setPen(QPen(state == 1 ? QColor(255, 214, 120) : kGold, size / 18.0));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    if (state == 1)
        glow(p, c, r, QColor(255, 220, 140, 90));
    // The symbol box is inset 20% of the size, or 24% when pressed, and a pressed box also moves
    // down 2% so the symbol looks pushed in. For size 64 pressed, the inset is 15.36, the box is
    // 33.28 square and its top is at 16.64.
    double inset = size * (state == 2 ? 0.24 : 0.2);
    sym(p, QRectF(inset, inset + (state == 2 ? size * 0.02 : 0), size - 2 * inset, size - 2 * inset));
    return img;
}

// With a plate, the symbol's box shrinks to 72% of the size so it stays inside the gold border.
// Without one, it fills 92%, leaving a 4% margin on each side.
QImage symbolIcon(int size, const QString& sym, QColor col, bool plate = false)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (plate) {
        QRadialGradient g(QPointF(size * 0.4, size * 0.4), size * 0.7);
        g.setColorAt(0, QColor(60, 52, 48, 230));
        g.setColorAt(1, QColor(18, 14, 12, 230));
        p.setPen(QPen(kGold, size / 20.0));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), size * 0.18, size * 0.18);
        drawSymbol(p, sym, QRectF(size * 0.14, size * 0.14, size * 0.72, size * 0.72), col);
    } else {
        drawSymbol(p, sym, QRectF(size * 0.04, size * 0.04, size * 0.92, size * 0.92), col);
    }
    return img;
}

} // namespace

// An effect badge: a coloured medallion with the effect's emblem.
QImage effectIcon(int type)
{
    // Each entry pairs a symbol name for drawSymbol with the badge's colour; an effect type's
    // entry is the one at index type minus one, as the trailing numbers show.
    struct E { const char* sym; QColor col; };
    static const E table[] = {
        {"star", QColor(250, 220, 80)},      // 1 stun
        {"sword", QColor(230, 60, 50)},      // 2 double damage
        {"claw", QColor(240, 110, 40)},      // 3 frenzy
        {"shield", QColor(240, 200, 90)},    // 4 stun immunity
        {"leaf", QColor(90, 200, 90)},       // 5 regeneration
        {"fist", QColor(140, 120, 160)},     // 6 weakness
        {"drop", QColor(110, 200, 60)},      // 7 poison
        {"shield", QColor(90, 140, 230)},    // 8 protection
        {"spiral", QColor(190, 110, 230)},   // 9 confusion
        {"drop", QColor(200, 30, 40)},       // 10 bleeding
        {"cross", QColor(200, 240, 255)},    // 11 cleanse
        {"mouth", QColor(160, 20, 40)},      // 12 drain
        {"sun", QColor(255, 210, 90)},       // 13 cure stun
        {"potion", QColor(70, 120, 240)},    // 14 mana regeneration
        {"arrow", QColor(220, 220, 230)},    // 15 piercing
        {"fist", QColor(240, 150, 60)},      // 16 strength
        {"brain", QColor(240, 150, 190)},    // 17 intelligence
        {"feather", QColor(170, 230, 250)},  // 18 speed
        {"heart", QColor(230, 60, 70)},      // 19 endurance
        {"star", QColor(255, 190, 40)},      // 20 all attributes
        {"snowflake", QColor(150, 220, 255)},// 21 freeze
        {"cross", QColor(230, 60, 60)},      // 22 cure bleeding
    };
    // Types 1 to 22 take entries 0 to 21 directly. The modulo wraps larger types round the table,
    // so type 23 gives (23 - 1) % 22 = 0 and draws the same badge as type 1.
    const E& e = table[(type - 1) % 22];
    const int s = 64;
    QImage img = canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The fill's centre sits up and left of the disc's centre, and it shades the effect colour
    // down to near black at 0.6 of the size, while the 3-pixel rim keeps the full colour.
    QRadialGradient g(QPointF(s * 0.4, s * 0.35), s * 0.6);
    g.setColorAt(0, shade(e.col, 0.55));
    g.setColorAt(1, QColor(12, 10, 12));
    p.setPen(QPen(e.col, 3));
    p.setBrush(g);
    p.drawEllipse(QPointF(s / 2.0, s / 2.0), s / 2.0 - 2, s / 2.0 - 2);
    drawSymbol(p, e.sym, QRectF(s * 0.18, s * 0.18, s * 0.64, s * 0.64), e.col);
    return img;
}

namespace {

// Bars are full-width vertical gradients. With gloss, a white sheen fades out over the top half,
// and faint slanted strokes every 16 pixels from x = 12 lean 6 pixels left over the full height.
QImage bar(QColor top, QColor bottom, int w, int h, bool gloss)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    if (gloss) {
        QLinearGradient s(0, 0, 0, h / 2.0);
        s.setColorAt(0, QColor(255, 255, 255, 110));
        s.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(0, 1, w, h / 2.0), s);
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        for (int x = 12; x < w; x += 16)
            p.drawLine(QPointF(x, 0), QPointF(x - 6, h));
    }
    return img;
}

// The trough behind a bar has a near-black translucent gradient and a 2-pixel gold rim. Its corner
// radius is a quarter of the height: 12 for the 48-pixel xpbar background and 8 for the 32-pixel
// bar_bg.
QImage barBackground(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGold, 2));
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(8, 6, 6, 230));
    g.setColorAt(1, QColor(40, 34, 30, 230));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), h / 4.0, h / 4.0);
    return img;
}

// A screen-corner ornament: a dark plate fading out, with gilded scrollwork
// along its outer edges. (ox, oy) is the screen corner it hugs.
QImage corner(int w, int h, bool right, bool bottom, int band = 0)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // o is the image corner that lies on the screen corner: (0, 0) for top-left, (w, 0) for
    // top-right and (0, h) for bottom-left.
    QPointF o(right ? w : 0, bottom ? h : 0);
    // The plate's gradient is centred on that corner and reaches zero alpha just past the longer
    // side, so the plate fades toward the middle of the screen.
    QRadialGradient g(o, std::max(w, h) * 1.05);
    g.setColorAt(0, QColor(20, 16, 14, 220));
    g.setColorAt(0.65, QColor(20, 16, 14, 170));
    g.setColorAt(1, QColor(20, 16, 14, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(img.rect());
    // The scrollwork keeps clear of a band along the bottom edge, where the
    // game writes the hit-point and mana line.
    p.translate(o + QPointF(0, bottom ? -band : band));
    p.scale(right ? -1 : 1, bottom ? -1 : 1);
    // The band is taken off the height so the vertical rail still stops 30 pixels short of the
    // usable area's far end: corner_bl gives 250 - 26 = 224 and ey = 194.
    h -= band;
    // Gold rail along both edges with a curl at each end.
    QPen pen(kGold, 4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The rails end 30 pixels before the far sides to leave room for the 24-pixel curls centred on
    // their ends.
    double ex = w - 30, ey = h - 30;
    p.drawLine(QPointF(8, 8), QPointF(ex, 8));
    p.drawLine(QPointF(8, 8), QPointF(8, ey));
    p.setPen(QPen(shade(kGold, 0.6), 2));
    p.drawLine(QPointF(16, 16), QPointF(ex - 20, 16));
    p.drawLine(QPointF(16, 16), QPointF(16, ey - 20));
    p.setPen(pen);
    // Qt arc angles are in sixteenths of a degree, hence the factor 16; each curl sweeps three
    // quarters of a circle, the two in opposite directions.
    p.drawArc(QRectF(ex - 12, 8, 24, 24), 90 * 16, -270 * 16);
    p.drawArc(QRectF(8, ey - 12, 24, 24), 180 * 16, 270 * 16);
    // The gem covers the point where the two rails meet, so it is drawn last.
    QPainterPath gemPath;
    gemPath.addEllipse(QPointF(14, 14), 9, 9);
    QRadialGradient gg(QPointF(11, 11), 10);
    gg.setColorAt(0, QColor(255, 160, 150));
    gg.setColorAt(1, QColor(140, 10, 20));
    p.setBrush(gg);
    p.setPen(QPen(kGold, 2.5));
    p.drawPath(gemPath);
    return img;
}

QImage title()
{
    const int w = 512, h = 256;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    glow(p, QPointF(w / 2.0, h / 2.0), w * 0.55, QColor(255, 170, 60, 70));
    QFont f = titleFont(84);
    QPainterPath text;
    // addText puts the baseline at y = 0, so the path is placed by its bounding box and not by the
    // point given here.
    text.addText(0, 0, f, "Morrowfen");
    QRectF br = text.boundingRect();
    // This moves the box's centre to the middle of the width and to 46% of the height.
    text.translate(w / 2.0 - br.center().x(), h * 0.46 - br.center().y());
    p.setPen(QPen(QColor(10, 6, 2, 230), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The 10-pixel dark stroke goes down first; the fill and thin outline painted over it leave
    // about 5 pixels of it showing outside the letters.
    p.drawPath(text);
    // The gradient covers the letters' band, 30% to 62% of the height. Its dark stop between 0.45
    // and 0.55 cuts a line across the letters.
    QLinearGradient g(0, h * 0.3, 0, h * 0.62);
    g.setColorAt(0, QColor(255, 244, 196));
    g.setColorAt(0.45, QColor(236, 180, 70));
    g.setColorAt(0.55, QColor(170, 100, 30));
    g.setColorAt(1, QColor(236, 170, 70));
    p.setPen(QPen(QColor(90, 50, 10), 2));
    p.setBrush(g);
    p.drawPath(text);
    // A flourish under the name.
    p.setPen(QPen(kGold, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    double y = h * 0.72;
    QPainterPath fl;
    fl.moveTo(w * 0.18, y);
    // Two cubic curves, mirrored about the centre, meet at mid-width, and the star is drawn over
    // that joint.
    fl.cubicTo(w * 0.35, y - 14, w * 0.42, y + 10, w * 0.5, y);
    fl.cubicTo(w * 0.58, y - 10, w * 0.65, y + 14, w * 0.82, y);
    p.drawPath(fl);
    p.setBrush(QColor(200, 30, 40));
    p.setPen(QPen(kGold, 2));
    p.drawPath(starPath(QPointF(w * 0.5, y), 11, 5, 4));
    return img;
}

QImage scrollBackground()
{
    const int w = 500, h = 700;
    QImage img = canvas(w, h);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double n = fbm(double(x) / w, double(y) / h, 4, 5, 77);
            // edge is 0 at the left and right borders and reaches 1 at 40 pixels in. The factor
            // 0.75 + 0.25 × edge dims the outermost columns to three quarters of their noise tone.
            double edge = std::min({x / 40.0, (w - x) / 40.0, 1.0});
            QColor c = shade(QColor(232, 212, 166), (0.8 + n * 0.35) * (0.75 + 0.25 * edge));
            line[x] = c.rgba();
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The form writes its title 20 pixels below the top edge: the rollers are
    // thin rods that end above it.
    const double rod = 16;
    // There is one rod flush with the top and one flush with the bottom.
    for (double y : {0.0, h - rod}) {
        QLinearGradient g(0, y, 0, y + rod);
        g.setColorAt(0, QColor(120, 84, 44));
        g.setColorAt(0.5, QColor(210, 170, 110));
        g.setColorAt(1, QColor(100, 66, 34));
        p.setPen(QPen(QColor(60, 40, 20), 1.5));
        p.setBrush(g);
        // Each rod runs 10 pixels past both sides, so its rounded ends are clipped off and it
        // seems to run beyond the sheet.
        p.drawRoundedRect(QRectF(-10, y, w + 20, rod), rod / 2, rod / 2);
        for (double x : {8.0, w - 8.0}) {
            p.setBrush(QColor(90, 50, 24));
            p.drawEllipse(QPointF(x, y + rod / 2), 7, rod / 2);
        }
    }
    return img;
}

// The slot frames differ only by colour. Each has a 4-pixel outer border, a darker translucent
// inner line and a bright dot in each corner.
QImage slotFrame(QColor c)
{
    const int s = 64;
    QImage img = canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3, s - 6, s - 6), 7, 7);
    p.setPen(QPen(withAlpha(shade(c, 0.5), 200), 1.5));
    p.drawRoundedRect(QRectF(7, 7, s - 14, s - 14), 4, 4);
    for (QPointF pt : {QPointF(5, 5), QPointF(s - 5, 5), QPointF(5, s - 5), QPointF(s - 5, s - 5)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(shade(c, 1.4));
        p.drawEllipse(pt, 3.5, 3.5);
    }
    return img;
}

// A head-and-shoulders figure for the character and sex buttons.
void bust(QPainter& p, QRectF r, bool female, QColor cloth)
{
    // save and restore undo the translate and scale, so the caller's painter comes back as it was;
    // sexButton goes on drawing the sign with it afterwards.
    p.save();
    p.translate(r.topLeft());
    // All coordinates below are on a 100 by 100 grid stretched to fill r, so a rectangle that is
    // not square distorts the figure.
    p.scale(r.width() / 100.0, r.height() / 100.0);
    QPainterPath body;
    body.moveTo(14, 100); body.cubicTo(14, 70, 30, 64, 50, 64); body.cubicTo(70, 64, 86, 70, 86, 100); body.closeSubpath();
    QLinearGradient bg(0, 60, 0, 100);
    bg.setColorAt(0, shade(cloth, 1.3));
    bg.setColorAt(1, shade(cloth, 0.6));
    p.setPen(QPen(QColor(20, 14, 10), 2));
    p.setBrush(bg);
    p.drawPath(body);
    QColor hair = female ? QColor(150, 70, 30) : QColor(70, 44, 24);
    // The female hair block is drawn before the face so it shows behind the head and below the
    // chin.
    if (female) {
        p.setBrush(hair);
        p.drawRoundedRect(QRectF(28, 18, 44, 56), 20, 20);
    }
    QRadialGradient sk(QPointF(44, 34), 30);
    sk.setColorAt(0, QColor(250, 214, 182));
    sk.setColorAt(1, QColor(200, 140, 104));
    p.setBrush(sk);
    p.drawEllipse(QRectF(33, 18, 34, 42));
    p.setBrush(hair);
    QPainterPath top;
    top.moveTo(31, 36); top.cubicTo(30, 10, 70, 10, 69, 36); top.cubicTo(60, 26, 44, 24, 31, 36);
    p.drawPath(top);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 30));
    p.drawEllipse(QPointF(43, 40), 2.2, 2.2);
    p.drawEllipse(QPointF(57, 40), 2.2, 2.2);
    p.setPen(QPen(QColor(150, 70, 60), 1.5));
    // The mouth arc starts at 200 degrees and sweeps 140, the lower part of the ellipse, so it
    // curves like a smile.
    p.drawArc(QRectF(44, 46, 12, 6), 200 * 16, 140 * 16);
    p.restore();
}

QImage sexButton(bool female, int state)
{
    const int s = 128;
    // The face colour follows the state and the border turns bright on hover. The noise seeds
    // differ by sex, 61 and 62, and the border width is 5.
    QImage img = panel(s, s, state == 2 ? QColor(30, 24, 24) : state == 1 ? QColor(70, 54, 44) : QColor(48, 38, 34),
                       state == 1 ? QColor(255, 214, 120) : kGold, 240, female ? 61 : 62, 5);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    bust(p, QRectF(14, 14, 100, 100), female, female ? QColor(130, 40, 90) : QColor(40, 80, 130));
    // The sign of the sex in the corner.
    p.setPen(QPen(female ? QColor(255, 150, 200) : QColor(140, 190, 255), 4));
    p.setBrush(Qt::NoBrush);
    // The sign's ring is centred near the top-right corner. Female adds a cross below the ring;
    // male adds an arrow toward the top right.
    QPointF c(100, 28);
    p.drawEllipse(c, 9, 9);
    if (female) {
        p.drawLine(c + QPointF(0, 9), c + QPointF(0, 22));
        p.drawLine(c + QPointF(-6, 16), c + QPointF(6, 16));
    } else {
        p.drawLine(c + QPointF(6, -6), c + QPointF(14, -14));
        p.drawLine(c + QPointF(14, -14), c + QPointF(6, -14));
        p.drawLine(c + QPointF(14, -14), c + QPointF(14, -6));
    }
    return img;
}

QImage unknownPicture()
{
    const int s = 128;
    QImage img = canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(s / 2.0, s / 2.0), s / 2.0);
    g.setColorAt(0, QColor(70, 40, 90));
    g.setColorAt(1, QColor(10, 6, 14));
    p.setPen(QPen(kGold, 3));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, s - 6, s - 6));
    QPainterPath q;
    q.addText(0, 0, titleFont(90), "?");
    QRectF br = q.boundingRect();
    // The question mark is centred on its path's bounding box, the same way title places its text.
    q.translate(s / 2.0 - br.center().x(), s / 2.0 - br.center().y());
    p.setPen(QPen(QColor(20, 10, 20), 4));
    p.setBrush(QColor(230, 200, 255));
    p.drawPath(q);
    return img;
}

QImage perkIcon(const Motif& m)
{
    const int s = 128;
    QImage img = canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A negative hue takes one from the id: id 5 gives 5 × 47 = 235 degrees, so perks without a
    // set hue still get different field colours.
    QColor field = hueShift(QColor(60, 80, 150), m.hue < 0 ? int((m.id * 47) % 360) : m.hue);
    QPainterPath crest;
    // The crest is a shield outline on the 128 grid: a notch at the top centre, corners near y =
    // 12 and a point at y = 124.
    crest.moveTo(64, 4); crest.cubicTo(84, 14, 108, 14, 120, 12); crest.cubicTo(122, 70, 104, 104, 64, 124);
    crest.cubicTo(24, 104, 6, 70, 8, 12); crest.cubicTo(20, 14, 44, 14, 64, 4);
    QRadialGradient g(QPointF(50, 40), 90);
    g.setColorAt(0, shade(field, 1.3));
    g.setColorAt(1, shade(field, 0.4));
    p.setPen(QPen(kGold, 5));
    p.setBrush(g);
    p.drawPath(crest);
    drawSymbol(p, m.motif, QRectF(28, 24, 72, 72), QColor(240, 220, 170));
    return img;
}

} // namespace

void addInterface(Jobs& j)
{
    // q adds the .tga suffix and passes the builder on to j.quality. It holds j by reference, so
    // it is only valid inside this function.
    auto q = [&j](const QString& name, std::function<QImage()> f) { j.quality(name + ".tga", std::move(f)); };
    q("ui_bg", [] { return panel(512, 512, kPanel, kGold, 235, 11, 8); });
    q("ui_tooltip", [] { return panel(256, 128, QColor(26, 22, 20), QColor(180, 140, 70), 225, 12, 4); });
    struct Ico { const char* name; const char* sym; QColor col; };
    for (Ico i : {Ico{"ico_strength", "fist", QColor(240, 150, 60)}, Ico{"ico_intelligence", "brain", QColor(240, 150, 190)},
                  Ico{"ico_speed", "feather", QColor(170, 230, 250)}, Ico{"ico_endurance", "heart", QColor(220, 50, 60)},
                  Ico{"ico_sword", "sword", QColor(200, 160, 70)}, Ico{"ico_bow", "bow", QColor(200, 160, 70)},
                  Ico{"ico_armor", "armour", QColor(150, 160, 180)}, Ico{"ico_magic", "wand", QColor(120, 170, 255)}}) {
        // The name and colour are turned into values the lambda captures by copy, so each job
        // keeps its own symbol and colour after the loop moves on.
        QString sym = i.sym;
        QColor col = i.col;
        q(i.name, [sym, col] { return symbolIcon(64, sym, col, true); });
    }
    q("xpbar", [] { return barBackground(256, 48); });
    q("xpindic", [] { return bar(QColor(255, 230, 120), QColor(190, 110, 20), 256, 32, true); });
    // Each button gets three images with suffixes 0 to 2, the same numbers button and iconButton
    // take as their state.
    for (int s = 0; s < 3; ++s) {
        q(QString("but_%1").arg(s), [s] { return button(s); });
        q(QString("male_%1").arg(s), [s] { return sexButton(false, s); });
        q(QString("female_%1").arg(s), [s] { return sexButton(true, s); });
        q(QString("search_%1").arg(s), [s] {
            return iconButton(64, s, [](QPainter& p, QRectF r) { drawSymbol(p, "magnifier", r, QColor(220, 200, 150)); });
        });
        q(QString("use_%1").arg(s), [s] {
            return iconButton(64, s, [](QPainter& p, QRectF r) { drawSymbol(p, "hand", r, QColor(220, 200, 150)); });
        });
        q(QString("oui_%1").arg(s), [s] {
            return iconButton(64, s, [](QPainter& p, QRectF r) { bust(p, r, false, QColor(60, 90, 140)); });
        });
        q(QString("save_%1").arg(s), [s] {
            return iconButton(64, s, [](QPainter& p, QRectF r) { drawSymbol(p, "quill", r, QColor(220, 200, 150)); });
        });
    }
    q("fem_char", [] {
        // The character portraits are 256-pixel panels with the default border width, and the bust
        // fills the 200-pixel square inside them.
        QImage img = panel(256, 256, QColor(40, 30, 36), kGold, 240, 21);
        QPainter p(&img);
        bust(p, QRectF(28, 28, 200, 200), true, QColor(130, 40, 90));
        return img;
    });
    q("mal_char", [] {
        QImage img = panel(256, 256, QColor(30, 34, 40), kGold, 240, 22);
        QPainter p(&img);
        bust(p, QRectF(28, 28, 200, 200), false, QColor(40, 80, 130));
        return img;
    });
    q("rf_scrollbg", [] { return scrollBackground(); });
    q("unknown", [] { return unknownPicture(); });
    q("title", [] { return title(); });
    q("keys_silver", [] { return symbolIcon(64, "key", QColor(200, 208, 224)); });
    q("keys_gold", [] { return symbolIcon(64, "key", QColor(236, 186, 60)); });
    q("keys_monster", [] { return symbolIcon(64, "skull", QColor(226, 214, 190)); });
    q("bar_bg", [] { return barBackground(256, 32); });
    q("hpbar", [] { return bar(QColor(240, 80, 70), QColor(120, 10, 14), 256, 32, true); });
    q("mpbar", [] { return bar(QColor(90, 150, 255), QColor(14, 30, 120), 256, 32, true); });
    // Only the bottom-left piece keeps a 26-pixel band clear; the top pieces have no band.
    q("corner_tl", [] { return corner(170, 90, false, false); });
    q("corner_tr", [] { return corner(270, 90, true, false); });
    q("corner_bl", [] { return corner(230, 250, false, true, 26); });
    q("sframe_1", [] { return slotFrame(QColor(120, 110, 100)); });
    q("sframe_2", [] { return slotFrame(QColor(120, 180, 240)); });
    q("sframe_3", [] { return slotFrame(QColor(250, 200, 70)); });
    for (Ico i : {Ico{"iico_misc", "pouch", QColor(150, 100, 60)}, Ico{"iico_bow", "bow", QColor(0, 0, 0)},
                  Ico{"iico_sword", "sword", QColor(200, 160, 70)}, Ico{"iico_shield", "shield", QColor(90, 130, 200)},
                  Ico{"iico_wand", "wand", QColor(150, 120, 255)}}) {
        QString sym = i.sym;
        QColor col = i.col;
        q(i.name, [sym, col] { return symbolIcon(48, sym, col, true); });
    }
    // One badge for each effect type from 1 to 22, the range effectIcon's table covers without
    // wrapping.
    for (int t = 1; t <= 22; ++t)
        q(QString("effect_%1").arg(t), [t] { return effectIcon(t); });
}

void addPerkIcons(Jobs& j, const std::vector<Motif>& perks)
{
    for (const Motif& m : perks) {
        // A perk whose motif is not a known symbol throws an error naming its id and motif; the
        // perks before it have already been handed to j.plain.
        if (!isSymbol(m.motif))
            throw std::runtime_error(("pictures.txt: perk " + QString::number(m.id) + " has an unknown motif " + m.motif).toStdString());
        // The lambda copies the Motif, so the job does not depend on the perks vector staying
        // alive.
        j.plain(QString("perkicons/%1.tga").arg(m.id), [m] { return perkIcon(m); });
    }
}

} // namespace pack::media
