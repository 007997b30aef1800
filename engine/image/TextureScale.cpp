#include "engine/image/TextureScale.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

namespace engine::image {

int TextureScale::processorCount = 0;
std::vector<Color> TextureScale::texColors;
std::vector<Color> TextureScale::newColors;
int TextureScale::w = 0;
int TextureScale::h = 0;
float TextureScale::ratioX = 0;
float TextureScale::ratioY = 0;
int TextureScale::w2 = 0;
int TextureScale::finishCount = 0;
std::mutex* TextureScale::mutex = nullptr;
std::vector<TextureScale::ThreadData> TextureScale::slices;

namespace {

// A test that pins the processor count does not pin it for the next engine scope.
const StaticReset resetProcessorCount([] { TextureScale::processorCount = 0; });

[[gnu::always_inline]] inline Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Rounded to nearest and clamped; truncating v + 0.5 after the clamp rounds the same as std::round
// for the non-negative values left, without the library call per channel.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
}

// Bytes to channels through a table: the same value as b / 255.0f, four times per source pixel.
const float* ByteToFloat() {
    static const auto table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<float>(i) / 255.0f;
        return t;
    }();
    return table.data();
}

}  // namespace

void TextureScale::Point(Picture& tex, int newWidth, int newHeight) {
    ThreadedScale(tex, newWidth, newHeight, false);
}

void TextureScale::Bilinear(Picture& tex, int newWidth, int newHeight) {
    ThreadedScale(tex, newWidth, newHeight, true);
}

void TextureScale::ThreadedScale(Picture& tex, int newWidth, int newHeight, bool useBilinear) {
    if (newWidth <= 0 || newHeight <= 0 || !tex.valid()) {
        Log::Warning("image", "cannot scale picture \"" + tex.name + "\" of " + std::to_string(tex.width) +
                                  "x" + std::to_string(tex.height) + " to " + std::to_string(newWidth) + "x" +
                                  std::to_string(newHeight) + "; left as it is");
        return;
    }
    if (useBilinear && (tex.width < 2 || tex.height < 2))
        Log::Once(LogLevel::Log, "image",
                  "bilinear scale of a source under 2x2 repeats its edge pixels (\"" + tex.name + "\")");

    // 1. The source as colours; the destination.
    const size_t count = static_cast<size_t>(tex.width) * static_cast<size_t>(tex.height);
    texColors.resize(count);
    const float* channel = ByteToFloat();
    const std::uint8_t* bytes = tex.rgba.data();
    for (size_t i = 0; i < count; ++i, bytes += 4)
        texColors[i] = {channel[bytes[0]], channel[bytes[1]], channel[bytes[2]], channel[bytes[3]]};
    newColors.assign(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight), Color::clear());
    w = tex.width;
    h = tex.height;
    w2 = newWidth;

    // 2. Ratios, as float divisions.
    if (useBilinear) {
        ratioX = 1.0f / (static_cast<float>(newWidth) / static_cast<float>(w - 1));
        ratioY = 1.0f / (static_cast<float>(newHeight) / static_cast<float>(h - 1));
    } else {
        ratioX = static_cast<float>(w) / static_cast<float>(newWidth);
        ratioY = static_cast<float>(h) / static_cast<float>(newHeight);
    }

    // 3. Cores and slices.
    const int machine = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int cores = std::min(processorCount > 0 ? processorCount : machine, newHeight);
    const int slice = newHeight / cores;
    if (!mutex) mutex = new std::mutex;  // kept for the process, like the job's other statics
    finishCount = 0;
    slices.clear();
    auto run = useBilinear ? &TextureScale::BilinearScale : &TextureScale::PointScale;

    // 4-5. Workers on the first slices; the caller takes the last range and waits.
    std::vector<std::thread> workers;
    for (int i = 0; i < cores - 1; ++i) {
        const ThreadData data{slice * i, slice * (i + 1)};
        slices.push_back(data);
        workers.emplace_back(run, data);
    }
    const ThreadData last{slice * (cores - 1), newHeight};
    slices.push_back(last);
    run(last);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(*mutex);
            if (finishCount >= cores) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& t : workers) t.join();

    // 6. The result into the picture; both arrays dropped.
    tex.width = newWidth;
    tex.height = newHeight;
    tex.rgba.resize(newColors.size() * 4);
    for (size_t i = 0; i < newColors.size(); ++i) {
        const Color& c = newColors[i];
        tex.rgba[i * 4] = ToByte(c.r);
        tex.rgba[i * 4 + 1] = ToByte(c.g);
        tex.rgba[i * 4 + 2] = ToByte(c.b);
        tex.rgba[i * 4 + 3] = ToByte(c.a);
    }
    tex.Touch();
    std::vector<Color>().swap(texColors);
    std::vector<Color>().swap(newColors);
}

void TextureScale::BilinearScale(ThreadData data) {
    // The neighbour to the right and below, held inside the source: the formulas never need more
    // than w - 1 and h - 1 except for a source one pixel wide or tall.
    const int lastX = w - 1, lastY = h - 1;
    for (int y = data.start; y < data.end; ++y) {
        const int yFloor = static_cast<int>(std::floor(static_cast<float>(y) * ratioY));
        const float yLerp = static_cast<float>(y) * ratioY - static_cast<float>(yFloor);
        const int y1 = std::min(yFloor, lastY) * w;
        const int y2 = std::min(yFloor + 1, lastY) * w;
        const int yw = y * w2;
        for (int x = 0; x < w2; ++x) {
            const int xFloor = static_cast<int>(std::floor(static_cast<float>(x) * ratioX));
            const float xLerp = static_cast<float>(x) * ratioX - static_cast<float>(xFloor);
            const int x1 = std::min(xFloor, lastX), x2 = std::min(xFloor + 1, lastX);
            const Color top = LerpUnclamped(texColors[static_cast<size_t>(y1 + x1)],
                                            texColors[static_cast<size_t>(y1 + x2)], xLerp);
            const Color bottom = LerpUnclamped(texColors[static_cast<size_t>(y2 + x1)],
                                               texColors[static_cast<size_t>(y2 + x2)], xLerp);
            newColors[static_cast<size_t>(yw + x)] = LerpUnclamped(top, bottom, yLerp);
        }
    }
    SliceFinished();
}

void TextureScale::PointScale(ThreadData data) {
    for (int y = data.start; y < data.end; ++y) {
        const int thisY = static_cast<int>(ratioY * static_cast<float>(y)) * w;
        const int yw = y * w2;
        for (int x = 0; x < w2; ++x)
            newColors[static_cast<size_t>(yw + x)] = texColors[static_cast<size_t>(
                static_cast<int>(static_cast<float>(thisY) + ratioX * static_cast<float>(x)))];
    }
    SliceFinished();
}

void TextureScale::SliceFinished() {
    std::lock_guard<std::mutex> lock(*mutex);
    ++finishCount;
}

}  // namespace engine::image
