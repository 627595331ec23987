#pragma once

#include "core/shell/TrayMouse.h" // the mouse actions of a callback's LParam

#include <cstdint>

namespace quillet {

// A message as the icon's hidden window gets it: number, two parameters and the answer.
struct TMessage {
    std::uint32_t Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

#ifndef _WIN32
// The window messages that the tray component answers, with the numbers that Windows gives them.
inline constexpr std::uint32_t WM_NULL = 0;
inline constexpr std::uint32_t WM_QUERYENDSESSION = 17;
inline constexpr std::uint32_t WM_ENDSESSION = 22;
inline constexpr std::uint32_t WM_USER = 1024;
#endif

} // namespace quillet
