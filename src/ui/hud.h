#pragma once
// The in-game interface: the layer tree drawn over the 3D world, every object
// the game window declares in it, and the numbered sets made at start-up.
// Layout code writes these objects; the renderer only reads them. Handles are
// null until buildInterfaceObjects has run.
#include "core/darray.h"
#include "platform/scene/scene.h"

namespace mf {

struct Hud {
    scene::Scene* scene = nullptr;

    // Layers, in drawing order (a hidden layer hides everything under it).
    scene::Dummy* dcmenu = nullptr;       // shown exactly while the main menu is up
    scene::Dummy* dccharscreen = nullptr; // these two exactly while the character screen is up
    scene::Dummy* dcperkicon = nullptr;   //   (inside dccharscreen)
    scene::Dummy* dctextdummy = nullptr;
    scene::Dummy* dcui = nullptr;         // the HUD root
    scene::Dummy* dcuibg0 = nullptr;
    scene::Dummy* dcuibg = nullptr;
    scene::Dummy* dcuibg2 = nullptr;
    scene::Dummy* dcuimiddle = nullptr;
    scene::Dummy* dcperked = nullptr;     //   (inside dcuimiddle)
    scene::Dummy* dcuifront = nullptr;
    scene::Dummy* dcrfdark = nullptr;
    scene::Dummy* dcrfb = nullptr;
    scene::Dummy* dcrf = nullptr;
    scene::Dummy* dcrff = nullptr;
    scene::Dummy* inventory = nullptr;    // shown exactly while the item list is up
    scene::Dummy* inventoryf1 = nullptr;
    scene::Dummy* inventoryf2 = nullptr;
    scene::Dummy* dctooltip = nullptr;
    scene::Dummy* dcttb = nullptr;
    scene::Dummy* dcttf = nullptr;
    scene::Dummy* dcload = nullptr;       // the load screen, over everything
    scene::Dummy* dcloadb = nullptr;
    scene::Dummy* dcloadf = nullptr;
    scene::Dummy* dcloadt = nullptr;

    // dcmenu
    scene::HudSprite* titlecard = nullptr;
    // dccharscreen
    scene::HudSprite* charpic = nullptr;
    scene::HudSprite* csbackground = nullptr;
    DArray<scene::HudSprite*, 1, 9> bpart{};
    // dctextdummy
    scene::HudSprite* csperkbg = nullptr;
    scene::HudText *char_magic = nullptr, *char_armor = nullptr, *char_bow = nullptr, *char_sword = nullptr;
    scene::HudText *char_endurence = nullptr, *char_speed = nullptr, *char_intelligence = nullptr;
    scene::HudText *char_strength = nullptr, *char_name = nullptr, *char_xp = nullptr, *char_bp = nullptr;
    DArray<scene::HudSprite*, 1, 8> icon{};
    scene::HudSprite* aitem = nullptr;
    scene::HudText *aitem_name = nullptr, *spellbook_txt = nullptr, *char_effects = nullptr;
    // dcuibg0
    scene::HudSprite *trbg = nullptr, *corner_tl = nullptr, *corner_tr = nullptr, *corner_bl = nullptr;
    // dcuibg
    scene::HudSprite *monster_img = nullptr, *key_silver = nullptr, *key_gold = nullptr;
    scene::HudText *key_silver_no = nullptr, *key_gold_no = nullptr;
    scene::HudSprite* monster_ico = nullptr;
    scene::HudText *monster_ico_no = nullptr, *PL_HPMP = nullptr;
    scene::HudSprite *aitem_ui = nullptr, *xpbar_bg = nullptr;
    // dcuibg2
    scene::HudSprite *pl_hpbar_bg = nullptr, *pl_mpbar_bg = nullptr, *monster_hpbar_bg = nullptr;
    // dcuimiddle (dcperked first)
    scene::HudSprite* perkimage = nullptr;
    scene::HudText *perk_name = nullptr, *perkdesc = nullptr, *perkdesc2 = nullptr;
    scene::HudText *monster_name = nullptr, *player_hp = nullptr, *player_mp = nullptr, *battle_message = nullptr;
    scene::HudSprite *xpbar = nullptr, *minimap = nullptr, *pl_hpbar = nullptr, *pl_mpbar = nullptr;
    scene::HudSprite *monster_hpbar = nullptr, *invitmdesc = nullptr;
    // dcuifront
    scene::HudSprite *usedcard = nullptr, *usedcard2 = nullptr;
    // message form
    scene::HudSprite* reqform_dark = nullptr; // dcrfdark
    scene::HudSprite* reqform = nullptr;      // dcrfb
    scene::HudText *rf_title = nullptr, *rf_text = nullptr; // dcrf
    scene::HudSprite* spellfound = nullptr;   // dcrff
    // inventory
    scene::HudText* invitmdesctxt = nullptr;
    scene::HudSprite* invitmimage = nullptr;
    // tooltip
    scene::HudSprite* tooltipbg = nullptr;
    scene::HudText* tooltiptxt = nullptr;
    // load screen
    scene::HudSprite *loadscr_b = nullptr, *loadscr_f = nullptr;
    scene::HudText* loadtxt = nullptr;

    // Made by prepareuiobjects.
    DArray<scene::HudSprite*, 0, 52> gbtn{};
    DArray<scene::HudText*, 0, 52> gbtnt{};
    DArray<scene::HudSprite*, 0, 5> cardind{};
    DArray<scene::HudSprite*, 0, 100> perkicon{};
    DArray<scene::HudSprite*, 0, 10> ico_battlelist{};
    DArray<scene::HudText*, 0, 100> dmpops{};
};

Hud& hud();

// Makes the layer tree and every declared object in a scene, after its 3D
// world (which attachWorldScene made), and points the start-up loader, the
// camera section and the load screen at them. Before start-up, so the
// loader's material assignments land.
void buildInterfaceObjects(scene::Scene& sc);
// Forgets every handle (the scene is going away).
void detachInterfaceObjects();

// Start-up: the button objects and records, the hand-card indicators, perk
// icons, battle-queue icons and damage numbers, and the materials of the load
// screen and tooltip.
void prepareuiobjects();

// The game window was resized.
void FormResize();

} // namespace mf
