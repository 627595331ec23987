#pragma once

#include <windows.h>

#include <string>

// A system window whose messages reach this object's windowProc. What a handler throws is shown in
// the error box and the message is answered with 0; the program carries on.
class WinControl {
public:
    WinControl() = default;
    virtual ~WinControl();
    WinControl(const WinControl&) = delete;
    WinControl& operator=(const WinControl&) = delete;

    HWND handle() const { return handle_; }

protected:
    // Registers the class on first use; every window of a class shares its routine.
    void createHandle(const wchar_t* className, const std::wstring& caption, DWORD style,
                      DWORD exStyle, RECT bounds, HWND parent = nullptr, HICON icon = nullptr,
                      HBRUSH background = nullptr);
    virtual LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultHandler(UINT message, WPARAM wParam, LPARAM lParam);
    // A member handler as the message crackers of <windowsx.h> call it (HANDLE_WM_...).
    template <typename Self, typename Result, typename... Arguments>
    auto crack(Result (Self::*handler)(Arguments...)) {
        return [self = static_cast<Self*>(this), handler](Arguments... arguments) {
            return (self->*handler)(arguments...);
        };
    }
    // Destroys the system window at once (also called by the destructor).
    void destroyHandle();

private:
    static LRESULT CALLBACK route(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
};

// A child control of the given system class, in the system's font.
HWND createChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                 DWORD exStyle = 0);
// The same in the given font.
HWND createControl(HWND parent, HFONT font, const wchar_t* className, const wchar_t* text,
                   DWORD style, int id, DWORD exStyle = 0);
