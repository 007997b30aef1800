#pragma once
// The system behind engine::GUI (engine/ui/GUI.h): runs the OnGUI pass once a frame, keeps the
// pass's press areas and the pointer presses they took, and turns the pass's pictures into a draw
// list with images of its own for the renderer's immediate layer.
//
// Contract:
// - Add it after the EventSystem and before the RenderSystem: the pass runs in the render phase
//   (OnRender), so the renderer, later in the same phase, draws this frame's pass. Added after the
//   renderer it still works, a frame late (said once in the log).
// - Pointer input: the EventSystem hands every input to TakePointer first; with no EventSystem this
//   system drains the engine's input queue itself in the input phase. A Down inside a press area of
//   the last pass is taken, with that pointer's Moves and its Up; a taken press completes at its Up
//   and is offered to the next pass's Buttons, then dropped.
// - Pictures: each picture drawn in a pass holds one image slot ("immediate:<n>" keys); a picture
//   not drawn in a pass gives its slot back, and a slot's version only grows, so the renderer never
//   shows a stale upload. Slots are few: as many as pictures drawn at once.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/InputQueue.h"
#include "engine/core/Picture.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class ImmediateGui : public EngineSystem, public UiImageSource {
public:
    static ImmediateGui* Instance;  // the newest live one, or null

    ImmediateGui();
    ~ImmediateGui() override;
    ImmediateGui(const ImmediateGui&) = delete;
    ImmediateGui& operator=(const ImmediateGui&) = delete;

    // The frame.
    void OnInput() override;   // drains the queue only when there is no EventSystem
    void OnRender() override;  // the pass

    // Pointer input, in window pixels: true when the immediate layer takes this input.
    bool TakePointer(const PointerInput& in);
    // Whether a press area of the last pass holds the point (a press there would be taken).
    bool AreaAt(const Vector2& pixels) const;

    // Drawing.
    // Appends the last pass's quads to `list` (the renderer's immediate layer filler).
    void Fill(UiDrawList& list);
    // UiImageSource: the picture behind an "immediate:<n>" key of the last pass, or null.
    const UiImage* Find(const std::string& key) override;

    // Reading back (tests, tools).
    const UiDrawList& drawList() const { return list; }
    int imageCount() const { return static_cast<int>(cache.size()); }
    int pressAreaCount() const { return static_cast<int>(areas.size()); }
    bool inPass() const { return passing; }

    // The pass's calls, through engine::GUI.
    void DrawTexture(const Rect& screenPixels, const Picture& picture);
    bool Button(const Rect& screenPixels);

private:
    struct Held {  // a taken press, while down
        int pointerId = 0;
        Vector2 down;
    };
    struct Press {  // a taken press that came up since the last pass
        Vector2 down, up;
        bool claimed = false;
    };
    struct Cached {  // what a slot holds a copy of
        int slot = 0;
        std::uint64_t version = 0;
        const std::uint8_t* data = nullptr;
        size_t size = 0;
        int width = 0, height = 0;
        bool used = false;  // drawn in the current pass
    };

    void RunPass();
    int TakeSlot();
    const std::string& KeyOf(int slot);

    std::vector<Rect> areas;      // press areas of the last pass
    std::vector<Rect> nextAreas;  // being asked for in this pass
    std::vector<Held> held;
    std::vector<Press> completed;
    UiDrawList list;
    std::unordered_map<const Picture*, Cached> cache;
    std::vector<std::unique_ptr<UiImage>> slots;
    std::vector<std::string> slotKeys;
    std::vector<int> freeSlots;
    bool passing = false;
    int passFrame = -1;  // the engine frame of the last pass
};

}  // namespace engine
