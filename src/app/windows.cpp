#include "app/windows.h"

#include "app/bindings.h"
#include "app/fullscreen.h"
#include "app/gamewindow.h"
#include "app/splash.h"
#include "editors/battlelog.h"
#include "editors/cardeditor.h"
#include "editors/chareditor.h"
#include "editors/debugform.h"
#include "editors/itemeditor.h"
#include "editors/mapeditor.h"
#include "editors/mappicture.h"
#include "editors/monsterlist.h"
#include "editors/perkeditor.h"
#include "editors/settings.h"
#include "editors/texteditor.h"
#include "editors/vareditor.h"
#include "platform/render/sceneview.h"

#include <QTimer>

namespace mf {

Windows& windows()
{
    static Windows w;
    return w;
}

namespace {

template <class Form>
void make(Form*& slot)
{
    if (!slot)
        slot = new Form;
}

// The editors stay hidden until asked for. Made once the game window has
// shown its first frame (or after a second without one), they do not hold up
// its appearing; asking for one before then makes them at once.
void createEditors()
{
    Windows& w = windows();
    make(w.Form11);
    make(w.Form12);
    make(w.Form13);
    make(w.Form14);
    make(w.Form2);
    make(w.Form3);
    make(w.Form4);
    make(w.Form5);
    make(w.Form6);
    make(w.Form7);
    make(w.Form8);
    make(w.Form9);
}

} // namespace

Windows& editorWindows()
{
    createEditors();
    return windows();
}

void createWindows(const QString& gameFolder)
{
    Windows& w = windows();
    const QString folder = gameFolder.isEmpty() ? executableFolder() : gameFolder;
    bindSeams();
    w.Form10 = new TForm10(folder + QStringLiteral("/textures/splash.jpg"));
    w.Form15 = new TForm15;
    w.Form10->show();
    w.Form1 = new TForm1;
    StartupHooks hooks = gameStartupHooks(*w.Form1);
    hooks.executableFolder = [folder] { return folder; };
    w.Form1->FormCreate(hooks);
    w.Form1->show();
    // After a failed start the splash stays up with its last message: keep it
    // in sight over the game window.
    if (w.Form10->isVisible())
        w.Form10->raise();
    QObject::connect(w.Form1->view(), &QOpenGLWidget::frameSwapped, w.Form1, [] { createEditors(); },
                     Qt::SingleShotConnection);
    QTimer::singleShot(1000, w.Form1, [] { createEditors(); });
}

void destroyWindows()
{
    Windows& w = windows();
    delete w.Form9;
    delete w.Form8;
    delete w.Form7;
    delete w.Form6;
    delete w.Form5;
    delete w.Form4;
    delete w.Form3;
    delete w.Form2;
    delete w.Form1;
    delete w.Form15;
    delete w.Form14;
    delete w.Form13;
    delete w.Form12;
    delete w.Form11;
    delete w.Form10;
    w = Windows{};
}

} // namespace mf
