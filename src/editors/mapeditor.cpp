#include "editors/mapeditor.h"

#include "editors/editorwindow.h"

namespace mf {

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"MapEd", 1040, 976, false, false});
}

} // namespace mf
