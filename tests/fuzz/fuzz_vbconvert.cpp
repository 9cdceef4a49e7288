// The settings store's text conversions against any stored text.
//
// Any text converts or yields nothing, never crashes; the conversions agree with
// each other (a text that is an Integer is the same Long; any number is a
// Boolean); and what the formatters write reads back as the same value.
// fuzz-max-len: 512
#include "fuzzcheck.h"

#include "platform/storage/vbconvert.h"

#include <QString>

#include <cmath>
#include <cstring>

#include <fuzzer/FuzzedDataProvider.h>

using namespace VbConvert;

namespace {

constexpr size_t kMaxInput = 4096;

void convertText(const QString& text)
{
    const std::optional<bool> b = CBool(text);
    const std::optional<int16_t> i = CInt(text);
    const std::optional<int32_t> l = CLng(text);
    const std::optional<float> s = CSng(text);
    if (i)
        FUZZ_CHECK(l && *l == *i);
    if (l && *l >= INT16_MIN && *l <= INT16_MAX)
        FUZZ_CHECK(i && *i == *l);
    if (l || s)
        FUZZ_CHECK(b.has_value());
    if (s)
        FUZZ_CHECK(std::isfinite(*s));
}

void roundTrips(const uint8_t* data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    const int32_t v = provider.ConsumeIntegral<int32_t>();
    FUZZ_CHECK(CLng(FormatInteger(v)) == v);
    if (v >= INT16_MIN && v <= INT16_MAX)
        FUZZ_CHECK(CInt(FormatInteger(v)) == int16_t(v));
    else
        FUZZ_CHECK(!CInt(FormatInteger(v)));

    const bool flag = provider.ConsumeBool();
    FUZZ_CHECK(CBool(FormatBool(flag)) == flag);

    // Any bit pattern, so that subnormals, the extremes and NaN come up.
    const uint32_t bits = provider.ConsumeIntegral<uint32_t>();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    const QString written = FormatSingle(f);
    const std::optional<float> back = CSng(written);
    if (std::isfinite(f)) {
        FUZZ_CHECK(back.has_value());
        FUZZ_CHECK(*back == f); // -0 is written as "0", equal all the same
        FUZZ_CHECK(!written.startsWith(u"-0") || f != 0.0f);
    } else {
        FUZZ_CHECK(!back.has_value());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput)
        return -1;
    Fuzz::ReadAsText(Fuzz::Bytes(data, size), convertText);
    roundTrips(data, size);
    return 0;
}
