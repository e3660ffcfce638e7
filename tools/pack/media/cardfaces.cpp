// Card faces: the three hand-card pictures of every card in every language,
// laid out as the card editor lays them out (art, title, then one line per
// property) in white, yellow and lime for the normal, hovered and pressed
// card. They are drawn from the card files and string tables already in the
// game folder, so they always say what the game will read.
#include "media.h"
#include "pack.h"
#include "text/contentbuild.h"

#include "core/config.h"
#include "core/contentfiles.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/paths.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <stdexcept>

namespace pack {
namespace media {
namespace {

// What one language's faces need besides the card itself.
struct Labels {
    QString lang;
    std::shared_ptr<mf::StringTable> t;
    std::map<int, QString> items; // names of the items cards consume
};

QImage loadPicture(const QString& path)
{
    QImage img(path);
    if (img.isNull())
        throw std::runtime_error(("cannot read " + path).toStdString());
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString speciesName(const mf::StringTable& t, int spec)
{
    return spec >= 0 && spec <= 3 ? t[91 + spec] : QStringLiteral("--none--");
}

// The face of card crd with picture number id in colour variant v (0 white,
// 1 yellow, 2 lime).
QImage cardFace(const QString& dir, const mf::card& crd, int id, int v, const Labels& l)
{
    const mf::StringTable& t = *l.t;
    QImage b = loadPicture(dir + QStringLiteral("/textures/cards/b%1.jpg").arg(crd.govskill));
    QImage art(dir + QStringLiteral("/textures/cards/h%1.jpg").arg(id));
    if (art.isNull())
        art = loadPicture(dir + QStringLiteral("/textures/cards/noimg.jpg"));
    QPainter p(&b);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.drawImage(QRectF(14, 14, 112, 78), art);

    static const QColor variant[] = {QColor(255, 255, 255), QColor(255, 255, 0), QColor(0, 255, 0)};
    QColor col = variant[v];

    // Title: shrunk until a long name fits the plate.
    QFont f1 = titleFont(13, true);
    while (f1.pixelSize() > 8 && QFontMetrics(f1).horizontalAdvance(crd.name) > b.width() - 16 - 6)
        f1.setPixelSize(f1.pixelSize() - 1);
    p.setFont(f1);
    p.setPen(col);
    p.drawText(QPointF(16, 95 + QFontMetrics(f1).ascent()), crd.name);

    const QFont f2 = titleFont(12, false);
    const int s = 9; // the text font's size in points at 96 pixels per inch
    const int ascent = QFontMetrics(f2).ascent();
    p.setFont(f2);
    int y = 110;
    auto line = [&](const QString& text, int x = 21) {
        p.setPen(col);
        p.drawText(QPointF(x, y + ascent), text);
        y += s + 2;
    };
    const QString n = QStringLiteral(": ");
    if (crd.dmgph > 0)
        line(crd.mindam == crd.dmgph ? t[50] + n + QString::number(crd.dmgph)
                                     : t[50] + n + QString::number(crd.mindam) + QLatin1Char('-') + QString::number(crd.dmgph));
    if (crd.dmgperc > 0)
        line(t[50] + n + QString::number(crd.dmgperc) + QStringLiteral("% ") + t[48]);
    if (crd.addhp > 0)
        line(QLatin1Char('+') + QString::number(crd.addhp) + QLatin1Char(' ') + t[48]);
    if (crd.addmp > 0)
        line(QLatin1Char('+') + QString::number(crd.addmp) + QLatin1Char(' ') + t[49]);
    if (crd.addeffect > 0) {
        p.drawImage(QRectF(21, y, 2 * s, 2 * s), effectIcon(crd.addeffect));
        line(QLatin1Char(' ') + (crd.effstrgth > 0 ? QString::number(crd.effstrgth) + QLatin1Char('/') : QString()) +
                 QString::number(crd.efflgth) + QLatin1Char(' ') + t[199] + QLatin1Char(' ') +
                 (crd.effdir == 0 ? QLatin1Char('<') : QLatin1Char('>')),
             2 * s + 26);
    }
    if (crd.consumes != -1) {
        const auto it = l.items.find(crd.consumes);
        line(QStringLiteral("-1 ") + (it != l.items.end() ? it->second : QString()));
    }
    const QString rule = QStringLiteral("-------------");
    if (crd.bonam != 0) {
        line(rule);
        line(speciesName(t, crd.bont));
        line(t[96] + n + QString::number(crd.bonam) + QLatin1Char('%'));
    }
    line(rule);
    if (crd.mc > 0) {
        col = QColor(0, 255, 255);
        line(t[52] + n + QString::number(crd.mc) + QLatin1Char(' ') + t[49]);
        col = Qt::white;
    }
    if (crd.hpc > 0) {
        col = QColor(255, 0, 0);
        line(t[52] + n + QString::number(crd.hpc) + QLatin1Char(' ') + t[48]);
        col = Qt::white;
    }
    p.end();
    return b;
}

} // namespace
} // namespace media

void buildCardFaces(const Options& o)
{
    const QStringList& langs = packLanguages();
    using namespace media;
    const QString dir = QDir(o.outDir).absolutePath();
    // The game's readers share one line buffer: read everything first, draw in parallel after.
    mf::resetGameState();
    mf::G().gameexe = dir;
    struct Face {
        int id;
        mf::card crd;
        const Labels* labels;
    };
    std::vector<std::unique_ptr<Labels>> labels;
    std::vector<Face> faces;
    for (const QString& lang : langs) {
        auto l = std::make_unique<Labels>();
        l->lang = lang;
        l->t = std::make_shared<mf::StringTable>();
        mf::fillstrarr(lang, *l->t);
        for (int n = 0; QFileInfo::exists(dir + QStringLiteral("/cards/%1.crd").arg(n)); ++n) {
            const mf::card c = mf::LoadCard(dir + QStringLiteral("/cards/%1.crd").arg(n), lang);
            if (c.consumes >= 0 && !l->items.count(c.consumes)) {
                const QString id = QString::number(c.consumes);
                const auto name = mf::ReadNameOverride(QStringLiteral("items"), lang, id);
                l->items[c.consumes] = name ? *name : mf::LoadLoot(dir + QStringLiteral("/items/") + id + QStringLiteral(".lot")).name;
            }
            faces.push_back({n, c, l.get()});
        }
        labels.push_back(std::move(l));
    }
    mf::Memo1().clear();
    mf::resetGameState();

    std::vector<std::function<void()>> work;
    for (const Face& f : faces)
        for (int v = 0; v < 3; ++v)
            work.push_back([&dir, &f, v] {
                writeImage(dir + QStringLiteral("/textures/cards/%1/%2_%3.png").arg(f.labels->lang).arg(f.id).arg(v),
                           cardFace(dir, f.crd, f.id, v, *f.labels));
            });
    runParallel(work);
}

} // namespace pack
