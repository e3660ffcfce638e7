#pragma once
// What every fuzz target shares: a fresh game state over a temporary game
// folder made once per run, the input as a device, and a check that aborts
// with a message so libFuzzer keeps the input.
#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace mf::fuzz {

// The per-run game folder (removed at exit); nothing is written outside it.
QString gameRoot();
// A path inside the game folder.
QString inGame(const QString& rel);
// Makes the game state once per run and puts back the small parts readers
// set (modes, configuration, view, coded-perk names, perks, events), resets
// the line buffers and the random numbers and points the game at the run's
// folder. A target whose reads change more puts that back too (smallLevel,
// InputEnd), so that every input starts from the same state and a finding
// replays alone.
void freshGame();
// Ends an input as the next one starts: the line buffers empty and, with
// level set, what a level or saved-game read changed put back (see
// smallLevel). An input then frees what it allocated, and libFuzzer does not
// run it a second time to look for a leak.
class InputEnd {
public:
    explicit InputEnd(bool level = false) : level_(level) {}
    ~InputEnd();
    InputEnd(const InputEnd&) = delete;
    InputEnd& operator=(const InputEnd&) = delete;

private:
    bool level_;
};
// Removes a folder of the game folder and everything in it.
void clearFolder(const QString& rel);
void writeFile(const QString& rel, const QByteArray& bytes);
// Leaves exactly these files (paths in the game folder) of all those it was
// given before: a file the last call also had with the same bytes is not
// written again, since consecutive inputs mostly share their files.
void mirrorFiles(const QHash<QString, QByteArray>& files);
QByteArray readFile(const QString& rel);

// The input as an open read-only device.
class Input {
public:
    Input(const uint8_t* data, size_t size);
    QBuffer& device() { return buf_; }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    QBuffer buf_;
};

// Splits an input made of sections: the first runs up to the first line
// "#>> name", each such line starts a section of that name. Section bodies
// keep their bytes (line ends included).
struct Section {
    QString name;
    QByteArray bytes;
};
QList<Section> splitSections(const QByteArray& all);

// Fails the run: prints what did not hold and aborts.
[[noreturn]] void fail(const char* what, const QString& detail = QString());
inline void check(bool ok, const char* what, const QString& detail = QString())
{
    if (!ok)
        fail(what, detail);
}

// What was read, written to `rel` by `save`, must read back and be written
// again by `again` (which reads the file and writes it) to the same bytes.
// `what` names the content in the failure ("a card").
void checkFileRoundTrip(const QString& rel, const char* what, const std::function<void(const QString&)>& save,
                        const std::function<void(const QString&)>& again);

// Puts back what a level or saved-game read can change (the level, the
// player and progress, item counts, light and modes) as a fresh game has
// them, then makes a small walled level of 4 x 4 cells in memory, id "fz",
// with its folder.
void smallLevel();

} // namespace mf::fuzz
