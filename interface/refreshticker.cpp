/*
 * Counts timer ticks up to a full period, then resets the count and runs the action.
 */
#include "interface/refreshticker.h"

#include "platform/forms/vbtimer.h"

void RefreshTicker::Tick(VbTimer* timer, const std::function<void()>& action)
{
    ++m_ticks;
    if (m_ticks < kTicksPerPeriod)
        return;
    m_ticks = 0;
    timer->setEnabled(false);
    action();
    timer->setEnabled(true);
}

void RefreshTicker::Start(VbTimer* timer, int minutes)
{
    if (minutes <= 0) {
        timer->setEnabled(false);
        return;
    }
    m_ticks = 0;
    // A thousandth of the period in milliseconds: 30 minutes are 1800000, so the interval is 1800.
    const int product = minutes * 60;
    if (product <= 32767)
        timer->setInterval(product);
    timer->setEnabled(true);
}
