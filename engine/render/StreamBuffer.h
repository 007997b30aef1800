#pragma once
// Geometry the CPU writes anew each frame (the batched world, the widget lists), handed to GL without
// a copy into the driver where it can: a buffer mapped once for good (GL_EXT_buffer_storage) and cut
// into two halves that frames write in turn. A write into a mapped buffer is a plain memcpy, so a
// driver that runs GL on a thread of its own (Mesa's glthread) never stops to take the data, as it
// must for every large glBufferData.
//
// A half is written again only once the frames that drew from it are known to be drawn: the window
// waits for each frame before last at its swap (FrameClock), so flipping once a frame never waits.
// Flipping sooner than that (twice in a frame, or frames drawn with no swap between) waits for the
// driver.
// Without the extension each write goes into a buffer of its own with glBufferData, as before.
// Render-internal (GL).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/Window.h"

namespace engine {

class StreamBuffer {
public:
    // `clock` must outlive the buffer.
    StreamBuffer(const FrameClock& clock, size_t halfBytes);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    struct Slice {
        GLuint buffer = 0;
        std::uintptr_t offset = 0;  // bytes into `buffer`
    };
    // Leaves the half written so far to the draws already sent and starts on the other one.
    void Flip();
    // Copies `bytes` of `data` after what this half holds (16-byte aligned). The slice stays valid
    // for draws until the second Flip from now.
    Slice Write(const void* data, size_t bytes);
    // This frame draws again from what this half holds, written in an earlier frame (a widget list
    // that did not change): the half is not written over before this frame is drawn.
    void KeepForThisFrame();

private:
    void Allocate(size_t halfBytes);
    void Release();

    const FrameClock& clock;
    // Mapped for good: one buffer, two halves.
    GLuint buffer = 0;
    std::byte* map = nullptr;
    size_t half = 0;  // bytes in each half
    int current = 0;  // the half being written
    size_t used = 0;  // bytes of it written
    // Per half: the last frame that wrote it or drew from it, plus one; 0 for none.
    std::uint64_t lastFrame[2] = {};
    // Without mapping: a buffer per write, each half's reused in turn.
    std::vector<GLuint> plain[2];
    size_t plainUsed = 0;
};

}  // namespace engine
