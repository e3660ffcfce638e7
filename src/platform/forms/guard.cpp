/*
 * Holds the two test hooks and a count of open BoxesAfterwards scopes. showErrorBox and
 * showMessage hand their text to a hook if one is set, or else open a modal QMessageBox;
 * showMessage asked for inside an open scope reposts itself to the event loop instead.
 */
#include "platform/forms/guard.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace mf::forms {

namespace {
BoxHook& errorHook()
{
    static BoxHook h;
    return h;
}
BoxHook& messageHook()
{
    static BoxHook h;
    return h;
}
int& deferDepth()
{
    static int d = 0;
    return d;
}
} // namespace

// Scopes may nest; messages wait until the count is back to 0.
BoxesAfterwards::BoxesAfterwards() { ++deferDepth(); }
BoxesAfterwards::~BoxesAfterwards() { --deferDepth(); }

QString appTitle() { return QStringLiteral("Morrowfen"); }

QString currentErrorMessage()
{
    try {
        // Rethrows the exception being handled so its type can be read; with none being handled, a
        // bare throw calls std::terminate.
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void setErrorBoxHook(BoxHook hook) { errorHook() = std::move(hook); }
void setMessageHook(BoxHook hook) { messageHook() = std::move(hook); }

void showErrorBox(const QString& message)
{
    if (errorHook()) {
        errorHook()(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), appTitle(), message);
}

void showMessage(const QString& message)
{
    if (deferDepth() > 0 && QCoreApplication::instance()) {
        // When the zero timer fires, showMessage runs again and reposts while a scope is still
        // open; guarded keeps its failure off the event loop.
        QTimer::singleShot(0, QCoreApplication::instance(), [message] { guarded([&] { showMessage(message); }); });
        return;
    }
    if (messageHook()) {
        messageHook()(message);
        return;
    }
    QMessageBox::information(QApplication::activeWindow(), appTitle(), message);
}

} // namespace mf::forms
