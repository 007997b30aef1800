#pragma once
// The scene's sound service: background music on one looping source, and every named effect either
// on the one-shot source (a new effect cuts off the previous one) or once at a world position on a
// temporary source (those overlap freely).
//
// Contract:
// - `Instance` is this scene's service from its creation until it is destroyed with its scene.
// - `mute` is a copy of the sound setting taken at creation; later changes of the setting silence
//   the registered sources (SetManager) but do not change this copy, so music and effects follow
//   the copy until the scene is loaded again. Players rely on that: it is kept.
// - A name that does not resolve to a clip plays nothing (the music keeps its clip). The resource
//   cache logs the path error, "路径存在错误" with the path, once per path.

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

class SoundManager : public engine::Behaviour {
public:
    static inline SoundManager* Instance = nullptr;
    static constexpr const char* kDefaultResDir = "Audio/";

    bool mute = false;                                 // the sound setting as it was at creation
    engine::AudioSource* btnAudioSource = nullptr;     // one-shot effects and clicks; volume 1
    engine::AudioSource* musicAudioCSource = nullptr;  // looping music
    std::string ResDir = kDefaultResDir;               // resource folder put in front of clip names

    // Effects.
    void PlayAudio(std::string_view name);
    void PlayAudio(std::string_view name, const engine::Vector3& pos);

    // Music.
    void PlayBGM(std::string_view name);
    void PlayBGM();
    void StopBGM();
    bool isBGMPlaying() const;
    float BGMVolume() const;
    void BGMVolume(float value);

    // The copied sound setting; muting also stops the music.
    bool Mute() const { return mute; }
    void Mute(bool value);

    void Awake() override;
    void OnDestroy() override;

private:
    // The clip at ResDir + name, or null (the resource cache has logged why).
    std::shared_ptr<engine::AudioClip> LoadClip(std::string_view name) const;
};
