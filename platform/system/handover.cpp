/*
 * Encodes and decodes hand-over records for Qt callers. Encoding defers to WireHeader and
 * WireRecord, so there is a single definition of the byte layout; decoding collects bytes in
 * RecordDecoder::Feed until the record is whole, and TextOfRecord then extracts its text.
 */
#include "platform/system/handover.h"

#include <QStringDecoder>

namespace HandOver {

namespace {
uint32_t getLE32(const char* p)
{
    uint32_t v = 0;
    // Shifting makes the result independent of the host's byte order; the uint8_t cast stops bytes
    // from 0x80 up from being sign-extended.
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(p[i])) << (8 * i);
    return v;
}
} // namespace

QByteArray EncodeHeader(uint32_t dwData, int32_t cbData)
{
    return QByteArray::fromStdString(WireHeader(dwData, cbData));
}

QByteArray EncodeRecord(uint32_t dwData, const QString& text)
{
    return QByteArray::fromStdString(WireRecord(dwData, text.toStdString()));
}

QString TextOfRecord(const Record& record)
{
    // A leading U+FEFF is part of the text, not a byte order mark.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(record.data);
    if (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

RecordDecoder::State RecordDecoder::Feed(const QByteArray& bytes)
{
    // Complete and Malformed are final, so each record needs a new decoder.
    if (m_state != State::NeedMore)
        return m_state;
    m_buffer.append(bytes);
    if (m_buffer.size() < kHeaderSize)
        return m_state;
    m_record.dwData = getLE32(m_buffer.constData());
    m_record.cbData = int32_t(getLE32(m_buffer.constData() + 4));
    if (m_record.cbData <= 0 || m_record.cbData > kMaxData) {
        m_buffer.clear();
        return m_state = State::Malformed;
    }
    // With cbData 5 the buffer must reach 13 bytes; until then the header is parsed again on each
    // call.
    if (m_buffer.size() - kHeaderSize < m_record.cbData)
        return m_state;
    m_record.data = m_buffer.mid(kHeaderSize, m_record.cbData);
    m_buffer.clear();
    return m_state = State::Complete;
}

} // namespace HandOver
