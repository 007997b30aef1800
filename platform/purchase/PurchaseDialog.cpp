/*
 * Builds the store's question window once, in the constructor, and keeps it hidden between
 * purchases. Show writes the question and activates the canvas, Hide deactivates it, and each
 * button passes its own answer to the one callback given at construction. A press does not hide
 * the window by itself; that takes a call to Hide. The canvas and the question label can disappear
 * before this object does, so every later use checks them first.
 */
#include "platform/purchase/PurchaseDialog.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/purchase/PurchaseStore.h"

namespace platform {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

GameObject* Placed(GameObject& parent, const char* name, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return go;
}

engine::Text* Label(GameObject& parent, const char* name, Vector2 position, Vector2 size,
                    const std::string& text, int fontSize, bool bold) {
    auto* label = Placed(parent, name, position, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = bold;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // The caption covers the whole button, so it must let presses through to the face beneath.
    label->raycastTarget = false;
    return label;
}

engine::Button* Press(GameObject& parent, const char* name, Vector2 position, const char* caption,
                      Color color) {
    const Vector2 size{170, 64};
    GameObject* go = Placed(parent, name, position, size);
    auto* face = go->AddComponent<engine::Image>();
    face->color = color;
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = face;
    Label(*go, "Label", {0, 0}, size, caption, 26, true);
    return button;
}

}  // namespace

// The callback must not be empty: the buttons call it unchecked, and an empty std::function
// throws.
PurchaseDialog::PurchaseDialog(std::function<void(DialogAnswer)> onAnswer) {
    GameObject* canvas = GameObject::Create("PurchaseDialogCanvas");
    canvas->AddComponent<engine::Canvas>()->sortOrder = kSortOrder;
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    root = canvas;

    // This full-screen layer, not the canvas, carries the dialog's public name. It darkens what
    // lies beneath to 40 percent of its brightness.
    GameObject* dim = GameObject::Create(PurchaseStore::kDialogName, &canvas->transform());
    dim->AddComponent<engine::RectTransform>()->Stretch();
    dim->AddComponent<engine::Image>()->color = Color(0, 0, 0, 0.6f);

    GameObject* panel = Placed(*dim, "StorePanel", {0, 0}, {640, 300});
    panel->AddComponent<engine::Image>()->color = Color(0.96f, 0.96f, 0.98f, 1);
    // Offsets are from the panel's centre: 128 plus half of the height 44 gives 150, exactly the
    // top edge of the 300-high panel.
    Placed(*panel, "StoreBand", {0, 128}, {640, 44})->AddComponent<engine::Image>()->color =
        Color(0.13f, 0.15f, 0.20f, 1);
    Label(*panel, "txtStoreName", {0, 128}, {600, 44}, "Store", 24, true);
    // Kept as a member because Show rewrites it; it stays blank until then.
    text = Label(*panel, "txtStoreQuestion", {0, 30}, {600, 110}, "", 30, true);
    text->color = Color(0.10f, 0.11f, 0.14f, 1);

    auto bind = [this, onAnswer](engine::Button* button, DialogAnswer answer) {
        // The listener holds copies of the callback and the answer, not a pointer to the dialog.
        button->onClick.AddListener([onAnswer, answer] { onAnswer(answer); });
    };
    // The buttons are 170 wide and 200 apart, which leaves gaps of 30 and puts the outer edges at
    // 285, inside the panel's half width of 320.
    bind(Press(*panel, PurchaseStore::kBuyButton, {-200, -90}, "BUY", Color(0.22f, 0.70f, 0.34f, 1)),
         DialogAnswer::Buy);
    bind(Press(*panel, PurchaseStore::kCancelButton, {0, -90}, "CANCEL", Color(0.55f, 0.57f, 0.62f, 1)),
         DialogAnswer::Cancel);
    bind(Press(*panel, PurchaseStore::kLaterButton, {200, -90}, "ASK LATER", Color(0.16f, 0.44f, 0.86f, 1)),
         DialogAnswer::Defer);
    canvas->SetActive(false);
}

PurchaseDialog::~PurchaseDialog() {
    // The canvas belongs to the scene; it goes with it, or now when the store goes first.
    if (GameObject* canvas = root.get()) engine::Destroy(canvas);
}

// A title of "65 Diamonds" and a price of "$0.99" read "Buy 65 Diamonds for $0.99?". Calling it
// while the window is open just replaces the question.
void PurchaseDialog::Show(const std::string& title, const std::string& price) {
    if (engine::Text* label = text.get()) label->text = "Buy " + title + " for " + price + "?";
    if (GameObject* canvas = root.get()) canvas->SetActive(true);
}

void PurchaseDialog::Hide() {
    if (GameObject* canvas = root.get()) canvas->SetActive(false);
}

// Reads the canvas's own active flag, and is false once the canvas is gone.
bool PurchaseDialog::visible() const {
    GameObject* canvas = root.get();
    return canvas && canvas->activeSelf();
}

// Hide leaves the text alone, so this still returns the last question afterwards; it is empty
// before the first Show or once the label is gone.
std::string PurchaseDialog::question() const {
    engine::Text* label = text.get();
    return label ? label->text : std::string();
}

}  // namespace platform
