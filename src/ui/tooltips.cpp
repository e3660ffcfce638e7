#include "ui/tooltips.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "platform/scene/fonts.h"
#include "ui/hud.h"
#include "ui/hudwrite.h"

#include <algorithm>

namespace mf {

namespace {

using scene::HudFont;

struct Wrapped {
    QString text;   // with CR LF at every break
    int breaks = 0; // n: a line end of the source counts twice
};

bool breaksAfter(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char(';');
}

// Lines break after 61 characters, or from the 40th on after a space or
// punctuation; a line end of the source forces the break of the next check.
Wrapped wrap(const QString& src)
{
    Wrapped w;
    int k = 0;
    for (QChar c : src) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (k > 0) {
                ++w.breaks;
                k = 61;
            }
        } else {
            w.text.append(c);
            ++k;
        }
        if (k > 60 || (k >= 40 && breaksAfter(c))) {
            k = 0;
            ++w.breaks;
            w.text.append(QLatin1String("\r\n"));
        }
    }
    return w;
}

} // namespace

void handletooltip(int ttx, int tty, const QString& tttxt, bool ttvis)
{
    GameState& g = G();
    Hud& h = hud();
    if (!(ttvis && g.showtooltips && !tttxt.isEmpty() && tttxt != g.cttt)) {
        if (tttxt != g.cttt)
            show(h.dctooltip, false);
        return;
    }

    g.cttt = tttxt;
    show(h.dctooltip, true);
    const Wrapped w = wrap(tttxt);
    if (h.tooltiptxt)
        h.tooltiptxt->setText(w.text);

    const HudFont font = h.tooltiptxt ? h.tooltiptxt->font() : HudFont::Small;
    // The widest line in pixels, not the one with most characters: a shorter
    // line of wide letters would cross the frame.
    const real width = std::max(scene::fontMetrics().textWidth(font, w.text) + 30, 200);
    // A line takes the font's own spacing: a fixed 10 px would let the last
    // lines of a long text run out of the box.
    const real height = real(w.breaks + 1) * scene::fontMetrics().lineHeight(font) + 40;
    const real fx = real(ttx) + width > real(g.scrn.Width) ? -1 : 1;
    const real fy = real(tty) + height > real(g.scrn.Height) ? -1 : 1;
    const real cx = real(ttx) + fx * width / 2;
    const real cy = real(tty) + fy * height / 2;

    if (scene::HudSprite* bg = h.tooltipbg) {
        bg->setSize(float(width), float(height));
        bg->setCenter(double(cx), double(cy));
        show(bg, true);
    }
    if (scene::HudText* t = h.tooltiptxt) {
        t->setPosition(double(cx - width / 2 + 15), double(cy - height / 2 + 15));
        show(t, true);
    }
}

bool CheckMouseOnHUDObj(int x, int y, int ox, int oy, int ow, int oh, bool istext)
{
    if (istext)
        return ox < x && x < int64_t(ox) + ow && oy < y && y < int64_t(oy) + oh;
    const real px = x, py = y, cx = ox, cy = oy, hw = real(ow) / 2, hh = real(oh) / 2;
    return cx - hw < px && px < cx + hw && cy - hh < py && py < cy + hh;
}

bool CheckMouseOnHUDObj(const QString& object, int x, int y)
{
    const Hud& h = hud();
    const scene::HudText* const texts[] = {
        h.char_name,  h.char_strength, h.char_intelligence, h.char_speed,  h.char_endurence, h.char_sword,
        h.char_bow,   h.char_magic,    h.char_armor,        h.char_bp,     h.char_xp,        h.monster_ico_no,
        h.key_silver_no, h.key_gold_no,
    };
    for (const scene::HudText* t : texts)
        if (t && t->name() == object)
            return CheckMouseOnHUDObj(x, y, dround(t->position().x()), dround(t->position().y()),
                                      scene::fontMetrics().textWidth(t->font(), t->text()), G().formfontsize,
                                      true);
    const scene::HudSprite* const sprites[] = {h.monster_ico, h.key_silver, h.key_gold};
    for (const scene::HudSprite* s : sprites)
        if (s && s->name() == object)
            return CheckMouseOnHUDObj(x, y, dround(s->center().x()), dround(s->center().y()),
                                      dround(s->width()), dround(s->height()), false);
    return false;
}

} // namespace mf
