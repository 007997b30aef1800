/*
 * Runs the OnGUI pass and carries presses and pictures across it. Pointer input arriving between
 * passes is tested against the areas of the finished pass; a press that comes up waits in
 * `completed` until a Button of the next pass claims it. DrawTexture copies pixels into numbered
 * slots and records quads that name them by key. The renderer's side then takes the quads through
 * Fill and resolves their keys through Find, so both must see the state the pass left behind.
 */
#include "engine/ui/ImmediateGui.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"

namespace engine {

ImmediateGui* ImmediateGui::Instance = nullptr;

namespace {
constexpr std::string_view kKeyPrefix = "immediate:";
}

ImmediateGui::ImmediateGui() {
    if (Instance)
        Log::Warning("ui", "a second immediate layer was created; the newest one is ImmediateGui::Instance");
    Instance = this;
}

ImmediateGui::~ImmediateGui() {
    // An older layer destroyed after a newer one was made must not clear the newer one's pointer.
    if (Instance == this) Instance = nullptr;
}

// The frame ---------------------------------------------------------------------------------------

void ImmediateGui::OnInput() {
    if (EventSystem::Instance) return;  // it hands each input to TakePointer
    std::vector<PointerInput> batch;
    // Swapping empties the engine's queue in one step, so no input is handled twice.
    batch.swap(Engine::Get().input.pointer);
    for (const PointerInput& in : batch) TakePointer(in);  // nothing else would read the rest
}

void ImmediateGui::OnRender() {
    RunPass();
}

void ImmediateGui::RunPass() {
    Engine& engine = Engine::Get();
    passFrame = engine.time.frameCount;
    list.Clear();
    nextAreas.clear();
    // Start of a mark and sweep: DrawTexture sets `used` again, and the loop after the pass frees
    // what stayed unmarked.
    for (auto& [picture, cached] : cache) cached.used = false;

    // OnGUI may create objects: the order grows at its end and is read by index.
    passing = true;
    const std::vector<Behaviour*>& order = engine.behaviourOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        Behaviour* b = order[i];
        if (b->isActiveAndEnabled() && b->isStarted()) b->OnGUI();
    }
    passing = false;

    // Swapped only after every OnGUI has run, so AreaAt keeps answering from a complete set during
    // the pass.
    areas.swap(nextAreas);
    completed.clear();  // a press no Button claimed this pass is gone, as in any immediate layer
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        UiImage& image = *slots[static_cast<size_t>(it->second.slot)];
        // Swapping with a temporary releases the pixel memory, which clear() would keep. The zero
        // width makes Find return null for the slot, and the image's version stays as it is so
        // that the next picture put here gets a higher one.
        std::vector<std::uint8_t>().swap(image.rgba);
        image.width = image.height = 0;
        freeSlots.push_back(it->second.slot);
        it = cache.erase(it);
    }
}

// Pointer input -----------------------------------------------------------------------------------

bool ImmediateGui::AreaAt(const Vector2& pixels) const {
    return std::any_of(areas.begin(), areas.end(), [&](const Rect& r) { return r.Contains(pixels); });
}

// Only Down looks at the areas. Move and Up go by pointer id, so a drag that leaves the area, or
// an area that vanishes meanwhile, still belongs to this layer until the Up.
bool ImmediateGui::TakePointer(const PointerInput& in) {
    const Vector2 p{in.x, in.y};
    auto mine =
        std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.pointerId == in.pointerId; });
    switch (in.kind) {
        case PointerInput::Kind::Down:
            if (mine != held.end()) held.erase(mine);  // a second Down: the old press is dropped
            if (!AreaAt(p)) return false;
            held.push_back({in.pointerId, p});
            return true;
        case PointerInput::Kind::Move:
            return mine != held.end();
        case PointerInput::Kind::Up:
            if (mine == held.end()) return false;
            // The down point is copied before the erase, which invalidates `mine`.
            completed.push_back({mine->down, p, false});
            held.erase(mine);
            return true;
    }
    return false;
}

// The pass's calls --------------------------------------------------------------------------------

bool ImmediateGui::Button(const Rect& r) {
    if (r.width <= 0 || r.height <= 0) return false;
    nextAreas.push_back(r);
    bool pressed = false;
    // Claiming depends on the down point alone, the result on the up point too. With r = {20, 10,
    // 96, 96}, a press down at (30, 20) and up at (200, 20) is claimed but returns false, since x
    // must stay below 116; an overlapping Button called later cannot get it either.
    for (Press& press : completed) {
        if (press.claimed || !r.Contains(press.down)) continue;
        press.claimed = true;
        pressed = pressed || r.Contains(press.up);
    }
    return pressed;
}

void ImmediateGui::DrawTexture(const Rect& r, const Picture& picture) {
    if (!picture.valid()) {
        Log::Once(LogLevel::Warning, "ui",
                  "GUI.DrawTexture: picture \"" + picture.name + "\" of " + std::to_string(picture.width) +
                      "x" + std::to_string(picture.height) + " has no valid pixels; not drawn");
        return;
    }
    // Keyed by address, so a picture drawn several times in a pass shares one slot and is copied
    // at most once while unchanged.
    auto [it, added] = cache.try_emplace(&picture);
    Cached& c = it->second;
    if (added) c.slot = TakeSlot();
    // The buffer address and sizes catch replaced pixels even when the version is equal. Bytes
    // edited in place change none of these, so they show only once the picture's version changes.
    if (added || c.version != picture.version || c.data != picture.rgba.data() ||
        c.size != picture.rgba.size() || c.width != picture.width || c.height != picture.height) {
        UiImage& image = *slots[static_cast<size_t>(c.slot)];
        image.width = picture.width;
        image.height = picture.height;
        image.rgba = picture.rgba;
        // The slot counts its own versions, because two pictures using it in turn may carry the
        // same number.
        ++image.version;
        c.version = picture.version;
        c.data = picture.rgba.data();
        c.size = picture.rgba.size();
        c.width = picture.width;
        c.height = picture.height;
    }
    c.used = true;
    const Color white = Color::white();
    list.AddQuad({r.x, r.y, 0, 0, white}, {r.xMax(), r.y, 1, 0, white}, {r.xMax(), r.yMax(), 1, 1, white},
                 {r.x, r.yMax(), 0, 1, white}, KeyOf(c.slot));
}

// Reuses the most recently freed slot before growing. Slots are never removed, so an index and its
// key keep matching.
int ImmediateGui::TakeSlot() {
    if (!freeSlots.empty()) {
        const int slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    slots.push_back(std::make_unique<UiImage>());
    slotKeys.push_back(std::string(kKeyPrefix) + std::to_string(slots.size() - 1));
    return static_cast<int>(slots.size() - 1);
}

const std::string& ImmediateGui::KeyOf(int slot) {
    return slotKeys[static_cast<size_t>(slot)];
}

// Drawing -----------------------------------------------------------------------------------------

void ImmediateGui::Fill(UiDrawList& out) {
    if (passFrame != Engine::Get().time.frameCount)
        Log::Once(LogLevel::Warning, "ui",
                  "the immediate layer was drawn before its pass: add ImmediateGui before the RenderSystem");
    // Indices and commands are relative to `list`, so they shift by what `out` already holds. With
    // 8 vertices and 12 indices there, index 2 becomes 10 and a firstIndex of 0 becomes 12.
    // Commands are copied, leaving `list` intact for another call.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
    out.vertices.insert(out.vertices.end(), list.vertices.begin(), list.vertices.end());
    for (std::uint32_t i : list.indices) out.indices.push_back(base + i);
    for (UiDrawCommand c : list.commands) {
        c.firstIndex += firstIndex;
        out.commands.push_back(std::move(c));
    }
}

const UiImage* ImmediateGui::Find(const std::string& key) {
    if (key.compare(0, kKeyPrefix.size(), kKeyPrefix) != 0) return nullptr;
    int slot = -1;
    const char* first = key.data() + kKeyPrefix.size();
    const auto [end, ec] = std::from_chars(first, key.data() + key.size(), slot);
    // The number must fill the rest of the key: "immediate:3x" stops early and "immediate:" has no
    // digits, so both give null, as does a negative or too large slot.
    if (ec != std::errc() || end != key.data() + key.size() || slot < 0 ||
        slot >= static_cast<int>(slots.size()))
        return nullptr;
    const UiImage* image = slots[static_cast<size_t>(slot)].get();
    return image->width > 0 ? image : nullptr;
}

// engine::GUI -------------------------------------------------------------------------------------

namespace {
// Shared gate of the static calls: returns the layer only while its pass runs, otherwise null,
// which makes DrawTexture do nothing and Button return false.
ImmediateGui* PassOrSay(const char* call) {
    ImmediateGui* gui = ImmediateGui::Instance;
    if (gui && gui->inPass()) return gui;
    Log::Once(LogLevel::Warning, "ui",
              std::string("GUI.") + call + " called outside the OnGUI pass; ignored");
    return nullptr;
}
}  // namespace

void GUI::DrawTexture(Rect screenPixels, const Picture& picture) {
    if (ImmediateGui* gui = PassOrSay("DrawTexture")) gui->DrawTexture(screenPixels, picture);
}

bool GUI::Button(Rect screenPixels) {
    ImmediateGui* gui = PassOrSay("Button");
    return gui && gui->Button(screenPixels);
}

bool GUI::inPass() {
    return ImmediateGui::Instance && ImmediateGui::Instance->inPass();
}

}  // namespace engine
