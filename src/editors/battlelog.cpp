#include "editors/battlelog.h"

#include "editors/editorwindow.h"

namespace mf {

TForm9::TForm9(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Battle log", 246, 560, false, true});
}

} // namespace mf

// Placeholder until the battle log lands.
namespace mf {
void ShowBattleLog() {}
void AddToBattleLog(const QString&) {}
} // namespace mf
