#pragma once

#include <chrono>

namespace quillet {

// Whether a desktop on the session bus shows StatusNotifierItems: a watcher is there and a host
// has told it so.
bool statusNotifierHostPresent();

// Waits up to `patience` for such a host, as panels often start after the programs they show.
// Answers at once when there is no session bus to ask.
bool waitForStatusNotifierHost(std::chrono::milliseconds patience);

} // namespace quillet
