/*
 * Records playback requests in plain fields for the AudioSystem to act on, and removes the
 * temporary objects of one-shot sounds. Sources register themselves on construction and leave the
 * registry on destruction.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

std::vector<AudioSource*>& AudioSource::Registry() {
    static std::vector<AudioSource*> all;
    return all;
}

AudioSource::AudioSource() {
    Registry().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(Registry(), this);
}

void AudioSource::Play() {
    playing = true;
    position = 0;
    ++playRequests;
}

void AudioSource::Awake() {
    // A source without a clip at this point stays silent until Play is called.
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    // Without a system nothing would ever end the sound, and the temporary object would stay forever.
    if (oneShot && !destroying() && (!playing || !AudioSystem::Instance)) Destroy(&gameObject());
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume) {
    if (!clip) return;
    GameObject* go = GameObject::Create(kOneShotName);
    go->transform().SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->volume = volume;
    source->spatial = true;
    source->oneShot = true;
    // Update destroys a one-shot that isn't playing, and `playing` starts false, so this must come
    // before the first Update.
    source->Play();
}

}  // namespace engine
