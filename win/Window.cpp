/*
 * Ties a window handle to a C++ object, so that its messages reach a virtual method. createHandle
 * passes the object to the system, route stores it in the window's user data when WM_NCCREATE
 * arrives, and from then on calls its windowProc. destroyHandle cuts that tie before the window
 * goes. The free functions at the end make child controls, which keep the window procedure of
 * their own class.
 */
#include "win/Window.h"

#include "win/Application.h"

#include <windowsx.h>

#include <exception>
#include <stdexcept>
#include <utility>

WinControl::~WinControl() {
    destroyHandle();
}

void WinControl::createHandle(const wchar_t* className, const std::wstring& caption, DWORD style,
                              DWORD exStyle, RECT bounds, HWND parent, HICON icon,
                              HBRUSH background) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW known{};
    known.cbSize = sizeof known;
    // A class is registered once per process, so the icon and background of the first call for a
    // name hold for later windows of that name.
    if (!GetClassInfoExW(instance, className, &known)) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &WinControl::route;
        windowClass.hInstance = instance;
        windowClass.hIcon = icon;
        windowClass.hIconSm = icon;
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = background ? background : GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = className;
        if (!RegisterClassExW(&windowClass))
            throw std::runtime_error("Cannot register a window class");
    }
    // The last argument, this, comes back to route as lpCreateParams.
    handle_ = CreateWindowExW(exStyle, className, caption.c_str(), style, bounds.left, bounds.top,
                              bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                              nullptr, instance, this);
    if (!handle_)
        throw std::runtime_error("Error creating window");
}

void WinControl::destroyHandle() {
    // Clearing handle_ first makes a second call do nothing.
    if (HWND window = std::exchange(handle_, nullptr)) {
        // With the user data at 0, the messages DestroyWindow sends go to DefWindowProcW. The
        // destructor needs this, as the derived object is already gone by then.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

LRESULT WinControl::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultHandler(message, wParam, lParam);
}

LRESULT WinControl::defaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK WinControl::route(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<WinControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Set here because messages arrive before CreateWindowExW returns, and defaultHandler
        // needs the handle for them.
        self->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<WinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE, when no object is
    // known yet.
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    // An exception must not unwind through the system's code that called this, so it is shown here
    // and the message answers 0.
    try {
        return self->windowProc(message, wParam, lParam);
    } catch (...) {
        Application->showException(std::current_exception());
        return 0;
    }
}

HWND createChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                 DWORD exStyle) {
    // The control starts with no size, so it stays unseen until it is laid out. For a child window
    // the menu argument carries the id.
    HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                                   0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (!control)
        throw std::runtime_error("Error creating window");
    return control;
}

HWND createControl(HWND parent, HFONT font, const wchar_t* className, const wchar_t* text,
                   DWORD style, int id, DWORD exStyle) {
    HWND control = createChild(parent, className, text, style, id, exStyle);
    SetWindowFont(control, font, FALSE);
    return control;
}
