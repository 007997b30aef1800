#pragma once
// The number formats of the race screens, as pure functions.
//
// Rounding works on the decimal the player would read for the value, not on its binary one: a float
// is first written in its shortest round-trip form (2.45f reads "2.45", although the float is
// 2.4500000477) and that decimal string is rounded. So a tie is a tie when it looks like one:
// 2.45f rounds to even as 2.4 and 0.75f as 0.8, both always the same on every platform. Values that
// are not finite are bad data: one "ui" log line, and they show as 0.

#include <string>

class TextFormat {
public:
    enum class Tie { ToEven, AwayFromZero };

    // Whole number with at least two digits ("00"): 7.6 -> "08", 123.4 -> "123"; ties away from zero.
    static std::string FormatSpeed(float speed);
    // One decimal, ties to even, shortest form: 3.25 -> "3.2", 4.0 -> "4", 0.75 -> "0.8".
    static std::string FormatOneDecimal(float value);
    // One decimal always shown ("0.0"): 12 -> "12.0", 2.345 -> "2.3"; ties away from zero.
    static std::string FormatFixedOne(float value);
    // The shortest form that reads back as the same float: 7 -> "7", 2.5 -> "2.5".
    static std::string FormatShortest(float value);

    // `value` rounded to exactly `decimals` places (0..9) under `tie`; "-" only on a non-zero result.
    static std::string RoundDecimal(float value, int decimals, Tie tie);
};
