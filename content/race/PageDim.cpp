/*
 * Counts unscaled time from each enabling and writes the matching alpha into the shade every
 * frame.
 */
#include "content/race/PageDim.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace content {

float PageDim::Alpha(float seconds, bool crash) {
    if (!crash) return kShade;
    // At 0.1 s this gives 0.3 * 0.25 = 0.075; from 0.4 s on the clamp holds it at 0.3.
    return kCrashShade * std::clamp(seconds / kFadeSeconds, 0.0f, 1.0f);
}

void PageDim::OnEnable() {
    shown = 0;
    Apply();
}

void PageDim::LateUpdate() {
    shown += engine::Time::unscaledDeltaTime();
    Apply();
}

void PageDim::Apply() {
    if (!dim) return;
    dim->color.a = Alpha(shown, crashPage && crashPage->activeSelf());
}

}  // namespace content
