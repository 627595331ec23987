#pragma once

#include <objbase.h>

// COM on the thread that makes this, apartment-threaded, for as long as it lives: the shell's
// handlers behind ShellExecuteW may need it. A thread that had COM already keeps it as it was.
class ComApartment final {
public:
    ComApartment()
        : initialised_(SUCCEEDED(
              CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComApartment() {
        if (initialised_)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialised_;
};
