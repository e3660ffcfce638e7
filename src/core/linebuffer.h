#pragma once
// The line buffer through which every text file is read and written whole,
// one value a line, and the field helpers over the main buffer (Memo1).
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

class QIODevice;

namespace mf {

enum class TextEncoding { Plain, Utf8Bom, Utf16LE, Utf16BE }; // Plain: UTF-8 without a mark

class LineBuffer {
public:
    void clear();
    // Empties the buffer and forgets the encoding and file, as at program start.
    void reset();
    void append(QStringView line);
    // Replaces the content by the file's lines; throws a GameError naming the
    // file when it cannot be read or is broken UTF-16 (half a surrogate pair,
    // an odd byte count); the content is then unchanged.
    void loadFromFile(const QString& path);
    // The same from an open device; name is the file it stands for, used
    // only in messages.
    void loadFromDevice(QIODevice& dev, const QString& name);
    // Writes every line followed by CR LF, in the encoding of the last load,
    // through a temporary file; throws a GameError naming the file. A text
    // that would not read back the same is refused (a line holding half a
    // surrogate pair) or kept by a mark (UTF-8 starting with U+FEFF).
    void saveToFile(const QString& path);
    // The same bytes written to an open device; name is the file it stands
    // for, used only in messages.
    void saveToDevice(QIODevice& dev, const QString& name);
    static constexpr int maxLineLength = 4096; // UTF-16 units
    // Line n (0-based); "" past the end; cut to its first 4096 characters,
    // one fewer when the cut would split a surrogate pair.
    QString line(int n) const;
    // The same without a copy, valid until the buffer changes.
    QStringView lineView(int n) const;
    int count() const;
    // Every line as line(n) gives it.
    QStringList lines() const;
    QString text() const; // lines joined with CR LF
    TextEncoding encoding() const { return enc_; }
    // The file last loaded or saved, for error messages.
    const QString& fileName() const { return file_; }

private:
    void setFromBytes(const QByteArray& bytes, const QString& name);
    QByteArray encoded(const QString& name) const;
    QStringView wholeLine(int n) const;
    QString joined() const; // every line followed by CR LF

    // The lines lie in one text, where a line is a span: a file's thousands
    // of lines cost no string each. Written lines are each followed by CR LF,
    // so a buffer filled line by line holds its file's text as it stands.
    struct Span {
        Span(qsizetype s, qsizetype n) : start(s), size(n) {} // built in place, not copied
        qsizetype start, size;
    };
    QString text_;
    std::vector<Span> spans_;
    bool crlfText_ = true; // text_ is every line followed by CR LF, nothing else
    TextEncoding enc_ = TextEncoding::Plain;
    QString file_;
};

// The bytes of a text file in the encoding, mark included; a UTF-8 text that
// starts with U+FEFF gets a mark even when plain, or the next read would take
// its first character for one. For writers that do not go through a buffer.
QByteArray encodeText(const QString& text, TextEncoding enc = TextEncoding::Plain);

LineBuffer& Memo1(); // every data file
LineBuffer& Memo5(); // the sound and music lists

// A text value as one line: a CR or LF in it becomes a space, so later lines
// cannot shift.
QString oneLine(QString s);
// A text value as a saved line gives it back: one line, cut like a read line.
// Texts that a save carries take this form where they are set, so the game
// in memory is the game a load restores.
QString savedText(QString s);

// Field helpers over Memo1.
void addint(int32_t v);
void addbool(bool b);
void addflt(double v);
void addstr(const QString& s);
// Throw a GameError naming the file and line when the line is no number.
int32_t readint(int n);
double readflt(int n);
bool readbool(int n); // lenient; never throws
QString readstr(int n);

} // namespace mf
