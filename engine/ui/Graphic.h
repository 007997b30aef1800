#pragma once
// Base of every widget that draws: a colour, and whether it takes pointer hits.
//
// Contract:
// - A graphic takes hits when it is live (its object active in the hierarchy), `enabled`, and
//   `raycastTarget`, and its object has a RectTransform under a canvas. Colour, alpha included, has
//   no say: a fully transparent graphic still blocks what is under it.
// - A graphic whose object has no RectTransform has no rect: it is never hit, and the first hit test
//   that meets it logs one "ui" warning.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::white();  // tint, 0..1 per channel
    bool raycastTarget = true;     // false: hits pass through to what is under it
    bool enabled = true;           // false: neither drawn nor hit

    // Live in the world (the object is active in the hierarchy and the component not destroyed).
    bool isLive() const { return live; }
    // Takes pointer hits, given a rect to take them in.
    bool TakesHits() const { return live && enabled && raycastTarget; }

    // Graphics live in the world, in no particular order (hit tests and drawing walk the tree).
    static const std::vector<Graphic*>& liveGraphics();

    ~Graphic() override;

protected:
    void OnComponentActivated() override;
    void OnComponentDeactivated() override;

private:
    friend class EventSystem;

    bool live = false;
    bool missingRectReported = false;  // the no-RectTransform warning was logged
};

}  // namespace engine
