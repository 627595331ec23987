#include "win/Traycomp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class QuietShell final : public quillet::ApplicationShell {
public:
    quillet::IconPictureRef applicationIcon() const override { return nullptr; }
    void minimize() override {}
    void restore() override {}
    void setOnMinimize(quillet::TNotifyEvent) override {}
    void setOnRestore(quillet::TNotifyEvent) override {}
    void showTaskbarWindow(quillet::ShowCommand) override {}
    void setForegroundTaskbarWindow() override {}
    void terminate() override {}
    void showException(std::exception_ptr) override {}
    void showMessageBox(std::string_view, std::string_view) override {}
};

// What the system tells the icon's window, and which requests reach the shell.
struct Case {
    const char* name;
    UINT message; // 0 stands for the taskbar's "TaskbarCreated"
    WPARAM wParam;
    std::vector<DWORD> requests;
};

// What the system sends to every top-level window, sent to those of this thread (the test's
// own: a real broadcast would reach other programs' windows too); how many took it.
int sendToTopLevelWindows(UINT message, WPARAM wParam) {
    struct Message {
        UINT message;
        WPARAM wParam;
        int reached = 0;
    } sent{message, wParam};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) {
            auto& sent = *reinterpret_cast<Message*>(data);
            SendMessageW(window, sent.message, sent.wParam, 0);
            ++sent.reached;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&sent));
    return sent.reached;
}

class TrayCompSessionTest : public testing::TestWithParam<Case> {};

TEST_P(TrayCompSessionTest, TheIconGoesOnlyWithTheSessionAndComesBackWithATaskbar) {
    QuietShell shell;
    std::vector<DWORD> requests;
    WinTrayComp tray(
        shell, [] { return HWND(); },
        [&](DWORD request, NOTIFYICONDATAW*) {
            requests.push_back(request);
            return TRUE;
        });
    tray.SetVisible(true);
    // The window that hears the system is made once the message loop runs.
    MSG waiting;
    while (PeekMessageW(&waiting, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&waiting);
    requests.clear();
    const UINT message =
        GetParam().message ? GetParam().message : RegisterWindowMessageW(L"TaskbarCreated");
    EXPECT_GT(sendToTopLevelWindows(message, GetParam().wParam), 0);
    EXPECT_EQ(requests, GetParam().requests);
}

INSTANTIATE_TEST_SUITE_P(Messages, TrayCompSessionTest,
                         testing::Values(Case{"SessionEnds", WM_ENDSESSION, TRUE, {NIM_DELETE}},
                                         Case{"ShutdownCancelled", WM_ENDSESSION, FALSE, {}},
                                         Case{"SessionAsked", WM_QUERYENDSESSION, 0, {}},
                                         Case{"TaskbarCreated", 0, 0, {NIM_ADD, NIM_SETVERSION}}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
