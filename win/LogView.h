#pragma once

#include "core/messaging/ReceivedLog.h"

#include <windows.h>

// The received-messages log's edit control. One line of the log is one line on the screen, so
// that each starts with its sender's address whatever the text holds: a long line scrolls
// sideways instead of wrapping.
namespace log_view {

inline constexpr DWORD style = WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                               ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;

// Lifts the control's default limit of text: the log's own bound is what counts.
void prepare(HWND edit);
// Removes the control's oldest lines and appends the new ones, as the log's update says.
void show(HWND edit, const quillet::ReceivedLog::Update& update);

} // namespace log_view
