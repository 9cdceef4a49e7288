#pragma once
// Conversions between the settings store's text values and typed values.
//
// Every stored value is text; each read converts it to its target's type and a
// text that does not convert (or a number outside the target's range) yields
// std::nullopt, so the caller skips the step and the target keeps its value.
//
// Accepted number text: optional surrounding white space, then either a decimal
// number in the C locale (optional sign, digits with an optional '.', optional
// exponent "e"/"E") or "&H" followed by hexadecimal digits (prefix and digits in
// any letter case). Hexadecimal text is a two's-complement bit pattern: up to
// 0xFFFF it is a 16-bit value ("&HFFFF" is -1, "&H8000" is -32768), up to
// 0xFFFFFFFF a 32-bit one ("&HFFFFFFFF" is -1, "&H00FF6666" is 16737894); larger
// patterns do not convert.
#include <QString>

#include <cstdint>
#include <optional>

namespace VbConvert {

// "True" or "False" in any letter case, or a number: 0 is False, any other True.
std::optional<bool> CBool(const QString& text);

// A 16-bit signed integer. Fractions are rounded half to even ("2.5" is 2,
// "3.5" is 4) before the range check.
std::optional<int16_t> CInt(const QString& text);

// A 32-bit signed integer, rounded like CInt.
std::optional<int32_t> CLng(const QString& text);

// A 32-bit floating-point number; values beyond its finite range do not convert.
std::optional<float> CSng(const QString& text);

// "True" or "False".
QString FormatBool(bool value);

// Decimal text, "-" for negatives (Integer and Long values alike).
QString FormatInteger(int32_t value);

// The shortest C-locale decimal text that CSng reads back as the same float
// ("1000", "6495.5", "0.1", "1e+20").
QString FormatSingle(float value);

} // namespace VbConvert
