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
// Generated media: textures, meshes, sounds and music.
void buildMedia(const Options& o);

} // namespace pack
