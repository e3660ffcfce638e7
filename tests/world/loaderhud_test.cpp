#include "world/loaderhud.h"

#include "support/testgame.h"
#include "world/materials.h"
#include "worldpack.h"

using namespace mf;

namespace {

class LoaderHudTest : public mf::test::GameTest {
protected:
    LoaderHudTest()
    {
        G().qs = QStringLiteral("lq");
        G().lang = QStringLiteral("en");
        mf::test::writeWorldPack(game.root());
        inventory = sc.create<scene::Dummy>();
        middle = sc.create<scene::Dummy>();
        front = sc.create<scene::Dummy>();
        bindMaterialLoader(sc, inventory, middle, front);
    }
    ~LoaderHudTest() override { unbindMaterialLoader(); }

    scene::Scene sc;
    scene::Dummy *inventory, *middle, *front;
};

TEST_F(LoaderHudTest, LoadingFillsTheLibraryAndMakesTheInterfaceObjects)
{
    auto* icon1 = sc.create<scene::HudSprite>();
    icon1->setName(QStringLiteral("icon1"));
    auto* title = sc.create<scene::HudSprite>();
    title->setName(QStringLiteral("titlecard"));
    auto* oldGlow = sc.create<scene::HudSprite>(middle);
    oldGlow->setName(QStringLiteral("teleport_glow"));
    preparematerials();

    // Materials: found by name, fallback picture when the file is missing, emission as registered.
    const scene::Material* wall = sc.materials().find(QStringLiteral("etex_0_0"));
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->emission, QVector3D(0, 0, 0));
    EXPECT_EQ(wall->image().size(), QSize(64, 64));
    const scene::Material* bg = sc.materials().find(QStringLiteral("ui_bg"));
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->emission, QVector3D(1, 1, 1));
    EXPECT_EQ(bg->image().size(), QSize(8, 8)); // empty.tga
    EXPECT_EQ(icon1->materialName(), QStringLiteral("ico_strength"));
    EXPECT_EQ(title->materialName(), QStringLiteral("title"));
    EXPECT_FLOAT_EQ(title->width(), 400);
    EXPECT_FLOAT_EQ(title->height(), 200);

    // Item list: 4 objects a slot, then the background and two titles, in that order.
    const LoaderHud& hud = loaderHud();
    ASSERT_EQ(inventory->children().size(), 403u);
    EXPECT_EQ(inventory->children()[0], hud.itemslot[0][0]);
    EXPECT_EQ(inventory->children()[1], hud.itemslot_frame[0][0]);
    EXPECT_EQ(inventory->children()[200], hud.itemslot_icon[0][0]);
    EXPECT_EQ(inventory->children()[201], hud.itemslot_text[0][0]);
    EXPECT_EQ(hud.itemlistbg->materialName(), QStringLiteral("ui_bg"));
    EXPECT_EQ(inventory->children()[402], hud.ilitemtitle);

    // The glow replaces the form's sprite; its own material shows nothing until raised.
    ASSERT_EQ(middle->children().size(), 1u);
    EXPECT_EQ(middle->children()[0], hud.teleport_glow);
    EXPECT_TRUE(hud.teleport_glow->visible());
    ASSERT_TRUE(hud.teleport_glow->ownMaterial());
    EXPECT_FLOAT_EQ(hud.teleport_glow->ownMaterial()->alpha(), 0.0f);

    // Effect icons: two sides of 100 types, sprite and text each.
    EXPECT_EQ(front->children().size(), 400u);
    EXPECT_FLOAT_EQ(hud.effstate[1][100]->width(), 32);
    EXPECT_TRUE(hud.efflgtht[0][1]);

    // Loading again replaces the effect objects instead of adding more.
    const int before = sc.objectCount();
    createEffectObjects();
    EXPECT_EQ(sc.objectCount(), before);
}

} // namespace
