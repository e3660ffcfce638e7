#include "editors/texteditor.h"

#include "editors/editorwindow.h"

namespace mf {

TForm8::TForm8(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Text Edit", 527, 262, false, false});
}

} // namespace mf
