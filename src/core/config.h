#pragma once
// The configuration file mf.cfg, the string tables and the names of the coded
// perk effects.
#include "core/darray.h"

#include <QString>
#include <cstdint>

namespace mf {

using StringTable = DArray<QString, 0, 10000>;

// Reads mf.cfg into the configuration and applies what takes effect at once
// (anti-aliasing, texture folder, ambient light, fog end, depth of view).
// Throws a GameError naming the file and line; lines before it have taken effect.
void ReadConfig();

// Anti-aliasing index 0..4 (none, 2x, 4x, 8x, 16x); any other index changes nothing.
void SwitchAA(int32_t i);

// Fills the table from text/<locale>/strings.txt: "@" ends an entry, "&" is a
// line break, the file's own line breaks are dropped. A missing file or an
// unsafe language name throws and leaves the table as it was.
void fillstrarr(const QString& locale, StringTable& strarr);

// cpeids[0..100] from line n of text/<lang>/cpe.txt.
void getcpeids();

} // namespace mf
