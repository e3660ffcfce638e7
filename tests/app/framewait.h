#pragma once
// Waiting in the gl tests on the game's own progress, never on the wall clock,
// so that a busy machine makes a test slower, not failed. A wait gives up only
// after a number of the game's frames and as much game time as those frames
// take at 60 a second (so an animation paced by time is not cut short on a
// fast display). Frames drawn while a level or save is being read or written
// do not count: the load itself is the progress then. A frame clock that
// stops firing for a minute fails the wait.
#include "core/gamestate.h"
#include "platform/scene/frameclock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>

namespace mf::test {

class FrameWait {
public:
    // Counts the frames of this clock from now on.
    static void attach(scene::FrameClock* clock)
    {
        ASSERT_NE(clock, nullptr);
        frames_ = 0;
        gameSeconds_ = 0;
        QObject::connect(clock, &scene::FrameClock::progress, clock, [](double dt, double) {
            ++ticks_;
            if (G().lip)
                return;
            ++frames_;
            gameSeconds_ += dt;
        });
    }

    // Until done() holds; false when `frames` frames passed without it.
    static bool waitFor(const std::function<bool()>& done, int frames = 300)
    {
        const long long untilFrame = frames_ + frames;
        const double untilTime = gameSeconds_ + frames / 60.0;
        QElapsedTimer still;
        still.start();
        long long seen = ticks_;
        while (!done()) {
            if (frames_ >= untilFrame && gameSeconds_ >= untilTime)
                return false;
            if (ticks_ != seen) {
                seen = ticks_;
                still.restart();
            } else if (still.elapsed() > 60000) {
                ADD_FAILURE() << "the game's frame clock stopped";
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    // Until done() holds, however long the machine takes; only a minute with
    // nothing done fails it (a game that never draws).
    static bool until(const std::function<bool()>& done)
    {
        QElapsedTimer guard;
        guard.start();
        while (!done()) {
            if (guard.elapsed() > 60000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    // Lets the game run `frames` frames (and their game time).
    static void run(int frames)
    {
        waitFor([] { return false; }, frames);
    }

private:
    inline static long long ticks_ = 0;
    inline static long long frames_ = 0;
    inline static double gameSeconds_ = 0;
};

} // namespace mf::test
