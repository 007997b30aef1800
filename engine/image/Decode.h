#pragma once
// Picture decoding for bytes from outside (downloads, caches): PNG and JPEG into straight RGBA.
//
// Contract:
// - The format is told by the signature (PNG's eight bytes, JPEG's FF D8 FF), never by a file name.
// - Every input is untrusted. The size each header declares is checked against `limits` before any
//   pixel buffer is allocated, so a small file declaring a huge picture (a "bomb") costs nothing.
// - A decoder's complaint of any kind fails the call: a truncated JPEG that libjpeg would fill with
//   grey (a warning) is refused like a broken one. libjpeg's errors never exit the process.
// - On failure `into` is left as it was and `error` says what was wrong in one short line; on
//   success `into` holds width x height x 4 bytes, rows top first, alpha 255 where the file has none.
// - Thread-safe: no shared state.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Picture.h"

namespace engine::image {

struct DecodeLimits {
    int maxSide = 4096;                     // largest width or height accepted, pixels
    std::size_t maxPixels = 4096u * 4096u;  // largest width x height accepted
};

// PNG or JPEG bytes (told apart by signature) into straight RGBA; false with `error` set otherwise.
bool Decode(std::span<const std::uint8_t> bytes, engine::Picture& into, std::string& error,
            const DecodeLimits& limits = {});

// Whether the bytes start with a PNG or a JPEG signature (a cheap check before a full decode).
bool LooksLikePicture(std::span<const std::uint8_t> bytes);

}  // namespace engine::image
