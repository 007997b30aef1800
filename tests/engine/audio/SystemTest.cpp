// The audio system's bookkeeping on the silent back end: falling back when there is no device,
// keeping time, one-shots, voices and the clip cache, and the failures it rides out.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "tests/engine/audio/AudioTestSupport.h"

namespace engine::audio_test {
namespace {

TEST(AudioSystemCreate, WithoutADeviceItPlaysSilentlyAfterOneLogLine) {
    Engine engine;
    LogCapture log;
    AudioSystem::Options options;
    // The name matches no device, so the fallback is reached on a machine with sound hardware as
    // well as on one without.
    options.deviceName = "no such sound device";
    AudioSystem* audio = engine.AddSystem(AudioSystem::Create(options));
    EXPECT_TRUE(audio->silent());
    // A fatal check, because the next lines index the first entry and an empty log would make that
    // out of bounds.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].tag, "audio");
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
    EXPECT_EQ(log.lines[0].message, AudioSystem::kNoDeviceMessage);

    // The game goes on: sounds still start and end.
    auto* s = GameObject::Create("source")->AddComponent<AudioSource>();
    s->clip = SineClip(440, 0.1f);
    s->Play();
    // The twenty frames have to add up to more than the clip's 0.1 s, or the source would rightly
    // still be playing below.
    for (int i = 0; i < 20; ++i) engine.Frame(kFrame);
    EXPECT_FALSE(s->isPlaying());
    // The warning belongs to creating the system; playing on the silent back end adds no line of
    // its own.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AudioSystemCreate, TheLoopbackNeedsNoDevice) {
    Engine engine;
    LogCapture log;
    AudioSystem* audio = engine.AddSystem(AudioSystem::Create(Loopback()));
    EXPECT_FALSE(audio->silent());
    EXPECT_EQ(AudioSystem::Instance, audio);
    EXPECT_TRUE(log.lines.empty());
}

// OpenAL Soft's log level decides whether the sound libraries talk on stderr: silent unless the user
// set a level, and a level the user set is kept as it is.
TEST(OpenALBackendOpen, LeavesTheLibraryLogLevelToTheUserElseSilencesIt) {
    const char* outside = std::getenv("ALSOFT_LOGLEVEL");
    // The value is copied before the loop because setenv and unsetenv may invalidate the pointer
    // getenv returned. An empty optional means the variable was unset, which differs from being
    // set to an empty string.
    const std::optional<std::string> saved = outside ? std::optional<std::string>(outside) : std::nullopt;
    struct Case {
        const char* userLevel;  // null: unset
        const char* level;      // what the library reads
    };
    // Unset becomes "0", while "3" stays "3", so the default is written only where the user left
    // nothing. The last row shows that an explicit "0" also survives.
    const Case cases[] = {{nullptr, "0"}, {"3", "3"}, {"0", "0"}};
    for (const Case& c : cases) {
        if (c.userLevel)
            setenv("ALSOFT_LOGLEVEL", c.userLevel, 1);
        else
            unsetenv("ALSOFT_LOGLEVEL");
        OpenALBackend::Options options;
        // The loopback opens without a sound device, so the result does not depend on the machine
        // that runs the test.
        options.loopback = true;
        std::string error;
        EXPECT_TRUE(OpenALBackend::Open(options, &error)) << error;
        const char* level = std::getenv("ALSOFT_LOGLEVEL");
        ASSERT_NE(level, nullptr) << (c.userLevel ? c.userLevel : "unset");
        EXPECT_STREQ(level, c.level);
    }
    // The environment belongs to the whole process, so the level found at the start is put back
    // for the tests that follow.
    if (saved)
        setenv("ALSOFT_LOGLEVEL", saved->c_str(), 1);
    else
        unsetenv("ALSOFT_LOGLEVEL");
}

TEST_F(NullAudioTest, PlaybackKeepsRealTime) {
    struct Case {
        float length, pitch;
        bool loop;
        float timeScale;
        float run;  // seconds of frames after the one that starts it
        bool playing;
        float time;
    };
    // While playing, the expected position is run time times pitch: 0.4 s at pitch 2 reads 0.8. At
    // 0.6 s that would be 1.2, past the 1 s clip, so the source has stopped and reads 0. The loop
    // wraps 1.5 to 0.5 instead. In the last row 0.005 after 0.5 s stands for an effective pitch of
    // 0.01.
    const Case cases[] = {
        {1, 1, false, 1, 0.5f, true, 0.5f},   {1, 1, false, 1, 1.1f, false, 0},
        {1, 2, false, 1, 0.4f, true, 0.8f},   {1, 2, false, 1, 0.6f, false, 0},
        {1, 1, true, 1, 1.5f, true, 0.5f},    {1, 1, false, 0, 1.1f, false, 0},  // frozen game time
        {1, 0, false, 1, 0.5f, true, 0.005f},  // pitch is kept above 0, so it creeps on
    };
    for (const Case& c : cases) {
        // Set for each case, since one engine serves them all. With scale 0 the clip still ends
        // after 1.1 s, because sound follows the unscaled frame length.
        engine.time.timeScale = c.timeScale;
        AudioSource* s = Spawn(SineClip(440, c.length));
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->Play();
        Step();
        // Rounding matters because a quotient such as 1.1f / 0.01f need not come out as exactly
        // 110, and truncation could then lose a frame.
        Step(static_cast<int>(std::lround(c.run / 0.01f)), 0.01f);
        const std::string what = "pitch " + std::to_string(c.pitch) + (c.loop ? " loop" : "") + " after " +
                                 std::to_string(c.run) + " s at scale " + std::to_string(c.timeScale);
        EXPECT_EQ(s->isPlaying(), c.playing) << what;
        EXPECT_NEAR(s->time(), c.time, 0.011f) << what;
        // Destruction waits for the end of a frame, so the extra step clears this source before
        // the next case spawns its own.
        Destroy(&s->gameObject());
        Step();
    }
}

TEST_F(NullAudioTest, StopAndRestart) {
    AudioSource* s = Spawn(SineClip(440, 2));
    s->Play();
    Step();
    Run(0.5f, 0.01f);
    EXPECT_NEAR(s->time(), 0.5f, 0.011f);
    // Play on a source that is already playing starts it over: the position goes from about 0.5
    // back to 0.
    s->Play();  // while playing
    Step(1, 0.01f);
    EXPECT_TRUE(s->isPlaying());
    // The frame that restarts the sound lasts 0.01 s yet the position is still 0, so a starting
    // frame does not advance the clip. That is why the other tests take one step before they begin
    // to measure.
    EXPECT_NEAR(s->time(), 0, 1e-6f);
    s->Stop();
    Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(NullAudioTest, SetTimeSeeksWrapsOrEnds) {
    struct Case {
        bool loop;
        float to;
        bool playing;
        float time;
    };
    // The clip lasts 2 s. Seeking to 2.5 ends a plain source, which then reads 0, but wraps a
    // looping one to 0.5. A negative target is clamped to the start and playback goes on.
    const Case cases[] = {
        {false, 1.5f, true, 1.5f}, {false, 2.5f, false, 0}, {true, 2.5f, true, 0.5f}, {false, -1, true, 0}};
    for (const Case& c : cases) {
        AudioSource* s = Spawn(SineClip(440, 2));
        s->loop = c.loop;
        s->Play();
        Step(10, 0.01f);
        s->SetTime(c.to);
        // A frame of zero length applies the seek without adding playing time, which allows the
        // tight tolerance below.
        Step(1, 0);
        EXPECT_EQ(s->isPlaying(), c.playing) << c.to << (c.loop ? " loop" : "");
        EXPECT_NEAR(s->time(), c.time, 1e-4f) << c.to << (c.loop ? " loop" : "");
        Destroy(&s->gameObject());
        Step();
    }
}

TEST_F(NullAudioTest, SetTimeRightAfterPlayPicksTheStart) {
    AudioSource* s = Spawn(SineClip(440, 2));
    s->Play();
    // No frame runs between Play and SetTime, so the position has to be kept until the frame that
    // starts the sound, and that start must not reset it to 0.
    s->SetTime(1.25f);
    Step(1, 0);
    EXPECT_NEAR(s->time(), 1.25f, 1e-4f);
}

TEST_F(NullAudioTest, MutedSourcesKeepPlaying) {
    AudioSource* s = Spawn(SineClip(440, 1));
    s->mute = true;
    s->Play();
    Step();
    Run(0.5f, 0.01f);
    EXPECT_TRUE(s->isPlaying());
    // Mute takes away the sound, not the clock: the position is the same as for an audible source
    // after 0.5 s.
    EXPECT_NEAR(s->time(), 0.5f, 0.011f);
}

TEST_F(NullAudioTest, AnotherClipStopsThePlayingOneUntilPlay) {
    AudioSource* s = Spawn(SineClip(440, 2));
    s->Play();
    Step();
    // Assigning the clip is enough to end the sound at the next frame; the new clip does not take
    // over by itself.
    s->clip = SineClip(220, 2);
    Step();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    Step();
    EXPECT_TRUE(s->isPlaying());
    s->clip = SineClip(110, 2);
    // Here Play follows the change before any frame has run, so the frame sees both together and
    // must start the new clip rather than stop the source.
    s->Play();
    Step();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(NullAudioTest, NothingToPlayMeansNotPlaying) {
    AudioSource* none = Spawn(nullptr);
    // A clip object without any samples is treated like no clip at all: Play is accepted, but no
    // voice is taken.
    AudioSource* empty = Spawn(std::make_shared<AudioClip>());
    none->Play();
    empty->Play();
    Step();
    EXPECT_FALSE(none->isPlaying());
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(NullAudioTest, PlayOnAwakeStartsWithTheObject) {
    GameObject* go;
    AudioSource* s;
    {
        // The scope holds back Awake until it closes, so the clip and playOnAwake are already set
        // when the source wakes. Outside a scope, AddComponent would awake it at once, before
        // either was assigned.
        BuildScope build;
        go = GameObject::Create("car");
        s = go->AddComponent<AudioSource>();
        s->clip = SineClip(440, 1);
        s->playOnAwake = true;
    }
    Step();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 1);
}

TEST_F(NullAudioTest, OneShotsAtAPointCleanUpAfterThemselves) {
    AudioSource::PlayClipAtPoint(SineClip(440, 0.2f), {10, 0, 0});
    // The temporary object destroys itself, so it is watched through a weak reference; a raw
    // pointer would dangle by the time of the last check.
    Weak<GameObject> temporary(engine.FindObject(AudioSource::kOneShotName));
    ASSERT_TRUE(temporary);
    AudioSource* s = temporary->GetComponent<AudioSource>();
    EXPECT_TRUE(s->spatial);
    EXPECT_EQ(s->transform().position(), Vector3(10, 0, 0));
    Step();
    EXPECT_TRUE(s->isPlaying());
    // 0.3 s runs past the 0.2 s clip and leaves spare frames for the object to be destroyed.
    Run(0.3f, 0.01f);
    EXPECT_FALSE(temporary);
    EXPECT_EQ(audio->voiceCount(), 0);

    // Without a clip no temporary object is made in the first place, so there is nothing to clean
    // up.
    AudioSource::PlayClipAtPoint(nullptr, {});
    EXPECT_EQ(engine.FindObject(AudioSource::kOneShotName), nullptr);
}

TEST(AudioSourceAlone, OneShotsGoAtOnceWithoutAnAudioSystem) {
    Engine engine;
    AudioSource::PlayClipAtPoint(SineClip(440, 10), {});
    Weak<GameObject> temporary(engine.FindObject(AudioSource::kOneShotName));
    ASSERT_TRUE(temporary);
    engine.Frame(kFrame);
    // Two frames are far less than the 10 s clip, so the object goes because nothing is playing
    // it, not because the clip ran out.
    engine.Frame(kFrame);
    EXPECT_FALSE(temporary);
}

TEST_F(NullAudioTest, VoicesComeAndGoWithTheirSources) {
    auto clip = SineClip(440, 5);
    AudioSource* a = Spawn(clip, "a");
    AudioSource* b = Spawn(clip, "b");
    // Never played: three sources share the clip but only two voices exist, so a voice comes with
    // playing and not with the component.
    AudioSource* idle = Spawn(clip, "idle");
    a->Play();
    b->Play();
    Step();
    EXPECT_EQ(audio->voiceCount(), 2);
    EXPECT_FALSE(idle->isPlaying());
    Destroy(&a->gameObject());
    Step();
    EXPECT_EQ(audio->voiceCount(), 1);
    b->Stop();
    Step();
    EXPECT_EQ(audio->voiceCount(), 0);
    // The back end keeps its own count. Both must reach zero, or a voice the system has forgotten
    // would still be held below it.
    EXPECT_EQ(static_cast<NullBackend&>(audio->backend()).voiceCount(), 0);
}

TEST_F(NullAudioTest, EachClipIsUploadedOnceAndFreedWithIt) {
    auto& backend = static_cast<NullBackend&>(audio->backend());
    auto clip = SineClip(440, 1);
    AudioSource* a = Spawn(clip, "a");
    AudioSource* b = Spawn(clip, "b");
    a->Play();
    b->Play();
    Step();
    // Replaying a clip that is already loaded must reuse its buffer, so the counts below stay at 1
    // after three calls to Play on two sources.
    a->Play();
    Step();
    EXPECT_EQ(audio->bufferCount(), 1);
    EXPECT_EQ(backend.bufferCount(), 1);

    // Still held by the caller: stays loaded after the sounds stop.
    a->Stop();
    b->Stop();
    Step();
    EXPECT_EQ(audio->bufferCount(), 1);
    // Both sources and the local variable share ownership of the clip. Only when the last of the
    // three lets go may the next frame free the buffer.
    a->clip.reset();
    b->clip.reset();
    clip.reset();
    Step();
    EXPECT_EQ(audio->bufferCount(), 0);
    EXPECT_EQ(backend.bufferCount(), 0);
}

TEST_F(NullAudioTest, AClipTheBackEndRefusesIsSkippedWithOneLogLine) {
    LogCapture log;
    auto clip = SineClip(440, 1, 0.5f, 3);
    AudioSource* a = Spawn(clip, "a");
    AudioSource* b = Spawn(clip, "b");
    a->Play();
    b->Play();
    Step();
    // Playing the refused clip again must not log again: three calls to Play from two sources
    // still leave a single line.
    a->Play();
    Step();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].tag, "audio");
    // Others still play.
    AudioSource* fine = Spawn(SineClip(440, 1), "fine");
    fine->Play();
    Step();
    EXPECT_TRUE(fine->isPlaying());
}

// A back end that runs out of voices after `room` of them.
class CrowdedBackend : public NullBackend {
public:
    explicit CrowdedBackend(int capacity) : room(capacity) {}
    // With a capacity of 2 the calls see 2, 1 and 0, so two voices are made and the third call
    // returns 0, the id that means no voice. The count keeps falling below zero, and destroying a
    // voice does not raise it again.
    VoiceId CreateVoice() override { return room-- > 0 ? NullBackend::CreateVoice() : 0; }

private:
    int room;
};

TEST(AudioSystemVoices, RunningOutSkipsSoundsWithOneLogLine) {
    Engine engine;
    LogCapture log;
    AudioSystem* audio = engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<CrowdedBackend>(2)));
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 4; ++i) {
        auto* s = GameObject::Create("car")->AddComponent<AudioSource>();
        s->clip = SineClip(440, 1);
        s->Play();
        sources.push_back(s);
    }
    engine.Frame(kFrame);
    // The second frame would show up a log line repeated for each frame in which the sources stay
    // without a voice.
    engine.Frame(kFrame);
    int playing = 0;
    for (AudioSource* s : sources) playing += s->isPlaying() ? 1 : 0;
    EXPECT_EQ(playing, 2);
    EXPECT_EQ(audio->voiceCount(), 2);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(NullAudioTest, TheSystemIsTheInstanceWhileItLives) {
    EXPECT_EQ(AudioSystem::Instance, audio);
    {
        AudioSystem other(std::make_unique<NullBackend>());
        // The latest system built takes over Instance, even while the fixture's own is alive. When
        // it goes, Instance becomes null and the earlier system is not put back, which the last
        // check pins down.
        EXPECT_EQ(AudioSystem::Instance, &other);
    }
    EXPECT_EQ(AudioSystem::Instance, nullptr);
}

}  // namespace
}  // namespace engine::audio_test
