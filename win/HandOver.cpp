/*
 * Runs jobs from other threads on the thread that made the window. A job is queued under the mutex
 * and a posted message brings the window procedure to runJobs, which empties the queue. The
 * constructor must therefore run on a thread with a message loop.
 */
#include "win/HandOver.h"

#include "win/Application.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace {
constexpr UINT runJobsMessage = WM_APP + 1;
constexpr const wchar_t* className = L"TQuilletHandOver";
} // namespace

WindowHandOver::WindowHandOver() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &WindowHandOver::route;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
    window_ =
        CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (!window_)
        throw std::runtime_error("Error creating window");
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WindowHandOver::~WindowHandOver() {
    // Cleared first, so messages sent during destruction no longer reach this object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

// Only the first job of a batch posts a message; the jobs after it ride along.
void WindowHandOver::post(std::function<void()> job) {
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        // A queue that already holds jobs has a message on its way, so three quick posts send one
        // message.
        wake = jobs_.empty();
        jobs_.push_back(std::move(job));
    }
    if (wake)
        PostMessageW(window_, runJobsMessage, 0, 0);
}

void WindowHandOver::runJobs() {
    std::deque<std::function<void()>> jobs;
    {
        const std::lock_guard lock(mutex_);
        // Taken out under the lock but run without it, so a job may itself call post.
        jobs.swap(jobs_);
    }
    for (auto& job : jobs) {
        try {
            job();
        } catch (...) {
            // Caught for each job, so the ones after it still run.
            Application->showException(std::current_exception());
        }
    }
}

LRESULT CALLBACK WindowHandOver::route(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<WindowHandOver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == runJobsMessage) {
        self->runJobs();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
