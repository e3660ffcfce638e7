#include "ui/battlehud.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "platform/scene/fonts.h"
#include "ui/battledisplay.h"
#include "ui/hud.h"
#include "ui/hudwrite.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>
#include <optional>

namespace mf {

namespace {

using scene::HudFont;
using scene::HudSprite;
using scene::HudText;
using scene::Object;

QString cardFace(int id) { return QStringLiteral("card_") + QString::number(id) + QStringLiteral("_0"); }

// The share of the background a bar fills: 0..1, nothing when there is no maximum.
real barRatio(int32_t value, int32_t max)
{
    if (max <= 0)
        return 0;
    return std::clamp(real(value) / real(max), real(0), real(1));
}

// A bar eases toward its value, left-aligned in its background. One frame never
// overshoots, and a width gone bad starts again at the target.
void layoutBar(HudSprite* bar, const HudSprite* bg, real ratio, double dt)
{
    if (!bar || !bg)
        return;
    const real bgw = bg->width();
    const real target = bgw * ratio;
    real w = bar->width();
    if (!std::isfinite(double(w))) {
        w = target;
    } else {
        real k = real(10) * real(dt);
        if (!(k > 0))
            k = 0;
        if (k > 1)
            k = 1;
        w += (target - w) * k;
    }
    bar->setSize(float(w), bg->height());
    bar->setCenter(double(real(bg->center().x()) - bgw / 2 + w / 2), bg->center().y());
}

// The narrowest a battle text is drawn before it gives up words.
constexpr real kNarrowest = real(0.75L);

// The monster's line stays inside its picture: the large font, else the small
// one, else the small one narrower; a name that not even that holds loses its
// end, so the kind and the hit points always show.
void fitMonsterLine(HudText* t, const QString& name, const QString& rest, real room)
{
    const scene::FontMetrics& fm = scene::fontMetrics();
    QString line = name + rest;
    auto width = [&](HudFont f) { return real(fm.textWidth(f, line)); };
    HudFont font = HudFont::Large;
    real scale = 1;
    if (width(HudFont::Large) > room) {
        font = HudFont::Small;
        if (width(font) > room) {
            scale = std::max(kNarrowest, room / width(font));
            for (qsizetype n = name.size(); n > 0 && width(font) * scale > room;) {
                --n;
                if (n > 0 && name[n - 1].isHighSurrogate())
                    --n;
                line = name.left(n) + QChar(0x2026) + rest;
            }
        }
    }
    t->setFont(font);
    t->setXScale(float(scale));
    setText(t, line);
}

// The battle message is wrapped into rows of the small font. A word is kept
// whole unless it is wider than its row on its own; a message line always
// starts a new row.
struct Word {
    QString text;
    bool lineStart = false;
};

std::deque<Word> messageWords(const QString& text)
{
    std::deque<Word> words;
    for (const QString& line : scene::splitTextLines(text)) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.isEmpty()) {
            words.push_back({QString(), true}); // an empty line keeps its row
            continue;
        }
        for (qsizetype i = 0; i < parts.size(); ++i)
            words.push_back({parts[i], i == 0});
    }
    return words;
}

// `scale` is the text's horizontal scale: a narrower text holds more.
bool fits(const QString& s, real width, real scale)
{
    return real(scene::fontMetrics().textWidth(HudFont::Small, s)) * scale <= width;
}

// Takes one row of at most `width` pixels off the front of `words`. Every row
// takes at least one character, so wrapping always comes to an end.
QString takeRow(std::deque<Word>& words, real width, real scale)
{
    QString row;
    bool any = false;
    while (!words.empty()) {
        Word& w = words.front();
        if (any && w.lineStart)
            break;
        if (w.text.isEmpty()) {
            words.pop_front();
            any = true;
            continue;
        }
        const QString candidate = any ? row + QLatin1Char(' ') + w.text : w.text;
        if (fits(candidate, width, scale)) {
            row = candidate;
            any = true;
            words.pop_front();
            continue;
        }
        if (any)
            break;
        // A word wider than the whole row is cut where the row ends.
        qsizetype n = 1;
        while (n < w.text.size() && fits(w.text.left(n + 1), width, scale))
            ++n;
        if (n < w.text.size() && w.text[n - 1].isHighSurrogate())
            ++n;
        row = w.text.left(n);
        w.text.remove(0, n);
        w.lineStart = false;
        if (w.text.isEmpty())
            words.pop_front();
        break;
    }
    return row;
}

// The room of the battle message: rows of one line height from its top, the
// last one's letters ending above the bottom; each row ends short of any game
// button its band meets, so no word runs under Escape or View enemy.
class MessageRoom {
public:
    MessageRoom(real x, real top, real bottom, real right, real scale = 1)
        : x_(x), top_(top), right_(right), scale_(scale)
    {
        line_ = std::max(1, scene::fontMetrics().lineHeight(HudFont::Small));
        const real glyphs = scene::fontPixelHeight(HudFont::Small);
        rows_ = std::max<int>(1, int(std::floor(double((bottom - top - glyphs) / line_))) + 1);
    }
    real width(int row) const
    {
        const real y0 = top_ + real(row) * line_, y1 = y0 + line_;
        real right = right_;
        const GameState& g = G();
        for (int id = 0; id <= 52; ++id) {
            const gamebutton& b = g.gbtnv[id];
            const real left = real(b.x) - real(b.w) / 2;
            const real bt = real(b.y) - real(b.h) / 2, bb = bt + real(b.h);
            if (b.visible && bt < y1 && bb > y0 && left > x_)
                right = std::min(right, left - gap);
        }
        return right - x_;
    }

    // The message's rows; when they are more than the room holds, the oldest
    // go first, so the latest message stays whole.
    QStringList wrap(const QString& text) const
    {
        std::deque<Word> words = messageWords(text);
        QStringList rows = flow(words);
        while (rows.size() > rows_) {
            for (qsizetype r = 0; r < rows.size() - rows_; ++r)
                takeRow(words, width(int(r)), scale_);
            rows = flow(words);
        }
        return rows;
    }

    // Every row of the message, however many.
    QStringList flowAll(const QString& text) const { return flow(messageWords(text)); }
    bool holds(const QStringList& rows) const { return rows.size() <= rows_; }
    // The width of each row the room holds: with the rows' count, all that
    // the buttons change in its wrapping.
    std::vector<real> widths() const
    {
        std::vector<real> w;
        for (int r = 0; r < rows_; ++r)
            w.push_back(width(r));
        return w;
    }

    static constexpr real gap = 10;

private:
    QStringList flow(std::deque<Word> words) const
    {
        QStringList rows;
        while (!words.empty())
            rows << takeRow(words, width(int(rows.size())), scale_);
        return rows;
    }

    real x_, top_, right_, scale_;
    real line_;
    int rows_;
};

struct MessageLayout {
    QStringList rows;
    real scale = 1;
};

// The message's rows from `top` down, with the scale they are drawn at. It
// ends above `above` while it fits there; a longer one takes the room down to
// `bottom`, drawn narrower down to the narrowest, so that every sentence
// stays; rows are dropped only past that.
MessageLayout layoutMessage(const QString& text, real top, real above, real bottom, real right)
{
    const MessageRoom aboveRoom(10, top, above, right);
    MessageLayout out{aboveRoom.flowAll(text), 1};
    if (aboveRoom.holds(out.rows))
        return out;
    for (out.scale = 1;; out.scale -= real(0.05L)) {
        out.scale = std::max(out.scale, kNarrowest);
        const MessageRoom all(10, top, bottom, right, out.scale);
        out.rows = all.flowAll(text);
        if (all.holds(out.rows))
            return out;
        if (out.scale <= kNarrowest) {
            out.rows = all.wrap(text);
            return out;
        }
    }
}

// The same message in the same room wraps the same: it is wrapped again only
// when the text, the room's rows or the font change, not every frame.
const MessageLayout& messageLayout(const QString& text, real top, real above, real bottom, real right)
{
    struct Key {
        QString text;
        real top, above;
        std::vector<real> widths;
        const scene::FontMetrics* metrics;
        int textWidth, lineHeight;
        bool operator==(const Key& o) const
        {
            return text == o.text && top == o.top && above == o.above &&
                   std::equal(widths.begin(), widths.end(), o.widths.begin(), o.widths.end()) &&
                   metrics == o.metrics && textWidth == o.textWidth && lineHeight == o.lineHeight;
        }
    };
    static std::optional<Key> key;
    static MessageLayout kept;
    const scene::FontMetrics& fm = scene::fontMetrics();
    Key now{text,
            top,
            above,
            MessageRoom(10, top, bottom, right).widths(),
            &fm,
            fm.textWidth(HudFont::Small, text),
            fm.lineHeight(HudFont::Small)};
    if (key != now) {
        kept = layoutMessage(text, top, above, bottom, right);
        key = std::move(now);
    }
    return kept;
}

} // namespace

void LayoutBattleHud(double dt)
{
    GameState& g = G();
    Hud& h = hud();
    const bool shown = g.btlmode && !g.invmode && !g.itemlistmode;

    if (g.btlmode) {
        const real W = g.scrn.Width;
        const real H = g.scrn.Height;
        const real fs1 = scene::fontPointSize(HudFont::Large);
        const real fs2 = scene::fontPointSize(HudFont::Small);
        const gamebutton& b10 = g.gbtnv[10];
        const gamebutton& b11 = g.gbtnv[11];
        const gamebutton& b14 = g.gbtnv[14];

        // The picture grows into the room above the hand (never below nothing).
        const real S = std::max<int32_t>(0, dround(real(b10.y) - real(b10.h) / 2 - 30));
        const real picX = W / 2, picY = S / 2;
        if (HudSprite* p = h.monster_img) {
            real w = p->width(), ht = p->height();
            if (w < S)
                w += real(1000) * real(dt);
            if (!(w < S))
                w = S;
            if (ht < S)
                ht += real(1000) * real(dt);
            if (!(ht < S))
                ht = S;
            p->setSize(float(w), float(ht));
            p->setCenter(double(picX), double(picY));
        }

        const QString& s48 = g.strarr[48];
        // The name stands just inside the picture's frame, not on it.
        const real nameInset = dround(S / 25);
        const real nameY = picY - S / 2 + nameInset;
        if (HudText* t = h.monster_name) {
            t->setPosition(double(picX - S / 2 + nameInset), double(nameY));
            const QString rest = QStringLiteral(" - ") + GetEClassName(g.enemy.spec, g.strarr) +
                                 QStringLiteral(" (") + s48 + QStringLiteral(": ") + QString::number(g.enemy.hp) +
                                 QStringLiteral("/") + QString::number(g.enemy.hpmax) + QStringLiteral(")");
            fitMonsterLine(t, g.enemy.name, rest, S - 2 * nameInset);
        }

        const real hpX = real(b10.x) - real(b10.w) / 2;
        // Under the hand. The hit-point line stands 3 higher than the mana line's
        // spacing would put it, so the two lines and their bars do not touch.
        const real lineY = real(b10.y) + real(b10.h) / 2 + 5;
        const real hpY = lineY - 3;
        const real mpY = lineY + fs2;
        if (HudText* t = h.player_hp) {
            t->setPosition(double(hpX), double(hpY));
            t->setText(s48 + QStringLiteral(":") + QString::number(g.player.hp) + QStringLiteral("/") +
                       QString::number(g.player.hpmax));
        }
        if (HudText* t = h.player_mp) {
            t->setPosition(double(hpX), double(mpY));
            t->setText(g.strarr[49] + QStringLiteral(":") + QString::number(g.player.mana) + QStringLiteral("/") +
                       QString::number(g.player.manamax));
        }
        if (HudText* t = h.battle_message) {
            const real msgY = lineY + 25;
            t->setPosition(10, double(msgY));
            // The message ends above the line at the bottom left while it fits
            // there; a longer one takes that band too, and the line gives way
            // to it (it repeats the maxima beside the battle's own lines).
            const real hpmpY = H - 20;
            const MessageLayout& m =
                messageLayout(g.bmsg, msgY, std::max(msgY, hpmpY), H, W - MessageRoom::gap);
            t->setXScale(float(m.scale));
            setText(t, m.rows.join(QStringLiteral("\r\n")));
        }

        if (HudSprite* s = h.trbg) {
            s->setSize(float(W), float(H));
            s->setCenter(double(W / 2), double(H / 2));
        }

        // New hand cards come in large and shrink onto their buttons.
        const real cw = 140 + g.cardmod, ch = 220 + g.cardmod;
        for (int i = 0; i <= 5; ++i) {
            HudSprite* z = h.cardind[i];
            if (!z)
                continue;
            const gamebutton& b = g.gbtnv[10 + i];
            const bool zooming = (real(z->width()) > cw || real(z->height()) > ch) && b.visible;
            if (zooming) {
                z->setCenter(b.x, b.y);
                setMaterial(z, cardFace(g.player.hand[i]));
                // The rest size is the button's, but never above the limit, so
                // the zoom ends even when the buttons were sized for another setting.
                real w = z->width(), ht = z->height();
                if (w > cw)
                    w -= real(400) * real(dt);
                if (!(w > cw))
                    w = std::min<real>(b.w, cw);
                if (ht > ch)
                    ht -= real(400) * real(dt);
                if (!(ht > ch))
                    ht = std::min<real>(b.h, ch);
                z->setSize(float(w), float(ht));
            }
            show(z, zooming && shown);
        }

        // Bars in their backgrounds: the player's span hand buttons 11 to 14.
        const real plW = (real(b14.x) + real(b14.w) / 2) - (real(b11.x) - real(b11.w) / 2);
        if (HudSprite* s = h.pl_hpbar_bg) {
            s->setSize(float(plW), float(fs2));
            s->setCenter(double(W / 2), double(hpY + fs2 / 2));
        }
        if (HudSprite* s = h.pl_mpbar_bg) {
            s->setSize(float(plW), float(fs2));
            s->setCenter(double(W / 2), double(mpY + fs2 / 2));
        }
        if (HudSprite* s = h.monster_hpbar_bg) {
            s->setSize(float(S), float(fs1));
            s->setCenter(double(W / 2), double(nameY + real(1.5L) * fs1 + 10));
        }
        layoutBar(h.pl_hpbar, h.pl_hpbar_bg, barRatio(g.player.hp, g.player.hpmax), dt);
        layoutBar(h.pl_mpbar, h.pl_mpbar_bg, barRatio(g.player.mana, g.player.manamax), dt);
        layoutBar(h.monster_hpbar, h.monster_hpbar_bg, barRatio(g.enemy.hp, g.enemy.hpmax), dt);

        // The played cards fly on (under the character screen too): their
        // landing releases the turn.
        MoveUsedCards(dt);
        if (HudSprite* s = h.usedcard) {
            s->setSize(140, 220);
            s->setCenter(g.ucf1.x, g.ucf1.y);
            if (g.ucn != -1)
                setMaterial(s, cardFace(g.ucn));
        }
        if (HudSprite* s = h.usedcard2) {
            s->setSize(140, 220);
            s->setCenter(g.ucf2.x, g.ucf2.y);
            if (g.ucn2 != -1)
                setMaterial(s, cardFace(g.ucn2));
        }
    } else {
        for (int i = 0; i <= 5; ++i)
            show(h.cardind[i], false);
    }

    for (Object* o : std::initializer_list<Object*>{h.monster_img, h.monster_name, h.player_hp, h.player_mp,
                                                    h.battle_message, h.trbg, h.pl_hpbar, h.pl_mpbar,
                                                    h.monster_hpbar, h.pl_hpbar_bg, h.pl_mpbar_bg,
                                                    h.monster_hpbar_bg})
        show(o, shown);
    show(h.usedcard, shown && g.ucn != -1);
    show(h.usedcard2, shown && g.ucn2 != -1);
}

} // namespace mf
