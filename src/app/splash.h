#pragma once
// The splash window: shows the loading progress while the game window loads.
// Its timer keeps it visible exactly while loadinprogress is set.
#include <QImage>
#include <QWidget>

class QPlainTextEdit;
class QTimer;

namespace mf {

class TForm10 : public QWidget {
    Q_OBJECT
public:
    // picturePath: the splash picture; when it cannot be read a plain dark
    // panel is drawn instead.
    explicit TForm10(const QString& picturePath, QWidget* parent = nullptr);

    void Timer1Timer();
    QString progressText() const;
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage picture_;
    QPlainTextEdit* Memo1 = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace mf
