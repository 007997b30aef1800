#pragma once
// Rescales a picture in place, with bilinear filtering or nearest-pixel sampling, splitting the rows
// of the result over the processor's cores.
//
// Contract:
// - One job at a time, from the main thread: the job's pixels and ratios are shared static state
//   that the worker threads read; each worker writes its own rows of the result; the finished
//   counter is the only value several threads write, under its mutex. The caller runs the last
//   slice itself, then waits for the counter by sleeping 1 ms at a time, and only then touches the
//   picture. Every worker is joined before the call returns.
// - Pixels are worked in four float channels (bytes / 255) and rounded back to bytes, clamped.
// - The bilinear ratios are (source side - 1) / new side, so the first row and column keep the
//   source's first exactly and the result never samples beyond the source's last; this slight
//   shift toward the top-left is the game's look, kept as it is.
// - Sane outcomes for what the formulas cannot do: a target width or height <= 0, or a source that
//   is empty or whose bytes do not match its size, leaves the picture unchanged (a warning under
//   "image"); a bilinear source narrower or shorter than 2 pixels repeats its last column or row as
//   the missing neighbour (a stretched line, said once under "image").

#include <mutex>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Picture.h"

namespace engine::image {

class TextureScale {
public:
    // One slice of destination rows: [start, end).
    struct ThreadData {
        int start = 0;  // first row
        int end = 0;    // one past the last row
        constexpr bool operator==(const ThreadData&) const = default;
    };

    // Scaling.
    static void Point(Picture& tex, int newWidth, int newHeight);
    static void Bilinear(Picture& tex, int newWidth, int newHeight);

    // Tuning and reading back (tests, the benchmark).
    // Processors to split over; 0 (the default) means the machine's count.
    static int processorCount;
    // The slices of the last job, the workers' in order and then the caller's.
    static const std::vector<ThreadData>& lastSlices() { return slices; }

private:
    static void ThreadedScale(Picture& tex, int newWidth, int newHeight, bool useBilinear);
    static void BilinearScale(ThreadData data);
    static void PointScale(ThreadData data);
    static void SliceFinished();

    // The job: shared by the workers, written only by the caller before they start.
    static std::vector<Color> texColors;  // source pixels, rows top first
    static std::vector<Color> newColors;  // destination pixels; each worker writes its own rows
    static int w;                         // source width
    static int h;                         // source height
    static float ratioX;
    static float ratioY;
    static int w2;  // destination width
    static int finishCount;
    static std::mutex* mutex;  // guards finishCount; made on first use
    static std::vector<ThreadData> slices;
};

}  // namespace engine::image
