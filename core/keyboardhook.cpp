#include "keyboardhook.h"

#include "core/globals.h"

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
    if (!NoModalDialog)
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    // An event that was not accepted is offered again to each parent of its
    // receiver; it has been decided already.
    const bool propagated = event == m_lastEvent && ke->timestamp() == m_lastTimestamp && ke->key() == m_lastKey
        && event->type() == m_lastType && m_lastReceiver && watched != m_lastReceiver
        && m_lastReceiver->isWidgetType() && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isAncestorOf(static_cast<QWidget*>(m_lastReceiver.data()));
    if (propagated) {
        m_lastReceiver = watched;
        return m_lastResult;
    }
    m_lastEvent = event;
    m_lastTimestamp = ke->timestamp();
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
    if (d.action != Shortcuts::Action::None)
        Run(d.action);
    return d.swallow;
}
