#include "editors/debugform.h"

#include "editors/editorwindow.h"

namespace mf {

TForm14::TForm14(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"debugging and system editing", 449, 299, false, false});
}

} // namespace mf
