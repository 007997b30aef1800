// libFuzzer targets for picture decoding: downloaded promotion pictures and the cache reach it from
// the network. Built twice, as png_fuzz and jpeg_fuzz, each seeded with its own format; the decoder
// tells the formats apart by signature, so either target may wander into the other's decoder.
//
// A decoded picture is also rescaled (bilinear, then nearest) to a small size taken from the input,
// the way the promotion display treats what it loads. Nothing here may crash, leak, hang or trip a
// sanitizer; a picture that decodes must hold exactly width x height x 4 bytes within the limits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/image/Decode.h"
#include "engine/image/TextureScale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)quiet;

    // Two workers: the threaded path is fuzzed without paying for a thread per core each run.
    engine::image::TextureScale::processorCount = 2;
    // Smaller than the game's limits so the fuzzer spends its time on parsing, not on allocating.
    engine::image::DecodeLimits limits;
    limits.maxSide = 1024;
    limits.maxPixels = 1024u * 1024u;
    engine::Picture picture("fuzz", 0, 0);
    std::string error;
    if (!engine::image::Decode(std::span(data, size), picture, error, limits)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (!picture.valid() || picture.width > limits.maxSide || picture.height > limits.maxSide) std::abort();

    const int w = 1 + static_cast<int>(data[size - 1] % 48), h = 1 + static_cast<int>(data[size / 2] % 48);
    engine::image::TextureScale::Bilinear(picture, w, h);
    engine::image::TextureScale::Point(picture, h, w);
    if (!picture.valid() || picture.width != h || picture.height != w) std::abort();
    return 0;
}
