// The yardstick of bench/startup.sh: an empty window of the game window's size
// holding an OpenGL view, started like the game. Prints the wall clock (ns
// since the epoch) and its resident memory when its first frame is presented,
// then ends.
#include <QApplication>
#include <QFile>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <ctime>

namespace {
class View : public QOpenGLWidget {
protected:
    void paintGL() override
    {
        QOpenGLFunctions* f = context()->functions();
        f->glClearColor(0, 0, 0, 1);
        f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 768);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new View;
    layout->addWidget(view);
    bool done = false;
    QObject::connect(view, &QOpenGLWidget::frameSwapped, &window, [&] {
        if (done || !window.isVisible())
            return;
        done = true;
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        long rss = 0;
        QFile f(QStringLiteral("/proc/self/status"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    rss = line.mid(6).trimmed().split(' ').value(0).toLong();
        std::printf("visible %lld rss_kb %ld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec, rss);
        std::fflush(stdout);
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    });
    window.show();
    return app.exec();
}
