/*
 * Merges a modify into the stored record, leaving unnamed parts as they were.
 */
#include "tray/NotifyIconData.h"

#include <algorithm>
#include <iterator>

namespace quillet {

std::uint32_t applyModification(TNotifyIconData& stored, const TNotifyIconData& modify) {
    if (modify.uFlags & NIF_MESSAGE) {
        stored.uFlags |= NIF_MESSAGE;
        stored.uCallbackMessage = modify.uCallbackMessage;
    }
    // A null icon under this flag takes the picture away.
    if (modify.uFlags & NIF_ICON)
        stored.hIcon = modify.hIcon;
    if (modify.uFlags & NIF_TIP)
        std::copy(std::begin(modify.szTip), std::end(modify.szTip), std::begin(stored.szTip));
    // Masks out flags that were not applied here.
    return modify.uFlags & (NIF_MESSAGE | NIF_ICON | NIF_TIP);
}

} // namespace quillet
