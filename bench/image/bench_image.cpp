// Cost of the threaded bilinear scaler on a promotion-sized job: a 2048 x 2048 picture down to
// 1280 x 720, and a 1280 x 720 one back up to 2048 x 2048, each timed alone and as a round trip.
//
// The picture is the PNG or JPEG named by CARDRIVE_SCALE_INPUT (bench/image/scale_vs_magick.sh hands
// over the one it gives ImageMagick), else a generated 2048 x 2048 pattern. Wall time is what counts
// (the work is spread over worker threads), so every benchmark uses real time.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/image/Decode.h"
#include "engine/image/TextureScale.h"

namespace {

using engine::image::TextureScale;

engine::Picture Source() {
    if (const char* path = std::getenv("CARDRIVE_SCALE_INPUT")) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        engine::Picture p("input", 0, 0);
        std::string error;
        engine::image::DecodeLimits limits;
        if (!engine::image::Decode(bytes, p, error, limits))
            throw std::runtime_error(std::string(path) + ": " + error);
        return p;
    }
    engine::Picture p("pattern", 2048, 2048);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            std::uint8_t* px = &p.rgba[(static_cast<size_t>(y) * 2048 + static_cast<size_t>(x)) * 4];
            px[0] = static_cast<std::uint8_t>(x / 8);
            px[1] = static_cast<std::uint8_t>(y / 8);
            px[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
            px[3] = 255;
        }
    return p;
}

const engine::Picture& Big() {
    static const engine::Picture big = Source();
    return big;
}

const engine::Picture& Small() {
    static const engine::Picture small = [] {
        engine::Picture p = Big();
        TextureScale::Bilinear(p, 1280, 720);
        return p;
    }();
    return small;
}

// The copy a job works on is made outside the timed part.
void Scale(benchmark::State& state, const engine::Picture& from, int w, int h, bool back) {
    for (auto _ : state) {
        state.PauseTiming();
        engine::Picture p = from;
        state.ResumeTiming();
        TextureScale::Bilinear(p, w, h);
        if (back) TextureScale::Bilinear(p, from.width, from.height);
        benchmark::DoNotOptimize(p.rgba.data());
    }
    state.counters["source_px"] = static_cast<double>(from.width) * from.height;
}

void BM_BilinearDown(benchmark::State& state) {
    Scale(state, Big(), 1280, 720, false);
}
void BM_BilinearUp(benchmark::State& state) {
    Scale(state, Small(), 2048, 2048, false);
}
void BM_BilinearRoundTrip(benchmark::State& state) {
    Scale(state, Big(), 1280, 720, true);
}

}  // namespace

BENCHMARK(BM_BilinearDown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BilinearUp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BilinearRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();
