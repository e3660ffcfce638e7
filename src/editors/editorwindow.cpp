#include "editors/editorwindow.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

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

void fitText(QLineEdit* e, const QString& widest)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins m = e->textMargins();
    // The line edit's own margin of 2 on each side, and room for the cursor.
    const int text = e->fontMetrics().horizontalAdvance(widest) + 2 * 2 + 1 + m.left() + m.right();
    const QSize need =
        e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, e->fontMetrics().height()), e);
    e->setMinimumWidth(std::max(e->minimumWidth(), need.width()));
}

} // namespace mf
