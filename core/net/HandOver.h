#pragma once

#include <functional>

namespace quillet {

// Carries work from the listener thread to the main thread. The application supplies it: a queued
// call into the event loop in the program, a direct call in tests.
class HandOver {
public:
    virtual ~HandOver() = default;

    // Queues `job` to run on the main thread and returns without waiting for it. A job that never
    // runs (its queue is gone) is acceptable: the server stops waiting for it when it is closed.
    virtual void post(std::function<void()> job) = 0;
};

} // namespace quillet
