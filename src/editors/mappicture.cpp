#include "editors/mappicture.h"

#include "editors/editorwindow.h"

namespace mf {

TForm12::TForm12(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"", 400, 400, true, true});
}

} // namespace mf
