#pragma once
// What the editors read from their typed fields. Each reader shows a message
// naming the field when the text does not do, and then gives nothing, so the
// action stops before it writes anything.
#include <QString>

#include <cstdint>
#include <optional>

class QLineEdit;

namespace mf {

// A whole decimal number (blanks around it are allowed).
std::optional<int32_t> typedInt(const QLineEdit* edit, const QString& field);
// A whole number within lo..hi: an index into a table of that range.
std::optional<int32_t> typedId(const QLineEdit* edit, const QString& field, int32_t lo, int32_t hi);
// A name that becomes one component of a path (a language folder).
std::optional<QString> typedName(const QLineEdit* edit, const QString& field);

// The field's text as a whole number, quietly: nothing when it does not read.
std::optional<int32_t> quietInt(const QLineEdit* edit);

} // namespace mf
