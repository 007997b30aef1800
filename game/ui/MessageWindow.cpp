/*
 * Shows a text by running one coroutine that scales the window up, waits, scales it down and
 * deactivates it. Init has to run first, since it publishes Instance and sets the hidden starting
 * state that ShowMessage builds on.
 */
#include "game/ui/MessageWindow.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

MessageWindow* MessageWindow::Instance = nullptr;
static engine::StaticReset resetMessageWindow([] { MessageWindow::Instance = nullptr; });

void MessageWindow::Awake() {
    CD_WIRED(txt, "MessageWindow", "set it to the pop-up's text where the message window is built");
}

void MessageWindow::Init() {
    Instance = this;
    gameObject().SetActive(false);
    transform().localScale = engine::Vector3::zero();
}

void MessageWindow::ShowMessage(const std::string& mes) {
    txt->text = mes;
    // A routine left running from the previous message would fight the new one over the scale and
    // switch the window off in the middle of it.
    StopCoroutine("Show");
    gameObject().SetActive(true);
    StartCoroutine(Show(), "Show");
}

engine::Routine MessageWindow::Show() {
    using engine::Vector3;
    // Each step eases from the current scale, so both phases ease out and land exactly on target.
    float t = 0;
    while (t < timeA) {
        t += engine::Time::deltaTime();
        transform().localScale = Vector3::Lerp(transform().localScale, Vector3::one(), t / timeA);
        co_await engine::WaitFrame();
    }
    co_await engine::WaitSeconds(wait);
    t = 0;
    while (t < timerV) {
        t += engine::Time::deltaTime();
        transform().localScale = Vector3::Lerp(transform().localScale, Vector3::zero(), t / timerV);
        co_await engine::WaitFrame();
    }
    gameObject().SetActive(false);
}

void MessageWindow::OnDestroy() {
    // Destroying an older window must not clear the pointer once another window has taken over as
    // Instance.
    if (Instance == this) Instance = nullptr;
}
