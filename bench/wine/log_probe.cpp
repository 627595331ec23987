// Reads the Send/Receive window of quillet.exe from another process in the same Wine, for
// bench/flood_bench.py (the window's own controls, by their ids, as any program may; the log's
// lines are copied through the clipboard with the view's own Ctrl+A and Ctrl+C):
//
//   log_probe count MARK        prints how many lines of the log hold MARK
//   log_probe wait HOST START   waits until the host box reads HOST, which the receive rules set
//                               with the line they log, and then until a line of the log starts
//                               with START; prints the wall-clock time it saw the line ("seen S",
//                               seconds since 1970, as Linux's own clock gives them).
#include "win/Send.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

std::wstring wide(const char* text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), size);
    result.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
    return result;
}

HWND sendWindow() {
    return FindWindowW(L"TSndForm", L"Send/Receive Messages");
}

// Every question is a message the program must answer between its other work, which a flood keeps
// busy, so the probe asks seldom (every 20 ms).
LRESULT ask(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(control, message, wParam, lParam, SMTO_NORMAL, 60000, &answer);
    return static_cast<LRESULT>(answer);
}

std::wstring textOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(ask(control, WM_GETTEXTLENGTH)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ask(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// Another program may hold the clipboard for a moment.
bool openClipboard() {
    for (int tries = 0; tries < 100; ++tries) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(10);
    }
    return false;
}

void emptyClipboard() {
    if (openClipboard()) {
        EmptyClipboard();
        CloseClipboard();
    }
}

std::wstring clipboardText() {
    std::wstring text;
    if (!openClipboard())
        return text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT))
        if (const auto* place = static_cast<const wchar_t*>(GlobalLock(memory))) {
            text = place;
            GlobalUnlock(memory);
        }
    CloseClipboard();
    return text;
}

// Keys given to the view with Ctrl held, as the user presses them. The view reads Ctrl from its
// thread's keyboard state, which the probe shares for the while by attaching its input to it.
class HeldControlKey final {
public:
    explicit HeldControlKey(HWND view) : view_(view), self_(GetCurrentThreadId()) {
        MSG none;
        PeekMessageW(&none, nullptr, 0, 0, PM_NOREMOVE); // a thread without a queue cannot attach
        if (!AttachThreadInput(self_, GetWindowThreadProcessId(view, nullptr), TRUE)) {
            std::fputs("cannot share the log view's keyboard state\n", stderr);
            std::exit(1);
        }
        GetKeyboardState(before_);
        BYTE held[256];
        std::copy(std::begin(before_), std::end(before_), held);
        held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
        SetKeyboardState(held);
    }
    ~HeldControlKey() {
        SetKeyboardState(before_);
        AttachThreadInput(self_, GetWindowThreadProcessId(view_, nullptr), FALSE);
    }
    HeldControlKey(const HeldControlKey&) = delete;
    HeldControlKey& operator=(const HeldControlKey&) = delete;

    void press(WPARAM key) const { ask(view_, WM_KEYDOWN, key, 1); }

private:
    HWND view_;
    DWORD self_;
    BYTE before_[256]{};
};

// The log's lines as the user copies them: Ctrl+A, Ctrl+C, and the clipboard, emptied first so
// that an empty log (which copies nothing) reads as empty. The view's own copy may find the
// clipboard held by another program and give up, so an empty read is tried again a few times.
std::wstring logText(HWND window) {
    HWND log = GetDlgItem(window, TSndForm::RxId);
    std::wstring text;
    for (int tries = 0; tries < 5 && text.empty(); ++tries) {
        emptyClipboard();
        {
            const HeldControlKey control(log);
            control.press('A');
            control.press('C');
        }
        text = clipboardText();
    }
    return text;
}

bool hasLineStarting(const std::wstring& log, const std::wstring& start) {
    for (std::size_t at = log.find(start); at != std::wstring::npos; at = log.find(start, at + 1))
        if (at == 0 || log[at - 1] == L'\n')
            return true;
    return false;
}

double wallClockSeconds() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const std::uint64_t ticks = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    constexpr std::uint64_t from1601To1970 = 116444736000000000ULL; // in 100 ns
    return static_cast<double>(ticks - from1601To1970) / 1e7;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    HWND window = sendWindow();
    for (int tries = 0; !window && tries < 3000; ++tries) {
        Sleep(10);
        window = sendWindow();
    }
    if (!window) {
        std::fputs("no Send/Receive window\n", stderr);
        return 1;
    }
    if (command == "count" && argc == 3) {
        const std::wstring log = logText(window);
        const std::wstring mark = wide(argv[2]);
        long lines = 0;
        for (std::size_t at = log.find(mark); at != std::wstring::npos;
             at = log.find(mark, at + mark.size()))
            ++lines;
        std::printf("%ld\n", lines);
        return 0;
    }
    if (command == "wait" && argc == 4) {
        const std::wstring host = wide(argv[2]);
        const std::wstring start = wide(argv[3]);
        // The window builds its controls when the first message brings it up.
        while (textOf(GetDlgItem(window, TSndForm::ToHostId)) != host)
            Sleep(20);
        while (!hasLineStarting(logText(window), start))
            Sleep(20);
        std::printf("seen %.6f\n", wallClockSeconds());
        return 0;
    }
    std::fputs("usage: log_probe count MARK | log_probe wait HOST START\n", stderr);
    return 2;
}
