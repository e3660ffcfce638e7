#pragma once
// The frame clock: fires progress() on the UI thread as often as the event loop
// and the display allow, with the seconds since the previous firing. When a view
// paces it (frameDone() after each presented frame) it fires once per frame;
// unpaced, or when no frame comes for 50 ms (the view is hidden), it fires on
// every pass of the event loop / every 50 ms.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace mf::scene {

class FrameClock : public QObject {
    Q_OBJECT
public:
    explicit FrameClock(QObject* parent = nullptr);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // Seconds since the clock was made.
    double currentTime() const;

    // Pacing by frames: a view calls frameDone() after presenting a frame.
    void setPacedByFrames(bool on);
    bool pacedByFrames() const { return paced_; }
    void frameDone();

signals:
    // deltaTime: seconds since the previous firing (0 on the first after enabling);
    // newTime: currentTime().
    void progress(double deltaTime, double newTime);

private:
    void fire();
    void schedule();
    QElapsedTimer elapsed_;
    QTimer soon_;     // 0 ms: next pass of the event loop
    QTimer fallback_; // when paced and no frame comes
    bool enabled_ = false;
    bool paced_ = false;
    bool waitingForFrame_ = false;
    qint64 lastNs_ = -1;
};

} // namespace mf::scene
