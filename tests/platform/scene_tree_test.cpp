// The object tree: order, visibility, reordering and freeing.
#include "platform/scene/scene.h"

#include <gtest/gtest.h>

using namespace mf::scene;

namespace {

// Returns the parent's children in their current order, so a test can compare them against an
// expected list.
std::vector<Object*> order(const Object* parent)
{
    return parent->children();
}

} // namespace

TEST(SceneTree, ChildrenKeepCreationOrderAndReorder)
{
    Scene sc;
    auto* layer = sc.create<Dummy>();
    auto* a = sc.create<HudSprite>(layer);
    auto* b = sc.create<HudText>(layer);
    auto* c = sc.create<HudSprite>(layer);
    EXPECT_EQ(order(layer), (std::vector<Object*>{a, b, c}));
    // moveFirst takes c from the end to the front (a, b, c becomes c, a, b); moveLast puts it back
    // at the end.
    c->moveFirst();
    EXPECT_EQ(order(layer), (std::vector<Object*>{c, a, b}));
    c->moveLast();
    EXPECT_EQ(order(layer), (std::vector<Object*>{a, b, c}));
    a->moveLast();
    EXPECT_EQ(order(layer), (std::vector<Object*>{b, c, a}));
    // The index counts from zero, so the last of three children is 2.
    EXPECT_EQ(a->indexInParent(), 2);
    // An object created without a parent hangs under the scene's root.
    EXPECT_EQ(layer->parent(), sc.root());
}

TEST(SceneTree, HiddenParentHidesSubtree)
{
    Scene sc;
    auto* outer = sc.create<Dummy>();
    auto* inner = sc.create<Dummy>(outer);
    auto* s = sc.create<HudSprite>(inner);
    EXPECT_TRUE(s->shown());
    outer->setVisible(false);
    // visible() reports only the object's own flag, while shown() needs every ancestor visible
    // too.
    EXPECT_TRUE(s->visible());
    EXPECT_FALSE(s->shown());
    outer->setVisible(true);
    inner->setVisible(false);
    EXPECT_FALSE(s->shown());
}

TEST(SceneTree, FreeNullsHandleAndRemovesSubtree)
{
    Scene sc;
    // The scene already counts some objects before any are created, so counts are taken relative
    // to base.
    const int base = sc.objectCount();
    auto* layer = sc.create<Dummy>();
    auto* cam = sc.create<Camera>(layer);
    sc.setCamera(cam);
    auto* keep = sc.create<Plane>();
    sc.create<HudSprite>(layer);
    EXPECT_EQ(sc.objectCount(), base + 4);
    // Freeing the layer also frees its camera and sprite, sets the layer variable to null and
    // clears the scene's camera.
    sc.free(layer);
    EXPECT_EQ(layer, nullptr);
    EXPECT_EQ(sc.camera(), nullptr);
    // Of the four created, only the plane created outside the layer remains.
    EXPECT_EQ(sc.objectCount(), base + 1);
    EXPECT_EQ(order(sc.root()), (std::vector<Object*>{keep}));
    sc.free(layer); // freeing an empty handle does nothing
    EXPECT_EQ(sc.objectCount(), base + 1);
}
