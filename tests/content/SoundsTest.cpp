// The synthesised clips: each is registered, made lazily and identically every time, well formed
// and free of clicks.

#include <algorithm>
#include <cmath>
#include <string>

#include "content/sounds/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine::audio_test {
namespace {

struct Expected {
    const char* path;
    float minSeconds, maxSeconds;
    bool loop;
};

const Expected kSounds[] = {
    {"Audio/engine", 0.9f, 1.1f, true},
    {"Audio/BGM0", 7, 9, true},
    {"Audio/click", 0.01f, 0.2f, false},
    {"Audio/Collsion", 0.5f, 2, false},
    {"Audio/medium_horn_0", 0.4f, 0.6f, false},
    {"Audio/medium_horn_1", 0.4f, 0.6f, false},
    {"Audio/ZQ", 0.3f, 0.5f, false},
    {"Audio/Car_Horn2", 0.4f, 1, false},
    {"Audio/dq", 0.8f, 1.2f, false},
    {"Audio/CC", 0.4f, 0.6f, false},
    {"Audio/siren", 1.8f, 2.2f, true},
};

class SoundsTest : public ::testing::Test {
protected:
    SoundsTest() { content::RegisterSounds(); }
    Engine engine;
};

TEST_F(SoundsTest, EveryClipIsWellFormedAndClickFree) {
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.path);
        auto clip = Resources::Load<AudioClip>(e.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, 44100);
        ASSERT_FALSE(clip->samples.empty());
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);
        const std::vector<float>& x = clip->samples;
        EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); }));
        EXPECT_LT(Peak(x), 0.9f);
        EXPECT_GT(Peak(x), 0.3f);
        // Starting from silence is never a step; a loop's wrap steps no more than the samples around
        // it do, and a one-shot ends in silence.
        EXPECT_LT(std::fabs(x.front()), 0.02f);
        if (e.loop) {
            const float around =
                std::max(std::fabs(x[1] - x[0]), std::fabs(x[x.size() - 1] - x[x.size() - 2]));
            EXPECT_LE(std::fabs(x.front() - x.back()), 2 * around + 1e-3f);
        } else {
            EXPECT_LT(std::fabs(x.back()), 0.02f);
        }
    }
}

TEST_F(SoundsTest, ClipsAreMadeLazilyAndTheSameEveryTime) {
    const int before = Resources::factoryRuns();
    auto first = Resources::Load<AudioClip>("Audio/CC");
    EXPECT_EQ(Resources::factoryRuns(), before + 1);
    EXPECT_EQ(Resources::Load<AudioClip>("Audio/CC"), first);
    EXPECT_EQ(Resources::factoryRuns(), before + 1);
    Resources::Unload(first);
    auto again = Resources::Load<AudioClip>("Audio/CC");
    ASSERT_NE(again, first);
    EXPECT_EQ(again->samples, first->samples);
}

// Where nothing is heard, each clip is silence exactly as long as the sound: anything timed by a
// clip's length (a loop's random start, a one-shot's end) runs as it would with the sound.
TEST_F(SoundsTest, SilentClipsLastAsLongAsTheSounds) {
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.path);
        content::RegisterSounds(true);
        auto heard = Resources::Load<AudioClip>(e.path);
        content::RegisterSounds(false);
        auto silent = Resources::Load<AudioClip>(e.path);
        ASSERT_TRUE(heard && silent);
        ASSERT_NE(heard, silent);
        EXPECT_EQ(silent->sampleRate, heard->sampleRate);
        EXPECT_EQ(silent->channels, heard->channels);
        EXPECT_EQ(silent->samples.size(), heard->samples.size());
        EXPECT_EQ(Peak(silent->samples), 0.0f);
    }
}

TEST_F(SoundsTest, TheTwoTrafficHornsDiffer) {
    auto a = Resources::Load<AudioClip>("Audio/medium_horn_0");
    auto b = Resources::Load<AudioClip>("Audio/medium_horn_1");
    ASSERT_TRUE(a && b);
    EXPECT_NE(DominantHz(a->samples, 100, 2000), DominantHz(b->samples, 100, 2000));
}

// The game's engine loop through the engine's real mixer: its pitch follows the revs.
TEST_F(LoopbackTest, TheEngineLoopRevsWithPitch) {
    content::RegisterSounds();
    AudioSource* s = Spawn(Resources::Load<AudioClip>("Audio/engine"));
    ASSERT_NE(s->clip, nullptr);
    s->loop = true;
    s->Play();
    const float idle = DominantHz(FrameAndListen(1), 20, 3000);
    s->pitch = 2;
    const float revving = DominantHz(FrameAndListen(1), 20, 3000);
    EXPECT_GT(idle, 20);
    EXPECT_NEAR(revving / idle, 2, 0.1f) << idle << " Hz, then " << revving << " Hz";
}

}  // namespace
}  // namespace engine::audio_test
