/*
 * Wraps the engine's decoder and scaler for promotion pictures.
 */
#include "game/services/PictureCheck.h"

#include "engine/image/Decode.h"
#include "engine/image/TextureScale.h"

bool DecodePromoPicture(std::span<const std::uint8_t> bytes, engine::Picture& into, std::string& error) {
    return engine::image::Decode(bytes, into, error);
}

bool IsPicture(std::string_view bytes, std::string& why) {
    // The decoded pixels go into a throwaway picture; only the verdict and `why` leave this
    // function.
    engine::Picture probe("promo:probe", 0, 0);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return engine::image::Decode(std::span<const std::uint8_t>(data, bytes.size()), probe, why);
}

void ScalePromoPicture(engine::Picture& picture, float xScale, float yScale) {
    if (xScale <= 0 || yScale <= 0) return;
    // A width of 101 at scale 1.5 gives 151.5, cut to 151; 3 at 0.25 gives 0, raised to 1 below.
    const int w = static_cast<int>(static_cast<float>(picture.width) * xScale);
    const int h = static_cast<int>(static_cast<float>(picture.height) * yScale);
    engine::image::TextureScale::Bilinear(picture, w < 1 ? 1 : w, h < 1 ? 1 : h);
}
