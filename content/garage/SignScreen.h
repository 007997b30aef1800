#pragma once
// The daily sign-in panel of the garage scene: four day cards (claimed, due, locked), the claim
// button, the countdown to the next gift and the close button, wired to a Sign under the root "Sign".

namespace engine {
class GameObject;
}

namespace content {

// Builds the panel on `canvas` (a pop-up canvas over the garage); it starts hidden.
void BuildSignScreen(engine::GameObject& canvas);

}  // namespace content
