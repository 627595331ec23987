#include "win/LogView.h"

#include "core/messaging/VisibleText.h"
#include "core/text/AnsiCodePage.h"
#include "core/text/ReceivedText.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace {

// The log's view, as narrow as a small Send/Receive window, in a message-only window so that the
// test needs no display. Each refresh is followed by a paint into a bitmap, as the screen would
// have it.
class LogViewTest : public testing::Test {
protected:
    LogViewTest() {
        SetWindowPos(view.handle(), nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ~LogViewTest() override {
        DeleteObject(bitmap);
        DeleteDC(canvas);
    }

    void refresh() {
        view.logChanged(log.takeUpdate());
        SendMessageW(view.handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas), PRF_CLIENT);
    }
    std::wstring text() {
        view.selectAll();
        return view.selectedText();
    }
    void click(std::size_t row, bool shift = false) {
        const int y = static_cast<int>(row) * lineHeight() + 1;
        SendMessageW(view.handle(), WM_LBUTTONDOWN, shift ? MK_SHIFT : 0, MAKELPARAM(5, y));
        SendMessageW(view.handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, y));
    }
    int lineHeight() const {
        RECT client{};
        GetClientRect(view.handle(), &client);
        return client.bottom / static_cast<int>(view.position().pageLines());
    }

    quillet::ReceivedLog log;
    LogView view{HWND_MESSAGE, 1, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), log};
    HDC canvas = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = [this] {
        HBITMAP b = CreateCompatibleBitmap(canvas, 200, 100);
        SelectObject(canvas, b);
        return b;
    }();
};

std::string line(int number) {
    return "10.0.0.1: line " + std::to_string(number);
}

// The log line of a datagram, decoded as this build decodes received text.
std::string logLine(std::string_view bytes, const quillet::CodePage& ansi) {
    return "10.0.0.1: " + quillet::visibleText(quillet::decodeReceivedText(bytes, ansi));
}

} // namespace

// Random datagrams found texts whose layout ended the program in the system's edit control under
// Wine (a small tilde, U+02DC, after a blank: byte 0x98 in Windows-1252); the first cases are
// such texts. Every datagram's line must be drawn and read back as the log holds it.
TEST_F(LogViewTest, DrawsAnyDatagramsText) {
    const auto ansi = quillet::makeAnsiCodePage(static_cast<int>(GetACP()));
    std::vector<std::string> datagrams{
        "\x98",         "\xCB\x9C",           "\xCC\x81\xCC\x81",
        "a \x98\x98 b", "\xD9\x8B\xD9\x8B x", "\xE0\xB8\xB1\xE0\xB8\xB1"};
    std::mt19937 random(20);
    for (int i = 0; i < 400; ++i) {
        std::string bytes(random() % 600, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        datagrams.push_back(bytes.substr(0, bytes.find('\0'))); // a datagram's text ends there
    }
    std::wstring expected;
    for (const std::string& datagram : datagrams) {
        log.add(logLine(datagram, *ansi));
        refresh();
        view.paint(canvas);
    }
    for (std::size_t i = 0; i < log.shownLines(); ++i) {
        const std::string& utf8 = log.shownLine(i);
        const int size =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                            size);
        expected += (i ? L"\r\n" : L"") + wide;
    }
    EXPECT_EQ(log.shownLines(), datagrams.size());
    EXPECT_EQ(text(), expected);
}

TEST_F(LogViewTest, KeepsTheMostRecentLines) {
    quillet::ReceivedLog small(quillet::LogBound{3, 1'000'000});
    LogView shown(HWND_MESSAGE, 1, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), small);
    SetWindowPos(shown.handle(), nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < 10; ++i) {
        small.add(line(i));
        if (i % 4 == 0)
            shown.logChanged(small.takeUpdate());
    }
    shown.logChanged(small.takeUpdate());
    EXPECT_EQ(shown.selectedText(), L"");
    SendMessageW(shown.handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 1));
    SendMessageW(shown.handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 1));
    EXPECT_EQ(shown.selectedText(), L"10.0.0.1: line 7");
    shown.selectAll();
    EXPECT_EQ(shown.selectedText(), L"10.0.0.1: line 7\r\n10.0.0.1: line 8\r\n10.0.0.1: line 9");
}

TEST_F(LogViewTest, FloodLeavesTenThousandLinesAndFollowsTheEnd) {
    for (int i = 0; i < 10'500; ++i) {
        log.add(line(i));
        if (i % 1000 == 999)
            refresh();
    }
    refresh();
    EXPECT_EQ(log.shownLines(), 10'000u);
    EXPECT_EQ(text().substr(0, 19), L"10.0.0.1: line 500\r");
    EXPECT_TRUE(view.position().atEnd());
    EXPECT_EQ(view.position().top() + view.position().pageLines(), 10'000u);
}

// The user scrolled up and chose two lines: new lines and dropped old ones move neither.
TEST_F(LogViewTest, ScrolledUpViewKeepsItsLinesAndSelection) {
    for (int i = 0; i < 40; ++i)
        log.add(line(i));
    refresh();
    SendMessageW(view.handle(), WM_VSCROLL, SB_TOP, 0);
    click(1);
    click(2, true);
    ASSERT_EQ(view.selectedText(), L"10.0.0.1: line 1\r\n10.0.0.1: line 2");
    for (int i = 40; i < 50; ++i)
        log.add(line(i));
    refresh();
    EXPECT_EQ(view.position().top(), 0u);
    EXPECT_FALSE(view.position().atEnd());
    EXPECT_EQ(view.selectedText(), L"10.0.0.1: line 1\r\n10.0.0.1: line 2");

    SendMessageW(view.handle(), WM_VSCROLL, SB_BOTTOM, 0);
    log.add(line(50));
    refresh();
    EXPECT_TRUE(view.position().atEnd()) << "at the end, the view follows";
}
