#pragma once

#include <QIcon>

#include <cstdint>

namespace quillet {

class UtilityWindow;

inline constexpr std::uint32_t NIF_MESSAGE = 1;
inline constexpr std::uint32_t NIF_ICON = 2;
inline constexpr std::uint32_t NIF_TIP = 4;

// The one record that describes a notification icon on every add, modify and delete. The
// service knows an icon by its window and its id; a modify changes only what uFlags names.
struct TNotifyIconData {
    std::uint32_t cbSize = 0;
    UtilityWindow* hWnd = nullptr;
    std::uintptr_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    QIcon hIcon;      // a null icon: no picture
    char szTip[64]{}; // the tooltip's bytes, zero-terminated
};

// Takes into an icon's stored record what a modify carries: only the parts its flags name.
// Answers those flags, so that the caller shows what changed.
std::uint32_t applyModification(TNotifyIconData& stored, const TNotifyIconData& modify);

} // namespace quillet
