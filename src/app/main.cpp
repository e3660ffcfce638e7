// Morrowfen: program entry. No command-line options.
#include "app/heap.h"
#include "app/windows.h"

#include <QApplication>

int main(int argc, char** argv)
{
    mf::tuneHeapForStartup();
    QApplication app(argc, argv);
    // The title of the taskbar entry and of every error box. Not the display
    // name: Qt would append that to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Morrowfen"));
    // Closing the game window ends the program, whatever else is still open.
    QApplication::setQuitOnLastWindowClosed(false);
    mf::createWindows();
    const int rc = app.exec();
    mf::destroyWindows();
    return rc;
}
