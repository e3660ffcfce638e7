/*
 * Tests the per-frame tick GLCadencer1Progress and the pieces it drives. TickTest replaces the
 * eight tick sections with recorders of their number and time step and installs FakeLoadScreen as
 * the load screen's objects; FakeHost reports the window's visibility and view size and records
 * caption changes. The cases check that sections run in order behind their block flags and not
 * while loading, that an exception ends the tick early with an error caption, that the drawing
 * surface comes from the host's view, and that the load screen is laid out, shown and hidden with
 * materials set only on change. Later suites repeat load screen, sky box and interface checks on
 * real scene objects.
 */
#include "core/gamestate.h"
#include "game/buttons.h"
#include "ui/loadscreen.h"
#include "game/tick.h"
#include "support/testgame.h"
#include "ui/hud.h"
#include "ui/requestform.h"
#include "world/levelscene.h"

#include <stdexcept>
#include <vector>

using namespace mf;

namespace {

struct FakeHost : TickHost {
    bool visible = true;
    glscrn size{800, 600};
    // Preset so the error test can see the caption replaced.
    QString caption = "Morrowfen v. 1.2.3.4";
    bool gameWindowVisible() const override { return visible; }
    glscrn viewSize() const override { return size; }
    void setCaption(const QString& c) override { caption = c; }
};

// The load screen's objects, recording what was assigned.
struct FakeLoadScreen : LoadScreenObjects {
    bool layer = false;
    QString backdropMat, pictureMat, text;
    SpritePlace backdrop, picture;
    int textX = -1, textY = -1;
    // Counters that show whether a setter was called again, not just what it holds.
    int materialSets = 0, layerSets = 0;
    bool layerVisible() const override { return layer; }
    void setLayerVisible(bool v) override { layer = v; ++layerSets; }
    QString backdropMaterial() const override { return backdropMat; }
    void setBackdropMaterial(const QString& n) override { backdropMat = n; ++materialSets; }
    void placeBackdrop(const SpritePlace& p) override { backdrop = p; }
    QString pictureMaterial() const override { return pictureMat; }
    void setPictureMaterial(const QString& n) override { pictureMat = n; ++materialSets; }
    void placePicture(const SpritePlace& p) override { picture = p; }
    void placeText(int x, int y, const QString& t) override { textX = x; textY = y; text = t; }
};

class TickTest : public mf::test::GameTest {
protected:
    TickTest()
    {
        G().lip = false;
        for (std::size_t i = 0; i < 8; ++i)
            tickSections()[i] = [this, i](double dt) {
                ran.push_back(int(i) + 1);
                lastDt = dt;
            };
        // The load-screen update at the end of a tick writes into this fake.
        setLoadScreenObjects(&screen);
    }
    ~TickTest() override
    {
        // The real sections come back and the fake is detached before the fixture's members are
        // destroyed.
        resetTickSections();
        setLoadScreenObjects(nullptr);
    }
    FakeHost host;
    FakeLoadScreen screen;
    std::vector<int> ran;
    double lastDt = -1;
};

TEST_F(TickTest, SectionsRunInOrderEachBehindItsFlag)
{
    struct Case {
        const char* name;
        bool lip;
        std::vector<int> off;
        std::vector<int> want;
    };
    const Case cases[] = {
        {"all on", false, {}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"block1 off", false, {1}, {2, 3, 4, 5, 6, 7, 8}},
        {"block5 and block8 off", false, {5, 8}, {1, 2, 3, 4, 6, 7}},
        {"all off", false, {1, 2, 3, 4, 5, 6, 7, 8}, {}},
        {"loading", true, {}, {}},
    };
    for (const Case& c : cases) {
        GameState& g = G();
        g.lip = c.lip;
        // Flags for sections 1 to 8, in order, so case numbers index them as n - 1.
        bool* flags[8] = {&g.block1, &g.block2, &g.block3, &g.block4, &g.block5, &g.block6, &g.block7, &g.block8};
        for (bool* f : flags)
            *f = true;
        for (int n : c.off)
            *flags[n - 1] = false;
        ran.clear();
        GLCadencer1Progress(host, 0.25);
        EXPECT_EQ(ran, c.want) << c.name;
        // The layer's visibility follows lip in every case, even with all sections off.
        EXPECT_EQ(screen.layer, c.lip) << c.name; // the load screen is updated either way
    }
    // The time step reaches the sections unchanged.
    EXPECT_EQ(lastDt, 0.25);
}

TEST_F(TickTest, AnErrorSkipsTheRestAndLeavesTheCaption)
{
    // Section 3 throws partway through the tick.
    tickSections()[2] = [this](double) {
        ran.push_back(3);
        throw std::runtime_error("boom");
    };
    G().lip = false;
    screen.layer = true; // would be hidden by the load-screen update at the tail

    GLCadencer1Progress(host, 0.016);
    // Sections 4 to 8 did not run once section 3 threw.
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(host.caption, "Render errors detected");
    EXPECT_TRUE(screen.layer) << "the load-screen update belongs to the skipped rest";

    // The next firing runs a whole tick again; nothing sets the caption back.
    tickSections()[2] = [this](double) { ran.push_back(3); };
    ran.clear();
    GLCadencer1Progress(host, 0.016);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(host.caption, "Render errors detected");
    EXPECT_FALSE(screen.layer);
}

TEST_F(TickTest, DrawingSurfaceIsTheViewThatShowsTheScene)
{
    GameState& g = G();
    g.xres = 1920;
    g.yres = 1080;
    host.size = {1000, 700};

    // With the window shown, the surface is the host's view size, not xres x yres.
    GLCadencer1Progress(host, 0);
    EXPECT_EQ(g.scrn.Width, 1000);
    EXPECT_EQ(g.scrn.Height, 700);

    // In full screen the host measures the full-screen viewer, at the
    // desktop's size: the stored resolution is never the surface.
    g.fullscreen = true;
    host.visible = false;
    host.size = {1280, 1024};
    GLCadencer1Progress(host, 0);
    EXPECT_EQ(g.scrn.Width, 1280);
    EXPECT_EQ(g.scrn.Height, 1024);
}

TEST_F(TickTest, LoadScreenPictureFitsTheSurface)
{
    struct Case {
        int W, H;
        double pw, ph;
    };
    // The picture is a 4:3 box at 80% of the limiting side: 1024 x 768 is landscape, so height 0.8
    // x 768 = 614.4 and width 614.4 x 4/3 = 819.2.
    const Case cases[] = {
        {1920, 1080, 1152, 864}, // landscape: scaled by the height
        {600, 800, 480, 360},    // portrait: scaled by the width
        {1024, 768, 819.2, 614.4},
        {700, 700, 560, 420},    // square counts as portrait
    };
    for (const Case& c : cases) {
        G().scrn = {c.W, c.H};
        const LoadScreenLayout l = loadScreenLayout(G());
        EXPECT_DOUBLE_EQ(l.picture.w, c.pw) << c.W << "x" << c.H;
        EXPECT_DOUBLE_EQ(l.picture.h, c.ph) << c.W << "x" << c.H;
        EXPECT_EQ(l.picture.x, c.W / 2.0);
        EXPECT_EQ(l.picture.y, c.H / 2.0);
        // The backdrop always fills the whole surface, centred.
        EXPECT_EQ(l.backdrop, (SpritePlace{c.W / 2.0, c.H / 2.0, double(c.W), double(c.H)}));
    }
}

TEST_F(TickTest, LoadScreenShowsWhileLoadingAndHidesAfter)
{
    GameState& g = G();
    // envir picks the backdrop material etex_2_0 and clsr the picture loadscr_3.
    g.envir = 2;
    g.clsr = 3;
    g.strarr[301] = "Loading...";
    g.strarr[302] = "Saving...";
    host.size = {1920, 1080};

    g.lip = true;
    GLCadencer1Progress(host, 0);
    EXPECT_TRUE(screen.layer);
    EXPECT_EQ(screen.backdropMat, "etex_2_0");
    EXPECT_EQ(screen.pictureMat, "loadscr_3");
    // At 1920 x 1080 the picture is 0.8 x 1080 = 864 high and 1152 wide, centred at (960, 540).
    EXPECT_EQ(screen.picture, (SpritePlace{960, 540, 1152, 864}));
    EXPECT_EQ(screen.text, "Loading...");
    EXPECT_EQ(screen.textX, 10);
    EXPECT_EQ(screen.textY, 10);
    EXPECT_EQ(screen.materialSets, 2);

    // With sip also set, the text switches to the saving string in slot 302.
    g.sip = true; // a save
    GLCadencer1Progress(host, 0);
    EXPECT_EQ(screen.text, "Saving...");
    EXPECT_EQ(screen.materialSets, 2) << "materials are assigned only on a change";

    g.lip = false;
    GLCadencer1Progress(host, 0);
    EXPECT_FALSE(screen.layer);
    // Once hidden, the picture material is set to "---".
    EXPECT_EQ(screen.pictureMat, "---");
    const int layerSets = screen.layerSets;
    GLCadencer1Progress(host, 0);
    EXPECT_EQ(screen.layerSets, layerSets) << "a hidden layer is not hidden again";
}

TEST_F(TickTest, OneSecondTimerMarksTheCharacterScreen)
{
    G().intren = false;
    // The one-second timer sets intren.
    Timer1Timer();
    EXPECT_TRUE(G().intren);
}

} // namespace

namespace {

TEST(SceneLoadScreenTest, LaysOutTheSceneObjects)
{
    mf::test::TempGame folder;
    resetGameState();
    scene::Scene sc;
    // dcload is the parent of the backdrop, picture and text, and its visibility is the layer's.
    auto* dcload = sc.create<scene::Dummy>();
    auto* b = sc.create<scene::HudSprite>(sc.create<scene::Dummy>(dcload));
    auto* f = sc.create<scene::HudSprite>(sc.create<scene::Dummy>(dcload));
    auto* t = sc.create<scene::HudText>(sc.create<scene::Dummy>(dcload));
    // SceneLoadScreen puts the scene objects behind the same interface the fake implements.
    SceneLoadScreen objects(dcload, b, f, t);
    setLoadScreenObjects(&objects);

    GameState& g = G();
    g.scrn = {600, 800};
    g.lip = true;
    g.envir = 1;
    g.strarr[301] = "Loading";
    ProcessLoadScreen();
    EXPECT_TRUE(dcload->visible());
    EXPECT_EQ(b->materialName(), "etex_1_0");
    EXPECT_EQ(b->center(), QPointF(300, 400));
    EXPECT_EQ(b->width(), 600);
    EXPECT_EQ(f->materialName(), "loadscr_0"); // no such picture: draws nothing
    // A portrait 600 x 800 surface gives a picture 0.8 x 600 = 480 wide and 360 high.
    EXPECT_FLOAT_EQ(f->width(), 480);
    EXPECT_FLOAT_EQ(f->height(), 360);
    EXPECT_EQ(t->position(), QPointF(10, 10));
    EXPECT_EQ(t->text(), "Loading");

    g.lip = false;
    ProcessLoadScreen();
    EXPECT_FALSE(dcload->visible());
    EXPECT_EQ(f->materialName(), "---");
    setLoadScreenObjects(nullptr);
    resetGameState();
}

} // namespace

namespace {

// Section 4 puts the sky box back level every frame: x and y 0, z kept,
// up (0, 0, 1), direction (1, 0, 0).
TEST(TickSection4Test, SkyBoxIsSetLevelEveryFrame)
{
    mf::test::TempGame folder;
    resetGameState();
    scene::Scene sc;
    attachWorldScene(sc);
    scene::SkyBox* sky = worldScene().sky;
    ASSERT_NE(sky, nullptr);
    // The sky box is moved and turned on all three axes so the reset has something to undo.
    sky->setPosition(30, -40, 7);
    sky->turn(35);
    sky->pitch(-20);
    sky->roll(50);

    tickSection4(0.016);
    EXPECT_EQ(sky->position(), QVector3D(0, 0, 7));
    // Rotations leave float error, so up and direction are compared fuzzily.
    EXPECT_TRUE(qFuzzyCompare(sky->up(), QVector3D(0, 0, 1))) << sky->up().x() << sky->up().y() << sky->up().z();
    EXPECT_TRUE(qFuzzyCompare(sky->direction(), QVector3D(1, 0, 0)));
    detachWorldScene();
    resetGameState();
}

} // namespace

namespace {

// Sections 3 to 5 over the real interface objects: the menu and character
// layers follow their modes, and queued forms come one at a time with a frame
// without a panel between them.
TEST(TickInterfaceTest, LayersFollowModesAndFormsComeOneAFrame)
{
    mf::test::TempGame folder;
    resetGameState();
    scene::Scene sc;
    attachWorldScene(sc);
    buildInterfaceObjects(sc);
    scene::FixedFontMetrics metrics;
    // A fixed metrics object is installed for text layout and removed again at the end.
    scene::setFontMetrics(&metrics);
    GameState& g = G();
    g.scrn = {1024, 768};
    Hud& h = hud();

    struct Case {
        bool mm, inv;
    };
    // Menu only, character screen only, then neither.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        g.mmmode = c.mm;
        g.invmode = c.inv;
        tickSection3(0.016);
        EXPECT_EQ(h.dcmenu->visible(), c.mm);
        EXPECT_EQ(h.dccharscreen->visible(), c.inv);
        // The text dummy shows and hides with the character screen.
        EXPECT_EQ(h.dctextdummy->visible(), c.inv);
    }

    // A frame here is section 4 followed by section 5.
    auto frame = [] {
        tickSection4(0.016);
        tickSection5(0.016);
    };
    // Two forms are queued at once to see how they are shown in turn.
    ShowRequestForm("first", "a", rft_ok, rfc_notice, rfp_centre, "");
    ShowRequestForm("second", "b", rft_ok, rfc_notice, rfp_centre, "");
    frame();
    EXPECT_TRUE(g.rqform);
    EXPECT_EQ(g.rf_ttl_text, "first");
    EXPECT_FALSE(h.reqform->visible()) << "laid out from the next frame on";
    frame();
    EXPECT_TRUE(h.reqform->visible());
    EXPECT_EQ(g.rf_ttl_text, "first") << "no second form while one is on screen";
    // Confirming the first form frees the way for the second.
    RequestFormOk();
    frame();
    EXPECT_FALSE(h.reqform->visible()) << "a frame without a panel";
    EXPECT_EQ(g.rf_ttl_text, "second");
    frame();
    EXPECT_TRUE(h.reqform->visible());
    // After both are shown, slot 1 of the pool is no longer active.
    EXPECT_FALSE(g.rqfpool[1].active);

    scene::setFontMetrics(nullptr);
    detachInterfaceObjects();
    detachWorldScene();
    resetGameState();
}

} // namespace
