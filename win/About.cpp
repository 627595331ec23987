#include "win/About.h"

#include "win/Application.h"
#include "win/GdiSelection.h"

TAbtForm* AbtForm = nullptr;

namespace {

constexpr DWORD frameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER;
constexpr int clientWidth = 459;
constexpr int clientHeight = 148;

HFONT makeFont(int height, int weight) {
    return CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

// The maker's picture: a quill over a sheet of paper, against a sky.
HBITMAP makersPicture() {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 138);
    ReleaseDC(nullptr, screen);
    {
        const GdiSelection canvas(dc, bitmap);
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
    DeleteDC(dc);
    return bitmap;
}

HWND makeLabel(HWND parent, const wchar_t* text, RECT bounds, HFONT font) {
    HWND label = createControl(parent, L"STATIC", text, SS_LEFT, 0);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    MoveWindow(label, bounds.left, bounds.top, bounds.right, bounds.bottom, FALSE);
    return label;
}

} // namespace

TAbtForm::TAbtForm() {
    AbtForm = this;
    RECT outer{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&outer, frameStyle, FALSE, 0);
    createHandle(L"TAbtForm", L"About", frameStyle, 0,
                 RECT{0, 0, outer.right - outer.left, outer.bottom - outer.top},
                 Application->handle(), Application->icon(),
                 static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    textFont_ = makeFont(13, FW_NORMAL);
    titleFont_ = makeFont(16, FW_BOLD);
    picture_ = makersPicture();

    Image1 = createControl(handle(), L"STATIC", nullptr, SS_BITMAP | SS_CENTERIMAGE, 0);
    MoveWindow(Image1, 4, 3, 200, 138, FALSE);
    SendMessageW(Image1, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_));
    Label1 =
        makeLabel(handle(),
                  L"Quillet is free of charge. If you like it, please put a link to the maker's "
                  L"web site on your own page.",
                  {208, 24, 233, 48}, textFont_);
    Label2 = makeLabel(handle(), L"Quillet", {200, 0, 108, 20}, titleFont_);
    Label3 = makeLabel(
        handle(), L"Found a fault, or like the program? Write to the maker at quillet@example.org.",
        {208, 88, 238, 32}, textFont_);
}

TAbtForm::~TAbtForm() {
    destroyHandle();
    DeleteObject(textFont_);
    DeleteObject(titleFont_);
    DeleteObject(picture_);
}

// Centred the first time; later showings keep wherever the user left it.
void TAbtForm::show() {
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

LRESULT TAbtForm::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        ShowWindow(handle(), SW_HIDE);
        return 0;
    case WM_CTLCOLORSTATIC: // labels on the window's white
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    default:
        return defaultHandler(message, wParam, lParam);
    }
}
