#pragma once
// Reading what was typed into an editor's fields. A value that does not read
// stops the action with a message naming the field, before anything is
// written.
#include "core/errors.h"
#include "core/numbers.h"
#include "core/paths.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace mf::typed {

inline int32_t wholeNumber(const QLineEdit* edit, const QString& field)
{
    const QString s = edit->text();
    if (auto v = parseInt(s))
        return *v;
    throw GameError(QStringLiteral("%1: \"%2\" is not a whole number").arg(field, s));
}

// An index into a table: a whole number within lo..hi.
inline int32_t index(const QLineEdit* edit, const QString& field, int32_t lo, int32_t hi)
{
    const int32_t v = wholeNumber(edit, field);
    if (v < lo || v > hi)
        throw GameError(QStringLiteral("%1: %2 is outside %3..%4").arg(field).arg(v).arg(lo).arg(hi));
    return v;
}

// A typed name that becomes part of a path: one plain component.
inline QString plainName(const QLineEdit* edit, const QString& field)
{
    const QString s = edit->text();
    requireSafeName(s, field);
    return s;
}

// A text box's lines as a file holds them: no line for an empty box, and a
// final line break does not start another line.
inline QStringList linesOf(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList l = text.split(QLatin1Char('\n'));
    if (l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace mf::typed
