#pragma once

#include <windows.h>

namespace quillet::file_access {

// How the settings' files are opened: a pipe planted under one of their names learns who opened
// it, but may not act as them.
inline constexpr DWORD kOpenFlags =
    FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION;

} // namespace quillet::file_access
