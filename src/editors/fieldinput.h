#pragma once
// What the editors read from their typed fields. A text that does not do
// stops the action before it writes anything, with a message naming the
// field in the error box: the typed* readers show it and give nothing, the
// require* readers throw it (the handler's guard shows it).
#include "core/contentfiles.h"
#include "core/linebuffer.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QObject;
class QPlainTextEdit;

namespace mf {

// A whole decimal number (blanks around it are allowed).
std::optional<int32_t> typedInt(const QLineEdit* edit, const QString& field);
// A whole number within lo..hi: an index into a table of that range.
std::optional<int32_t> typedId(const QLineEdit* edit, const QString& field, int32_t lo, int32_t hi);
// A name that becomes one component of a path (a language folder).
std::optional<QString> typedName(const QLineEdit* edit, const QString& field);

int32_t requireInt(const QLineEdit* edit, const QString& field);
int32_t requireId(const QLineEdit* edit, const QString& field, int32_t lo, int32_t hi);
QString requireName(const QLineEdit* edit, const QString& field);

// Why a field's text is refused, naming the field: an empty (or blank) field
// is said to be empty, any other text is quoted. `wanted` says what the
// field takes ("a whole number").
QString refusedField(const QString& field, const QString& text, const QString& wanted);

// Refuses (throws) a value its content file's reader would refuse, naming
// the field as the window shows it: "card: 5000 is outside -1 or 0..1000".
void requireInRange(int32_t value, const QString& field, const IdRange& range);

// The field's text as a whole number, quietly: nothing when it does not read.
std::optional<int32_t> quietInt(const QLineEdit* edit);

// A text written as one line of a file, refused (with a message naming the
// field) when it is longer than a line the readers give back: what is saved
// then loads as it was typed.
void requireWholeLine(const QString& text, const QString& field);

// Sets `typed` whenever the author types into one of the edits, picks in one
// of the boxes or clicks one of the checks (never when code fills them): a
// fresh editor's starting fields are no entry until then.
void markTyped(QObject* owner, bool& typed, std::initializer_list<QLineEdit*> edits,
               std::initializer_list<QComboBox*> boxes = {}, std::initializer_list<QCheckBox*> checks = {});

// Sets `held` whenever the box's text changes, by a load or by typing: a
// fresh box stands for no file's text until then.
void markHeld(QObject* owner, bool& held, QPlainTextEdit* box);

// Refuses an action (throws, naming it) that would write what its window does
// not hold: nothing was loaded or typed for `what`, so the file on disk is
// worth more than the window's starting fields.
void requireHeld(bool held, const QString& action, const QString& what);

// A text box's lines as a file holds them: no line for an empty box, and a
// final line break does not start another line.
QStringList linesOf(const QString& text);
// The same lines in a line buffer, ready to be written.
LineBuffer bufferOf(const QString& text);
// A text file's lines as a text box shows them (throws when it cannot be read).
QString textOfFile(const QString& path);

// One file of a save that writes several: its full path, what names a
// refusal when its folder is missing (the field that chose the folder, or
// the action), and the writer.
struct FileWrite {
    QString path;
    QString field;
    std::function<void()> write;
};

// Writes the files of one save, all or, at worst, saying which: every
// file's folder is checked first, and a missing one refuses the save with
// nothing written; a write that still fails after others were written says
// which files were saved and which were not.
void writeFiles(const std::vector<FileWrite>& files);
// The parts of writeFiles for a save that makes its files one by one.
// Throws, naming the field and the file, when the file's folder is missing.
void requireFolderOf(const QString& path, const QString& field);
// Writes one file of a save that wrote `saved` before (paths as the author
// knows them, see inGameFolder) and adds it there. A failure after another
// file was written names them, the file that failed and `rest`, what the
// save would have written after it.
void writeNext(QStringList& saved, const QString& path, const std::function<void()>& write,
               const QString& rest = {});
// Says that a save stopped part way: the files it saved, what it did not
// (`several` when that is more than one file) and why.
QString partlySaved(const QStringList& saved, const QString& notSaved, bool several, const QString& why);

} // namespace mf
