#pragma once

#include <windows.h>

#include <string>

// A system window whose messages reach this object's WindowProc. What a handler throws is shown in
// the error box and the message is answered with 0; the program carries on.
class TWinControl {
public:
    TWinControl() = default;
    virtual ~TWinControl();
    TWinControl(const TWinControl&) = delete;
    TWinControl& operator=(const TWinControl&) = delete;

    HWND Handle() const { return handle_; }

protected:
    // Registers the class on first use; every window of a class shares its routine.
    void CreateHandle(const wchar_t* className, const std::wstring& caption, DWORD style,
                      DWORD exStyle, RECT bounds, HWND parent = nullptr, HICON icon = nullptr,
                      HBRUSH background = nullptr);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);
    // Destroys the system window at once (also called by the destructor).
    void DestroyHandle();

private:
    static LRESULT CALLBACK route(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
};

// A child control of the given system class, in the program's font.
HWND createControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                   DWORD exStyle = 0);
