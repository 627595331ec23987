#include "win/GatewayBox.h"

#include "win/Application.h"
#include "win/LocalText.h"

#include <windows.h>

#include <vector>

namespace {

constexpr int promptId = 100;
constexpr int fieldId = 101;
constexpr int fieldLimit = 255;

struct BoxState {
    std::wstring prompt;
    std::wstring text;
};

// An in-memory dialog template: the items follow the header, each on a DWORD boundary.
class DialogTemplate {
public:
    DialogTemplate(const std::wstring& caption, short width, short height) {
        add(DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT));
        add(DWORD(0)); // extended style
        countAt_ = words_.size();
        add(WORD(0)); // items
        add(WORD(0));
        add(WORD(0));
        add(WORD(width));
        add(WORD(height));
        add(WORD(0)); // no menu
        add(WORD(0)); // the standard class
        add(caption);
        add(WORD(8));
        add(std::wstring(L"MS Shell Dlg"));
    }

    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD systemClass,
              const std::wstring& text) {
        if (words_.size() % 2)
            words_.push_back(0);
        add(DWORD(WS_CHILD | WS_VISIBLE | style));
        add(DWORD(0));
        add(WORD(x));
        add(WORD(y));
        add(WORD(cx));
        add(WORD(cy));
        add(id);
        add(WORD(0xffff));
        add(systemClass);
        add(text);
        add(WORD(0)); // no creation data
        ++words_[countAt_];
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void add(WORD word) { words_.push_back(word); }
    void add(DWORD value) {
        words_.push_back(LOWORD(value));
        words_.push_back(HIWORD(value));
    }
    void add(const std::wstring& text) {
        words_.insert(words_.end(), text.begin(), text.end());
        words_.push_back(0);
    }

    std::vector<WORD> words_;
    std::size_t countAt_ = 0;
};

constexpr WORD buttonClass = 0x0080;
constexpr WORD editClass = 0x0081;
constexpr WORD staticClass = 0x0082;

INT_PTR CALLBACK boxRoutine(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        state = reinterpret_cast<BoxState*>(lParam);
        HWND field = GetDlgItem(box, fieldId);
        SendMessageW(field, EM_LIMITTEXT, fieldLimit, 0);
        SetWindowTextW(field, state->text.c_str());
        SetFocus(field);
        SendMessageW(field, EM_SETSEL, 0, -1);
        return FALSE; // the focus is set
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            HWND field = GetDlgItem(box, fieldId);
            std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
            text.resize(static_cast<std::size_t>(
                GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
            state->text = text;
            EndDialog(box, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(box, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

std::string InputBox(const std::wstring& caption, const std::wstring& prompt,
                     const std::string& value) {
    DialogTemplate layout(caption, 180, 63);
    layout.item(SS_LEFT, 6, 6, 168, 8, promptId, staticClass, prompt);
    layout.item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 18, 168, 12, fieldId, editClass, L"");
    layout.item(WS_TABSTOP | BS_DEFPUSHBUTTON, 69, 40, 50, 14, IDOK, buttonClass, L"OK");
    layout.item(WS_TABSTOP | BS_PUSHBUTTON, 124, 40, 50, 14, IDCANCEL, buttonClass, L"Cancel");
    BoxState state{prompt, fromLocalText(value)};
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.get(), Application->handle(),
                                &boxRoutine, reinterpret_cast<LPARAM>(&state));
    return result == IDOK ? toLocalText(state.text) : value;
}
