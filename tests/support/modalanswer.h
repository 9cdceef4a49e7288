#pragma once
// Answers a dialog that runs its own modal loop (exec) while a test waits in
// it: at each pass of that loop it looks for the active modal window and, once
// one is up, hands it to the answer (once). Ends with its scope, answered or not.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace TestSupport {

class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : m_poll(std::make_unique<QTimer>())
    {
        m_poll->setInterval(10);
        QObject::connect(m_poll.get(), &QTimer::timeout, [this, answer = std::move(answer)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            m_poll->stop();
            m_answered = modal->objectName();
            answer(modal);
        });
        m_poll->start();
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    // The object name of the dialog answered; "" while none was.
    QString answered() const { return m_answered; }

private:
    std::unique_ptr<QTimer> m_poll;
    QString m_answered;
};

// Closes whatever modal window is still up after timeoutMs, so that a test
// whose answer failed half-way is never left waiting in a modal loop. Ends
// with its scope: a fallback that outlived its test would close the next
// test's dialog.
class ModalTimeout
{
public:
    explicit ModalTimeout(int timeoutMs = 20000)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_timer.start(timeoutMs);
    }
    ModalTimeout(const ModalTimeout&) = delete;
    ModalTimeout& operator=(const ModalTimeout&) = delete;

private:
    QTimer m_timer;
};

} // namespace TestSupport
