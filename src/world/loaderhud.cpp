/*
 * Carries out the start-up loader's requests against the scene that was last bound. Materials go
 * into that scene's library, named sprites are found by a depth-first search from its root, and
 * new interface objects are created under the layers given at binding. The bound scene and its
 * layers live in the file-local Target, and the created handles live in the LoaderHud singleton.
 * Binding and unbinding both clear these. Every step returns early while no scene is bound, so
 * nothing happens until bindMaterialLoader has run.
 */
#include "world/loaderhud.h"

#include "core/paths.h"
#include "platform/scene/imagefile.h"
#include "core/gamestate.h"

namespace mf {

LoaderHud& loaderHud()
{
    static LoaderHud h;
    return h;
}

// Pre-order walk: a node is tested before its children, and the children in the scene's order.
// When two objects share a name, the one met first on that walk is returned.
scene::Object* findObject(scene::Object* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->name() == name)
        return root;
    for (scene::Object* c : root->children())
        if (scene::Object* f = findObject(c, name))
            return f;
    return nullptr;
}

namespace {

// The scene and layers of the last binding.
struct Target {
    scene::Scene* scene = nullptr;
    scene::Object* inventory = nullptr;
    scene::Object* dcuimiddle = nullptr;
    scene::Object* dcuifront = nullptr;
};

Target& target()
{
    static Target t;
    return t;
}

} // namespace

void bindMaterialLoader(scene::Scene& sc, scene::Object* inventory, scene::Object* dcuimiddle,
                        scene::Object* dcuifront)
{
    // Handles made in an earlier scene mean nothing in this one.
    loaderHud() = LoaderHud{};
    target() = Target{&sc, inventory, dcuimiddle, dcuifront};
}

void unbindMaterialLoader()
{
    loaderHud() = LoaderHud{};
    target() = Target{};
}

void addLoadedMaterial(const MaterialDef& d)
{
    scene::Scene* s = target().scene;
    if (!s)
        return;
    scene::Material& m = s->materials().add(d.name, d.file);
    m.textureEnabled = true;
    m.blended = true;
    // A mode outside 0..3 keeps whatever mode the library gave the new material, and emission is
    // changed only when the definition asks for it.
    if (d.mode >= 0 && d.mode <= 3)
        m.mode = scene::TextureMode(d.mode);
    if (d.emissionSet)
        m.setEmission(d.emission);
}

void assignFormSprite(const QString& sprite, const QString& material)
{
    // A name that is not found, or an object that is not Textured, changes nothing, so a misspelt
    // sprite name fails silently.
    if (scene::Scene* s = target().scene)
        if (auto* o = dynamic_cast<scene::Textured*>(findObject(s->root(), sprite)))
            o->setMaterialName(material);
}

void sizeFormSprite(const QString& sprite, int w, int h)
{
    if (scene::Scene* s = target().scene)
        if (auto* o = dynamic_cast<scene::HudSprite*>(findObject(s->root(), sprite)))
            o->setSize(float(w), float(h));
}

void createItemListObjects()
{
    const Target& t = target();
    if (!t.scene)
        return;
    scene::Scene* s = t.scene;
    LoaderHud& hud = loaderHud();
    // Builds a ten by ten block of slots, each with a sprite, a frame, an icon and a text, all
    // under the inventory layer. Each call creates fresh objects and overwrites the handles held
    // in the hud.
    for (int i = 0; i <= 9; ++i)
        for (int j = 0; j <= 9; ++j) {
            hud.itemslot[i][j] = s->create<scene::HudSprite>(t.inventory);
            hud.itemslot_frame[i][j] = s->create<scene::HudSprite>(t.inventory);
        }
    for (int i = 0; i <= 9; ++i)
        for (int j = 0; j <= 9; ++j) {
            hud.itemslot_icon[i][j] = s->create<scene::HudSprite>(t.inventory);
            hud.itemslot_text[i][j] = s->create<scene::HudText>(t.inventory);
        }
    hud.itemlistbg = s->create<scene::HudSprite>(t.inventory);
    hud.itemlistbg->setMaterialName(QStringLiteral("ui_bg"));
    hud.itemlisttitle = s->create<scene::HudText>(t.inventory);
    hud.ilitemtitle = s->create<scene::HudText>(t.inventory);
}

void createTeleportGlow()
{
    const Target& t = target();
    if (!t.scene)
        return;
    scene::Scene* s = t.scene;
    LoaderHud& hud = loaderHud();
    // The new sprite takes the place of any earlier one of that name.
    if (scene::Object* old = findObject(s->root(), QStringLiteral("teleport_glow"))) {
        // The handle is cleared before the free, so if creating the new sprite below throws, the
        // hud does not point at the freed object.
        if (old == hud.teleport_glow)
            hud.teleport_glow = nullptr;
        s->freeObject(old);
    }
    auto* glow = s->create<scene::HudSprite>(t.dcuimiddle);
    glow->setName(QStringLiteral("teleport_glow"));
    auto m = std::make_shared<scene::Material>(QStringLiteral("teleport_glow"));
    m->blended = true;
    try {
        m->setImage(scene::decodeImageFile(gamePath(QStringLiteral("textures/") + G().qs + QStringLiteral("/port_glow.tga"))));
    } catch (const std::exception&) {
        // Without its picture the glow simply shows nothing.
    }
    m->textureEnabled = true;
    m->mode = scene::TextureMode::Modulate;
    m->setEmission(1.0f);
    // With alpha 0 the glow shows nothing at first, even though the sprite is marked visible.
    m->setAlpha(0.0f);
    glow->setOwnMaterial(m);
    glow->setVisible(true);
    hud.teleport_glow = glow;
}

void createEffectObjects()
{
    const Target& t = target();
    if (!t.scene)
        return;
    scene::Scene* s = t.scene;
    LoaderHud& hud = loaderHud();
    // Two rows of 100 pairs, using indices 1..100 as the arrays are declared. Each slot's old pair
    // is freed, and then a new 32 by 32 icon and its text are created under the front layer.
    for (int k = 0; k <= 1; ++k)
        for (int i = 1; i <= 100; ++i) {
            try {
                s->free(hud.effstate[k][i]);
                s->free(hud.efflgtht[k][i]);
            } catch (...) {
                // When freeing throws, both handles of the slot are dropped, and the new pair
                // below takes their place.
                hud.effstate[k][i] = nullptr;
                hud.efflgtht[k][i] = nullptr;
            }
            hud.effstate[k][i] = s->create<scene::HudSprite>(t.dcuifront);
            hud.effstate[k][i]->setSize(32, 32);
            hud.efflgtht[k][i] = s->create<scene::HudText>(t.dcuifront);
        }
}

} // namespace mf
