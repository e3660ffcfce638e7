/*
 * Queues request forms in g.rqfpool slots 1 to 10000 and shows them one at a time. ShowRequestForm
 * writes a form into the first inactive slot; DisplayRequestForm copies slot 1 into the rf_
 * fields, substituting the player's name, and shifts the queue up by one. LayoutRequestForm then
 * sizes, places and colours the HUD form from those fields on every call, and hides it once rqform
 * is cleared.
 */
#include "ui/requestform.h"

#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "platform/scene/fonts.h"
#include "ui/hud.h"
#include "ui/hudwrite.h"

namespace mf {

namespace {

constexpr int kLastSlot = 10000;

bool isNameDelimiter(QChar c)
{
    static const QString delimiters = QStringLiteral(" ,;:\"`*!@#$%^&()-_+=|/?\\.");
    return delimiters.contains(c);
}

void copySlot(rqftp& to, const rqftp& from)
{
    to.active = from.active;
    to.ttl_text = from.ttl_text;
    to.main_text = from.main_text;
    to.fcase = from.fcase;
    to.tp = from.tp;
    to.pos = from.pos;
    to.img = from.img;
}

} // namespace

void ShowRequestForm(const QString& rttl, const QString& rtext, int rtype, int rcase, int rpos,
                     const QString& rimg)
{
    GameState& g = G();
    for (int a = 1; a <= kLastSlot; ++a) {
        rqftp& s = g.rqfpool[a];
        if (s.active)
            continue;
        s.active = true;
        s.ttl_text = rttl;
        s.main_text = rtext;
        s.fcase = rcase;
        s.tp = rtype;
        s.pos = rpos;
        s.img = rimg;
        return;
    }
    // A full queue drops the new form rather than overwrite a waiting one.
}

void DisplayRequestForm()
{
    GameState& g = G();
    g.rqform = true;
    const rqftp& first = g.rqfpool[1];
    g.rf_ttl_text = first.ttl_text;
    g.rf_main_text = preparerftext(first.main_text);
    g.rf_case = first.fcase;
    g.rf_type = first.tp;
    g.rf_pos = first.pos;
    g.rf_img = first.img;

    // The shift stops after copying in the first inactive slot: with slots 1 to 3 active, 2, 3 and
    // the empty 4 move up and slot 3 ends inactive.
    for (int a = 1; a <= kLastSlot; ++a) {
        if (a == kLastSlot) {
            // Nothing lies beyond the last slot: it simply empties.
            copySlot(g.rqfpool[a], rqftp{});
            break;
        }
        copySlot(g.rqfpool[a], g.rqfpool[a + 1]);
        if (!g.rqfpool[a].active)
            break;
    }
}

QString preparerftext(const QString& txt)
{
    const QString name = G().player.name;
    QString out;
    out.reserve(txt.size());
    const int n = int(txt.size());
    int i = 0;
    while (i < n) {
        const QChar c = txt[i];
        if (c != QLatin1Char('@')) {
            out += c;
            ++i;
            continue;
        }
        // A keyword runs from '@' to the next delimiter; only exactly @PlName is replaced, others
        // stay as written, so "Hi @PlName!" becomes Hi, the name, then "!".
        int j = i + 1;
        while (j < n && !isNameDelimiter(txt[j]))
            ++j;
        const QString keyword = txt.mid(i, j - i);
        out += keyword == QLatin1String("@PlName") ? name : keyword;
        if (j < n)
            out += txt[j]; // the delimiter itself is not scanned again
        i = j + 1;
    }
    return out;
}

int GetRfWidth(const QString& text)
{
    // Every CR and every LF ends a line: a CR LF pair leaves an empty one between.
    QString longest;
    int start = 0;
    const int n = int(text.size());
    for (int i = 0; i <= n; ++i) {
        if (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            continue;
        // Longest by character count, the first of equal lengths winning: "ab", CR LF, "cde" gives
        // "cde". The pixel width adds an 80-pixel margin.
        if (i - start > longest.size())
            longest = text.mid(start, i - start);
        start = i + 1;
    }
    return scene::fontMetrics().textWidth(scene::HudFont::Small, longest) + 80;
}

void LayoutRequestForm()
{
    Hud& h = hud();
    if (!h.reqform)
        return;
    GameState& g = G();
    if (!g.rqform) {
        // The visible test avoids writing four objects on every hidden call.
        if (h.reqform->visible()) {
            show(h.reqform, false);
            show(h.rf_text, false);
            show(h.rf_title, false);
            show(h.spellfound, false);
        }
        return;
    }

    const real W = g.scrn.Width;
    const real H = g.scrn.Height;
    const int fcase = g.rf_case;

    show(h.reqform, true);
    if (!g.rf_img.isEmpty())
        setMaterial(h.spellfound, g.rf_img);

    real bw = 500, bh = 200;
    // By default the form keeps its current centre; rfp_centre moves it to mid-screen.
    real X = h.reqform->center().x();
    real Y = h.reqform->center().y();
    if (g.rf_pos == rfp_centre) {
        X = W / 2;
        Y = H / 2;
    }
    bool black = false;
    // The scroll and the picture have their own look; every other case shows
    // as a plain notice.
    if (fcase != rfc_scroll && fcase != rfc_picture)
        setMaterial(h.reqform, QStringLiteral("ui_bg"));
    if (fcase < 10 || fcase == rfc_choice) {
        bw = 400;
        bh = 200;
    }
    // Top and choice forms centre horizontally with their top 10 pixels down, measured with the
    // form's height before this call resizes it.
    if (g.rf_pos == rfp_top || fcase == rfc_choice) {
        X = W / 2;
        Y = real(h.reqform->height()) / 2 + 10;
    }
    if (fcase == rfc_scroll) {
        setMaterial(h.reqform, QStringLiteral("rf_scrollbg"));
        bw = 500;
        bh = 700;
        black = true;
    }
    // Width follows the longest text line, at least the case's base width and at most the screen;
    // height is capped 100 pixels short of the screen.
    real w = GetRfWidth(g.rf_main_text);
    if (w < bw)
        w = bw;
    if (w > W)
        w = W;
    real hh = bh;
    if (hh > H - 100)
        hh = H - 100;
    if (fcase == rfc_picture) {
        setMaterial(h.reqform, g.rf_img);
        // A picture takes an 800 by 600 ratio, 50 pixels short of the screen's smaller side: on
        // 1920 x 1080 it is 1373 x 1030, on 850 x 1200 it is 800 x 600.
        if (W > H) {
            hh = H - 50;
            w = dround(hh / 600 * 800);
        } else {
            w = W - 50;
            hh = dround(w / 800 * 600);
        }
        black = true;
    }
    h.reqform->setSize(float(w), float(hh));
    h.reqform->setCenter(double(X), double(Y));

    // Scroll and picture forms get black title and text, all others white.
    const float c = black ? 0.0f : 1.0f;
    h.rf_title->setPosition(double(X - w / 2 + 20), double(Y - hh / 2 + 20));
    h.rf_title->setText(g.rf_ttl_text);
    h.rf_title->setColor(c, c, c);
    show(h.rf_title, true);
    h.rf_text->setPosition(double(X - w / 2 + 40), double(Y - hh / 2 + 60));
    h.rf_text->setText(g.rf_main_text);
    h.rf_text->setColor(c, c, c);
    show(h.rf_text, true);

    // The side panel sits 5 pixels right of the form at its height; a new card gets 120/200 of
    // that as width (120 for a 200-high form), an item a square.
    auto besidePanel = [&](real sw) {
        h.spellfound->setSize(float(sw), float(hh));
        h.spellfound->setCenter(double(X + w / 2 + 5 + sw / 2), double(Y));
        show(h.spellfound, true);
    };
    if (fcase == rfc_new_card || (fcase == rfc_choice && !g.rf_img.isEmpty()))
        besidePanel(hh / 200 * 120);
    if (fcase == rfc_item)
        besidePanel(hh);
}

} // namespace mf
