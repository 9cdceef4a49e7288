/*
 * Turns stored text into bool, integer and float values and formats such values back to text.
 * Numeric reading goes through parseNumber, which trims the text and picks the hexadecimal or the
 * decimal parser; both deliver a double, to which the public conversions apply their own rounding
 * and range. A failure at any stage travels up as std::nullopt, so a caller never sees a partly
 * converted value.
 */
#include "platform/storage/vbconvert.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::optional<double> parseHex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    uint64_t bits = 0;
    for (const QChar c : digits) {
        const int d = QStringView(u"0123456789abcdef").indexOf(c.toLower());
        if (d < 0)
            return std::nullopt;
        bits = bits * 16 + uint64_t(d);
        // Testing after each digit keeps bits within 32 bits before the next multiplication, so
        // the 64-bit accumulator cannot wrap however long the text is.
        if (bits > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // The value decides the width, not the digit count: "&H0000FFFF" is -1 just like "&HFFFF",
    // while "&H10000" is 65536.
    if (bits <= 0xFFFFu)
        return double(int16_t(uint16_t(bits)));
    return double(int32_t(uint32_t(bits)));
}

std::optional<double> parseDecimal(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$)"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok); // always the C locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The numeric value of a stored text, before any target's range applies.
std::optional<double> parseNumber(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.size() >= 2 && text[0] == u'&' && text[1].toLower() == u'h')
        return parseHex(QStringView(text).sliced(2));
    return parseDecimal(text);
}

double roundHalfToEven(double x)
{
    const double nearest = std::round(x); // halves away from zero
    // A tie is rounded again at half scale: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
    // round(1.75) = 4.
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2.0 * std::round(x / 2.0);
    return nearest;
}

template <typename Int>
std::optional<Int> toInteger(const QString& text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value)
        return std::nullopt;
    const double rounded = roundHalfToEven(*value);
    // Tested after rounding: for 16 bits "32767.4" becomes 32767 and fits, "32767.5" becomes 32768
    // and is refused. Casting an out-of-range double would be undefined behaviour.
    if (rounded < double(std::numeric_limits<Int>::min())
        || rounded > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return Int(rounded);
}

} // namespace

namespace VbConvert {

std::optional<bool> CBool(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> value = parseNumber(trimmed);
    if (!value)
        return std::nullopt;
    // No rounding here, so "0.4" is true although CInt reads it as 0.
    return *value != 0.0;
}

std::optional<int16_t> CInt(const QString& text) { return toInteger<int16_t>(text); }

std::optional<int32_t> CLng(const QString& text) { return toInteger<int32_t>(text); }

std::optional<float> CSng(const QString& text)
{
    // Halfway between the largest float and the next power of two: from there on
    // a value rounds to infinity.
    static const double kOverflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    const std::optional<double> value = parseNumber(text);
    if (!value || std::fabs(*value) >= kOverflow)
        return std::nullopt;
    return float(*value);
}

QString FormatBool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

QString FormatInteger(int32_t value) { return QString::number(value); }

QString FormatSingle(float value)
{
    if (value == 0.0f)
        value = 0.0f; // no "-0"
    char buffer[64];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating NUL, so the length has to come from r.ptr.
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

} // namespace VbConvert
