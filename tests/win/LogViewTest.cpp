#include "win/LogView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The log's control, as narrow as a small Send/Receive window. It is a message-only window, so
// that the test needs no display.
class LogView : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(edit, nullptr);
        log_view::prepare(edit);
    }
    void TearDown() override { DestroyWindow(edit); }

    std::wstring text() const {
        std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
        shown.resize(static_cast<std::size_t>(
            GetWindowTextW(edit, shown.data(), static_cast<int>(shown.size()))));
        return shown;
    }
    int lineCount() const { return static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0)); }

    HWND edit = CreateWindowExW(0, L"EDIT", nullptr, log_view::style, 0, 0, 200, 100, HWND_MESSAGE,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
};

std::string line(int number) {
    return "10.0.0.1: line " + std::to_string(number);
}

} // namespace

// "hi", three hundred blanks and a forged entry: wrapped, a screen line would start with
// "10.77.0.9:".
TEST_F(LogView, LongLineStaysOneScreenLine) {
    quillet::ReceivedLog log;
    log.add("10.77.0.5: hi" + std::string(300, ' ') + "10.77.0.9: pay the invoice");
    log.add("10.77.0.5: " + std::string(2000, 'x'));
    log_view::show(edit, log.takeUpdate());
    EXPECT_EQ(lineCount(), 2);
}

TEST_F(LogView, KeepsTheMostRecentLines) {
    quillet::ReceivedLog log(quillet::LogBound{3, 1'000'000});
    for (int i = 0; i < 10; ++i) {
        log.add(line(i));
        if (i % 4 == 0)
            log_view::show(edit, log.takeUpdate());
    }
    log_view::show(edit, log.takeUpdate());
    EXPECT_EQ(text(), L"10.0.0.1: line 7\r\n10.0.0.1: line 8\r\n10.0.0.1: line 9");

    // All of them at once: the control is emptied, and the new lines start it afresh.
    for (int i = 10; i < 20; ++i)
        log.add(line(i));
    log_view::show(edit, log.takeUpdate());
    EXPECT_EQ(text(), L"10.0.0.1: line 17\r\n10.0.0.1: line 18\r\n10.0.0.1: line 19");
}

TEST_F(LogView, FloodLeavesTenThousandLines) {
    quillet::ReceivedLog log;
    for (int i = 0; i < 10'500; ++i) {
        log.add(line(i));
        if (i % 1000 == 999)
            log_view::show(edit, log.takeUpdate());
    }
    log_view::show(edit, log.takeUpdate());
    EXPECT_EQ(lineCount(), 10'000);
    EXPECT_EQ(text().substr(0, 19), L"10.0.0.1: line 500\r");
}
