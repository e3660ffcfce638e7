/*
 * One BattleHost for the process; resetting empties every binding.
 */
#include "rules/battle.h"

namespace mf {

BattleHost& battleHost()
{
    static BattleHost h;
    return h;
}

void resetBattleHost() { battleHost() = BattleHost{}; }

} // namespace mf
