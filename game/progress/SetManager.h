#pragma once
// The settings and the two run-time registries they act on: the sound sources the mute switch
// silences and the mirror objects the mirror switch shows. Both registries hold their entries
// weakly: a source or mirror destroyed with its scene is skipped, never touched.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/progress/Set.h"

class SetManager {
public:
    static SetManager* Instance;
    // The live manager. Start-up creates it before any scene runs, so a missing one is a programmer
    // error (asserted), never a state to handle. Tests may set `Instance` to one of their own.
    static SetManager& Get() {
        CD_ASSERT(Instance, "SetManager is not created: the start scene's GameContext creates it");
        return *Instance;
    }

    SetManager();
    ~SetManager();
    SetManager(const SetManager&) = delete;
    SetManager& operator=(const SetManager&) = delete;

    Set set;
    std::vector<engine::Weak<engine::AudioSource>> audioList;  // only grows
    std::vector<engine::Weak<engine::GameObject>> mirrorList;  // emptied at the start of every race

    bool SoundMute() const { return set.mute; }
    // Stores the flag and applies it to every registered source.
    void SoundMute(bool value);
    void SetMetu(bool b);

    bool UseMirrors() const { return set.useMirrors; }
    // Stores the choice only; `SetUseMirrors` is what shows or hides the mirrors.
    void UseMirrors(bool value) { set.UseMirrors(value); }
    void SetUseMirrors(bool b);

    int ControlType() const { return set.controlType; }
    void ControlType(int value) { set.ControlType(value); }
    int CameraType() const { return set.cameraPoint; }
    void CameraType(int value) { set.CameraPoint(value); }
};
