#include "editors/settings.h"

#include "editors/editorwindow.h"

namespace mf {

TForm5::TForm5(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Settings", 524, 474, true, true});
}

} // namespace mf
