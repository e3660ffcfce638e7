/*
 * Builds the character screen's figure under the dccharscreen layer: in the player view a stack of
 * body-part sprites sized from metric files, in the enemy view one square picture carrying the
 * monster image's material. readbpartdata loads a metric file into the line buffer and stores its
 * values in GameState, where buildPortrait reads them at once; any failed read falls back to fixed
 * metrics for every part. Each build frees the previous sprites first, so repeated calls replace
 * rather than add.
 */
#include "ui/portrait.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "ui/hud.h"

#include <algorithm>

namespace mf {

namespace {

using scene::HudSprite;

QString bpartFile(int sex, int bpt, int id)
{
    static const char* const parts[] = {"head", "hair", "hairb", "torso"};
    // Sex 0 or 1 names a subfolder, any other gives an empty one: sex 1, bpt 2, id 4 reads
    // bodypartdata/1/hairb_4.txt.
    const QString folder = sex == 0 || sex == 1 ? QString::number(sex) : QString();
    return QStringLiteral("bodypartdata/") + folder + QLatin1Char('/') + QLatin1String(parts[bpt]) +
           QLatin1Char('_') + QString::number(id) + QStringLiteral(".txt");
}

// Overwrites every metric, also those read before the failure.
void setFallbackMetrics()
{
    GameState& g = G();
    for (double* w : {&g.head_w, &g.head_h, &g.hairf_w, &g.hairf_h, &g.hairb_w, &g.hairb_h})
        *w = 1020;
    g.head_dx = g.hairf_dx = g.hairb_dx = 50;
    g.head_dy = g.hairf_dy = g.hairb_dy = 15;
    g.bodprop = 0.6;
}

// The figure: a picture H high and B wide, centred at (cx, cy).
struct Figure {
    real H, B, k, cx, cy;
    // dx and dy are percentages of the figure's width and height from its left and top edge: with
    // B 600 and cx 900, dx 50 gives x 900.
    real x(real dx) const { return cx - B / 2 + B * dx / 100; }
    real y(real dy) const { return cy - H / 2 + H * dy / 100; }
};

HudSprite* layer(HudSprite*& handle, int part, const QString& material, real w, real h, real x, real y)
{
    Hud& u = hud();
    handle = u.scene->create<HudSprite>(u.dccharscreen);
    handle->setName(QStringLiteral("bpart%1").arg(part));
    handle->setMaterialName(material);
    handle->setSize(float(w), float(h));
    handle->setCenter(double(x), double(y));
    return handle;
}

void buildPortrait()
{
    GameState& g = G();
    Hud& u = hud();
    const character& pl = g.player;
    const QString P = pl.sex == 0 ? QStringLiteral("mal_") : QStringLiteral("fem_");
    for (int i = 1; i <= 9; ++i)
        u.scene->free(u.bpart[i]);

    try {
        readbpartdata(pl.sex, 0, pl.face);
        readbpartdata(pl.sex, 1, pl.hair);
        // Front and back hair share the hair id; the torso file is always id 0.
        readbpartdata(pl.sex, 2, pl.hair);
        readbpartdata(pl.sex, 3, 0);
    } catch (const std::exception&) {
        setFallbackMetrics();
    }

    const real sheetX = u.csbackground ? real(u.csbackground->center().x()) : 280;
    const real sheetW = u.csbackground ? real(u.csbackground->width()) : 510;
    Figure f;
    f.H = g.scrn.Height;
    f.B = f.H * real(g.bodprop);
    // Metric sizes are in units of 1/4200 of the screen height: at 1050 pixels high a 1020 head
    // width becomes 255 pixels.
    f.k = f.H / 4200;
    // W 1920 with the sheet centred at 280 and 510 wide gives cx 280 + 255 + 705 = 1240.
    f.cx = sheetX + sheetW / 2 + (real(g.scrn.Width) - sheetW) / 2;
    f.cy = f.H / 2;
    // Body strength picks one of five torso and arm builds: bstr 55 rounds 2.75 to 3.
    const int t = std::clamp(dround(real(pl.bstr) / 20), 0, 4);
    const QString num = QString::number(t);

    const real headX = f.x(g.head_dx);
    if (pl.spec != 0)
        layer(u.bpart[6], 6, QStringLiteral("wings_") + QString::number(pl.spec), real(1.2L) * f.B, real(1.2L) * f.H,
              headX, f.cy);
    const real itemSide = real(0.8L) * f.B;
    const real itemY = f.cy - real(0.25L) * f.H;
    // Sword and bow share one square of 0.8 B, on the head's x and a quarter height above centre.
    layer(u.bpart[8], 8, QStringLiteral("itm_") + QString::number(g.asword), itemSide, itemSide, headX, itemY);
    layer(u.bpart[9], 9, QStringLiteral("itm_") + QString::number(g.abow), itemSide, itemSide, headX, itemY);
    layer(u.bpart[7], 7, P + QStringLiteral("hairb_") + QString::number(pl.hair), real(g.hairb_w) * f.k,
          real(g.hairb_h) * f.k, f.x(g.hairb_dx), f.y(g.hairb_dy));
    layer(u.bpart[2], 2, P + QStringLiteral("torso_") + num, f.B, f.H, f.cx, f.cy);
    layer(u.bpart[1], 1, P + QStringLiteral("arms_") + num, f.B, f.H, f.cx, f.cy);
    layer(u.bpart[5], 5, P + QStringLiteral("cloth_") + QString::number(pl.cloth), f.B, f.H, f.cx, f.cy);
    layer(u.bpart[4], 4, P + QStringLiteral("face_") + QString::number(pl.face), real(g.head_w) * f.k,
          real(g.head_h) * f.k, headX, f.y(g.head_dy));
    layer(u.bpart[3], 3, P + QStringLiteral("hair_") + QString::number(pl.hair), real(g.hairf_w) * f.k,
          real(g.hairf_h) * f.k, f.x(g.hairf_dx), f.y(g.hairf_dy));
}

void buildEnemyPicture()
{
    GameState& g = G();
    Hud& u = hud();
    // Read before the old picture is freed; no monster image gives an empty name.
    const QString material = u.monster_img ? u.monster_img->materialName() : QString();
    u.scene->free(u.charpic);
    u.charpic = u.scene->create<HudSprite>(u.dccharscreen);
    u.charpic->setName(QStringLiteral("charpic"));
    u.charpic->setMaterialName(material);

    const real sheetRight = u.csbackground ? real(u.csbackground->center().x()) + real(u.csbackground->width()) / 2
                                           : 535;
    const real W = g.scrn.Width, H = g.scrn.Height;
    // Never wider than the view is high, and never turned inside out by a narrow window.
    const real s = std::clamp<real>(dround(W - sheetRight - 5), 0, std::max<real>(H, 0));
    u.charpic->setSize(float(s), float(s));
    u.charpic->setCenter(double(W - s / 2 - 10), double(H / 2));
}

} // namespace

void readbpartdata(int sex, int bpt, int id)
{
    if (bpt < 0 || bpt > 3)
        throw GameError(QStringLiteral("body part %1 does not exist").arg(bpt));
    const QString path = gamePath(bpartFile(sex, bpt, id));
    // Values are read by line: the torso file gives width and height as integers, the others four
    // reals (width, height, dx, dy) stored in row bpt of the head, front-hair and back-hair
    // metrics.
    Memo1().loadFromFile(path);
    GameState& g = G();
    if (bpt == 3) {
        const int32_t width = readint(0);
        const int32_t height = readint(1);
        // A flat torso would make the figure endlessly wide.
        if (height == 0)
            throw GameError(path, 1, QStringLiteral("the torso's height is 0"));
        g.bodprop = double(real(width) / real(height));
        return;
    }
    const double w = readflt(0), h = readflt(1), dx = readflt(2), dy = readflt(3);
    double* dst[3][4] = {{&g.head_w, &g.head_h, &g.head_dx, &g.head_dy},
                         {&g.hairf_w, &g.hairf_h, &g.hairf_dx, &g.hairf_dy},
                         {&g.hairb_w, &g.hairb_h, &g.hairb_dx, &g.hairb_dy}};
    *dst[bpt][0] = w;
    *dst[bpt][1] = h;
    *dst[bpt][2] = dx;
    *dst[bpt][3] = dy;
}

void ConstructCharacter()
{
    if (!hud().scene || !hud().dccharscreen)
        return;
    if (G().showenemy)
        buildEnemyPicture();
    else
        buildPortrait();
}

} // namespace mf
