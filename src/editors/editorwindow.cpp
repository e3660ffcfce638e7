#include "editors/editorwindow.h"

namespace mf {

void applyWindowLook(QWidget& w, const WindowLook& look)
{
    w.setWindowTitle(QString::fromUtf8(look.caption));
    if (look.fixedSize)
        w.setFixedSize(look.width, look.height);
    else
        w.resize(look.width, look.height);
    if (look.onTop)
        w.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

} // namespace mf
