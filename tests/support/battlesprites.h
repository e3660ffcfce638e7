#pragma once
// The HUD's monster picture and the player's six hand cards, as sprites of a
// scene of their own, so a test sees what the battle does to them. They leave
// the HUD when this goes.
#include "platform/scene/scene.h"
#include "ui/hud.h"

namespace mf::test {

class BattleSprites {
public:
    BattleSprites()
    {
        hud().monster_img = scene_.create<scene::HudSprite>();
        for (int i = 0; i <= 5; ++i)
            hud().cardind[i] = scene_.create<scene::HudSprite>();
    }
    ~BattleSprites()
    {
        hud().monster_img = nullptr;
        hud().cardind.fill(nullptr);
    }
    BattleSprites(const BattleSprites&) = delete;
    BattleSprites& operator=(const BattleSprites&) = delete;

    scene::HudSprite& monster() { return *hud().monster_img; }
    scene::HudSprite& card(int slot) { return *hud().cardind[slot]; }

private:
    scene::Scene scene_;
};

} // namespace mf::test
