/*
 * Turns window input into game actions on the shared GameState from G(). Every entry point first
 * does nothing while a game start, level load or level build is in progress. Key handlers then
 * draw an encounter number and dispatch by the mode flags (mmmode, invmode, btlmode, itemlistmode,
 * rqform) to turning, walking, cell activation, menus and request-form buttons. Mouse moves track
 * the pointer, the active button, tooltips and the item-list entry under the cursor (iuc). A mouse
 * release acts on that entry first and then clicks the active button. Typed characters feed the
 * name form while it is open.
 */
#include "game/input.h"

#include "core/gamestate.h"
#include "core/numbers.h"
#include "core/random.h"
#include "game/appwindows.h"
#include "game/cells.h"
#include "game/levelflow.h"
#include "game/movement.h"
#include "game/savedgame.h"
#include "platform/forms/guard.h"
#include "rules/battle.h"
#include "rules/perks.h"
#include "game/buttons.h"
#include "game/charscreen.h"
#include "ui/itemlist.h"
#include "ui/requestform.h"
#include "ui/sound.h"
#include "ui/tooltips.h"
#include "world/cellplan.h"
#include "world/levelscene.h"
#include "world/loaderhud.h"
#include "world/randomlevel.h"

namespace mf {

namespace {

// While the game starts or a level is read or built, input would reach files
// and tables half written: keys and clicks do nothing then.
bool inputBlocked()
{
    const GameState& g = G();
    return g.loadinprogress || g.lip;
}

// The encounter number every key event draws, used or not.
int drawEncounter() { return Random(120 - G().tsb); }

// Exploration proper: no screen over the level.
bool exploring()
{
    const GameState& g = G();
    return !g.mmmode && !g.invmode && !g.btlmode && !g.itemlistmode && !g.rqform;
}

// Walking also works under the item list.
bool mayWalk()
{
    const GameState& g = G();
    // Unlike exploring(), itemlistmode is not checked, so W and S walk with the item list open
    // while A, D and the arrow keys do nothing there.
    return !g.mmmode && !g.btlmode && !g.invmode && !g.rqform;
}

// Control characters would end up in the name and the save; the Enter key's
// CR stays, the form's OK removes it.
bool nameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\r')
        return true;
    // Rejects C0 controls below 0x20, DEL and the C1 range 0x7F..0x9F: a tab (0x09) is dropped,
    // while 'é' (0xE9) passes.
    return !(u < 0x20 || (u >= 0x7F && u <= 0x9F));
}

// Typing past the longest name is ignored; the CR that Enter types is not part
// of the name, and a character outside the basic plane takes both its units or none.
bool nameHasRoom(const QString& entry, QChar c)
{
    if (c == u'\r')
        return true;
    qsizetype used = 0;
    // Only units other than CR are counted, so a pending Enter never uses up room in the name.
    for (QChar e : entry)
        used += e != u'\r';
    // A low surrogate is taken only right after a high one, whose own check already reserved two
    // units for the pair; a stray low half is refused.
    if (c.isLowSurrogate())
        return !entry.isEmpty() && entry.back().isHighSurrogate();
    // With one unit of room left, a high surrogate needs 2 and is refused, so its low half is
    // refused too and no half pair is stored.
    return used + (c.isHighSurrogate() ? 2 : 1) <= kMaxNameLength;
}

QString cardName(int id)
{
    const GameState& g = G();
    // Ids outside the deck's range, such as an empty hand slot, give an empty name rather than an
    // out-of-range lookup.
    return decltype(g.deck)::inRange(id) ? g.deck[id].name : QString();
}

QString handsList()
{
    const GameState& g = G();
    QString s = QStringLiteral("  e  /  p  \r\n");
    // Hand slots 0 to 5, enemy card then player card, one per CRLF-ended line for the message box.
    for (int i = 0; i <= 5; ++i)
        s += QString::number(i) + QStringLiteral(") ") + cardName(g.enemy.hand[i]) + QStringLiteral(" / ")
            + cardName(g.player.hand[i]) + QStringLiteral("\r\n");
    return s;
}

QString formsList()
{
    const GameState& g = G();
    const QString sep = QStringLiteral("; ");
    QString s = QStringLiteral("current: ") + g.rf_ttl_text + sep + g.rf_main_text + sep + g.rf_img
        + QStringLiteral("\r\n");
    // Only the active forms in pool slots 1 to 10000 are listed, each after the current form's
    // title, text and image.
    for (int i = 1; i <= 10000; ++i) {
        const rqftp& f = g.rqfpool[i];
        if (f.active)
            s += f.ttl_text + sep + f.main_text + sep + f.img + QStringLiteral("\r\n");
    }
    return s;
}

void toggleMainMenu()
{
    GameState& g = G();
    // Opening the menu clears the game, inventory and item-list modes. Closing happens only when
    // the loaded map is not mm_map, so Escape cannot leave the menu's own level.
    if (!g.mmmode) {
        g.mmmode = true;
        g.gmmode = false;
        g.invmode = false;
        g.itemlistmode = false;
    } else if (g.mapid != QLatin1String("mm_map")) {
        g.mmmode = false;
        g.gmmode = true;
    }
}

// Pairs a HUD object name with the strarr index that holds its tooltip text.
struct HudTip {
    const char* object;
    int entry;
};

// The character screen's texts and their tooltips.
constexpr HudTip sheetTips[] = {
    {"char_name", 285},  {"char_strength", 286}, {"char_intelligence", 287}, {"char_speed", 288},
    {"char_endurence", 289}, {"char_sword", 290}, {"char_bow", 291},  {"char_magic", 292},
    {"char_armor", 293}, {"char_bp", 294},       {"char_xp", 298},
};

// The exploration display's icons and counts.
constexpr HudTip displayTips[] = {
    {"monster_ico", 295}, {"monster_ico_no", 295}, {"key_silver", 296},
    {"key_silver_no", 296}, {"key_gold", 297},     {"key_gold_no", 297},
};

void hudTooltips(int x, int y)
{
    const GameState& g = G();
    auto test = [&](const HudTip& t) {
        if (CheckMouseOnHUDObj(QLatin1String(t.object), x, y))
            handletooltip(x, y, g.strarr[t.entry], true);
    };
    // Sheet tips are tested only while the character screen (invmode) is up, whereas the display
    // icons are tested every time.
    if (g.invmode)
        for (const HudTip& t : sheetTips)
            test(t);
    for (const HudTip& t : displayTips)
        test(t);
}

void setListTitle(const QString& text)
{
    scene::HudText* title = loaderHud().ilitemtitle;
    // Sets the text only when it differs, so repeated mouse moves over the same entry do no work.
    // A missing title object is ignored.
    if (title && title->text() != text)
        title->setText(text);
}

} // namespace

void FormKeyPress(QChar key)
{
    if (inputBlocked())
        return;
    GameState& g = G();
    // Drawn before the switch, so every typed character consumes one draw whether or not the
    // player moves.
    const int rs = drawEncounter();
    const char16_t c = key.unicode();
    if (!g.rqform) {
        // Letters act only while no request form is open. Each case also matches the Cyrillic
        // letters on the same keys of a Russian layout, so WASD works without switching layouts.
        switch (c) {
        case u'M': case u'm':
            // showmm is the flag LayoutMinimap checks before showing the minimap.
            g.showmm = !g.showmm;
            break;
        case u'D': case u'd': case u'\u0412': case u'\u0432':
            if (exploring())
                PlayerTurn(1);
            break;
        case u'A': case u'a': case u'\u0424': case u'\u0444':
            if (exploring())
                PlayerTurn(-1);
            break;
        case u'W': case u'w': case u'\u0426': case u'\u0446':
            if (mayWalk())
                MovePlayer(g.cdx, g.cdy, rs);
            break;
        case u'S': case u's': case u'\u042B': case u'\u044B':
            if (mayWalk())
                MovePlayer(-g.cdx, -g.cdy, rs);
            break;
        default:
            break;
        }
    }
    // The character joins the name only in the name form, and only when it passes nameCharacter
    // and fits. A CR typed by Enter is appended here and removed by the form's OK.
    if (g.rqform && g.rf_case == rfc_name && nameCharacter(key) && nameHasRoom(g.rf_main_text, key))
        g.rf_main_text += key;
}

void FormKeyUp(GameKey key, bool shift)
{
    if (inputBlocked())
        return;
    GameState& g = G();
    // Drawn for every release that gets past the load check, Other included.
    const int rs = drawEncounter();
    switch (key) {
    case GameKey::Backspace:
        // Backspace clears the whole name, not its last character.
        if (g.rqform && g.rf_case == rfc_name)
            g.rf_main_text.clear();
        break;
    case GameKey::Enter:
        if (g.rqform)
            ClickGButton(48);
        break;
    case GameKey::Space:
        // Acts on the cell in front, the position plus the facing step: at (5, 7) facing (0, 1) it
        // activates (5, 8).
        if (exploring())
            ActivateCell(g.plx + g.cdx, g.ply + g.cdy);
        break;
    case GameKey::Left:
        if (exploring())
            PlayerTurn(-1);
        break;
    case GameKey::Right:
        if (exploring())
            PlayerTurn(1);
        break;
    case GameKey::Up:
        if (exploring())
            MovePlayer(g.cdx, g.cdy, rs);
        break;
    case GameKey::Down:
        if (exploring())
            MovePlayer(-g.cdx, -g.cdy, rs);
        break;
    case GameKey::F4:
        callSeam(appWindows().showMapEditor);
        break;
    case GameKey::F5:
        // F5 rebuilds the level in memory. F6 replaces it with a random level, builds it and puts
        // the player on its start. These function keys check no mode.
        BuildLevel();
        break;
    case GameKey::F6:
        ClearLevel();
        RandomMap();
        BuildLevel();
        GoToStart();
        break;
    case GameKey::F7:
        StartBattle(-1);
        break;
    case GameKey::F8:
        // In hardcore mode saving on demand is refused with a notice from strings 305 and 306;
        // NextLevel saves there instead.
        if (g.hardcore)
            ShowRequestForm(g.strarr[305], g.strarr[306], rft_ok, rfc_notice, rfp_centre, QString());
        else
            SaveGame();
        break;
    case GameKey::F9:
        callSeam(appWindows().showSettings);
        break;
    case GameKey::Tab:
        // Shift+Tab does nothing. Tab opens the interface only outside the main menu and character
        // creation.
        if (!shift && !g.mmmode && !g.chargen)
            OpenUI();
        break;
    case GameKey::Escape:
        if (!g.rqform && !g.btlmode)
            toggleMainMenu();
        break;
    case GameKey::F12:
        // With a battle and a form open at once, F12 shows both lists, one after the other.
        if (g.btlmode)
            forms::showMessage(handsList());
        if (g.rqform)
            forms::showMessage(formsList());
        break;
    case GameKey::Other:
        break;
    }
    g.intren = true;
}

void GLSceneViewer1DblClick()
{
    if (inputBlocked())
        return;
    GameState& g = G();
    if (g.mmmode || g.btlmode || g.invmode || g.rqform || g.itemlistmode)
        return;
    // The outer quarters of the width turn the player and the middle half steps forward. On an
    // 800-pixel view, x < 200 turns left and x > 600 turns right.
    const real w = real(g.scrn.Width);
    const real x = real(g.mx);
    if (x < w / 4.0L) {
        PlayerTurn(-1);
    } else if (x > w - w / 4.0L) {
        PlayerTurn(1);
    } else {
        // The encounter is drawn only for the step, not for turns.
        const int rs = drawEncounter();
        MovePlayer(g.cdx, g.cdy, rs);
    }
}

void GLSceneViewer1MouseLeave() { G().mm = false; }

void GeneralMouseDown(int x, int y)
{
    if (inputBlocked())
        return;
    GameState& g = G();
    // The pointer may have moved onto or off a button since the last move.
    g.ab = GetActiveButton(x, y);
    // Gives the button under the pointer state 2; -1 or an index outside gbtnv marks nothing.
    if (g.ab != -1 && decltype(g.gbtnv)::inRange(g.ab))
        g.gbtnv[g.ab].state = 2;
    // mm stays set until GeneralMouseUp or GLSceneViewer1MouseLeave clears it.
    g.mm = true;
}

void GeneralMouseMove(int x, int y)
{
    if (inputBlocked())
        return;
    GameState& g = G();

    g.mposx = g.mx;
    g.mposy = g.my;
    g.mx = x;
    g.my = y;

    g.ab = GetActiveButton(x, y);

    if (g.ab != -1 && decltype(g.gbtnv)::inRange(g.ab)) {
        handletooltip(x, y, g.gbtnv[g.ab].tooltip, true);
    } else {
        // Off any button the tooltip is hidden and cttt cleared first, so a tooltip area or HUD
        // tip tested below can still show its own.
        handletooltip(0, 0, QStringLiteral("-"), false);
        g.cttt.clear();
    }

    if (g.invmode) {
        // Walks areas 0 to ttam inclusive, also bounded by the array's range. The bounds are
        // exclusive, so a pointer exactly on an edge shows no tip.
        for (int i = 0; i <= g.ttam && decltype(g.tta)::inRange(i); ++i) {
            const tooltiparea& a = g.tta[i];
            if (!a.text.isEmpty() && a.x1 < x && x < a.x2 && a.y1 < y && y < a.y2)
                handletooltip(x, y, a.text, true);
        }
    }

    if (g.ab == -1 && !g.mmmode)
        forms::swallowed([x, y] { hudTooltips(x, y); });

    // The hover sound plays on entering a button, including a move straight from one button to
    // another, but not on leaving to empty space.
    if (g.ab != g.oldab) {
        if (g.ab != -1)
            DoSound(QStringLiteral("snd_btnovr"));
        g.oldab = g.ab;
    }

    if (g.itemlistmode) {
        // iuc is the list entry under the pointer, -1 for none; GeneralMouseUp acts on it.
        g.iuc = getilundercursor(x, y);
        if (g.iuc == -1) {
            setListTitle(QString());
        } else if (g.showspell) {
            setListTitle(cardName(g.iuc));
        } else {
            setListTitle(decltype(g.itms)::inRange(g.iuc) ? g.itms[g.iuc].overridename : QString());
        }
    }
}

void GeneralMouseUp(int x, int y, MouseButton button)
{
    GameState& g = G();
    if (inputBlocked()) {
        // Mouse-look never outlives the held button.
        g.mm = false;
        return;
    }
    g.ab = GetActiveButton(x, y);

    // In item view, a left click makes the hovered item the picked one (pitem), presses inventory
    // button 0 and rebuilds the list. Any other button crafts pitem with the hovered item when
    // usepitem is set.
    if (g.itemlistmode && !g.showspell && g.iuc != -1) {
        if (button == MouseButton::Left) {
            g.pitem = g.iuc;
            InventoryButtonClick(0);
            SetupItemList();
        } else if (g.usepitem) {
            TryToCraft(g.pitem, g.iuc);
        }
    }
    // In spell view any mouse button toggles the hovered spell and rebuilds the list.
    if (g.itemlistmode && g.showspell && g.iuc != -1) {
        g.pitem = g.iuc;
        ToggleSpell(g.iuc);
        SetupItemList();
    }

    // The button click runs after the list actions, with ab as found at this release.
    ClickGButton(g.ab);
    // Buttons 10 to 15 get no click sound.
    if (g.ab != -1 && !(g.ab >= 10 && g.ab <= 15))
        DoSound(QStringLiteral("snd_btn"));

    g.intren = true;
    // Releasing ends the mouse-look that GeneralMouseDown began.
    g.mm = false;
}

} // namespace mf
