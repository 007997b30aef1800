#pragma once
// Base of every screen. Gives each screen class T one live instance (`T::Instance`), a root widget
// whose active flag is the screen's visibility, and the RegisterBtn family that binds a button's
// click to a callback with a bound argument.
//
// A screen overrides `Awake` (its creation hook), calls `PanelBase<T>::Awake()` first, then registers
// its handlers. Listeners accumulate: registering twice on one button runs both, first registered
// first. `Instance` is cleared when the screen is destroyed with its scene, so a screen of an
// unloaded scene is never reached.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

using RegisterNull = std::function<void()>;
using RegisterName = std::function<void(std::string btnName)>;
using RegisterNum = std::function<void(int num)>;
using RegisterBool = std::function<void(bool b)>;
using RegisterButton = std::function<void(engine::Button* btn)>;
using RegisterObj = std::function<void(engine::GameObject* go)>;

template <class T>
class PanelBase : public engine::Behaviour {
public:
    static inline T* Instance = nullptr;

    engine::GameObject* UIRoot = nullptr;  // set in the scene; the screen is visible when it is active

    void Awake() override { Instance = static_cast<T*>(this); }
    void OnDestroy() override {
        if (Instance == static_cast<T*>(this)) Instance = nullptr;
    }

    virtual void Show() {
        if (UIRoot) UIRoot->SetActive(true);
    }
    virtual void Hide() {
        if (UIRoot) UIRoot->SetActive(false);
    }
    bool IsShown() const { return UIRoot && UIRoot->activeSelf(); }

    // Click bindings; each adds one listener to `btn`.
    static void RegisterBtn(engine::Button* btn, RegisterNull callback) {
        btn->onClick.AddListener([callback = std::move(callback)] { callback(); });
    }
    static void RegisterBtn(engine::Button* btn, RegisterName callback) {
        // The name is read at click time: a button renamed after registration reports its new name.
        btn->onClick.AddListener([btn, callback = std::move(callback)] { callback(btn->gameObject().name); });
    }
    static void RegisterBtn(engine::Button* btn, RegisterNum callback, int num) {
        btn->onClick.AddListener([num, callback = std::move(callback)] { callback(num); });
    }
    static void RegisterBtn(engine::Button* btn, RegisterBool callback, bool b) {
        btn->onClick.AddListener([b, callback = std::move(callback)] { callback(b); });
    }
    static void RegisterBtn(engine::Button* btn, RegisterButton callback) {
        btn->onClick.AddListener([btn, callback = std::move(callback)] { callback(btn); });
    }
    static void RegisterBtn(engine::Button* btn, RegisterObj callback, engine::GameObject* go) {
        engine::Weak<engine::GameObject> target(go);
        btn->onClick.AddListener([target, callback = std::move(callback)] { callback(target.get()); });
    }
};
