#pragma once
// The big map picture; the game never shows it itself.
#include <QImage>
#include <QWidget>

class QLabel;

namespace mf {

class TForm12 : public QWidget {
    Q_OBJECT
public:
    explicit TForm12(QWidget* parent = nullptr);

    // The size the picture fills (the client area).
    QSize pictureSize() const;
    // Shows a picture of the level, stretched to the client area if it is not its size.
    void setPicture(const QImage& picture);
    QImage picture() const;

    QLabel* Image1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

} // namespace mf
