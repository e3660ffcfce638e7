#pragma once
// The standard dialogs the editors ask for. Each is a slot with the real Qt
// dialog behind it; tests put answers in its place.
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace mf {

struct EditorDialogs {
    // A file to open or to save to; empty when the dialog was cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)>
        openFile, saveFile;
    // A font; nothing when the dialog was cancelled.
    std::function<std::optional<QFont>(QWidget* parent, const QFont& initial)> chooseFont;
    // A question with the buttons Yes and Cancel; true for Yes.
    std::function<bool(QWidget* parent, const QString& question)> confirm;
    // Opens a document in the desktop's program for it; false when that failed.
    std::function<bool(const QString& path)> openDocument;
};

// The dialogs in use: the real ones unless a test replaced a slot.
EditorDialogs& editorDialogs();
// Puts the real dialogs back.
void resetEditorDialogs();

} // namespace mf
