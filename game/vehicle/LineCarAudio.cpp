/*
 * Awake configures and starts the looping source, then Update retunes its pitch each frame from
 * the car's revs and the offset `p`.
 */
#include "game/vehicle/LineCarAudio.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Random.h"
#include "game/progress/PrefsStore.h"
#include "game/progress/Set.h"
#include "game/vehicle/LineCarControl.h"

void LineCarAudio::Awake() {
    CD_WIRED(source, "LineCarAudio",
             "add an AudioSource to the car model and set it where the model is built");
    lineCarControl = gameObject().GetComponent<LineCarControl>();
    source->clip = m_AudioClip;
    source->volume = 1;
    source->loop = true;
    source->Play();
    // After Play, which rewinds: each car's loop starts at its own point so two engines never beat.
    source->SetTime(engine::Random::Range(0.0f, m_AudioClip ? m_AudioClip->length() : 0.0f));
    source->minDistance = 5;
    source->maxDistance = maxRolloffDistance;
    source->dopplerLevel = 0;
    // The mute setting is read once, here; a later change to the stored value does not reach this
    // source through this class.
    source->mute = PrefsStore::GetBool(Set::STR_MUTE);
}

void LineCarAudio::Update() {
    if (!lineCarControl) return;
    pitch = std::min(LineCarControl::ULerp(pitchMin, pitchMax, lineCarControl->Revs), pitchMax);
    // With default multipliers, a revs pitch of 2 adds 0.5 to `p`.
    source->pitch = p + highPitchMultiplier * (pitch * pitchMultiplier);
}

// Ends at full volume whatever the level was before the dip.
engine::Routine LineCarAudio::Chanage() {
    source->volume = 0.7f;
    co_await engine::WaitSeconds(0.3f);
    source->volume = 1;
}
