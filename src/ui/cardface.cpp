#include "ui/cardface.h"

#include "core/errors.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "platform/scene/imagefile.h"
#include "ui/battledisplay.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace mf {

namespace {

QFont bookman(int pixels, bool bold)
{
    // Debian has no Bookman Old Style; URW Bookman is its metric twin and also
    // covers Cyrillic.
    QFont::insertSubstitution(QStringLiteral("Bookman Old Style"), QStringLiteral("URW Bookman"));
    QFont f(QStringLiteral("Bookman Old Style"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Faces are laid out in pixels at 96 per inch whatever resolution the
// background picture claims, so a font given in points is drawn in pixels.
QFont inPixels(QFont f)
{
    if (f.pixelSize() <= 0)
        f.setPixelSize(std::max(1, int(dround(real(f.pointSizeF()) * 96.0L / 72.0L))));
    return f;
}

QImage readPicture(const QString& rel)
{
    return scene::decodeImageFile(gamePath(rel)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The column where a text's ink ends when written from column x in f.
int inkEnd(const QFont& f, const QString& text, int x)
{
    const QFontMetrics m(inPixels(f));
    return x + std::max(m.horizontalAdvance(text), m.boundingRect(text).right() + 1);
}

// The first column right of x0 along row y that stands clearly apart from the
// plate's inside just right of x0: the plate's border. The picture's width
// when no border shows there.
int plateEndAlong(const QImage& background, int x0, int y)
{
    const QImage img = background.convertToFormat(QImage::Format_RGB32);
    const int span = 8;
    if (y < 0 || y >= img.height() || x0 < 0 || x0 + span >= img.width())
        return img.width();
    int ref[3] = {0, 0, 0};
    for (int x = x0; x < x0 + span; ++x) {
        const QRgb c = img.pixel(x, y);
        ref[0] += qRed(c);
        ref[1] += qGreen(c);
        ref[2] += qBlue(c);
    }
    for (int& r : ref)
        r /= span;
    // The plate's grain stays well inside this; its border, drawn over it in
    // another colour, does not.
    const int apart = 32;
    for (int x = x0 + span; x < img.width(); ++x) {
        const QRgb c = img.pixel(x, y);
        if (std::max({std::abs(qRed(c) - ref[0]), std::abs(qGreen(c) - ref[1]), std::abs(qBlue(c) - ref[2])}) > apart)
            return x;
    }
    return img.width();
}

// Where a line of text starts: the text column.
constexpr int kTextColumn = 21;

} // namespace

QColor cardFaceColour(int variant)
{
    switch (variant) {
    case 2:
        return QColor(0, 255, 0);
    case 1:
        return QColor(255, 255, 0);
    default:
        return QColor(255, 255, 255);
    }
}

QFont defaultCardTitleFont() { return bookman(13, true); }
QFont defaultCardTextFont() { return bookman(12, false); }

int cardFacePointSize(const QFont& f)
{
    if (f.pixelSize() > 0)
        return dround(real(f.pixelSize()) * 72.0L / 96.0L);
    return dround(real(f.pointSizeF()));
}

int cardTitlePlateEnd(const QImage& background)
{
    // Along the row through the middle of a default title's capitals.
    return plateEndAlong(background, kCardTitlePos.x(), kCardTitlePos.y() + 10);
}

int cardTextPlateEnd(const QImage& background)
{
    // Along the row through the middle of the first line's capitals.
    return plateEndAlong(background, kTextColumn, kCardTextTop + 8);
}

namespace {

// Narrower down to 70 % (still readable), then smaller down to 8 px, until
// the text's ink ends two clear columns before the plate's border.
QFont fitWithin(QFont f, const QString& text, int x, int plateEnd, bool smallerFirst)
{
    const int end = plateEnd - 2;
    f = inPixels(f);
    auto fits = [&] { return inkEnd(f, text, x) <= end; };
    while (smallerFirst && !fits() && f.pixelSize() > 10)
        f.setPixelSize(f.pixelSize() - 1);
    for (int stretch = f.stretch() > 0 ? f.stretch() : 100; !fits() && stretch > 70;) {
        stretch = std::max(70, stretch - 5);
        f.setStretch(stretch);
    }
    while (!fits() && f.pixelSize() > 8)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

} // namespace

// A name first gets smaller down to 10 px.
QFont fitCardTitleFont(QFont f, const QString& name, int plateEnd)
{
    return fitWithin(std::move(f), name, kCardTitlePos.x(), plateEnd, true);
}

// A line gets narrower first, so it keeps the height of its neighbours.
QFont fitCardLineFont(QFont f, const QString& text, int x, int plateEnd)
{
    return fitWithin(std::move(f), text, x, plateEnd, false);
}

std::vector<CardFaceText> cardFaceLayout(const card& crd, int variant, const StringTable& t,
                                         const QString& consumedName, int s)
{
    std::vector<CardFaceText> out;
    QColor colour = cardFaceColour(variant);
    const QColor white(255, 255, 255);
    out.push_back({true, crd.name, kCardTitlePos, colour, QRect()});

    int y = kCardTextTop;
    auto line = [&](const QString& text) {
        out.push_back({false, text, QPoint(kTextColumn, y), colour, QRect()});
        y += s + 2;
    };
    auto num = [](int32_t v) { return QString::number(v); };
    const QString colon = QStringLiteral(": ");
    const QString rule = QStringLiteral("-------------");

    if (crd.dmgph > 0)
        line(crd.mindam == crd.dmgph ? t[50] + colon + num(crd.dmgph)
                                     : t[50] + colon + num(crd.mindam) + QLatin1Char('-') + num(crd.dmgph));
    if (crd.dmgperc > 0)
        line(t[50] + colon + num(crd.dmgperc) + QStringLiteral("% ") + t[48]);
    if (crd.addhp > 0)
        line(QLatin1Char('+') + num(crd.addhp) + QLatin1Char(' ') + t[48]);
    if (crd.addmp > 0)
        line(QLatin1Char('+') + num(crd.addmp) + QLatin1Char(' ') + t[49]);
    if (crd.addeffect > 0) {
        const QString strength = crd.effstrgth > 0 ? num(crd.effstrgth) + QLatin1Char('/') : QString();
        // The icon is two steps tall: it starts below the descenders of the
        // line above (about half a step into this one) and the next line
        // starts below it, so no text runs under it. Its text starts level
        // with it, which puts the capitals beside its middle.
        const int top = y + s / 2 + 2;
        out.push_back({false,
                       QLatin1Char(' ') + strength + num(crd.efflgth) + QLatin1Char(' ') + t[199] + QLatin1Char(' ') +
                           (crd.effdir == 0 ? QLatin1Char('<') : QLatin1Char('>')),
                       QPoint(2 * s + 26, top), colour, QRect(kTextColumn, top, 2 * s, 2 * s)});
        y = top + 2 * s + s / 3;
    }
    // An item id outside the table names nothing: no line rather than a crash.
    if (crd.consumes != -1 && decltype(G().itms)::inRange(crd.consumes))
        line(QStringLiteral("-1 ") + consumedName);
    if (crd.bonam != 0) {
        line(rule);
        line(GetEClassName(crd.bont, t));
        line(t[96] + colon + num(crd.bonam) + QLatin1Char('%'));
    }
    line(rule);
    if (crd.mc > 0) {
        colour = QColor(0, 255, 255);
        line(t[52] + colon + num(crd.mc) + QLatin1Char(' ') + t[49]);
        colour = white;
    }
    if (crd.hpc > 0) {
        colour = QColor(255, 0, 0);
        line(t[52] + colon + num(crd.hpc) + QLatin1Char(' ') + t[48]);
        colour = white;
    }
    return out;
}

CardFacePictures loadCardFacePictures(const card& crd, int id, const QString& qs)
{
    CardFacePictures p;
    p.background = readPicture(QStringLiteral("textures/cards/b%1.jpg").arg(crd.govskill));
    try {
        p.art = readPicture(QStringLiteral("textures/cards/h%1.jpg").arg(id));
    } catch (const GameError&) {
        p.art = readPicture(QStringLiteral("textures/cards/noimg.jpg"));
    }
    if (crd.addeffect > 0)
        p.icon = readPicture(QStringLiteral("textures/%1/effect_%2.tga").arg(qs).arg(crd.addeffect));
    return p;
}

QImage paintCardFace(const CardFacePictures& pics, const std::vector<CardFaceText>& layout, const QFont& titleFont,
                     const QFont& textFont)
{
    QImage b = pics.background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&b);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The art is stretched from all but its last row and column into the
    // window from (14, 14) up to, not including, (126, 92).
    if (!pics.art.isNull())
        p.drawImage(QRectF(14, 14, 112, 78), pics.art,
                    QRectF(0, 0, std::max(1, pics.art.width() - 1), std::max(1, pics.art.height() - 1)));
    const QFont fonts[2] = {inPixels(textFont), inPixels(titleFont)};
    const int textEnd = cardTextPlateEnd(pics.background);
    for (const CardFaceText& t : layout) {
        if (!t.icon.isEmpty() && !pics.icon.isNull())
            p.drawImage(QRectF(t.icon), pics.icon);
        const QFont& f = fonts[t.title ? 1 : 0];
        p.setFont(t.title ? f : fitCardLineFont(f, t.text, t.pos.x(), textEnd));
        p.setPen(t.colour);
        // Lines are placed by their top; the painter writes on the baseline
        // of the font as chosen, so a narrowed line keeps its neighbours' one.
        p.drawText(QPointF(t.pos.x(), t.pos.y() + QFontMetrics(f).ascent()), t.text);
    }
    p.end();
    return b;
}

QString cardFaceFile(const QString& lang, int id, int variant)
{
    return gamePath(QStringLiteral("textures/cards/%1/%2_%3.png").arg(lang).arg(id).arg(variant));
}

} // namespace mf
