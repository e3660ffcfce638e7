/*
 * Builds, clears and fills the interface layer tree held in the single Hud record that hud()
 * returns. buildInterfaceObjects first detaches any earlier handles. It then creates layers and
 * named objects in drawing order through Maker, hands three layers to the material loader, shares
 * the message form and item list with the world scene, and makes the load screen it owns.
 * detachInterfaceObjects undoes those links and clears every handle. prepareuiobjects needs a
 * built tree and adds the numbered sets and button records. FormResize recomputes the resting
 * points of the used-card flights.
 */
#include "ui/hud.h"

#include "core/gamestate.h"
#include "core/random.h"
#include "ui/loadscreen.h"
#include "world/levelscene.h"
#include "world/loaderhud.h"

#include <memory>

namespace mf {

namespace {

using scene::HudFont;
using scene::HudSprite;
using scene::HudText;

// The load screen draws through these once the objects exist.
std::unique_ptr<SceneLoadScreen>& ownedLoadScreen()
{
    // Owns the load screen; setLoadScreenObjects is only given the raw pointer, so this owner must
    // outlive that registration.
    static std::unique_ptr<SceneLoadScreen> p;
    return p;
}

// Each helper creates the object under parent in the held scene, names it and sets its visibility;
// layers default to visible, sprites and texts to hidden.
struct Maker {
    scene::Scene& sc;

    scene::Dummy* layer(scene::Object* parent, const char* name, bool visible = true) const
    {
        auto* d = sc.create<scene::Dummy>(parent);
        d->setName(QLatin1String(name));
        d->setVisible(visible);
        return d;
    }
    // Objects that a later layout step places and shows start hidden, so
    // nothing stray appears before it runs.
    HudSprite* sprite(scene::Object* parent, const char* name, bool visible = false) const
    {
        auto* s = sc.create<HudSprite>(parent);
        s->setName(QLatin1String(name));
        s->setVisible(visible);
        return s;
    }
    // Same as the plain sprite, then sizes it.
    HudSprite* sprite(scene::Object* parent, const char* name, float w, float h, bool visible = false) const
    {
        HudSprite* s = sprite(parent, name, visible);
        s->setSize(w, h);
        return s;
    }
    HudText* text(scene::Object* parent, const char* name, HudFont font, bool visible = false) const
    {
        auto* t = sc.create<HudText>(parent);
        t->setName(QLatin1String(name));
        t->setFont(font);
        t->setVisible(visible);
        return t;
    }
};

// Buttons that belong to the message form or to the item list.
scene::Object* buttonLayer(int id, bool caption)
{
    Hud& h = hud();
    if (id == 48 || id == 49)
        return caption ? h.dcrff : h.dcrf;
    if (id == 38 || id == 39 || id == 50)
        return caption ? h.inventoryf2 : h.inventoryf1;
    return caption ? h.dcuifront : h.dcuimiddle;
}

// A null handle is skipped. If the scene's free throws, the handle is nulled; either way the
// callers overwrite it right after.
template <typename T>
void freeHandle(T*& handle)
{
    if (!handle)
        return;
    try {
        hud().scene->free(handle);
    } catch (...) {
        handle = nullptr;
    }
}

} // namespace

Hud& hud()
{
    // One record for the whole program, shared by every layout step.
    static Hud h;
    return h;
}

void buildInterfaceObjects(scene::Scene& sc)
{
    // Detaching first drops the previous scene's load screen and world links before any handle is
    // replaced, so building twice is allowed.
    detachInterfaceObjects();
    Hud& h = hud();
    h.scene = &sc;
    const GameState& g = G();
    const Maker m{sc};
    scene::Object* root = sc.root();

    // The camera heads the tree, the 3D world follows it, the interface comes last.
    if (scene::Camera* cam = worldScene().mcam; cam && cam->parent() == root)
        cam->moveFirst();

    // Layer visibility starts from the current modes: dcmenu from mmmode, the two character-screen
    // layers from invmode and inventory from itemlistmode.
    h.dcmenu = m.layer(root, "dcmenu", g.mmmode);
    h.titlecard = m.sprite(h.dcmenu, "titlecard", true);

    // The character screen keeps its declared place whatever the window's size.
    h.dccharscreen = m.layer(root, "dccharscreen", g.invmode);
    h.charpic = m.sprite(h.dccharscreen, "charpic", 400, 550);
    h.csbackground = m.sprite(h.dccharscreen, "csbackground", 510, 700, true);
    // Fixed coordinates, not derived from the screen size.
    h.csbackground->setCenter(280, 380);
    for (int i = 1; i <= 9; ++i) {
        // Made without Maker, so only the name is set here.
        h.bpart[i] = sc.create<HudSprite>(h.dccharscreen);
        h.bpart[i]->setName(QStringLiteral("bpart%1").arg(i));
    }
    h.dcperkicon = m.layer(h.dccharscreen, "dcperkicon");

    h.dctextdummy = m.layer(root, "dctextdummy", g.invmode);
    h.csperkbg = m.sprite(h.dctextdummy, "csperkbg");
    h.char_magic = m.text(h.dctextdummy, "char_magic", HudFont::Large, true);
    h.char_armor = m.text(h.dctextdummy, "char_armor", HudFont::Large, true);
    h.char_bow = m.text(h.dctextdummy, "char_bow", HudFont::Large, true);
    h.char_sword = m.text(h.dctextdummy, "char_sword", HudFont::Large, true);
    h.char_endurence = m.text(h.dctextdummy, "char_endurence", HudFont::Large, true);
    h.char_speed = m.text(h.dctextdummy, "char_speed", HudFont::Large, true);
    h.char_intelligence = m.text(h.dctextdummy, "char_intelligence", HudFont::Large, true);
    h.char_strength = m.text(h.dctextdummy, "char_strength", HudFont::Large, true);
    h.char_name = m.text(h.dctextdummy, "char_name", HudFont::Large, true);
    h.char_name->setPosition(0, 40);
    h.char_xp = m.text(h.dctextdummy, "char_xp", HudFont::Large, true);
    for (int i = 1; i <= 4; ++i) {
        h.icon[i] = sc.create<HudSprite>(h.dctextdummy);
        h.icon[i]->setName(QStringLiteral("icon%1").arg(i));
    }
    h.char_bp = m.text(h.dctextdummy, "char_bp", HudFont::Large, true);
    for (int i = 5; i <= 8; ++i) {
        h.icon[i] = sc.create<HudSprite>(h.dctextdummy);
        h.icon[i]->setName(QStringLiteral("icon%1").arg(i));
    }
    h.aitem = m.sprite(h.dctextdummy, "aitem");
    h.aitem_name = m.text(h.dctextdummy, "aitem_name", HudFont::Small);
    h.spellbook_txt = m.text(h.dctextdummy, "spellbook_txt", HudFont::Large);
    h.char_effects = m.text(h.dctextdummy, "char_effects", HudFont::Large, true);

    h.dcui = m.layer(root, "dcui");

    h.dcuibg0 = m.layer(h.dcui, "dcuibg0");
    h.trbg = m.sprite(h.dcuibg0, "trbg");
    h.corner_tl = m.sprite(h.dcuibg0, "corner_tl", 170, 90);
    h.corner_tr = m.sprite(h.dcuibg0, "corner_tr", 270, 90);
    h.corner_bl = m.sprite(h.dcuibg0, "corner_bl", 230, 250);

    h.dcuibg = m.layer(h.dcui, "dcuibg");
    h.monster_img = m.sprite(h.dcuibg, "monster_img");
    h.key_silver = m.sprite(h.dcuibg, "key_silver", 32, 32);
    h.key_gold = m.sprite(h.dcuibg, "key_gold", 32, 32);
    h.key_silver_no = m.text(h.dcuibg, "key_silver_no", HudFont::Small);
    h.key_gold_no = m.text(h.dcuibg, "key_gold_no", HudFont::Small);
    h.monster_ico = m.sprite(h.dcuibg, "monster_ico", 32, 32);
    h.monster_ico_no = m.text(h.dcuibg, "monster_ico_no", HudFont::Small);
    h.PL_HPMP = m.text(h.dcuibg, "PL_HPMP", HudFont::Small);
    h.aitem_ui = m.sprite(h.dcuibg, "aitem_ui");
    h.xpbar_bg = m.sprite(h.dcuibg, "xpbar_bg");

    h.dcuibg2 = m.layer(h.dcui, "dcuibg2");
    h.pl_hpbar_bg = m.sprite(h.dcuibg2, "pl_hpbar_bg");
    h.pl_mpbar_bg = m.sprite(h.dcuibg2, "pl_mpbar_bg");
    h.monster_hpbar_bg = m.sprite(h.dcuibg2, "monster_hpbar_bg");

    h.dcuimiddle = m.layer(h.dcui, "dcuimiddle");
    // The perk panel's layer follows the panel, which starts hidden.
    h.dcperked = m.layer(h.dcuimiddle, "dcperked", false);
    h.perkimage = sc.create<HudSprite>(h.dcperked);
    h.perkimage->setName(QStringLiteral("perkimage"));
    h.perk_name = m.text(h.dcperked, "perk_name", HudFont::Large, true);
    h.perkdesc = m.text(h.dcperked, "perkdesc", HudFont::Small, true);
    h.perkdesc2 = m.text(h.dcperked, "perkdesc2", HudFont::Small, true);
    h.monster_name = m.text(h.dcuimiddle, "monster_name", HudFont::Large);
    h.player_hp = m.text(h.dcuimiddle, "player_hp", HudFont::Small);
    h.player_mp = m.text(h.dcuimiddle, "player_mp", HudFont::Small);
    h.battle_message = m.text(h.dcuimiddle, "battle_message", HudFont::Small);
    h.xpbar = m.sprite(h.dcuimiddle, "xpbar");
    h.minimap = m.sprite(h.dcuimiddle, "minimap");
    h.pl_hpbar = m.sprite(h.dcuimiddle, "pl_hpbar");
    h.pl_mpbar = m.sprite(h.dcuimiddle, "pl_mpbar");
    h.monster_hpbar = m.sprite(h.dcuimiddle, "monster_hpbar");
    h.invitmdesc = m.sprite(h.dcuimiddle, "invitmdesc");

    h.dcuifront = m.layer(h.dcui, "dcuifront");
    // A resize puts the card flights' points by these sizes before any battle.
    h.usedcard = m.sprite(h.dcuifront, "usedcard", 140, 220);
    h.usedcard2 = m.sprite(h.dcuifront, "usedcard2", 140, 220);

    h.dcrfdark = m.layer(h.dcui, "dcrfdark");
    h.reqform_dark = m.sprite(h.dcrfdark, "reqform_dark");
    // The dark cover reuses the trbg material.
    h.reqform_dark->setMaterialName(QStringLiteral("trbg"));
    h.dcrfb = m.layer(h.dcui, "dcrfb");
    h.reqform = m.sprite(h.dcrfb, "reqform");
    h.dcrf = m.layer(h.dcui, "dcrf");
    h.rf_title = m.text(h.dcrf, "rf_title", HudFont::Large);
    h.rf_text = m.text(h.dcrf, "rf_text", HudFont::Small);
    h.dcrff = m.layer(h.dcui, "dcrff");
    h.spellfound = m.sprite(h.dcrff, "spellfound");

    h.inventory = m.layer(h.dcui, "inventory", g.itemlistmode);
    h.inventoryf1 = m.layer(h.inventory, "inventoryf1");
    h.inventoryf2 = m.layer(h.inventory, "inventoryf2");
    h.invitmdesctxt = m.text(h.inventory, "invitmdesctxt", HudFont::Small);
    h.invitmimage = m.sprite(h.inventory, "invitmimage", 200, 200);

    // The tooltip and load layers start hidden; the objects inside them are made visible, so
    // showing the layer alone reveals them.
    h.dctooltip = m.layer(h.dcui, "dctooltip", false);
    h.dcttb = m.layer(h.dctooltip, "dcttb");
    h.tooltipbg = m.sprite(h.dcttb, "tooltipbg");
    h.dcttf = m.layer(h.dctooltip, "dcttf");
    h.tooltiptxt = m.text(h.dcttf, "tooltiptxt", HudFont::Small);

    h.dcload = m.layer(h.dcui, "dcload", false);
    h.dcloadb = m.layer(h.dcload, "dcloadb");
    h.loadscr_b = m.sprite(h.dcloadb, "loadscr_b", true);
    h.dcloadf = m.layer(h.dcload, "dcloadf");
    h.loadscr_f = m.sprite(h.dcloadf, "loadscr_f", true);
    h.dcloadt = m.layer(h.dcload, "dcloadt");
    h.loadtxt = m.text(h.dcloadt, "loadtxt", HudFont::Large, true);

    // The start-up loader adds its objects under these layers, after ours.
    bindMaterialLoader(sc, h.inventory, h.dcuimiddle, h.dcuifront);

    WorldScene& w = worldScene();
    // The world scene holds the same pointers; detachInterfaceObjects clears them only while
    // reqform still matches.
    w.reqform = h.reqform;
    w.reqform_dark = h.reqform_dark;
    w.inventory = h.inventory;

    // Made after all its objects exist; the previous one was already reset by
    // detachInterfaceObjects.
    ownedLoadScreen() = std::make_unique<SceneLoadScreen>(h.dcload, h.loadscr_b, h.loadscr_f, h.loadtxt);
    setLoadScreenObjects(ownedLoadScreen().get());
}

void detachInterfaceObjects()
{
    // Unregisters only if the registered load screen is the one owned here, leaving any other
    // registration alone.
    if (loadScreenObjects() == ownedLoadScreen().get())
        setLoadScreenObjects(nullptr);
    ownedLoadScreen().reset();
    WorldScene& w = worldScene();
    if (w.reqform == hud().reqform) {
        w.reqform = nullptr;
        w.reqform_dark = nullptr;
        w.inventory = nullptr;
    }
    // Assigning a fresh Hud nulls every handle and the scene pointer; the objects themselves are
    // not freed here.
    hud() = Hud{};
    unbindMaterialLoader();
}

void prepareuiobjects()
{
    Hud& h = hud();
    GameState& g = G();
    // Before buildInterfaceObjects there is no scene and nothing is made.
    if (!h.scene)
        return;
    scene::Scene& sc = *h.scene;

    // Each of the 53 ids gets a hidden sprite and a hidden caption text on its layer, and its
    // record is reset to zero position and size, no caption, state 0, hidden, with material
    // "none".
    for (int id = 0; id <= 52; ++id) {
        h.gbtn[id] = sc.create<HudSprite>(buttonLayer(id, false));
        h.gbtn[id]->setVisible(false);
        h.gbtnt[id] = sc.create<HudText>(buttonLayer(id, true));
        h.gbtnt[id]->setFont(HudFont::Small);
        h.gbtnt[id]->setVisible(false);
        gamebutton& b = g.gbtnv[id];
        b.x = 0;
        b.y = 0;
        b.w = 0;
        b.h = 0;
        b.caption.clear();
        b.state = 0;
        b.visible = false;
        b.matname = QStringLiteral("none");
        b.matoverride.clear();
    }

    for (int i = 0; i <= 5; ++i) {
        h.cardind[i] = sc.create<HudSprite>(h.dcuifront);
        h.cardind[i]->setVisible(false);
    }

    for (int i = 0; i <= 100; ++i) {
        // Any icon left from an earlier call is freed before it is replaced.
        freeHandle(h.perkicon[i]);
        h.perkicon[i] = sc.create<HudSprite>(h.dcperkicon);
        h.perkicon[i]->setVisible(false);
    }

    h.loadscr_b->setMaterialName(QStringLiteral("etex_%1_0").arg(g.envir));
    // Drawn even without pictures, so the sequence of draws does not depend on them.
    h.loadscr_f->setMaterialName(QStringLiteral("loadscr_%1").arg(Random(g.loadscrs)));
    h.tooltipbg->setMaterialName(QStringLiteral("ui_tooltip"));
    // The corner sizes are applied again, matching the sizes given at build time.
    h.corner_tl->setSize(170, 90);
    h.corner_tr->setSize(270, 90);
    h.corner_bl->setSize(230, 250);

    for (int i = 0; i <= 10; ++i) {
        // Any earlier battle-queue icon is freed before it is replaced.
        freeHandle(h.ico_battlelist[i]);
        h.ico_battlelist[i] = sc.create<HudSprite>(h.dcuibg);
        h.ico_battlelist[i]->setVisible(false);
    }

    for (int i = 0; i <= 100; ++i) {
        // 101 damage numbers in the large font, hidden until used.
        h.dmpops[i] = sc.create<HudText>(h.dcuifront);
        h.dmpops[i]->setFont(HudFont::Large);
        h.dmpops[i]->setVisible(false);
    }
}

void FormResize()
{
    GameState& g = G();
    g.intren = true;
    const Hud& h = hud();
    const double W = g.scrn.Width;
    const double H = g.scrn.Height;
    // A card in flight goes straight to its resting place at the screen's edge.
    if (h.usedcard)
        g.ucf1.x = h.usedcard->width() / 2.0 + 5;
    g.ucf1.y = H / 2;
    if (h.usedcard2)
        g.ucf2.x = W - (h.usedcard2->width() / 2.0 + 5);
    g.ucf2.y = H / 2;
    ProcessLoadScreen();
}

} // namespace mf
