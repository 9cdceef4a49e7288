#pragma once
// The frame's keyboard shortcuts: an application-wide event filter that sees
// every key event before the focused control does. It keeps CtrlKeyDown and
// AltKeyDown and runs the shortcuts; while a dialog of the program is open
// (NoModalDialog False), or any modal window of the application, it does
// nothing at all.
#include <QEvent>
#include <QObject>
#include <QPointer>

#include <deque>

class QKeyEvent;

namespace Shortcuts {

enum class Action { None, FocusAddressBar, Stop, NextTab, PreviousTab, CloseActiveDocument, Home, NewDocument,
                    FileOpen, QuickSearch };

struct Decision {
    Action action = Action::None;
    bool swallow = false; // the key reaches nobody else
};

// The first matching row decides. ctrl and alt count only on the first key-down
// of a press (not on auto-repeats or releases).
Decision Decide(int qtKey, bool ctrl, bool alt, bool shift, bool first, bool hasActiveDocument);

} // namespace Shortcuts

class KeyboardHook : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardHook(QObject* parent = nullptr);

    // What the frame does for each action; by default nothing.
    virtual void Run(Shortcuts::Action action) = 0;
    virtual bool HasActiveDocument() const = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Decided {
        quint64 timestamp = 0;
        int key = 0;
        QEvent::Type type = QEvent::None;
        bool swallow = false;
    };
    // The stamped key events decided last, newest at the back: enough to
    // outlast the copies a page hands back.
    static constexpr size_t kDecidedKept = 32;
    const Decided* find(const QKeyEvent* ke) const;
    std::deque<Decided> m_decided;

    // An unstamped key event is offered to the filter once per widget it
    // propagates to.
    const QEvent* m_lastEvent = nullptr;
    int m_lastKey = 0;
    QEvent::Type m_lastType = QEvent::None;
    QPointer<QObject> m_lastReceiver;
    bool m_lastResult = false;
};
