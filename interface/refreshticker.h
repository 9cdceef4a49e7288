#pragma once
// The favorites and history reloads count their long periods themselves: the
// timer's interval is a thousandth of the period, and every 1000th tick runs the
// reload with the timer stopped, so a slow reload never queues ticks behind it.
#include <cstdint>
#include <functional>

class VbTimer;

class RefreshTicker
{
public:
    static constexpr int16_t kTicksPerPeriod = 1000;

    // One tick of timer; runs action at the period's end. The action's failure
    // does not matter: the timer starts again either way.
    void Tick(VbTimer* timer, const std::function<void()>& action);
    // Runs timer every `minutes` (the count starts again from 0); 0 or less
    // stops it. The interval is a 16-bit product: above 546 minutes it
    // overflows, and the timer runs on with its earlier interval (0 at design:
    // it never fires).
    void Start(VbTimer* timer, int minutes);
    int16_t Ticks() const { return m_ticks; }

private:
    int16_t m_ticks = 0; // 16-bit, as the counter always was; it never passes 1000
};
