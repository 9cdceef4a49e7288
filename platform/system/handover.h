#pragma once
// The channel by which a later start hands its command line to the running frame.
//
// Each marked frame listens on a local socket "<prefix>.<pid>" in the private
// instance folder. The record on the wire mirrors a copy-data message:
//   dwData  u32 little-endian   length of the text in characters (informative)
//   cbData  i32 little-endian   number of bytes that follow
//   data    cbData bytes        the text as UTF-8, no terminating NUL; an empty
//                               text is sent as one zero byte (cbData 1)
// The receiver answers one byte after it has handled the record, so the sender
// waits exactly as long as the handling takes (bounded by the sender's time-out).
//
// Everything here needs Qt Core only and no event loop: a later start's
// launcher links it without Qt Network. The receiving end is HandOver::Server
// (platform/system/handoverserver.h).
//
// The receiver trusts nothing: peers of another user are refused, a record with a
// size of 0 or less is dropped without effect, one above kMaxData or that stalls
// mid-way is dropped, and no read ever blocks the receiving thread.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace HandOver {

inline constexpr int kHeaderSize = 8;
inline constexpr int32_t kMaxData = 1 << 20;
inline constexpr int kSenderTimeoutMs = 30000;
inline constexpr int kStallTimeoutMs = 5000;
// How long a later start waits for an instance that is still starting.
inline constexpr int kReadyTimeoutMs = 15000;

struct Record {
    uint32_t dwData = 0;
    int32_t cbData = 0;
    QByteArray data;
};

// The 8-byte record header.
QByteArray EncodeHeader(uint32_t dwData, int32_t cbData);

// The wire bytes for a text with the given dwData (a command line's length in
// characters).
QByteArray EncodeRecord(uint32_t dwData, const QString& text);

// The text a record carries: UTF-8 decoded (undecodable bytes become the
// replacement character), one trailing NUL dropped.
QString TextOfRecord(const Record& record);

// Incremental decoder of one record.
class RecordDecoder
{
public:
    enum class State { NeedMore, Complete, Malformed };
    // Takes more bytes; bytes after a complete record are ignored.
    State Feed(const QByteArray& bytes);
    State state() const { return m_state; }
    const Record& record() const { return m_record; }

private:
    QByteArray m_buffer;
    Record m_record;
    State m_state = State::NeedMore;
};

// The sockets of running instances, in the order they are tried (oldest process
// id first). Not the caller's own.
QList<QString> CandidateSockets(const QString& prefix);

// Connects to one instance's socket; a socket nobody listens on any more is
// removed. Returns a connected descriptor or -1.
int TryConnect(const QString& path);

// Connects to the first running instance that answers; sockets nobody listens
// on any more are removed. Returns a connected descriptor or -1. Needs no Qt
// event loop: a later start uses it before (and instead of) any application.
//
// An instance that holds the lock but has no listening frame yet is still
// starting (its load handler, start-up questions included, has not ended): while
// starting() says so, the search is repeated until waitMs have passed. It ends
// early, with -1, as soon as starting() is false (the lock is free again).
int ConnectToRunningInstance(const QString& prefix, int waitMs = 0,
                             const std::function<bool()>& starting = {});

// Sends the record on a connected descriptor and waits for the receiver's
// answer or the time-out. Closes the descriptor. True when answered.
bool SendAndWait(int fd, const QByteArray& wire, int timeoutMs = kSenderTimeoutMs);

} // namespace HandOver
