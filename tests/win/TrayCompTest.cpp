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
    requests.clear();
    const UINT message =
        GetParam().message ? GetParam().message : RegisterWindowMessageW(L"TaskbarCreated");
    SendMessageW(tray.windowHandle(), message, GetParam().wParam, 0);
    EXPECT_EQ(requests, GetParam().requests);
}

INSTANTIATE_TEST_SUITE_P(Messages, TrayCompSessionTest,
                         testing::Values(Case{"SessionEnds", WM_ENDSESSION, TRUE, {NIM_DELETE}},
                                         Case{"ShutdownCancelled", WM_ENDSESSION, FALSE, {}},
                                         Case{"SessionAsked", WM_QUERYENDSESSION, 0, {}},
                                         Case{"TaskbarCreated", 0, 0, {NIM_ADD, NIM_SETVERSION}}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
