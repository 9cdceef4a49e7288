#pragma once
// The sending half of the channel by which a later start hands its command line
// to the running frame (platform/system/handover.h describes the channel and
// the record on the wire).
//
// Plain POSIX and the C++ library, no Qt and no event loop: a later start's
// launcher runs this instead of loading Qt at all, since most of a later
// start's time would otherwise go to the loader mapping and relocating Qt Core
// and the libraries it needs.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace HandOver {

inline constexpr int kHeaderSize = 8;
inline constexpr int32_t kMaxData = 1 << 20;
inline constexpr int kSenderTimeoutMs = 30000;
inline constexpr int kStallTimeoutMs = 5000;
// How long a later start waits for an instance that is still starting.
inline constexpr int kReadyTimeoutMs = 15000;

// The 8-byte record header.
std::string WireHeader(uint32_t dwData, int32_t cbData);
// The wire bytes for a UTF-8 text with the given dwData (a command line's
// length in characters); an empty text goes as one zero byte.
std::string WireRecord(uint32_t dwData, std::string_view utf8);

// The sockets of running instances, in the order they are tried (oldest process
// id first). Not the caller's own.
std::vector<std::string> CandidateSockets(const std::string& prefix);

// Connects to one instance's socket; a socket nobody listens on any more is
// removed. Returns a connected descriptor or -1.
int TryConnect(const std::string& path);

// Connects to the first running instance that answers; sockets nobody listens
// on any more are removed. Returns a connected descriptor or -1.
//
// An instance that holds the lock but has no listening frame yet is still
// starting (its load handler, start-up questions included, has not ended): while
// starting() says so, the search is repeated until waitMs have passed. It ends
// early, with -1, as soon as starting() is false (the lock is free again).
int ConnectToRunningInstance(const std::string& prefix, int waitMs = 0, const std::function<bool()>& starting = {});

// Sends the record on a connected descriptor and waits for the receiver's
// answer or the time-out. Closes the descriptor. True when answered.
bool SendAndWait(int fd, const std::string& wire, int timeoutMs = kSenderTimeoutMs);

} // namespace HandOver
