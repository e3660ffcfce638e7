#include "rules/progress.h"

// Placeholder until experience and levels land.
namespace mf {
void AddXP(int, int, character&) {}
void AddNewCard(bool, int) {}
void ResetStats() {}
void UpdateMaxima() {}
void CheckLevelUp() {}
} // namespace mf
