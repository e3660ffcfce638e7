#pragma once
// The level in memory as bytes: the level file SaveMap writes plus what the
// side files set (overrides, sky box, light, monster list), to compare the
// state before and after a read.
#include <QByteArray>

namespace mf::fuzz {

QByteArray levelState();

} // namespace mf::fuzz
