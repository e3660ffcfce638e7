/*
 * Reads and checks editor fields and words their refusals. Each check yields a Read holding either
 * a value or a message; the typed functions show the message in an error box and return nothing,
 * while the require functions throw it as a GameError. Other helpers record when fields hold data,
 * split text into lines, check a target folder, and write several files in turn, naming in a
 * failure the files that were saved and the ones that were not.
 */
#include "editors/fieldinput.h"

#include "core/errors.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "platform/forms/guard.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace mf {

namespace {

// A value, or the message that says why the field does not do.
template <typename T>
struct Read {
    // Empty exactly when error holds the reason.
    std::optional<T> value;
    QString error;
};

Read<int32_t> readInt(const QLineEdit* edit, const QString& field)
{
    if (const auto v = quietInt(edit))
        return {v, {}};
    // Field "id" holding "x1" gives: id: "x1" is not a whole number.
    return {std::nullopt, refusedField(field, edit->text(), QStringLiteral("a whole number")) + QLatin1Char('.')};
}

Read<int32_t> readId(const QLineEdit* edit, const QString& field, int32_t lo, int32_t hi)
{
    Read<int32_t> r = readInt(edit, field);
    // The range is inclusive: with lo 0 and hi 10, both 0 and 10 pass, and 11 gives "id: 11 is
    // outside 0..10."
    if (r.value && (*r.value < lo || *r.value > hi))
        return {std::nullopt, QStringLiteral("%1: %2 is outside %3..%4.").arg(field).arg(*r.value).arg(lo).arg(hi)};
    return r;
}

Read<QString> readName(const QLineEdit* edit, const QString& field)
{
    const QString s = edit->text();
    // Text that fails isSafeName is refused with a list of the characters a folder name may take.
    if (isSafeName(s))
        return {s, {}};
    return {std::nullopt,
            refusedField(field, s, QStringLiteral("a plain folder name (letters, digits, \"_\", \"-\", \".\")")) +
                QLatin1Char('.')};
}

template <typename T>
std::optional<T> shown(Read<T> r)
{
    // A field that does not read is a failure like any other: the error box.
    if (!r.value)
        forms::showErrorBox(r.error);
    return std::move(r.value);
}

template <typename T>
T thrown(Read<T> r)
{
    if (!r.value)
        throw GameError(r.error);
    return std::move(*r.value);
}

} // namespace

QString refusedField(const QString& field, const QString& text, const QString& wanted)
{
    // Quoting nothing ("") reads as a fault of the program, not of the field.
    if (text.trimmed().isEmpty())
        return QStringLiteral("%1: empty; type %2").arg(field, wanted);
    return QStringLiteral("%1: \"%2\" is not %3").arg(field, text, wanted);
}

void requireInRange(int32_t value, const QString& field, const IdRange& range)
{
    if (!range.holds(value))
        throw GameError(QStringLiteral("%1: %2 is outside %3").arg(field).arg(value).arg(range.text()));
}

// Blanks around the number are allowed: " 12 " reads as 12.
std::optional<int32_t> quietInt(const QLineEdit* edit) { return parseInt(QStringView(edit->text()).trimmed()); }

std::optional<int32_t> typedInt(const QLineEdit* edit, const QString& field) { return shown(readInt(edit, field)); }

std::optional<int32_t> typedId(const QLineEdit* edit, const QString& field, int32_t lo, int32_t hi)
{
    return shown(readId(edit, field, lo, hi));
}

std::optional<QString> typedName(const QLineEdit* edit, const QString& field) { return shown(readName(edit, field)); }

int32_t requireInt(const QLineEdit* edit, const QString& field) { return thrown(readInt(edit, field)); }

int32_t requireId(const QLineEdit* edit, const QString& field, int32_t lo, int32_t hi)
{
    return thrown(readId(edit, field, lo, hi));
}

QString requireName(const QLineEdit* edit, const QString& field) { return thrown(readName(edit, field)); }

void requireWholeLine(const QString& text, const QString& field)
{
    // The length is counted in the QString's UTF-16 code units.
    if (text.size() > LineBuffer::maxLineLength)
        throw GameError(QStringLiteral("%1: %2 characters; a line of the file keeps at most %3, so it is not saved.")
                            .arg(field)
                            .arg(text.size())
                            .arg(LineBuffer::maxLineLength));
}

void markTyped(QObject* owner, bool& typed, std::initializer_list<QLineEdit*> edits,
               std::initializer_list<QComboBox*> boxes, std::initializer_list<QCheckBox*> checks)
{
    for (QLineEdit* e : edits)
        QObject::connect(e, &QLineEdit::textEdited, owner, [&typed] { typed = true; });
    for (QComboBox* c : boxes)
        QObject::connect(c, &QComboBox::activated, owner, [&typed] { typed = true; });
    for (QCheckBox* b : checks)
        QObject::connect(b, &QCheckBox::clicked, owner, [&typed] { typed = true; });
}

void markHeld(QObject* owner, bool& held, QPlainTextEdit* box)
{
    // textChanged fires on changes made by code too, so loading text into the box also marks it
    // held.
    QObject::connect(box, &QPlainTextEdit::textChanged, owner, [&held] { held = true; });
}

void requireHeld(bool held, const QString& action, const QString& what)
{
    if (!held)
        throw GameError(QStringLiteral("%1: nothing is loaded or typed for %2; load or type it first. Nothing is "
                                       "written.")
                            .arg(action, what));
}

QStringList linesOf(const QString& text)
{
    // Empty text gives no lines, not one empty line.
    if (text.isEmpty())
        return {};
    QStringList l = text.split(QLatin1Char('\n'));
    // A final newline ends the last line without adding one: "a\nb\n" gives a and b, while "a\n\n"
    // gives a and one empty line.
    if (l.last().isEmpty())
        l.removeLast();
    return l;
}

LineBuffer bufferOf(const QString& text)
{
    LineBuffer b;
    for (const QString& line : linesOf(text))
        b.append(line);
    return b;
}

QString textOfFile(const QString& path)
{
    LineBuffer b;
    b.loadFromFile(path);
    // Joined with LF and no final break, whatever breaks the file itself uses.
    return b.lines().join(QLatin1Char('\n'));
}

void requireFolderOf(const QString& path, const QString& field)
{
    // A file goes into a folder that is there: a save never makes one.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        throw GameError(QStringLiteral("%1: %2 cannot be written, there is no folder %3; nothing is saved.")
                            .arg(field, inGameFolder(path), inGameFolder(folder.filePath())));
    if (!folder.isWritable())
        throw GameError(QStringLiteral("%1: %2 cannot be written, the folder %3 is read-only; nothing is saved.")
                            .arg(field, inGameFolder(path), inGameFolder(folder.filePath())));
}

QString partlySaved(const QStringList& saved, const QString& notSaved, bool several, const QString& why)
{
    // All of them when few.
    const QString done = saved.size() <= 3
                             ? saved.join(QStringLiteral(", "))
                             : QStringLiteral("%1 to %2 (%3 files)").arg(saved.first(), saved.last()).arg(saved.size());
    // Saved {a}, notSaved "b" and several false give "a was saved; b was not: why".
    return QStringLiteral("%1 %2 saved; %3 %4 not: %5")
        .arg(done, saved.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"), notSaved,
             several ? QStringLiteral("were") : QStringLiteral("was"), why);
}

void writeNext(QStringList& saved, const QString& path, const std::function<void()>& write, const QString& rest)
{
    try {
        write();
    } catch (const GameError& e) {
        // When nothing is saved yet, the original error passes on unchanged, since no partial save
        // happened.
        if (saved.isEmpty())
            throw;
        const QString failed = rest.isEmpty() ? inGameFolder(path) : inGameFolder(path) + QStringLiteral(", ") + rest;
        throw GameError(partlySaved(saved, failed, !rest.isEmpty(), e.message()));
    }
    // A path is recorded only after its write has returned.
    saved << inGameFolder(path);
}

void writeFiles(const std::vector<FileWrite>& files)
{
    // Every folder is checked before the first write, so a missing folder means no file is
    // written.
    for (const FileWrite& f : files)
        requireFolderOf(f.path, f.field);
    QStringList saved;
    for (std::size_t i = 0; i < files.size(); ++i) {
        QStringList rest;
        // rest lists every later file, for the failure message.
        for (std::size_t k = i + 1; k < files.size(); ++k)
            rest << inGameFolder(files[k].path);
        writeNext(saved, files[i].path, files[i].write, rest.join(QStringLiteral(", ")));
    }
}

} // namespace mf
