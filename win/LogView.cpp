#include "win/LogView.h"

#include "win/LocalText.h"

#include <string>

namespace log_view {

void prepare(HWND edit) {
    SendMessageW(edit, EM_SETLIMITTEXT, 0x7ffffffe, 0);
}

namespace {

void replace(HWND edit, LRESULT from, LRESULT to, const wchar_t* text) {
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(from), to);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
}

} // namespace

void show(HWND edit, const quillet::ReceivedLog::Update& update) {
    if (update.dropped > 0) {
        const auto lines = static_cast<std::size_t>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
        const LRESULT kept = update.dropped < lines
                                 ? SendMessageW(edit, EM_LINEINDEX, update.dropped, 0)
                                 : GetWindowTextLengthW(edit);
        replace(edit, 0, kept, L"");
    }
    if (update.added.empty())
        return;
    const int end = GetWindowTextLengthW(edit);
    std::wstring text;
    for (const std::string& line : update.added) {
        if (end > 0 || !text.empty())
            text += L"\r\n";
        text += fromUtf8Text(line);
    }
    replace(edit, end, end, text.c_str());
}

} // namespace log_view
