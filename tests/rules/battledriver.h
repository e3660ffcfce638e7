#pragma once
// Battles run frame by frame in the tick's order, for the soak tests and the
// battle benchmarks. The player's choices come from a generator of their own,
// so the game's generator sees only the draws the battle rules make.
#include "core/gamestate.h"
#include "core/random.h"
#include "rules/battle.h"
#include "rules/turns.h"
#include "game/buttons.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <random>

namespace mf::test {

// The player as a character of level lvl with every attribute and skill at v
// and the given cards known and in the deck; every monster may appear, no
// battle is queued and none carries its hit points over.
inline void makeFighter(int lvl, int v, std::initializer_list<int> cards = {1, 7, 10})
{
    GameState& g = G();
    character& p = g.player;
    p.name = QStringLiteral("Tester");
    p.lvl = lvl;
    p.strength = p.intelligence = p.speed = p.endurance = v;
    p.bstr = p.bint = p.bspd = p.bend = v;
    p.sword = p.bow = p.magic = p.armor = v;
    p.bsw = p.bbw = p.bar = p.bmg = v;
    p.hpmax = p.hp = 10 * v + 20 * lvl;
    p.manamax = p.mana = 5 * v + 10 * lvl;
    for (bool& b : p.spellbook)
        b = false;
    for (bool& b : p.spellen)
        b = true;
    for (int c : cards)
        p.spellbook[c] = true;
    p.luc = -1;
    for (bool& m : g.monsterlist)
        m = true;
    for (int& b : g.battlelist)
        b = -2;
    g.hpkept = g.mpkept = -1;
}

class BattleDriver {
public:
    // instantLanding: a played card lands at once; otherwise it flies at dt seconds a frame.
    explicit BattleDriver(uint64_t playerSeed, bool instantLanding = true, double dt = 1.0 / 60)
        : rng_(playerSeed), instant_(instantLanding), dt_(dt)
    {
    }

    // One frame: the queue (section 1), the flight (section 3), the end of the
    // battle and the turns (section 5); then the player acts when it is his turn.
    void frame()
    {
        GameState& g = G();
        ProcessBattleQueue();
        if (instant_) {
            g.cimx1 = false;
            g.cimx2 = false;
        } else {
            MoveUsedCards(dt_);
        }
        CheckBattleEnd();
        ScheduleTurn();
        EndTurnCycle();
        if (g.btlmode && g.turn == 0 && !g.cimx1 && !g.cimx2 && g.player.hp > 0 && g.enemy.hp > 0)
            playerMove();
        ++frames_;
        if (afterFrame)
            afterFrame();
    }

    // Frames until no battle runs and nothing is queued, at most maxFrames.
    // Returns whether it ended.
    bool run(int maxFrames)
    {
        for (int i = 0; i < maxFrames && !halted; ++i) {
            frame();
            if (!G().btlmode && !queued())
                return true;
        }
        return false;
    }

    static bool queued()
    {
        for (int v : G().battlelist)
            if (v != -2)
                return true;
        return false;
    }

    int frames() const { return frames_; }
    // Escapes and skips are rare, so most battles are fought out.
    int escapePercent = 3;
    int skipPercent = 5;
    std::function<void()> afterFrame;
    bool halted = false; // set by afterFrame to stop the run

private:
    void playerMove()
    {
        std::uniform_int_distribution<int> pct(0, 99);
        const int roll = pct(rng_);
        if (roll < escapePercent) {
            ClickGButton(17);
        } else if (roll < escapePercent + skipPercent) {
            ClickGButton(16);
        } else {
            std::uniform_int_distribution<int> slot(0, 5);
            ClickGButton(10 + slot(rng_));
        }
    }

    std::mt19937_64 rng_;
    bool instant_;
    double dt_;
    int frames_ = 0;
};

} // namespace mf::test
