#pragma once
// A sound as mono or stereo float samples, synthesised or loaded by the content.

#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    using Asset::Asset;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1

    float length() const {
        return samples.empty() ? 0.0f
                               : static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate);
    }
};

}  // namespace engine
