#pragma once
// OpenSSL's libcrypto, loaded with dlopen on its first use. Only the passwords,
// the form data's encryption and the Flash placeholder's check need it, none of
// them before a start's first page; linked into the browser, the library (4 MB,
// about 21,000 relocations) was loaded and relocated on every start.
//
// The functions keep OpenSSL's own names and types (from its headers), so a
// call reads as before: `if (const auto* c = LibCrypto::Get()) c->RAND_bytes(...)`.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QString>

namespace LibCrypto {

#define TESVARAN_LIBCRYPTO_FUNCTIONS(X)                                                                               \
    X(CRYPTO_memcmp)                                                                                                  \
    X(EVP_CIPHER_CTX_ctrl)                                                                                            \
    X(EVP_CIPHER_CTX_free)                                                                                            \
    X(EVP_CIPHER_CTX_new)                                                                                             \
    X(EVP_DecryptFinal_ex)                                                                                            \
    X(EVP_DecryptInit_ex)                                                                                             \
    X(EVP_DecryptUpdate)                                                                                              \
    X(EVP_EncryptFinal_ex)                                                                                            \
    X(EVP_EncryptInit_ex)                                                                                             \
    X(EVP_EncryptUpdate)                                                                                              \
    X(EVP_aes_256_gcm)                                                                                                \
    X(EVP_sha256)                                                                                                     \
    X(PKCS5_PBKDF2_HMAC)                                                                                              \
    X(RAND_bytes)

struct Functions {
#define TESVARAN_LIBCRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
    TESVARAN_LIBCRYPTO_FUNCTIONS(TESVARAN_LIBCRYPTO_MEMBER)
#undef TESVARAN_LIBCRYPTO_MEMBER
};

// The library's file name as the loader looks it up (its soname).
QString FileName();
// Loads the library on the first call and gives its functions; nullptr when it
// or one of the functions is missing (said once on standard error). Every caller
// treats that as the failure of its own step.
const Functions* Get();
// Whether this process has loaded the library (the tests check that nothing
// loads it before it is needed).
bool IsLoaded();

} // namespace LibCrypto
