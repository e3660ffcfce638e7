/*
 * Fills the callback slots of lower layers (the battle host, the app windows, the form hook, the
 * full-screen hook and the map-picture sink) with lambdas that reach the app's windows and
 * editors. bindSeams also calls bindBattleHost, so one call fills every slot set here. Each lambda
 * looks its window up when it runs and does nothing for a null pointer, so windows made after
 * binding are still found. gameStartupHooks builds the start-up services of one game window.
 */
#include "app/bindings.h"

#include "app/fullscreen.h"
#include "app/gamewindow.h"
#include "app/windows.h"
#include "core/gamestate.h"
#include "core/paths.h"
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
#include "game/appwindows.h"
#include "game/minimap.h"
#include "platform/forms/guard.h"
#include "rules/battle.h"
#include "script/script.h"
#include "script/scriptfaults.h"

#include <QCoreApplication>

namespace mf {

void bindBattleHost()
{
    BattleHost& b = battleHost();
    b.ShowBattleLog = [] {
        // editorWindows() is called only when showblog is set, and its result is dropped;
        // ShowBattleLog runs either way.
        if (G().showblog)
            editorWindows(); // a battle before the first frame still has its log
        ShowBattleLog();
    };
    b.AddToBattleLog = AddToBattleLog;
    // Card 12 runs gamePath("cards/12_script.txt"); the lambda returns whatever runScriptFile
    // returns.
    b.runCardScript = [](int card) {
        return runScriptFile(gamePath(QStringLiteral("cards/") + QString::number(card) + QStringLiteral("_script.txt")));
    };
}

void bindSeams()
{
    // An author learns on standard error why a script did nothing.
    reportScriptFaultsOnStderr();
    bindBattleHost();
    AppWindows& a = appWindows();
    a.showMapEditor = [] {
        if (TForm2* f = editorWindows().Form2)
            f->show();
    };
    // The map editor's buttons and menu show the other editors, never modal.
    showFormHook() = [](int n) {
        const Windows& w = editorWindows();
        // Numbers not listed, such as 5 or 12, give nullptr and show nothing; a listed form that
        // is still null is skipped the same way.
        QWidget* f = n == 3    ? static_cast<QWidget*>(w.Form3)
                     : n == 4  ? static_cast<QWidget*>(w.Form4)
                     : n == 6  ? static_cast<QWidget*>(w.Form6)
                     : n == 7  ? static_cast<QWidget*>(w.Form7)
                     : n == 8  ? static_cast<QWidget*>(w.Form8)
                     : n == 11 ? static_cast<QWidget*>(w.Form11)
                     : n == 13 ? static_cast<QWidget*>(w.Form13)
                     : n == 14 ? static_cast<QWidget*>(w.Form14)
                               : nullptr;
        if (f)
            f->show();
    };
    a.showSettings = [] {
        if (TForm5* f = editorWindows().Form5)
            f->show();
    };
    a.quit = [] {
        // The viewer is switched off before the event loop is told to quit.
        forms::swallowed([] { FullscreenOff(); });
        QCoreApplication::quit();
    };
    initFullscreenHook() = InitFullscreen;
    // The map-picture window takes the level picture while it is visible.
    MapPictureSink& mp = mapPictureSink();
    // Uses windows(), not editorWindows(); an empty QSize means no visible Form12.
    mp.visibleSize = [] {
        TForm12* f = windows().Form12;
        return f && f->isVisible() ? f->pictureSize() : QSize();
    };
    // A picture that arrives while Form12 is null is dropped.
    mp.show = [](const QImage& picture) {
        if (TForm12* f = windows().Form12)
            f->setPicture(picture);
    };
}

StartupHooks gameStartupHooks(TForm1& w)
{
    StartupHooks h;
    // Every lambda captures w by reference, so these hooks may only run while that TForm1 exists.
    h.setCaption = [&w](const QString& c) { w.setCaption(c); };
    h.processMessages = [&w] { w.pumpOnce(); };
    h.executableFolder = executableFolder;
    h.enableFrameClock = [&w] { w.setFrameClockEnabled(true); };
    return h;
}

} // namespace mf
