/*
 * Tests of ConstructCharacter, which builds the character screen's body-part sprites bpart[1..9]
 * under dccharscreen. It picks them from the player's sex, face, hair, clothing, base strength,
 * species and equipped weapons, and sizes them from metric files that readbpartdata reads. When
 * showenemy is set, it shows the enemy picture in charpic instead. Each test writes metric files
 * through the fixture, builds the screen, then compares sprite centres and sizes as Rect values.
 */
#include "ui/portrait.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "support/testgame.h"
#include "ui/hud.h"
#include "world/levelscene.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <vector>

using namespace mf;

namespace {

struct Rect {
    double x, y, w, h;
};
void PrintTo(const Rect& r, std::ostream* os) { *os << "(" << r.x << ", " << r.y << ") " << r.w << " x " << r.h; }
// Positions and sizes are computed in floating point, so Rects compare within 0.001; PrintTo lets
// gtest print a failing Rect.
bool operator==(const Rect& a, const Rect& b)
{
    auto near = [](double p, double q) { return std::abs(p - q) < 1e-3; };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.w, b.w) && near(a.h, b.h);
}

// The centre is used rather than a corner, matching how the expected positions are written.
Rect rect(const scene::HudSprite* s) { return {s->center().x(), s->center().y(), s->width(), s->height()}; }

// The character-screen layer of a whole interface, on a 1024 x 768 view.
class PortraitTest : public mf::test::GameTest {
protected:
    PortraitTest()
    {
        attachWorldScene(sc);
        buildInterfaceObjects(sc);
        G().scrn = {1024, 768};
    }
    ~PortraitTest() override
    {
        detachInterfaceObjects();
        detachWorldScene();
    }
    // Materials of the layers made by the last build, in drawing order.
    static QStringList layers()
    {
        QStringList out;
        // Only children named bpart... are kept, in child order, so a layer drawn later comes
        // later in the list.
        for (scene::Object* o : hud().dccharscreen->children())
            if (o->name().startsWith("bpart"))
                out << o->name() + "=" + static_cast<scene::HudSprite*>(o)->materialName();
        return out;
    }
    void writeMetrics(int sex, const QString& part, int id, const QStringList& lines)
    {
        // Files are bodypartdata/<sex>/<part>_<id>.txt, with one number per line.
        game.writeLines(QString("bodypartdata/%1/%2_%3.txt").arg(sex).arg(part).arg(id), lines);
    }
    // Metric files for face 0 and hair 0 of sex 0, and the torso.
    void writeAll(const QStringList& torso = {"300", "600"})
    {
        // For head parts the lines are width and height in metric units, then x as a percent of
        // the figure width from its left edge, then y as a percent of the view height. The head's
        // "12,5" uses a decimal comma.
        writeMetrics(0, "head", 0, {"800", "900", "40", "12,5"});
        writeMetrics(0, "hair", 0, {"880", "880.0", "50", "11.6"});
        writeMetrics(0, "hairb", 0, {"1000", "1400", "55", "22.4"});
        // Torso lines are width and height. bodprop is their ratio, 300 / 600 = 0.5, which gives a
        // figure 0.5 * 768 = 384 wide.
        writeMetrics(0, "torso", 0, torso);
    }
    scene::Scene sc;
};

// Figure centre x with the declared sheet: 280 + 255 + (1024 - 510) / 2.
constexpr double cx = 792;

TEST_F(PortraitTest, MissingMetricsGiveTheFallbackFigure)
{
    ConstructCharacter();
    const Hud& u = hud();
    const GameState& g = G();
    // Metric sizes scale by k, the view height over 4200, so the fallback face of 1020 is 1020 *
    // 768 / 4200 ≈ 186.5 pixels.
    const double k = 768.0 / 4200;
    EXPECT_EQ(rect(u.bpart[4]), (Rect{cx, 115.2, 1020 * k, 1020 * k})) << "face, about 186.5 px";
    EXPECT_EQ(rect(u.bpart[3]), rect(u.bpart[4]));
    EXPECT_EQ(rect(u.bpart[7]), rect(u.bpart[4]));
    // The fallback bodprop of 0.6 gives a torso of 0.6 * 768 = 460.8 by 768. The item sprites are
    // 0.8 of that width, 368.64, at y 192.
    EXPECT_EQ(rect(u.bpart[2]), (Rect{cx, 384, 460.8, 768}));
    EXPECT_EQ(rect(u.bpart[1]), rect(u.bpart[2]));
    EXPECT_EQ(rect(u.bpart[5]), rect(u.bpart[2]));
    EXPECT_EQ(rect(u.bpart[8]), (Rect{cx, 192, 368.64, 368.64}));
    EXPECT_EQ(rect(u.bpart[9]), rect(u.bpart[8]));
    EXPECT_EQ(u.bpart[6], nullptr);
    EXPECT_EQ(g.bodprop, 0.6);
    EXPECT_EQ(g.hairb_dy, 15);
    EXPECT_EQ(g.hairf_w, 1020);

    // Made in drawing order at the end of the layer.
    EXPECT_EQ(layers(), (QStringList{"bpart8=itm_0", "bpart9=itm_0", "bpart7=mal_hairb_0", "bpart2=mal_torso_0",
                                     "bpart1=mal_arms_0", "bpart5=mal_cloth_0", "bpart4=mal_face_0",
                                     "bpart3=mal_hair_0"}));
    EXPECT_EQ(u.dccharscreen->children().back(), u.bpart[3]);
}

TEST_F(PortraitTest, MetricFilesPlaceTheHeadPartsOnTheFigure)
{
    writeAll();
    GameState& g = G();
    g.asword = 12;
    g.abow = 13;
    ConstructCharacter();
    const Hud& u = hud();
    const double k = 768.0 / 4200, B = 384, left = cx - B / 2;
    EXPECT_EQ(g.bodprop, 0.5);
    EXPECT_EQ(g.head_dy, 12.5) << "a decimal comma reads";
    // left = 792 - 192 = 600, so the face centre is at 600 + 384 * 0.40 = 753.6, 768 * 0.125 = 96.
    EXPECT_EQ(rect(u.bpart[4]), (Rect{left + B * 0.40, 768 * 0.125, 800 * k, 900 * k}));
    EXPECT_EQ(rect(u.bpart[3]), (Rect{left + B * 0.50, 768 * 0.116, 880 * k, 880 * k}));
    EXPECT_EQ(rect(u.bpart[7]), (Rect{left + B * 0.55, 768 * 0.224, 1000 * k, 1400 * k}));
    EXPECT_EQ(rect(u.bpart[2]), (Rect{cx, 384, B, 768}));
    // The items hang at the face's x, a quarter of the figure up.
    EXPECT_EQ(rect(u.bpart[8]), (Rect{left + B * 0.40, 192, 0.8 * B, 0.8 * B}));
    EXPECT_EQ(u.bpart[8]->materialName(), "itm_12");
    EXPECT_EQ(u.bpart[9]->materialName(), "itm_13");
}

TEST_F(PortraitTest, AnyUnreadableMetricGivesTheFallbackForAll)
{
    struct Case {
        const char* why;
        QStringList torso;
        bool dropHairb;
    };
    // Each failure sets every metric value back to the fallback, the head width read before it
    // included.
    for (const Case& c : std::vector<Case>{{"torso of height 0", {"300", "0"}, false},
                                           {"torso sizes are whole numbers", {"300", "600.0"}, false},
                                           {"a missing file", {"300", "600"}, true}}) {
        SCOPED_TRACE(c.why);
        writeAll(c.torso);
        if (c.dropHairb)
            QFile::remove(game.path("bodypartdata/0/hairb_0.txt"));
        ConstructCharacter();
        const GameState& g = G();
        EXPECT_EQ(g.bodprop, 0.6);
        EXPECT_EQ(g.head_w, 1020) << "also the values read before the failure";
        EXPECT_EQ(g.head_dy, 15);
        EXPECT_TRUE(std::isfinite(hud().bpart[2]->width()));
    }
}

TEST_F(PortraitTest, ReadErrorsNameTheFile)
{
    writeMetrics(1, "hair", 2, {"880", "88O", "50", "11.6"});
    try {
        // The second line holds a letter where a digit is expected. Part 1 is hair, so the file
        // read is bodypartdata/1/hair_2.txt.
        readbpartdata(1, 1, 2);
        FAIL() << "no error";
    } catch (const GameError& e) {
        EXPECT_TRUE(e.message().contains("bodypartdata/1/hair_2.txt")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("line 1")) << e.message().toStdString();
    }
    // No file exists for head 7 of sex 1.
    EXPECT_THROW(readbpartdata(1, 0, 7), GameError);
    // A sex other than 0 and 1 has no folder of its own.
    writeMetrics(0, "head", 0, {"1", "2", "3", "4"});
    EXPECT_THROW(readbpartdata(2, 0, 0), GameError);
}

TEST_F(PortraitTest, TorsoAndArmsFollowBaseStrength)
{
    struct Case {
        int bstr, t;
    };
    // Strengths 10 and -40 give torso 0, 30 and 50 give 2, and 70, 89 and 1000 give 4; the arms
    // use the same number.
    for (const Case& c : std::vector<Case>{{10, 0}, {30, 2}, {50, 2}, {70, 4}, {89, 4}, {1000, 4}, {-40, 0}}) {
        G().player.bstr = c.bstr;
        ConstructCharacter();
        EXPECT_EQ(hud().bpart[2]->materialName(), QString("mal_torso_%1").arg(c.t)) << c.bstr;
        EXPECT_EQ(hud().bpart[1]->materialName(), QString("mal_arms_%1").arg(c.t)) << c.bstr;
    }
}

TEST_F(PortraitTest, SexFaceHairAndClothingPickThePictures)
{
    character& p = G().player;
    p.sex = 1;
    p.face = 2;
    p.hair = 3;
    p.cloth = 1;
    ConstructCharacter();
    // Sex 1 uses the fem_ prefix. Hair 3 picks both hairb and hair, face and cloth pick their own
    // pictures, and the torso stays 0 at the default strength.
    EXPECT_EQ(layers(), (QStringList{"bpart8=itm_0", "bpart9=itm_0", "bpart7=fem_hairb_3", "bpart2=fem_torso_0",
                                     "bpart1=fem_arms_0", "bpart5=fem_cloth_1", "bpart4=fem_face_2",
                                     "bpart3=fem_hair_3"}));
}

TEST_F(PortraitTest, WingsOnlyForANonLivingSpeciesAndGoneAfter)
{
    const Hud& u = hud();
    const int before = int(u.dccharscreen->children().size());
    // Species 2 adds wings_2, centred like the torso at 1.2 times the fallback torso's size.
    G().player.spec = 2;
    ConstructCharacter();
    ASSERT_NE(u.bpart[6], nullptr);
    EXPECT_EQ(u.bpart[6]->materialName(), "wings_2");
    EXPECT_EQ(rect(u.bpart[6]), (Rect{cx, 384, 1.2 * 460.8, 1.2 * 768}));
    EXPECT_EQ(layers().first(), "bpart6=wings_2") << "drawn under everything else";

    G().player.spec = 0;
    ConstructCharacter();
    EXPECT_EQ(u.bpart[6], nullptr);
    EXPECT_FALSE(layers().join(" ").contains("wings"));
    // Rebuilding replaces the layers instead of piling them up (the nine made
    // with the interface went at the first build).
    ConstructCharacter();
    EXPECT_EQ(int(u.dccharscreen->children().size()), before - 1);
}

TEST_F(PortraitTest, EnemyPictureFillsTheRightSideButNoWiderThanTheViewIsHigh)
{
    GameState& g = G();
    Hud& u = hud();
    ConstructCharacter();
    scene::HudSprite* arms = u.bpart[1];
    g.showenemy = true;
    u.monster_img->setMaterialName("mon_7");
    struct Case {
        int W, H;
        double side;
    };
    // The cases fit a side of W - 540, capped at H and floored at 0: 1024 - 540 = 484, 2000 x 300
    // gives 300, and at 500 wide it is 0. The centre lies side / 2 + 10 in from the right edge.
    for (const Case& c : std::vector<Case>{{1024, 768, 484}, {2000, 300, 300}, {1024, 200, 200}, {500, 400, 0}}) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
        g.scrn = {c.W, c.H};
        ConstructCharacter();
        EXPECT_EQ(rect(u.charpic), (Rect{c.W - c.side / 2 - 10, c.H / 2.0, c.side, c.side}));
        EXPECT_EQ(u.charpic->materialName(), "mon_7");
        EXPECT_EQ(u.dccharscreen->children().back(), u.charpic);
        EXPECT_EQ(u.bpart[1], arms) << "the portrait is left as it is";
    }
}

} // namespace
