#pragma once
// The configuration file mf.cfg, the string tables and the names of the coded
// perk effects.
#include "core/darray.h"

#include <QString>
#include <array>
#include <cstdint>

class QIODevice;

namespace mf {

using StringTable = DArray<QString, 0, 10000>;

// Reads mf.cfg into the configuration and applies what takes effect at once
// (anti-aliasing, texture folder, ambient light, fog end, depth of view).
// Throws a GameError naming the file and line; lines before it have taken effect.
void ReadConfig();
// The same from an open device; fn names the file in messages.
void ReadConfigFrom(QIODevice& dev, const QString& fn);

// Anti-aliasing index 0..4 (none, 2x, 4x, 8x, 16x); any other index changes nothing.
void SwitchAA(int32_t i);

// Writes mf.cfg from the configuration: the 26 lines in the order ReadConfig
// reads them, line 16 being the given anti-aliasing index. The file is
// replaced whole or not at all; a failure throws a GameError naming it.
void SaveSettings(int32_t aaIndex);

// A language can be chosen when its name is one safe path component and its
// folder under text/ holds both strings.txt and cpe.txt: anything else would
// stop the next start.
bool languageAvailable(const QString& name);

// The full-screen sizes the settings offer, by list index.
struct ScreenSize {
    int32_t width, height;
};
extern const std::array<ScreenSize, 13> fullscreenSizes;
// The list index of a stored size: the width decides, the height picks
// between the two sizes of that width. Another width gives `current`.
int fullscreenSizeIndex(int32_t xres, int32_t yres, int current);

// Fills the table from text/<locale>/strings.txt: "@" ends an entry, "&" is a
// line break, the file's own line breaks are dropped. A missing file or an
// unsafe language name throws and leaves the table as it was.
void fillstrarr(const QString& locale, StringTable& strarr);
// The same from an open device; fn names the file in messages.
void fillstrarrFrom(QIODevice& dev, const QString& fn, StringTable& strarr);

// cpeids[0..100] from line n of text/<lang>/cpe.txt.
void getcpeids();
// The same from an open device; fn names the file in messages.
void getcpeidsFrom(QIODevice& dev, const QString& fn);

} // namespace mf
