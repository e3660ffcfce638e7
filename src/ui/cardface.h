#pragma once
// The picture on a hand card: background by skill, art, the title and one line
// per property, in three colour variants (0 normal white, 1 hovered yellow,
// 2 pressed lime). The card editor and the pack builder both draw faces with
// this, so what the editor previews is what the pack ships. QtGui only.
#include "core/config.h"
#include "core/gamestate.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

namespace mf {

// One text of a face, placed by the top-left corner of its line.
struct CardFaceText {
    bool title = false; // drawn with the title font, else with the text font
    QString text;
    QPoint pos;
    QColor colour;
    QRect icon; // the effect icon's square left of the text; empty for none

    bool operator==(const CardFaceText&) const = default;
};

// The variant's text colour: lime, yellow or white; anything else white.
QColor cardFaceColour(int variant);

// The default faces: "Bookman Old Style" (URW Bookman here) 13 px bold for the
// title, 12 px for the text. Needs a QGuiApplication.
QFont defaultCardTitleFont();
QFont defaultCardTextFont();

// The font's size in points at 96 pixels per inch, whole: the face's line step
// is this + 2. 9 for the default text font.
int cardFacePointSize(const QFont& f);

// Where the title is written: the top-left corner of its line. A line's top
// is where its tallest accents start; its descenders end some 18 px lower
// for the title and 15 px for the text, so the name plate the backgrounds draw
// from y 95 to 113 holds the title, and the text plate from y 116 the text.
inline constexpr QPoint kCardTitlePos{16, 93};
inline constexpr int kCardTextTop = 118;

// The first column right of the title's start where the background's name
// plate ends: its border, found along the row through the middle of the title
// line as the first pixel that stands clearly apart from the plate's inside.
// The picture's width when no border shows there.
int cardTitlePlateEnd(const QImage& background);

// The same for the text plate, along the first line of text.
int cardTextPlateEnd(const QImage& background);

// The title font for a name: f, a pixel smaller at a time down to 10 px, then
// narrower down to 70 %, then smaller down to 8 px, until the name's ink ends
// two clear columns before plateEnd.
QFont fitCardTitleFont(QFont f, const QString& name, int plateEnd);

// The font for a line of text written from column x: f, narrower down to 70 %,
// then smaller down to 8 px, until the line's ink ends two clear columns
// before plateEnd. paintCardFace fits every line of text so to the background.
QFont fitCardLineFont(QFont f, const QString& text, int x, int plateEnd);

// What the face of crd says and where, in drawing order. labels is the string
// table the labels come from; consumedName is the name of the item crd
// consumes (the line is left out when that id is outside the item table).
// s is the text font's point size (cardFacePointSize).
std::vector<CardFaceText> cardFaceLayout(const card& crd, int variant, const StringTable& labels,
                                         const QString& consumedName, int s);

// The pictures a face is drawn from.
struct CardFacePictures {
    QImage background; // the face's size
    QImage art;
    QImage icon;       // null when the card adds no effect
};

// Reads textures/cards/b<govskill>.jpg, the art h<id>.jpg (noimg.jpg when that
// does not read) and, for a card that adds an effect, textures/<qs>/effect_<n>.tga.
// Throws a GameError naming the picture that is missing.
CardFacePictures loadCardFacePictures(const card& crd, int id, const QString& qs);

// Paints the layout over the pictures with the two fonts; the result has the
// background's size.
QImage paintCardFace(const CardFacePictures& pics, const std::vector<CardFaceText>& layout, const QFont& titleFont,
                     const QFont& textFont);

// The PNG file of a face: textures/cards/<lang>/<id>_<variant>.png.
QString cardFaceFile(const QString& lang, int id, int variant);

} // namespace mf
