// Portrait layers of both sexes and their metric files. A figure is a frame
// 2100 wide and 4200 tall (metric units); torso, arms and clothing fill it,
// the head and hair pictures are placed by their metric files.
#include "media.h"

#include <QtMath>
#include <cmath>

namespace pack::media {

namespace {

// A figure picture is 256 x 512 pixels for the 2100 x 4200 unit frame, the same 1:2 shape.
const int FW = 256, FH = 512;     // figure pictures
const double U = FH / 4200.0;     // texture pixels per metric unit
// This array is indexed by sex, so sex must be 0 or 1 wherever a skin colour is taken.
const QColor kSkin[2] = {QColor(222, 170, 130), QColor(236, 190, 158)};

// Each layer is drawn into a fresh antialiased canvas; the head and hair layers pass their own
// sizes instead of 256 x 512.
QImage figure(const std::function<void(QPainter&)>& draw, int w = FW, int h = FH)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return img;
}

// Shades the path from left to right across its bounding box, with dark edges at 0.7 and 0.6 and a
// highlight at 40 %, so it reads as rounded and lit left of centre. light scales all three stops,
// and the outline uses 0.35.
void fill(QPainter& p, const QPainterPath& path, QColor c, double light = 1)
{
    QRectF b = path.boundingRect();
    QLinearGradient g(b.left(), 0, b.right(), 0);
    g.setColorAt(0, shade(c, 0.7 * light));
    g.setColorAt(0.4, shade(c, 1.1 * light));
    g.setColorAt(1, shade(c, 0.6 * light));
    p.setPen(QPen(shade(c, 0.35), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(path);
}

// Figure landmarks in texture pixels.
const double cx = FW / 2.0;
// These are heights in pixels on the 512-tall picture, shared by torso, arms and clothing so that
// the separate layers line up.
const double neckY = 100, shoulderY = 122, waistY = 250, hipY = 285, kneeY = 390, footY = 500;

QImage torso(int sex, int t)
{
    return figure([&](QPainter& p) {
        // Half-widths at shoulder, waist and hip grow with the build index t; sex 0 at t = 4 has
        // sw = 76, so its shoulders are 152 pixels across.
        double sw = (sex ? 48 : 56) + t * 5, ww = (sex ? 30 : 36) + t * 2, hw = (sex ? 44 : 38) + t * 2;
        QColor skin = kSkin[sex];
        QPainterPath neck;
        // The neck runs from y 80 to 114, past the body's top edge at 112, so the body drawn next
        // covers its foot and leaves no gap.
        neck.addRect(cx - 11 - t, neckY - 20, 22 + 2 * t, 34);
        fill(p, neck, skin);
        QPainterPath body;
        // The outline is traced from the left shoulder over the top, down the right side through
        // waist and hip, across, and back up the left side.
        body.moveTo(cx - sw, shoulderY + 6);
        body.quadTo(cx - sw, shoulderY - 8, cx - 14, shoulderY - 10);
        body.lineTo(cx + 14, shoulderY - 10);
        body.quadTo(cx + sw, shoulderY - 8, cx + sw, shoulderY + 6);
        body.cubicTo(cx + sw - 4, 190, cx + ww, 220, cx + ww, waistY);
        body.cubicTo(cx + ww, 262, cx + hw, 272, cx + hw, hipY);
        body.lineTo(cx - hw, hipY);
        body.cubicTo(cx - hw, 272, cx - ww, 262, cx - ww, waistY);
        body.cubicTo(cx - ww, 220, cx - sw + 4, 190, cx - sw, shoulderY + 6);
        fill(p, body, skin);
        // Simple linen under the clothing: a shirt and breeches.
        QPainterPath shirt;
        // The shirt sits 6 pixels inside the shoulders and stops 10 above the hip, where the
        // breeches drawn later overlap it by 2 pixels.
        shirt.moveTo(cx - sw + 6, shoulderY + 4);
        shirt.lineTo(cx + sw - 6, shoulderY + 4);
        shirt.cubicTo(cx + sw - 8, 190, cx + ww, 220, cx + ww + 2, hipY - 10);
        shirt.lineTo(cx - ww - 2, hipY - 10);
        shirt.cubicTo(cx - ww, 220, cx - sw + 8, 190, cx - sw + 6, shoulderY + 4);
        fill(p, shirt, QColor(206, 196, 170));
        // s mirrors each leg about cx; a leg tapers from hip width to the knee and ends 20 pixels
        // above footY.
        for (int s : {-1, 1}) {
            QPainterPath leg;
            leg.moveTo(cx + s * 2, hipY - 12);
            leg.lineTo(cx + s * hw, hipY - 12);
            leg.lineTo(cx + s * (hw - 8), kneeY);
            leg.lineTo(cx + s * (hw - 14), footY - 20);
            leg.lineTo(cx + s * 8, footY - 20);
            leg.lineTo(cx + s * 6, kneeY);
            leg.closeSubpath();
            fill(p, leg, QColor(92, 70, 52));
            QPainterPath boot;
            // Each boot has its own left or right origin; with hw = 38 they cover x 100 to 126 and
            // 132 to 158, from y 440 to 502.
            boot.addRoundedRect(QRectF(s < 0 ? cx - hw + 10 : cx + 4, footY - 60, hw - 12, 62), 6, 6);
            fill(p, boot, QColor(62, 40, 26));
        }
    });
}

QImage arms(int sex, int t)
{
    return figure([&](QPainter& p) {
        double sw = (sex ? 48 : 56) + t * 5, aw = (sex ? 11 : 13) + t * 1.6;
        QColor skin = kSkin[sex];
        for (int s : {-1, 1}) {
            QPainterPath arm;
            // The arm centre at the shoulder is set in from the shoulder edge by 0.6 of the arm
            // half-width; sex 0 at t 0 gives 128 ± 48.2.
            double x0 = cx + s * (sw - aw * 0.6);
            arm.moveTo(x0 - aw, shoulderY);
            // The arm hangs to y 270 while drifting 10 pixels outward and narrowing to 0.8 of its
            // half-width; the hand ellipse sits just below it at 284.
            arm.cubicTo(x0 - aw + s * 6, 180, x0 + s * 8 - aw * 0.9, 220, x0 + s * 10 - aw * 0.8, 270);
            arm.lineTo(x0 + s * 10 + aw * 0.8, 270);
            arm.cubicTo(x0 + s * 8 + aw * 0.9, 220, x0 + aw + s * 6, 180, x0 + aw, shoulderY);
            arm.closeSubpath();
            fill(p, arm, skin);
            QPainterPath handPath;
            handPath.addEllipse(QPointF(x0 + s * 10, 284), aw * 0.9, aw * 1.3);
            fill(p, handPath, skin);
        }
    });
}

QImage clothing(int sex, int n)
{
    return figure([&](QPainter& p) {
        double sw = (sex ? 58 : 66), ww = (sex ? 36 : 42), hw = (sex ? 50 : 46);
        QColor c = n == 0 ? QColor(60, 90, 130) : n == 1 ? QColor(110, 30, 40) : QColor(110, 78, 44);
        if (sex && n == 0)
            c = QColor(70, 110, 70);
        // n == 1 is a long garment with its hem at 470, flared 22 pixels past the hip on each
        // side; the other garments end at 325 with 6 pixels of flare.
        double hem = n == 1 ? footY - 30 : hipY + 40;
        QPainterPath tunic;
        tunic.moveTo(cx - sw, shoulderY + 4);
        tunic.quadTo(cx - sw, shoulderY - 10, cx - 16, shoulderY - 12);
        tunic.quadTo(cx, shoulderY + 8, cx + 16, shoulderY - 12);
        tunic.quadTo(cx + sw, shoulderY - 10, cx + sw, shoulderY + 4);
        // Short sleeves.
        tunic.lineTo(cx + sw + 8, shoulderY + 50);
        tunic.lineTo(cx + sw - 16, shoulderY + 56);
        tunic.cubicTo(cx + ww + 6, 200, cx + ww, 230, cx + ww + 4, waistY);
        tunic.lineTo(cx + hw + (n == 1 ? 22 : 6), hem);
        tunic.lineTo(cx - hw - (n == 1 ? 22 : 6), hem);
        tunic.lineTo(cx - ww - 4, waistY);
        tunic.cubicTo(cx - ww, 230, cx - ww - 6, 200, cx - sw + 16, shoulderY + 56);
        tunic.lineTo(cx - sw - 8, shoulderY + 50);
        tunic.closeSubpath();
        fill(p, tunic, c);
        // Trim and belt.
        p.setPen(QPen(QColor(214, 168, 72), 3));
        p.setBrush(Qt::NoBrush);
        // The trim sits 4 pixels above the hem and is 1 or 2 pixels narrower on each side, so its
        // ends stay inside the garment.
        p.drawLine(QPointF(cx - hw - (n == 1 ? 20 : 5), hem - 4), QPointF(cx + hw + (n == 1 ? 20 : 5), hem - 4));
        QPainterPath belt;
        // The belt spans the tunic's waist corners at ww + 4 on each side; the buckle drawn after
        // it lies on top.
        belt.addRect(cx - ww - 4, waistY - 6, 2 * ww + 8, 12);
        fill(p, belt, QColor(70, 44, 26));
        QPainterPath buckle;
        buckle.addRect(cx - 7, waistY - 8, 14, 16);
        fill(p, buckle, QColor(214, 168, 72));
        if (n == 2) {
            // Leather armour: studded plates over the chest.
            p.setPen(QPen(shade(c, 0.45), 2));
            // There are five seams 20 pixels apart from y 150, each with a row of five studs 16
            // pixels apart, 10 pixels below the seam.
            for (int r = 0; r < 5; ++r)
                p.drawLine(QPointF(cx - ww - 2, 150 + r * 20), QPointF(cx + ww + 2, 150 + r * 20));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 196, 186));
            for (int r = 0; r < 5; ++r)
                for (int k = -2; k <= 2; ++k)
                    p.drawEllipse(QPointF(cx + k * 16, 160 + r * 20), 2.2, 2.2);
        }
    });
}

// Head pictures: 256 x 256 for a head 800 metric units square.
QImage head(int sex, int n)
{
    return figure(
        [&](QPainter& p) {
            QColor skin = kSkin[sex];
            QPainterPath face;
            // The face outline is symmetric about x 128 and runs from the crown at y 34 to the
            // chin at 238.
            face.moveTo(128, 34);
            face.cubicTo(196, 34, 208, 110, 200, 150);
            face.cubicTo(190, 210, 160, 236, 128, 238);
            face.cubicTo(96, 236, 66, 210, 56, 150);
            face.cubicTo(48, 110, 60, 34, 128, 34);
            // The light centre is up and left of the middle, on the same side as the highlight
            // offset in each eye.
            QRadialGradient g(QPointF(110, 110), 150);
            g.setColorAt(0, shade(skin, 1.12));
            g.setColorAt(1, shade(skin, 0.7));
            p.setPen(QPen(shade(skin, 0.4), 2));
            p.setBrush(g);
            p.drawPath(face);
            // The ears reuse the face's pen and gradient and, since they are drawn after the face,
            // they overlap its edge at x 54 and 202.
            for (int s : {-1, 1}) { // ears
                p.drawEllipse(QPointF(128 + s * 74, 140), 10, 20);
            }
            QColor iris[] = {QColor(70, 110, 170), QColor(90, 60, 30), QColor(70, 130, 80), QColor(120, 120, 130)};
            for (int s : {-1, 1}) {
                QPointF e(128 + s * 32, 132);
                p.setPen(QPen(shade(skin, 0.4), 1.5));
                p.setBrush(QColor(250, 248, 240));
                // Eyes are taller for sex 1 (9 against 7.5); the iris colour cycles with n % 4.
                p.drawEllipse(e, 16, sex ? 9 : 7.5);
                p.setPen(Qt::NoPen);
                p.setBrush(iris[n % 4]);
                p.drawEllipse(e, 7, 7);
                p.setBrush(QColor(10, 10, 10));
                p.drawEllipse(e, 3, 3);
                p.setBrush(Qt::white);
                p.drawEllipse(e + QPointF(-2, -2), 1.5, 1.5);
                // Brows.
                p.setPen(QPen(QColor(70, 44, 26), sex ? 3 : 5, Qt::SolidLine, Qt::RoundCap));
                // The +16 end is the inner end for the left eye and the outer end for the right. n
                // == 1 raises both -16 ends by 4, and n == 2 moves the +16 ends by 3, up on the
                // left and down on the right.
                p.drawLine(e + QPointF(-16, -16 - (n == 1 ? 4 : 0)), e + QPointF(16, -18 + s * (n == 2 ? 3 : 0)));
                if (sex) {
                    p.setPen(QPen(QColor(30, 20, 20), 2));
                    // This draws a short dark stroke rising outward from each eye's outer corner.
                    p.drawLine(e + QPointF(s * 14, -4), e + QPointF(s * 20, -8));
                }
            }
            p.setPen(QPen(shade(skin, 0.55), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            QPainterPath nose;
            nose.moveTo(126, 140);
            nose.quadTo(118 - n * 2, 170, 124, 178);
            nose.quadTo(132, 182, 138, 176);
            p.drawPath(nose);
            QColor lip = sex ? QColor(190, 80, 90) : shade(skin, 0.6);
            p.setPen(QPen(lip, sex ? 4 : 3, Qt::SolidLine, Qt::RoundCap));
            // Qt arc angles are in sixteenths of a degree, so 200° to 340° is the lower part of
            // the ellipse, a smile; n == 3 makes it 6 pixels deeper.
            p.drawArc(QRectF(106, 186, 44, 16 + (n == 3 ? 6 : 0)), 200 * 16, 140 * 16);
            if (!sex && (n == 1 || n == 3)) {
                // A beard.
                QPainterPath beard;
                // The beard follows the jaw down to y 252, below the chin at 238, and its upper
                // edge climbs back to 206 in the middle.
                beard.moveTo(60, 150);
                beard.cubicTo(70, 220, 100, 250, 128, 252);
                beard.cubicTo(156, 250, 186, 220, 196, 150);
                beard.cubicTo(180, 200, 160, 196, 128, 206);
                beard.cubicTo(96, 196, 76, 200, 60, 150);
                fill(p, beard, n == 1 ? QColor(80, 50, 28) : QColor(150, 150, 150));
            }
        },
        256, 256);
}

QColor hairColour(int n)
{
    const QColor c[] = {QColor(60, 38, 20), QColor(30, 26, 24), QColor(214, 170, 90), QColor(160, 64, 26)};
    // n % 4 picks one of four colours, so any n from 0 up is valid.
    return c[n % 4];
}

// Front hair: 256 x 256 over a square of 880 metric units around the head.
QImage hairFront(int sex, int n)
{
    return figure(
        [&](QPainter& p) {
            QColor c = hairColour(n);
            QPainterPath h;
            h.moveTo(44, 150);
            // This traces the outer edge over the crown from x 44 to 212; the edge drawn next back
            // to x 44 forms the hairline.
            h.cubicTo(30, 40, 90, 14, 128, 14);
            h.cubicTo(166, 14, 226, 40, 212, 150);
            // sex 1 or an odd n gives a fringe with a dip between x 110 and 150; an even n for sex
            // 0 gives one smooth curve down to y 66.
            if (sex || n % 2) {
                h.cubicTo(200, 100, 170, 70, 150, 76);
                h.quadTo(128, 96, 110, 74);
                h.cubicTo(80, 70, 56, 100, 44, 150);
            } else {
                h.cubicTo(200, 90, 150, 60, 128, 66);
                h.cubicTo(106, 60, 56, 90, 44, 150);
            }
            h.closeSubpath();
            fill(p, h, c, 1.1);
            p.setPen(QPen(shade(c, 1.5), 1.5));
            // Six lighter strand arcs sit 16 pixels apart, each spanning 60° to 120°, which is the
            // top of its ellipse.
            for (int i = 0; i < 6; ++i)
                p.drawArc(QRectF(60 + i * 16, 22, 60, 100), 60 * 16, 60 * 16);
        },
        256, 256);
}

// Back hair: long for the female styles, a short nape for the male ones;
// 256 x 358 over 1000 x 1400 metric units.
QImage hairBack(int sex, int n)
{
    return figure(
        [&](QPainter& p) {
            // The colour is darkened to 0.8 and then lit at 0.9, so the back hair reads as darker
            // than the front hair.
            QColor c = shade(hairColour(n), 0.8);
            QPainterPath h;
            // The hair ends at 330 or 260 pixels for sex 1 (odd or even n) and at 150 for sex 0.
            // The picture is 358 tall because 256 × 1400 / 1000 = 358.4.
            double bottom = sex ? (n % 2 ? 330 : 260) : 150;
            h.moveTo(128, 20);
            h.cubicTo(220, 20, 232, 120, 226, bottom - 40);
            h.quadTo(214, bottom, 180, bottom);
            h.lineTo(76, bottom);
            h.quadTo(42, bottom, 30, bottom - 40);
            h.cubicTo(24, 120, 36, 20, 128, 20);
            fill(p, h, c, 0.9);
        },
        256, 358);
}

QImage wings(int kind)
{
    return figure([&](QPainter& p) {
        for (int s : {-1, 1}) {
            QPainterPath w;
            w.moveTo(cx + s * 20, 200);
            // kind 1 is a feathered wing with seven lines and kind 2 a membrane with a scalloped
            // trailing edge and two strut lines. Any other kind draws bare struts under a
            // translucent membrane.
            if (kind == 1) {
                w.cubicTo(cx + s * 60, 60, cx + s * 120, 40, cx + s * 126, 80);
                w.cubicTo(cx + s * 128, 200, cx + s * 100, 320, cx + s * 70, 400);
                w.cubicTo(cx + s * 60, 320, cx + s * 40, 260, cx + s * 20, 240);
                fill(p, w, QColor(246, 244, 236), 1.1);
                p.setPen(QPen(QColor(200, 196, 190), 2));
                for (int i = 0; i < 7; ++i)
                    p.drawLine(QPointF(cx + s * 30, 200 + i * 8), QPointF(cx + s * (118 - i * 6), 110 + i * 40));
            } else if (kind == 2) {
                w.cubicTo(cx + s * 60, 80, cx + s * 110, 40, cx + s * 128, 30);
                w.lineTo(cx + s * 118, 160);
                w.quadTo(cx + s * 100, 150, cx + s * 96, 230);
                w.quadTo(cx + s * 76, 210, cx + s * 66, 280);
                w.quadTo(cx + s * 44, 240, cx + s * 20, 250);
                w.closeSubpath();
                fill(p, w, QColor(120, 24, 28));
                p.setPen(QPen(QColor(50, 10, 10), 3));
                p.drawLine(QPointF(cx + s * 20, 210), QPointF(cx + s * 128, 30));
                p.drawLine(QPointF(cx + s * 60, 120), QPointF(cx + s * 96, 230));
            } else {
                p.setPen(QPen(QColor(200, 196, 180), 6, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(cx + s * 20, 200), QPointF(cx + s * 110, 60));
                for (int i = 0; i < 4; ++i)
                    p.drawLine(QPointF(cx + s * (40 + i * 20), 170 - i * 30), QPointF(cx + s * (60 + i * 18), 300 - i * 20));
                w.moveTo(cx + s * 24, 210);
                w.lineTo(cx + s * 110, 60);
                w.lineTo(cx + s * 116, 200);
                w.lineTo(cx + s * 90, 240);
                w.lineTo(cx + s * 80, 300);
                w.lineTo(cx + s * 50, 250);
                w.closeSubpath();
                // The membrane is drawn after the struts with alpha 140, so the struts show
                // through.
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(70, 80, 70, 140));
                p.drawPath(w);
            }
        }
    });
}

// Values get one decimal place: 12.3 stays 12.3, and 800 becomes 800.0.
QString real(double v) { return QString::number(v, 'f', 1); }

} // namespace

void addPortraits(Jobs& j)
{
    // For each sex this registers 5 torsos, 5 arms, 4 heads, 8 hair pictures and 3 garments, 25
    // pictures in all, plus one metric job.
    const int heads = 4, hairs = 4, cloths = 3;
    for (int sex = 0; sex < 2; ++sex) {
        QString b = QString("bodies/%1/").arg(sex);
        for (int t = 0; t < 5; ++t) {
            // sex and t are captured by value, so each job keeps its own indices whenever it runs.
            j.quality(b + QString("torso_%1.tga").arg(t), [sex, t] { return torso(sex, t); });
            j.quality(b + QString("arms_%1.tga").arg(t), [sex, t] { return arms(sex, t); });
        }
        for (int n = 0; n < heads; ++n)
            j.quality(b + QString("head_%1.tga").arg(n), [sex, n] { return head(sex, n); });
        for (int n = 0; n < hairs; ++n) {
            j.quality(b + QString("hair_%1.tga").arg(n), [sex, n] { return hairFront(sex, n); });
            j.quality(b + QString("hairb_%1.tga").arg(n), [sex, n] { return hairBack(sex, n); });
        }
        for (int n = 0; n < cloths; ++n)
            j.quality(b + QString("armor_%1.tga").arg(n), [sex, n] { return clothing(sex, n); });
        // Metric files: sizes in units of a 4200-tall figure, centres in percent.
        QString dir = j.out + QString("/bodypartdata/%1/").arg(sex);
        j.file("bodypartdata", [dir, heads, hairs] {
            // The head picture's 256 pixels span 800 units; its face centre sits at 12.3 % of the height,
            // so the neck (drawn with the torso) meets the chin.
            for (int n = 0; n < heads; ++n)
                writeText(dir + QString("head_%1.txt").arg(n), {real(800), real(800), real(50), real(12.3)});
            for (int n = 0; n < hairs; ++n) {
                // Front hair is 880 units wide, 10 % larger than the head, and its centre sits 0.7
                // % of 4200 (about 29 units) above the head's.
                writeText(dir + QString("hair_%1.txt").arg(n), {real(880), real(880), real(50), real(11.6)});
                writeText(dir + QString("hairb_%1.txt").arg(n), {real(1000), real(1400), real(50), real(22.4)});
            }
            // This file records the figure picture's size in pixels, 256 and 512, rather than in
            // metric units.
            writeText(dir + "torso_0.txt", {QString::number(FW), QString::number(FH)});
        });
    }
    // The three wing pictures are shared by both sexes and go under bodies/ rather than a per-sex
    // folder.
    for (int k = 1; k <= 3; ++k)
        j.quality(QString("bodies/wings_%1.tga").arg(k), [k] { return wings(k); });
    (void)U;
}

} // namespace pack::media
