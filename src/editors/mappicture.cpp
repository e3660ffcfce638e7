/*
 * Shows a picture in its own window through one label that stretches its pixmap to fit; the
 * constructor and each resize give the label the whole client area, so pictureSize follows the
 * window's inner size.
 */
#include "editors/mappicture.h"

#include "editors/editorwindow.h"

#include <QLabel>
#include <QPixmap>

namespace mf {

TForm12::TForm12(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"", 400, 400, true, true});
    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    Image1->setGeometry(rect());
}

QSize TForm12::pictureSize() const { return Image1->size(); }

void TForm12::setPicture(const QImage& picture) { Image1->setPixmap(QPixmap::fromImage(picture)); }

QImage TForm12::picture() const { return Image1->pixmap().toImage(); }

void TForm12::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Image1->setGeometry(rect());
}

} // namespace mf
