#include "editors/itemeditor.h"

#include "editors/editorwindow.h"

namespace mf {

TForm7::TForm7(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Item editor", 600, 440, false, false});
}

} // namespace mf
