/*
 * Both setters store their value and leave apply() to start or stop the one QTimer, whose timeout
 * is passed on as Timer.
 */
#include "platform/forms/vbtimer.h"

VbTimer::VbTimer(QObject* parent, Qt::TimerType type) : QObject(parent)
{
    setObjectName(QString());
    m_timer.setTimerType(type);
    connect(&m_timer, &QTimer::timeout, this, &VbTimer::Timer);
}

void VbTimer::setEnabled(bool enabled)
{
    // Enabling a running timer does not restart its count.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    apply();
}

bool VbTimer::setInterval(int ms)
{
    if (ms < 0)
        return false;
    m_interval = ms;
    apply();
    return true;
}

void VbTimer::apply()
{
    // Setting the same interval again also restarts the count, since start() begins anew.
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}
