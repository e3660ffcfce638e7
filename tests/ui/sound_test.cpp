/*
 * Drives the sound code through a recording fake of the audio layer and checks which calls it
 * makes and what game state it leaves behind. RecordingAudio logs each call as text. The fixture
 * installs the fake, writes sound lists and WAV files into the test game, and swaps raw source and
 * buffer numbers in the log for readable labels looked up in sound::handles(). The tests check
 * loading, error messages, effect playback and music switching. Each run must call LoadSounds
 * before the playback checks, since DoSound and ControlMusic do nothing until sounds are loaded.
 */
#include "ui/sound.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/pump.h"
#include "platform/sound/audio.h"
#include "platform/sound/device.h"
#include "support/testgame.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <functional>

using namespace mf;

// Lets gtest show QString values quoted in failure messages instead of as raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Records the calls the sound code makes, naming each source by its list entry
// ("e:name" for an effect, "m:name" for a track) and each buffer alike ("eb:",
// "mb:"). A file loads when it exists.
class RecordingAudio : public sound::Audio {
public:
    // Cleared in tests to act as a machine with no output device.
    bool device = true;
    // Makes play throw, to check that the sound code catches device errors.
    bool throwOnPlay = false;
    QStringList calls;
    // Replaced by the fixture so logged calls show list entries; the default shows the bare
    // number.
    std::function<QString(ALuint)> label = [](ALuint n) { return QString::number(n); };

    bool hasDevice() const override { return device; }
    void genBuffers(ALsizei n, ALuint* names) override { gen("genBuffers", n, names); }
    void deleteBuffers(ALsizei n, const ALuint*) override { calls << QStringLiteral("deleteBuffers(%1)").arg(n); }
    void genSources(ALsizei n, ALuint* names) override { gen("genSources", n, names); }
    void deleteSources(ALsizei n, const ALuint*) override { calls << QStringLiteral("deleteSources(%1)").arg(n); }
    bool loadWave(const QString& path, ALuint) override
    {
        calls << QStringLiteral("load(%1)").arg(QFileInfo(path).fileName());
        // A file loads only if it exists, so a missing WAV shows as a failed load.
        return QFileInfo(path).isFile();
    }
    bool setupSource(ALuint s, ALuint b) override
    {
        calls << QStringLiteral("setup(%1,%2)").arg(label(s), label(b));
        return true;
    }
    // The gain is logged to six significant digits, so volume 80 shows as 0.8.
    void setGain(ALuint s, float g) override { calls << QStringLiteral("gain(%1,%2)").arg(label(s), QString::number(double(g), 'g', 6)); }
    void play(ALuint s) override
    {
        if (throwOnPlay)
            throw std::runtime_error("device lost");
        calls << QStringLiteral("play(%1)").arg(label(s));
    }
    void stop(ALuint s) override { calls << QStringLiteral("stop(%1)").arg(label(s)); }
    void setListener() override { calls << QStringLiteral("listener"); }

private:
    // Every generated name comes from one counter, so no buffer and source share a number and
    // label can tell them apart.
    void gen(const char* what, ALsizei n, ALuint* names)
    {
        calls << QStringLiteral("%1(%2)").arg(QLatin1String(what)).arg(n);
        for (ALsizei i = 0; i < n; ++i)
            names[i] = next++;
    }
    // Numbering starts at 1 and rises across all gen calls of one fake.
    ALuint next = 1;
};

class SoundTest : public mf::test::GameTest {
protected:
    SoundTest()
    {
        // The handles are reset after the fake is installed, so nothing from an earlier test is
        // labelled or freed.
        sound::setAudio(&fake);
        sound::handles() = sound::Handles{};
        GameState& g = G();
        // Indices 0 to 400 each get a distinct text, so a progress message shows which index it
        // used, such as "s159".
        for (int i = 0; i <= 400; ++i)
            g.strarr[i] = QStringLiteral("s%1").arg(i);
        g.sndon = g.mskon = true;
        g.snd = 80;
        g.msk = 60;
        g.gmmode = true;
        // Installed here because label reads effectNames and trackNames, which are members of this
        // fixture.
        fake.label = [this](ALuint n) { return label(n); };
    }
    ~SoundTest() override
    {
        // Clears the global audio pointer before the fake is destroyed, so later code never
        // reaches a dead object.
        sound::setAudio(nullptr);
        sound::handles() = sound::Handles{};
        setPumpHook({});
    }

    // Lists with a WAV file for every name but those in missing.
    void writeSounds(const QStringList& effects, const QStringList& tracks, const QStringList& missing = {})
    {
        effectNames = effects;
        trackNames = tracks;
        game.writeLines("sounds/audio/soundlist.txt", effects);
        game.writeLines("sounds/music/musiclist.txt", tracks);
        for (const QString& e : effects)
            if (!missing.contains(e))
                game.write("sounds/audio/" + e + ".wav", "RIFF");
        for (const QString& t : tracks)
            if (!missing.contains(t))
                game.write("sounds/music/" + t + ".wav", "RIFF");
    }
    void loadDefault()
    {
        // The list holds "snd_btn" and "Snd_Btn" as two separate entries, and "ghost" is listed
        // with no file.
        writeSounds({"snd_door", "snd_btn", "Snd_Btn"}, {"menu", "battle", "peace0", "goblin", "ghost"}, {"ghost"});
        LoadSounds();
        // Clears the loading calls so each test checks only its own playback calls.
        fake.calls.clear();
    }
    QString label(ALuint n) const
    {
        const sound::Handles& hd = sound::handles();
        // Before loading the handle arrays are empty, so every number falls through to its plain
        // form.
        for (int i = 0; i < effectNames.size() && i < int(hd.src.size()); ++i) {
            if (hd.src[i] == n)
                return "e:" + effectNames[i];
            if (hd.bfr[i] == n)
                return "eb:" + effectNames[i];
        }
        for (int i = 0; i < trackNames.size() && i < int(hd.src2.size()); ++i) {
            if (hd.src2[i] == n)
                return "m:" + trackNames[i];
            if (hd.bfr2[i] == n)
                return "mb:" + trackNames[i];
        }
        // A number that matches no entry is shown as itself.
        return QString::number(n);
    }
    QStringList take()
    {
        QStringList c = fake.calls;
        fake.calls.clear();
        return c;
    }

    RecordingAudio fake;
    QStringList effectNames, trackNames;
};

TEST_F(SoundTest, LoadsEveryListedFileWithProgress)
{
    writeSounds({"snd_door", "snd_btn"}, {"menu", "ghost"}, {"ghost"});
    QStringList progress;
    setPumpHook([&] { progress << G().loadmessage; });
    LoadSounds();

    const GameState& g = G();
    EXPECT_EQ(fake.calls,
              QStringList({"genBuffers(2)", "load(snd_door.wav)", "load(snd_btn.wav)", "genSources(2)",
                           "setup(e:snd_door,eb:snd_door)", "setup(e:snd_btn,eb:snd_btn)", "genBuffers(2)",
                           "load(menu.wav)", "load(ghost.wav)", "genSources(2)", "setup(m:menu,mb:menu)",
                           "setup(m:ghost,mb:ghost)", "listener"}));
    // Each stage reports as "n/total" before handling item n: two effect loads give "(0/2)" and
    // "(1/2)" for index 187.
    EXPECT_EQ(progress, QStringList({"s159", "s185:\n\rsnd_door\r\nsnd_btn", "s186 (2)", "s187 (0/2)", "s187 (1/2)",
                                     "s188 (0/2)", "s188 (1/2)", "s185:\n\rmenu\r\nghost", "s186 (2)", "s189 (0/2)",
                                     "s189 (1/2)", "s190 (0/1)", "s190 (1/1)"}));
    EXPECT_TRUE(g.sloaded);
    EXPECT_EQ(g.soundarr[1].name, "snd_btn");
    EXPECT_EQ(g.soundarr[1].id, 1);
    EXPECT_EQ(g.musicarr[0].name, "menu");
    // Loading ghost failed, so its entry keeps an empty name.
    EXPECT_TRUE(g.musicarr[1].name.isEmpty()); // its file is missing
    // Two buffers and two sources for effects plus the same for music make 8, counting ghost's
    // buffer and source.
    EXPECT_EQ(g.b1c + g.s1c + g.b2c + g.s2c, 8);

    // A second loading first frees what the first made.
    LoadSounds();
    // The first 13 entries belong to the first loading, so the frees come right after them.
    EXPECT_EQ(fake.calls.mid(13, 4),
              QStringList({"deleteBuffers(2)", "deleteSources(2)", "deleteBuffers(2)", "deleteSources(2)"}));
}

TEST_F(SoundTest, AMissingListOrEffectFailsTheLoadingNamingTheFile)
{
    using mf::test::TempGame;
    struct Case {
        const char* name;
        std::function<void(const TempGame&)> setup;
        const char* message;
    };
    auto lists = [](const TempGame& d, const QStringList& effects, const QStringList& tracks) {
        d.writeLines("sounds/audio/soundlist.txt", effects);
        d.writeLines("sounds/music/musiclist.txt", tracks);
        for (const QString& e : effects)
            d.write("sounds/audio/" + e + ".wav", "RIFF");
    };
    // Every case gets a fresh game folder, so no file is left over from an earlier case.
    const Case cases[] = {
        {"no effect list", [](const TempGame& d) { d.writeLines("sounds/music/musiclist.txt", {"menu"}); },
         "sounds/audio/soundlist.txt"},
        {"no music list", [](const TempGame& d) { d.writeLines("sounds/audio/soundlist.txt", {}); },
         "sounds/music/musiclist.txt"},
        {"effect file missing",
         [&](const TempGame& d) {
             lists(d, {"snd_door"}, {});
             // snd_door has its file; the rewritten list adds snd_btn, which has none.
             d.writeLines("sounds/audio/soundlist.txt", {"snd_door", "snd_btn"});
         },
         "sounds/audio/snd_btn.wav: cannot read the sound"},
        // An empty line names no file, nor does a name with a folder in it.
        {"empty name",
         [&](const TempGame& d) {
             lists(d, {"snd_door"}, {});
             d.writeLines("sounds/audio/soundlist.txt", {"snd_door", ""});
         },
         "soundlist.txt, line 1: \"\" is not a plain file name"},
        {"name with a folder",
         [&](const TempGame& d) {
             lists(d, {}, {"menu"});
             d.write("sounds/music/menu.wav", "RIFF");
             // The path leads to a real WAV and is still rejected for its folder part.
             d.writeLines("sounds/audio/soundlist.txt", {"../music/menu"});
         },
         "soundlist.txt, line 0: \"../music/menu\" is not a plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGame dir;
        c.setup(dir);
        // Points the loader at the temporary folder for this case.
        G().gameexe = dir.root();
        try {
            LoadSounds();
            ADD_FAILURE() << "loaded";
        } catch (const GameError& e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
        }
        // A failed loading never marks the sounds as loaded.
        EXPECT_FALSE(G().sloaded);
    }
}

// Without a device the lists and effect files are still read, and nothing else happens.
TEST_F(SoundTest, WithoutADeviceOnlyFilesAreRead)
{
    fake.device = false;
    writeSounds({"snd_door"}, {"menu"});
    LoadSounds();
    // Only effect files are read; no music file is loaded and no buffer or source is made.
    EXPECT_EQ(take(), QStringList({"load(snd_door.wav)"}));
    EXPECT_FALSE(G().sloaded);
    G().mmmode = true;
    DoSound("snd_door");
    ControlMusic();
    EXPECT_TRUE(fake.calls.isEmpty());

    // Even without a device, a listed effect with no file fails the loading.
    game.write("sounds/audio/soundlist.txt", "snd_door\r\nsnd_gone\r\n");
    EXPECT_THROW(LoadSounds(), GameError);
}

TEST_F(SoundTest, ALongListUsesItsFirst1001Names)
{
    QStringList names;
    for (int i = 0; i < 1003; ++i)
        names << QStringLiteral("e%1").arg(i);
    names[999] = "at999";
    names[1000] = "at1000";
    writeSounds(names, {});
    testing::internal::CaptureStderr();
    LoadSounds();
    const std::string err = testing::internal::GetCapturedStderr();
    // The warning counts all 1003 names and is written only to stderr; the loading goes on.
    EXPECT_EQ(err, "Morrowfen: sounds/audio/soundlist.txt has 1003 names; only the first 1001 are used\n");
    EXPECT_EQ(G().s1c, 1001);
    EXPECT_FALSE(fake.calls.contains("load(e1001.wav)"));
    // Entry 1000 is stored even though DoSound never finds it.
    EXPECT_EQ(G().soundarr[1000].name, "at1000");

    fake.calls.clear();
    DoSound("at1000"); // the last entry is never searched
    EXPECT_TRUE(fake.calls.isEmpty());
    DoSound("at999");
    // Volume 80 of 100 becomes gain 0.8.
    EXPECT_EQ(take(), QStringList({"gain(e:at999,0.8)", "play(e:at999)"}));
}

TEST_F(SoundTest, EffectsPlayByExactNameAtTheEffectVolume)
{
    GameState& g = G();
    DoSound("snd_door"); // before loading
    EXPECT_TRUE(fake.calls.isEmpty());
    loadDefault();

    DoSound("snd_btn");
    // Each call sets the gain and plays again, with no check for a sound that is already playing.
    DoSound("snd_btn"); // again at once: restarted
    EXPECT_EQ(take(), QStringList({"gain(e:snd_btn,0.8)", "play(e:snd_btn)", "gain(e:snd_btn,0.8)", "play(e:snd_btn)"}));
    DoSound("Snd_Btn");
    EXPECT_EQ(take(), QStringList({"gain(e:Snd_Btn,0.8)", "play(e:Snd_Btn)"}));
    // The name must match exactly: a different case, an empty name or a track name plays nothing.
    DoSound("SND_BTN");
    DoSound("");
    DoSound("menu");
    EXPECT_TRUE(take().isEmpty());

    g.snd = 0;
    DoSound("snd_door");
    // Volume 0 still plays, at gain 0; only sndon switches effects off.
    EXPECT_EQ(take(), QStringList({"gain(e:snd_door,0)", "play(e:snd_door)"}));
    g.sndon = false;
    DoSound("snd_door");
    EXPECT_TRUE(take().isEmpty());

    g.sndon = true;
    fake.throwOnPlay = true;
    // The exception from play is caught inside DoSound.
    EXPECT_NO_THROW(DoSound("snd_door"));
}

struct MusicCase {
    const char* name;
    bool mmmode, btlmode;
    QString oname;
    int envir;
    QString wanted;
    QStringList calls;
};

TEST_F(SoundTest, MusicFollowsTheMode)
{
    loadDefault();
    // These files exist on disk, but neither name is in the music list, so neither track was
    // loaded.
    game.write("sounds/music/troll.wav", "RIFF"); // a file without a list line
    game.write("sounds/music/peace2.wav", "RIFF");
    // The cases run in order and each starts from the music the previous one left playing.
    const MusicCase cases[] = {
        // The first switch stops entry 0, whatever it is.
        {"main menu", true, false, "", 0, "menu", {"stop(m:menu)", "gain(m:menu,0.6)", "play(m:menu)"}},
        {"exploring", false, false, "", 0, "peace0", {"stop(m:menu)", "gain(m:peace0,0.6)", "play(m:peace0)"}},
        {"monster's own track", false, true, "goblin", 0, "goblin",
         {"stop(m:peace0)", "gain(m:goblin,0.6)", "play(m:goblin)"}},
        // The file exists but the list lacks it: what plays goes on.
        {"track not in the list", false, true, "troll", 0, "troll", {}},
        {"no track of its own", false, true, "rat", 0, "battle",
         {"stop(m:goblin)", "gain(m:battle,0.6)", "play(m:battle)"}},
        {"listed without a file", false, true, "ghost", 0, "battle", {}},
        {"name with a folder", false, true, "../music/menu", 0, "battle", {}},
        // A peace track listed but never loaded: nothing starts.
        {"peace file without a line", false, false, "", 2, "peace2", {}},
        {"environment without its track", false, false, "", 3, "menu",
         {"stop(m:battle)", "gain(m:menu,0.6)", "play(m:menu)"}},
    };
    GameState& g = G();
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.name);
        g.mmmode = c.mmmode;
        g.btlmode = c.btlmode;
        g.enemy.oname = c.oname;
        g.envir = c.envir;
        ControlMusic();
        // The second call finds no change and makes no calls.
        ControlMusic(); // a track starts only on a change
        EXPECT_EQ(g.cmusic, c.wanted);
        EXPECT_EQ(g.amusic, c.wanted);
        EXPECT_EQ(take(), c.calls);
    }
}

TEST_F(SoundTest, MusicVolumeAndSwitch)
{
    GameState& g = G();
    g.mmmode = true;
    ControlMusic(); // before loading
    EXPECT_TRUE(fake.calls.isEmpty());
    EXPECT_TRUE(g.cmusic.isEmpty());

    loadDefault();
    ControlMusic();
    EXPECT_EQ(take(), QStringList({"stop(m:menu)", "gain(m:menu,0.6)", "play(m:menu)"}));

    g.msk = 25;
    ControlMusic();
    ControlMusic();
    // A new volume only updates the gain, once across both calls, at 25/100.
    EXPECT_EQ(take(), QStringList({"gain(m:menu,0.25)"}));

    g.mskon = false;
    ControlMusic();
    ControlMusic();
    EXPECT_EQ(take(), QStringList({"stop(m:menu)"}));
    // Switching music off stops the track and leaves no track marked as playing.
    EXPECT_TRUE(g.amusic.isEmpty());

    g.mskon = true; // the wanted track again, from its beginning
    ControlMusic();
    // Switching music back on restarts the track with a stop and a play, at the volume already
    // set.
    EXPECT_EQ(take(), QStringList({"stop(m:menu)", "gain(m:menu,0.25)", "play(m:menu)"}));

    fake.throwOnPlay = true;
    g.mmmode = false;
    EXPECT_NO_THROW(ControlMusic());
    // The track is marked as playing even though play threw.
    EXPECT_EQ(g.amusic, "peace0");
}

} // namespace
