#include "keyboardhook.h"

#include "core/globals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Shortcuts {

Decision Decide(int key, bool ctrl, bool alt, bool shift, bool first, bool hasActiveDocument)
{
    if (!first) {
        ctrl = false;
        alt = false;
    }
    switch (key) {
    case Qt::Key_D:
        if (alt)
            return {Action::FocusAddressBar, true};
        break;
    case Qt::Key_Escape:
        if (first)
            return {Action::Stop, false};
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Qt reports Shift+Tab as Backtab.
        if (ctrl)
            return {(shift || key == Qt::Key_Backtab) ? Action::PreviousTab : Action::NextTab, true};
        break;
    case Qt::Key_F4:
        if (ctrl && hasActiveDocument)
            return {Action::CloseActiveDocument, false};
        break;
    case Qt::Key_Home:
        if (alt)
            return {Action::Home, true};
        break;
    case Qt::Key_N:
        if (ctrl)
            return {Action::NewDocument, true};
        break;
    case Qt::Key_O:
        if (ctrl)
            return {Action::FileOpen, true};
        break;
    case Qt::Key_F9:
        if (first)
            return {Action::QuickSearch, true};
        break;
    default:
        break;
    }
    return {};
}

} // namespace Shortcuts

KeyboardHook::KeyboardHook(QObject* parent) : QObject(parent) {}

bool KeyboardHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // While a dialog of the program, or any other modal window (a message box,
    // a file dialog, a page's own box), is open the shortcuts stand down: the
    // filter still sees the keys typed into it.
    if (!NoModalDialog || QApplication::activeModalWidget())
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    // One key event is offered to the filter once per object it is delivered
    // to: its window, then the focused widget (and inside a page, the page's own
    // window and item), then each parent of a receiver that did not accept it.
    // A page also hands the keys it does not use back to its control later, as
    // copies, possibly after later keys: a press or release the display
    // stamped is decided once, whatever object carries it. Stale copies change
    // no flag either.
    if (const Decided* seen = find(ke))
        return seen->swallow;
    const bool propagated = event == m_lastEvent && ke->timestamp() == 0 && ke->key() == m_lastKey
        && event->type() == m_lastType && m_lastReceiver && watched != m_lastReceiver
        && m_lastReceiver->isWidgetType() && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isAncestorOf(static_cast<QWidget*>(m_lastReceiver.data()));
    if (propagated) {
        m_lastReceiver = watched;
        return m_lastResult;
    }
    m_lastEvent = event;
    m_lastKey = ke->key();
    m_lastType = event->type();
    m_lastReceiver = watched;

    const bool press = event->type() == QEvent::KeyPress;
    Qt::KeyboardModifiers mods = ke->modifiers();
    // A modifier's own event reports the state before it changed.
    if (ke->key() == Qt::Key_Control)
        mods.setFlag(Qt::ControlModifier, press);
    if (ke->key() == Qt::Key_Alt)
        mods.setFlag(Qt::AltModifier, press);
    if (ke->key() == Qt::Key_Shift)
        mods.setFlag(Qt::ShiftModifier, press);
    CtrlKeyDown = mods & Qt::ControlModifier;
    AltKeyDown = mods & Qt::AltModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool first = press && !ke->isAutoRepeat();

    const Shortcuts::Decision d =
        Shortcuts::Decide(ke->key(), CtrlKeyDown, AltKeyDown, shift, first, HasActiveDocument());
    m_lastResult = d.swallow;
    if (ke->timestamp() != 0) {
        m_decided.push_back({ke->timestamp(), ke->key(), event->type(), d.swallow});
        if (m_decided.size() > kDecidedKept)
            m_decided.pop_front();
    }
    if (d.action != Shortcuts::Action::None)
        Run(d.action);
    return d.swallow;
}

const KeyboardHook::Decided* KeyboardHook::find(const QKeyEvent* ke) const
{
    // Events the program makes itself carry no stamp: they are told apart by
    // their delivery alone.
    if (ke->timestamp() == 0)
        return nullptr;
    for (const Decided& d : m_decided)
        if (d.timestamp == ke->timestamp() && d.key == ke->key() && d.type == ke->type())
            return &d;
    return nullptr;
}
