#pragma once
// A sound as float samples, synthesised or loaded by the content. Its samples are read by the audio
// back end on the clip's first play; edits after that are not heard.

#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    using Asset::Asset;
    int sampleRate = 44100;      // Hz
    int channels = 1;            // 1 mono, 2 stereo (others are refused by the back end)
    std::vector<float> samples;  // interleaved frames, -1..1

    // Seconds; 0 for an empty or malformed clip.
    float length() const {
        if (samples.empty() || channels <= 0 || sampleRate <= 0) return 0.0f;
        return static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate);
    }
};

}  // namespace engine
