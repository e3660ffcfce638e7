#include "world/materials.h"

#include "core/errors.h"
#include "core/paths.h"
#include "core/pump.h"
#include "support/testgame.h"

#include <QFile>
#include <QSet>

using namespace mf;

namespace {

// A pack with only the files the loader cannot do without, and a recording
// material library.
class MaterialsTest : public mf::test::GameTest {
protected:
    MaterialsTest()
    {
        G().qs = QStringLiteral("lq");
        G().lang = QStringLiteral("en");
        for (int k = 0; k <= 400; ++k)
            G().strarr[k] = QStringLiteral("s%1").arg(k);
        touch(QStringLiteral("textures/lq/empty.tga"));
        game.write(QStringLiteral("textures/spritelist.txt"), "");
        game.write(QStringLiteral("textures/uilist.txt"), "");
        auto& h = materialLoaderHooks();
        h = MaterialLoaderHooks{};
        h.addMaterial = [this](const MaterialDef& d) {
            if (unreadable.contains(d.file))
                throw GameError(d.file + QStringLiteral(": cannot read the picture"));
            added.push_back(d);
        };
        h.LoadCard = [this](const QString& path, const QString&) {
            cardsRead << path;
            card c;
            c.name = path.section(QLatin1Char('/'), -1);
            return c;
        };
        h.LoadChar = [](const QString& path) {
            character c;
            c.name = c.oname = QStringLiteral("file:") + path.section(QLatin1Char('/'), -1);
            return c;
        };
        h.LoadPerk = [](int id, const QString&) {
            perk p;
            p.enabled = true;
            p.id = id;
            p.name = QStringLiteral("perk");
            return p;
        };
        h.LoadLoot = [](const QString& path) {
            if (!fileExists(path))
                throw GameError(path + QStringLiteral(": missing"));
            loot l;
            l.name = path.section(QLatin1Char('/'), -1);
            return l;
        };
    }
    ~MaterialsTest() override
    {
        materialLoaderHooks() = MaterialLoaderHooks{};
        setPumpHook(nullptr);
    }

    void touch(const QString& rel) { game.write(rel, "x"); }
    const MaterialDef* find(const QString& name) const
    {
        for (const MaterialDef& d : added)
            if (d.name == name)
                return &d;
        return nullptr;
    }
    QString fallback() const { return game.path(QStringLiteral("textures/lq/empty.tga")); }

    std::vector<MaterialDef> added;
    QStringList cardsRead;
    QSet<QString> unreadable;
};

TEST_F(MaterialsTest, FastAddMaterialFallsBackAndSetsLam)
{
    touch(QStringLiteral("textures/lq/stone.tga"));
    FastAddMaterial(QStringLiteral("lq/stone.tga"), QStringLiteral("stone"), 0.5, 1);
    FastAddMaterial(QStringLiteral("lq/missing.tga"), QStringLiteral("gone"), 1.0, 0);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].file, game.path(QStringLiteral("textures/lq/stone.tga")));
    EXPECT_TRUE(added[0].emissionSet);
    EXPECT_FLOAT_EQ(added[0].emission, 0.5f);
    EXPECT_EQ(added[0].mode, 1);
    EXPECT_EQ(added[1].file, fallback());
    EXPECT_EQ(G().lam, QStringLiteral("gone"));
}

TEST_F(MaterialsTest, FamiliesStopAtTheFirstGap)
{
    for (int n : {0, 1, 3})
        touch(QStringLiteral("cards/%1.crd").arg(n));
    for (int n : {0, 1})
        touch(QStringLiteral("textures/lq/0/tex_%1.tga").arg(n)); // set 0 exists
    touch(QStringLiteral("textures/lq/1/tex_3.tga"));             // set 1 has no tex_0
    touch(QStringLiteral("textures/lq/loadscr/0.tga"));
    touch(QStringLiteral("textures/lq/loadscr/2.tga"));
    touch(QStringLiteral("textures/lq/skyboxes/1/top.tga"));
    touch(QStringLiteral("textures/lq/skyboxes/2/top.tga"));
    touch(QStringLiteral("textures/lq/skyboxes/4/top.tga"));
    touch(QStringLiteral("textures/lq/items/0.tga"));
    touch(QStringLiteral("items/0.lot"));
    touch(QStringLiteral("textures/perkicons/7.tga"));
    touch(QStringLiteral("textures/perkicons/100.tga"));

    preparematerials();
    GameState& g = G();
    EXPECT_EQ(g.totcards, 2);
    EXPECT_EQ(cardsRead.size(), 2);
    EXPECT_FALSE(find(QStringLiteral("card_3_0")));
    EXPECT_EQ(g.sets, 1);
    EXPECT_TRUE(find(QStringLiteral("etex_0_9")));
    EXPECT_EQ(find(QStringLiteral("etex_0_9"))->file, fallback());
    EXPECT_FALSE(find(QStringLiteral("etex_1_0")));
    EXPECT_EQ(g.loadscrs, 1);
    EXPECT_FALSE(find(QStringLiteral("loadscr_2")));
    // Sky boxes 1 and 2 exist; 3 is registered with the fallback; 4 is never reached.
    EXPECT_EQ(find(QStringLiteral("sb_3_clouds"))->file, fallback());
    EXPECT_NE(find(QStringLiteral("sb_2_top"))->file, fallback());
    EXPECT_FALSE(find(QStringLiteral("sb_4_top")));
    // Perk icons have gaps.
    EXPECT_TRUE(find(QStringLiteral("perkico_7")));
    EXPECT_TRUE(find(QStringLiteral("perkico_100")));
    EXPECT_FALSE(find(QStringLiteral("perkico_0")));
    // Only item picture 0: one item, read and counted once.
    EXPECT_EQ(g.totitems, 1);
    EXPECT_EQ(g.itms[0].name, QStringLiteral("0.lot"));
    EXPECT_EQ(g.itms[0].count, 1);
    // No monster files.
    EXPECT_EQ(g.monstersno, 1);
    for (const character& m : g.monsters)
        EXPECT_EQ(m.name, QStringLiteral("none"));
}

TEST_F(MaterialsTest, EmissionModesAndLamFollowTheirSteps)
{
    game.writeLines(QStringLiteral("textures/spritelist.txt"), {QStringLiteral("altar1"), QString()});
    game.writeLines(QStringLiteral("textures/uilist.txt"), {QStringLiteral("minimap_frame")});
    touch(QStringLiteral("textures/trbg.tga"));
    touch(QStringLiteral("textures/lq/0/tex_0.tga"));
    QStringList messages;
    setPumpHook([&] { messages << G().loadmessage; });
    materialLoaderHooks().LoadSounds = [&] { messages << QStringLiteral("sounds"); };
    preparematerials();

    EXPECT_FLOAT_EQ(find(QStringLiteral("ui_bg"))->emission, 1.0f);
    EXPECT_FLOAT_EQ(find(QStringLiteral("spr_door"))->emission, 0.0f);
    EXPECT_FLOAT_EQ(find(QStringLiteral("spr_table"))->emission, 0.0f);
    EXPECT_EQ(find(QStringLiteral("trbg"))->file, game.path(QStringLiteral("textures/trbg.tga")));
    EXPECT_FALSE(find(QStringLiteral("etex_0_0"))->emissionSet);
    const MaterialDef* spr = find(QStringLiteral("altar1"));
    ASSERT_TRUE(spr);
    EXPECT_TRUE(spr->emissionSet);
    EXPECT_FLOAT_EQ(spr->emission, 0.0f);
    EXPECT_TRUE(find(QString())); // an empty list line is a material too
    EXPECT_TRUE(find(QStringLiteral("minimap_frame")));
    // Interface list: 58 names in order, first and last.
    EXPECT_EQ(added.front().name, QStringLiteral("ui_bg"));
    EXPECT_EQ(uiMaterials().size(), 58u);
    EXPECT_EQ(G().lam, QStringLiteral("itm_0"));

    const QStringList want = {"s149: s150", "s149: s151", "s149: s152", "s149: s153", "s149: s154", "s149: s197",
                              "s149: s155", "s149: s156", "s149: s157", "s149: s158", "s159", "sounds"};
    EXPECT_EQ(messages, want);
}

TEST_F(MaterialsTest, ListedNamesReachOnlyPicturesOfTheQualityFolder)
{
    // Names from the list files that would step out of the folder still make
    // their materials, with the fallback picture.
    game.writeLines(QStringLiteral("textures/spritelist.txt"), {QStringLiteral("../../secret"), QStringLiteral("altar1")});
    game.writeLines(QStringLiteral("textures/uilist.txt"), {QStringLiteral("../../secret2")});
    touch(QStringLiteral("secret.tga"));
    touch(QStringLiteral("secret2.tga"));
    touch(QStringLiteral("textures/lq/altar1.tga"));
    preparematerials();
    ASSERT_TRUE(find(QStringLiteral("../../secret")));
    EXPECT_EQ(find(QStringLiteral("../../secret"))->file, fallback());
    ASSERT_TRUE(find(QStringLiteral("../../secret2")));
    EXPECT_EQ(find(QStringLiteral("../../secret2"))->file, fallback());
    EXPECT_EQ(find(QStringLiteral("altar1"))->file, game.path(QStringLiteral("textures/lq/altar1.tga")));
}

TEST_F(MaterialsTest, ABrokenCardFaceSkipsTheRestOfThatCardOnly)
{
    for (int n = 0; n <= 2; ++n)
        touch(QStringLiteral("cards/%1.crd").arg(n));
    touch(QStringLiteral("textures/cards/en/1_1.png"));
    unreadable.insert(game.path(QStringLiteral("textures/cards/en/1_1.png")));
    preparematerials();
    EXPECT_EQ(G().totcards, 3);
    EXPECT_TRUE(find(QStringLiteral("card_1_0")));
    EXPECT_FALSE(find(QStringLiteral("card_1_2")));
    EXPECT_FALSE(find(QStringLiteral("ch_1")));
    EXPECT_TRUE(find(QStringLiteral("ch_2")));
    EXPECT_EQ(cardsRead.size(), 2); // cards 0 and 2
}

TEST_F(MaterialsTest, MonstersPerksAndOverrides)
{
    touch(QStringLiteral("monsters/0.mon"));
    touch(QStringLiteral("monsters/1.mon"));
    game.writeLines(QStringLiteral("text/en/overrides/monsters/1.txt"), {QStringLiteral("Bog Wight")});
    for (int p = 0; p <= 100; ++p)
        if (p != 5)
            touch(QStringLiteral("perks/p_%1.prk").arg(p));
    game.writeLines(QStringLiteral("text/en/overrides/perks/6.txt"), {QStringLiteral("Quick Hands"), QStringLiteral("x")});
    G().bperks[5].enabled = true;
    G().bperks[5].recst = 9;
    preparematerials();
    GameState& g = G();
    EXPECT_EQ(g.monstersno, 3);
    EXPECT_EQ(g.monsters[0].name, QStringLiteral("file:0.mon"));
    EXPECT_EQ(g.monsters[1].name, QStringLiteral("Bog Wight"));
    EXPECT_EQ(g.monsters[1].oname, QStringLiteral("file:1.mon"));
    EXPECT_EQ(g.monsters[2].name, QStringLiteral("none"));
    EXPECT_TRUE(find(QStringLiteral("mon_1")));
    EXPECT_FALSE(g.bperks[5].enabled);
    EXPECT_EQ(g.bperks[5].recst, 9);
    EXPECT_TRUE(g.bperks[100].enabled);
    EXPECT_EQ(g.bperks[6].name, QStringLiteral("Quick Hands"));
    EXPECT_EQ(g.bperks[7].name, QStringLiteral("perk"));
}

TEST_F(MaterialsTest, ItemWithoutItsFileKeepsItsEntry)
{
    for (int n = 0; n <= 2; ++n)
        touch(QStringLiteral("textures/lq/items/%1.tga").arg(n));
    touch(QStringLiteral("items/0.lot"));
    touch(QStringLiteral("items/2.lot"));
    G().itms[1].name = QStringLiteral("kept");
    preparematerials();
    EXPECT_EQ(G().totitems, 3);
    EXPECT_EQ(G().itms[1].name, QStringLiteral("kept"));
    EXPECT_EQ(G().itms[2].name, QStringLiteral("2.lot"));
    EXPECT_EQ(G().itms[2].count, 0);
}

TEST_F(MaterialsTest, UnguardedFailuresEndTheLoading)
{
    touch(QStringLiteral("monsters/0.mon"));
    materialLoaderHooks().LoadChar = [](const QString& p) -> character { throw GameError(p + QStringLiteral(", line 3: bad number")); };
    EXPECT_THROW(preparematerials(), GameError);

    materialLoaderHooks().LoadChar = nullptr;
    unreadable.insert(fallback()); // a missing picture whose fallback is broken too
    EXPECT_THROW(preparematerials(), GameError);

    unreadable.clear();
    QFile::remove(game.path(QStringLiteral("textures/spritelist.txt")));
    EXPECT_THROW(preparematerials(), GameError);
}

TEST_F(MaterialsTest, ContentRunsStopAtTheTableBounds)
{
    for (int n = 0; n <= 1001; ++n) {
        touch(QStringLiteral("cards/%1.crd").arg(n));
        touch(QStringLiteral("textures/lq/items/%1.tga").arg(n));
    }
    for (int a = 0; a <= 101; ++a)
        touch(QStringLiteral("monsters/%1.mon").arg(a));
    preparematerials();
    EXPECT_EQ(G().totcards, 1001);
    EXPECT_EQ(G().totitems, 1001);
    EXPECT_EQ(G().monstersno, 102); // templates 0..100
    EXPECT_FALSE(find(QStringLiteral("card_1001_0")));
    EXPECT_FALSE(find(QStringLiteral("itm_1001")));
    EXPECT_FALSE(find(QStringLiteral("mon_101")));
}

TEST_F(MaterialsTest, WithoutAQualityFolderPicturesComeFromTexturesItself)
{
    // Texture quality 2 sets no quality folder.
    G().qs.clear();
    game.writeLines(QStringLiteral("textures/spritelist.txt"), {QStringLiteral("altar1")});
    for (const char* f : {"textures/empty.tga", "textures/ui_bg.tga", "textures/altar1.tga", "textures/0/tex_0.tga",
                          "textures/loadscr/0.tga", "textures/skyboxes/1/top.tga", "textures/items/0.tga",
                          "textures/items/1.tga"})
        touch(QString::fromLatin1(f));
    preparematerials();
    const QString t = game.path(QStringLiteral("textures"));
    EXPECT_EQ(find(QStringLiteral("ui_bg"))->file, t + QStringLiteral("/ui_bg.tga"));
    EXPECT_EQ(find(QStringLiteral("altar1"))->file, t + QStringLiteral("/altar1.tga"));
    EXPECT_EQ(find(QStringLiteral("etex_0_0"))->file, t + QStringLiteral("/0/tex_0.tga"));
    EXPECT_EQ(find(QStringLiteral("sb_1_top"))->file, t + QStringLiteral("/skyboxes/1/top.tga"));
    EXPECT_EQ(find(QStringLiteral("itm_1"))->file, t + QStringLiteral("/items/1.tga"));
    EXPECT_EQ(find(QStringLiteral("title"))->file, t + QStringLiteral("/empty.tga"));
    EXPECT_EQ(G().sets, 1);
    EXPECT_EQ(G().loadscrs, 1);
    EXPECT_EQ(G().totitems, 2);
}

} // namespace
