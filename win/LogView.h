#pragma once

#include "win/Window.h"

#include "core/messaging/LogPosition.h"
#include "core/messaging/LogRepaint.h"
#include "core/messaging/ReceivedLog.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The received-messages log on the screen: a window of its own that draws only the lines in view,
// each straight from the log. One line of the log is one line on the screen, so that each starts
// with its sender's address whatever the text holds: a long line scrolls sideways instead of
// wrapping. Text is drawn as plain characters, without the system's shaping and reordering: those
// lay out a received text as the sender chose, and under Wine the shaping of some characters
// (U+02DC at a line's start, in the default font) reads past its buffers and ends the program.
// The user selects whole lines (click, Shift+click, drag, the arrow keys, Ctrl+A) and copies them
// (Ctrl+C or the context menu).
class LogView final : public WinControl {
public:
    LogView(HWND parent, int id, HFONT font, const quillet::ReceivedLog& log);

    // Brings the view up to date with the log after the log handed out `update`.
    void logChanged(const quillet::ReceivedLog::Update& update);
    // The log was emptied.
    void clear();
    const quillet::LogPosition& position() const { return position_; }
    // Draws the rows that reach into `area` of the client area, as WM_PAINT does.
    void paint(HDC dc, const RECT& area);
    void selectAll();
    // The selected lines, one per line of text: what Ctrl+C puts on the clipboard.
    std::wstring selectedText() const;

    static constexpr DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    enum MenuId : UINT { CopyId = 1, SelectAllId };
    // What a scroll bar was last given.
    struct ScrollRange {
        int max = 0;
        UINT page = 0;
        int pos = 0;
        bool operator==(const ScrollRange&) const = default;
    };

    std::wstring lineText(std::size_t index) const;
    void measureMetrics();
    int measureLinesInView();
    void layOut();
    void updateScrollBars();
    bool setScrollRange(int bar, const ScrollRange& range, std::optional<ScrollRange>& shown);
    void scrollHorizontally(int pixels);
    void changed();
    quillet::DrawnLines drawnLines() const;
    void copy();
    void showMenu(POINT at);
    std::size_t lineAt(int y) const;
    bool onKey(WPARAM key);
    void onScroll(int bar, WORD request);

    HFONT font_;
    const quillet::ReceivedLog& log_;
    quillet::LogPosition position_;
    // The widest of the lines in view, in pixels: how far the view scrolls sideways. Measuring
    // only those keeps a flood's cost per line down to storing it.
    int widest_ = 0;
    // The widths of the lines in view, by their number since the log was last emptied (the log's
    // own indexes move as it drops its oldest lines): a refresh measures only the lines new to
    // the view.
    std::map<std::uint64_t, int> widths_;
    std::uint64_t droppedSinceClear_ = 0;
    // The scroll bars as last set, so that a refresh sets only what changed.
    std::optional<ScrollRange> vertical_;
    std::optional<ScrollRange> horizontal_;
    int lineHeight_ = 16;
    int margin_ = 2;
    int left_ = 0; // pixels scrolled sideways
    SIZE client_{};
    bool dragging_ = false;
};
