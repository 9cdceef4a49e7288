/*
 * Turns a password into a storable text of four fields joined by '$' (scheme, iteration count,
 * salt and hash, the last two in Base64) and checks passwords against such a text. make() draws a
 * new salt for each call; verify() parses the text strictly, then repeats the derivation with the
 * stored salt and count through the shared derive(). Any failure, an unavailable libcrypto
 * included, gives nullopt from make() and false from verify().
 */
#include "platform/storage/passwordhash.h"

#include "platform/system/libcrypto.h"

#include <QByteArray>
#include <QStringList>

#include <cstring>
#include <utility>

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

// Wipes the bytes it holds when it goes out of scope.
struct SecretBytes {
    QByteArray bytes;
    // data() detaches a shared QByteArray and would wipe only the copy, so the bytes must have no
    // other owner: callers pass a temporary or move them in.
    ~SecretBytes() { ::explicit_bzero(bytes.data(), size_t(bytes.size())); }
};

std::optional<QByteArray> derive(const QString& password, const QByteArray& salt, int iterations)
{
    const LibCrypto::Functions* c = LibCrypto::Get();
    if (!c)
        return std::nullopt;
    const SecretBytes utf8{password.toUtf8()};
    QByteArray hash(kHashBytes, Qt::Uninitialized);
    if (c->PKCS5_PBKDF2_HMAC(utf8.bytes.constData(), int(utf8.bytes.size()),
                             reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                             iterations, c->EVP_sha256(), kHashBytes,
                             reinterpret_cast<unsigned char*>(hash.data()))
        != 1)
        return std::nullopt;
    return hash;
}

std::optional<QByteArray> strictBase64(const QString& text, int expectedBytes)
{
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // Encoding again rejects text that decodes but is not canonical, such as missing padding: a
    // 16-byte salt has exactly one accepted spelling, 24 characters long.
    if (!decoded || decoded.decoded.size() != expectedBytes
        || decoded.decoded.toBase64() != text.toLatin1())
        return std::nullopt;
    return decoded.decoded;
}

std::optional<int> iterationCount(const QString& text)
{
    // Canonical decimal only: no sign, no blanks, no leading zero.
    if (text.isEmpty() || text.size() > 9 || text[0] == u'0')
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // Nine digits at most, so this cannot overflow: 999999999 is below 2147483647.
    const int count = text.toInt();
    if (count < 1 || count > PasswordHash::kMaxIterations)
        return std::nullopt;
    return count;
}

} // namespace

namespace PasswordHash {

std::optional<QString> make(const QString& password, int iterations)
{
    if (iterations < 1 || iterations > kMaxIterations)
        return std::nullopt;
    const LibCrypto::Functions* c = LibCrypto::Get();
    // Uninitialized until RAND_bytes reports 1, so the salt must not be used before that check.
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (!c || c->RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        return std::nullopt;
    const std::optional<QByteArray> hash = derive(password, salt, iterations);
    if (!hash)
        return std::nullopt;
    return kScheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64())
           + u'$' + QString::fromLatin1(hash->toBase64());
}

bool verify(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    const std::optional<int> iterations = iterationCount(parts[1]);
    const std::optional<QByteArray> salt = strictBase64(parts[2], kSaltBytes);
    const std::optional<QByteArray> expected = strictBase64(parts[3], kHashBytes);
    if (!iterations || !salt || !expected)
        return false;
    std::optional<QByteArray> actual = derive(password, *salt, *iterations);
    if (!actual)
        return false;
    // Both sides are kHashBytes long by now, as the comparison needs; CRYPTO_memcmp takes the same
    // time wherever they differ.
    const SecretBytes derived{std::move(*actual)};
    // derive() succeeded, so the library is there.
    return LibCrypto::Get()->CRYPTO_memcmp(derived.bytes.constData(), expected->constData(), kHashBytes) == 0;
}

} // namespace PasswordHash
