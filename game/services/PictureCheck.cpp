#include "game/services/PictureCheck.h"

// Picture decoding joins the build with engine/image; until then no picture is trusted.
bool DecodePromoPicture(std::span<const std::uint8_t>, engine::Picture&, std::string& error) {
    error = "picture decoding is not in this build yet";
    return false;
}

bool IsPicture(std::string_view, std::string& why) {
    why = "picture decoding is not in this build yet";
    return false;
}

void ScalePromoPicture(engine::Picture&, float, float) {}
