#pragma once
// The desktop's short notice at the bottom of the window: what became of a link the game asked the
// host to open (on a phone the store or the browser coming up is the answer; here the browser may
// open behind the window, or not at all). One line on a dark band, shown for `shownSeconds` and
// faded out over `fadeSeconds`, then gone; a newer notice replaces the one showing.
//
// Its clock is real time (unscaled), because the screens that ask for links freeze the game's time:
// the game's own message window stands still there, this one does not. It never takes a press, so
// the buttons under it stay usable. Built at run time in the active scene, which owns it.
// Main thread only.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace platform {

class HostNotice : public engine::Behaviour {
public:
    static constexpr const char* kName = "HostNotice";  // the band's object; its text is "txtHostNotice"
    static constexpr int kSortOrder = 31;               // over everything, the game's messages (30) included
    static constexpr std::size_t kMaxChars = 96;        // longer lines are cut with "..."

    float shownSeconds = 3.0f;  // real seconds at full strength
    float fadeSeconds = 0.4f;   // real seconds of the fade that follows
    engine::Image* band = nullptr;
    engine::Text* txt = nullptr;

    // Shows `text` (cut to kMaxChars) in a new notice, closing the one showing; null without a world.
    static HostNotice* Show(const std::string& text);
    // The notice showing, or null (also once its scene is gone).
    static HostNotice* Current();
    static void Close();

    void Update() override;

private:
    float age = 0;  // real seconds since it was shown
};

}  // namespace platform
