/*
 * Installs four functions that stand in for message boxes and for file, colour and font dialogs.
 * Each notes the request first, then takes the next queued answer or falls back to a default, so
 * no dialog waits for a person.
 */
#include "responder.h"

namespace TestSupport {

namespace {
int firstButton(int style)
{
    // The button set sits in the low three bits; the other style bits are masked off.
    switch (style & 7) {
    case MsgBoxStyle::AbortRetryIgnore: return MsgBoxResult::Abort;
    case MsgBoxStyle::YesNoCancel:
    case MsgBoxStyle::YesNo: return MsgBoxResult::Yes;
    case MsgBoxStyle::RetryCancel: return MsgBoxResult::Retry;
    default: return MsgBoxResult::OK;
    }
}
} // namespace

DialogResponder::DialogResponder()
{
    Dialogs::Responder r;
    r.message = [this](const Dialogs::MessageSeen& seen) {
        m_messages.append(seen);
        return m_answers.isEmpty() ? firstButton(seen.style) : m_answers.dequeue();
    };
    r.file = [this](const Dialogs::FileRequest& req) -> std::optional<QString> {
        m_fileRequests.append(req);
        return m_files.isEmpty() ? std::nullopt : m_files.dequeue();
    };
    r.color = [this](const QColor& initial) -> std::optional<QColor> {
        m_colorRequests.append(initial);
        return m_colors.isEmpty() ? std::nullopt : m_colors.dequeue();
    };
    r.font = [this](const QFont& initial) -> std::optional<QFont> {
        m_fontRequests.append(initial);
        return m_fonts.isEmpty() ? std::nullopt : m_fonts.dequeue();
    };
    Dialogs::SetResponder(std::move(r));
}

// The installed functions hold this object, so they are removed before its queues and lists go.
DialogResponder::~DialogResponder() { Dialogs::SetResponder({}); }

} // namespace TestSupport
