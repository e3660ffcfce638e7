/*
 * Tests how buildInterfaceObjects and prepareuiobjects set up the interface scene. It checks which
 * layer holds which named object and in what order, declared sizes, places and fonts, and what
 * shows before the layout runs. It also checks the sprites start-up and the loader add to each
 * layer and their order, the load screen's random picture and FormResize's placements. The fixture
 * sets the quality and language strings, attaches the world scene and builds the objects, and
 * detaches in the reverse order. childNames and indexOf read a node's children in drawing order
 * and its place among its siblings.
 */
#include "ui/hud.h"

#include "core/random.h"
#include "ui/loadscreen.h"
#include "support/testgame.h"
#include "world/levelscene.h"
#include "world/loaderhud.h"
#include "world/materials.h"
#include "world/worldpack.h"

#include <QStringList>

using namespace mf;

namespace {

QStringList childNames(const scene::Object* o)
{
    QStringList names;
    for (const scene::Object* c : o->children())
        names << c->name();
    return names;
}

int indexOf(const scene::Object* o) { return o->indexInParent(); }

class HudTest : public mf::test::GameTest {
protected:
    HudTest()
    {
        G().qs = QStringLiteral("lq");
        G().lang = QStringLiteral("en");
        attachWorldScene(sc);
        buildInterfaceObjects(sc);
    }
    ~HudTest() override
    {
        detachInterfaceObjects();
        detachWorldScene();
    }

    scene::Scene sc;
};

TEST_F(HudTest, LayersAndDeclaredObjectsStandInDrawingOrder)
{
    const Hud& h = hud();
    // Root children are listed in drawing order: the camera first and the interface layer last.
    EXPECT_EQ(childNames(sc.root()),
              (QStringList{"mcam", "dcgame", "dcmenu", "dccharscreen", "dctextdummy", "dcui"}));
    EXPECT_EQ(childNames(h.dcui), (QStringList{"dcuibg0", "dcuibg", "dcuibg2", "dcuimiddle", "dcuifront", "dcrfdark",
                                               "dcrfb", "dcrf", "dcrff", "inventory", "dctooltip", "dcload"}));
    EXPECT_EQ(childNames(h.dccharscreen),
              (QStringList{"charpic", "csbackground", "bpart1", "bpart2", "bpart3", "bpart4", "bpart5", "bpart6",
                           "bpart7", "bpart8", "bpart9", "dcperkicon"}));
    EXPECT_EQ(childNames(h.dctextdummy),
              (QStringList{"csperkbg", "char_magic", "char_armor", "char_bow", "char_sword", "char_endurence",
                           "char_speed", "char_intelligence", "char_strength", "char_name", "char_xp", "icon1",
                           "icon2", "icon3", "icon4", "char_bp", "icon5", "icon6", "icon7", "icon8", "aitem",
                           "aitem_name", "spellbook_txt", "char_effects"}));
    EXPECT_EQ(childNames(h.dcuibg0), (QStringList{"trbg", "corner_tl", "corner_tr", "corner_bl"}));
    EXPECT_EQ(childNames(h.dcuibg),
              (QStringList{"monster_img", "key_silver", "key_gold", "key_silver_no", "key_gold_no", "monster_ico",
                           "monster_ico_no", "PL_HPMP", "aitem_ui", "xpbar_bg"}));
    EXPECT_EQ(childNames(h.dcuimiddle),
              (QStringList{"dcperked", "monster_name", "player_hp", "player_mp", "battle_message", "xpbar", "minimap",
                           "pl_hpbar", "pl_mpbar", "monster_hpbar", "invitmdesc"}));
    EXPECT_EQ(childNames(h.dcperked), (QStringList{"perkimage", "perk_name", "perkdesc", "perkdesc2"}));
    EXPECT_EQ(childNames(h.inventory), (QStringList{"inventoryf1", "inventoryf2", "invitmdesctxt", "invitmimage"}));
    EXPECT_EQ(childNames(h.dcload), (QStringList{"dcloadb", "dcloadf", "dcloadt"}));
    // The load screen's pictures and text hang under their own container nodes inside dcload.
    EXPECT_EQ(h.loadscr_b->parent(), h.dcloadb);
    EXPECT_EQ(h.loadscr_f->parent(), h.dcloadf);
    EXPECT_EQ(h.loadtxt->parent(), h.dcloadt);
    EXPECT_EQ(h.tooltipbg->parent(), h.dcttb);
    EXPECT_EQ(h.tooltiptxt->parent(), h.dcttf);
    EXPECT_EQ(h.reqform_dark->parent(), h.dcrfdark);
    EXPECT_EQ(h.reqform->parent(), h.dcrfb);
    EXPECT_EQ(childNames(h.dcrf), (QStringList{"rf_title", "rf_text"}));

    // Declared sizes, places and fonts.
    EXPECT_EQ(h.csbackground->center(), QPointF(280, 380));
    EXPECT_EQ(QSizeF(h.csbackground->width(), h.csbackground->height()), QSizeF(510, 700));
    EXPECT_EQ(QSizeF(h.charpic->width(), h.charpic->height()), QSizeF(400, 550));
    EXPECT_EQ(h.char_name->position(), QPointF(0, 40));
    EXPECT_EQ(QSizeF(h.corner_bl->width(), h.corner_bl->height()), QSizeF(230, 250));
    EXPECT_EQ(QSizeF(h.key_gold->width(), h.key_gold->height()), QSizeF(32, 32));
    EXPECT_EQ(QSizeF(h.invitmimage->width(), h.invitmimage->height()), QSizeF(200, 200));
    EXPECT_EQ(h.rf_title->font(), scene::HudFont::Large);
    EXPECT_EQ(h.rf_text->font(), scene::HudFont::Small);
    EXPECT_EQ(h.loadtxt->font(), scene::HudFont::Large);
    EXPECT_EQ(h.tooltiptxt->font(), scene::HudFont::Small);
    EXPECT_EQ(h.PL_HPMP->font(), scene::HudFont::Small);

    // The camera section and the load screen see the objects.
    EXPECT_EQ(worldScene().reqform, h.reqform);
    EXPECT_EQ(worldScene().reqform_dark, h.reqform_dark);
    EXPECT_EQ(worldScene().inventory, h.inventory);
    ASSERT_NE(loadScreenObjects(), nullptr);
    // With lip set on an 800 x 600 screen, ProcessLoadScreen shows the background centred at (400,
    // 300) and the text at (10, 10).
    G().lip = true;
    G().scrn = {800, 600};
    ProcessLoadScreen();
    EXPECT_TRUE(h.loadscr_b->shown());
    EXPECT_EQ(h.loadscr_b->center(), QPointF(400, 300));
    EXPECT_EQ(h.loadtxt->position(), QPointF(10, 10));

    // Detaching clears the load screen's, the world scene's and the hud's pointers to the removed
    // objects.
    detachInterfaceObjects();
    EXPECT_EQ(loadScreenObjects(), nullptr);
    EXPECT_EQ(worldScene().reqform, nullptr);
    EXPECT_EQ(hud().reqform, nullptr);
}

TEST_F(HudTest, NothingButTheMenuTitleShowsBeforeTheLayoutRuns)
{
    // Main menu as start-up leaves it: only the title card of the interface is drawn.
    G().mmmode = true;
    // Built again with mmmode set, so the visibility checks below see the state start-up leaves.
    buildInterfaceObjects(sc);
    const Hud& h = hud();
    EXPECT_TRUE(h.dcmenu->shown());
    EXPECT_TRUE(h.titlecard->shown());
    EXPECT_FALSE(h.dccharscreen->visible());
    EXPECT_FALSE(h.dctextdummy->visible());
    EXPECT_FALSE(h.inventory->visible());
    EXPECT_FALSE(h.dctooltip->visible());
    EXPECT_FALSE(h.dcload->visible());
    EXPECT_FALSE(h.dcperked->visible());

    // Walks the whole tree under dcui after preparation and fails for any shown HUD object other
    // than the title card.
    std::function<void(const scene::Object*)> visit = [&](const scene::Object* o) {
        if (o->isHud() && o->shown() && o != h.titlecard)
            ADD_FAILURE() << "shown: " << o->name().toStdString();
        for (const scene::Object* c : o->children())
            visit(c);
    };
    prepareuiobjects();
    visit(h.dcui);
}

TEST_F(HudTest, StartUpFillsTheLayersInTheirOrder)
{
    // A world pack written to the test root gives preparematerials something to load, so the
    // loader can match declared sprites by name.
    mf::test::writeWorldPack(game.root());
    preparematerials();
    G().envir = 3;
    G().loadscrs = 4;
    // ScriptedRandom hands out the scripted 2 and records each range asked for; the one draw asks
    // for 4, the loadscrs count.
    auto owned = std::make_unique<ScriptedRandom>(std::vector<int32_t>{2});
    ScriptedRandom* rnd = owned.get();
    setRandomSource(std::move(owned));
    // Button 7 gets stale values so the checks below show prepareuiobjects resets them.
    G().gbtnv[7].caption = QStringLiteral("stale");
    G().gbtnv[7].visible = true;
    G().gbtnv[7].matoverride = QStringLiteral("oui_");
    G().gbtnv[7].x = 5;
    prepareuiobjects();
    const Hud& h = hud();
    const LoaderHud& lh = loaderHud();

    // The loader found the declared sprites by name.
    EXPECT_EQ(h.csbackground->materialName(), QStringLiteral("ui_bg"));
    EXPECT_EQ(h.reqform->materialName(), QStringLiteral("ui_bg"));
    EXPECT_EQ(h.reqform_dark->materialName(), QStringLiteral("trbg"));
    EXPECT_EQ(h.invitmdesc->materialName(), QStringLiteral("ui_bg"));
    EXPECT_EQ(h.icon[1]->materialName(), QStringLiteral("ico_strength"));
    EXPECT_EQ(h.titlecard->materialName(), QStringLiteral("title"));
    EXPECT_EQ(QSizeF(h.titlecard->width(), h.titlecard->height()), QSizeF(400, 200));

    // The load screen, the tooltip and the one draw.
    EXPECT_EQ(rnd->ranges(), std::vector<int32_t>{4});
    EXPECT_EQ(h.loadscr_f->materialName(), QStringLiteral("loadscr_2"));
    // The background's material name carries the envir value 3 set above.
    EXPECT_EQ(h.loadscr_b->materialName(), QStringLiteral("etex_3_0"));
    EXPECT_EQ(h.tooltipbg->materialName(), QStringLiteral("ui_tooltip"));

    // dcuimiddle: declared objects, the loader's glow, then every button sprite but the form's and the list's.
    const auto& mid = h.dcuimiddle->children();
    // 11 declared objects, the loader's glow, then buttons 0 to 52 without 38, 39 and 48 to 50,
    // which makes 48; so index 12 + 38 holds button 40.
    ASSERT_EQ(mid.size(), 11u + 1u + 48u);
    EXPECT_EQ(mid[11], lh.teleport_glow);
    EXPECT_EQ(mid[12], h.gbtn[0]);
    EXPECT_EQ(mid[12 + 37], h.gbtn[37]);
    EXPECT_EQ(mid[12 + 38], h.gbtn[40]);
    EXPECT_EQ(mid.back(), h.gbtn[52]);
    // dcuifront: the flying cards, the loader's effect icons, captions, zoom sprites, damage numbers.
    const auto& front = h.dcuifront->children();
    // 2 flying cards, 400 loader effect sprites starting with effstate[0][1] then efflgtht[0][1],
    // 48 captions, 6 zoom sprites and 101 damage numbers.
    ASSERT_EQ(front.size(), 2u + 400u + 48u + 6u + 101u);
    EXPECT_EQ(front[2], lh.effstate[0][1]);
    EXPECT_EQ(front[3], lh.efflgtht[0][1]);
    EXPECT_EQ(front[402], h.gbtnt[0]);
    EXPECT_EQ(front[450], h.cardind[0]);
    EXPECT_EQ(front[456], h.dmpops[0]);
    EXPECT_EQ(h.dmpops[0]->font(), scene::HudFont::Large);
    EXPECT_EQ(h.gbtnt[0]->font(), scene::HudFont::Small);
    // The message form's buttons and the list's buttons.
    EXPECT_EQ(h.gbtn[48]->parent(), h.dcrf);
    // Buttons 48 and 49 follow rf_title and rf_text in dcrf, at indexes 2 and 3.
    EXPECT_EQ(indexOf(h.gbtn[48]), 2);
    EXPECT_EQ(indexOf(h.gbtn[49]), 3);
    EXPECT_EQ(h.gbtnt[49]->parent(), h.dcrff);
    EXPECT_EQ(indexOf(h.gbtnt[48]), 1);
    EXPECT_EQ(childNames(h.inventoryf1).size(), 3);
    EXPECT_EQ(h.inventoryf1->children()[2], h.gbtn[50]);
    EXPECT_EQ(h.inventoryf2->children()[0], h.gbtnt[38]);
    // The item list follows the declared objects of its layer.
    EXPECT_EQ(h.inventory->children()[4], lh.itemslot[0][0]);
    // The battle-list icons follow the ten declared objects of dcuibg.
    EXPECT_EQ(h.dcuibg->children()[10], h.ico_battlelist[0]);
    EXPECT_EQ(h.dcperkicon->children().size(), 101u);

    // The button records start empty.
    const gamebutton& b = G().gbtnv[7];
    EXPECT_EQ(b.x, 0);
    EXPECT_TRUE(b.caption.isEmpty());
    EXPECT_FALSE(b.visible);
    EXPECT_EQ(b.matname, QStringLiteral("none"));
    EXPECT_TRUE(b.matoverride.isEmpty());

    // A list button never shows while the item list is closed.
    h.gbtn[38]->setVisible(true);
    // shown() also needs every ancestor visible, so hiding the inventory hides button 38 even
    // though its own flag is set.
    h.inventory->setVisible(false);
    EXPECT_FALSE(h.gbtn[38]->shown());
    h.inventory->setVisible(true);
    EXPECT_TRUE(h.gbtn[38]->shown());
}

TEST_F(HudTest, LoadScreenPictureIsDrawnAlsoWithoutPictures)
{
    G().loadscrs = 0;
    auto owned = std::make_unique<ScriptedRandom>(std::vector<int32_t>{});
    ScriptedRandom* rnd = owned.get();
    setRandomSource(std::move(owned));
    prepareuiobjects();
    // With no load-screen pictures, the draw still asks for range 0, and picture 0 is used.
    EXPECT_EQ(rnd->ranges(), std::vector<int32_t>{0});
    EXPECT_EQ(hud().loadscr_f->materialName(), QStringLiteral("loadscr_0"));
}

TEST_F(HudTest, RepeatedSetUpReplacesPerkAndQueueIcons)
{
    prepareuiobjects();
    prepareuiobjects();
    // Preparing twice replaces the icons rather than adding to them: 101 perk icons, and 11 queue
    // icons after dcuibg's 10 declared objects.
    EXPECT_EQ(hud().dcperkicon->children().size(), 101u);
    EXPECT_EQ(hud().dcuibg->children().size(), 10u + 11u);
    EXPECT_EQ(hud().dcuibg->children()[10], hud().ico_battlelist[0]);
}

TEST_F(HudTest, ResizePutsFlyingCardsAtTheirEdges)
{
    G().scrn = {1280, 720};
    G().ucf1.x = 600;
    G().ucf2.x = 600;
    G().intren = false;
    // The resize reads usedcard2's width, 100 here, to place ucf2.
    hud().usedcard2->setWidth(100);
    G().lip = true;
    FormResize();
    EXPECT_TRUE(G().intren);
    // ucf1 goes to 140 / 2 + 5 from the left and ucf2 to its own width / 2 + 5 from the right,
    // both at half the height, 360.
    EXPECT_DOUBLE_EQ(G().ucf1.x, 140 / 2.0 + 5);
    EXPECT_DOUBLE_EQ(G().ucf1.y, 360);
    EXPECT_DOUBLE_EQ(G().ucf2.x, 1280 - (100 / 2.0 + 5));
    EXPECT_DOUBLE_EQ(G().ucf2.y, 360);
    // The load screen follows the new size at once.
    EXPECT_TRUE(hud().dcload->visible());
    EXPECT_EQ(hud().loadscr_b->width(), 1280);
}

} // namespace
