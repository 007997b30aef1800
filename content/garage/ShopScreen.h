#pragma once
// The shop's widgets in the garage scene, wired to ShopView: a full-screen page over the garage with
// the wallet and the closing buttons on its top bar, the normal page (diamond and gift tabs) and the
// special-offer page. Every widget hangs under the root "ShopView" and is named after its field, so a
// script presses "ShopView/btnShopItem2".

namespace engine {
class GameObject;
}

namespace content {

// Builds the shop on `canvas` (hidden until a caller opens it); `carPos` is the garage display's
// car mount, which the shop hides while it is open.
void BuildShopScreen(engine::GameObject& canvas, engine::GameObject& carPos);

}  // namespace content
