// A plain box asked for during the frame tick waits until the tick returned.
#include "platform/forms/guard.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

using namespace mf::forms;

TEST(PlainBoxes, AskedInsideTheTickShowAfterIt)
{
    QStringList shown;
    setMessageHook([&](const QString& m) { shown << m; });
    {
        BoxesAfterwards tick;
        showMessage("from the tick");
        EXPECT_TRUE(shown.isEmpty());
    }
    showMessage("from a click");
    EXPECT_EQ(shown, QStringList{"from a click"});
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, (QStringList{"from a click", "from the tick"}));
    setMessageHook({});
}
