// Morrowfen: program entry.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Morrowfen"));
    QWidget w;
    w.resize(1024, 768);
    w.show();
    return app.exec();
}
