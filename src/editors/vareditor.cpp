#include "editors/vareditor.h"

#include "editors/editorwindow.h"

namespace mf {

TForm6::TForm6(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Variable editor", 213, 81, true, true});
}

} // namespace mf
