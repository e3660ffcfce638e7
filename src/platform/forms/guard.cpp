#include "platform/forms/guard.h"

#include <QApplication>
#include <QMessageBox>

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
} // namespace

QString appTitle() { return QStringLiteral("Morrowfen"); }

QString currentErrorMessage()
{
    try {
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
    if (messageHook()) {
        messageHook()(message);
        return;
    }
    QMessageBox::information(QApplication::activeWindow(), appTitle(), message);
}

} // namespace mf::forms
