#include "platform/forms/fields.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace mf::forms {

int fieldWidthFor(const QLineEdit& e, const QString& widest)
{
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    opt.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    const QMargins m = e.textMargins();
    // The line edit's own margin of 2 on each side, and room for the cursor.
    const int text = e.fontMetrics().horizontalAdvance(widest) + 2 * 2 + 1 + m.left() + m.right();
    return e.style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, e.fontMetrics().height()), &e).width();
}

void fitText(QLineEdit* e, const QString& widest)
{
    e->setMinimumWidth(std::max(e->minimumWidth(), fieldWidthFor(*e, widest)));
}

} // namespace mf::forms
