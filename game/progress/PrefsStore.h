#pragma once
// The game's typed layer over the saved-data store: integers and floats as they are, booleans as
// the text "true"/"false", colours as four floats under the key followed by a channel suffix.
//
// Every write reaches permanent storage before it returns (the store commits each write durably),
// so nothing the player earned or bought is lost to a crash. A write the disk refuses stays in memory
// and is retried; `Flush` retries such writes now and costs next to nothing when there are none.
// Balances change through AddInt/TakeInt and bests through RaiseInt, which work on the stored value
// itself, so two games sharing one saved game both keep what they add.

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

    // A balance (0 .. the top of the int range) changed by `delta`; returns the new balance.
    static int AddInt(std::string_view key, int delta, int ifMissing);
    // Spends `amount` if the balance holds it; false and nothing changed otherwise.
    static bool TakeInt(std::string_view key, int amount, int ifMissing);
    // Stores `value` if it beats the stored best; returns the best.
    static int RaiseInt(std::string_view key, int value, int ifMissing);

    // A sentence for the player when progress is not safe on disk; empty otherwise.
    static std::string Status();
};

// "text" + n: the text followed by the number in decimal, the way every numbered key is formed.
inline std::string Key(std::string_view text, int n) {
    return std::string(text) + std::to_string(n);
}
