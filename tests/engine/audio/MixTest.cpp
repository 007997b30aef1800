// What the loopback mix actually sounds like: pitch, gain, mute, distance, panning, starting,
// stopping and ending, measured on the rendered samples.

#include <cmath>
#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/core/Resources.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine::audio_test {
namespace {

// Plays generated tones through a source, renders the loopback mix and measures the samples, so a
// setting is judged by what comes out. Changes to a source reach the mix at the next engine frame,
// which is why a Step comes between a change and its measurement. FrameAndListen does both but
// returns the left channel alone, and its 0.06 s lead-in still moves playback on, which the
// expected times include. Tests that need both channels call Step and Listen themselves.
TEST_F(LoopbackTest, PitchScalesTheHeardFrequency) {
    // Three seconds outlast the test: the listens use 1.06 s at pitch 1, 1.12 s of clip at pitch 2
    // and 0.28 s at pitch 0.5, or 2.46 s in all.
    AudioSource* s = Spawn(SineClip(440, 3));
    s->Play();
    EXPECT_NEAR(ZeroCrossingHz(FrameAndListen(1)), 440, 3);
    s->pitch = 2;
    EXPECT_NEAR(ZeroCrossingHz(FrameAndListen(0.5f)), 880, 6);
    s->pitch = 0.5f;
    EXPECT_NEAR(ZeroCrossingHz(FrameAndListen(0.5f)), 220, 3);
}

TEST_F(LoopbackTest, VolumeScalesTheLevelLinearly) {
    struct Case {
        float volume;
        float ratio;  // RMS against volume 1
        int warnings;
    };
    // Volume 3 is held to full loudness without a warning, while NaN plays as silence and logs one
    // line.
    const Case cases[] = {{1, 1, 0}, {0.5f, 0.5f, 0}, {0.25f, 0.25f, 0},
                          {0, 0, 0}, {3, 1, 0},       {std::numeric_limits<float>::quiet_NaN(), 0, 1}};
    AudioSource* s = Spawn(SineClip(440, 20));
    s->loop = true;
    s->Play();
    const float full = Rms(FrameAndListen(0.25f));
    ASSERT_GT(full, 0.1f);
    for (const Case& c : cases) {
        // A new capture for each case keeps one volume's warnings out of the next one's count.
        LogCapture log;
        s->volume = c.volume;
        EXPECT_NEAR(Rms(FrameAndListen(0.25f)) / full, c.ratio, 0.01f) << "volume " << c.volume;
        EXPECT_EQ(static_cast<int>(log.lines.size()), c.warnings) << "volume " << c.volume;
    }
}

TEST_F(LoopbackTest, MuteSilencesButKeepsThePlaceSoUnmutingResumes) {
    AudioSource* s = Spawn(SineClip(440, 3));
    s->Play();
    ASSERT_GT(Peak(FrameAndListen(0.5f)), 0.1f);
    s->mute = true;
    EXPECT_LT(Peak(FrameAndListen(0.5f)), 1e-4f);
    s->mute = false;
    const std::vector<float> resumed = FrameAndListen(0.25f);
    EXPECT_TRUE(s->isPlaying());
    // The frame inside the last listen runs before its samples are rendered, so the time read here
    // is 0.56 + 0.56 = 1.12 s and leaves out the final 0.31 s.
    EXPECT_NEAR(s->time(), 1.12f, 0.02f);  // two listens and their lead-ins, not back to 0
    EXPECT_GT(Peak(resumed), 0.1f);
}

TEST_F(LoopbackTest, SpatialSourcesFadeWithDistanceBetweenMinAndMax) {
    struct Case {
        bool spatial;
        float distance;  // metres ahead of the listener
        float ratio;     // peak against 5 m
    };
    // Inverse distance, clamped: full loudness up to 5 m, 5 / d beyond, no quieter past 500 m.
    const Case cases[] = {{true, 1, 1},       {true, 5, 1},        {true, 10, 0.5f}, {true, 50, 0.1f},
                          {true, 500, 0.01f}, {true, 1000, 0.01f}, {false, 1000, 1}};
    AudioSource* s = Spawn(SineClip(440, 20));
    s->loop = true;
    s->spatial = true;
    s->minDistance = 5;
    s->maxDistance = 500;
    s->transform().SetPosition({0, 0, 5});
    s->Play();
    // Measured at minDistance, where the gain is still full, so the ratios below don't depend on
    // the clip's amplitude.
    const float reference = Peak(FrameAndListen(0.25f));
    ASSERT_GT(reference, 0.1f);
    for (const Case& c : cases) {
        s->spatial = c.spatial;
        s->transform().SetPosition({0, 0, c.distance});
        // The tolerance shrinks with the expected ratio: at 0.01 it is 0.0003, where a fixed 0.02
        // would let silence pass.
        EXPECT_NEAR(Peak(FrameAndListen(0.25f)) / reference, c.ratio, c.ratio * 0.02f + 1e-4f)
            << (c.spatial ? "spatial" : "flat") << " at " << c.distance << " m";
    }
}

TEST_F(LoopbackTest, ThePanningFollowsTheListener) {
    struct Case {
        Vector3 listenerAt;
        float listenerYaw;  // degrees about +y; 90 faces +x
        int louder;         // channel: 0 left, 1 right, -1 neither
    };
    // The source sits at (3, 0, 0).
    const Case cases[] = {
        {{0, 0, 0}, 0, 1}, {{0, 0, 0}, 180, 0}, {{0, 0, 0}, 90, -1}, {{6, 0, 0}, 0, 0}, {{6, 0, 0}, 270, -1}};
    GameObject* ear = GameObject::Create("ear");
    ear->AddComponent<AudioListener>();
    AudioSource* s = Spawn(SineClip(440, 20));
    s->loop = true;
    s->spatial = true;
    s->transform().SetPosition({3, 0, 0});
    s->Play();
    for (const Case& c : cases) {
        ear->transform().SetPosition(c.listenerAt);
        ear->transform().SetEulerAngles({0, c.listenerYaw, 0});
        Step();
        const std::vector<float> mixed = Listen(0.31f);
        // Skipping 2700 frames, about 0.06 s, drops the fade from the previous case's pan and
        // leaves roughly 0.25 s to compare.
        const float left = Rms(Channel(mixed, 0, 2700)), right = Rms(Channel(mixed, 1, 2700));
        const std::string where =
            "yaw " + std::to_string(c.listenerYaw) + " x " + std::to_string(c.listenerAt.x);
        if (c.louder < 0)
            EXPECT_NEAR(left / right, 1, 0.02f) << where;
        else
            EXPECT_GT((c.louder == 1 ? right / left : left / right), 1.5f) << where;
    }
}

TEST_F(LoopbackTest, AOneShotEndsAndReportsNotPlaying) {
    AudioSource* s = Spawn(SineClip(440, 0.25f));
    s->Play();
    EXPECT_GT(Peak(FrameAndListen(0.2f)), 0.1f);
    // 0.26 s has been rendered, just past the clip's 0.25 s, but no frame has run since, so the
    // source still counts as playing.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(Peak(FrameAndListen(0.2f, 0.1f)), 1e-4f);  // past its end
    Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(LoopbackTest, PlayWhilePlayingRestartsFromTheTop) {
    AudioSource* s = Spawn(SineClip(440, 3));
    s->Play();
    FrameAndListen(1);
    // The position is brought up to date by a frame, so one is needed after listening and before
    // reading time().
    Step();
    EXPECT_NEAR(s->time(), 1.06f, 0.02f);
    s->Play();
    Step();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.01f);
    Listen(0.5f);
    Step();
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
}

TEST_F(LoopbackTest, SetTimeSeeksAPlayingSound) {
    // Silent for its first second, then a tone: where it plays from is heard.
    auto clip = SineClip(440, 2);
    // The clip is mono, so kRate samples are exactly one second.
    std::fill(clip->samples.begin(), clip->samples.begin() + kRate, 0.0f);
    AudioSource* s = Spawn(clip);
    s->Play();
    EXPECT_LT(Peak(FrameAndListen(0.2f)), 1e-4f);
    s->SetTime(1.5f);
    EXPECT_GT(Peak(FrameAndListen(0.2f)), 0.1f);
    Step();
    // 1.5 s plus the 0.26 s rendered since the seek; the quiet 0.26 s before it no longer counts.
    EXPECT_NEAR(s->time(), 1.76f, 0.02f);
}

TEST_F(LoopbackTest, SourcesThatAreNotLiveAreSilent) {
    enum class Off { DisableSource, DeactivateObject, DeactivateParent };
    for (Off off : {Off::DisableSource, Off::DeactivateObject, Off::DeactivateParent}) {
        GameObject* parent = GameObject::Create("parent");
        auto* s = GameObject::Create("source", &parent->transform())->AddComponent<AudioSource>();
        s->clip = SineClip(440, 2);
        // Looping rules out the clip's own end as the cause of the silence.
        s->loop = true;
        s->Play();
        ASSERT_GT(Peak(FrameAndListen(0.1f)), 0.1f);
        if (off == Off::DisableSource) s->SetEnabled(false);
        if (off == Off::DeactivateObject) s->gameObject().SetActive(false);
        if (off == Off::DeactivateParent) parent->SetActive(false);
        EXPECT_LT(Peak(FrameAndListen(0.1f)), 1e-4f) << static_cast<int>(off);
        EXPECT_FALSE(s->isPlaying());
        // Playing a source that is not live does nothing either.
        s->Play();
        EXPECT_LT(Peak(FrameAndListen(0.1f)), 1e-4f) << static_cast<int>(off);
        EXPECT_FALSE(s->isPlaying());
        Destroy(parent);
        Step();
    }
}

TEST_F(LoopbackTest, PlayClipAtPointIsHeardThenItsObjectGoes) {
    AudioSource::PlayClipAtPoint(SineClip(440, 0.3f), {0, 0, 2}, 0.5f);
    GameObject* found = engine.FindObject(AudioSource::kOneShotName);
    ASSERT_NE(found, nullptr);
    // A weak handle lets the test see the object go without keeping it alive.
    Weak<GameObject> temporary(found);
    EXPECT_GT(Peak(FrameAndListen(0.2f)), 0.05f);
    // The first listen covered 0.26 s of the 0.3 s clip; this one carries it past the end, and the
    // frames after it let the object be removed.
    Listen(0.2f);
    Step(3);
    EXPECT_FALSE(temporary);
    EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(LoopbackTest, StereoClipsPlayAsRecorded) {
    auto clip = SineClip(440, 1, 0.5f, 2);
    // Samples alternate left and right, so the odd indices are the right channel.
    for (size_t i = 1; i < clip->samples.size(); i += 2) clip->samples[i] = 0;  // right silent
    AudioSource* s = Spawn(clip);
    s->Play();
    Step();
    const std::vector<float> mixed = Listen(0.5f);
    EXPECT_NEAR(Peak(Channel(mixed, 0)), 0.5f, 0.01f);
    EXPECT_LT(Peak(Channel(mixed, 1)), 1e-4f);
}

}  // namespace
}  // namespace engine::audio_test
