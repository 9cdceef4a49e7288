// The black-list file reader against any file content.
//
// What the reader makes of a file, written back and read again, is the same list:
// saving the list never changes it. No entry holds a line end.
// fuzz-max-len: 4096
#include "fuzzcheck.h"

#include "core/blacklist.h"

namespace {
constexpr size_t kMaxInput = 1 << 16;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput)
        return -1;
    const QStringList entries = Blacklist::Parse(Fuzz::Bytes(data, size));
    for (const QString& e : entries)
        FUZZ_CHECK(!e.contains(u'\r') && !e.contains(u'\n'));
    const QByteArray written = Blacklist::Format(entries);
    FUZZ_CHECK(Blacklist::Parse(written) == entries);
    // Written as UTF-8, every entry with its CR LF.
    FUZZ_CHECK(Fuzz::IsValidUtf8(written));
    FUZZ_CHECK(written.count("\r\n") == entries.size());
    return 0;
}
