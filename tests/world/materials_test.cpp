/*
 * Drives the material loader in world/materials.h against a game folder written fresh for each
 * test. It checks which materials reach the scene's library, which picture file each came from,
 * and what the loader writes back into G() for cards, texture sets, load screens, items, monsters
 * and perks. The fixture binds the loader to its own scene and three dummy parents before any
 * call, and unbinds it and clears the pump hook afterwards. A missing picture turns into
 * empty.tga, and failures the loader does not guard end in GameError.
 */
#include "world/materials.h"

#include "core/contentfiles.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/pump.h"
#include "support/testgame.h"
#include "world/loaderhud.h"
#include "worldpack.h"

#include <QColor>
#include <QFile>

using namespace mf;

namespace {

// A pack with only the files the loader cannot do without, loaded into a scene
// of the test's own.
class MaterialsTest : public mf::test::GameTest {
protected:
    // strarr entries become s0..s400, so load messages built from them show which entries were
    // used. empty.tga is the picture every missing file falls back to. The test
    // UnguardedFailuresEndTheLoading shows spritelist.txt is required.
    MaterialsTest()
    {
        G().qs = QStringLiteral("lq");
        G().lang = QStringLiteral("en");
        for (int k = 0; k <= 400; ++k)
            G().strarr[k] = QStringLiteral("s%1").arg(k);
        picture(QStringLiteral("textures/lq/empty.tga"));
        game.write(QStringLiteral("textures/spritelist.txt"), "");
        game.write(QStringLiteral("textures/uilist.txt"), "");
        for (const char* d : {"cards", "monsters", "perks", "items"})
            game.mkdir(QString::fromLatin1(d));
        bindMaterialLoader(sc, sc.create<scene::Dummy>(), sc.create<scene::Dummy>(), sc.create<scene::Dummy>());
    }
    // A pump hook set in a test can capture that test's locals, so it is cleared here before the
    // next test runs.
    ~MaterialsTest() override
    {
        unbindMaterialLoader();
        setPumpHook(nullptr);
    }

    // A picture the library reads.
    void picture(const QString& rel) const
    {
        // Writes a flat grey picture that the library can read.
        mf::test::writeTga(game.path(rel), 2, [](int, int, int) { return QColor(90, 90, 90); });
    }
    // A file the library cannot read as a picture.
    void broken(const QString& rel) const { game.write(rel, "x"); }
    void cardFile(int n) const
    {
        card c;
        c.name = QStringLiteral("card %1").arg(n);
        SaveCard(c, game.path(QStringLiteral("cards/%1.crd").arg(n)));
    }
    void monsterFile(int n, const QString& name) const
    {
        character c;
        c.name = name;
        SaveChar(c, game.path(QStringLiteral("monsters/%1.mon").arg(n)));
    }
    // Fills bperks[p] just long enough for SavePerk to write it, then resets the entry so only the
    // file can bring the perk back.
    void perkFile(int p) const
    {
        perk& k = G().bperks[p];
        k = perk{};
        k.enabled = true;
        k.name = QStringLiteral("perk");
        SavePerk(p, game.path(QStringLiteral("perks/p_%1.prk").arg(p)));
        k = perk{};
    }
    void itemFile(int n) const
    {
        loot l;
        l.name = QStringLiteral("item %1").arg(n);
        SaveLoot(l, game.path(QStringLiteral("items/%1.lot").arg(n)));
    }

    const scene::Material* find(const QString& name) const { return sc.materials().find(name); }
    // The picture file a material was made from.
    QString fileOf(const QString& name) const
    {
        const scene::Material* m = find(name);
        // Returns an empty string both when the material is missing and when it has no picture
        // source.
        return m && m->imageSource() ? m->imageSource()->path : QString();
    }
    QString fallback() const { return game.path(QStringLiteral("textures/lq/empty.tga")); }

    scene::Scene sc;
};

// The third argument is the emission level, spread over all three channels, and the fourth is the
// texture mode. A missing picture still registers its name with the fallback, and lam ends as the
// last name added.
TEST_F(MaterialsTest, FastAddMaterialFallsBackAndSetsLam)
{
    picture(QStringLiteral("textures/lq/stone.tga"));
    FastAddMaterial(QStringLiteral("lq/stone.tga"), QStringLiteral("stone"), 0.5, 1);
    FastAddMaterial(QStringLiteral("lq/missing.tga"), QStringLiteral("gone"), 1.0, 0);
    ASSERT_EQ(sc.materials().count(), 2);
    EXPECT_EQ(fileOf(QStringLiteral("stone")), game.path(QStringLiteral("textures/lq/stone.tga")));
    EXPECT_EQ(find(QStringLiteral("stone"))->emission, QVector3D(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(find(QStringLiteral("stone"))->mode, scene::TextureMode(1));
    EXPECT_EQ(fileOf(QStringLiteral("gone")), fallback());
    EXPECT_EQ(G().lam, QStringLiteral("gone"));
}

// Cards 0, 1 and 3 exist, so the card run stops at 2: totcards is 2 and deck[3] keeps its name.
TEST_F(MaterialsTest, FamiliesStopAtTheFirstGap)
{
    for (int n : {0, 1, 3})
        cardFile(n);
    G().deck[3].name = QStringLiteral("kept");
    for (int n : {0, 1})
        picture(QStringLiteral("textures/lq/0/tex_%1.tga").arg(n)); // set 0 exists
    picture(QStringLiteral("textures/lq/1/tex_3.tga"));             // set 1 has no tex_0
    picture(QStringLiteral("textures/lq/loadscr/0.tga"));
    picture(QStringLiteral("textures/lq/loadscr/2.tga"));
    picture(QStringLiteral("textures/lq/skyboxes/1/top.tga"));
    picture(QStringLiteral("textures/lq/skyboxes/2/top.tga"));
    picture(QStringLiteral("textures/lq/skyboxes/4/top.tga"));
    picture(QStringLiteral("textures/lq/items/0.tga"));
    itemFile(0);
    picture(QStringLiteral("textures/perkicons/7.tga"));
    picture(QStringLiteral("textures/perkicons/100.tga"));

    preparematerials();
    GameState& g = G();
    EXPECT_EQ(g.totcards, 2);
    EXPECT_EQ(g.deck[1].name, QStringLiteral("card 1"));
    EXPECT_EQ(g.deck[3].name, QStringLiteral("kept"));
    EXPECT_FALSE(find(QStringLiteral("card_3_0")));
    EXPECT_EQ(g.sets, 1);
    // A set counts only when its tex_0 exists, so set 1 is skipped despite tex_3. Within a counted
    // set, indices up to 9 are registered even though only tex_0 and tex_1 exist, the rest with
    // the fallback.
    EXPECT_EQ(fileOf(QStringLiteral("etex_0_9")), fallback());
    EXPECT_FALSE(find(QStringLiteral("etex_1_0")));
    // loadscr/1.tga is missing, so load screen 2 is never reached.
    EXPECT_EQ(g.loadscrs, 1);
    EXPECT_FALSE(find(QStringLiteral("loadscr_2")));
    // Sky boxes 1 and 2 exist; 3 is registered with the fallback; 4 is never reached.
    EXPECT_EQ(fileOf(QStringLiteral("sb_3_clouds")), fallback());
    EXPECT_EQ(fileOf(QStringLiteral("sb_2_top")), game.path(QStringLiteral("textures/lq/skyboxes/2/top.tga")));
    EXPECT_FALSE(find(QStringLiteral("sb_4_top")));
    // Perk icons have gaps.
    EXPECT_TRUE(find(QStringLiteral("perkico_7")));
    EXPECT_TRUE(find(QStringLiteral("perkico_100")));
    EXPECT_FALSE(find(QStringLiteral("perkico_0")));
    // Only item picture 0: one item, read and counted once.
    EXPECT_EQ(g.totitems, 1);
    EXPECT_EQ(g.itms[0].name, QStringLiteral("item 0"));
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
    picture(QStringLiteral("textures/trbg.tga"));
    picture(QStringLiteral("textures/lq/0/tex_0.tga"));
    QStringList messages;
    // The hook runs at each pump and records loadmessage, so the list holds every progress step in
    // order.
    setPumpHook([&] { messages << G().loadmessage; });
    preparematerials();

    const QVector3D none(0, 0, 0), full(1, 1, 1);
    EXPECT_EQ(find(QStringLiteral("ui_bg"))->emission, full);
    EXPECT_EQ(find(QStringLiteral("spr_door"))->emission, none);
    EXPECT_EQ(find(QStringLiteral("spr_table"))->emission, none);
    EXPECT_EQ(fileOf(QStringLiteral("trbg")), game.path(QStringLiteral("textures/trbg.tga")));
    EXPECT_EQ(find(QStringLiteral("etex_0_0"))->emission, none);
    ASSERT_TRUE(find(QStringLiteral("altar1")));
    EXPECT_EQ(find(QStringLiteral("altar1"))->emission, none);
    EXPECT_TRUE(find(QString())); // an empty list line is a material too
    EXPECT_EQ(find(QStringLiteral("minimap_frame"))->emission, full);
    // Interface list: 58 names in order, first and last.
    EXPECT_EQ(sc.materials().at(0).name(), QStringLiteral("ui_bg"));
    EXPECT_EQ(uiMaterials().size(), 58u);
    EXPECT_EQ(G().lam, QStringLiteral("itm_0"));

    // Each message pairs a heading entry with a step entry from strarr, and the last is a single
    // entry.
    const QStringList want = {"s149: s150", "s149: s151", "s149: s152", "s149: s153", "s149: s154", "s149: s197",
                              "s149: s155", "s149: s156", "s149: s157", "s149: s158", "s159"};
    EXPECT_EQ(messages, want);
}

TEST_F(MaterialsTest, ListedNamesReachOnlyPicturesOfTheQualityFolder)
{
    // Names from the list files that would step out of the folder still make
    // their materials, with the fallback picture.
    game.writeLines(QStringLiteral("textures/spritelist.txt"), {QStringLiteral("../../secret"), QStringLiteral("altar1")});
    game.writeLines(QStringLiteral("textures/uilist.txt"), {QStringLiteral("../../secret2")});
    picture(QStringLiteral("secret.tga"));
    picture(QStringLiteral("secret2.tga"));
    picture(QStringLiteral("textures/lq/altar1.tga"));
    preparematerials();
    // Both escaping names still register, with the fallback, while an in-folder name finds its
    // picture under textures/lq.
    EXPECT_EQ(fileOf(QStringLiteral("../../secret")), fallback());
    EXPECT_EQ(fileOf(QStringLiteral("../../secret2")), fallback());
    EXPECT_EQ(fileOf(QStringLiteral("altar1")), game.path(QStringLiteral("textures/lq/altar1.tga")));
}

TEST_F(MaterialsTest, ABrokenCardFaceSkipsTheRestOfThatCardOnly)
{
    for (int n = 0; n <= 2; ++n)
        cardFile(n);
    // The second face of card 1 is unreadable. Its first face stays, while its later faces and
    // ch_1 are skipped and deck[1] keeps its old name. Card 2 loads in full and totcards stays 3.
    broken(QStringLiteral("textures/cards/en/1_1.png"));
    G().deck[1].name = QStringLiteral("kept");
    preparematerials();
    EXPECT_EQ(G().totcards, 3);
    EXPECT_TRUE(find(QStringLiteral("card_1_0")));
    EXPECT_FALSE(find(QStringLiteral("card_1_2")));
    EXPECT_FALSE(find(QStringLiteral("ch_1")));
    EXPECT_TRUE(find(QStringLiteral("ch_2")));
    EXPECT_EQ(G().deck[0].name, QStringLiteral("card 0"));
    EXPECT_EQ(G().deck[1].name, QStringLiteral("kept"));
    EXPECT_EQ(G().deck[2].name, QStringLiteral("card 2"));
}

TEST_F(MaterialsTest, MonstersPerksAndOverrides)
{
    monsterFile(0, QStringLiteral("Fen Rat"));
    monsterFile(1, QStringLiteral("Marsh Hag"));
    // The first line of an override text file replaces the monster's name, and the name from its
    // file moves to oname.
    game.writeLines(QStringLiteral("text/en/overrides/monsters/1.txt"), {QStringLiteral("Bog Wight")});
    for (int p = 0; p <= 100; ++p)
        if (p != 5)
            perkFile(p);
    // Only the override's first line becomes the perk's name.
    game.writeLines(QStringLiteral("text/en/overrides/perks/6.txt"), {QStringLiteral("Quick Hands"), QStringLiteral("x")});
    // Perk 5 has no file, so loading clears its enabled flag but leaves its other fields alone, as
    // recst 9 shows.
    G().bperks[5].enabled = true;
    G().bperks[5].recst = 9;
    preparematerials();
    GameState& g = G();
    EXPECT_EQ(g.monstersno, 3);
    EXPECT_EQ(g.monsters[0].name, QStringLiteral("Fen Rat"));
    EXPECT_EQ(g.monsters[1].name, QStringLiteral("Bog Wight"));
    EXPECT_EQ(g.monsters[1].oname, QStringLiteral("Marsh Hag"));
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
        picture(QStringLiteral("textures/lq/items/%1.tga").arg(n));
    // Items follow pictures: three pictures make totitems 3. Item 1, with no file, keeps its entry
    // unchanged.
    itemFile(0);
    itemFile(2);
    G().itms[1].name = QStringLiteral("kept");
    preparematerials();
    EXPECT_EQ(G().totitems, 3);
    EXPECT_EQ(G().itms[1].name, QStringLiteral("kept"));
    EXPECT_EQ(G().itms[2].name, QStringLiteral("item 2"));
    EXPECT_EQ(G().itms[2].count, 0);
}

TEST_F(MaterialsTest, UnguardedFailuresEndTheLoading)
{
    // A perk that names a card outside the table.
    perkFile(0);
    // Perk files use CRLF line ends, so splitting on \n leaves a \r that the replaced line has to
    // keep.
    QList<QByteArray> lines = game.read(QStringLiteral("perks/p_0.prk")).split('\n');
    lines[21] = "5000\r";
    game.write(QStringLiteral("perks/p_0.prk"), lines.join('\n'));
    // Each step removes the cause of the previous throw, so each EXPECT_THROW meets a new cause:
    // first the bad perk, then the broken fallback, then the missing sprite list.
    EXPECT_THROW(preparematerials(), GameError);

    // A missing picture whose fallback is broken too.
    QFile::remove(game.path(QStringLiteral("perks/p_0.prk")));
    broken(QStringLiteral("textures/lq/empty.tga"));
    EXPECT_THROW(preparematerials(), GameError);

    picture(QStringLiteral("textures/lq/empty.tga"));
    QFile::remove(game.path(QStringLiteral("textures/spritelist.txt")));
    EXPECT_THROW(preparematerials(), GameError);
}

TEST_F(MaterialsTest, ContentRunsStopAtTheTableBounds)
{
    // 1,002 cards and item pictures and 102 monster files run past the tables. Cards and items
    // stop at 1001 and monsters at template 100, and nothing beyond those limits is registered.
    for (int n = 0; n <= 1001; ++n) {
        cardFile(n);
        picture(QStringLiteral("textures/lq/items/%1.tga").arg(n));
    }
    for (int a = 0; a <= 101; ++a)
        monsterFile(a, QStringLiteral("monster %1").arg(a));
    preparematerials();
    EXPECT_EQ(G().totcards, 1001);
    EXPECT_EQ(G().totitems, 1001);
    EXPECT_EQ(G().monstersno, 102); // templates 0..100
    EXPECT_FALSE(find(QStringLiteral("card_1001_0")));
    EXPECT_FALSE(find(QStringLiteral("itm_1001")));
    EXPECT_FALSE(find(QStringLiteral("mon_101")));
    EXPECT_EQ(G().monsters[100].name, QStringLiteral("monster 100"));
}

TEST_F(MaterialsTest, WithoutAQualityFolderPicturesComeFromTexturesItself)
{
    // Texture quality 2 sets no quality folder.
    G().qs.clear();
    game.writeLines(QStringLiteral("textures/spritelist.txt"), {QStringLiteral("altar1")});
    for (const char* f : {"textures/empty.tga", "textures/ui_bg.tga", "textures/altar1.tga", "textures/0/tex_0.tga",
                          "textures/loadscr/0.tga", "textures/skyboxes/1/top.tga", "textures/items/0.tga",
                          "textures/items/1.tga"})
        picture(QString::fromLatin1(f));
    preparematerials();
    // Without qs, pictures resolve straight under textures/. The fallback moves with them to
    // textures/empty.tga, as the title material shows.
    const QString t = game.path(QStringLiteral("textures"));
    EXPECT_EQ(fileOf(QStringLiteral("ui_bg")), t + QStringLiteral("/ui_bg.tga"));
    EXPECT_EQ(fileOf(QStringLiteral("altar1")), t + QStringLiteral("/altar1.tga"));
    EXPECT_EQ(fileOf(QStringLiteral("etex_0_0")), t + QStringLiteral("/0/tex_0.tga"));
    EXPECT_EQ(fileOf(QStringLiteral("sb_1_top")), t + QStringLiteral("/skyboxes/1/top.tga"));
    EXPECT_EQ(fileOf(QStringLiteral("itm_1")), t + QStringLiteral("/items/1.tga"));
    EXPECT_EQ(fileOf(QStringLiteral("title")), t + QStringLiteral("/empty.tga"));
    EXPECT_EQ(G().sets, 1);
    EXPECT_EQ(G().loadscrs, 1);
    EXPECT_EQ(G().totitems, 2);
}

} // namespace
