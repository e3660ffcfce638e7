#pragma once
#include <QByteArray>
#include <QString>
#include <map>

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

// String tables are kept as numbered sources, one "<number><TAB><text>" a line.
// These throw a GameError naming the file and the line (counted from 1).
// The entries of a source by number.
std::map<int, QString> readStringSource(const QByteArray& source, const QString& fileName);
// The game's strings.txt: entry n followed by "@" for n = 0 up to the highest
// entry; absent entries stay empty.
QByteArray convertStrings(const QByteArray& source, const QString& fileName);
// cpe.txt with CR LF line ends.
QByteArray convertCpe(const QByteArray& source, const QString& fileName);

// Generated media: textures, meshes, sounds and music.
void buildMedia(const Options& o);
// The hand-card faces of every card and language, drawn from the card files,
// string tables and card pictures already in the game folder.
void buildCardFaces(const Options& o);

} // namespace pack
