/*
 * Plays clips by name through two audio sources created with the object, fetching each through the
 * resource manager under `ResDir`. The `mute` flag gates every start of a sound, while the music
 * source keeps its clip when silenced by `Mute`, so it can be started again. Its setup must read
 * the setting before starting the music, since that flag decides whether the clip is merely loaded
 * or also played.
 */
#include "game/vehicle/SoundManager.h"

#include <string>

#include "game/core/ResManager.h"
#include "game/progress/SetManager.h"
#include "game/vehicle/MusicName.h"

void SoundManager::Awake() {
    // Everything is set up at creation rather than before the first frame, so that a race set-up
    // stopping the music before its first frame always comes after the music was started.
    Instance = this;
    musicAudioCSource = gameObject().AddComponent<engine::AudioSource>();
    btnAudioSource = gameObject().AddComponent<engine::AudioSource>();
    musicAudioCSource->loop = true;
    btnAudioSource->loop = false;
    btnAudioSource->volume = 1;
    SetManager& settings = SetManager::Get();
    settings.audioList.emplace_back(btnAudioSource);
    settings.audioList.emplace_back(musicAudioCSource);
    mute = settings.SoundMute();
    if (mute) StopBGM();
    // Runs even when muted: the clip is then assigned but not started, which lets a later unmute
    // followed by `PlayBGM()` find something to play.
    PlayBGM(MusicName::BGMName);
}

void SoundManager::OnDestroy() {
    // The check keeps a newer service registered if it took over `Instance` before this one was
    // destroyed.
    if (Instance == this) Instance = nullptr;
}

std::shared_ptr<engine::AudioClip> SoundManager::LoadClip(std::string_view name) const {
    return ResManager::Get().LoadAsset<engine::AudioClip>(ResDir + std::string(name));
}

// ---------------------------------------------------------------------------------------------
// Effects

void SoundManager::PlayAudio(std::string_view name) {
    if (mute || !btnAudioSource) return;
    std::shared_ptr<engine::AudioClip> clip = LoadClip(name);
    if (!clip) return;
    // Reached only with a valid clip, so an unknown name leaves the previous effect playing.
    btnAudioSource->clip = std::move(clip);
    btnAudioSource->Play();
}

void SoundManager::PlayAudio(std::string_view name, const engine::Vector3& pos) {
    if (mute) return;
    std::shared_ptr<engine::AudioClip> clip = LoadClip(name);
    if (!clip) return;
    engine::AudioSource::PlayClipAtPoint(std::move(clip), pos);
}

// ---------------------------------------------------------------------------------------------
// Music

void SoundManager::PlayBGM(std::string_view name) {
    if (!musicAudioCSource) return;
    if (std::shared_ptr<engine::AudioClip> clip = LoadClip(name)) musicAudioCSource->clip = std::move(clip);
    if (!mute) musicAudioCSource->Play();
}

// Resumes whatever clip is held. After StopBGM there is none, so this does nothing until a named
// call loads one.
void SoundManager::PlayBGM() {
    if (!musicAudioCSource || !musicAudioCSource->clip) return;
    if (mute)
        musicAudioCSource->Stop();
    else
        musicAudioCSource->Play();
}

void SoundManager::StopBGM() {
    if (!musicAudioCSource) return;
    musicAudioCSource->clip.reset();
    musicAudioCSource->Stop();
}

bool SoundManager::isBGMPlaying() const {
    return musicAudioCSource && musicAudioCSource->isPlaying();
}

float SoundManager::BGMVolume() const {
    return musicAudioCSource ? musicAudioCSource->volume : 0.0f;
}

void SoundManager::BGMVolume(float value) {
    if (musicAudioCSource) musicAudioCSource->volume = value;
}

// Unmuting does not restart the music; the caller has to follow with `PlayBGM()`. An effect
// already sounding is not stopped by muting.
void SoundManager::Mute(bool value) {
    mute = value;
    if (value && musicAudioCSource) musicAudioCSource->Stop();
}
