#include "game/camera.h"

#include "platform/scene/scene.h"
#include "support/testgame.h"
#include "world/levelscene.h"

#include <cmath>

using namespace mf;

namespace {

class CameraTest : public mf::test::GameTest {
protected:
    CameraTest()
    {
        attachWorldScene(sc);
        GameState& g = G();
        g.mspeed = 100;
        g.tspeed = 40;
        g.fogd = 120;
        g.camd = 250;
        g.plx = g.ply = 5;
        cam()->setPosition(100, 100, 10);
        // Settle the view on the first facing.
        AnimateCamera(0.0);
        AnimateCamera(0.0);
    }
    ~CameraTest() override { detachWorldScene(); }
    scene::Camera* cam() { return worldScene().mcam; }
    // Frames of dt until the camera rests on its target.
    int framesToLand(double dt)
    {
        int frames = 0;
        while (frames < 100000 && (cam()->position().x() != 20.0f * G().plx || cam()->position().y() != 20.0f * G().ply)) {
            AnimateCamera(dt);
            ++frames;
        }
        return frames;
    }

    scene::Scene sc;
};

TEST_F(CameraTest, DangerFactorScalesWithDifficulty)
{
    struct Case {
        int steps, difficulty;
        double lsk;
    } cases[] = {
        {450, -10, 1.0}, {400, 0, 1.0}, {350, 10, 1.0}, {0, 0, 0.0}, {200, 0, 0.5},
        {350, 20, 1.0}, // outside -10..10: treated as 10, never a division by zero
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(dangerFactor(c.steps, c.difficulty), c.lsk) << c.steps << " " << c.difficulty;
    G().levelsteps = 400;
    UpdatePlayerLight();
    EXPECT_DOUBLE_EQ(G().lsk, 1.0);
}

TEST_F(CameraTest, SlideTakesTwentyOverSpeedAndLandsExactly)
{
    GameState& g = G();
    for (int mspeed : {100, 50, 1}) {
        g.mspeed = mspeed;
        g.plx += 1;
        const double dt = 1.0 / 64; // exact in binary, so the count is exact
        const int frames = framesToLand(dt);
        const double seconds = 20.0 / (mspeed / 10.0);
        // It lands within the frame whose 1.1 lookahead reaches the target.
        EXPECT_LE(frames * dt, seconds + dt) << mspeed;
        EXPECT_GE(frames * dt, seconds / 1.1 - dt) << mspeed;
        EXPECT_EQ(cam()->position().x(), 20.0f * g.plx);
        EXPECT_EQ(cam()->position().y(), 20.0f * g.ply);
        EXPECT_EQ(cam()->position().z(), 10.0f);
    }
    EXPECT_DOUBLE_EQ(slideAxis(0, 20, 100, 0.0), 0.0); // dt 0 moves nothing
    EXPECT_DOUBLE_EQ(slideAxis(20, 20, 100, 0.0), 20.0);
}

TEST_F(CameraTest, PortJumpsOnlyBeyondOneCell)
{
    GameState& g = G();
    g.port = true;
    g.plx = 6; // exactly one cell: slides
    AnimateCamera(0.01);
    EXPECT_NE(cam()->position().x(), 120.0f);
    EXPECT_TRUE(g.port);
    g.plx = 9;
    AnimateCamera(0.01);
    EXPECT_EQ(cam()->position().x(), 180.0f);
    EXPECT_FALSE(g.port);
    g.ply = 20; // far, but no port: slides the whole way
    AnimateCamera(0.01);
    EXPECT_LT(cam()->position().y(), 400.0f);
}

TEST_F(CameraTest, QuarterTurnEasesHalfTurnIsImmediate)
{
    GameState& g = G();
    ASSERT_NEAR(cam()->direction().x(), 1, 1e-6);
    g.lookside = 2; // about-turn
    AnimateCamera(0.001);
    EXPECT_NEAR(cam()->direction().x(), -1, 1e-6);
    EXPECT_EQ(std::tuple(g.cdx, g.cdy), std::tuple(-1, 0));

    g.lookside = 3; // a quarter turn to (0, 1) eases over several frames
    AnimateCamera(0.05);
    const QVector3D mid = cam()->direction();
    EXPECT_GT(mid.y(), 0.0f);
    EXPECT_LT(mid.y(), 1.0f);
    EXPECT_NEAR(mid.length(), 1.0f, 1e-5);
    EXPECT_NEAR(mid.z(), 0.0f, 1e-6);
    int frames = 1;
    while (frames < 1000 && !(cam()->direction().x() == 0 && cam()->direction().y() == 1)) {
        AnimateCamera(0.05);
        ++frames;
    }
    EXPECT_GT(frames, 3);
    EXPECT_LT(frames, 100);
    EXPECT_NEAR(cam()->up().z(), 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(sc.fog().end, 120.0f);
    EXPECT_FLOAT_EQ(cam()->depthOfView(), 250.0f);
}

TEST_F(CameraTest, MouseLookTurnsPerFrameAndSnapsTheFacing)
{
    GameState& g = G();
    g.mm = true;
    g.mposx = 0;
    g.mx = 900; // 90 degrees to the left: from +x toward +y
    AnimateCamera(0.016);
    EXPECT_NEAR(cam()->direction().y(), 1, 1e-5);
    EXPECT_EQ(std::tuple(g.cdx, g.cdy, g.lookside), std::tuple(0, 1, 3));
    g.mx = 450; // a further 45 degrees: a diagonal leaves lookside alone
    AnimateCamera(0.016);
    EXPECT_EQ(g.lookside, 3);
    const QVector3D before = cam()->direction();
    g.btlmode = true; // a battle freezes the view
    AnimateCamera(0.016);
    EXPECT_EQ(cam()->direction(), before);
    // Released: eases back to the facing last matched.
    g.btlmode = false;
    g.mm = false;
    for (int k = 0; k < 200; ++k)
        AnimateCamera(0.05);
    EXPECT_NEAR(cam()->direction().y(), 1, 1e-6);
}

// A turn made as a button goes down (a double-click's second press) or while
// it is held: the view cannot ease then and still shows the old facing.
TEST_F(CameraTest, MouseLookKeepsATurnUntilTheViewTurnsIntoAnotherFacing)
{
    struct Case {
        int delta, frames; // pointer's last move in pixels; frames held
        int lookside;      // after the release
    } cases[] = {
        {0, 10, 3},   // a resting pointer
        {-5, 10, 3},  // a little left over from the last move
        {20, 40, 3},  // turned on toward the new facing
        {-20, 40, 1}, // turned the other way into another facing: the view leads
    };
    GameState& g = G();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta);
        g.mm = false;
        g.lookside = 0;
        for (int k = 0; k < 200; ++k)
            AnimateCamera(0.05);
        ASSERT_EQ(cam()->direction(), QVector3D(1, 0, 0));
        g.lookside = 3; // left turn toward (0, 1)
        g.mm = true;
        g.mposx = 400;
        g.mx = 400 + c.delta;
        for (int k = 0; k < c.frames; ++k)
            AnimateCamera(0.016);
        g.mm = false;
        for (int k = 0; k < 200; ++k)
            AnimateCamera(0.05);
        EXPECT_EQ(g.lookside, c.lookside);
        int32_t dx = 0, dy = 0;
        lookToStep(c.lookside, dx, dy);
        EXPECT_EQ(cam()->direction(), QVector3D(dx, dy, 0));
    }
}

TEST_F(CameraTest, PlayerLightFollowsTheCameraKeepingItsColour)
{
    GameState& g = G();
    g.playerlight = {0.5, 0.02, 0.03, 1.0, 0.5, 0.25};
    cam()->setPosition(33, 44, 10);
    UpdatePlayerLight();
    scene::Light* l = worldScene().playerlight;
    EXPECT_EQ(l->position(), QVector3D(33, 44, 10));
    EXPECT_FLOAT_EQ(l->constantAttenuation, 1.0f);
    EXPECT_FLOAT_EQ(l->linearAttenuation, 0.01f);
    EXPECT_FLOAT_EQ(l->quadraticAttenuation, 0.001f);
    EXPECT_EQ(l->diffuse, QVector3D(1.0f, 0.5f, 0.25f));
    EXPECT_DOUBLE_EQ(g.playerlight.constAtt, 1.0);
    EXPECT_FALSE(worldScene().playercone->visible());
}

TEST_F(CameraTest, DarkeningArmourAndItemListFollowTheScreens)
{
    GameState& g = G();
    auto* reqform = sc.create<scene::HudSprite>();
    auto* dark = sc.create<scene::HudSprite>();
    auto* inventory = sc.create<scene::Dummy>();
    worldScene().reqform = reqform;
    worldScene().reqform_dark = dark;
    worldScene().inventory = inventory;
    g.scrn = {800, 600};
    reqform->setVisible(true);
    dark->setVisible(false);
    UpdateRequestDarkening();
    EXPECT_TRUE(dark->visible());
    EXPECT_EQ(dark->center(), QPointF(400, 300));
    EXPECT_FLOAT_EQ(dark->width(), 800);
    EXPECT_FLOAT_EQ(dark->height(), 600);
    reqform->setVisible(false);
    UpdateRequestDarkening();
    EXPECT_FALSE(dark->visible());

    g.itms[3].l_armor = 2;
    g.aarm = 3;
    g.itemlistmode = true;
    UpdateArmourAndItemList();
    EXPECT_EQ(g.player.cloth, 2);
    EXPECT_TRUE(inventory->visible());
    g.invmode = true;
    UpdateArmourAndItemList();
    EXPECT_FALSE(g.itemlistmode);
    EXPECT_FALSE(inventory->visible());
    g.aarm = 5000; // an id from a broken save changes nothing
    UpdateArmourAndItemList();
    EXPECT_EQ(g.player.cloth, 2);
}

} // namespace
