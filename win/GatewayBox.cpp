/*
 * Shows a modal question with one edit field, from a dialog template built in memory instead of a
 * resource. InputBox lays out the template and keeps the state on its stack, which lasts as long
 * as the modal call. The dialog procedure stores a pointer to that state when the box opens, and
 * OK writes the field's text back through it. Cancelling leaves the state alone and the caller
 * gets nothing.
 */
#include "win/GatewayBox.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>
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
        // The fields must follow in the order of DLGTEMPLATE: style, extended style, item count,
        // position, size, menu, class, caption. DS_SETFONT makes the system expect a point size
        // and a face name after them.
        add(DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT));
        add(DWORD(0)); // extended style
        // The count's place is remembered so that item() can raise it; after two DWORDs it is word
        // 4.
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
        // One WORD of padding is enough: after 33 words the next item starts at word 34, a DWORD
        // boundary.
        if (words_.size() % 2)
            words_.push_back(0);
        add(DWORD(WS_CHILD | WS_VISIBLE | style));
        add(DWORD(0));
        add(WORD(x));
        add(WORD(y));
        add(WORD(cx));
        add(WORD(cy));
        add(id);
        // 0xffff says that the next WORD is the number of a system class, not the start of a class
        // name.
        add(WORD(0xffff));
        add(systemClass);
        add(text);
        add(WORD(0)); // no creation data
        ++words_[countAt_];
    }

    // The pointer holds only until the next item is added, since the vector may move its storage.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void add(WORD word) { words_.push_back(word); }
    void add(DWORD value) {
        // Low word first, as a DWORD lies in memory.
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

// Valid only once onInitDialog has stored the pointer; messages sent earlier must not come here.
BoxState& stateOf(HWND box) {
    return *reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, DWLP_USER));
}

// Typing stops at the limit, but a longer address is shown whole.
BOOL onInitDialog(HWND box, HWND, LPARAM state) {
    SetWindowLongPtrW(box, DWLP_USER, state);
    const std::wstring& text = stateOf(box).text;
    HWND field = GetDlgItem(box, fieldId);
    // A value of 300 characters raises the limit to 300; one of 20 leaves it at 255.
    Edit_LimitText(field, std::max(fieldLimit, static_cast<int>(text.size())));
    SetWindowTextW(field, text.c_str());
    SetFocus(field);
    Edit_SetSel(field, 0, -1);
    return FALSE; // the focus is set
}

void acceptField(HWND box) {
    HWND field = GetDlgItem(box, fieldId);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    stateOf(box).text = std::move(text);
    EndDialog(box, IDOK);
}

void cancelBox(HWND box) {
    EndDialog(box, IDCANCEL);
}

// The buttons' ids and what they do; Escape and the close box come as IDCANCEL.
constexpr std::pair<int, void (*)(HWND)> commands[] = {{IDOK, &acceptField},
                                                       {IDCANCEL, &cancelBox}};

void onCommand(HWND box, int id, HWND, UINT) {
    // Notifications from the edit field arrive here too; their id matches no entry and they are
    // ignored.
    for (const auto& [commandId, run] : commands)
        if (commandId == id)
            run(box);
}

INT_PTR CALLBACK boxRoutine(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return HANDLE_WM_INITDIALOG(box, wParam, lParam, onInitDialog);
    case WM_COMMAND:
        static_cast<void>(HANDLE_WM_COMMAND(box, wParam, lParam, onCommand));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

std::optional<std::wstring> InputBox(HWND owner, const std::wstring& caption,
                                     const std::wstring& prompt, const std::wstring& value) {
    DialogTemplate layout(caption, 180, 63);
    layout.item(SS_LEFT, 6, 6, 168, 8, promptId, staticClass, prompt);
    layout.item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 18, 168, 12, fieldId, editClass, L"");
    layout.item(WS_TABSTOP | BS_DEFPUSHBUTTON, 69, 40, 50, 14, IDOK, buttonClass, L"OK");
    layout.item(WS_TABSTOP | BS_PUSHBUTTON, 124, 40, 50, 14, IDCANCEL, buttonClass, L"Cancel");
    BoxState state{prompt, value};
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.get(), owner,
                                                   &boxRoutine, reinterpret_cast<LPARAM>(&state));
    // Covers a box that could not be created as well as a cancelled one.
    if (result != IDOK)
        return std::nullopt;
    return state.text;
}
