#pragma once
// The text that describes a card the player knows.
#include <QString>

namespace mf {

// Skill, effects and costs of card id, lines ended by CR LF; empty unless the
// player knows the card.
QString ShowCardInfo(int id);

} // namespace mf
