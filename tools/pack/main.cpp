// mfpack: assembles the game folder from content/ and generated media.
#include "pack.h"
#include "docs/scriptref.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

// Runs the four build steps in a fixed order after checking options: it returns 2 when --content
// or --out is empty, 1 when a step throws a std::exception, and 0 otherwise.
int main(int argc, char** argv)
{
    // A QGuiApplication rather than a core one, because the media steps paint text with QFont and
    // QPainter.
    QGuiApplication app(argc, argv);
    QCommandLineParser cl;
    cl.addHelpOption();
    cl.addOption({"content", "content source folder", "dir"});
    cl.addOption({"out", "game folder to fill", "dir"});
    cl.addOption({"contact-sheet", "also write a PNG of all textures", "file"});
    cl.process(app);
    pack::Options o{cl.value("content"), cl.value("out"), cl.value("contact-sheet")};
    if (o.contentDir.isEmpty() || o.outDir.isEmpty()) {
        std::fprintf(stderr, "mfpack: --content and --out are required\n");
        return 2;
    }
    // The first step to throw stops the rest. The card faces read pictures and card files from the
    // game folder, so they come after the media and text steps.
    try {
        pack::buildMedia(o);
        pack::buildText(o);
        pack::buildCardFaces(o);
        pack::buildScriptRef(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mfpack: %s\n", e.what());
        return 1;
    }
    return 0;
}
