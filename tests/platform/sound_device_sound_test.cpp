#include "platform/sound/device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace mf::sound;

namespace {

TEST(SoundDevice, OpensWithTheListenerAtTheOriginAndReleasesTwiceHarmlessly)
{
    ASSERT_TRUE(openSoundDevice());
    EXPECT_TRUE(soundAvailable());
    ASSERT_NE(alcGetCurrentContext(), nullptr);

    ALfloat pos[3] = {9, 9, 9}, ori[6] = {};
    alGetListenerfv(AL_POSITION, pos);
    alGetListenerfv(AL_ORIENTATION, ori);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1], 0);
    EXPECT_EQ(pos[2], 0);
    const ALfloat want[6] = {0, 0, -1, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ori[i], want[i]) << i;

    // The handles released one by one at shutdown may be live sources.
    alGenSources(1, &handles().source1);
    alGenBuffers(1, &handles().buffer2);
    ASSERT_EQ(alGetError(), AL_NO_ERROR);

    releaseSoundDevice(); // close box
    EXPECT_FALSE(soundAvailable());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    releaseSoundDevice(); // destroy at program end
    EXPECT_FALSE(soundAvailable());

    // The device can be opened again (a later start in the same process).
    ASSERT_TRUE(openSoundDevice());
    releaseSoundDevice();
}

// Without any device the game runs mute and says so once.
TEST(SoundDeviceDeathTest, NoDeviceMeansMuteNotFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            const bool a = openSoundDevice();
            const bool b = openSoundDevice();
            releaseSoundDevice();
            std::exit(!a && !b && !soundAvailable() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^Morrowfen: no sound device[^\n]*\n$");
}

} // namespace
