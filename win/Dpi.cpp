/*
 * Turns lengths designed for 96 pixels per inch into pixels at a given density, and finds that
 * density. Calls that only newer systems have go through one table of pointers, filled on first
 * use; where a pointer is null, an older call does the work. The density found this way then feeds
 * the sizes, metrics and fonts.
 */
#include "win/Dpi.h"

namespace dpi {

namespace {

// The calls of newer systems, looked up once in user32; null where the system lacks them.
struct NewerCalls {
    UINT(WINAPI* dpiForWindow)(HWND) = nullptr;
    UINT(WINAPI* dpiForSystem)() = nullptr;
    int(WINAPI* systemMetricsForDpi)(int, UINT) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;

    NewerCalls() {
        const HMODULE user = GetModuleHandleW(L"user32.dll");
        if (!user)
            return;
        find(user, "GetDpiForWindow", dpiForWindow);
        find(user, "GetDpiForSystem", dpiForSystem);
        find(user, "GetSystemMetricsForDpi", systemMetricsForDpi);
        find(user, "AdjustWindowRectExForDpi", adjustWindowRectExForDpi);
    }

    template <typename Call> static void find(HMODULE module, const char* name, Call& call) {
        // GetProcAddress answers null for a name the system lacks, and that null is what callers
        // test before they use the pointer.
        call = reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
};

const NewerCalls& newer() {
    // Built by the first call and kept until the program ends, so the lookups happen once.
    static const NewerCalls calls;
    return calls;
}

} // namespace

UINT system() {
    if (newer().dpiForSystem)
        return newer().dpiForSystem();
    HDC screen = GetDC(nullptr);
    const int density = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return density > 0 ? static_cast<UINT>(density) : designDpi;
}

UINT of(HWND window) {
    if (window && newer().dpiForWindow) {
        // GetDpiForWindow gives 0 for a handle that is not a valid window; the system's density is
        // used then.
        if (const UINT density = newer().dpiForWindow(window))
            return density;
    }
    return system();
}

int scale(int designPixels, UINT dpi) {
    // MulDiv rounds to the nearest pixel: 13 at 120 is 16.25 and becomes 16.
    return MulDiv(designPixels, static_cast<int>(dpi), designDpi);
}

int unscale(int pixels, UINT dpi) {
    // Rounds as well, so 16 at 120 is 12.8 and comes back as 13. A density of 0 would be a
    // division by zero, so the length is returned unchanged.
    return dpi ? MulDiv(pixels, designDpi, static_cast<int>(dpi)) : pixels;
}

RECT scale(RECT design, UINT dpi) {
    return {scale(design.left, dpi), scale(design.top, dpi), scale(design.right, dpi),
            scale(design.bottom, dpi)};
}

int systemMetric(int index, UINT dpi) {
    if (newer().systemMetricsForDpi)
        return newer().systemMetricsForDpi(index, dpi);
    // Older systems give every metric at the system's density.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(system()));
}

SIZE outerSize(SIZE designClient, DWORD style, DWORD exStyle, UINT dpi) {
    // Only the client area is scaled here; the frame is added afterwards, already in pixels of the
    // target density where the newer call exists.
    RECT outer{0, 0, scale(designClient.cx, dpi), scale(designClient.cy, dpi)};
    if (newer().adjustWindowRectExForDpi)
        newer().adjustWindowRectExForDpi(&outer, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

int trayIconSide() {
    return systemMetric(SM_CXSMICON, system());
}

void takeSuggestedRect(HWND window, LPARAM suggested) {
    const auto* rect = reinterpret_cast<const RECT*>(suggested);
    SetWindowPos(window, nullptr, rect->left, rect->top, rect->right - rect->left,
                 rect->bottom - rect->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void setChildrenFont(HWND window, HFONT font) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

Fonts::Fonts(int designHeight, int weight) : designHeight_(designHeight), weight_(weight) {}

Fonts::~Fonts() {
    // Windows and contexts must have stopped using these fonts by now; callers of at() only borrow
    // them.
    for (const auto& [density, font] : made_)
        DeleteObject(font);
}

HFONT Fonts::at(UINT dpi) {
    if (const auto known = made_.find(dpi); known != made_.end())
        return known->second;
    // A negative height asks for the height of the characters without internal leading; a positive
    // one would mean the whole cell.
    HFONT font = CreateFontW(-scale(designHeight_, dpi), 0, 0, 0, weight_, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                             dpi == designDpi ? L"MS Sans Serif" : L"Microsoft Sans Serif");
    made_.emplace(dpi, font);
    return font;
}

} // namespace dpi
