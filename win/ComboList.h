#pragma once

#include "core/lists/TextCollation.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// Shows these items in an editable combo box's drop-down; the text in the box stays as it is.
void showComboItems(HWND box, const std::vector<std::string>& items);

// List items compared as the user reads them: without regard to letter case, by the rules of the
// user's locale.
std::shared_ptr<const quillet::TextCollation> userLocaleCollation();

// The text of a window, as bytes.
std::string windowText(HWND window);
void setWindowText(HWND window, const std::string& text);
