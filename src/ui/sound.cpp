/*
 * Loads the effect list and the music list into Memo5 at start-up and gives every listed name a
 * buffer and a source of its own, at the same index as its line in the list. Effects and tracks
 * are then found by name in soundarr and musicarr. The counts b1c, s1c, b2c and s2c record how
 * many handles were generated, so a later LoadSounds deletes exactly those and lookups stay inside
 * the handle arrays. DoSound and ControlMusic do nothing until sloaded is set at the end of a load
 * with a device.
 */
#include "ui/sound.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pump.h"
#include "platform/sound/audio.h"
#include "platform/sound/device.h"

#include <algorithm>
#include <cstdio>

namespace mf {

namespace {

// soundarr and musicarr hold entries 0..1000.
constexpr int maxNames = 1001;
// An effect found only at entry 1000 does not play.
constexpr int effectSearchEnd = 1000;

const QString effectFolder = QStringLiteral("sounds/audio/");
const QString musicFolder = QStringLiteral("sounds/music/");

// Pumping events after each message lets the loading screen redraw between steps of a long load.
void progress(const QString& text)
{
    G().loadmessage = text;
    pumpEvents();
}

QString number(int n) { return QString::number(n); }

// Reads a name list into Memo5 and returns how many names are used.
// How many names of the list in Memo5 are used.
int usedNames(const QString& rel)
{
    // Counts the lines in Memo5; a list of 1200 lines gives 1001 and a warning, matching the size
    // of soundarr and musicarr.
    int n = Memo5().count();
    if (n > maxNames) {
        std::fprintf(stderr, "Morrowfen: %s has %d names; only the first %d are used\n",
                     qPrintable(rel), n, maxNames);
        n = maxNames;
    }
    return n;
}

int readList(const QString& rel)
{
    GameState& g = G();
    LineBuffer& m = Memo5();
    m.clear();
    m.loadFromFile(gamePath(rel));
    const int n = usedNames(rel);
    progress(g.strarr[185] + QStringLiteral(":\n\r") + m.text());
    progress(g.strarr[186] + QStringLiteral(" (") + number(n) + QLatin1Char(')'));
    return n;
}

// The WAV file of a list name; a name that is not one plain path component
// has none.
QString waveFile(const QString& folder, const QString& name)
{
    if (!isSafeName(name))
        return {};
    // An effect named "door" gives gamePath("sounds/audio/door.wav").
    return gamePath(folder + name + QStringLiteral(".wav"));
}

bool musicFileExists(const QString& name)
{
    const QString f = waveFile(musicFolder, name);
    // An unsafe name gives an empty path and counts as missing without a file-system check.
    return !f.isEmpty() && fileExists(f);
}

// A volume of 75 gives a gain of 0.75.
float gainOf(int32_t volume) { return float(real(volume) / 100); }

} // namespace

void LoadSounds()
{
    GameState& g = G();
    sound::Audio& a = sound::audio();
    sound::Handles& hd = sound::handles();
    const bool dev = a.hasDevice();

    // Only handles generated by an earlier load with a device are counted, so these deletions free
    // exactly what that load made.
    if (g.b1c > 0)
        a.deleteBuffers(g.b1c, hd.bfr.data());
    if (g.s1c > 0)
        a.deleteSources(g.s1c, hd.src.data());
    if (g.b2c > 0)
        a.deleteBuffers(g.b2c, hd.bfr2.data());
    if (g.s2c > 0)
        a.deleteSources(g.s2c, hd.src2.data());
    // Nothing of an earlier loading stays findable.
    g.b1c = g.s1c = g.b2c = g.s2c = 0;
    // Cleared first, so nothing plays while the arrays are rebuilt, and sound stays off if the
    // loading throws.
    g.sloaded = false;
    // Clearing every entry keeps names from an earlier, longer list from still matching.
    for (int i = 0; i < maxNames; ++i)
        g.soundarr[i] = g.musicarr[i] = soundinf{};

    progress(g.strarr[159]);

    const QString effectList = effectFolder + QStringLiteral("soundlist.txt");
    const int n = readList(effectList);
    // Without a device no buffers exist, but the files are still read, so a bad effect fails the
    // same way.
    if (dev) {
        a.genBuffers(n, hd.bfr.data());
        g.b1c = n;
    }
    for (int i = 0; i < n; ++i) {
        progress(g.strarr[187] + QStringLiteral(" (") + number(i) + QLatin1Char('/') + number(n) + QLatin1Char(')'));
        const QString name = Memo5().line(i);
        const QString file = waveFile(effectFolder, name);
        // The error names the list and the line; sloaded stays false.
        if (file.isEmpty())
            throw GameError(gamePath(effectList), i, QStringLiteral("\"%1\" is not a plain file name").arg(name));
        if (!a.loadWave(file, hd.bfr[i]))
            throw GameError(QStringLiteral("%1: cannot read the sound (%2, line %3)")
                                .arg(file, gamePath(effectList), number(i)));
        // The entry index equals the buffer and source index, which DoSound uses to play src[i].
        g.soundarr[i] = {name, i};
    }
    if (dev) {
        // Sources are made after every buffer is loaded, then each is bound to the buffer of the
        // same index.
        a.genSources(n, hd.src.data());
        g.s1c = n;
    }
    for (int i = 0; i < n; ++i) {
        progress(g.strarr[188] + QStringLiteral(" (") + number(i) + QLatin1Char('/') + number(n) + QLatin1Char(')'));
        if (dev)
            a.setupSource(hd.src[i], hd.bfr[i]);
    }

    const int m = readList(musicFolder + QStringLiteral("musiclist.txt"));
    if (dev) {
        a.genBuffers(m, hd.bfr2.data());
        g.b2c = m;
    }
    for (int i = 0; i < m; ++i) {
        progress(g.strarr[189] + QStringLiteral(" (") + number(i) + QLatin1Char('/') + number(m) + QLatin1Char(')'));
        // Tracks are big and play only with a device; one that does not read
        // keeps no name, so it is never asked for.
        if (!dev)
            continue;
        const QString name = Memo5().line(i);
        const QString file = waveFile(musicFolder, name);
        // Unlike an effect, an unsafe or unreadable track throws nothing; its entry stays empty.
        if (!file.isEmpty() && a.loadWave(file, hd.bfr2[i]))
            g.musicarr[i] = {name, i};
    }
    if (dev) {
        a.genSources(m, hd.src2.data());
        g.s2c = m;
    }
    for (int i = 0; i < m; ++i) {
        progress(g.strarr[190] + QStringLiteral(" (") + number(i) + QLatin1Char('/') + number(m - 1) +
                 QLatin1Char(')'));
        if (dev)
            a.setupSource(hd.src2[i], hd.bfr2[i]);
    }

    if (dev)
        a.setListener();
    // Without a device the game stays mute: nothing asks OpenAL to play.
    g.sloaded = dev;
}

// Applies the same 1001-name cap as start-up and touches no array or handle.
int ReadSoundList(QIODevice& dev, const QString& fn)
{
    LineBuffer& m = Memo5();
    m.clear();
    m.loadFromDevice(dev, fn);
    return usedNames(fn);
}

void DoSound(const QString& sndn)
{
    const GameState& g = G();
    if (!g.sloaded || !g.sndon)
        return;
    try {
        // Bounded by s1c so the index never passes the generated sources; with duplicate names the
        // first wins.
        const int end = std::min(g.s1c, effectSearchEnd);
        for (int i = 0; i < end; ++i) {
            if (g.soundarr[i].name != sndn)
                continue;
            sound::Audio& a = sound::audio();
            const ALuint src = sound::handles().src[i];
            // The gain is set at each play, so a changed effect volume takes effect on the next
            // sound.
            a.setGain(src, gainOf(g.snd));
            a.play(src);
            return;
        }
    } catch (...) {
        // A sound never stops the game.
    }
}

void ControlMusic()
{
    GameState& g = G();
    if (!g.sloaded)
        return;

    // Menu outranks battle, which outranks peace. In battle the enemy's own track is used when its
    // file exists, else "battle". With envir 3 outside battle, "peace3" is used if its file
    // exists, else "menu". The checks look at the disk, not at musicarr.
    if (g.mmmode) {
        g.cmusic = QStringLiteral("menu");
    } else if (g.btlmode) {
        g.cmusic = musicFileExists(g.enemy.oname) ? g.enemy.oname : QStringLiteral("battle");
    } else {
        const QString peace = QStringLiteral("peace") + number(g.envir);
        g.cmusic = musicFileExists(peace) ? peace : QStringLiteral("menu");
    }

    sound::Audio& a = sound::audio();
    const sound::Handles& hd = sound::handles();
    // cpm names a source only while it lies within s2c; this is checked before stopping it.
    const bool current = g.cpm >= 0 && g.cpm < g.s2c;
    if (g.mskon) {
        // amusic takes the new name before the search, so a name with no loaded track is not
        // searched each frame, and the previous track keeps playing.
        if (g.cmusic != g.amusic) {
            g.amusic = g.cmusic;
            try {
                const int end = std::min(g.s2c, maxNames);
                for (int i = 0; i < end; ++i) {
                    if (g.musicarr[i].name != g.cmusic)
                        continue;
                    if (current)
                        a.stop(hd.src2[g.cpm]);
                    a.setGain(hd.src2[i], gainOf(g.msk));
                    a.play(hd.src2[i]);
                    g.cpm = i;
                    g.pmsk = g.msk;
                    break;
                }
            } catch (...) {
                // The music never stops the game.
            }
        }
        // pmsk holds the gain last applied, so a volume change reaches the current track once.
        if (g.msk != g.pmsk) {
            if (g.cpm >= 0 && g.cpm < g.s2c)
                a.setGain(hd.src2[g.cpm], gainOf(g.msk));
            g.pmsk = g.msk;
        }
    } else if (!g.amusic.isEmpty()) {
        // Clearing amusic makes switching music on again restart the wanted track, since cmusic
        // then differs from it.
        if (current)
            a.stop(hd.src2[g.cpm]);
        g.amusic.clear();
    }
}

} // namespace mf
