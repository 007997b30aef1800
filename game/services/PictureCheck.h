#pragma once
// The promotion's pictures are outside input (downloads, files the server named): they are decoded
// under the picture decoder's size and pixel caps, and a file is only trusted once it decodes.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Picture.h"

// Decodes PNG or JPEG bytes into `into`; false with `error` set otherwise (`into` unchanged).
bool DecodePromoPicture(std::span<const std::uint8_t> bytes, engine::Picture& into, std::string& error);
// Whether `bytes` decode as a picture; `why` says what is wrong otherwise.
bool IsPicture(std::string_view bytes, std::string& why);
// Rescales a decoded picture bilinearly to its width x `xScale` by its height x `yScale` (whole
// pixels, truncated, at least 1). A scale of 0 or less (the display has not measured the screen yet)
// leaves the picture as decoded.
void ScalePromoPicture(engine::Picture& picture, float xScale, float yScale);
