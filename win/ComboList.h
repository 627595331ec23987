#pragma once

#include "core/lists/TextList.h"

#include <windows.h>

// An editable combo box and the list behind its drop-down. Commands change the list and the
// drop-down follows; the text in the box is never touched.
class ComboList final {
public:
    explicit ComboList(HWND box);

    quillet::TextList& list() { return list_; }

    void add();    // the box's text, unless empty or held already
    void remove(); // the first item equal to the box's text
    void setSorted(bool sorted);
    // Shows the list's items in the drop-down, after a load or any change.
    void showItems();

private:
    HWND box_;
    quillet::TextList list_;
};

// The text of a window, as bytes.
std::string windowText(HWND window);
void setWindowText(HWND window, const std::string& text);
