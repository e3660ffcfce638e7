#include "editors/perkeditor.h"

#include "editors/editorwindow.h"

namespace mf {

TForm11::TForm11(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"perk editor", 600, 440, false, false});
}

} // namespace mf
