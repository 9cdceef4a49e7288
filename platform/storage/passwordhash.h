#pragma once
// The stored form of a password: never the password itself, but one text holding
// a random salt and the password's hash under that salt,
//
//   pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
//
// with PBKDF2-HMAC-SHA256, a 16-byte salt and a 32-byte hash. The empty text is
// the stored form of "no password"; a password is set exactly when its stored
// form is not empty.
#include <QString>

#include <optional>

namespace PasswordHash {

inline constexpr int kDefaultIterations = 600000;
// Keeps a crafted stored text from stalling the program in one check.
inline constexpr int kMaxIterations = 10000000;

// The stored form of password with a newly drawn salt. Any text may be hashed,
// the empty one included (callers store the empty text instead when the user
// clears a password). std::nullopt when iterations is outside
// 1..kMaxIterations or the system's random source or hash fails.
std::optional<QString> make(const QString& password, int iterations = kDefaultIterations);

// True when password hashed with the salt and iteration count of stored equals
// the stored hash (compared in constant time). The empty stored text holds no
// hash, so no password is right against it: callers ask isSet first and skip
// the check when no password is set. A malformed stored text never verifies.
bool verify(const QString& password, const QString& stored);

// Whether a stored form stands for a set password.
inline bool isSet(const QString& stored) { return !stored.isEmpty(); }

} // namespace PasswordHash
