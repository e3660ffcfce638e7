#pragma once
// The level in memory as bytes: the level file SaveMap writes plus what the
// side files set (overrides, sky box, light, monster list), to compare the
// state before and after a read.
#include <QByteArray>

namespace mf::fuzz {

struct LevelBytes {
    QByteArray map;  // the level file, as SaveMap writes it
    QByteArray side; // what the side files set
    bool operator==(const LevelBytes&) const = default;
};

LevelBytes levelState();

} // namespace mf::fuzz
