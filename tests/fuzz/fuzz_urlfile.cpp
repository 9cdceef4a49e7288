// The internet-shortcut (".url") reader against any file content.
//
// The address found is text of the file, on one line: it holds no line end, ends
// in a printable character, and stands in the file after a "url=" (any case).
// fuzz-max-len: 4096
#include "fuzzcheck.h"

#include "interface/favorites.h"
#include "platform/storage/textfile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr size_t kMaxInput = 1 << 16;

const QString& shortcutStem()
{
    static QTemporaryDir dir;
    static const QString stem = dir.path() + "/shortcut";
    return stem;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput)
        return -1;
    const QByteArray bytes = Fuzz::Bytes(data, size);
    QFile f(shortcutStem() + ".url");
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
    f.close();

    const QString address = Favorites::ReadUrlFile(shortcutStem());
    if (address.isEmpty())
        return 0;
    FUZZ_CHECK(!address.contains(u'\r') && !address.contains(u'\n'));
    FUZZ_CHECK(address.back().unicode() >= 33);
    const QString text = TextFile::Decode(bytes);
    FUZZ_CHECK(text.contains(address));
    FUZZ_CHECK(text.contains(QStringLiteral("url=") + address, Qt::CaseInsensitive));
    return 0;
}
