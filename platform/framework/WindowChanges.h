// A count of the changes of what automation waits for (a modal window opened
// or closed), so that a driver thread waiting for one wakes as it happens
// instead of at its next poll. Any thread.
#pragma once

namespace windowchanges {

// Counts a change and wakes the waiting threads.
void Note();
unsigned Count();
// Returns when the count differs from seen, or after at most ms.
void WaitForChange(unsigned seen, int ms);

} // namespace windowchanges
