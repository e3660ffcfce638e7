#include "app/bindings.h"
#include "app/framewait.h"
#include "app/gamewindow.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/pump.h"
#include "platform/forms/guard.h"
#include "platform/sound/device.h"
#include "support/testgame.h"
#include "ui/hud.h"
#include "world/worldpack.h"

#include <QApplication>
#include <QImage>

using namespace mf;

namespace {

bool near(QRgb p, QColor c, int tol = 40)
{
    return std::abs(qRed(p) - c.red()) <= tol && std::abs(qGreen(p) - c.green()) <= tol &&
           std::abs(qBlue(p) - c.blue()) <= tol;
}

class LoadScreenGlTest : public mf::test::GameTest {
protected:
    LoadScreenGlTest()
    {
        qputenv("ALSOFT_DRIVERS", "null");
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        game.writeLines("mf.cfg", mf::test::defaultConfigLines());
        QStringList strings;
        for (int i = 0; i <= 310; ++i)
            strings << QStringLiteral("entry %1@").arg(i);
        game.writeLines("text/en/strings.txt", strings);
        game.writeLines("text/en/cpe.txt", {"none", "regeneration"});
        mf::test::writeWorldPack(game.root());
        // Start-up reads both sound lists: empty ones load nothing.
        game.write("sounds/audio/soundlist.txt", "");
        game.write("sounds/music/musiclist.txt", "");
        // One load-screen picture: plain green.
        mf::test::writeTga(game.path("textures/lq/loadscr/0.tga"), 16, [](int, int, int) { return QColor(0, 200, 0); });
        game.mkdir("levels");
        G().mapid = "mm";
        G().dw = G().dh = 6;
        SaveMap(game.path("levels/mm_map.map"));
        resetGameState();
        G().gameexe = game.root();
    }
    ~LoadScreenGlTest() override
    {
        forms::setErrorBoxHook({});
        sound::releaseSoundDevice();
        Memo1().reset();
    }
    QStringList errors;
};

TEST_F(LoadScreenGlTest, ALoadDrawsBackdropPictureAndText)
{
    TForm1 w;
    StartupHooks hooks = gameStartupHooks(w);
    hooks.executableFolder = [this] { return game.root(); };
    w.FormCreate(hooks);
    w.show();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    ASSERT_TRUE(w.frameClockEnabled());
    ASSERT_EQ(G().loadscrs, 1);

    // A level load as the game does it: grab a frame from a message pass while
    // the load screen is up.
    QImage frame;
    setPumpHook([&] {
        w.pumpOnce();
        if (frame.isNull() && G().lip && hud().dcload->visible())
            frame = w.view()->grabFramebuffer();
    });
    LoadMap(game.path("levels/mm_map.map"));
    setPumpHook([&] { w.pumpOnce(); });
    ASSERT_FALSE(frame.isNull());
    EXPECT_FALSE(G().lip);

    const int W = frame.width(), H = frame.height();
    ASSERT_GT(W, 100);
    // The picture fills the middle; the level's first wall texture the rest.
    EXPECT_TRUE(near(frame.pixel(W / 2, H / 2), QColor(0, 200, 0))) << std::hex << frame.pixel(W / 2, H / 2);
    // (The wall texture has no emission of its own, so it shows dim, but in its hue.)
    const QRgb edge = frame.pixel(3, H - 3);
    EXPECT_GT(qRed(edge), qGreen(edge)) << std::hex << edge;
    EXPECT_GE(qGreen(edge), qBlue(edge)) << std::hex << edge;
    EXPECT_GT(qRed(edge), 8) << std::hex << edge;
    // The "loading" line at the top left, in white.
    int white = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 200; ++x)
            white += near(frame.pixel(x, y), QColor(255, 255, 255), 60);
    EXPECT_GT(white, 20);

    // Done loading: the next tick takes the load screen away.
    EXPECT_TRUE(mf::test::FrameWait::until([] { return !hud().dcload->visible(); }));
    EXPECT_EQ(hud().loadscr_f->materialName(), QStringLiteral("---"));
}

} // namespace
