// Reads the Send/Receive window of quillet.exe from another process in the same Wine, for
// bench/wine_log_bench.py (the window's own controls, by their ids, as any program may):
//
//   log_probe count MARK        prints how many lines of the log hold MARK
//   log_probe wait HOST START   waits until the host box reads HOST, which the receive rules set
//                               with the line they log, and then until a line of the log starts
//                               with START; prints the wall-clock time it saw the line ("seen S",
//                               seconds since 1970, as Linux's own clock gives them).
#include "win/Send.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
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

// A control's text; the control's thread answers between its other work, which a flood keeps busy.
// Every question is a message the program must answer, so the probe asks seldom (every 20 ms).
std::wstring textOf(HWND control) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 60000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_NORMAL, 60000, &copied);
    text.resize(copied);
    return text;
}

std::wstring logText(HWND window) {
    return textOf(GetDlgItem(window, TSndForm::RxId));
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
        HWND hostBox = GetDlgItem(window, TSndForm::ToHostId);
        while (textOf(hostBox) != host)
            Sleep(20);
        while (!hasLineStarting(logText(window), start))
            Sleep(20);
        std::printf("seen %.6f\n", wallClockSeconds());
        return 0;
    }
    std::fputs("usage: log_probe count MARK | log_probe wait HOST START\n", stderr);
    return 2;
}
