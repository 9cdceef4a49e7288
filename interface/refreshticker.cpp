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
