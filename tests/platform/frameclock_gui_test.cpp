// The frame clock: firing, deltaTime, enabling and pacing by frames.
#include "platform/scene/frameclock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using namespace mf::scene;

namespace {

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

TEST(FrameClock, FiresAsOftenAsTheLoopAllowsWhileEnabled)
{
    FrameClock clock;
    std::vector<double> dts;
    QObject::connect(&clock, &FrameClock::progress, [&](double dt, double) { dts.push_back(dt); });
    pump(20);
    EXPECT_TRUE(dts.empty()); // off until enabled
    clock.setEnabled(true);
    pump(50);
    ASSERT_GT(dts.size(), 20u);
    EXPECT_EQ(dts.front(), 0.0);
    double sum = 0;
    for (double d : dts) {
        EXPECT_GE(d, 0.0);
        sum += d;
    }
    EXPECT_LE(sum, 0.2);
    clock.setEnabled(false);
    const size_t n = dts.size();
    pump(20);
    EXPECT_EQ(dts.size(), n);
}

TEST(FrameClock, DeltaIsTheTimeSinceThePreviousFiring)
{
    FrameClock clock;
    std::vector<double> dts;
    QObject::connect(&clock, &FrameClock::progress, [&](double dt, double) {
        dts.push_back(dt);
        if (dts.size() == 2)
            QThread::msleep(120); // a long frame is passed on whole
    });
    clock.setEnabled(true);
    QElapsedTimer t;
    t.start();
    while (dts.size() < 3 && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_GE(dts.size(), 3u);
    EXPECT_GE(dts[2], 0.12);
}

TEST(FrameClock, PacedClockWaitsForTheFrame)
{
    FrameClock clock;
    clock.setPacedByFrames(true);
    int fired = 0;
    QObject::connect(&clock, &FrameClock::progress, [&] { ++fired; });
    // Without a frame the clock only fires again after its 50 ms fallback, so
    // "no more firings" holds only while a busy machine has not passed that.
    QElapsedTimer since, all;
    since.start();
    all.start();
    clock.setEnabled(true);
    pump(20);
    if (since.elapsed() < 40) {
        EXPECT_EQ(fired, 1); // no frame presented yet
    }
    const int before = fired;
    since.restart();
    clock.frameDone();
    pump(10);
    EXPECT_GE(fired, before + 1);
    if (since.elapsed() < 40) {
        EXPECT_EQ(fired, before + 1);
    }
    pump(100); // no frames at all (a hidden view): it keeps going slowly
    EXPECT_GE(fired, 3);
    EXPECT_LE(fired, 3 + int(all.elapsed() / 50)); // at most one a fallback
}
