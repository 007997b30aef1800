// The sound service (music, one-shot and positioned effects, the mute copy, missing clips) and the
// car's engine sound (set-up, pitch from revs and throttle, the volume dip).

#include <gtest/gtest.h>

#include <string>

#include "game/progress/PrefsStore.h"
#include "game/progress/Set.h"
#include "game/vehicle/MusicName.h"
#include "tests/game/world/WorldFixture.h"

namespace {

// Checks the sound service and the car's engine sound by reading their audio sources, clips and
// log lines. MakeSound creates a SoundManager, which copies the mute setting, registers two
// sources with SetManager and starts the music there and then, so a test that wants a muted start
// has to call SoundMute first. Positioned effects live on objects of their own, which OneShots
// finds by scanning the engine. The engine-sound tests need no service and go through the
// LineCarAudio of a player car.
class SoundTest : public WorldFixture {
protected:
    void SetUp() override { WorldFixture::SetUp(); }

    SoundManager* MakeSound() {
        engine::BuildScope scope;
        return engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
    }

    std::vector<engine::Vector3> OneShots() const {
        std::vector<engine::Vector3> at;
        // Objects marked for destruction can still be in the engine's list, so they are skipped;
        // otherwise a finished effect could be counted.
        for (auto& go : engine->objects())
            if (go->name == engine::AudioSource::kOneShotName && !go->destroying())
                at.push_back(go->transform().position());
        return at;
    }

    // Error lines of the resource cache that name `path`.
    int PathErrors(const std::string& path) const {
        int n = 0;
        // The result of the whole condition is added as 0 or 1. The quotes around the path keep a
        // longer path that merely contains it from matching.
        for (auto& line : logged)
            n += line.level == engine::LogLevel::Error && line.tag == "resources" &&
                 line.message.find("\"" + path + "\"") != std::string::npos;
        return n;
    }
};

TEST_F(SoundTest, AtCreationTheServiceRegistersItsSourcesAndStartsTheMusic) {
    SoundManager* sound = MakeSound();
    EXPECT_EQ(SoundManager::Instance, sound);
    EXPECT_EQ(sound->ResDir, "Audio/");
    ASSERT_NE(sound->musicAudioCSource, nullptr);
    ASSERT_NE(sound->btnAudioSource, nullptr);
    EXPECT_TRUE(sound->musicAudioCSource->loop);
    EXPECT_FALSE(sound->btnAudioSource->loop);
    EXPECT_FLOAT_EQ(sound->btnAudioSource->volume, 1);
    auto& list = SetManager::Instance->audioList;
    // The ASSERT guards the two index reads below, which would run past the end of a shorter list.
    // Order is checked too: effects source first, music second.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get(), sound->btnAudioSource);
    EXPECT_EQ(list[1].get(), sound->musicAudioCSource);
    ASSERT_NE(sound->musicAudioCSource->clip, nullptr);
    EXPECT_EQ(sound->musicAudioCSource->clip->name, MusicName::BGMName);
    EXPECT_TRUE(sound->isBGMPlaying());

    engine::Destroy(&sound->gameObject());
    // The step lets the pending destruction finish before Instance is expected to be null.
    Steps(1);
    EXPECT_EQ(SoundManager::Instance, nullptr);
}

TEST_F(SoundTest, ANewEffectCutsOffTheLastWhilePositionedEffectsOverlap) {
    SoundManager* sound = MakeSound();
    sound->PlayAudio("ZQ");
    sound->PlayAudio("click");
    EXPECT_EQ(sound->btnAudioSource->clip->name, "click");
    EXPECT_TRUE(sound->btnAudioSource->isPlaying());

    sound->PlayAudio("ZQ", {1, 0, 5});
    sound->PlayAudio("ZQ", {-1, 0, 9});
    // Two steps are 0.04 s, so both 0.4 s clips are still playing; the further 25 bring the total
    // to 0.54 s, past their end.
    Steps(2);
    std::vector<engine::Vector3> at = OneShots();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], engine::Vector3(1, 0, 5));
    EXPECT_EQ(at[1], engine::Vector3(-1, 0, 9));
    EXPECT_EQ(sound->btnAudioSource->clip->name, "click");  // not used by positioned effects
    Steps(25);
    EXPECT_TRUE(OneShots().empty());  // gone once the 0.4 s clip has played
}

TEST_F(SoundTest, ANameThatIsNoClipPlaysNothingAndItsPathIsLoggedOnce) {
    SoundManager* sound = MakeSound();
    sound->PlayAudio("click");
    // Three requests for the missing clip, plain, positioned and as music, share one path made of
    // ResDir and the name, and together leave a single error line.
    sound->PlayAudio("nothing");
    EXPECT_EQ(sound->btnAudioSource->clip->name, "click");
    sound->PlayAudio("nothing", {0, 0, 0});
    Steps(1);
    EXPECT_TRUE(OneShots().empty());
    sound->PlayBGM("nothing");
    EXPECT_EQ(sound->musicAudioCSource->clip->name, "BGM0");  // the old clip stays and plays
    EXPECT_TRUE(sound->isBGMPlaying());
    EXPECT_EQ(PathErrors("Audio/nothing"), 1);
    EXPECT_EQ(Count(engine::LogLevel::Error), 1);  // the sound service adds no line of its own
}

TEST_F(SoundTest, StartingMutedPlaysNoMusicAndNoEffectsAndTheEngineStartsMuted) {
    SetManager::Instance->SoundMute(true);
    SoundManager* sound = MakeSound();
    EXPECT_TRUE(sound->Mute());
    EXPECT_FALSE(sound->isBGMPlaying());
    sound->PlayAudio("click");
    sound->PlayAudio("ZQ", {0, 0, 0});
    Steps(1);
    EXPECT_EQ(sound->btnAudioSource->clip, nullptr);
    EXPECT_TRUE(OneShots().empty());

    LineCarControl* car = MakePlayer({0, 0, 0});
    EXPECT_TRUE(car->lineCarAudio->source->mute);
}

TEST_F(SoundTest, TheServiceKeepsItsCopyOfTheSettingUntilTheSceneIsLoadedAgain) {
    SoundManager* sound = MakeSound();
    SetManager::Instance->SoundMute(true);  // silences the registered sources only
    EXPECT_TRUE(sound->musicAudioCSource->mute);
    EXPECT_FALSE(sound->Mute());
    // The service's own copy is still false, so PlayBGM goes ahead, and a muted source still
    // counts as playing.
    sound->PlayBGM();
    EXPECT_TRUE(sound->isBGMPlaying());

    sound->Mute(true);
    EXPECT_FALSE(sound->isBGMPlaying());
    sound->PlayBGM();
    EXPECT_FALSE(sound->isBGMPlaying());
    sound->Mute(false);
    sound->PlayBGM();
    EXPECT_TRUE(sound->isBGMPlaying());

    // StopBGM drops the clip as well, which is why the nameless PlayBGM that follows cannot start
    // the music again.
    sound->StopBGM();
    EXPECT_EQ(sound->musicAudioCSource->clip, nullptr);
    EXPECT_FALSE(sound->isBGMPlaying());
    sound->PlayBGM();  // no clip: nothing to play
    EXPECT_FALSE(sound->isBGMPlaying());
    sound->BGMVolume(0.25f);
    EXPECT_FLOAT_EQ(sound->BGMVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound->musicAudioCSource->volume, 0.25f);
}

// ---- Engine sound -------------------------------------------------------------------------------

TEST_F(SoundTest, TheEngineLoopStartsSomewhereInItsClipSetUpForTheCar) {
    LineCarControl* car = MakePlayer({0, 0, 0});
    engine::AudioSource* source = car->lineCarAudio->source;
    EXPECT_EQ(car->lineCarAudio->lineCarControl, car);
    EXPECT_EQ(source->clip->name, "engine");
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 1);
    EXPECT_GE(source->time(), 0);
    EXPECT_LE(source->time(), 0.4f);
    EXPECT_FLOAT_EQ(source->minDistance, 5);
    EXPECT_FLOAT_EQ(source->maxDistance, 500);
    EXPECT_FLOAT_EQ(source->dopplerLevel, 0);
    EXPECT_FALSE(source->mute);
}

TEST_F(SoundTest, EnginePitchFollowsRevsAndTheThrottleOffset) {
    LineCarControl* car = MakePlayer({0, 0, 0});
    // Without an offset the pitch is 0.25 + 0.25 * revs: 0.5 gives 0.375, and 2 would give 0.75
    // but stops at 0.5. The second row reaches 0.6 because its 0.1 is added after that limit.
    const struct {
        float revs, p, pitch;
    } rows[] = {{0, 0, 0.25f}, {1, 0.1f, 0.6f}, {0.5f, 0, 0.375f}, {2, 0, 0.5f}};  // limited at pitchMax
    for (const auto& row : rows) {
        SCOPED_TRACE(row.revs);
        car->Revs = row.revs;
        car->lineCarAudio->p = row.p;
        car->lineCarAudio->Update();
        EXPECT_FLOAT_EQ(car->lineCarAudio->source->pitch, row.pitch);
    }
}

TEST_F(SoundTest, ChanageDipsTheEngineVolumeForThreeTenthsOfASecond) {
    LineCarControl* car = MakePlayer({0, 0, 0});
    LineCarAudio* audio = car->lineCarAudio;
    audio->StartCoroutine(audio->Chanage(), "Chanage");
    // The coroutine runs up to its first wait inside StartCoroutine, so the volume is down before
    // a step has run. After 14 steps 0.28 s have passed and after 16 it is 0.32 s, either side of
    // the 0.3 s dip.
    EXPECT_FLOAT_EQ(audio->source->volume, 0.7f);
    Steps(14);
    EXPECT_FLOAT_EQ(audio->source->volume, 0.7f);
    Steps(2);
    EXPECT_FLOAT_EQ(audio->source->volume, 1);
}

}  // namespace
