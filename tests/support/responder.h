#pragma once
// Answers the program's message boxes and common dialogs in tests, and records
// what was asked.
#include "platform/forms/msgbox.h"

#include <QList>
#include <QQueue>

namespace TestSupport {

class DialogResponder
{
public:
    // Installs itself; the real dialogs come back when it is destroyed.
    DialogResponder();
    ~DialogResponder();
    DialogResponder(const DialogResponder&) = delete;
    DialogResponder& operator=(const DialogResponder&) = delete;

    // Answers for the next message boxes, in order; when none is queued the
    // default button (the first) is pressed.
    void queueAnswer(int code) { m_answers.enqueue(code); }
    void queueFile(std::optional<QString> file) { m_files.enqueue(std::move(file)); }

    const QList<Dialogs::MessageSeen>& messages() const { return m_messages; }
    const QList<Dialogs::FileRequest>& fileRequests() const { return m_fileRequests; }

    // Answers for the next colour and font dialogs, in order; when none is
    // queued the dialog is cancelled. What each was preset with is kept.
    void queueColor(std::optional<QColor> color) { m_colors.enqueue(std::move(color)); }
    void queueFont(std::optional<QFont> font) { m_fonts.enqueue(std::move(font)); }
    const QList<QColor>& colorRequests() const { return m_colorRequests; }
    const QList<QFont>& fontRequests() const { return m_fontRequests; }

private:
    QQueue<int> m_answers;
    QQueue<std::optional<QString>> m_files;
    QList<Dialogs::MessageSeen> m_messages;
    QList<Dialogs::FileRequest> m_fileRequests;
    QQueue<std::optional<QColor>> m_colors;
    QQueue<std::optional<QFont>> m_fonts;
    QList<QColor> m_colorRequests;
    QList<QFont> m_fontRequests;
};

} // namespace TestSupport
