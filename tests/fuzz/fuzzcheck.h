#pragma once
// What the fuzz targets share: a property check that aborts, so that libFuzzer
// keeps the input that broke it, and a UTF-8 test that does not trust Qt's own.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: property violated: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace Fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Well-formed UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
inline bool IsValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        int more = 0;
        uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (n - i - 1 < more)
            return false;
        for (int k = 1; k <= more; ++k) {
            const uint8_t c = p[i + k];
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) || cp > 0x10FFFF
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += 1 + more;
    }
    return true;
}

// Hands the input to a text reader both ways a text can come from bytes: as UTF-8
// (bad bytes become replacement characters) and as Latin-1 (every byte a character).
template <typename Reader>
void ReadAsText(const QByteArray& bytes, Reader&& reader)
{
    reader(QString::fromUtf8(bytes));
    reader(QString::fromLatin1(bytes));
}

// The UTF-8 byte order mark that Qt's decoders drop at the start of a text.
inline constexpr char kBom[] = "\xEF\xBB\xBF";

} // namespace Fuzz
