#include "ui/buttons.h"

// Placeholder until the game buttons land.
namespace mf {
void definebutsets() {}
int GetActiveButton(int, int) { return -1; }
void LayoutButtons() {}
void RenderButtons() {}
void ClickGButton(int) {}
} // namespace mf
