#pragma once

#include <windows.h>

#include <map>

// Sizes are written for 96 pixels per inch and drawn at the density of the window's monitor. The
// calls that know a monitor's density came with Windows 10; on older systems every window has the
// system's density.
namespace dpi {

inline constexpr UINT designDpi = 96;

// The density of the monitor that holds the window (the system's for none).
UINT of(HWND window);
// The density of the system: the notification area's and the primary monitor's.
UINT system();

// A length of the design at the given density, and back.
int scale(int designPixels, UINT dpi);
int unscale(int pixels, UINT dpi);
RECT scale(RECT design, UINT dpi);

// GetSystemMetrics at the given density.
int systemMetric(int index, UINT dpi);
// The outer size of a window whose client area has the given design size.
SIZE outerSize(SIZE designClient, DWORD style, DWORD exStyle, UINT dpi);
// The side of the pictures the shell shows in the notification area.
int trayIconSide();

// WM_DPICHANGED: the window takes the rectangle that the system suggests for its new density.
void takeSuggestedRect(HWND window, LPARAM suggested);
// Gives every child of the window the font.
void setChildrenFont(HWND window, HFONT font);

// The program's face, MS Sans Serif, at one height of the design (pixels at 96 pixels per inch),
// made once for each density that asks for it and deleted with this object. Its bitmaps are drawn
// for 96 pixels per inch; other densities take its scalable twin, Microsoft Sans Serif.
class Fonts final {
public:
    Fonts(int designHeight, int weight);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    HFONT at(UINT dpi);

private:
    int designHeight_;
    int weight_;
    std::map<UINT, HFONT> made_;
};

} // namespace dpi
