#pragma once
// What an editor's refusal says, checked alike in every editor's table.
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace mf::test {

// A refusal of an empty field says the field is empty, rather than quoting
// nothing ("") in a sentence made for a wrong value.
inline ::testing::AssertionResult saysEmpty(const QString& message)
{
    if (message.contains(QStringLiteral("empty")) && !message.contains(QStringLiteral("\"\"")))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "does not say the field is empty: " << message.toStdString();
}

// A refusal names the button pressed: what stands before its first ":"
// ends with the button's caption ("Level light s" for the light group's "s").
inline ::testing::AssertionResult namesButton(const QString& message, const QString& caption)
{
    const qsizetype colon = message.indexOf(QLatin1Char(':'));
    if (colon > 0 && message.left(colon).endsWith(caption))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "does not begin with the button \"" << caption.toStdString()
                                         << "\": " << message.toStdString();
}

// A refusal of a typed value starts with the field's name as the window
// shows it ("consumes: ..."), and names no line of a file the author never
// opened.
inline ::testing::AssertionResult namesField(const QString& message, const QString& field)
{
    if (!message.startsWith(field + QLatin1Char(':')))
        return ::testing::AssertionFailure() << "does not begin with the field \"" << field.toStdString()
                                             << "\": " << message.toStdString();
    if (message.contains(QRegularExpression(QStringLiteral("line \\d"))))
        return ::testing::AssertionFailure() << "names a line of a file: " << message.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace mf::test
