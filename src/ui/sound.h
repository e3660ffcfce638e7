#pragma once
// Sound effects and music: every listed WAV is loaded at start-up into a
// buffer and a source of its own; effects play by name, and the music follows
// the game's mode from frame to frame.
#include <QString>

class QIODevice;

namespace mf {

// Start-up: loads the effect list and the music list with their files. A
// missing list or an unreadable effect fails the loading naming the file; an
// unreadable track is skipped. Without a device the lists and effects are
// still read but nothing plays.
void LoadSounds();

// Reads an effect or music list from an open device into Memo5, one name a
// line, and returns how many names are used (at most 1001); fn names the
// file in messages. No sound file is read.
int ReadSoundList(QIODevice& dev, const QString& fn);

// Plays the effect of that exact name (restarting it if it is playing) at the
// effect volume; nothing when effects are off, before loading or for a name
// that is not loaded.
void DoSound(const QString& sndn);

// Every frame: starts the track the mode wants when it changed, applies the
// music volume, stops the music when it is switched off.
void ControlMusic();

} // namespace mf
