/*
 * Drives progress() from two single-shot timers: soon_ fires on the next pass of the event loop,
 * fallback_ after 50 ms. Unpaced, each firing rearms soon_ at once; paced, a firing sets
 * waitingForFrame_ and waits either for frameDone(), which rearms soon_, or for fallback_, which
 * clears the wait and fires directly. lastNs_ holds the previous firing's time.
 */
#include "platform/scene/frameclock.h"

namespace mf::scene {

FrameClock::FrameClock(QObject* parent) : QObject(parent)
{
    elapsed_.start();
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    fallback_.setSingleShot(true);
    fallback_.setInterval(50);
    connect(&soon_, &QTimer::timeout, this, &FrameClock::fire);
    connect(&fallback_, &QTimer::timeout, this, [this] {
        waitingForFrame_ = false;
        fire();
    });
}

double FrameClock::currentTime() const
{
    return double(elapsed_.nsecsElapsed()) / 1e9;
}

void FrameClock::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    waitingForFrame_ = false;
    if (on) {
        // The first firing after enabling reports a delta of 0 rather than the whole time spent
        // disabled.
        lastNs_ = -1;
        schedule();
    } else {
        soon_.stop();
        fallback_.stop();
    }
}

void FrameClock::setPacedByFrames(bool on)
{
    paced_ = on;
    waitingForFrame_ = false;
    if (enabled_)
        schedule();
}

void FrameClock::frameDone()
{
    if (!paced_ || !waitingForFrame_)
        return;
    waitingForFrame_ = false;
    fallback_.stop();
    schedule();
}

void FrameClock::schedule()
{
    // Several calls within one pass queue only one firing.
    if (enabled_ && !waitingForFrame_ && !soon_.isActive())
        soon_.start();
}

void FrameClock::fire()
{
    if (!enabled_)
        return;
    const qint64 now = elapsed_.nsecsElapsed();
    const double dt = lastNs_ < 0 ? 0.0 : double(now - lastNs_) / 1e9;
    lastNs_ = now;
    if (paced_) {
        waitingForFrame_ = true;
        fallback_.start();
    }
    // A handler may run a nested event loop (a message box); the next firing is
    // armed first so the clock keeps going inside it.
    if (!paced_)
        schedule();
    emit progress(dt, double(now) / 1e9);
}

} // namespace mf::scene
