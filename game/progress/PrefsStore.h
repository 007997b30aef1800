#pragma once
// The game's typed layer over the saved-data store: integers and floats as they are, booleans as
// the text "true"/"false", colours as four floats under the key followed by a channel suffix.
//
// Every write reaches permanent storage before it returns (the store commits each write durably),
// so nothing the player earned or bought is lost to a crash. `Flush` stays for callers that ask
// for a save and costs next to nothing.

#include <string>
#include <string_view>

#include "engine/core/Color.h"

class PrefsStore {
public:
    static constexpr const char* STR_COLOR_R = "STR_COLOR_R";
    static constexpr const char* STR_COLOR_G = "STR_COLOR_G";
    static constexpr const char* STR_COLOR_B = "STR_COLOR_B";
    static constexpr const char* STR_COLOR_A = "STR_COLOR_A";

    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);

    // Only the exact text "true" reads as true; a missing key reads as the default, other text as false.
    static bool GetBool(std::string_view key, bool defaultValue);
    static bool GetBool(std::string_view key) { return GetBool(key, false); }
    static void SetBool(std::string_view key, bool value);

    // Each channel falls back to the matching channel of `co`.
    static engine::Color GetColor(std::string_view key, const engine::Color& co);
    // Writes red, green, blue, alpha in that order.
    static void SetColor(std::string_view key, const engine::Color& co);

    static void Flush();
};

// "text" + n: the text followed by the number in decimal, the way every numbered key is formed.
inline std::string Key(std::string_view text, int n) { return std::string(text) + std::to_string(n); }
