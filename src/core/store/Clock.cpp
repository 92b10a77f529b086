/*
 * A process-wide clock pointer that starts at the system clock; setInstance swaps it, and null
 * restores it.
 */
#include "Clock.h"

namespace {
const SystemClock systemClock;
const Clock *current = &systemClock;
} // namespace

const Clock &Clock::instance()
{
    return *current;
}

void Clock::setInstance(const Clock *clock)
{
    current = clock ? clock : &systemClock;
}
