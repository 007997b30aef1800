#pragma once
// The desktop's clipboard, as far as code outside the window layer may reach it. The window layer
// (engine/render/Window) installs the writer while a window is open; with none installed (headless
// runs, tests) nothing is copied and SetText answers false.
// Main thread only.

#include <functional>
#include <string>

namespace engine {

class Clipboard {
public:
    // Puts `text` on the clipboard; true when the window system took it.
    using Writer = std::function<bool(const std::string& text)>;

    // The window layer's hook; an empty writer removes it.
    static void Install(Writer writer);
    static bool available();
    static bool SetText(const std::string& text);
};

}  // namespace engine
