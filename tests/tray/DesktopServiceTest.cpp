#include "core/shell/TrayMessage.h"
#include "tray/ClickSequencer.h"
#include "tray/DesktopNotifyIconService.h"
#include "tray/SystemTrayIconService.h"
#include "tray/TrayActivation.h"
#include "tray/XEmbedTrayService.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace quillet;

namespace {

TEST(DesktopNotifyIconService, LeavesX11AloneOnOtherPlatforms) {
    // These tests run on the offscreen platform.
    const auto service = makeDesktopNotifyIconService();
    EXPECT_NE(dynamic_cast<SystemTrayIconService*>(service.get()), nullptr);
    EXPECT_THROW(XEmbedTrayService{}, std::logic_error);
}

TEST(DesktopNotifyIconService, AddWithoutAnyTrayIsRefused) {
    SystemTrayIconService service{std::chrono::milliseconds(0)};
    TNotifyIconData data;
    data.uFlags = 7;
    EXPECT_FALSE(service.add(data));
    EXPECT_FALSE(service.modify(data));
    EXPECT_FALSE(service.remove(data));
}

struct ActivationCase {
    const char* name;
    std::vector<QSystemTrayIcon::ActivationReason> reasons;
    std::vector<std::intptr_t> reported; // after the held click, if any, has been let go
};

class ActivationTest : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(ActivationTest, Reports) {
    std::vector<std::intptr_t> reported;
    auto report = [&](std::intptr_t message) { reported.push_back(message); };
    ClickSequencer clicks(report, 400, [] {});
    std::uint64_t time = 1000;
    for (const auto reason : GetParam().reasons)
        reportActivation(reason, time += 50, clicks, report);
    clicks.flush();
    EXPECT_EQ(reported, GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    SystemTrayIcon, ActivationTest,
    ::testing::Values(
        ActivationCase{"Click", {QSystemTrayIcon::Trigger}, {WM_LBUTTONDOWN}},
        ActivationCase{"DoubleClickAfterItsFirstClick",
                       {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick},
                       {WM_LBUTTONDBLCLK}},
        ActivationCase{"TwoQuickActivations",
                       {QSystemTrayIcon::Trigger, QSystemTrayIcon::Trigger},
                       {WM_LBUTTONDBLCLK}},
        ActivationCase{"DoubleClickAlone", {QSystemTrayIcon::DoubleClick}, {WM_LBUTTONDBLCLK}},
        ActivationCase{"ContextIsARightPress", {QSystemTrayIcon::Context}, {WM_RBUTTONDOWN}},
        ActivationCase{"ContextLetsTheHeldClickGoFirst",
                       {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context},
                       {WM_LBUTTONDOWN, WM_RBUTTONDOWN}},
        ActivationCase{"MiddleClickIsNothing", {QSystemTrayIcon::MiddleClick}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
