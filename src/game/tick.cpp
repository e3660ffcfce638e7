#include "game/tick.h"

#include "core/gamestate.h"
#include "game/camera.h"
#include "game/events.h"
#include "ui/loadscreen.h"
#include "platform/forms/guard.h"
#include "rules/battle.h"
#include "rules/progress.h"
#include "rules/turns.h"
#include "ui/battlehud.h"
#include "game/buttons.h"
#include "game/charscreen.h"
#include "ui/explorehud.h"
#include "ui/itemlist.h"
#include "ui/hud.h"
#include "ui/requestform.h"
#include "ui/sound.h"
#include "world/levelscene.h"
#include "game/minimap.h"
#include "world/visibility.h"

namespace mf {

// Each section calls the routines of its subsystem in the order below.

void tickSection1(double deltaTime)
{
    UpdateRequestDarkening();
    HandleDMGPops(deltaTime);
    UpdateEffectIcons();
    ProcessBattleQueue();
    UpdateArmourAndItemList();
    AnimateCamera(deltaTime);
    UpdatePlayerLight();
}

void tickSection2(double deltaTime)
{
    LayoutItemPanel();
}

void tickSection3(double deltaTime)
{
    LayoutBattleHud(deltaTime);
    const GameState& g = G();
    Hud& h = hud();
    auto follow = [](scene::Object* layer, bool on) {
        if (layer && layer->visible() != on)
            layer->setVisible(on);
    };
    follow(h.dcmenu, g.mmmode);
    follow(h.dccharscreen, g.invmode);
    follow(h.dctextdummy, g.invmode);
}

void tickSection4(double deltaTime)
{
    LayoutRequestForm();
    {
        const GameState& g = G();
        if (g.invmode && g.intren)
            RefreshCharacterScreen();
    }
    // The sky stays level with the world whatever turned it.
    if (scene::SkyBox* sky = worldScene().sky) {
        sky->setX(0);
        sky->setY(0);
        sky->setUp(0, 0, 1);
        sky->setDirection(1, 0, 0);
    }
}

void tickSection5(double deltaTime)
{
    FadeTeleportGlow(deltaTime);
    ControlMusic();
    CheckBattleEnd();
    ScheduleTurn();
    EndTurnCycle();
    GameState& g = G();
    if (!g.rqform && g.rqfpool[1].active)
        DisplayRequestForm();
    if (g.btlmode && !g.invmode && !g.mmmode)
        VisualizeBattle(g.eno);
    UpdateMaxima();
    // Every frame, in battle too.
    CheckLevelUp();
}

void tickSection6(double deltaTime)
{
    LayoutExplorationHud();
}

void tickSection7(double deltaTime)
{
    LayoutMinimap();
    LayoutPerkPanel();
}

void tickSection8(double deltaTime)
{
    LayoutButtons();
    RenderButtons();
    ShowBattleQueueIcons();
    const GameState& g = G();
    if (!g.spareproc)
        MonitorBlockVisibility(g.plx - g.mbd, g.ply - g.mbd, g.plx + g.mbd, g.ply + g.mbd, g.mbd);
}

namespace {
std::array<TickSection, 8> defaultSections()
{
    return {tickSection1, tickSection2, tickSection3, tickSection4,
            tickSection5, tickSection6, tickSection7, tickSection8};
}
} // namespace

std::array<TickSection, 8>& tickSections()
{
    static std::array<TickSection, 8> s = defaultSections();
    return s;
}

void resetTickSections() { tickSections() = defaultSections(); }

QString renderErrorCaption() { return QStringLiteral("Render errors detected"); }

void GLCadencer1Progress(TickHost& host, double deltaTime, double /*newTime*/)
{
    // A box that a routine asks for here waits until the tick has returned.
    forms::BoxesAfterwards boxesAfterwards;
    try {
        GameState& g = G();
        // The view that shows the scene: in full screen the full-screen viewer,
        // at the desktop's own mode (the stored size does not switch it).
        g.scrn = host.viewSize();

        if (!g.lip) {
            static constexpr bool ModeState::*flags[8] = {
                &ModeState::block1, &ModeState::block2, &ModeState::block3, &ModeState::block4,
                &ModeState::block5, &ModeState::block6, &ModeState::block7, &ModeState::block8};
            auto& sections = tickSections();
            for (std::size_t i = 0; i < 8; ++i) {
                if (g.*flags[i] && sections[i])
                    sections[i](deltaTime);
            }
        }

        ProcessLoadScreen();
        host.afterTick();
    } catch (...) {
        // The frame is dropped; the next firing runs a whole tick again.
        try {
            host.setCaption(renderErrorCaption());
        } catch (...) {
        }
    }
}

void Timer1Timer() { G().intren = true; }

} // namespace mf
