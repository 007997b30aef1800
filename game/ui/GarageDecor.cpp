/*
 * Three small behaviours that share no state: one adds a turn each frame, one works out a texture
 * offset from the clock, and one rewrites a position until its timer runs out.
 */
#include "game/ui/GarageDecor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void CarContainerRotate::Update() {
    // Scaling by the frame time keeps the turn independent of frame rate: at speed 90, a 0.1 s
    // frame turns 9 degrees.
    transform().Rotate({0, speed * engine::Time::deltaTime(), 0});
}

void Parallax::Awake() {
    image = gameObject().GetComponent<engine::Image>();
    if (!image)
        engine::Log::Warning(
            "ui", "Parallax on \"" + gameObject().name + "\" has no Image to scroll; it does nothing");
}

// From the game clock, not summed frame by frame, so the backdrop never drifts from its start.
void Parallax::Update() {
    // With start 0 and speed 0.5, the offset is 1.5 after three seconds.
    offset.x = start + engine::Time::time() * speed;
    if (image) image->textureOffset = offset;
}

void TweenRight2Left::Start() {
    CurrTrans = &transform();
    CurrRect = gameObject().GetComponent<engine::RectTransform>();
    CurrPos = CurrRect ? engine::Vector3{CurrRect->anchoredPosition.x, CurrRect->anchoredPosition.y, 0}
                       : CurrTrans->localPosition;
}

void TweenRight2Left::Update() {
    if (IsComplete) return;
    tmpTime += engine::Time::deltaTime();
    // The frame that passes the limit ends the hold without writing the position again.
    if (tmpTime > kHoldSeconds) {
        IsComplete = true;
        return;
    }
    if (CurrRect)
        CurrRect->anchoredPosition = {CurrPos.x, CurrPos.y};
    else
        CurrTrans->localPosition = CurrPos;
}
