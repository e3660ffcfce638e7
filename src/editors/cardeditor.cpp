#include "editors/cardeditor.h"

#include "editors/editorwindow.h"

namespace mf {

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Card editor", 463, 361, true, true});
}

} // namespace mf
