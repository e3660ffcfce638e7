#pragma once
// The routines that input, movement, the game buttons and the message queue
// call in subsystems that are not in the game yet. Each is a named slot, bound
// in one place (src/app/bindings.cpp); an empty slot does nothing (and a slot
// that returns a value gives the value named with it). Tests bind fakes that
// record the calls.
#include <QString>

#include <functional>

namespace mf {

struct character;

struct GameHooks {
    // Cells, events and scripts.
    std::function<void(int x, int y)> ActivateCell;
    std::function<void(int x, int y)> PlayerSearch;

    // Battles.
    std::function<void(int monster)> StartBattle;           // -1: a random monster
    std::function<void(int monster)> AddToBL;
    std::function<int()> GetRandomMonsterToFight;           // empty: -1
    std::function<void(int slot)> PlayerDrawCard;
    std::function<void()> SkipTurn;
    std::function<void()> TryToEscape;
    std::function<void(int card)> ToggleSpell;
    std::function<void(int eno)> VisualizeBattle;

    // The character, items and the course of a game.
    std::function<void()> defineparbonuses;
    std::function<void()> ResetStats;
    std::function<void()> StartNewGame;
    std::function<void()> SaveGame;
    std::function<void()> LoadGame;                         // the main menu's load button
    std::function<void(bool notice, int card)> AddNewCard;
    std::function<void(int item, int count)> AddItem;
    std::function<void()> KillPlayer;
    std::function<void(int step)> InventoryButtonClick;
    std::function<void(int a, int b)> TryToCraft;

    // Character screen and lists.
    std::function<void()> OpenUI;
    std::function<void()> SetupItemList;
    std::function<int(int x, int y)> getilundercursor;                // empty: -1

    // Tooltips, sound, random levels.
    std::function<void(int x, int y, const QString& text, bool visible)> handletooltip;
    // The strict hit test of an interface object by name (empty: false).
    std::function<bool(const QString& object, int x, int y)> CheckMouseOnHUDObj;
    std::function<void(const QString& name)> DoSound;
    std::function<void()> RandomMap;
};

GameHooks& gameHooks();
// Empties every slot (tests).
void resetGameHooks();

// Calls a slot when it is bound.
template <typename F, typename... A>
void callHook(const F& f, A&&... a)
{
    if (f)
        f(std::forward<A>(a)...);
}

} // namespace mf
