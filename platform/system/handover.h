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
// The sending half, which a later start's launcher runs without Qt, is
// platform/system/handoverclient.h; this is the receiving end's decoding and
// the same encoding for Qt callers. The receiving end is HandOver::Server
// (platform/system/handoverserver.h).
//
// The receiver trusts nothing: peers of another user are refused, a record with a
// size of 0 or less is dropped without effect, one above kMaxData or that stalls
// mid-way is dropped, and no read ever blocks the receiving thread.
#include "platform/system/handoverclient.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace HandOver {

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

} // namespace HandOver
