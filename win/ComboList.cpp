/*
 * Refills a combo box's list while keeping the text in its field, and compares items by the user's
 * locale. Strings come in as ANSI bytes and are made wide for the Win32 calls. Text read from a
 * window goes the other way, back to bytes.
 */
#include "win/ComboList.h"

#include "win/LocalText.h"

#include "core/lists/TextCollation.h"

#include <memory>
#include <stdexcept>

namespace {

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
    // The extra character is room for the terminating null; resize then cuts the string to the
    // count copied, so "abc" needs 4 characters and ends with 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return toLocalText(text);
}

void setWindowText(HWND window, const std::string& text) {
    SetWindowTextW(window, fromLocalText(text).c_str());
}

std::shared_ptr<const quillet::TextCollation> userLocaleCollation() {
    return std::make_shared<LocaleCollation>();
}

void showComboItems(HWND box, const std::vector<std::string>& items) {
    // Read before CB_RESETCONTENT, which clears the edit field along with the list.
    const std::wstring text = fromLocalText(windowText(box));
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const auto& item : items) {
        const LRESULT added = SendMessageW(box, CB_ADDSTRING, 0,
                                           reinterpret_cast<LPARAM>(fromLocalText(item).c_str()));
        if (added == CB_ERR || added == CB_ERRSPACE) {
            // Drawing is switched on again before the throw, or the box would stay frozen.
            SendMessageW(box, WM_SETREDRAW, TRUE, 0);
            throw std::runtime_error("Unable to insert a line");
        }
    }
    SetWindowTextW(box, text.c_str());
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
}
