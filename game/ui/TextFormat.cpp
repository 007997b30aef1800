/*
 * Every format starts from ShortestDigits, which gives unsigned decimal digits, and the sign is
 * put back at the end. RoundDecimal cuts that string at the wanted place, lets RoundsUp decide
 * from the digits cut off and carries with Increment, so no binary arithmetic can shift a tie. The
 * speed and one-decimal formats only adjust its result.
 */
#include "game/ui/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"

namespace {

// Shortest round-trip fixed-notation digits of |value| (finite), e.g. "2.45", "7", "0.0001".
std::string ShortestDigits(float value) {
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

bool NotFinite(float value) {
    if (std::isfinite(value)) return false;
    engine::Log::Warning("ui", "a number to show is not finite; it shows as 0");
    return true;
}

// Adds one unit in the last place of a string of decimal digits.
void Increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached only when all digits were 9: "99" has become "00" and now turns into "100", one
    // digit longer.
    digits.insert(digits.begin(), '1');
}

bool RoundsUp(const std::string& kept, const std::string& rest, TextFormat::Tie tie) {
    if (rest.empty() || rest[0] < '5') return false;
    if (rest[0] > '5' || std::any_of(rest.begin() + 1, rest.end(), [](char c) { return c != '0'; }))
        return true;
    if (tie == TextFormat::Tie::AwayFromZero) return true;
    // For 2.45 at one decimal kept is "24" and the 4 is even, so it stays; for 0.75 kept is "07"
    // and the 7 is odd, so it goes up to "08".
    return (kept.back() - '0') % 2 == 1;
}

}  // namespace

std::string TextFormat::RoundDecimal(float value, int decimals, Tie tie) {
    if (NotFinite(value)) value = 0;
    decimals = std::clamp(decimals, 0, 9);
    std::string digits = ShortestDigits(value);
    size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
    if (fraction.size() < static_cast<size_t>(decimals))
        fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');

    std::string kept = whole + fraction.substr(0, static_cast<size_t>(decimals));
    if (RoundsUp(kept, fraction.substr(static_cast<size_t>(decimals)), tie)) Increment(kept);

    // The sign depends on the rounded digits: -0.04 at one decimal leaves "00" and prints "0.0".
    bool zero = std::all_of(kept.begin(), kept.end(), [](char c) { return c == '0'; });
    std::string out = (value < 0 && !zero) ? "-" : "";
    // Counted from the end because a carry can lengthen kept: 9.96 at one decimal goes from "99"
    // to "100", leaving two whole digits for "10.0".
    size_t wholeDigits = kept.size() - static_cast<size_t>(decimals);
    out += kept.substr(0, wholeDigits);
    if (decimals > 0) out += "." + kept.substr(wholeDigits);
    return out;
}

std::string TextFormat::FormatSpeed(float speed) {
    std::string s = RoundDecimal(speed, 0, Tie::AwayFromZero);
    size_t sign = s[0] == '-' ? 1 : 0;
    // The zero goes in after the sign, so -7.6 reads "-08".
    if (s.size() - sign < 2) s.insert(sign, 2 - (s.size() - sign), '0');
    return s;
}

std::string TextFormat::FormatOneDecimal(float value) {
    std::string s = RoundDecimal(value, 1, Tie::ToEven);
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

std::string TextFormat::FormatFixedOne(float value) {
    return RoundDecimal(value, 1, Tie::AwayFromZero);
}

std::string TextFormat::FormatShortest(float value) {
    if (NotFinite(value)) value = 0;
    std::string digits = ShortestDigits(value);
    return (value < 0 ? "-" : "") + digits;
}
