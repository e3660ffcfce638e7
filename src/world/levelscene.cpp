#include "world/levelscene.h"

#include "core/levelfiles.h"
#include "core/paths.h"
#include "world/cellplan.h"

#include <QHash>
#include <exception>
#include <optional>

namespace mf {

namespace {

// Empties a slot; the scene nulls the handle.
template <class T>
void freeSlot(T*& handle)
{
    WorldScene& w = worldScene();
    if (!handle)
        return;
    if (w.scene)
        w.scene->free(handle);
    else
        handle = nullptr;
}

FileTest directFileTest()
{
    return [](const QString& rel) { return fileExists(gamePath(rel)); };
}

// One existence test per path for a whole build: most walls name no override.
FileTest cachedFileTest(QHash<QString, bool>& cache)
{
    return [&cache](const QString& rel) {
        auto it = cache.constFind(rel);
        if (it != cache.constEnd())
            return *it;
        const bool e = fileExists(gamePath(rel));
        cache.insert(rel, e);
        return e;
    };
}

void placeObject(scene::Object3D* o, const CellObjectPlan& p)
{
    o->setPosition(float(p.x), float(p.y), float(p.z));
    if (p.pitch)
        o->pitch(float(p.pitch));
    if (p.turn)
        o->turn(float(p.turn));
    if (p.roll)
        o->roll(float(p.roll));
}

// The full path of a mesh; a whole build resolves each path once.
using MeshPath = std::function<QString(const QString& rel)>;

void buildCell(int i, int j, const FileTest& exists, const MeshPath& meshPath)
{
    FreeCell(i, j);
    std::exception_ptr firstError;
    // Side files that cannot be read leave the overrides in memory as they
    // are; the cell still builds and the error is reported after it.
    try {
        ReadCellOverrides(i, j);
    } catch (...) {
        firstError = std::current_exception();
    }
    WorldScene& w = worldScene();
    if (!w.scene) {
        if (firstError)
            std::rethrow_exception(firstError);
        return;
    }
    const GameState& g = G();
    // The handle is kept before loading: a mesh that cannot be read leaves an
    // empty object in its slot, so the cell is not rebuilt over and over by
    // the visibility pass.
    auto buildMesh = [&](scene::Mesh*& slot, const CellObjectPlan& p) {
        scene::Mesh* m = w.scene->create<scene::Mesh>(w.dcgame);
        slot = m;
        if (!p.material.isEmpty())
            m->setMaterialName(p.material);
        placeObject(m, p);
        try {
            m->loadFromFile(meshPath(p.meshPath));
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    };
    const lcell& c = g.cells[i][j];
    const auto plan = planCell(c, i, j, g.envir, exists);
    for (const CellObjectPlan& p : plan) {
        if (p.mesh) {
            buildMesh((p.part == CellPart::Wall ? w.wall : p.part == CellPart::Door ? w.door : w.floor)[i][j], p);
        } else {
            scene::Plane* pl = w.scene->create<scene::Plane>(w.dcgame);
            (p.part == CellPart::Chest ? w.chest : p.part == CellPart::Ceil ? w.ceil : w.sprite)[i][j] = pl;
            pl->setSize(20, 20);
            if (!p.material.isEmpty())
                pl->setMaterialName(p.material);
            placeObject(pl, p);
        }
    }
    for (EdgeSide side : kEdgeSides)
        if (opensOutOfLevel(c, i, j, g.dw, g.dh, side))
            buildMesh(w.edge[i][j][size_t(side)], planEdgeWall(i, j, side, g.envir));
    if (firstError)
        std::rethrow_exception(firstError);
}

} // namespace

WorldScene& worldScene()
{
    static WorldScene* w = new WorldScene; // large; lives for the run
    return *w;
}

void attachWorldScene(scene::Scene& sc, scene::Object* parent)
{
    detachWorldScene();
    WorldScene& w = worldScene();
    w.scene = &sc;
    w.dcgame = sc.create<scene::Dummy>(parent);
    w.dcgame->setName(QStringLiteral("dcgame"));
    w.sky = sc.create<scene::SkyBox>(w.dcgame);
    w.sky->setName(QStringLiteral("GLSkyBox1"));
    w.sky->setVisible(false);
    // Level with the world: top up, front along +x.
    w.sky->setUp(0, 0, 1);
    w.sky->setDirection(1, 0, 0);
    w.playerlight = sc.create<scene::Light>(w.dcgame);
    w.playerlight->setName(QStringLiteral("playerlight"));
    w.playerlight->setAttenuation(0.5f, 0.01f, 0.01f);
    w.playerlight->setDiffuse(1.0f, 127.0f / 255.0f, 0.0f);
    w.playercone = sc.create<scene::Dummy>(w.dcgame);
    w.playercone->setName(QStringLiteral("playercone"));
    w.playercone->setVisible(false);
    w.mcam = sc.create<scene::Camera>(parent);
    w.mcam->setName(QStringLiteral("mcam"));
    w.mcam->setDepthOfView(250);
    w.mcam->setPosition(0, 0, 10);
    w.mcam->setUp(0, 0, 1);
    w.mcam->setDirection(1, 0, 0);
    sc.setCamera(w.mcam);
}

void detachWorldScene()
{
    WorldScene& w = worldScene();
    w = WorldScene{};
}

void FreeCell(int i, int j)
{
    WorldScene& w = worldScene();
    // Every slot is emptied on its own: one that fails does not leave the
    // others holding objects that a rebuild would then lose track of.
    auto guarded = [](auto& slot) {
        try {
            freeSlot(slot);
        } catch (...) {
            slot = nullptr;
        }
    };
    guarded(w.wall[i][j]);
    guarded(w.door[i][j]);
    guarded(w.ceil[i][j]);
    guarded(w.chest[i][j]);
    guarded(w.floor[i][j]);
    guarded(w.sprite[i][j]);
    for (scene::Mesh*& m : w.edge[i][j])
        guarded(m);
}

void BuildCell(int i, int j) { buildCell(i, j, directFileTest(), gamePath); }

void ModFreeSprite(int i)
{
    WorldScene& w = worldScene();
    freeSlot(w.fsprite[i]);
    if (!w.scene)
        return;
    const freesprite& s = G().gfreesprite[i];
    scene::Plane* p = w.scene->create<scene::Plane>(w.dcgame);
    w.fsprite[i] = p;
    p->setSize(float(s.w), float(s.h));
    p->setPosition(float(s.x), float(s.y), float(s.z));
    p->setMaterialName(s.name);
    p->setVisible(s.enabled);
}

void BuildLevel()
{
    GameState& g = G();
    g.lip = true;
    g.sip = false;
    // Cleared on every exit, or the view would stay on the load screen.
    struct ClearLip {
        ~ClearLip() { G().lip = false; }
    } clearLip;
    std::exception_ptr firstError;
    // Newest first: the scene then frees each object without shifting the others.
    for (int i = 100; i >= 0; --i)
        for (int j = 100; j >= 0; --j)
            FreeCell(i, j);
    // One listing of the level folder serves every cell's side files. A level
    // id that names no folder fails here; the cells then fail on their own
    // and the first error is reported like any other.
    std::optional<LevelFolderScan> scan;
    try {
        scan.emplace();
    } catch (...) {
        firstError = std::current_exception();
    }
    QHash<QString, bool> cache;
    const FileTest exists = cachedFileTest(cache);
    QHash<QString, QString> fullPaths;
    const MeshPath meshPath = [&fullPaths](const QString& rel) {
        auto it = fullPaths.constFind(rel);
        return it != fullPaths.constEnd() ? *it : *fullPaths.insert(rel, gamePath(rel));
    };
    const int dw = std::min(g.dw, 100), dh = std::min(g.dh, 100);
    // A cell that fails is left with what it could build; the others still
    // build, and the first error is reported once the level stands.
    for (int i = 0; i <= dw; ++i)
        for (int j = 0; j <= dh; ++j) {
            try {
                buildCell(i, j, exists, meshPath);
            } catch (...) {
                if (!firstError)
                    firstError = std::current_exception();
            }
        }
    for (int k = 0; k <= 200; ++k)
        ModFreeSprite(k);
    WorldScene& w = worldScene();
    if (w.sky) {
        if (g.skybox != 0) {
            w.sky->setVisible(true);
            const QString p = QStringLiteral("sb_%1_").arg(g.skybox);
            using F = scene::SkyFace;
            w.sky->setMaterialName(F::Top, p + QStringLiteral("top"));
            w.sky->setMaterialName(F::Bottom, p + QStringLiteral("bottom"));
            w.sky->setMaterialName(F::Left, p + QStringLiteral("left"));
            w.sky->setMaterialName(F::Right, p + QStringLiteral("right"));
            w.sky->setMaterialName(F::Front, p + QStringLiteral("front"));
            w.sky->setMaterialName(F::Back, p + QStringLiteral("back"));
            w.sky->setMaterialName(F::Clouds, p + QStringLiteral("clouds"));
        } else {
            w.sky->setVisible(false);
        }
    }
    g.lip = false;
    if (firstError)
        std::rethrow_exception(firstError);
}

} // namespace mf
