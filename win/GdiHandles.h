/*
 * Tells quillet::UniqueHandle, for each kind of handle, which value means empty, how to test for
 * it and which call frees it. The aliases at the end pair these traits with the owner type. A
 * handle belongs in one only if this program must free it.
 */
#pragma once

#include "core/shell/UniqueHandle.h"

#include <windows.h>

// Owners of the user-interface handles, each freed once by the call that frees its kind.
namespace gdi_traits {

// Serves the kinds that DeleteObject frees. An object must be out of its drawing context before it
// is closed.
template <typename Handle> struct GdiObject {
    using Native = Handle;
    static Native none() { return nullptr; }
    static bool open(Native handle) { return handle != nullptr; }
    static void close(Native handle) { ::DeleteObject(handle); }
};

struct Menu {
    using Native = HMENU;
    static Native none() { return nullptr; }
    static bool open(Native handle) { return handle != nullptr; }
    static void close(Native handle) { ::DestroyMenu(handle); }
};

// Not for shared icons, which must not be destroyed.
struct Icon {
    using Native = HICON;
    static Native none() { return nullptr; }
    static bool open(Native handle) { return handle != nullptr; }
    static void close(Native handle) { ::DestroyIcon(handle); }
};

// For contexts that were created; one from GetDC goes back through ReleaseDC.
struct MemoryDc {
    using Native = HDC;
    static Native none() { return nullptr; }
    static bool open(Native handle) { return handle != nullptr; }
    static void close(Native handle) { ::DeleteDC(handle); }
};

} // namespace gdi_traits

using GdiObjectHandle = quillet::UniqueHandle<gdi_traits::GdiObject<HGDIOBJ>>;
using BitmapHandle = quillet::UniqueHandle<gdi_traits::GdiObject<HBITMAP>>;
using FontHandle = quillet::UniqueHandle<gdi_traits::GdiObject<HFONT>>;
using BrushHandle = quillet::UniqueHandle<gdi_traits::GdiObject<HBRUSH>>;
using MenuHandle = quillet::UniqueHandle<gdi_traits::Menu>;
using IconHandle = quillet::UniqueHandle<gdi_traits::Icon>;
using MemoryDcHandle = quillet::UniqueHandle<gdi_traits::MemoryDc>;
