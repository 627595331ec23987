#pragma once

#include "core/net/HandOver.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

// Carries the listener's jobs to the main thread through a message-only window: a posted message
// wakes the message loop, nested ones included (an open menu, a message box), and the window runs
// every job queued by then, in order.
class WindowHandOver final : public quillet::HandOver {
public:
    WindowHandOver();
    ~WindowHandOver() override;

    void post(std::function<void()> job) override;

private:
    static LRESULT CALLBACK route(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void runJobs();

    HWND window_ = nullptr;
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
};
