/*
 * Loads the settings on construction; each setter then updates the field, the store and any writes
 * still waiting, in that order.
 */
#include "game/progress/Set.h"

#include "engine/input/Input.h"
#include "game/progress/PrefsStore.h"

int Set::DefaultControlType() {
    return engine::Input::hasAccelerometer() ? 0 : 1;
}

Set::Set() {
    mute = PrefsStore::GetBool(STR_MUTE, false);
    useMirrors = PrefsStore::GetBool(STR_MIRRORS, false);
    // With nothing stored and no accelerometer this gives 1; a stored 0 stays 0 on the same
    // device.
    controlType = PrefsStore::GetInt(STR_CONTROL, DefaultControlType());
    cameraPoint = PrefsStore::GetInt(STR_CAMERA, 0);
}

void Set::Mute(bool value) {
    mute = value;
    PrefsStore::SetBool(STR_MUTE, value);
    // SetBool has already stored the value; the flush also retries earlier writes the disk
    // refused.
    PrefsStore::Flush();
}

void Set::UseMirrors(bool value) {
    useMirrors = value;
    PrefsStore::SetBool(STR_MIRRORS, value);
    PrefsStore::Flush();
}

void Set::ControlType(int value) {
    controlType = value;
    PrefsStore::SetInt(STR_CONTROL, value);
    PrefsStore::Flush();
}

void Set::CameraPoint(int value) {
    cameraPoint = value;
    PrefsStore::SetInt(STR_CAMERA, value);
    PrefsStore::Flush();
}
