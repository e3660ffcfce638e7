#include "editors/chareditor.h"

#include "editors/editorwindow.h"

namespace mf {

TForm4::TForm4(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Character Editor", 611, 509, true, true});
}

} // namespace mf
