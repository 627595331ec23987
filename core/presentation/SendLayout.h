#pragma once

namespace quillet::send_layout {

// Where the Send/Receive window's controls go, in pixels at 96 pixels per inch: a strip along the
// top holds the button and the two boxes in one row, the status bar runs along the bottom and the
// log fills what is between.
inline constexpr int stripHeight = 41;
inline constexpr int rowTop = 8;
inline constexpr int rowHeight = 21;
inline constexpr int statusHeight = 21;
inline constexpr int msgLeft = 200;
inline constexpr int msgRightGap = 2;
// How many items a box's drop-down shows before it scrolls.
inline constexpr int dropDownItems = 8;

} // namespace quillet::send_layout
