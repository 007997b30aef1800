/*
 * Clamps a fill fraction to 0..1 before storing it.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN compares false with everything, so a clamp built on comparisons could let it through.
    if (std::isnan(amount)) {
        Log::Warning("ui", "image \"" + gameObject().name + "\": fill amount NaN; using 0");
        fill = 0;
        return;
    }
    fill = Mathf::Clamp01(amount);
}

}  // namespace engine
