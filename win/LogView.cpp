/*
 * Draws a log as rows of text in a window of its own, with scrolling, selection and copying. Input
 * changes position_ (lines, caret, selection) or left_ (sideways pixels) and then calls changed(),
 * which measures the lines in view, corrects left_, sets the scroll bars and asks for a repaint.
 * New log lines take a shorter way through logChanged, which repaints only from the first changed
 * row. Line height comes from the font and must be measured before the layout, which divides by
 * it.
 */
#include "win/LogView.h"

#include "win/LocalText.h"

#include <windowsx.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// ETO_IGNORELANGUAGE: the characters as they are, one glyph each, left to right.
constexpr UINT drawFlags = ETO_OPAQUE | ETO_CLIPPED | ETO_IGNORELANGUAGE;

class SelectedFont final {
public:
    // The font that was selected before is kept and put back at the end, so the context never
    // leaves here still holding font_.
    SelectedFont(HDC dc, HFONT font) : dc_(dc), old_(SelectObject(dc, font)) {}
    ~SelectedFont() { SelectObject(dc_, old_); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

class WindowDc final {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() { ReleaseDC(window_, dc_); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// How a scroll bar looks: where it is, its thumb, and which of its parts are shown and enabled.
SCROLLBARINFO barLook(HWND window, LONG bar) {
    SCROLLBARINFO look{};
    look.cbSize = sizeof look;
    GetScrollBarInfo(window, bar, &look);
    return look;
}

// A hidden bar looks the same whatever its thumb.
bool looksTheSame(const SCROLLBARINFO& one, const SCROLLBARINFO& other) {
    const bool hidden = (one.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0;
    if (hidden != ((other.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0))
        return false;
    return hidden ||
           (EqualRect(&one.rcScrollBar, &other.rcScrollBar) &&
            one.dxyLineButton == other.dxyLineButton && one.xyThumbTop == other.xyThumbTop &&
            one.xyThumbBottom == other.xyThumbBottom &&
            std::equal(std::begin(one.rgstate), std::end(one.rgstate), std::begin(other.rgstate)));
}

} // namespace

LogView::LogView(HWND parent, int id, HFONT font, const quillet::ReceivedLog& log)
    : font_(font), log_(log) {
    // The window's text is its name for a screen reader; the lines are read by selecting them.
    createHandle(L"TLogView", L"Received messages", style, WS_EX_CLIENTEDGE, RECT{0, 0, 0, 0},
                 parent, nullptr, GetSysColorBrush(COLOR_WINDOW));
    // The id is set after creation, so a parent can find the view and tell its messages apart like
    // those of any child control.
    SetWindowLongPtrW(handle(), GWLP_ID, id);
    measureMetrics();
    layOut();
}

std::wstring LogView::lineText(std::size_t index) const {
    const std::string* line = log_.viewLine(index);
    return line ? fromUtf8Text(*line) : std::wstring();
}

void LogView::measureMetrics() {
    WindowDc dc(handle());
    SelectedFont selected(dc.get(), font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    // At least 1, since the height is a divisor in layOut and lineAt.
    lineHeight_ = std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
    margin_ = std::max<int>(metrics.tmAveCharWidth / 2, 1);
}

void LogView::logChanged(const quillet::ReceivedLog::Update& update) {
    if (update.dropped == 0 && update.added.empty())
        return;
    // Taken before the counters and the position move, because the comparison below needs the old
    // picture as well as the new one.
    const quillet::DrawnLines before = drawnLines();
    // Keeps line numbers steady: a line's number is this count plus its index. With 40 lines
    // dropped, index 10 is number 50; after 5 more are dropped the same line is index 5 and still
    // number 50.
    droppedSinceClear_ += update.dropped;
    position_.logChanged(update.dropped, log_.shownLines());
    updateScrollBars();
    // Only the rows the new lines change are drawn again.
    const int top = quillet::firstPixelToDraw(before, drawnLines(), client_.cy, lineHeight_);
    // A result at the view's height or beyond means that no visible row changed.
    if (top < client_.cy) {
        const RECT changedRows{0, top, client_.cx, client_.cy};
        InvalidateRect(handle(), &changedRows, FALSE);
    }
}

quillet::DrawnLines LogView::drawnLines() const {
    return quillet::drawnLines(position_, droppedSinceClear_, left_);
}

void LogView::clear() {
    position_.clear();
    // Numbering starts again at 0, so old widths would otherwise be taken for those of new lines
    // with the same numbers.
    widths_.clear();
    droppedSinceClear_ = 0;
    layOut();
}

void LogView::layOut() {
    RECT client{};
    GetClientRect(handle(), &client);
    client_ = {client.right, client.bottom};
    // Only whole rows count: a height of 100 with rows of 16 makes a page of 6, though paint also
    // draws the cut-off seventh. A view lower than one row still has a page of 1.
    position_.setPageLines(static_cast<std::size_t>(std::max<LONG>(client_.cy / lineHeight_, 1)));
    changed();
}

// The view's lines moved or changed: the scroll bars follow and the view is drawn again.
void LogView::changed() {
    updateScrollBars();
    InvalidateRect(handle(), nullptr, FALSE);
}

// Lines that leave the view are forgotten: only those in view are measured.
int LogView::measureLinesInView() {
    // Widths are stored under line numbers, not indexes, so they stay right when older lines are
    // dropped. The range is [first, end), cut short where the log ends before the page does.
    const std::uint64_t first = droppedSinceClear_ + position_.top();
    const std::uint64_t end =
        droppedSinceClear_ + std::min(position_.top() + position_.pageLines(), log_.viewLines());
    widths_.erase(widths_.begin(), widths_.lower_bound(first));
    widths_.erase(widths_.lower_bound(end), widths_.end());
    // Made only when a line has to be measured. The font selector is declared after the context so
    // that it goes first and puts the old font back before the context is released.
    std::optional<WindowDc> dc;
    std::optional<SelectedFont> selected;
    int widest = 0;
    auto known = widths_.begin();
    for (std::uint64_t number = first; number < end; ++number) {
        // The map is sorted and holds nothing outside the range, so known walks along with number;
        // a gap shows as a different key or the end, and is filled in place.
        if (known == widths_.end() || known->first != number) {
            if (!dc) {
                dc.emplace(handle());
                selected.emplace(dc->get(), font_);
            }
            const std::wstring text =
                lineText(static_cast<std::size_t>(number - droppedSinceClear_));
            SIZE size{};
            GetTextExtentPoint32W(dc->get(), text.data(), static_cast<int>(text.size()), &size);
            known = widths_.emplace_hint(known, number, size.cx);
        }
        widest = std::max(widest, known->second);
        ++known;
    }
    return widest;
}

// A bar is drawn again only when it looks different: a long log that grows by a few lines leaves
// the thumb where it was, and drawing a bar is most of a refresh's cost under Wine (which asks
// its server some twenty times per bar whether the theme is active).
void LogView::updateScrollBars() {
    widest_ = measureLinesInView();
    const int contentWidth = widest_ + 2 * margin_;
    // Key and scroll handlers may set left_ to anything; this brings it back in range. With a
    // widest line of 400, margins of 4 and a view of 300, the content is 408 wide and left_ ends
    // between 0 and 108.
    left_ = std::clamp(left_, 0, std::max<int>(contentWidth - client_.cx, 0));
    // The look of both bars is read before their ranges are set, as there would be nothing to
    // compare with afterwards.
    const SCROLLBARINFO verticalWas = barLook(handle(), OBJID_VSCROLL);
    const SCROLLBARINFO horizontalWas = barLook(handle(), OBJID_HSCROLL);
    const bool verticalSet = setScrollRange(
        SB_VERT,
        {static_cast<int>(std::max<std::size_t>(log_.viewLines(), 1) - 1),
         static_cast<UINT>(position_.pageLines()), static_cast<int>(position_.top())},
        vertical_);
    const bool horizontalSet = setScrollRange(
        SB_HORZ,
        {std::max(contentWidth - 1, 0), static_cast<UINT>(std::max<LONG>(client_.cx, 0)), left_},
        horizontal_);
    if ((verticalSet && !looksTheSame(verticalWas, barLook(handle(), OBJID_VSCROLL))) ||
        (horizontalSet && !looksTheSame(horizontalWas, barLook(handle(), OBJID_HSCROLL))))
        RedrawWindow(handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

bool LogView::setScrollRange(int bar, const ScrollRange& range, std::optional<ScrollRange>& shown) {
    // The last range set is remembered, and an equal one costs no call to the system.
    if (shown == range)
        return false;
    shown = range;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The sideways bar stays, disabled when nothing is wider than the view: one that came and went
    // with the lines in view would change which lines are in view, and the two would chase each
    // other.
    if (bar == SB_HORZ)
        info.fMask |= SIF_DISABLENOSCROLL;
    info.nMax = range.max;
    info.nPage = range.page;
    info.nPos = range.pos;
    // FALSE leaves the bar undrawn; updateScrollBars decides whether its frame is to be drawn
    // again.
    SetScrollInfo(handle(), bar, &info, FALSE);
    return true;
}

void LogView::paint(HDC dc, const RECT& area) {
    SelectedFont selected(dc, font_);
    const auto selection = position_.selection();
    const bool focused = GetFocus() == handle();
    int y = 0;
    for (std::size_t i = position_.top(); i < log_.viewLines() && y < client_.cy;
         ++i, y += lineHeight_) {
        // Rows outside the area to paint are passed over, but y still moves on, so the rows after
        // them land in the right place.
        if (y + lineHeight_ <= area.top || y >= area.bottom)
            continue;
        const bool chosen = selection && i >= selection->first && i <= selection->last;
        SetBkColor(dc, GetSysColor(chosen ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const RECT row{0, y, client_.cx, y + lineHeight_};
        const std::wstring text = lineText(i);
        // The opaque rectangle fills the whole row before the text goes over it, so the background
        // needs no erasing and a shorter new text leaves nothing of the old.
        ExtTextOutW(dc, margin_ - left_, y, drawFlags, &row, text.data(),
                    static_cast<UINT>(text.size()), nullptr);
        if (focused && position_.caret() == i)
            DrawFocusRect(dc, &row);
    }
    // The last row may have left the highlight colour set, and the rest of the view is filled with
    // the background colour.
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // When the rows already reach past the bottom, the rectangle has no height and nothing is
    // filled.
    const RECT rest{0, y, client_.cx, std::max<LONG>(client_.cy, y)};
    ExtTextOutW(dc, 0, y, ETO_OPAQUE, &rest, nullptr, 0, nullptr);
}

void LogView::selectAll() {
    position_.selectAll();
    changed();
}

std::wstring LogView::selectedText() const {
    std::wstring text;
    if (const auto selection = position_.selection())
        for (std::size_t i = selection->first; i <= selection->last; ++i) {
            // The break goes between lines only: two selected lines give one CR LF and none at the
            // end.
            if (i > selection->first)
                text += L"\r\n";
            text += lineText(i);
        }
    return text;
}

void LogView::copy() {
    const std::wstring text = selectedText();
    // With no text to copy, the clipboard keeps what it had.
    if (text.empty() || !OpenClipboard(handle()))
        return;
    EmptyClipboard();
    // Room for the terminating null that CF_UNICODETEXT requires: "ab" takes 3 characters, 6
    // bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* place = GlobalLock(memory)) {
            std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(place));
            GlobalUnlock(memory);
            // Once SetClipboardData succeeds the system owns the memory; it is freed here only if
            // that call failed.
            if (!SetClipboardData(CF_UNICODETEXT, memory))
                GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

void LogView::showMenu(POINT at) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | (position_.selection() ? 0 : MF_GRAYED), CopyId, L"&Copy");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | (log_.viewLines() ? 0 : MF_GRAYED), SelectAllId, L"Select &All");
    // TPM_RETURNCMD makes the call wait and return the chosen id instead of sending WM_COMMAND, so
    // the menu can be destroyed before the command runs.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, handle(), nullptr));
    DestroyMenu(menu);
    if (chosen == CopyId)
        copy();
    else if (chosen == SelectAllId)
        selectAll();
}

std::size_t LogView::lineAt(int y) const {
    // Points above the view count as its first row. With rows of 16, y = 40 is row 2, counted from
    // the top line.
    const int row = std::max(y, 0) / lineHeight_;
    return position_.top() + static_cast<std::size_t>(row);
}

void LogView::scrollHorizontally(int pixels) {
    left_ += pixels;
    changed();
}

// Answers whether the key was used; others go on to the default handler. The sideways keys only
// change left_, leaving the caret alone, and may overshoot because changed() corrects it.
bool LogView::onKey(WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Signed, since the counts are negated for upward moves.
    const long page = static_cast<long>(position_.pageLines());
    const long all = static_cast<long>(log_.viewLines());
    switch (key) {
    case 'A':
        if (!control)
            return false;
        selectAll();
        return true;
    case 'C':
    case VK_INSERT:
        if (!control)
            return false;
        copy();
        return true;
    case VK_UP:
        position_.moveCaret(-1, shift);
        break;
    case VK_DOWN:
        position_.moveCaret(1, shift);
        break;
    case VK_PRIOR:
        position_.moveCaret(-page, shift);
        break;
    case VK_NEXT:
        position_.moveCaret(page, shift);
        break;
    case VK_HOME:
        if (control)
            position_.moveCaret(-all, shift);
        else
            left_ = 0;
        break;
    case VK_END:
        if (control)
            position_.moveCaret(all, shift);
        else
            left_ = widest_;
        break;
    case VK_LEFT:
        left_ -= lineHeight_;
        break;
    case VK_RIGHT:
        left_ += lineHeight_;
        break;
    default:
        return false;
    }
    changed();
    return true;
}

void LogView::onScroll(int bar, WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(handle(), bar, &info);
    // The vertical bar counts lines and the horizontal one pixels, so a sideways step is one row
    // height of pixels.
    const int step = bar == SB_VERT ? 1 : lineHeight_;
    const int page = static_cast<int>(info.nPage);
    int to = info.nPos;
    switch (request) {
    case SB_LINEUP:
        to -= step;
        break;
    case SB_LINEDOWN:
        to += step;
        break;
    case SB_PAGEUP:
        to -= page;
        break;
    case SB_PAGEDOWN:
        to += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // Taken from GetScrollInfo because the message itself carries only 16 bits of the
        // position, too few for a long log.
        to = info.nTrackPos;
        break;
    case SB_TOP:
        to = info.nMin;
        break;
    case SB_BOTTOM:
        to = info.nMax;
        break;
    default:
        return;
    }
    if (bar == SB_VERT)
        position_.scrollTo(static_cast<std::size_t>(std::max(to, 0)));
    else
        left_ = to;
    changed();
}

LRESULT LogView::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(handle(), &ps);
        paint(dc, ps.rcPaint);
        EndPaint(handle(), &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        paint(reinterpret_cast<HDC>(wParam), RECT{0, 0, client_.cx, client_.cy});
        return 0;
    case WM_ERASEBKGND:
        return 1; // paint covers every pixel
    case WM_SIZE:
        layOut();
        return 0;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        // These widths were measured in the old font. The new row height must also be known before
        // layOut counts the rows.
        widths_.clear();
        measureMetrics();
        layOut();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_VSCROLL:
        onScroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        onScroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        UINT lines = 3;
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam);
        if (message == WM_MOUSEHWHEEL)
            scrollHorizontally(notches * lineHeight_ / WHEEL_DELTA);
        else {
            // Multiplied before dividing, so part of a notch can still count: at 3 lines a notch,
            // a delta of 120 scrolls 3 lines up and one of 40 scrolls 1.
            position_.scrollBy(-static_cast<long>(notches) * static_cast<long>(lines) /
                               WHEEL_DELTA);
            changed();
        }
        return 0;
    }
    case WM_GETDLGCODE:
        // Without this, a dialog's keyboard handling would take the arrow keys to move between
        // controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (onKey(wParam))
            return 0;
        return defaultHandler(message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus rectangle around the caret's line is drawn only while the view has the focus.
        InvalidateRect(handle(), nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(handle());
        position_.select(lineAt(GET_Y_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
        // With the mouse captured, a drag goes on and its release is seen even outside the view.
        SetCapture(handle());
        dragging_ = true;
        changed();
        return 0;
    case WM_MOUSEMOVE:
        if (dragging_) {
            const int y = GET_Y_LPARAM(lParam);
            // lineAt would stop at the first visible row, so above the view each mouse move takes
            // the caret one line further up instead.
            if (y < 0)
                position_.moveCaret(-1, true);
            else
                position_.select(lineAt(y), true);
            changed();
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        // The flag is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back
        // here; that second pass finds it false and does nothing.
        if (std::exchange(dragging_, false))
            ReleaseCapture();
        return 0;
    case WM_RBUTTONDOWN:
        SetFocus(handle());
        return 0;
    case WM_CONTEXTMENU: {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (lParam == -1) { // from the keyboard: at the view's corner
            at = {0, 0};
            ClientToScreen(handle(), &at);
        }
        showMenu(at);
        return 0;
    }
    default:
        return defaultHandler(message, wParam, lParam);
    }
}
