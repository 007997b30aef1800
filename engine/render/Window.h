#pragma once
// The game's SDL2 window and its OpenGL ES 3.0 context (through libepoxy).
//
// Contract:
// - One window per process; it must outlive every RenderSystem drawing into it.
// - `Open` never falls back silently. Unless SDL_VIDEODRIVER names a driver, the window goes to the
//   window system the environment names (DISPLAY: X11, WAYLAND_DISPLAY: Wayland) or nowhere: a display
//   that cannot be opened is a null window with `noDisplay` set, never SDL's offscreen driver drawing
//   for nobody. With SDL_VIDEODRIVER=offscreen the same context exists without a display (tests,
//   screenshots).
// - The drawable size is kept current in engine::Screen (when an engine exists) by `Resized`, which
//   the window events call on every size change.
// - Vsync is asked for when wanted; a driver that refuses it is logged once and ignored.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

// Frames counted by the window's swaps: `current` is the one being built; every frame numbered
// below `done` has been drawn to the end, so whatever it read may be written over.
struct FrameClock {
    std::uint64_t current = 0;
    std::uint64_t done = 0;
};

class Window {
public:
    struct Options {
        std::string title = "Car Drive";
        int width = 1280;  // pixels
        int height = 720;  // pixels
        bool fullscreen = false;
        bool vsync = true;
        bool resizable = true;
        // GL on a driver thread of its own where the driver offers one (Mesa) and cores allow.
        bool driverThread = true;
    };

    // Opens the window and its context and makes the context current; null and `error` (one line) on
    // failure, with `*noDisplay` set when the failure is that there is no display to open it on.
    static std::unique_ptr<Window> Open(const Options& options, std::string& error,
                                        bool* noDisplay = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size, in drawable pixels.
    int width() const { return drawableWidth; }
    int height() const { return drawableHeight; }
    // Re-reads the drawable size and passes it to engine::Screen.
    void Resized();
    // Asks the window for a new size (tests; the player resizes with the mouse).
    void SetSize(int w, int h);

    // Presentation.
    void SwapBuffers();
    const FrameClock& frames() const { return clock; }
    bool vsync() const { return vsyncOn; }
    bool fullscreen() const { return fullscreenOn; }
    void SetFullscreen(bool value);
    void ToggleFullscreen() { SetFullscreen(!fullscreenOn); }

    // Reading the picture back: the current draw buffer as RGBA bytes, rows top first.
    std::vector<std::uint8_t> ReadPixels() const;
    // Writes ReadPixels() to `path` in the format its extension names (see PictureFormat.h); false
    // (and one "render" log line) when it cannot, a name with any other extension included.
    bool SavePicture(const std::string& path) const;
    // Writes ReadPixels() as a PNG file, whatever the name; false (and one "render" log line) when it
    // cannot.
    bool SavePng(const std::string& path) const;
    // Write any RGBA picture (rows top first). JPEG drops the alpha channel; `quality` is 1..100.
    static bool WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba);
    static bool WriteJpeg(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba,
                          int quality = 92);

    SDL_Window* handle() const { return window; }
    // "OpenGL ES 3.2 Mesa ..." (for the log and tests).
    std::string glVersion() const;

private:
    Window() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;     // SDL_GLContext
    void* frameFence = nullptr;  // GLsync after the last frame shown
    FrameClock clock;
    int drawableWidth = 0;
    int drawableHeight = 0;
    bool vsyncOn = false;
    bool fullscreenOn = false;
};

}  // namespace engine
