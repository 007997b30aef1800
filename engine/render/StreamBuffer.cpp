#include "engine/render/StreamBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr size_t kAlign = 16;

size_t AlignUp(size_t bytes) {
    return (bytes + kAlign - 1) / kAlign * kAlign;
}

bool CanMapForGood() {
    static const bool can = epoxy_has_gl_extension("GL_EXT_buffer_storage");
    return can;
}

}  // namespace

StreamBuffer::StreamBuffer(const FrameClock& frames, size_t halfBytes) : clock(frames) {
    if (CanMapForGood()) Allocate(std::max(halfBytes, kAlign));
}

StreamBuffer::~StreamBuffer() {
    Release();
    for (auto& list : plain)
        for (GLuint& b : list) DeleteCountedBuffer(b);
}

void StreamBuffer::Allocate(size_t halfBytes) {
    half = AlignUp(halfBytes);
    buffer = GenCountedBuffer();
    // The copy target leaves the vertex array's bindings alone.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT_EXT | GL_MAP_COHERENT_BIT_EXT;
    glBufferStorageEXT(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(half * 2), nullptr, flags);
    map = static_cast<std::byte*>(
        glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(half * 2), flags));
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (!map) {
        Log::Warning("render", "cannot map a stream buffer for good; geometry is copied into the driver");
        DeleteCountedBuffer(buffer);
        half = 0;
    }
    used = 0;
    lastFrame[0] = lastFrame[1] = 0;
}

void StreamBuffer::Release() {
    // Deleting unmaps; draws already sent keep the storage alive until they are done with it.
    if (buffer) DeleteCountedBuffer(buffer);
    map = nullptr;
}

void StreamBuffer::Flip() {
    current ^= 1;
    used = 0;
    plainUsed = 0;
    if (!map) return;
    std::uint64_t& last = lastFrame[current];
    // Written or drawn from by a frame not yet known drawn (flipped twice in it, or no swap since):
    // nothing short of the driver finishing says its draws are done.
    if (last > clock.done) glFinish();
    last = 0;
}

StreamBuffer::Slice StreamBuffer::Write(const void* data, size_t bytes) {
    if (!map) {
        std::vector<GLuint>& list = plain[current];
        if (plainUsed == list.size()) list.push_back(GenCountedBuffer());
        const GLuint b = list[plainUsed++];
        glBindBuffer(GL_COPY_WRITE_BUFFER, b);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        return {b, 0};
    }
    const size_t start = AlignUp(used);
    if (start + bytes > half) {
        // Too small for this frame: a bigger buffer, both halves free. The old one is deleted, but
        // GL keeps its storage for the draws already sent from it.
        const int keep = current;
        Release();
        Allocate(std::max(half * 2, (bytes + kAlign) * 2));
        current = keep;
        return Write(data, bytes);
    }
    std::memcpy(map + static_cast<size_t>(current) * half + start, data, bytes);
    used = start + bytes;
    KeepForThisFrame();
    return {buffer, static_cast<std::uintptr_t>(static_cast<size_t>(current) * half + start)};
}

void StreamBuffer::KeepForThisFrame() {
    lastFrame[current] = clock.current + 1;
}

}  // namespace engine
