#pragma once

#include <string>
#include <string_view>

// The program keeps texts as bytes in the system's ANSI code page; windows hold wide texts.
std::wstring fromLocalText(std::string_view text);
std::string toLocalText(std::wstring_view text);
