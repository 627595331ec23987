#pragma once

#include <windows.h>

#include <array>

// A text of the About window: its place (left, top, width, height at 96 pixels per inch) and its
// font's height and weight.
struct AboutLabel {
    const wchar_t* text;
    RECT bounds;
    int fontHeight;
    int weight;
};

// Label1, Label2 and Label3.
inline constexpr std::array<AboutLabel, 3> aboutLabels{{
    {L"Quillet is free of charge. If you like it, please put a link to the maker's web site on "
     L"your own page.",
     {208, 24, 233, 48},
     13,
     FW_NORMAL},
    {L"Quillet", {200, 0, 108, 20}, 16, FW_BOLD},
    {L"Found a fault, or like the program? Write to quillet@example.org.",
     {208, 88, 238, 32},
     13,
     FW_NORMAL},
}};
