// The text-file reader under every file the program keeps, against any bytes.
//
// Decode loses nothing: well-formed UTF-8 comes back byte for byte (less one
// leading byte order mark), anything else is Latin-1, one character per byte.
// SplitLines: no line holds a line end, the lines with LF between them are the
// text with its line ends made LF, and lines written with CR LF read back alike.
// fuzz-max-len: 4096
#include "fuzzcheck.h"

#include "platform/storage/textfile.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;

void checkDecode(const QByteArray& bytes, const QString& text)
{
    if (Fuzz::IsValidUtf8(bytes)) {
        const QByteArray expected = bytes.startsWith(Fuzz::kBom) ? bytes.mid(3) : bytes;
        FUZZ_CHECK(text.toUtf8() == expected);
    } else {
        FUZZ_CHECK(text.size() == bytes.size());
        FUZZ_CHECK(text == QString::fromLatin1(bytes));
    }
}

void checkSplit(const QString& text, const QStringList& lines)
{
    for (const QString& l : lines)
        FUZZ_CHECK(!l.contains(u'\r') && !l.contains(u'\n'));
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QString joined = lines.join(u'\n');
    if (normalised.endsWith(u'\n'))
        joined.append(u'\n');
    FUZZ_CHECK(joined == normalised);
    FUZZ_CHECK(lines.size() == normalised.count(u'\n') + (normalised.isEmpty() || normalised.endsWith(u'\n') ? 0 : 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput)
        return -1;
    const QByteArray bytes = Fuzz::Bytes(data, size);
    const QString text = TextFile::Decode(bytes);
    checkDecode(bytes, text);
    const QStringList lines = TextFile::SplitLines(text);
    checkSplit(text, lines);
    FUZZ_CHECK(TextFile::SplitLines(TextFile::Decode(TextFile::JoinLinesCrLf(lines))) == lines);
    return 0;
}
