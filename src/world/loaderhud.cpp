#include "world/loaderhud.h"

#include "core/paths.h"
#include "platform/scene/imagefile.h"
#include "world/materials.h"

namespace mf {

LoaderHud& loaderHud()
{
    static LoaderHud h;
    return h;
}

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

void bindMaterialLoader(scene::Scene& sc, scene::Object* inventory, scene::Object* dcuimiddle,
                        scene::Object* dcuifront)
{
    scene::Scene* s = &sc;
    // Handles made in an earlier scene mean nothing in this one.
    loaderHud() = LoaderHud{};
    MaterialLoaderHooks& h = materialLoaderHooks();
    h.addMaterial = [s](const MaterialDef& d) {
        scene::Material& m = s->materials().add(d.name, d.file);
        m.textureEnabled = true;
        m.blended = true;
        if (d.mode >= 0 && d.mode <= 3)
            m.mode = scene::TextureMode(d.mode);
        if (d.emissionSet)
            m.setEmission(d.emission);
    };
    h.assignFormSprite = [s](const QString& sprite, const QString& material) {
        if (auto* o = dynamic_cast<scene::Textured*>(findObject(s->root(), sprite)))
            o->setMaterialName(material);
    };
    h.sizeFormSprite = [s](const QString& sprite, int w, int hgt) {
        if (auto* o = dynamic_cast<scene::HudSprite*>(findObject(s->root(), sprite)))
            o->setSize(float(w), float(hgt));
    };
    h.createItemListObjects = [s, inventory] {
        LoaderHud& hud = loaderHud();
        for (int i = 0; i <= 9; ++i)
            for (int j = 0; j <= 9; ++j) {
                hud.itemslot[i][j] = s->create<scene::HudSprite>(inventory);
                hud.itemslot_frame[i][j] = s->create<scene::HudSprite>(inventory);
            }
        for (int i = 0; i <= 9; ++i)
            for (int j = 0; j <= 9; ++j) {
                hud.itemslot_icon[i][j] = s->create<scene::HudSprite>(inventory);
                hud.itemslot_text[i][j] = s->create<scene::HudText>(inventory);
            }
        hud.itemlistbg = s->create<scene::HudSprite>(inventory);
        hud.itemlistbg->setMaterialName(QStringLiteral("ui_bg"));
        hud.itemlisttitle = s->create<scene::HudText>(inventory);
        hud.ilitemtitle = s->create<scene::HudText>(inventory);
    };
    h.createTeleportGlow = [s, dcuimiddle] {
        LoaderHud& hud = loaderHud();
        // The new sprite takes the place of any earlier one of that name.
        if (scene::Object* old = findObject(s->root(), QStringLiteral("teleport_glow"))) {
            if (old == hud.teleport_glow)
                hud.teleport_glow = nullptr;
            s->freeObject(old);
        }
        auto* glow = s->create<scene::HudSprite>(dcuimiddle);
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
        m->setAlpha(0.0f);
        glow->setOwnMaterial(m);
        glow->setVisible(true);
        hud.teleport_glow = glow;
    };
    h.createEffectObjects = [s, dcuifront] {
        LoaderHud& hud = loaderHud();
        for (int k = 0; k <= 1; ++k)
            for (int t = 1; t <= 100; ++t) {
                try {
                    s->free(hud.effstate[k][t]);
                    s->free(hud.efflgtht[k][t]);
                } catch (...) {
                    hud.effstate[k][t] = nullptr;
                    hud.efflgtht[k][t] = nullptr;
                }
                hud.effstate[k][t] = s->create<scene::HudSprite>(dcuifront);
                hud.effstate[k][t]->setSize(32, 32);
                hud.efflgtht[k][t] = s->create<scene::HudText>(dcuifront);
            }
    };
}

} // namespace mf
