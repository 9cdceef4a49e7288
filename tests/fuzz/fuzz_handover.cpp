// The hand-over record decoder against whatever a local peer may send.
//
// The input is cut into chunks of random sizes and fed one by one, as reads of a
// socket would deliver it. After each chunk: the state only ever leaves NeedMore
// once and then stays, and it matches what the wire format says the bytes so far
// are. A complete record carries exactly cbData bytes, 1..kMaxData of them.
// Then, for input that is UTF-8: the command line it spells, encoded and decoded
// again, is the same text.
// fuzz-max-len: 8192
#include "fuzzcheck.h"

#include "platform/system/handover.h"

#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

using HandOver::RecordDecoder;
using State = HandOver::RecordDecoder::State;

namespace {

constexpr size_t kMaxInput = 1 << 16;

uint32_t le32(const QByteArray& b, int at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}

// What the wire format says a stream starting with these bytes is.
State expectedState(const QByteArray& stream)
{
    if (stream.size() < HandOver::kHeaderSize)
        return State::NeedMore;
    const int32_t cb = int32_t(le32(stream, 4));
    if (cb <= 0 || cb > HandOver::kMaxData)
        return State::Malformed;
    return stream.size() - HandOver::kHeaderSize < cb ? State::NeedMore : State::Complete;
}

void checkRecord(const RecordDecoder& decoder, const QByteArray& stream)
{
    const HandOver::Record& r = decoder.record();
    FUZZ_CHECK(r.cbData >= 1 && r.cbData <= HandOver::kMaxData);
    FUZZ_CHECK(r.data.size() == r.cbData);
    FUZZ_CHECK(r.dwData == le32(stream, 0));
    FUZZ_CHECK(r.data == stream.mid(HandOver::kHeaderSize, r.cbData));
    // Every byte decodes to at most one UTF-16 unit (a four-byte form to two).
    FUZZ_CHECK(HandOver::TextOfRecord(r).size() <= r.data.size());
}

void feedInChunks(const uint8_t* data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    RecordDecoder decoder;
    QByteArray stream;
    State previous = State::NeedMore;
    while (provider.remaining_bytes() > 0) {
        // Mostly small reads, now and then a large one.
        const size_t limit = provider.ConsumeBool() ? 16 : provider.remaining_bytes();
        const std::string chunk = provider.ConsumeBytesAsString(provider.ConsumeIntegralInRange<size_t>(0, limit));
        stream.append(chunk.data(), qsizetype(chunk.size()));
        const State state = decoder.Feed(QByteArray(chunk.data(), qsizetype(chunk.size())));
        FUZZ_CHECK(state == decoder.state());
        if (previous != State::NeedMore)
            FUZZ_CHECK(state == previous);
        FUZZ_CHECK(state == expectedState(stream));
        if (state == State::Complete)
            checkRecord(decoder, stream);
        previous = state;
    }
}

void roundTrip(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);
    if (!Fuzz::IsValidUtf8(bytes))
        return;
    const QString text = QString::fromUtf8(bytes);
    // A text that ends in NUL loses it: the record's terminating NUL is dropped by
    // design (a command line holds none).
    if (text.endsWith(QChar(0)))
        return;
    const QByteArray wire = HandOver::EncodeRecord(uint32_t(text.size()), text);
    RecordDecoder decoder;
    // Chunk sizes from the input itself, so the same input always splits alike.
    qsizetype at = 0;
    for (size_t k = 0; at < wire.size(); ++k) {
        FUZZ_CHECK(decoder.state() == State::NeedMore);
        const qsizetype n = 1 + (size ? data[k % size] % 23 : 0);
        decoder.Feed(wire.mid(at, n));
        at += n;
    }
    FUZZ_CHECK(decoder.state() == State::Complete);
    FUZZ_CHECK(decoder.record().dwData == uint32_t(text.size()));
    FUZZ_CHECK(HandOver::TextOfRecord(decoder.record()) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput)
        return -1;
    feedInChunks(data, size);
    roundTrip(data, size);
    return 0;
}
