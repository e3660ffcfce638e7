#include "editors/monsterlist.h"

#include "editors/editorwindow.h"

namespace mf {

TForm13::TForm13(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"monster list", 436, 524, true, true});
}

} // namespace mf
