#include "win/ComboList.h"

#include "win/LocalText.h"

#include "core/lists/TextCollation.h"

#include <memory>
#include <stdexcept>

namespace {

// List items compared as the user reads them: without regard to letter case, by the rules of the
// user's locale.
class LocaleCollation final : public quillet::TextCollation {
public:
    bool equal(std::string_view a, std::string_view b) const override {
        return compare(a, b) == CSTR_EQUAL;
    }
    bool less(std::string_view a, std::string_view b) const override {
        return compare(a, b) == CSTR_LESS_THAN;
    }

private:
    static int compare(std::string_view a, std::string_view b) {
        const std::wstring wa = fromLocalText(a);
        const std::wstring wb = fromLocalText(b);
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wa.data(),
                              static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()));
    }
};

} // namespace

std::string windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return toLocalText(text);
}

void setWindowText(HWND window, const std::string& text) {
    SetWindowTextW(window, fromLocalText(text).c_str());
}

ComboList::ComboList(HWND box) : box_(box), list_(std::make_shared<LocaleCollation>()) {}

void ComboList::add() {
    if (list_.add(windowText(box_)))
        showItems();
}

void ComboList::remove() {
    if (list_.remove(windowText(box_)))
        showItems();
}

void ComboList::setSorted(bool sorted) {
    list_.setSorted(sorted);
    showItems();
}

void ComboList::showItems() {
    const std::wstring text = fromLocalText(windowText(box_));
    SendMessageW(box_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(box_, CB_RESETCONTENT, 0, 0);
    for (const auto& item : list_.items()) {
        const LRESULT added = SendMessageW(box_, CB_ADDSTRING, 0,
                                           reinterpret_cast<LPARAM>(fromLocalText(item).c_str()));
        if (added == CB_ERR || added == CB_ERRSPACE) {
            SendMessageW(box_, WM_SETREDRAW, TRUE, 0);
            throw std::runtime_error("Unable to insert a line");
        }
    }
    SetWindowTextW(box_, text.c_str());
    SendMessageW(box_, WM_SETREDRAW, TRUE, 0);
}
