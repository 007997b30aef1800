#include "engine/core/RenderSettings.h"

#include "engine/core/StaticReset.h"

namespace engine {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

// Each race scene fills the look in; the next process starts from the daylight defaults.
static StaticReset resetRenderSettings([] { RenderSettings::Reset(); });

}  // namespace engine
