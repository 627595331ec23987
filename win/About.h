#pragma once

#include "win/AboutLabels.h"
#include "win/Dpi.h"
#include "win/Window.h"

// The About window: the program's name beside the maker's picture, the terms and a contact line.
// Closing it hides it; it is shown again where it was left.
class TAbtForm final : public WinControl {
public:
    TAbtForm();
    ~TAbtForm() override;

    void show();

    HWND Image1 = nullptr;
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void layOut(UINT density);

    dpi::Fonts labelFonts_[3]{{aboutLabels[0].fontHeight, aboutLabels[0].weight},
                              {aboutLabels[1].fontHeight, aboutLabels[1].weight},
                              {aboutLabels[2].fontHeight, aboutLabels[2].weight}};
    HBITMAP picture_ = nullptr;
    bool placed_ = false;
};

extern TAbtForm* AbtForm;
