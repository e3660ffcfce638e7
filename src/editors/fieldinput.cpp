#include "editors/fieldinput.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "platform/forms/guard.h"

#include <QLineEdit>

namespace mf {

std::optional<int32_t> quietInt(const QLineEdit* edit)
{
    return parseInt(QStringView(edit->text()).trimmed());
}

std::optional<int32_t> typedInt(const QLineEdit* edit, const QString& field)
{
    const auto v = quietInt(edit);
    if (!v)
        forms::showMessage(QStringLiteral("%1: \"%2\" is not a whole number.").arg(field, edit->text()));
    return v;
}

std::optional<int32_t> typedId(const QLineEdit* edit, const QString& field, int32_t lo, int32_t hi)
{
    const auto v = typedInt(edit, field);
    if (v && (*v < lo || *v > hi)) {
        forms::showMessage(QStringLiteral("%1: %2 is outside %3..%4.").arg(field).arg(*v).arg(lo).arg(hi));
        return std::nullopt;
    }
    return v;
}

std::optional<QString> typedName(const QLineEdit* edit, const QString& field)
{
    const QString s = edit->text();
    if (!isSafeName(s)) {
        forms::showMessage(
            QStringLiteral("%1: \"%2\" is not a plain folder name (letters, digits, \"_\", \"-\", \".\").")
                .arg(field, s));
        return std::nullopt;
    }
    return s;
}

} // namespace mf
