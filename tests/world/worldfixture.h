#pragma once
// A game folder with the three default meshes and a scene holding the 3D world.
#include "platform/scene/scene.h"
#include "support/testgame.h"
#include "world/levelscene.h"

namespace mf::test {

inline QByteArray quadObj()
{
    return "v -10 -10 0\nv 10 -10 0\nv 10 10 0\nv -10 10 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
           "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n";
}

class WorldTest : public GameTest {
protected:
    WorldTest()
    {
        for (const char* m : {"meshes/m_wall.obj", "meshes/m_floor.obj", "meshes/m_door.obj"})
            game.write(QString::fromLatin1(m), quadObj());
        attachWorldScene(sc);
        G().dw = G().dh = 4;
        for (int i = 0; i <= 100; ++i)
            for (int j = 0; j <= 100; ++j)
                G().cells[i][j].spritename = QStringLiteral("0");
    }
    ~WorldTest() override { detachWorldScene(); }
    WorldScene& w() { return worldScene(); }

    scene::Scene sc;
};

} // namespace mf::test
