/*
 * Builds the default dialog slots from Qt's static dialogs and keeps them in one function-local
 * instance. Editors call through that instance and tests overwrite its slots; a reset copies a
 * fresh set of real dialogs back over it.
 */
#include "editors/editordialogs.h"

#include "platform/forms/guard.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QUrl>

namespace mf {

namespace {

EditorDialogs realDialogs()
{
    EditorDialogs d;
    d.openFile = [](QWidget* p, const QString& c, const QString& dir, const QString& f) {
        return QFileDialog::getOpenFileName(p, c, dir, f);
    };
    d.saveFile = [](QWidget* p, const QString& c, const QString& dir, const QString& f) {
        return QFileDialog::getSaveFileName(p, c, dir, f);
    };
    // A cancelled font dialog yields nullopt, not the initial font.
    d.chooseFont = [](QWidget* p, const QFont& initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, p);
        if (!ok)
            return std::nullopt;
        return font;
    };
    d.confirm = [](QWidget* p, const QString& q) {
        // Any answer but Yes counts as no, including closing the box.
        return QMessageBox::question(p, forms::appTitle(), q, QMessageBox::Yes | QMessageBox::Cancel) ==
               QMessageBox::Yes;
    };
    d.openDocument = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return d;
}

} // namespace

EditorDialogs& editorDialogs()
{
    // Built on the first call; a slot replaced through the returned reference stays replaced until
    // resetEditorDialogs.
    static EditorDialogs d = realDialogs();
    return d;
}

void resetEditorDialogs() { editorDialogs() = realDialogs(); }

} // namespace mf
