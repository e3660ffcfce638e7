#pragma once
#include <QString>

namespace pack {

// Options of one run of the pack builder.
struct Options {
    QString contentDir;   // content/ of the source tree
    QString outDir;       // the game folder
    QString contactSheet; // optional PNG of every generated texture
};

// Text content: configuration, string tables, content files, scripts, texts, levels.
void buildText(const Options& o);
// Parts of buildText: the string tables and coded-perk-effect names of every
// language; everything else (configuration, content files, scripts, texts, levels).
void buildStrings(const Options& o);
void buildContent(const Options& o);
// Generated media: textures, meshes, sounds and music.
void buildMedia(const Options& o);

} // namespace pack
