/*
 * Reads window texts and encodes them as UTF-8, sizing each buffer by a first call before a second
 * one fills it.
 */
#pragma once

#include <windows.h>

#include <string>

// Texts of windows for the test tools' output, in UTF-8.
inline std::string utf8(const std::wstring& text) {
    // The explicit length leaves the terminator uncounted; empty text gives size 0 and so an empty
    // string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

inline std::wstring textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    // Cuts the spare terminator place, and whatever a text that shrank meanwhile left unfilled.
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}
