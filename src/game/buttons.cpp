/*
 * Turns clicks on the game's on-screen buttons into game actions, and keeps those buttons laid out
 * and drawn. definebutsets runs once: it fills the button table with sizes, captions, materials
 * and tooltips, and marks which ids belong to the main-menu, game and character-screen sets. Each
 * frame, LayoutButtons derives visibility, centres and captions from the shared GameState and the
 * HUD objects, and RenderButtons then pushes that result into the scene's sprites and texts.
 * GetActiveButton hit-tests a screen point, and ClickGButton filters a click by form, battle and
 * turn state before act runs the action tied to the id. The message form's OK, Cancel and choice
 * handlers also live here, and each one closes the form.
 */
#include "game/buttons.h"

#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "game/appwindows.h"
#include "game/cells.h"
#include "game/charscreen.h"
#include "game/events.h"
#include "game/levelflow.h"
#include "game/savedgame.h"
#include "platform/forms/guard.h"
#include "rules/battle.h"
#include "rules/perks.h"
#include "rules/progress.h"
#include "script/script.h"
#include "ui/battlehud.h"
#include "ui/hud.h"
#include "ui/hudwrite.h"
#include "ui/itemlist.h"
#include "ui/requestform.h"
#include "world/loaderhud.h"

#include <algorithm>

namespace mf {

void RequestFormOk()
{
    GameState& g = G();
    // The form's buttons act only on a form that is on screen.
    if (!g.rqform)
        return;
    try {
        // Cases with no action of their own, such as a plain notice, reach the default branch and
        // only close the form.
        switch (g.rf_case) {
        case rfc_name: {
            // The Enter that confirmed the entry typed a CR: no control
            // character ends up in the name.
            QString name;
            for (QChar c : g.rf_main_text)
                if (c.category() != QChar::Other_Control)
                    name += c;
            // An entry left empty (or blank) keeps the name the sheet shows:
            // every greeting and battle line needs one.
            name = name.trimmed();
            if (!name.isEmpty())
                g.player.name = savedText(name); // as a save carries it
            else if (g.player.name.trimmed().isEmpty())
                g.player.name = DefaultCharacterName();
            // intren is raised here, as in the other actions of this file that change what the
            // character screen shows.
            g.intren = true;
            break;
        }
        // NextLevel runs while the form is still flagged as open; the close at the end of the
        // function follows it.
        case rfc_descend:
            NextLevel();
            break;
        case rfc_altar_angel:
        case rfc_altar_demon:
        case rfc_altar_undead:
            AltarAnswer(g.rf_case);
            break;
        default:
            break;
        }
    } catch (...) {
        // The form closes even when its action fails; the failure is reported
        // by whoever clicked.
        G().rqform = false;
        throw;
    }
    G().rqform = false;
}

// Closes the form without running the action of its case; nothing else in the state changes.
void RequestFormCancel()
{
    GameState& g = G();
    if (!g.rqform)
        return;
    g.rqform = false;
}

// Stores the chosen row k (0..5, from buttons 40..45) in bchoice and closes the form before the
// follow-up script runs, so the close cannot undo anything that script sets on rqform.
void RequestFormChoice(int k)
{
    GameState& g = G();
    if (!g.rqform)
        return;
    g.bchoice = k;
    g.rqform = false;
    // The follow-up script's name comes from a script: only a plain file name
    // inside scripts/ can name one.
    if (!isSafeName(g.afterch))
        return;
    // The script text goes through Memo1 and stays in stext; the relative path is the name the
    // script runs under.
    const QString path = gamePath(QStringLiteral("scripts/") + g.afterch + QStringLiteral(".txt"));
    // A missing follow-up file is not an error: the choice stands and no script runs.
    if (!fileExists(path))
        return;
    Memo1().loadFromFile(path);
    g.stext = Memo1().text();
    runScriptText(g.stext, QStringLiteral("scripts/") + g.afterch + QStringLiteral(".txt"));
}

namespace {

constexpr int firstButton = 0;
// inSet answers false beyond lastDefined, so whenever a mode flag is set, the first layout step
// hides buttons 51 and 52.
constexpr int lastButton = 52;   // objects exist up to here
constexpr int lastDefined = 50;  // ids that have a meaning

// A sprite's box in real pixels.
struct Box {
    real cx = 0, cy = 0, w = 0, h = 0;
    // The edges are derived from the centre, which is what the sprites report; for the fallback
    // panel {280, 380, 510, 700}, left is 25, right 535, top 30.
    real left() const { return cx - w / 2; }
    real right() const { return cx + w / 2; }
    real top() const { return cy - h / 2; }
    real bottom() const { return cy + h / 2; }
};

Box boxOf(const scene::HudSprite* s)
{
    return {real(s->center().x()), real(s->center().y()), real(s->width()), real(s->height())};
}

// The character-screen panel; its declared box when the object is missing.
Box panelBox()
{
    if (const scene::HudSprite* p = hud().csbackground)
        return boxOf(p);
    // Fallback box for when the panel sprite is absent, so button 0 and the right-hand column
    // still get places.
    return {280, 380, 510, 700};
}

// Callers pass ids in firstButton..lastButton; B itself does no bounds check.
gamebutton& B(int id) { return G().gbtnv[id]; }

void place(int id, real x, real y)
{
    // Centres are stored as whole pixels, rounded from the real coordinates by dround.
    B(id).x = dround(x);
    B(id).y = dround(y);
}

QString str(int i) { return G().strarr[i]; }

bool inSet(const DArray<bool, 0, 50>& set, int id) { return id <= lastDefined && set[id]; }

// The bound guards the perks index; outside 0..100 the answer is false.
bool ownsPerk(int p) { return p >= 0 && p <= 100 && G().player.perks[p]; }

// The escape chance shown on button 17, in percent.
int escapeChance()
{
    const GameState& g = G();
    const real ps = g.player.speed;
    const real es = g.enemy.speed;
    // A non-positive enemy speed would divide by zero, so it is settled directly: 100 if the
    // player has any speed, else 0.
    if (es <= 0)
        return ps <= 0 ? 0 : 100;
    int p = dround((ps - es) / es * 100);
    if (g.player.e[1] > 0)
        p = dround(real(p) / 2);
    return std::clamp(p, 0, 100);
}

// Sets only size, caption, material override and tooltip; centres and visibility come from place
// and LayoutButtons.
void define(int id, int w, int h, const QString& caption, const QString& mat, const QString& tooltip)
{
    gamebutton& b = B(id);
    b.w = w;
    b.h = h;
    b.caption = caption;
    b.matoverride = mat;
    b.tooltip = tooltip;
}

// Opens the OK-only form with case rfc_name; RequestFormOk takes the entry from rf_main_text when
// it is confirmed.
void showNameForm() { ShowRequestForm(str(89), QString(), rft_ok, rfc_name, rfp_centre, QString()); }

// Steps forward and wraps to 0 when it passes 100 or lands on a perk that is not enabled, so the
// walk restarts at the first disabled slot instead of skipping it. Example: currperk 4 with perk 5
// disabled goes to 0.
void nextPerk()
{
    GameState& g = G();
    ++g.currperk;
    if (g.currperk > 100 || g.currperk < 0 || !g.bperks[g.currperk].enabled)
        g.currperk = 0;
}

// Steps back, first pulling a value above 100 down to 100; going below 0 wraps to the highest
// enabled perk, or to 0 if none is enabled. Unlike nextPerk, a backward step onto a disabled perk
// keeps it.
void prevPerk()
{
    GameState& g = G();
    --g.currperk;
    if (g.currperk > 100)
        g.currperk = 100;
    if (g.currperk >= 0)
        return;
    g.currperk = 0;
    for (int p = 100; p >= 0; --p)
        if (g.bperks[p].enabled) {
            g.currperk = p;
            return;
        }
}

// Buys the current perk when a point is left, the perk is not owned and checkperkrq passes: the
// point is spent, and an addcard other than -1 is added through AddNewCard. Unmet requirements
// show a notice form, no points shows a message box, and an owned perk only triggers the redraw.
void takePerk()
{
    GameState& g = G();
    const int cp = g.currperk;
    if (cp < 0 || cp > 100)
        return;
    const bool owned = g.player.perks[cp];
    if (g.perkpoints > 0 && !owned) {
        const bool met = checkperkrq(cp);
        if (met) {
            g.player.perks[cp] = true;
            --g.perkpoints;
            const int card = g.bperks[cp].addcard;
            if (card != -1)
                AddNewCard(true, card);
        } else {
            ShowRequestForm(str(183), str(175), rft_ok, rfc_notice, rfp_centre, QString());
        }
    } else if (!owned) {
        forms::showMessage(str(171));
    }
    g.intren = true;
}

// Cycles a look index through the current sex's count, wrapping to 0 after count - 1. Example:
// maxhairm 3 for sex 0 gives 0, 1, 2, 0.
void nextLook(int32_t& value, int maxMale, int maxFemale)
{
    const int limit = (G().player.sex == 0 ? maxMale : maxFemale) - 1;
    ++value;
    if (value > limit)
        value = 0;
}

// Leaves the character screen for the item list; showspell is set before SetupItemList fills it.
void openList(bool spells)
{
    GameState& g = G();
    g.showspell = spells;
    SetupItemList();
    g.itemlistmode = true;
    g.invmode = false;
}

// The one dispatcher from a button id to its action; ClickGButton has already filtered the id by
// form and battle state. Button 27 and ids with no case do nothing.
void act(int id)
{
    GameState& g = G();
    switch (id) {
    // After OpenUI, a character still in creation starts a new game, and in battle outside the
    // character screen the battle view is rebuilt for enemy eno.
    case 0:
        OpenUI();
        if (g.chargen)
            StartNewGame();
        if (g.btlmode && !g.invmode)
            VisualizeBattle(int(g.eno));
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        // Buttons 1..4 spend one bonus point on bstr, bint, bspd or bend, in that order of the
        // pointer table.
        if (g.player.bonuspoints > 0) {
            --g.player.bonuspoints;
            int32_t* attr[] = {&g.player.bstr, &g.player.bint, &g.player.bspd, &g.player.bend};
            ++*attr[id - 1];
            g.intren = true;
        }
        break;
    case 5:
        // Search and use act on the cell ahead: the player's cell plus the facing step cdx, cdy.
        PlayerSearch(g.plx + g.cdx, g.ply + g.cdy);
        break;
    case 6:
        ActivateCell(g.plx + g.cdx, g.ply + g.cdy);
        break;
    case 7:
        OpenUI();
        break;
    case 8:
        nextPerk();
        g.intren = true;
        break;
    case 9:
        prevPerk();
        g.intren = true;
        break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        // Hand cards 10..15 play hand slots 0..5.
        PlayerDrawCard(id - 10);
        break;
    case 16:
        SkipTurn();
        break;
    case 17:
        // After an escape attempt the turn counter advances, unless the attempt set keepturn,
        // which is consumed here instead.
        TryToEscape();
        if (g.keepturn)
            g.keepturn = false;
        else
            ++g.turn;
        break;
    case 18:
        takePerk();
        break;
    case 19:
        g.showperks = !g.showperks;
        g.intren = true;
        break;
    case 20:
        // Opens the character screen in creation mode with the menu off. gmmode is set too, so the
        // game set applies once invmode is cleared, since the last mode applied wins in layout.
        g.gmmode = true;
        g.chargen = true;
        g.invmode = true;
        g.intren = true;
        g.mmmode = false;
        ResetStats();
        showNameForm();
        break;
    case 21:
        LoadGame();
        break;
    case 22:
        callSeam(appWindows().quit);
        break;
    case 23:
    case 24:
        // Buttons 23 and 24 set sex to 0 or 1 and reset face, hair and cloth, because the look
        // counts differ by sex.
        g.player.sex = id - 23;
        g.player.face = 0;
        g.player.hair = 0;
        g.player.cloth = 0;
        g.intren = true;
        break;
    case 25:
        nextLook(g.player.hair, g.maxhairm, g.maxhairf);
        g.intren = true;
        break;
    case 26:
        nextLook(g.player.face, g.maxheadsm, g.maxheadsf);
        g.intren = true;
        break;
    case 27:
        break;
    case 28:
        // In hardcore mode this button refuses to save and shows a notice.
        if (g.hardcore)
            ShowRequestForm(str(305), str(306), rft_ok, rfc_notice, rfp_centre, QString());
        else
            SaveGame();
        break;
    case 29:
        openList(false);
        break;
    case 30: {
        // Pages through the spells of whoever the sheet shows; the material follows the new id, so
        // spell 7 gives card_7_ plus the state digit RenderButtons appends.
        const character& who = g.showenemy ? g.enemy : g.player;
        g.spelltosee = FindNextSpell(g.spelltosee, who);
        B(30).matoverride = "card_" + QString::number(g.spelltosee) + "_";
        g.intren = true;
        break;
    }
    case 31:
        g.showenemy = true;
        OpenUI();
        break;
    case 32:
        callSeam(appWindows().showSettings);
        break;
    case 33:
    // The arrows 33 and 35 pass -1 and +1 to InventoryButtonClick and clear usepitem; the middle
    // button 34 passes 0 and leaves usepitem as it is.
    case 35:
        InventoryButtonClick(id - 34);
        g.usepitem = false;
        g.intren = true;
        break;
    case 34:
        InventoryButtonClick(0);
        break;
    case 36:
        callSeam(appWindows().showMapEditor);
        break;
    case 37:
        showNameForm();
        break;
    case 38:
    case 39:
        // Item-list pages wrap within 0..9: back from 0 goes to 9, forward from 9 goes to 0.
        g.ilpage += id == 38 ? -1 : 1;
        if (g.ilpage < 0)
            g.ilpage = 9;
        else if (g.ilpage > 9)
            g.ilpage = 0;
        SetupItemList();
        break;
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
        // Choice buttons 40..45 pick rows 0..5.
        RequestFormChoice(id - 40);
        break;
    case 46:
        ToggleSpell(int(g.spelltosee));
        break;
    case 47:
        openList(true);
        break;
    case 48:
        RequestFormOk();
        break;
    case 49:
        RequestFormCancel();
        break;
    case 50:
        // Closing the item list returns to the character screen.
        g.itemlistmode = false;
        g.invmode = true;
        g.intren = true;
        break;
    default:
        break;
    }
}

// The message form's own buttons: the six choices, OK and Cancel.
bool isFormButton(int id) { return (id >= 40 && id <= 45) || id == 48 || id == 49; }

// Puts the button's look back to normal however the action ends.
struct StateReset {
    int id;
    ~StateReset()
    {
        if (id >= firstButton && id <= lastButton)
            B(id).state = 0;
    }
};

} // namespace

// Clears the three mode sets, defines each button from 0 to 50, fills the sets, and places the
// buttons whose centres do not depend on the frame; LayoutButtons places the rest each frame.
void definebutsets()
{
    GameState& g = G();
    for (int i = 0; i <= lastDefined; ++i) {
        g.mmbutset[i] = false;
        g.gmbutset[i] = false;
        g.imbutset[i] = false;
    }

    const QString none;
    define(0, 90, 25, str(0), none, none);
    for (int id = 1; id <= 4; ++id)
        define(id, 25, 25, "+", none, str(262));
    define(5, 32, 32, none, "search_", str(263));
    define(6, 32, 32, none, "use_", str(264));
    define(7, 32, 32, none, "oui_", str(265));
    define(8, 20, 20, ">", none, none);
    define(9, 20, 20, "<", none, none);
    // The hand-card size follows the setting as it stood at start-up.
    for (int id = 10; id <= 15; ++id)
        define(id, 140 + g.cardmod, 220 + g.cardmod, none, none, none);
    define(16, 120, 30, str(62), none, str(299));
    define(17, 120, 30, str(127), none, str(272));
    define(18, 120, 20, str(117), none, none);
    define(19, 135, 25, str(174), none, str(280));
    define(20, 250, 35, str(2), none, none);
    define(21, 200, 30, str(3), none, none);
    define(22, 200, 30, str(4), none, none);
    define(23, 100, 100, none, "male_", str(274));
    define(24, 100, 100, none, "female_", str(273));
    define(25, 60, 25, str(5), none, str(275));
    define(26, 60, 25, str(6), none, str(276));
    define(27, 60, 25, str(7), none, none);
    define(28, 32, 32, none, "save_", str(266));
    define(29, 135, 25, str(191), none, str(278));
    define(30, 120, 200, none, "card_" + QString::number(g.spelltosee) + "_", none);
    define(31, 120, 30, str(8), none, str(277));
    define(32, 200, 30, str(108), none, none);
    define(33, 25, 25, "<", none, none);
    define(34, 75, 25, str(117), none, none);
    define(35, 25, 25, ">", none, none);
    // Entry 122 is a settings label; the editor button has its own entry.
    define(36, 200, 30, str(338), none, none);
    define(37, 25, 25, str(145), none, none);
    define(38, 25, 25, "<", none, none);
    define(39, 25, 25, ">", none, none);
    for (int id = 40; id <= 45; ++id)
        define(id, 600, 55, "-", none, none);
    define(46, 90, 20, str(167), none, none);
    define(47, 135, 25, str(209), none, str(279));
    define(48, 140, 35, str(90), none, none);
    define(49, 140, 35, str(1), none, none);
    define(50, 25, 25, "X", none, none);

    // The character screen (imbutset), game view (gmbutset) and main menu (mmbutset) sets. The
    // battle, perk, item-list, look and form buttons are in none of them and get their visibility
    // from the later layout steps.
    for (int id : {0, 1, 2, 3, 4, 19, 29, 30, 33, 34, 35, 37})
        g.imbutset[id] = true;
    for (int id : {5, 6, 7, 28})
        g.gmbutset[id] = true;
    for (int id : {20, 21, 22, 32, 36})
        g.mmbutset[id] = true;

    const Box p = panelBox();
    // Button 0 sits 50 px in from the panel's right edge and 25 below its top; with the fallback
    // panel that is (485, 55).
    place(0, p.right() - 50, p.top() + 25);
    place(1, 300, 100);
    place(2, 300, 130);
    place(3, 300, 160);
    place(4, 300, 190);
    place(5, 20, 20);
    place(6, 60, 20);
    place(7, 100, 20);
    place(28, 140, 20);
}

// Each box is centred on the button's x, y and reaches half its w, h either way. Example: a 90×25
// button at (485, 55) takes x 440..530 and y 42.5..67.5.
int GetActiveButton(int sx, int sy)
{
    const real x = sx, y = sy;
    int found = -1;
    for (int id = firstButton; id <= lastButton; ++id) {
        const gamebutton& b = B(id);
        if (!b.visible)
            continue;
        const real hw = real(b.w) / 2, hh = real(b.h) / 2;
        if (b.x - hw <= x && x <= b.x + hw && b.y - hh <= y && y <= b.y + hh)
            found = id;
    }
    return found;
}

void LayoutButtons()
{
    GameState& g = G();
    Hud& u = hud();
    const real W = g.scrn.Width, H = g.scrn.Height;

    // 1. Mode sets: the last mode applied wins.
    for (int id = firstButton; id <= lastButton; ++id) {
        // With no mode flag set, the visibility from the previous frame stays as it was.
        if (g.mmmode)
            B(id).visible = inSet(g.mmbutset, id);
        if (g.gmmode)
            B(id).visible = inSet(g.gmbutset, id);
        if (g.invmode)
            B(id).visible = inSet(g.imbutset, id);
    }

    // 2. The perk panel's and the item list's own buttons.
    const bool perkPanel = u.csperkbg && u.csperkbg->visible();
    const bool itemList = u.inventory && u.inventory->visible();
    // These follow the visibility of their HUD objects, not the game flags.
    for (int id : {8, 9, 18})
        B(id).visible = perkPanel;
    for (int id : {38, 39, 50})
        B(id).visible = itemList;

    // 3.
    if (perkPanel) {
        // Perk arrows and the take button line the panel's bottom edge 25 px in; the take caption
        // switches once the current perk is owned, and button 19 shows perkpoints, e.g. "… (2)".
        const Box q = boxOf(u.csperkbg);
        place(8, q.right() - 25, q.bottom() - 25);
        place(9, q.left() + 25, q.bottom() - 25);
        place(18, q.cx, q.bottom() - 25);
        B(18).caption = str(ownsPerk(g.currperk) ? 176 : 117);
        B(19).caption = str(174) + " (" + QString::number(g.perkpoints) + ")";
    }

    // 4.
    const bool canRaise = g.invmode && !g.showenemy && g.player.bonuspoints > 0;
    for (int id = 1; id <= 4; ++id)
        B(id).visible = canRaise;

    // 5.
    if (itemList && loaderHud().itemlistbg) {
        // The page arrows go to the list's bottom corners and the close button to its top-right
        // corner, each 25 px in.
        const Box l = boxOf(loaderHud().itemlistbg);
        place(38, l.left() + 25, l.bottom() - 25);
        place(39, l.right() - 25, l.bottom() - 25);
        place(50, l.right() - 25, l.top() + 25);
    }

    // 6. The main menu follows the drawing area's centre.
    if (g.mmmode) {
        // The column runs 40 px apart from H/2 - 40; at 800×600, buttons 20, 21, 32, 36 and 22
        // centre at x 400 and y 260, 300, 340, 380, 420.
        place(20, W / 2, H / 2 - 40);
        place(21, W / 2, H / 2);
        place(32, W / 2, H / 2 + 40);
        place(36, W / 2, H / 2 + 80);
        place(22, W / 2, H / 2 + 120);
        if (u.titlecard)
            u.titlecard->setCenter(dround(W / 2), dround(real(u.titlecard->height()) / 2 + 5));
    }

    // 7. The character screen stays at its panel's fixed place.
    if (g.invmode) {
        const Box p = panelBox();
        B(37).visible = g.chargen;
        // The rename button sits at the panel's left edge, level with the name text, or at y 0
        // when there is no name object.
        place(37, p.left(), u.char_name ? real(u.char_name->position().y()) : 0);

        const Box b = u.bpart[1] ? boxOf(u.bpart[1]) : Box{};
        B(23).visible = g.chargen;
        // The sex buttons are 100×100, so offsets of 50 + 5 put them side by side with a 10 px
        // gap, centred on bpart[1] with their bottoms 5 px above its bottom.
        place(23, b.cx - 50 - 5, b.bottom() - 50 - 5);
        B(24).visible = g.chargen;
        place(24, b.cx + 50 + 5, b.bottom() - 50 - 5);
        // Hair, face and the hidden 27 stack 100 px left of button 23, 30 px apart; they read
        // B(23) after it is placed, so this order matters.
        const real lx = real(B(23).x) - 50 - 30 - 20;
        B(25).visible = g.chargen;
        place(25, lx, real(B(23).y) - 25 - 5);
        B(26).visible = g.chargen;
        place(26, lx, B(23).y);
        B(27).visible = false;
        place(27, lx, real(B(23).y) + 25 + 5);

        for (int id : {33, 34, 35, 46})
            B(id).visible = false;
        // The range check guards the spellen index; button 46 shows one of two captions, depending
        // on player.spellen for the spell on view.
        const bool inDeck = g.spelltosee >= 0 && g.spelltosee <= 1000 && g.player.spellen[g.spelltosee];
        B(46).caption = str(inDeck ? 168 : 167);

        // rightColumn keeps a button's right edge 20 px in from the panel's. Example: a 135-wide
        // button with the fallback panel centres at 535 - 67.5 - 20 = 447.5 before place rounds
        // it.
        auto rightColumn = [&](int id) { return p.right() - real(B(id).w) / 2 - 20; };
        B(29).visible = !g.showenemy && !g.chargen;
        // The column stacks around the panel centre: 47 or 30 at cy, 29 one height plus 5 below,
        // 19 two heights plus 10 below.
        place(29, rightColumn(29), p.cy + B(29).h + 5);
        B(47).visible = !g.showenemy && !g.chargen;
        place(47, rightColumn(47), p.cy);
        B(30).visible = g.showenemy;
        place(30, rightColumn(30), p.cy);
        B(19).visible = !g.showenemy;
        place(19, rightColumn(19), p.cy + 2 * B(19).h + 10);

        // The active-item sprite and its name show only on the player's sheet.
        show(u.aitem, !g.showenemy);
        show(u.aitem_name, !g.showenemy);
    }

    // 8. The message form's buttons.
    if (g.rqform) {
        // Without a form object, the form counts as an empty box at the screen centre, so its
        // buttons still land near the middle.
        const Box f = u.reqform ? boxOf(u.reqform) : Box{W / 2, H / 2, 0, 0};
        if (g.rf_case == rfc_choice) {
            B(48).visible = false;
            B(49).visible = false;
            for (int k = 0; k <= 5; ++k) {
                // Choice rows stack 60 px apart, the first 60 px under the form's bottom; a row
                // whose caption is still "-", as definebutsets leaves it, stays hidden.
                place(40 + k, W / 2, f.bottom() + 60 * (k + 1));
                B(40 + k).visible = B(40 + k).caption != "-";
            }
        } else {
            B(48).visible = true;
            // OK and Cancel are 140 wide, so 70 + 5 keeps each 5 px in from the form's right and
            // left edge, 5 px below its bottom; Cancel hides on OK-only forms.
            place(48, f.right() - 70 - 5, f.bottom() + 5);
            place(49, f.left() + 70 + 5, f.bottom() + 5);
            B(49).visible = g.rf_type != rft_ok;
        }
    } else {
        for (int id : {40, 41, 42, 43, 44, 45, 48, 49})
            B(id).visible = false;
    }

    // 9. The battle display.
    if (g.btlmode) {
        // The six cards spread around the centre with gaps of 20, 30, 20, 30, 20 px. Example:
        // width 140 at W 1280 puts them at x 230, 390, 560, 720, 890, 1050, each bottom 10 px
        // above the screen's.
        const int c = B(10).w, hh = B(10).h;
        const real wc = dround(W / 2);
        const real c2 = dround(real(c) / 2);
        const real xs[6] = {wc - c2 - 2 * c - 60, wc - c2 - c - 40, wc - c2 - 10,
                            wc + c2 + 10,         wc + c2 + c + 40, wc + c2 + 2 * c + 60};
        const bool handShown = !g.invmode && !g.itemlistmode && !g.mmmode && !g.cimx1 && !g.cimx2;
        for (int k = 0; k <= 5; ++k) {
            const int id = 10 + k;
            B(id).visible = handShown;
            place(id, xs[k], H - hh - 10);
            B(id).matoverride = "card_" + QString::number(g.player.hand[k]) + "_";
        }

        B(16).visible = handShown;
        B(16).x = B(15).x;
        // Skip sits under card 15; a 220-high card puts it 110 + 20 = 130 px below that card's
        // centre.
        B(16).y = B(15).y + dround(real(hh) / 2 + 5 + 15);
        // The skip caption and tooltip switch when player speed is at least 35 and no skip has
        // been taken.
        const bool freeShuffle = g.player.speed >= 35 && !g.skipped;
        B(16).caption = str(freeShuffle ? 206 : 62);
        B(16).tooltip = str(freeShuffle ? 300 : 299);

        B(31).visible = !g.invmode && !g.itemlistmode && !g.mmmode;
        // Button 31 sits 35 px below skip, and 17 sits left of 31 by its 120 px width plus 5.
        B(31).x = B(16).x;
        B(31).y = B(16).y + 30 + 5;

        B(30).matoverride = "card_" + QString::number(g.spelltosee) + "_";

        B(17).visible = !g.invmode && !g.itemlistmode;
        B(17).x = B(31).x - 120 - 5;
        B(17).y = B(31).y;
        // The escape caption carries the chance, e.g. "(25%)".
        B(17).caption = str(127) + " (" + QString::number(escapeChance()) + "%)";
    }
}

// The hovered button ab goes from state 0 to 1 and keeps any higher state; every other button
// drops to 0. The material is the override or but_ plus the state digit, and it is set on the
// sprite only when it differs from the name cached in matname.
void RenderButtons()
{
    GameState& g = G();
    Hud& u = hud();
    for (int id = firstButton; id <= lastButton; ++id) {
        gamebutton& b = B(id);
        if (id == g.ab) {
            if (b.state == 0)
                b.state = 1;
        } else {
            b.state = 0;
        }
        scene::HudSprite* s = u.gbtn[id];
        scene::HudText* t = u.gbtnt[id];
        if (!b.visible) {
            show(s, false);
            show(t, false);
            continue;
        }
        const QString mat = (b.matoverride.isEmpty() ? QStringLiteral("but_") : b.matoverride) +
                            QString::number(b.state);
        if (s) {
            if (mat != b.matname) {
                s->setMaterialName(mat);
                b.matname = mat;
            }
            s->setCenter(b.x, b.y);
            s->setSize(b.w, b.h);
            show(s, true);
        }
        if (t) {
            const real w = b.w, h = b.h;
            // The caption starts 5% of the size in from the top-left corner; a 200×30 button at
            // (400, 300) puts it at (310, 286.5).
            t->setPosition(double(b.x - w / 2 + 0.05L * w), double(b.y - h / 2 + 0.05L * h));
            t->setText(b.caption);
            show(t, true);
        }
    }
}

void ClickGButton(int id)
{
    // -1 is what GetActiveButton returns when no button is under the point.
    if (id == -1)
        return;
    // Made before the checks, so even an ignored click on a valid object, including 51 and 52,
    // gets its look reset.
    const StateReset reset{id};
    if (id < firstButton || id > lastDefined)
        return;
    // A form on screen takes the clicks; its own buttons act only while it is
    // up, so a second click on a form already closed does nothing.
    if (G().rqform && !isFormButton(id))
        return;
    if (!G().rqform && isFormButton(id))
        return;
    // The hand cards and skip act only on the player's turn with no card in flight.
    if (id >= 10 && id <= 16 && !(G().btlmode && G().turn == 0 && !G().cimx1 && !G().cimx2))
        return;
    act(id);
}

} // namespace mf
