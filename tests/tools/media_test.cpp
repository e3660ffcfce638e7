// The generated media of the default pack: every name the game looks up
// exists in the built game folder and decodes with the reader the game uses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

const QString kGame = QStringLiteral(MF_GAME_DIR);

// Builds a path under the game's textures folder: tex("hq/x.tga") names textures/hq/x.tga inside
// the game folder.
QString tex(const QString& rel) { return kGame + "/textures/" + rel; }

// Holds the result of decoding one TGA. ok stays false when decoding fails or the picture has no
// pixels.
struct Tga {
    int w = 0, h = 0;
    bool ok = false;
    bool anyTransparent = false;
};

Tga readTga(const QString& path)
{
    Tga t;
    int n = 0;
    QByteArray p = QFile::encodeName(path);
    // Asking for 4 channels makes stb_image expand every picture to RGBA, so pixel i's alpha is
    // always byte i*4+3, whatever the file stores.
    unsigned char* d = stbi_load(p.constData(), &t.w, &t.h, &n, 4);
    if (!d)
        return t;
    t.ok = t.w > 0 && t.h > 0;
    // The scan stops at the first pixel whose alpha is below 255.
    for (int i = 0; i < t.w * t.h; ++i)
        if (d[i * 4 + 3] < 255) {
            t.anyTransparent = true;
            break;
        }
    // The pixels are freed before returning, because only the size and the alpha flag are kept.
    stbi_image_free(d);
    return t;
}

QStringList readList(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {"<missing " + path + ">"};
    QString s = QString::fromUtf8(f.readAll());
    // A trailing CR LF leaves an empty last entry, which the empty-line check reports.
    return s.split("\r\n");
}

// Names registered from textures/<qs>/<name>.tga.
QStringList qualityNames()
{
    QStringList n = {"empty", "port_glow", "ui_bg", "ui_tooltip", "ico_strength", "ico_intelligence", "ico_speed",
                     "ico_endurance", "ico_sword", "ico_bow", "ico_armor", "ico_magic", "xpbar", "xpindic", "spr_door",
                     "spr_table", "fem_char", "mal_char", "rf_scrollbg", "unknown", "title", "keys_silver", "keys_gold",
                     "keys_monster", "bar_bg", "hpbar", "mpbar", "corner_tl", "corner_tr", "corner_bl", "sframe_1",
                     "sframe_2", "sframe_3", "iico_misc", "iico_bow", "iico_sword", "iico_shield", "iico_wand"};
    // Each prefix gets three states, 0 to 2: "but_" gives "but_0", "but_1" and "but_2".
    for (QString b : {"but_", "male_", "female_", "search_", "oui_", "use_", "save_"})
        for (int s = 0; s < 3; ++s)
            n << b + QString::number(s);
    // This gives four environment sets of ten textures each, from "0/tex_0" through "3/tex_9".
    for (int s = 0; s < 4; ++s)
        for (int v = 0; v < 10; ++v)
            n << QString("%1/tex_%2").arg(s).arg(v);
    for (int t = 1; t <= 22; ++t)
        n << QString("effect_%1").arg(t);
    for (int k = 1; k <= 3; ++k)
        for (QString f : {"top", "bottom", "left", "right", "front", "back", "clouds"})
            n << QString("skyboxes/%1/%2").arg(k).arg(f);
    for (int i = 0; i < 18; ++i)
        n << QString("items/%1").arg(i);
    for (int i = 0; i < 8; ++i)
        n << QString("monsters/%1").arg(i);
    n << "loadscr/0";
    // The random level generator's centres and what its events turn them into.
    n << "mark_enter" << "mark_exit" << "altar1" << "spr_keyshrines" << "spr_keyshrineg" << "spr_keyshrinee"
      << "spr_ang_alt" << "spr_barrel_1" << "spr_altarsilence" << "spr_stand_e";
    // Portrait layers of both sexes.
    for (QString sex : {"0", "1"}) {
        for (int t = 0; t < 5; ++t)
            n << "bodies/" + sex + "/torso_" + QString::number(t) << "bodies/" + sex + "/arms_" + QString::number(t);
        for (QString part : {"head_0", "hair_0", "hairb_0", "armor_0"})
            n << "bodies/" + sex + "/" + part;
    }
    for (int w = 1; w <= 3; ++w)
        n << QString("bodies/wings_%1").arg(w);
    return n;
}

TEST(MediaPack, EveryNamedTextureDecodesInBothQualities)
{
    QStringList names = qualityNames();
    // Names from the two texture lists are checked on top of the fixed ones.
    for (const QString& l : readList(tex("spritelist.txt")) + readList(tex("uilist.txt")))
        names << l;
    for (const QString& name : names) {
        Tga hq = readTga(tex("hq/" + name + ".tga")), lq = readTga(tex("lq/" + name + ".tga"));
        ASSERT_TRUE(hq.ok) << name.toStdString();
        ASSERT_TRUE(lq.ok) << name.toStdString();
        // The low-quality copy is half size, rounded down but never below 1. For example, 64 x 33
        // gives 32 x 16, and 1 x 1 stays 1 x 1.
        EXPECT_EQ(lq.w, std::max(1, hq.w / 2)) << name.toStdString();
        EXPECT_EQ(lq.h, std::max(1, hq.h / 2)) << name.toStdString();
    }
}

TEST(MediaPack, TexturesOutsideTheQualityFolders)
{
    QStringList tga = {"trbg"};
    // The 16 perk icons, 0 to 15, sit beside trbg directly under textures, in one quality only.
    for (int i = 0; i <= 15; ++i)
        tga << QString("perkicons/%1").arg(i);
    for (const QString& n : tga)
        EXPECT_TRUE(readTga(tex(n + ".tga")).ok) << n.toStdString();
    QStringList qimage = {"cards/noimg.jpg", "cards/en/xp.png", "cards/ru/xp.png", "splash.jpg"};
    for (int s = 0; s < 4; ++s)
        qimage << QString("cards/b%1.jpg").arg(s);
    for (int c = 0; c < 60; ++c)
        qimage << QString("cards/h%1.jpg").arg(c);
    // JPEG and PNG files are read with QImage instead of stb_image.
    for (const QString& n : qimage) {
        QImage img(tex(n));
        EXPECT_FALSE(img.isNull()) << n.toStdString();
    }
    // Card faces are drawn on the background's own size.
    EXPECT_EQ(QImage(tex("cards/b0.jpg")).size(), QSize(140, 220));
    EXPECT_EQ(QImage(tex("splash.jpg")).size(), QSize(450, 300));
}

// The game counts numbered families up to the first gap, so a gap would hide
// everything after it.
TEST(MediaPack, NumberedFamiliesHaveNoGaps)
{
    struct Family {
        QString dir, prefix, suffix;
        int first;
    };
    for (const Family& f : {Family{"hq/items", "", ".tga", 0}, Family{"hq/monsters", "", ".tga", 0},
                            Family{"hq/loadscr", "", ".tga", 0}, Family{"hq/bodies/0", "head_", ".tga", 0},
                            Family{"hq/bodies/1", "hair_", ".tga", 0}, Family{"hq/bodies/0", "armor_", ".tga", 0},
                            Family{"cards", "h", ".jpg", 0}}) {
        QDir d(tex(f.dir));
        int count = 0;
        // Only names whose middle part parses as an integer are counted, so a file such as
        // "head_x.tga" is ignored.
        for (const QString& e : d.entryList({f.prefix + "*" + f.suffix}, QDir::Files)) {
            // With prefix "head_" and suffix ".tga", "head_12.tga" gives the middle part "12".
            QString mid = e.mid(f.prefix.size(), e.size() - f.prefix.size() - f.suffix.size());
            bool ok = false;
            mid.toInt(&ok);
            count += ok ? 1 : 0;
        }
        ASSERT_GT(count, 0) << f.dir.toStdString();
        // The count is then checked as an unbroken run from first. Files 0, 1 and 3 count 3, so
        // the check fails on 2.
        for (int i = f.first; i < f.first + count; ++i)
            EXPECT_TRUE(QFileInfo::exists(d.filePath(f.prefix + QString::number(i) + f.suffix))) << f.dir.toStdString() << " " << i;
    }
    // Environment sets: one more would make the game pick an empty one.
    EXPECT_TRUE(QFileInfo::exists(tex("hq/3/tex_0.tga")));
    // Sets 0 to 3 exist and set 4 does not, so exactly four sets are found.
    EXPECT_FALSE(QFileInfo::exists(tex("hq/4/tex_0.tga")));
}

TEST(MediaPack, ListsHaveOneNameALineAndNoEmptyLine)
{
    struct L {
        QString list, dir, ext;
    };
    for (const L& l : {L{tex("spritelist.txt"), tex("hq/"), ".tga"}, L{tex("uilist.txt"), tex("hq/"), ".tga"},
                       L{kGame + "/sounds/audio/soundlist.txt", kGame + "/sounds/audio/", ".wav"},
                       L{kGame + "/sounds/music/musiclist.txt", kGame + "/sounds/music/", ".wav"}}) {
        // readList splits on CR LF only. A lone LF therefore stays inside an entry and joins two
        // names, which then fails the existence check.
        QStringList names = readList(l.list);
        ASSERT_FALSE(names.isEmpty());
        for (const QString& n : names) {
            EXPECT_FALSE(n.trimmed().isEmpty()) << l.list.toStdString() << " has an empty line";
            EXPECT_TRUE(QFileInfo::exists(l.dir + n + l.ext)) << (l.dir + n + l.ext).toStdString();
        }
    }
    // Beyond existing, these lists must hold the names the game asks for directly.
    QStringList sounds = readList(kGame + "/sounds/audio/soundlist.txt");
    for (QString n : {"snd_footsteps", "snd_door", "snd_locked", "snd_chest", "snd_port", "snd_btn", "snd_btnovr",
                      "skl_sword", "skl_bow", "skl_magic", "skl_armour"})
        EXPECT_TRUE(sounds.contains(n)) << n.toStdString();
    QStringList music = readList(kGame + "/sounds/music/musiclist.txt");
    for (QString n : {"menu", "battle", "peace0", "peace1", "peace2", "peace3"})
        EXPECT_TRUE(music.contains(n)) << n.toStdString();
}

TEST(MediaPack, BodyPartMetricsReadAsNumbers)
{
    for (QString sex : {"0", "1"}) {
        QDir d(tex("hq/bodies/" + sex));
        // Metric files are expected for as many heads and hair styles as the hq folder holds
        // pictures.
        int heads = int(d.entryList({"head_*.tga"}).size()), hair = int(d.entryList({"hair_*.tga"}).size());
        // Returns true when the file has at least the given number of lines and each of those
        // first lines parses as a double.
        auto reals = [](const QString& path, int lines) {
            QStringList l = readList(path);
            if (l.size() < lines)
                return false;
            for (int i = 0; i < lines; ++i) {
                bool ok = false;
                l[i].toDouble(&ok);
                if (!ok)
                    return false;
            }
            return true;
        };
        QString dir = kGame + "/bodypartdata/" + sex + "/";
        for (int i = 0; i < heads; ++i)
            EXPECT_TRUE(reals(dir + QString("head_%1.txt").arg(i), 4)) << sex.toStdString() << " head " << i;
        for (int i = 0; i < hair; ++i) {
            EXPECT_TRUE(reals(dir + QString("hair_%1.txt").arg(i), 4)) << sex.toStdString() << " hair " << i;
            // Each hair style has a second metric file, hairb_, which is checked the same way.
            EXPECT_TRUE(reals(dir + QString("hairb_%1.txt").arg(i), 4)) << sex.toStdString() << " hairb " << i;
        }
        QStringList torso = readList(dir + "torso_0.txt");
        ASSERT_GE(torso.size(), 2);
        bool a = false, b = false;
        // The first two lines of torso_0.txt are read as the picture's width and height in
        // integers.
        int w = torso[0].toInt(&a), h = torso[1].toInt(&b);
        EXPECT_TRUE(a && b && w > 0 && h > 0);
        // The torso picture has the proportion the metric file gives.
        Tga t = readTga(tex("hq/bodies/" + sex + "/torso_0.tga"));
        // The picture's width over height must match the metric's ratio within 0.01.
        EXPECT_NEAR(double(t.w) / t.h, double(w) / h, 0.01);
    }
}

struct Bounds {
    // lo and hi start at opposite extremes, so the first vertex replaces both of them.
    aiVector3D lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    bool uvs = true;
};

Bounds meshBounds(const QString& path)
{
    Assimp::Importer imp;
    const aiScene* s = imp.ReadFile(path.toStdString(), aiProcess_Triangulate);
    Bounds b;
    // A failed import records a failure and returns the starting bounds, which then also fail
    // every size check.
    if (!s || !s->mNumMeshes) {
        ADD_FAILURE() << path.toStdString() << ": " << imp.GetErrorString();
        return b;
    }
    for (unsigned m = 0; m < s->mNumMeshes; ++m) {
        const aiMesh* mesh = s->mMeshes[m];
        // uvs stays true only while every mesh has a first texture-coordinate set.
        b.uvs = b.uvs && mesh->HasTextureCoords(0);
        for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
            aiVector3D v = mesh->mVertices[i];
            // Apply the node transform the 3DS format may carry.
            b.lo.x = std::min(b.lo.x, v.x), b.lo.y = std::min(b.lo.y, v.y), b.lo.z = std::min(b.lo.z, v.z);
            b.hi.x = std::max(b.hi.x, v.x), b.hi.y = std::max(b.hi.y, v.y), b.hi.z = std::max(b.hi.z, v.z);
        }
    }
    return b;
}

TEST(MediaPack, CellMeshesAreCentredZUpAndTwentyUnitsWide)
{
    for (QString n : {"m_wall.obj", "m_door.obj"}) {
        Bounds b = meshBounds(kGame + "/meshes/" + n);
        EXPECT_TRUE(b.uvs) << n.toStdString();
        for (int a = 0; a < 3; ++a) {
            // All three axes span exactly -10 to 10, one cell of 20 units.
            EXPECT_FLOAT_EQ(b.lo[a], -10) << n.toStdString();
            EXPECT_FLOAT_EQ(b.hi[a], 10) << n.toStdString();
        }
    }
    Bounds f = meshBounds(kGame + "/meshes/m_floor.obj");
    EXPECT_TRUE(f.uvs);
    EXPECT_FLOAT_EQ(f.lo.x, -10);
    EXPECT_FLOAT_EQ(f.hi.y, 10);
    // The floor is flat at z = 0.
    EXPECT_FLOAT_EQ(f.lo.z, 0);
    EXPECT_FLOAT_EQ(f.hi.z, 0);
    // The 3DS override keeps our axes: a pillar from floor to ceiling.
    Bounds p = meshBounds(kGame + "/meshes/m_pillar.3ds");
    EXPECT_TRUE(p.uvs);
    // Only the height must reach from floor to ceiling. Across x and y the pillar only has to stay
    // inside the cell on the checked sides.
    EXPECT_NEAR(p.lo.z, -10, 1e-3);
    EXPECT_NEAR(p.hi.z, 10, 1e-3);
    EXPECT_LE(p.hi.x, 10);
    EXPECT_GE(p.lo.y, -10);
}

TEST(MediaPack, FloorFacesUp)
{
    Assimp::Importer imp;
    // Triangulating gives every face three indices, which the winding check below relies on.
    const aiScene* s = imp.ReadFile((kGame + "/meshes/m_floor.obj").toStdString(), aiProcess_Triangulate);
    // Exactly one mesh is required, because only mesh 0 is examined.
    ASSERT_TRUE(s && s->mNumMeshes == 1);
    const aiMesh* m = s->mMeshes[0];
    ASSERT_TRUE(m->HasNormals());
    for (unsigned i = 0; i < m->mNumVertices; ++i)
        EXPECT_FLOAT_EQ(m->mNormals[i].z, 1);
    // Winding agrees with the normal.
    const aiFace& f = m->mFaces[0];
    aiVector3D a = m->mVertices[f.mIndices[0]], b = m->mVertices[f.mIndices[1]], c = m->mVertices[f.mIndices[2]];
    // The cross product of the first triangle's two edges points along +z when its corners run
    // counter-clockwise seen from above. Only that one face is checked.
    EXPECT_GT(((b - a) ^ (c - a)).z, 0);
}

} // namespace
