#include "win/LogView.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A top-level window of no class of its own, destroyed after the view inside it.
class HostWindow final {
public:
    HostWindow()
        : handle_(CreateWindowExW(0, L"STATIC", L"log", WS_OVERLAPPEDWINDOW, 0, 0, 300, 400,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {}
    ~HostWindow() { DestroyWindow(handle_); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND handle() const { return handle_; }

private:
    HWND handle_;
};

// The log's view shown on the screen, counting the times its frame, scroll bars included, is
// drawn.
class LogViewBarsTest : public testing::Test {
protected:
    LogViewBarsTest() {
        // Tall enough for a thumb that shrinks over a few screenfuls of lines.
        SetWindowPos(view.handle(), nullptr, 0, 0, 200, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowSubclass(view.handle(), &countFramePaints, 1,
                          reinterpret_cast<DWORD_PTR>(&framePaints));
        ShowWindow(host.handle(), SW_SHOWNOACTIVATE);
        RedrawWindow(host.handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    ~LogViewBarsTest() override { RemoveWindowSubclass(view.handle(), &countFramePaints, 1); }

    static LRESULT CALLBACK countFramePaints(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR count) {
        if (message == WM_NCPAINT)
            ++*reinterpret_cast<int*>(count);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    void add(int lines, std::size_t length = 4) {
        for (int i = 0; i < lines; ++i)
            log.add("10.0.0.1: " + std::string(length, 'x'));
        view.logChanged(log.takeUpdate());
    }

    HostWindow host;
    quillet::ReceivedLog log;
    LogView view{host.handle(), 1, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), log};
    int framePaints = 0;
};

} // namespace

// The bars are drawn again when they look different, and only then: in a long log that grows at
// the end the thumb stays where it is.
TEST_F(LogViewBarsTest, DrawnAgainWhenTheyLookDifferent) {
    const struct {
        const char* step;
        std::function<void()> run;
        bool drawn;
    } steps[] = {
        {"a few short lines: nothing to scroll yet", [&] { add(3); }, false},
        {"enough lines to scroll: the upright bar shows", [&] { add(30); }, true},
        {"more lines: its thumb shrinks", [&] { add(30); }, true},
        {"a long log: the thumb is as small as it gets", [&] { add(3000); }, true},
        {"a line more at its end: the thumb stays", [&] { add(1); }, false},
        {"a line wider than the view: the sideways bar is enabled", [&] { add(1, 80); }, true},
        {"scrolled to the top", [&] { SendMessageW(view.handle(), WM_VSCROLL, SB_TOP, 0); }, true},
        {"lines added below: the thumb stays at the top", [&] { add(1); }, false},
    };
    for (const auto& [step, run, drawn] : steps) {
        SCOPED_TRACE(step);
        framePaints = 0;
        run();
        UpdateWindow(view.handle());
        EXPECT_EQ(framePaints > 0, drawn);
    }
}
