#pragma once
// What the garage screens' buttons share: the click sound a handler plays before it acts, the
// sibling-game pair (btnGame1, btnGame2) several screens carry, and the one way a screen tells the
// player something.

#include <string>

class ScreenButtons {
public:
    static constexpr const char* kSiblingOne = "com.korvane.siblingone";  // store page of btnGame1
    static constexpr const char* kSiblingTwo = "com.korvane.siblingtwo";  // store page of btnGame2

    // "click" on the scene's sound service; silent in a scene without one.
    static void Click();
    // The click, then the store page of sibling game 1 or 2; any other id only clicks.
    static void OpenSiblingGame(int id);
    // The text in the scene's message window, and one "ui" log line with it, so a log shows what
    // the player was told even when a later message replaced it at once.
    static void Say(const std::string& text);
};
