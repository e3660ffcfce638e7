// Generated media of the default pack: every texture, mesh, sound and music
// track is drawn or synthesised here, so the repository holds no binary art.
#include "media.h"
#include "pack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace pack {
namespace media {

// Blank lines and lines starting with # are skipped. Error messages count lines from 0, since line
// starts at -1 and is raised before each check.
PictureTable readPictureTable(const QString& file)
{
    PictureTable t;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + file).toStdString());
    QTextStream in(&f);
    int line = -1;
    while (!in.atEnd()) {
        QString s = in.readLine().trimmed();
        ++line;
        if (s.isEmpty() || s.startsWith('#'))
            continue;
        QStringList w = s.split(' ', Qt::SkipEmptyParts);
        // At least three words are needed. A fourth must be a whole number, and words past the
        // fourth are ignored.
        bool ok = w.size() >= 3;
        Motif m;
        if (ok)
            m.id = w[1].toInt(&ok);
        if (ok && w.size() >= 4)
            m.hue = w[3].toInt(&ok);
        // Besides parse failures, a negative id is rejected here.
        if (!ok || m.id < 0)
            throw std::runtime_error(QString("%1, line %2: expected \"family id motif [hue]\"").arg(file).arg(line).toStdString());
        m.motif = w[2];
        // Entries are appended in file order, and a repeated id is kept as a second entry.
        if (w[0] == "item")
            t.items.push_back(m);
        else if (w[0] == "monster")
            t.monsters.push_back(m);
        else if (w[0] == "card")
            t.cards.push_back(m);
        else if (w[0] == "perk")
            t.perks.push_back(m);
        else
            throw std::runtime_error(QString("%1, line %2: unknown family \"%3\"").arg(file).arg(line).arg(w[0]).toStdString());
    }
    return t;
}

namespace {

// Thumbnails of every texture drawn, for the contact sheet.
struct Sheet {
    // The mutex guards thumbs because add is called from the worker threads; write runs only after
    // they finish.
    std::mutex m;
    std::map<QString, QImage> thumbs;
    void add(const QString& name, const QImage& img)
    {
        // The thumbnail is scaled outside the lock so workers do not wait on each other's scaling.
        QImage t = img.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        std::lock_guard<std::mutex> g(m);
        thumbs[name] = t;
    }
    void write(const QString& path)
    {
        // Each cell is 112 px wide and 126 px tall, with 14 px under the picture for its name.
        // Thumbnails are laid out in the map's name order. For example, 40 thumbnails give 3 rows
        // and a 1792 × 378 sheet.
        const int cell = 112, cols = 16;
        int rows = int((thumbs.size() + cols - 1) / cols);
        QImage out(cols * cell, rows * (cell + 14), QImage::Format_RGB32);
        out.fill(QColor(40, 40, 44));
        QPainter p(&out);
        QFont f;
        f.setPixelSize(10);
        p.setFont(f);
        int i = 0;
        for (auto& [name, t] : thumbs) {
            int x = (i % cols) * cell, y = (i / cols) * (cell + 14);
            // A checkerboard shows transparency.
            for (int cy = 0; cy < 96; cy += 8)
                for (int cx = 0; cx < 96; cx += 8)
                    p.fillRect(x + 8 + cx, y + 4 + cy, 8, 8, ((cx + cy) / 8) % 2 ? QColor(90, 90, 96) : QColor(120, 120, 128));
            p.drawImage(x + 8 + (96 - t.width()) / 2, y + 4 + (96 - t.height()) / 2, t);
            p.setPen(Qt::white);
            p.drawText(QRect(x, y + 100, cell, 24), Qt::AlignHCenter | Qt::AlignTop, name);
            ++i;
        }
        p.end();
        ensureDir(QFileInfo(path).absolutePath());
        if (!out.save(path, "PNG"))
            throw std::runtime_error(("cannot write " + path).toStdString());
    }
};

} // namespace

// The threads share one atomic index, and each claims the next item until the list runs out. An
// item that throws does not stop the others. Only the first exception is kept, and it is rethrown
// after every thread has joined.
void runParallel(std::vector<std::function<void()>>& work)
{
    std::atomic<size_t> next{0};
    std::mutex em;
    std::exception_ptr first;
    auto worker = [&] {
        for (;;) {
            size_t i = next.fetch_add(1);
            if (i >= work.size())
                return;
            try {
                work[i]();
            } catch (...) {
                std::lock_guard<std::mutex> g(em);
                if (!first)
                    first = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0, so at least two threads are started.
    unsigned n = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    if (first)
        std::rethrow_exception(first);
}

} // namespace media

void buildMedia(const Options& o)
{
    using namespace media;
    Jobs j;
    j.out = QDir(o.outDir).absolutePath();
    PictureTable table = readPictureTable(o.contentDir + "/media/pictures.txt");

    addWorld(j);
    addSprites(j);
    addInterface(j);
    addThings(j, table);
    addPerkIcons(j, table.perks);
    addPortraits(j);
    addMeshes(j);
    addSounds(j);
    addMusic(j);

    Sheet sheet;
    bool wantSheet = !o.contactSheet.isEmpty();
    const QString tex = j.out + "/textures/";
    std::vector<std::function<void()>> work;
    // The slow ones first, so the pool ends evenly.
    for (auto& f : j.files)
        work.push_back([&f] { f.run(); });
    for (auto& t : j.tex) {
        // tex is copied into each item, while t and sheet are borrowed; j and sheet outlive
        // runParallel.
        work.push_back([&t, &sheet, wantSheet, tex] {
            QImage img = t.make();
            if (img.isNull())
                throw std::runtime_error(("nothing drawn for " + t.rel).toStdString());
            if (t.where == Where::Plain) {
                writeImage(tex + t.rel, img);
            } else {
                writeImage(tex + "hq/" + t.rel, img);
                // The lq copy is half size with a floor of 1 px: 256 × 128 gives 128 × 64, and 1 ×
                // 1 stays 1 × 1. The contact sheet gets the full-size image.
                QImage lq = img.scaled(std::max(1, img.width() / 2), std::max(1, img.height() / 2), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
                writeImage(tex + "lq/" + t.rel, lq);
            }
            if (wantSheet)
                sheet.add(t.rel, img);
        });
    }
    runParallel(work);

    // The family adders fill these lists, and they are written after all the work has finished.
    writeText(tex + "spritelist.txt", j.spriteList);
    writeText(tex + "uilist.txt", j.uiList);
    writeText(j.out + "/sounds/audio/soundlist.txt", j.soundList);
    writeText(j.out + "/sounds/music/musiclist.txt", j.musicList);
    if (wantSheet)
        sheet.write(o.contactSheet);
}

} // namespace pack
