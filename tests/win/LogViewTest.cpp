#include "win/LogView.h"

#include "core/messaging/VisibleText.h"
#include "core/text/AnsiCodePage.h"
#include "core/text/ReceivedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

// The log's view, as narrow as a small Send/Receive window, in a message-only window so that the
// test needs no display. Each refresh is followed by a paint into a bitmap, as the screen would
// have it.
class LogViewTest : public testing::Test {
protected:
    explicit LogViewTest(quillet::LogBound bound = {}) : log(bound) {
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

std::wstring wide(const std::string& utf8) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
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
        view.paint(canvas, RECT{0, 0, 200, 100});
    }
    for (std::size_t i = 0; i < log.shownLines(); ++i)
        expected += (i ? L"\r\n" : L"") + wide(log.shownLine(i));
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

namespace {

// A log that keeps fewer lines than the view has rows and a half, so that its oldest lines leave
// while the view shows them.
class SidewaysRangeTest : public LogViewTest {
protected:
    SidewaysRangeTest() : LogViewTest(quillet::LogBound{8, 1'000'000}) {}

    void add(int lines, std::size_t length) {
        for (int i = 0; i < lines; ++i)
            log.add("10.0.0.1: " + std::string(length, 'W'));
        refresh();
    }
    void clear() {
        log.clear();
        view.clear();
    }
    SCROLLINFO sideways() const {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(view.handle(), SB_HORZ, &info);
        return info;
    }
    // The widest line in view measured afresh in the view's font, with half an average character
    // of margin each side.
    int contentWidth() const {
        HDC dc = GetDC(view.handle());
        const HGDIOBJ old = SelectObject(
            dc, reinterpret_cast<HFONT>(SendMessageW(view.handle(), WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        const std::size_t top = view.position().top();
        int widest = 0;
        for (std::size_t i = top; i < std::min(top + view.position().pageLines(), log.viewLines());
             ++i) {
            const std::wstring text = log.viewLine(i) ? wide(*log.viewLine(i)) : std::wstring();
            SIZE size{};
            GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
            widest = std::max<int>(widest, size.cx);
        }
        SelectObject(dc, old);
        ReleaseDC(view.handle(), dc);
        return widest + 2 * std::max<int>(metrics.tmAveCharWidth / 2, 1);
    }
};

} // namespace

// The view scrolls sideways as far as the widest line in view, whatever went before: lines that
// left the log's front, a scroll, an emptied log, another font.
TEST_F(SidewaysRangeTest, FollowsTheWidestLineInView) {
    const HFONT large = CreateFontW(-30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH, L"Tahoma");
    const auto setFont = [this](HFONT font) {
        SendMessageW(view.handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    };
    const struct {
        const char* step;
        std::function<void()> run;
    } steps[] = {
        {"wide lines", [&] { add(8, 40); }},
        {"a few narrow ones push wide ones out at the front", [&] { add(3, 1); }},
        {"narrow lines replace them all", [&] { add(8, 2); }},
        {"scrolled to the top", [&] { SendMessageW(view.handle(), WM_VSCROLL, SB_TOP, 0); }},
        {"the lines in view leave the log", [&] { add(8, 25); }},
        {"scrolled to the end", [&] { SendMessageW(view.handle(), WM_VSCROLL, SB_BOTTOM, 0); }},
        {"scrolled sideways to the end",
         [&] { SendMessageW(view.handle(), WM_KEYDOWN, VK_END, 0); }},
        {"emptied", [&] { clear(); }},
        {"wide lines in a fresh log", [&] { add(4, 40); }},
        {"emptied and narrow lines where the wide ones were",
         [&] {
             clear();
             add(4, 3);
         }},
        {"another font", [&] { setFont(large); }},
        {"lines added in that font", [&] { add(2, 6); }},
        {"the first font again",
         [&] { setFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))); }},
    };
    for (const auto& [step, run] : steps) {
        SCOPED_TRACE(step);
        run();
        const SCROLLINFO bar = sideways();
        EXPECT_EQ(bar.nMax + 1, contentWidth());
        EXPECT_LE(bar.nPos, std::max(bar.nMax + 1 - static_cast<int>(bar.nPage), 0));
        SCROLLBARINFO shown{};
        shown.cbSize = sizeof shown;
        GetScrollBarInfo(view.handle(), OBJID_HSCROLL, &shown);
        EXPECT_FALSE(shown.rgstate[0] & STATE_SYSTEM_INVISIBLE) << "the bar stays";
        EXPECT_EQ((shown.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0,
                  bar.nMax < static_cast<int>(bar.nPage))
            << "disabled while nothing is wider than the view";
    }
    DeleteObject(large);
}
