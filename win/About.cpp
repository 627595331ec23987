#include "win/About.h"

#include "win/AboutLabels.h"

#include "core/presentation/Texts.h"
#include "core/shell/WindowsText.h"
#include "win/Dpi.h"
#include "win/GdiSelection.h"

#include <windowsx.h>

#include <utility>

TAbtForm* AbtForm = nullptr;

namespace {

constexpr DWORD frameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER;
constexpr int clientWidth = 459;
constexpr int clientHeight = 148;

constexpr RECT imageBounds{4, 3, 200, 138};

// The maker's picture: a quill over a sheet of paper, against a sky. It is drawn in its design's
// 200 x 138 units onto a bitmap of the size that the density asks for.
BitmapHandle makersPicture(UINT density) {
    const int width = dpi::scale(200, density);
    const int height = dpi::scale(138, density);
    HDC screen = GetDC(nullptr);
    const MemoryDcHandle memory(CreateCompatibleDC(screen));
    BitmapHandle bitmap(CreateCompatibleBitmap(screen, width, height));
    ReleaseDC(nullptr, screen);
    const HDC dc = memory.get();
    {
        const GdiSelection canvas(dc, bitmap.get());
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 200, 138, nullptr);
        SetViewportExtEx(dc, width, height, nullptr);
        for (int y = 0; y < 138; ++y) {
            const GdiObject band(CreateSolidBrush(RGB(70 + y / 2, 120 + y / 2, 220)));
            RECT row{0, y, 200, y + 1};
            FillRect(dc, &row, static_cast<HBRUSH>(band.get()));
        }
        const GdiObject paper(CreateSolidBrush(RGB(250, 248, 236)));
        const GdiObject ink(CreatePen(PS_SOLID, 1, RGB(90, 90, 110)));
        const GdiObject feather(CreateSolidBrush(RGB(255, 255, 255)));
        const GdiSelection paperBrush(dc, paper.get());
        const GdiSelection inkPen(dc, ink.get());
        const POINT sheet[] = {{40, 30}, {150, 20}, {165, 120}, {50, 128}};
        Polygon(dc, sheet, 4);
        for (int line = 0; line < 6; ++line) {
            MoveToEx(dc, 56, 52 + line * 12, nullptr);
            LineTo(dc, 145 - line * 3, 45 + line * 12);
        }
        const GdiSelection featherBrush(dc, feather.get());
        const POINT quill[] = {{188, 6}, {150, 40}, {112, 92}, {120, 70}, {160, 24}};
        Polygon(dc, quill, 5);
        MoveToEx(dc, 188, 6, nullptr);
        LineTo(dc, 104, 104);
    }
    return bitmap;
}

// Bounds as left, top, width and height of the design.
void place(HWND control, RECT design, UINT density) {
    const RECT at = dpi::scale(design, density);
    MoveWindow(control, at.left, at.top, at.right, at.bottom, TRUE);
}

} // namespace

using quillet::windows_text::widen;

TAbtForm::TAbtForm(HWND owner, HICON icon) {
    createHandle(L"TAbtForm", widen(quillet::texts::aboutCaption), frameStyle, 0,
                 RECT{0, 0, clientWidth, clientHeight}, owner, icon,
                 static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const SIZE outer =
        dpi::outerSize({clientWidth, clientHeight}, frameStyle, 0, dpi::of(handle()));
    SetWindowPos(handle(), nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The controls go with the window, before the picture that the image shows.
TAbtForm::~TAbtForm() {
    destroyHandle();
}

// The picture and the labels are made when the window is first shown: a program that starts in the
// tray may never show it.
void TAbtForm::createControls() {
    image_ = createChild(handle(), L"STATIC", nullptr, SS_BITMAP | SS_CENTERIMAGE, 0);
    for (std::size_t i = 0; i < aboutLabels.size(); ++i)
        labels_[i] =
            createChild(handle(), L"STATIC", widen(aboutLabels[i].text).c_str(), SS_LEFT, 0);
    layOut(dpi::of(handle()));
}

// Positions, fonts and the picture at the density; the window's size is the caller's.
void TAbtForm::layOut(UINT density) {
    if (!image_)
        return;
    BitmapHandle picture = makersPicture(density);
    SendMessageW(image_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.get()));
    picture_ = std::move(picture);
    place(image_, imageBounds, density);
    for (std::size_t i = 0; i < aboutLabels.size(); ++i) {
        SetWindowFont(labels_[i], labelFonts_[i].at(density), FALSE);
        place(labels_[i], aboutLabels[i].bounds, density);
    }
}

// Centred the first time; later showings keep wherever the user left it.
void TAbtForm::show() {
    if (!image_)
        createControls();
    if (!placed_) {
        placed_ = true;
        RECT bounds{};
        GetWindowRect(handle(), &bounds);
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const int width = bounds.right - bounds.left;
        const int height = bounds.bottom - bounds.top;
        SetWindowPos(handle(), nullptr, work.left + (work.right - work.left - width) / 2,
                     work.top + (work.bottom - work.top - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    }
    ShowWindow(handle(), SW_SHOW);
    SetWindowPos(handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Closing hides the window.
void TAbtForm::onClose(HWND window) {
    ShowWindow(window, SW_HIDE);
}

// The labels stand on the window's white.
HBRUSH TAbtForm::onStaticColor(HWND, HDC dc, HWND, int) {
    SetBkColor(dc, RGB(255, 255, 255));
    return GetStockBrush(WHITE_BRUSH);
}

LRESULT TAbtForm::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = handle();
    switch (message) {
    case WM_SHOWWINDOW: // however the window comes to be shown, its controls are there
        if (wParam && !image_)
            createControls();
        return defaultHandler(message, wParam, lParam);
    case WM_CLOSE:
        return HANDLE_WM_CLOSE(window, wParam, lParam, crack(&TAbtForm::onClose));
    case WM_CTLCOLORSTATIC:
        return HANDLE_WM_CTLCOLORSTATIC(window, wParam, lParam, crack(&TAbtForm::onStaticColor));
    case WM_DPICHANGED: // <windowsx.h> has no cracker for it: the new density, the suggested place
        dpi::takeSuggestedRect(window, lParam);
        layOut(HIWORD(wParam));
        return 0;
    default:
        return defaultHandler(message, wParam, lParam);
    }
}
