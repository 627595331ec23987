#pragma once

#include "core/presentation/Texts.h"

#include <windows.h>

#include <array>
#include <string_view>

// A text of the About window: its place (left, top, width, height at 96 pixels per inch) and its
// font's height and weight.
struct AboutLabel {
    std::string_view text;
    RECT bounds;
    int fontHeight;
    int weight;
};

// Label1, Label2 and Label3.
inline constexpr std::array<AboutLabel, 3> aboutLabels{{
    {quillet::texts::aboutFree, {208, 24, 233, 48}, 13, FW_NORMAL},
    {quillet::texts::programName, {200, 0, 108, 20}, 16, FW_BOLD},
    {quillet::texts::aboutContact, {208, 88, 238, 32}, 13, FW_NORMAL},
}};
