#include "ui/requestform.h"

// Placeholder until the message queue lands.
namespace mf {
void ShowRequestForm(const QString&, const QString&, int, int, int, const QString&) {}
void DisplayRequestForm() {}
QString preparerftext(const QString& txt) { return txt; }
int GetRfWidth(const QString&) { return 80; }
void LayoutRequestForm() {}
void RequestFormOk() {}
void RequestFormCancel() {}
void RequestFormChoice(int) {}
} // namespace mf
