// The caption loader's id parsers against any text a designed window may carry.
//
// Every id found is a 16-bit value, and an id written as decimal is read back as
// itself, whole or at the start of a longer text.
// fuzz-max-len: 256
#include "fuzzcheck.h"

#include "core/strings.h"

#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

constexpr size_t kMaxInput = 4096;

bool in16(const std::optional<int>& id) { return !id || (*id >= -32768 && *id <= 32767); }

void parse(const QString& text)
{
    FUZZ_CHECK(in16(Strings::StrictId(text)));
    FUZZ_CHECK(in16(Strings::LeadingId(text)));
    if (text.isEmpty())
        FUZZ_CHECK(!Strings::StrictId(text) && Strings::LeadingId(text) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput)
        return -1;
    Fuzz::ReadAsText(Fuzz::Bytes(data, size), parse);

    FuzzedDataProvider provider(data, size);
    const int16_t id = provider.ConsumeIntegral<int16_t>();
    const std::string tail = provider.ConsumeRemainingBytesAsString();
    const QString rest = QString::fromUtf8(tail.data(), qsizetype(tail.size()));
    const QString written = QString::number(id);
    FUZZ_CHECK(Strings::StrictId(written) == id);
    FUZZ_CHECK(Strings::LeadingId(written) == id);
    // After the number: anything that cannot continue it.
    FUZZ_CHECK(Strings::LeadingId(" " + written + " " + rest) == id);
    FUZZ_CHECK(Strings::LeadingId("\t" + written + "x" + rest) == id);
    return 0;
}
