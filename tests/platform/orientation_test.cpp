// The frame rules of 3D objects: defaults, renormalisation on every write, and
// the turn, pitch and roll angles.
#include "platform/scene/scene.h"

#include <gtest/gtest.h>
#include <random>

using namespace mf::scene;

namespace {

void expectVec(const QVector3D& got, const QVector3D& want, float tol = 1e-5f)
{
    EXPECT_NEAR(got.x(), want.x(), tol) << "x";
    EXPECT_NEAR(got.y(), want.y(), tol) << "y";
    EXPECT_NEAR(got.z(), want.z(), tol) << "z";
}

// Only the direction and up vectors are checked: each must have unit length and the two must be
// perpendicular.
void expectOrthonormal(const Object3D* o)
{
    EXPECT_NEAR(o->direction().length(), 1.0f, 1e-5f);
    EXPECT_NEAR(o->up().length(), 1.0f, 1e-5f);
    EXPECT_NEAR(QVector3D::dotProduct(o->direction(), o->up()), 0.0f, 1e-5f);
}

} // namespace

TEST(Orientation, NewObjectHasIdentityFrame)
{
    Scene sc;
    auto* p = sc.create<Plane>();
    expectVec(p->direction(), {0, 0, 1});
    expectVec(p->up(), {0, 1, 0});
    EXPECT_TRUE(p->localMatrix().isIdentity());
    EXPECT_EQ(p->turnAngle(), 0.0f);
}

TEST(Orientation, TurnOfCellPlanes)
{
    Scene sc;
    auto* chest = sc.create<Plane>();
    // From the identity frame, a 90-degree turn swings the direction from +z to +x and keeps up at
    // +y, so turning is about the up axis.
    chest->turn(90); // a vertical plane
    expectVec(chest->direction(), {1, 0, 0});
    expectVec(chest->up(), {0, 1, 0});
    auto* ceil = sc.create<Plane>();
    ceil->turn(180); // faces down
    expectVec(ceil->direction(), {0, 0, -1});
    EXPECT_FLOAT_EQ(ceil->turnAngle(), 180);
}

TEST(Orientation, TurnWithUpZGoesFromXTowardY)
{
    Scene sc;
    auto* cam = sc.create<Camera>();
    cam->setDirection(1, 0, 0);
    cam->setUp(0, 0, 1);
    expectVec(cam->direction(), {1, 0, 0});
    expectVec(cam->up(), {0, 0, 1});
    expectVec(cam->right(), {0, 1, 0});
    // Relative turns add up: 30 and then 60 read back as 90, and the direction moves from +x to
    // +y.
    cam->setTurnAngle(cam->turnAngle() + 30);
    cam->setTurnAngle(cam->turnAngle() + 60);
    EXPECT_FLOAT_EQ(cam->turnAngle(), 90);
    expectVec(cam->direction(), {0, 1, 0});
    expectVec(cam->up(), {0, 0, 1});
}

TEST(Orientation, PitchAndRollAboutTheCurrentAxes)
{
    Scene sc;
    auto* a = sc.create<Mesh>();
    // Pitch 90 takes the direction (0,0,1) to the old up (0,1,0) and the up to (0,0,-1).
    a->pitch(90); // the direction rises toward up
    expectVec(a->direction(), {0, 1, 0});
    expectVec(a->up(), {0, 0, -1});
    auto* b = sc.create<Mesh>();
    // Roll is about the direction: it stays at +z while the up (0,1,0) turns to (-1,0,0).
    b->roll(90);
    expectVec(b->direction(), {0, 0, 1});
    expectVec(b->up(), {-1, 0, 0});
    // A wall: pitch, then turn, then roll, each about the axes as they are then.
    auto* w = sc.create<Mesh>();
    w->pitch(90);
    w->turn(90); // about the new up, (0,0,-1)
    expectVec(w->direction(), {1, 0, 0});
    expectVec(w->up(), {0, 0, -1});
    w->setRollAngle(90);
    expectVec(w->direction(), {1, 0, 0});
    expectVec(w->up(), {0, 1, 0});
    EXPECT_FLOAT_EQ(w->rollAngle(), 90);
}

TEST(Orientation, ComponentWritesRenormaliseAtOnce)
{
    Scene sc;
    auto* cam = sc.create<Camera>();
    cam->setDirection(1, 0, 0);
    cam->setUp(0, 0, 1);
    // Replacing y in (1,0,0) gives (1,1,0), which is normalised to (h,h,0) with h = √0.5 ≈ 0.7071.
    cam->setDirY(1); // (1, 1, 0) normalised, up kept vertical
    const float h = std::sqrt(0.5f);
    expectVec(cam->direction(), {h, h, 0});
    expectVec(cam->up(), {0, 0, 1});
    // Zeroing x of (h,h,0) leaves (0,h,0), which normalises to (0,1,0).
    cam->setDirX(0); // (0, h, 0) -> (0, 1, 0)
    expectVec(cam->direction(), {0, 1, 0});
    // Up set component by component stays (0,0,1) while the direction is horizontal.
    cam->setUpX(0);
    cam->setUpY(0);
    cam->setUpZ(1);
    expectVec(cam->up(), {0, 0, 1});
    expectVec(cam->direction(), {0, 1, 0});
    // Tilting up keeps the direction and moves the up vector off it.
    cam->setUp(0, 1, 1);
    expectVec(cam->up(), QVector3D(0, 1, 1).normalized());
    expectVec(cam->direction(), QVector3D(0, 1, -1).normalized());
}

TEST(Orientation, DegenerateWritesStayOrthonormal)
{
    Scene sc;
    struct Case {
        const char* what;
        QVector3D dir, up;
        QVector3D wantDir;
    } cases[] = {
        {"zero direction", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"direction along up", {0, 5, 0}, {0, 1, 0}, {0, 1, 0}},
        {"direction along (1,2,3)", {1, 2, 3}, {1, 2, 3}, QVector3D(1, 2, 3).normalized()},
        {"non-finite direction", {NAN, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    // A zero or non-finite direction falls back to (0,0,1). A direction parallel to the current up
    // is kept, and then up is what moves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* o = sc.create<Plane>();
        o->setUp(c.up);
        o->setDirection(c.dir);
        expectVec(o->direction(), c.wantDir);
        expectOrthonormal(o);
    }
    auto* o = sc.create<Plane>();
    // A zero up falls back to (0,1,0). An up along the direction (0,0,1) is kept as (0,0,1), and
    // the frame stays orthonormal by moving the direction instead.
    o->setUp(0, 0, 0);
    expectVec(o->up(), {0, 1, 0});
    o->setUp(0, 0, 3); // along the direction
    expectVec(o->up(), {0, 0, 1});
    expectOrthonormal(o);
}

TEST(Orientation, RandomWritesKeepTheFrameOrthonormal)
{
    Scene sc;
    auto* o = sc.create<Camera>();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> v(-2, 2);
    // The writes cycle through seven kinds, so each kind runs about 285 times with random values,
    // including lengths near zero.
    for (int i = 0; i < 2000; ++i) {
        switch (i % 7) {
        case 0: o->setDirX(v(rng)); break;
        case 1: o->setDirY(v(rng)); break;
        case 2: o->setDirZ(v(rng)); break;
        case 3: o->setUpX(v(rng)); break;
        case 4: o->setUpZ(v(rng)); break;
        case 5: o->turn(v(rng) * 50); break;
        case 6: o->pitch(v(rng) * 50); o->roll(v(rng) * 50); break;
        }
        expectOrthonormal(o);
        // Stops at the first broken frame and reports which write caused it, instead of flooding
        // 2000 failures.
        if (HasFailure())
            FAIL() << "after write " << i;
    }
}

TEST(Orientation, WorldMatrixGoesThroughParents)
{
    Scene sc;
    auto* layer = sc.create<Dummy>();
    layer->setPosition(100, 0, 0);
    // The turn maps local +z to world +x, so the child at local (0,0,5) lands at 100 + 5 = 105 on
    // world x.
    layer->turn(90); // local +z becomes world +x
    auto* p = sc.create<Plane>(layer);
    p->setPosition(0, 0, 5);
    expectVec(p->worldPosition(), {105, 0, 0});
    // Local X is up x direction, so a right-handed frame (no mirroring).
    EXPECT_GT(p->worldMatrix().determinant(), 0);
}

TEST(Orientation, CameraSeesWhatLiesAheadWithTheWideSideAt90Degrees)
{
    Scene sc;
    auto* cam = sc.create<Camera>();
    cam->setPosition(0, 0, 10);
    cam->setDirection(1, 0, 0);
    cam->setUp(0, 0, 1);
    cam->setDepthOfView(250);
    // QMatrix4x4::map divides by w, so the results are normalised device coordinates. Ten ahead
    // and ten to the side reaching x = ±1 means a 45-degree half-angle horizontally. Ten ahead and
    // 7.5 up reaching y = 1 gives a vertical tangent of 0.75, which is 240/320.
    const QMatrix4x4 m = cam->projectionMatrix(320, 240) * cam->viewMatrix();
    auto ndc = [&](QVector3D p) { return m.map(p); };
    expectVec(ndc({10, 0, 10}) * QVector3D(1, 1, 0), {0, 0, 0});
    EXPECT_NEAR(ndc({10, 10, 10}).x(), -1, 1e-4); // 45 degrees to the left: the left edge
    EXPECT_NEAR(ndc({10, -10, 10}).x(), 1, 1e-4);
    EXPECT_NEAR(ndc({10, 0, 17.5f}).y(), 1, 1e-4); // 240/320 of that upward: the top edge
    // A depth of view of 250 gives a far plane of 250.05, not exactly 250.
    EXPECT_NEAR(cam->farPlane(), 250.05f, 1e-3);
}
