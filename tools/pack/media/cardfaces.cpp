// Card faces: the three hand-card pictures of every card in every language,
// drawn by the game's own face routine (the one the card editor uses) in
// white, yellow and lime for the normal, hovered and pressed card. They are
// drawn from the card files, string tables and pictures already in the game
// folder, so they always say what the game will read.
#include "media.h"
#include "pack.h"
#include "text/contentbuild.h"

#include "core/config.h"
#include "core/contentfiles.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "ui/cardface.h"

#include <QDir>
#include <QFileInfo>
#include <map>
#include <memory>

namespace pack {

void buildCardFaces(const Options& o)
{
    const QStringList& langs = packLanguages();
    using namespace media;
    const QString dir = QDir(o.outDir).absolutePath();
    // The game's readers share one line buffer and the game state: read
    // everything first, draw in parallel after.
    mf::resetGameState();
    mf::G().gameexe = dir;
    struct Face {
        QString lang;
        int id;
        std::vector<mf::CardFaceText> layout[3];
        mf::CardFacePictures pics;
        QFont title;
    };
    const QFont text = mf::defaultCardTextFont();
    const int pt = mf::cardFacePointSize(text);
    std::vector<std::unique_ptr<Face>> faces;
    for (const QString& lang : langs) {
        mf::StringTable t;
        mf::fillstrarr(lang, t);
        std::map<int, QString> items; // names of the items cards consume
        for (int n = 0; QFileInfo::exists(dir + QStringLiteral("/cards/%1.crd").arg(n)); ++n) {
            const mf::card c = mf::LoadCard(dir + QStringLiteral("/cards/%1.crd").arg(n), lang);
            if (c.consumes >= 0 && !items.count(c.consumes)) {
                const QString id = QString::number(c.consumes);
                const auto name = mf::ReadNameOverride(QStringLiteral("items"), lang, id);
                items[c.consumes] =
                    name ? *name : mf::LoadLoot(dir + QStringLiteral("/items/") + id + QStringLiteral(".lot")).name;
            }
            auto f = std::make_unique<Face>();
            f->lang = lang;
            f->id = n;
            // The best icons the pack has.
            f->pics = mf::loadCardFacePictures(c, n, QStringLiteral("hq"));
            const QString consumed = c.consumes >= 0 ? items[c.consumes] : QString();
            for (int v = 0; v < 3; ++v)
                f->layout[v] = mf::cardFaceLayout(c, v, t, consumed, pt);
            // The default title font, shrunk where a long name would run past
            // the name plate drawn on the background (the editor's user picks
            // a font instead).
            f->title = mf::fitCardTitleFont(mf::defaultCardTitleFont(), c.name,
                                            mf::cardTitlePlateEnd(f->pics.background));
            faces.push_back(std::move(f));
        }
    }
    mf::Memo1().clear();
    mf::resetGameState();

    std::vector<std::function<void()>> work;
    for (const auto& f : faces)
        for (int v = 0; v < 3; ++v)
            work.push_back([&dir, &f = *f, &text, v] {
                writeImage(dir + QStringLiteral("/textures/cards/%1/%2_%3.png").arg(f.lang).arg(f.id).arg(v),
                           mf::paintCardFace(f.pics, f.layout[v], f.title, text));
            });
    runParallel(work);
}

} // namespace pack
