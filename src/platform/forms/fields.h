#pragma once
// How wide a typed field must be to show a value whole, in the field's own
// font, frame and style: a field that cuts "-2147483648" to "147483648"
// shows the author a value it does not hold.
#include <QString>

class QLineEdit;

namespace mf::forms {

// The longest texts of the usual kinds of value.
inline const QString kLongestInt = QStringLiteral("-2147483648");
inline const QString kLongestCount = QStringLiteral("2147483647"); // 0 and up
// The longest text a real takes in a file or a field (15 significant digits).
inline const QString kLongestReal = QStringLiteral("-1.79769313486231e+308");

// The outer width the field needs to show the text whole, cursor included.
int fieldWidthFor(const QLineEdit& e, const QString& widest);

// Makes the field at least that wide (it never narrows a field): the largest
// value it takes, so "1000" never shows as "000".
void fitText(QLineEdit* e, const QString& widest);

} // namespace mf::forms
