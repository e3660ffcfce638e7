#pragma once
// What an editor's refusal says, checked alike in every editor's table.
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

} // namespace mf::test
