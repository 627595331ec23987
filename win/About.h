#pragma once

#include "win/AboutLabels.h"
#include "win/Dpi.h"
#include "win/GdiHandles.h"
#include "win/Window.h"

#include <array>

// The About window: the program's name beside the maker's picture, the terms and a contact line.
// Closing it hides it; it is shown again where it was left.
class TAbtForm final : public WinControl {
public:
    TAbtForm(HWND owner, HICON icon);
    ~TAbtForm() override;

    void show();

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void createControls();
    void layOut(UINT density);
    void onClose(HWND window);
    HBRUSH onStaticColor(HWND window, HDC dc, HWND control, int type);

    // Image1, then Label1, Label2 and Label3.
    HWND image_ = nullptr;
    std::array<HWND, 3> labels_{};

    dpi::Fonts labelFonts_[3]{{aboutLabels[0].fontHeight, aboutLabels[0].weight},
                              {aboutLabels[1].fontHeight, aboutLabels[1].weight},
                              {aboutLabels[2].fontHeight, aboutLabels[2].weight}};
    BitmapHandle picture_;
    bool placed_ = false;
};

extern TAbtForm* AbtForm;
