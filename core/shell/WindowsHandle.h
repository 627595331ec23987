#pragma once

#include <windows.h>

#include "core/shell/UniqueHandle.h"

namespace quillet {

// Both INVALID_HANDLE_VALUE and null mean "none", as the calls that make handles differ.
struct WindowsHandleTraits {
    using Native = HANDLE;
    static Native none() { return nullptr; }
    static bool open(Native handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void close(Native handle) { ::CloseHandle(handle); }
};

// Owns one kernel object handle (a file, an event); Windows build only.
using WindowsHandle = UniqueHandle<WindowsHandleTraits>;

} // namespace quillet
