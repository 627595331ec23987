#pragma once

#include <windows.h>

// A pen, brush or bitmap of our own, deleted when it goes.
class GdiObject final {
public:
    explicit GdiObject(HGDIOBJ object) : object_(object) {}
    ~GdiObject() {
        if (object_)
            DeleteObject(object_);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    HGDIOBJ get() const { return object_; }

private:
    HGDIOBJ object_;
};

// An object selected into a drawing context until this goes, when the one it replaced comes back:
// an object must not be deleted while a context still holds it. Made after the objects it
// selects, so it goes before them.
class GdiSelection final {
public:
    GdiSelection(HDC dc, HGDIOBJ object) : dc_(dc), replaced_(SelectObject(dc, object)) {}
    ~GdiSelection() { SelectObject(dc_, replaced_); }
    GdiSelection(const GdiSelection&) = delete;
    GdiSelection& operator=(const GdiSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ replaced_;
};
