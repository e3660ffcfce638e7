/*
 * Turns every texture of the game into a named material and fills the content tables during
 * start-up. preparematerials runs a fixed sequence of steps; each step posts a loading message,
 * pumps events and then registers one family of pictures. Numbered families are counted by probing
 * for consecutive files. While the steps run, a DecodeAhead decodes the pictures predicted by
 * plannedPictures on worker threads, so that list must follow the steps' order and path rules. The
 * steps share the file-local decodeAhead pointer, G().lam (the name of the last FastAddMaterial
 * registration) and the Memo1 line buffer.
 */
#include "world/materials.h"

#include "core/contentfiles.h"
#include "core/linebuffer.h"
#include "core/paths.h"
#include "core/pump.h"
#include "platform/scene/imagefile.h"
#include "world/cellplan.h"
#include "world/levelscene.h"
#include "world/loaderhud.h"

namespace mf {

namespace {

QString num(long long n) { return QString::number(n); }

// Paths are relative to the game folder, so callers that probe pictures add "textures/"
// themselves.
bool exists(const QString& rel) { return fileExists(gamePath(rel)); }

// A picture of the quality folder, relative to "textures/". Without a quality
// folder (texture quality 2) the pictures lie in "textures/" itself.
QString inQ(const QString& rel)
{
    const QString& qs = G().qs;
    // Example: with qs "x", "empty.tga" becomes "x/empty.tga".
    return qs.isEmpty() ? rel : qs + QLatin1Char('/') + rel;
}

} // namespace

namespace {

int countBodyPictures(int sex, const QString& prefix)
{
    // Counts only an unbroken run from 0: with head_0 and head_1 present and head_2 missing, the
    // result is 2 even if head_3 exists. The cap of 100000 bounds the probing.
    int n = 0;
    while (n < 100000 && exists(QStringLiteral("textures/") + inQ(QStringLiteral("bodies/%1/%2_%3.tga").arg(sex).arg(prefix).arg(n))))
        ++n;
    return n;
}

// empty.tga is looked up in the quality folder, so the fallback picture follows the texture
// quality.
QString fallbackTexture() { return gamePath(QStringLiteral("textures/") + inQ(QStringLiteral("empty.tga"))); }

// "textures\" + rel, or the fallback picture when that file is missing. The
// names in rel come from list files and the configuration: a part that is not
// one plain file name reaches no file and counts as missing.
QString textureOrFallback(const QString& rel)
{
    // Both separators count, so "a\b" and "a/b" are both checked as the parts "a" and "b". The
    // replacement works on a copy: the path built below uses rel as given.
    for (const QString& part : QString(rel).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
        if (!isSafeName(part))
            return fallbackTexture();
    const QString full = gamePath(QStringLiteral("textures/") + rel);
    return fileExists(full) ? full : fallbackTexture();
}

// The pictures being decoded ahead during preparematerials, or nullptr.
scene::DecodeAhead* decodeAhead = nullptr;

// A step whose pictures come from a list file asks for them once it has read it.
void decodeFirst(const QStringList& rels)
{
    // Outside preparematerials there is nothing to queue to. Files are resolved through
    // textureOrFallback exactly as registration will resolve them, so each queued path is the one
    // the later step asks for.
    if (!decodeAhead)
        return;
    QStringList files;
    for (const QString& rel : rels)
        files << textureOrFallback(rel);
    decodeAhead->queue(files, true);
}

// A registration that bypasses FastAddMaterial: lam stays as it is.
void addDirect(const QString& name, const QString& rel, bool emissionSet, float emission)
{
    MaterialDef d;
    d.name = name;
    d.file = textureOrFallback(rel);
    d.emissionSet = emissionSet;
    d.emission = emission;
    d.mode = 0;
    addLoadedMaterial(d);
}

// Quality-folder picture with emission 1 and modulate.
void addQ(const QString& name, const QString& file)
{
    FastAddMaterial(inQ(file), name, 1.0, 0);
}

void step(int entry, bool withPrefix = true)
{
    GameState& g = G();
    // With the prefix, the message reads "<strarr[149]>: <strarr[entry]>". Pending window events
    // get their turn after the message is set and before the step's work.
    g.loadmessage = withPrefix ? g.strarr[149] + QStringLiteral(": ") + g.strarr[entry] : g.strarr[entry];
    pumpEvents();
}

void stepInterface()
{
    step(150);
    for (const UiMaterial& m : uiMaterials()) {
        const QString name = QString::fromLatin1(m.name);
        // Every branch registers through FastAddMaterial, which sets G().lam to the name just
        // registered; the sprite loop below relies on that to give each sprite this material. trbg
        // comes from the textures root rather than the quality folder, and spr_door and spr_table
        // get emission 0.
        if (name == QLatin1String("trbg"))
            FastAddMaterial(QStringLiteral("trbg.tga"), name, 1.0, 0);
        else if (name == QLatin1String("spr_door") || name == QLatin1String("spr_table"))
            FastAddMaterial(inQ(name + QStringLiteral(".tga")), name, 0.0, 0);
        else
            addQ(name, name + QStringLiteral(".tga"));
        for (const char* s : m.sprites)
            assignFormSprite(QString::fromLatin1(s), G().lam);
        // Of all the entries, only the title also resizes its sprite, to 400 by 200.
        if (name == QLatin1String("title"))
            sizeFormSprite(QStringLiteral("titlecard"), 400, 200);
    }
    // The item list background created here takes ui_bg, which the first table entry has already
    // registered.
    createItemListObjects();
    assignFormSprite(QStringLiteral("invitmdesc"), QStringLiteral("ui_bg"));
}

void stepPortraits()
{
    step(151);
    GameState& g = G();
    // Each count is the unbroken run of body pictures from 0, so a gap ends that family at the
    // gap.
    g.maxheadsm = getmaxfaces(0);
    g.maxheadsf = getmaxfaces(1);
    g.maxhairm = getmaxhair(0);
    g.maxhairf = getmaxhair(1);
    g.maxclothm = getmaxcloth(0);
    g.maxclothf = getmaxcloth(1);
    const QString b = QStringLiteral("bodies/");
    for (int n = 0; n < g.maxheadsm; ++n)
        addQ(QStringLiteral("mal_face_") + num(n), b + QStringLiteral("0/head_") + num(n) + QStringLiteral(".tga"));
    for (int n = 0; n < g.maxheadsf; ++n)
        addQ(QStringLiteral("fem_face_") + num(n), b + QStringLiteral("1/head_") + num(n) + QStringLiteral(".tga"));
    for (int n = 0; n < g.maxhairm; ++n) {
        addQ(QStringLiteral("mal_hair_") + num(n), b + QStringLiteral("0/hair_") + num(n) + QStringLiteral(".tga"));
        addQ(QStringLiteral("mal_hairb_") + num(n), b + QStringLiteral("0/hairb_") + num(n) + QStringLiteral(".tga"));
    }
    for (int n = 0; n < g.maxhairf; ++n) {
        addQ(QStringLiteral("fem_hair_") + num(n), b + QStringLiteral("1/hair_") + num(n) + QStringLiteral(".tga"));
        addQ(QStringLiteral("fem_hairb_") + num(n), b + QStringLiteral("1/hairb_") + num(n) + QStringLiteral(".tga"));
    }
    // There are always five torso and arm pictures per sex and three wings. A missing one still
    // registers, on the fallback picture.
    for (int n = 0; n <= 4; ++n) {
        addQ(QStringLiteral("fem_torso_") + num(n), b + QStringLiteral("1/torso_") + num(n) + QStringLiteral(".tga"));
        addQ(QStringLiteral("fem_arms_") + num(n), b + QStringLiteral("1/arms_") + num(n) + QStringLiteral(".tga"));
        addQ(QStringLiteral("mal_torso_") + num(n), b + QStringLiteral("0/torso_") + num(n) + QStringLiteral(".tga"));
        addQ(QStringLiteral("mal_arms_") + num(n), b + QStringLiteral("0/arms_") + num(n) + QStringLiteral(".tga"));
    }
    for (int n = 0; n < g.maxclothm; ++n)
        addQ(QStringLiteral("mal_cloth_") + num(n), b + QStringLiteral("0/armor_") + num(n) + QStringLiteral(".tga"));
    for (int n = 0; n < g.maxclothf; ++n)
        addQ(QStringLiteral("fem_cloth_") + num(n), b + QStringLiteral("1/armor_") + num(n) + QStringLiteral(".tga"));
    for (int n = 1; n <= 3; ++n)
        addQ(QStringLiteral("wings_") + num(n), b + QStringLiteral("wings_") + num(n) + QStringLiteral(".tga"));

    // Load screens are counted as they are registered: with 0.tga..2.tga present,
    // loadscr_0..loadscr_2 are added and loadscrs ends at 3.
    g.loadscrs = 0;
    for (int n = 0;; ++n) {
        const QString file = QStringLiteral("loadscr/") + num(n) + QStringLiteral(".tga");
        if (!exists(QStringLiteral("textures/") + inQ(file)))
            break;
        addQ(QStringLiteral("loadscr_") + num(n), file);
        ++g.loadscrs;
    }
    assignFormSprite(QStringLiteral("loadscr_f"), QStringLiteral("---"));
}

void stepEnvironment()
{
    step(152);
    GameState& g = G();
    g.sets = GetSets();
    // These go through addDirect, so G().lam is untouched and emission keeps the library default.
    // With 2 sets this adds etex_0_0..etex_1_9, which is 20 materials.
    for (int s = 0; s < g.sets; ++s)
        for (int v = 0; v <= 9; ++v)
            addDirect(QStringLiteral("etex_%1_%2").arg(s).arg(v),
                      inQ(QStringLiteral("%1/tex_%2.tga").arg(s).arg(v)), false, 0);
}

void stepSpriteList()
{
    step(153);
    // Not guarded: the list must exist.
    Memo1().loadFromFile(gamePath(QStringLiteral("textures/spritelist.txt")));
    const int n = Memo1().count();
    QStringList rels;
    // Each line names a picture without its extension. The whole list is queued for decoding
    // before the first registration, so the workers can run ahead of it.
    for (int k = 0; k < n; ++k)
        rels << inQ(Memo1().line(k) + QStringLiteral(".tga"));
    decodeFirst(rels);
    for (int k = 0; k < n; ++k) {
        const QString line = Memo1().line(k);
        // Here emission is set explicitly to 0, unlike the environment materials, which keep the
        // library default.
        addDirect(line, inQ(line + QStringLiteral(".tga")), true, 0);
    }
}

void stepCards()
{
    step(154);
    GameState& g = G();
    Memo1().loadFromFile(gamePath(QStringLiteral("textures/uilist.txt")));
    // Registration reads images, never the line buffer, so the lines stay put.
    const int lines = Memo1().count();
    QStringList names;
    for (int k = 0; k < lines; ++k)
        names << Memo1().line(k);
    QStringList rels;
    for (const QString& l : names)
        rels << inQ(l + QStringLiteral(".tga"));
    decodeFirst(rels);
    for (const QString& l : names)
        FastAddMaterial(inQ(l + QStringLiteral(".tga")), l, 1.0, 0);

    // The glow is made between the uilist materials and the card pictures, but plannedPictures
    // puts its picture at the front of the decode queue.
    createTeleportGlow();

    // Card pictures are relative to the textures root, not the quality folder, and depend on the
    // game language.
    FastAddMaterial(QStringLiteral("cards/") + g.lang + QStringLiteral("/xp.png"), QStringLiteral("card_xp"), 1.0, 0);

    // Cards are the unbroken run of .crd files from 0. With 0..4 present totcards is 5, and a card
    // that throws while loading still counts.
    int n = 0;
    // The deck holds cards 0..1000: a longer run of files stops at the table's end.
    for (; n <= 1000; ++n) {
        const QString file = QStringLiteral("cards/") + num(n) + QStringLiteral(".crd");
        if (!exists(file))
            break;
        // An exception skips the rest of that card: if one of its pictures fails, LoadCard is
        // never reached and deck[n] keeps its earlier contents.
        try {
            for (int v = 0; v <= 2; ++v)
                FastAddMaterial(QStringLiteral("cards/%1/%2_%3.png").arg(g.lang).arg(n).arg(v),
                                QStringLiteral("card_%1_%2").arg(n).arg(v), 1.0, 0);
            FastAddMaterial(QStringLiteral("cards/h%1.jpg").arg(n), QStringLiteral("ch_") + num(n), 1.0, 0);
            g.deck[n] = LoadCard(gamePath(file), g.lang);
        } catch (const std::exception&) {
            // One broken card does not stop the loading; the count goes on past it.
        }
    }
    g.totcards = n;
}

void stepPerkIcons()
{
    step(197);
    // Perk icons may have gaps. Each of 0..100 is registered only if its picture exists, and the
    // lookup is in textures/perkicons rather than the quality folder.
    for (int z = 0; z <= 100; ++z)
        if (exists(QStringLiteral("textures/perkicons/") + num(z) + QStringLiteral(".tga")))
            FastAddMaterial(QStringLiteral("perkicons/") + num(z) + QStringLiteral(".tga"), QStringLiteral("perkico_") + num(z), 1.0, 0);
}

void stepMonstersAndPerks()
{
    step(155);
    GameState& g = G();
    // Every entry is named "none" first, so entries beyond the run loaded below carry that name.
    for (character& m : g.monsters)
        m.name = QStringLiteral("none");
    int a = 0;
    // The table holds monsters 0..100.
    for (; a <= 100; ++a) {
        const QString file = QStringLiteral("monsters/") + num(a) + QStringLiteral(".mon");
        if (!exists(file))
            break;
        addQ(QStringLiteral("mon_") + num(a), QStringLiteral("monsters/") + num(a) + QStringLiteral(".tga"));
        g.monsters[a] = LoadChar(gamePath(file));
        g.monsters[a].name = NameInGameLanguage(QStringLiteral("monsters"), num(a), g.monsters[a].name);
    }
    // Monsters load as an unbroken run: with files 0..2 present, a ends at 3 and monstersno
    // becomes 4.
    g.monstersno = a + 1;

    // Perks may have gaps: a missing file only disables its entry, and the loop goes on to the
    // next number.
    for (int p = 0; p <= 100; ++p) {
        const QString file = QStringLiteral("perks/p_") + num(p) + QStringLiteral(".prk");
        if (!exists(file)) {
            g.bperks[p].enabled = false;
            continue;
        }
        g.bperks[p] = LoadPerk(p, gamePath(file));
        g.bperks[p].name = NameInGameLanguage(QStringLiteral("perks"), num(p), g.bperks[p].name);
    }
}

void stepEffects()
{
    step(156);
    // All 100 effect materials are registered whether or not their pictures exist, and missing
    // ones get the fallback picture. The effect objects are made afterwards.
    for (int n = 1; n <= 100; ++n)
        addQ(QStringLiteral("effect_") + num(n), QStringLiteral("effect_") + num(n) + QStringLiteral(".tga"));
    createEffectObjects();
}

void stepSkyBoxes()
{
    step(157);
    static const char* const faces[] = {"top", "bottom", "left", "right", "front", "back", "clouds"};
    // Each box is registered before its top is checked, so the run includes the first box without
    // a top. With boxes 1 and 2 present, boxes 1..3 are registered, and box 3's missing faces get
    // the fallback picture.
    for (int n = 1;; ++n) {
        for (const char* f : faces)
            addQ(QStringLiteral("sb_%1_%2").arg(n).arg(QLatin1String(f)),
                 QStringLiteral("skyboxes/%1/%2.tga").arg(n).arg(QLatin1String(f)));
        if (!exists(QStringLiteral("textures/") + inQ(QStringLiteral("skyboxes/%1/top.tga").arg(n))))
            break;
    }
}

void stepItems()
{
    step(158);
    GameState& g = G();
    // Item n is registered and loaded before the picture of item n+1 is probed, so item 0 always
    // registers. With pictures 0..7 present totitems is 8, and the n >= 1000 test caps it at 1001.
    for (int n = 0;; ++n) {
        addQ(QStringLiteral("itm_") + num(n), QStringLiteral("items/") + num(n) + QStringLiteral(".tga"));
        try {
            g.itms[n] = LoadLoot(gamePath(QStringLiteral("items/") + num(n) + QStringLiteral(".lot")));
            if (n == 0)
                g.itms[0].count = 1;
        } catch (const std::exception&) {
            // An unreadable item file leaves its entry as it was.
        }
        // The table holds items 0..1000: a longer run of pictures stops there.
        if (n >= 1000 || !exists(QStringLiteral("textures/") + inQ(QStringLiteral("items/%1.tga").arg(n + 1)))) {
            g.totitems = n + 1;
            break;
        }
    }
}

// The pictures preparematerials will ask for, in its order, as far as they are
// known before it runs (the list-file steps add theirs when they read them).
// Only a hint for the decode-ahead: a picture missing here is decoded when
// asked for, one listed in vain costs a decode.
QStringList plannedPictures()
{
    GameState& g = G();
    QStringList rels;
    for (const UiMaterial& m : uiMaterials()) {
        const QString name = QString::fromLatin1(m.name);
        // Same rule as stepInterface: only trbg lies outside the quality folder.
        rels << (name == QLatin1String("trbg") ? QStringLiteral("trbg.tga") : inQ(name + QStringLiteral(".tga")));
    }
    const QString b = QStringLiteral("bodies/");
    // The body counts are probed again here, because the list is built before stepPortraits stores
    // them.
    const int headsm = getmaxfaces(0);
    const int headsf = getmaxfaces(1);
    const int hairm = getmaxhair(0);
    const int hairf = getmaxhair(1);
    const int clothm = getmaxcloth(0);
    const int clothf = getmaxcloth(1);
    auto body = [&](int sex, const char* what, int n) {
        rels << inQ(b + num(sex) + QLatin1Char('/') + QLatin1String(what) + QLatin1Char('_') + num(n) + QStringLiteral(".tga"));
    };
    for (int n = 0; n < headsm; ++n)
        body(0, "head", n);
    for (int n = 0; n < headsf; ++n)
        body(1, "head", n);
    for (int n = 0; n < hairm; ++n) {
        body(0, "hair", n);
        body(0, "hairb", n);
    }
    for (int n = 0; n < hairf; ++n) {
        body(1, "hair", n);
        body(1, "hairb", n);
    }
    for (int n = 0; n <= 4; ++n) {
        body(1, "torso", n);
        body(1, "arms", n);
        body(0, "torso", n);
        body(0, "arms", n);
    }
    for (int n = 0; n < clothm; ++n)
        body(0, "armor", n);
    for (int n = 0; n < clothf; ++n)
        body(1, "armor", n);
    for (int n = 1; n <= 3; ++n)
        rels << inQ(b + QStringLiteral("wings_") + num(n) + QStringLiteral(".tga"));
    // Same stop rule as stepPortraits: the list ends at the first missing load screen.
    for (int n = 0;; ++n) {
        const QString file = inQ(QStringLiteral("loadscr/") + num(n) + QStringLiteral(".tga"));
        if (!exists(QStringLiteral("textures/") + file))
            break;
        rels << file;
    }
    const int sets = GetSets();
    for (int s = 0; s < sets; ++s)
        for (int v = 0; v <= 9; ++v)
            rels << inQ(QStringLiteral("%1/tex_%2.tga").arg(s).arg(v));
    rels << QStringLiteral("cards/") + g.lang + QStringLiteral("/xp.png");
    // Cards, perk icons and monsters are probed with the same stop rules as their steps, so only
    // the runs those steps will load are listed.
    for (int n = 0; n <= 1000 && exists(QStringLiteral("cards/") + num(n) + QStringLiteral(".crd")); ++n) {
        for (int v = 0; v <= 2; ++v)
            rels << QStringLiteral("cards/%1/%2_%3.png").arg(g.lang).arg(n).arg(v);
        rels << QStringLiteral("cards/h%1.jpg").arg(n);
    }
    for (int z = 0; z <= 100; ++z)
        if (exists(QStringLiteral("textures/perkicons/") + num(z) + QStringLiteral(".tga")))
            rels << QStringLiteral("perkicons/") + num(z) + QStringLiteral(".tga");
    for (int a = 0; a <= 100 && exists(QStringLiteral("monsters/") + num(a) + QStringLiteral(".mon")); ++a)
        rels << inQ(QStringLiteral("monsters/") + num(a) + QStringLiteral(".tga"));
    for (int n = 1; n <= 100; ++n)
        rels << inQ(QStringLiteral("effect_") + num(n) + QStringLiteral(".tga"));
    static const char* const faces[] = {"top", "bottom", "left", "right", "front", "back", "clouds"};
    // Sky boxes and items repeat their steps' loops exactly, including the box after the last full
    // one and item 0 even without a picture, so the list matches what the steps ask for.
    for (int n = 1;; ++n) {
        for (const char* f : faces)
            rels << inQ(QStringLiteral("skyboxes/%1/%2.tga").arg(n).arg(QLatin1String(f)));
        if (!exists(QStringLiteral("textures/") + inQ(QStringLiteral("skyboxes/%1/top.tga").arg(n))))
            break;
    }
    for (int n = 0;; ++n) {
        rels << inQ(QStringLiteral("items/") + num(n) + QStringLiteral(".tga"));
        if (n >= 1000 || !exists(QStringLiteral("textures/") + inQ(QStringLiteral("items/%1.tga").arg(n + 1))))
            break;
    }
    // Resolving through textureOrFallback turns each entry into the exact path registration will
    // decode, fallback included.
    QStringList files;
    for (const QString& rel : rels)
        files << textureOrFallback(rel);
    // The teleport glow reads its picture straight from the quality folder.
    files.insert(0, gamePath(QStringLiteral("textures/") + g.qs + QStringLiteral("/port_glow.tga")));
    return files;
}

} // namespace

int getmaxfaces(int sex) { return countBodyPictures(sex, QStringLiteral("head")); }
int getmaxhair(int sex) { return countBodyPictures(sex, QStringLiteral("hair")); }
int getmaxcloth(int sex) { return countBodyPictures(sex, QStringLiteral("armor")); }

// G().lam is set only after addLoadedMaterial returns, so a registration that throws leaves lam at
// the earlier name. With no scene bound, the call still sets lam.
void FastAddMaterial(const QString& fn, const QString& mn, double emission, int mode)
{
    MaterialDef d;
    d.name = mn;
    d.file = textureOrFallback(fn);
    d.emissionSet = true;
    d.emission = float(emission);
    d.mode = mode;
    addLoadedMaterial(d);
    G().lam = mn;
}

int GetSets()
{
    // There is no upper bound: counting stops at the first set folder without tex_0.tga, whatever
    // later folders hold.
    int n = 0;
    while (exists(QStringLiteral("textures/") + inQ(QStringLiteral("%1/tex_0.tga").arg(n))))
        ++n;
    return n;
}

void preparematerials()
{
    // The pictures decode on worker threads ahead of the steps, which still
    // register them one by one, in order, raising any error where they did.
    scene::DecodeAhead pictures(plannedPictures());
    decodeAhead = &pictures;
    // The cells' usual meshes are read alongside: the level build after this
    // takes them from the scene's cache.
    if (scene::Scene* sc = worldScene().scene)
        sc->meshes().prefetch({gamePath(kWallMesh), gamePath(kDoorMesh), gamePath(kFloorMesh)});
    // Reset is declared after pictures, so it is destroyed first. decodeAhead is cleared before
    // the DecodeAhead object goes away, both on a normal return and when a step throws.
    struct Reset {
        ~Reset() { decodeAhead = nullptr; }
    } reset;
    // plannedPictures follows this order of steps, so changing the order here means changing it
    // there as well.
    stepInterface();
    stepPortraits();
    stepEnvironment();
    stepSpriteList();
    stepCards();
    stepPerkIcons();
    stepMonstersAndPerks();
    stepEffects();
    stepSkyBoxes();
    stepItems();
    // The sounds load next, under this message.
    step(159, false);
}

const std::vector<UiMaterial>& uiMaterials()
{
    // Built once on first use. In stepInterface, each entry's sprites receive that material
    // through lam right after it is registered.
    static const std::vector<UiMaterial> list = {
        {"ui_bg", {"csbackground", "csperkbg", "reqform"}},
        {"ui_tooltip", {}},
        {"ico_strength", {"icon1"}},
        {"ico_intelligence", {"icon2"}},
        {"ico_speed", {"icon3"}},
        {"ico_endurance", {"icon4"}},
        {"ico_sword", {"icon5"}},
        {"ico_bow", {"icon6"}},
        {"ico_armor", {"icon7"}},
        {"ico_magic", {"icon8"}},
        {"xpbar", {"xpbar_bg"}},
        {"xpindic", {"xpbar"}},
        {"but_0", {}}, {"but_1", {}}, {"but_2", {}},
        {"male_0", {}}, {"male_1", {}}, {"male_2", {}},
        {"female_0", {}}, {"female_1", {}}, {"female_2", {}},
        {"search_0", {}}, {"search_1", {}}, {"search_2", {}},
        {"spr_door", {}}, {"spr_table", {}},
        {"fem_char", {}}, {"mal_char", {}},
        {"oui_0", {}}, {"oui_1", {}}, {"oui_2", {}},
        {"use_0", {}}, {"use_1", {}}, {"use_2", {}},
        {"save_0", {}}, {"save_1", {}}, {"save_2", {}},
        {"rf_scrollbg", {}},
        {"unknown", {}},
        {"title", {"titlecard"}},
        {"keys_silver", {"key_silver"}},
        {"keys_gold", {"key_gold"}},
        {"keys_monster", {"monster_ico"}},
        {"bar_bg", {"pl_hpbar_bg", "pl_mpbar_bg", "monster_hpbar_bg"}},
        {"hpbar", {"pl_hpbar", "monster_hpbar"}},
        {"mpbar", {"pl_mpbar"}},
        {"corner_tl", {"corner_tl"}},
        {"corner_tr", {"corner_tr"}},
        {"corner_bl", {"corner_bl"}},
        {"trbg", {"trbg", "reqform_dark"}},
        {"sframe_1", {}}, {"sframe_2", {}}, {"sframe_3", {}},
        {"iico_misc", {}}, {"iico_bow", {}}, {"iico_sword", {}}, {"iico_shield", {}}, {"iico_wand", {}},
    };
    return list;
}

} // namespace mf
