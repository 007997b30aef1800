#pragma once
// The store's own modal panel, "Buy <product> for <price>?" with BUY, CANCEL and ASK LATER, on a
// canvas of its own above the game's screens (below the game's message window, so what the game
// says about the answer reads over it). A full-screen dim under the panel takes every press, so
// nothing behind the dialog can be pressed while it is open.
//
// Built at run time in the active scene and destroyed with it; the buttons are named so a script
// or a test presses them through engine::UiDriver.

#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace platform {

enum class DialogAnswer;

class PurchaseDialog {
public:
    static constexpr int kSortOrder = 25;  // above the garage's popups (10), under its messages (30)

    // Builds the dialog, hidden; each press calls `onAnswer` once with the button's answer.
    explicit PurchaseDialog(std::function<void(DialogAnswer)> onAnswer);
    ~PurchaseDialog();
    PurchaseDialog(const PurchaseDialog&) = delete;
    PurchaseDialog& operator=(const PurchaseDialog&) = delete;

    void Show(const std::string& title, const std::string& price);
    void Hide();
    bool visible() const;
    std::string question() const;

private:
    // The scene may free these first (an unload frees every object): held weakly.
    engine::Weak<engine::GameObject> root;
    engine::Weak<engine::Text> text;
};

}  // namespace platform
